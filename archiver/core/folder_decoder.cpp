// FolderDecoder: the packed stream of one 7z folder through its chain of coders, streamed a run
// at a time; and a whole folder decoded into memory, for encoded headers.
//
// Invariants (besides those in folder_decoder.h): out_left_ is the folder's output not yet
// handed out; coder_left_ the coder's output not yet produced, so with BCJ out_left_ ==
// coder_left_ + (stage_len_ - stage_done_) + run_len_ once a run is handed out. The folder's CRC
// covers what was handed out and is compared when out_left_ reaches 0, before the last run goes.
#include "folder_decoder.h"

#include "byte_order.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace tarnvik::arc {
namespace {

// A window of size bytes, or null. Not zero-filled: the decoder writes every byte before it
// reads it. On Linux a large one is aligned to 2 MiB and asks for huge pages: the decoder
// touches it all, and with 4 KiB pages the page faults of a fresh window cost more than its
// first megabytes of decoding.
std::uint8_t* allocate_window(std::size_t size) {
#ifdef __linux__
    constexpr std::size_t kHuge = std::size_t(2) << 20;
    if (size >= kHuge && size <= SIZE_MAX - kHuge) {
        const std::size_t rounded = (size + kHuge - 1) & ~(kHuge - 1);
        void* p = std::aligned_alloc(kHuge, rounded);
        if (p)
            madvise(p, rounded, MADV_HUGEPAGE);
        return static_cast<std::uint8_t*>(p);
    }
#endif
    return static_cast<std::uint8_t*>(std::malloc(size));
}

} // namespace

void FolderDecoder::FreeWindow::operator()(std::uint8_t* p) const noexcept {
    std::free(p);
}

Status FolderDecoder::fail(Status s, const char* why) {
    failed_ = true;
    if (error_.empty())
        error_ = why;
    return s;
}

Status FolderDecoder::open(ArchiveReader& archive, const SevenZipFolder& folder,
                           const SevenZipLimits& limits, std::string& error, bool check_crc) {
    archive_ = &archive;
    folder_ = &folder;
    check_crc_ = check_crc && folder.has_crc;
    error_.clear();
    const Status s = [&]() -> Status {
        if (!folder.unsupported.empty())
            return fail(Status::unsupported, folder.unsupported.c_str());
        if (folder.chain.empty() || folder.sizes.size() != folder.chain.size() ||
            folder.pack_offset > archive.size() ||
            folder.pack_size > archive.size() - folder.pack_offset)
            return fail(Status::data_error, "a folder lies outside the archive");
        for (std::size_t i = 0; i + 1 < folder.chain.size(); ++i)
            if (folder.chain[i].method != kMethodBcjX86 || folder.chain.size() > 2)
                return fail(Status::unsupported, "unsupported chain of coders");
        out_left_ = folder.sizes.front();
        coder_left_ = folder.sizes.back();
        if (folder.chain.size() == 2) {
            if (coder_left_ != out_left_)
                return fail(Status::data_error, "a filter changes the folder's size");
            bcj_ = true;
            const SevenZipCoder& c = folder.chain.front();
            bcj_state_ = {};
            bcj_state_.ip = c.props.size() >= 4 ? load_le32(c.props.data()) : 0;
            stage_.resize(kRun + 8);
        }
        pack_left_ = folder.pack_size;
        read_offset_ = folder.pack_offset;
        const SevenZipCoder& inner = folder.chain.back();
        std::uint64_t dict = 0;
        if (inner.method == kMethodCopy) {
            coder_ = Coder::copy;
            if (folder.pack_size < coder_left_)
                return fail(Status::truncated, "a stored stream is truncated");
        } else if (inner.method == kMethodLzma) {
            coder_ = Coder::lzma;
            LzmaProps props;
            if (!lzma_props_from_coder(inner.props.data(), inner.props.size(), props))
                return fail(Status::data_error, "bad LZMA properties");
            // Setting up the literal tables costs 1.5 KiB << (lc + lp). Encoders use lc + lp
            // <= 4; larger tables must be paid for by the packed data, or an archive of many
            // tiny folders with lc = 8, lp = 4 would spend minutes clearing tables.
            const std::uint64_t table = std::uint64_t(0x300) << (props.lc + props.lp);
            if (table > (std::uint64_t(0x300) << 4) + 32 * folder.pack_size)
                return fail(Status::unsupported, "LZMA literal tables too large for the stream");
            lzma_.reset(props);
            // As 7-Zip: a dictionary below 4 KiB still keeps 4 KiB.
            dict = std::max<std::uint64_t>(props.dict_size, 4096);
        } else {
            coder_ = Coder::lzma2;
            std::uint32_t d = 0;
            if (inner.props.size() != 1 || !lzma2_dict_from_byte(inner.props[0], d))
                return fail(Status::data_error, "bad LZMA2 properties");
            lzma2_.reset();
            dict = std::max<std::uint64_t>(d, 4096);
        }
        if (coder_ != Coder::copy) {
            // The window never needs to be larger than the whole output.
            const std::uint64_t keep = std::min(dict, coder_left_);
            if (keep > limits.max_dictionary || keep > SIZE_MAX - kWindowSlack)
                return fail(Status::limit_exceeded,
                            "the dictionary is larger than the memory limit");
            const std::size_t size = std::size_t(keep) + kWindowSlack;
            window_buf_.reset(allocate_window(size));
            if (!window_buf_)
                return fail(Status::limit_exceeded, "out of memory for the dictionary");
            window_ = OutWindow{window_buf_.get(), size, 0, 0, 0, 0};
        }
        in_.resize(
            std::size_t(std::min<std::uint64_t>(kInput, std::max<std::uint64_t>(pack_left_, 1))));
        return Status::ok;
    }();
    if (s != Status::ok)
        error = error_;
    return s;
}

