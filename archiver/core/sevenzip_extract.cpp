// 7z extraction: every entry of a parsed archive, in archive order, handed to a sink with the
// bytes of its file.
//
// Folders are independent streams, so while the sink writes the files of one folder, the
// folders after it decode on other threads. The sink is only ever called from the calling
// thread, in archive order. What is decoded ahead is bounded: at most `threads` folders at once,
// and no more unwritten bytes in all than limits.max_folder_size (the first folder waiting is
// always allowed, so any folder that fits the limit alone still decodes).
#include "sevenzip.h"

#include "crc32.h"
#include "entry_path.h"

#include <algorithm>
#include <deque>
#include <future>
#include <thread>

namespace tarnvik::arc {
namespace {

struct Decoded {
    FolderBuffer buf;
    Status status = Status::ok;
    std::string why;
};

Decoded decode(ByteView archive, const SevenZipFolder& folder, const SevenZipLimits& limits) {
    Decoded d;
    d.status = sevenzip_decode_folder(archive, folder, limits, d.buf, d.why);
    if (d.status != Status::ok)
        d.buf = {};
    return d;
}

// Decodes the folders the entries use, in the order they use them, up to `threads` ahead of the
// one being written.
class FolderPipeline {
public:
    FolderPipeline(ByteView archive, const SevenZipArchive& a, const SevenZipLimits& limits,
                   unsigned threads)
        : archive_(archive), a_(a), limits_(limits), threads_(threads ? threads : 1) {
        for (const SevenZipEntry& e : a.entries)
            if (!e.is_anti && e.has_stream && e.folder < a.folders.size() &&
                (order_.empty() || order_.back() != e.folder))
                order_.push_back(e.folder);
    }

    FolderPipeline(const FolderPipeline&) = delete;
    FolderPipeline& operator=(const FolderPipeline&) = delete;
    // Waits for the decodes still running: they read the archive and the folder list.
    ~FolderPipeline() {
        for (auto& job : running_)
            if (job.result.valid())
                job.result.wait();
    }

    // The next folder in order of use, decoded. The caller has freed the one before.
    Decoded next() {
        in_flight_ -= held_;
        held_ = 0;
        start_more();
        if (running_.empty()) {
            Decoded none;
            none.status = Status::data_error;
            none.why = "no folder left to decode";
            return none;
        }
        Job job = std::move(running_.front());
        running_.pop_front();
        held_ = job.size; // counted until the caller is done with it
        Decoded d = job.result.valid() ? job.result.get()
                                       : decode(archive_, a_.folders[job.folder], limits_);
        start_more();
        return d;
    }

private:
    struct Job {
        std::uint32_t folder = 0;
        std::uint64_t size = 0;
        std::future<Decoded> result; // empty: decode on the calling thread when needed
    };

    static std::uint64_t size_of(const SevenZipFolder& f) {
        return f.sizes.empty() ? 0 : f.sizes.back();
    }

    void start_more() {
        while (started_ < order_.size() && running_.size() < threads_) {
            const std::uint32_t f = order_[started_];
            const std::uint64_t size = size_of(a_.folders[f]);
            const std::uint64_t room =
                limits_.max_folder_size - std::min(in_flight_, limits_.max_folder_size);
            if (in_flight_ != 0 && size > room)
                break;
            Job job;
            job.folder = f;
            job.size = size;
            // One thread means no helper threads at all: each folder decodes when it is reached.
            if (threads_ > 1)
                job.result = std::async(std::launch::async, decode, archive_,
                                        std::cref(a_.folders[f]), std::cref(limits_));
            in_flight_ += size;
            running_.push_back(std::move(job));
            ++started_;
        }
    }

    ByteView archive_;
    const SevenZipArchive& a_;
    const SevenZipLimits& limits_;
    unsigned threads_;
    std::vector<std::uint32_t> order_; // folder indices in order of first use
    std::size_t started_ = 0;          // order_[0, started_) are running or done
    std::deque<Job> running_;          // started, not yet handed out; in order_
    std::uint64_t in_flight_ = 0;      // sizes of running_ and of the folder handed out last
    std::uint64_t held_ = 0;           // size of the folder handed out last
};

} // namespace

unsigned default_extract_threads() noexcept {
    const unsigned n = std::thread::hardware_concurrency();
    return n ? n : 1;
}

SevenZipTotals sevenzip_totals(const SevenZipArchive& a) noexcept {
    SevenZipTotals t;
    for (const SevenZipEntry& e : a.entries) {
        if (e.is_anti || e.is_dir)
            continue;
        ++t.files;
        // Saturates: a hostile header may name sizes whose sum wraps.
        t.bytes = e.size > UINT64_MAX - t.bytes ? UINT64_MAX : t.bytes + e.size;
    }
    return t;
}

namespace {

Status check_names(const SevenZipArchive& a, SevenZipSink& sink) {
    for (const SevenZipEntry& e : a.entries) {
        if (!e.is_anti && !is_safe_entry_path(e.name)) {
            sink.failed(&e, Status::unsafe_name, "unsafe path refused; nothing extracted");
            return Status::unsafe_name;
        }
    }
    return Status::ok;
}

} // namespace

Status sevenzip_list(const SevenZipArchive& a, SevenZipSink& sink) {
    if (const Status s = check_names(a, sink); s != Status::ok)
        return s;
    for (const SevenZipEntry& e : a.entries)
        if (!e.is_anti && !sink.entry(e, nullptr, 0))
            return Status::io_error;
    return Status::ok;
}

Status sevenzip_extract(ByteView archive, const SevenZipArchive& a, const SevenZipLimits& limits,
                        SevenZipSink& sink, unsigned threads) {
    if (const Status s = check_names(a, sink); s != Status::ok)
        return s;
    sink.begin(sevenzip_totals(a));

    Status first = Status::ok;
    auto note = [&first](Status s) {
        if (first == Status::ok)
            first = s;
    };
    FolderPipeline pipeline(archive, a, limits, threads);
    Decoded current;
    std::size_t current_folder = SIZE_MAX;
    for (const SevenZipEntry& e : a.entries) {
        if (e.is_anti)
            continue;
        if (!e.has_stream) {
            if (!sink.entry(e, nullptr, 0))
                return first != Status::ok ? first : Status::io_error;
            continue;
        }
        if (e.folder >= a.folders.size()) {
            sink.failed(&e, Status::data_error, "file lies outside the folder list");
            note(Status::data_error);
            continue;
        }
        if (e.folder != current_folder) {
            current_folder = e.folder;
            current = {}; // the folder written last is freed before the next is taken
            current = pipeline.next();
            if (current.status != Status::ok) {
                sink.failed(&e, current.status, current.why);
                note(current.status);
            }
        }
        if (current.status != Status::ok)
            continue;
        const FolderBuffer& buf = current.buf;
        if (e.offset > buf.size || e.size > buf.size - e.offset) {
            sink.failed(&e, Status::data_error, "file lies outside its folder");
            note(Status::data_error);
            continue;
        }
        const std::uint8_t* data = buf.data.get() + e.offset;
        if (e.has_crc && crc32(data, std::size_t(e.size)) != e.crc) {
            sink.failed(&e, Status::crc_mismatch, "CRC error; file not written");
            note(Status::crc_mismatch);
            continue;
        }
        if (!sink.entry(e, data, std::size_t(e.size)))
            return first != Status::ok ? first : Status::io_error;
    }
    return first;
}

} // namespace tarnvik::arc