Status FolderDecoder::fill_input() {
    if (in_pos_ < in_len_)
        std::memmove(in_.data(), in_.data() + in_pos_, in_len_ - in_pos_);
    in_len_ -= in_pos_;
    in_pos_ = 0;
    const std::size_t n = std::size_t(std::min<std::uint64_t>(in_.size() - in_len_, pack_left_));
    if (n == 0)
        return Status::ok;
    if (!archive_->read(read_offset_, in_.data() + in_len_, n))
        return fail(Status::io_error, "cannot read the archive");
    in_len_ += n;
    read_offset_ += n;
    pack_left_ -= n;
    return Status::ok;
}

Status FolderDecoder::produce_raw(std::size_t max) {
    raw_len_ = 0;
    const std::size_t want = std::size_t(std::min<std::uint64_t>(max, coder_left_));
    if (coder_ == Coder::copy) {
        if (want == 0)
            return Status::ok;
        if (in_pos_ == in_len_) {
            if (const Status s = fill_input(); s != Status::ok)
                return s;
            if (in_len_ == 0)
                return fail(Status::truncated, "a stored stream is truncated");
        }
        raw_ = in_.data() + in_pos_;
        raw_len_ = std::min(want, in_len_ - in_pos_);
        in_pos_ += raw_len_;
        coder_left_ -= raw_len_;
        return Status::ok;
    }
    OutWindow& w = window_;
    if (w.pos == w.size)
        w.pos = 0;
    const std::size_t start = w.pos;
    w.limit = start + std::min(w.size - start, want);
    // With want == 0 the LZMA2 stream must still end here: only its end chunk may follow.
    for (;;) {
        if (in_pos_ == in_len_ && pack_left_ != 0)
            if (const Status s = fill_input(); s != Status::ok)
                return s;
        const bool final = pack_left_ == 0;
        std::size_t used = 0;
        const std::size_t before_in = in_pos_;
        const std::size_t before_out = w.pos;
        const Status s =
            coder_ == Coder::lzma
                ? lzma_.decode(in_.data() + in_pos_, in_len_ - in_pos_, used, final, w)
                : lzma2_.decode(in_.data() + in_pos_, in_len_ - in_pos_, used, final, w);
        in_pos_ += used;
        if (s == Status::more_input)
            continue; // fill_input above has more: more_input is never returned when final
        if (s != Status::ok)
            return fail(s, s == Status::truncated ? "compressed data is truncated"
                                                  : "compressed data is corrupt");
        const bool ended = coder_ == Coder::lzma ? lzma_.saw_end_marker() : lzma2_.finished();
        if (w.pos == w.limit && want != 0)
            break;
        if (ended) {
            if (w.pos != w.limit)
                return fail(Status::data_error, "compressed data ends before the folder does");
            break;
        }
        // No progress with input at hand, or with none to come: the stream wants more room
        // than the folder's size leaves.
        if (w.pos == before_out && in_pos_ == before_in && (final || in_pos_ < in_len_))
            return fail(Status::data_error, "compressed data goes on past the folder's end");
    }
    raw_ = w.buf + start;
    raw_len_ = w.pos - start;
    coder_left_ -= raw_len_;
    return Status::ok;
}

Status FolderDecoder::produce() {
    if (!bcj_) {
        if (const Status s = produce_raw(kRun); s != Status::ok)
            return s;
        if (coder_left_ == 0 && raw_len_ == 0 && out_left_ != 0)
            return fail(Status::data_error, "compressed data ends before the folder does");
        run_ = raw_;
        run_len_ = raw_len_;
        return Status::ok;
    }
    // Keep the bytes BCJ could not decide, then top the stage up and convert.
    std::memmove(stage_.data(), stage_.data() + stage_done_, stage_len_ - stage_done_);
    stage_len_ -= stage_done_;
    stage_done_ = 0;
    while (stage_done_ == 0) {
        if (const Status s = produce_raw(kRun - stage_len_); s != Status::ok)
            return s;
        std::memcpy(stage_.data() + stage_len_, raw_, raw_len_);
        stage_len_ += raw_len_;
        const bool last = coder_left_ == 0;
        stage_done_ = bcj_state_.convert(stage_.data(), stage_len_, last);
        if (last)
            break;
    }
    run_ = stage_.data();
    run_len_ = stage_done_;
    return Status::ok;
}

Status FolderDecoder::read(std::size_t max, const std::uint8_t*& data, std::size_t& n) {
    data = nullptr;
    n = 0;
    if (failed_)
        return Status::data_error;
    if (out_left_ == 0 || max == 0)
        return Status::ok;
    if (run_len_ == 0) {
        if (const Status s = produce(); s != Status::ok)
            return s;
        if (run_len_ == 0)
            return fail(Status::data_error, "compressed data ends before the folder does");
        if (run_len_ > out_left_)
            return fail(Status::data_error, "a folder gives more data than announced");
    }
    n = std::min(max, run_len_);
    data = run_;
    if (check_crc_)
        crc_ = crc32_update(crc_, data, n);
    run_ += n;
    run_len_ -= n;
    out_left_ -= n;
    if (out_left_ == 0) {
        // Nothing may follow the announced output but an LZMA2 end chunk.
        if (coder_ == Coder::lzma2 && !lzma2_.finished())
            if (const Status s = produce_raw(0); s != Status::ok)
                return s;
        if (coder_ == Coder::lzma && lzma_.pending() != 0)
            return fail(Status::data_error, "compressed data goes on past the folder's end");
        if (check_crc_ && crc_ != folder_->crc)
            return fail(Status::crc_mismatch, "CRC error in a folder");
    }
    return Status::ok;
}

Status sevenzip_decode_to_memory(ArchiveReader& archive, const SevenZipFolder& folder,
                                 const SevenZipLimits& limits, std::vector<std::uint8_t>& out,
                                 std::string& error) {
    FolderDecoder dec;
    if (const Status s = dec.open(archive, folder, limits, error); s != Status::ok)
        return s;
    if (dec.remaining() > SIZE_MAX)
        return Status::limit_exceeded;
    out.clear();
    out.reserve(std::size_t(dec.remaining()));
    for (;;) {
        const std::uint8_t* p = nullptr;
        std::size_t n = 0;
        const Status s = dec.read(FolderDecoder::kRun, p, n);
        if (s != Status::ok) {
            error = dec.error();
            return s;
        }
        if (n == 0)
            return Status::ok;
        out.insert(out.end(), p, p + n);
    }
}

} // namespace tarnvik::arc
