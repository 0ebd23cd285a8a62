// The output of one 7z folder, streamed: packed bytes read through a bounded input buffer, run
// through the folder's coder (copy, LZMA or LZMA2 into a dictionary window) and its x86 BCJ
// filter, handed out a run at a time, the folder's CRC checked as the last run goes.
#pragma once

#include "bcj_x86.h"
#include "crc32.h"
#include "lzma2_decoder.h"
#include "lzma_decoder.h"
#include "sevenzip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarnvik::arc {

class FolderDecoder {
public:
    // The largest run handed out at once, and what the BCJ stage holds.
    static constexpr std::size_t kRun = std::size_t(1) << 20;
    // Packed bytes read from the archive at once.
    static constexpr std::size_t kInput = std::size_t(1) << 18;

    // Checks the folder and allocates the window. error receives why it cannot be decoded.
    // Without check_crc the folder's own CRC is not computed: the caller checks the same bytes
    // against the same CRC (a file that is the whole folder).
    Status open(ArchiveReader& archive, const SevenZipFolder& folder, const SevenZipLimits& limits,
                std::string& error, bool check_crc = true);

    // The next run of output, at most max bytes. n == 0 with ok only at the folder's end. A
    // failure is final: the folder's remaining output is lost. The run stays valid until the
    // next call.
    Status read(std::size_t max, const std::uint8_t*& data, std::size_t& n);

    // Output bytes not yet handed out.
    std::uint64_t remaining() const noexcept { return out_left_; }
    const std::string& error() const noexcept { return error_; }

private:
    enum class Coder { copy, lzma, lzma2 };

    Status fail(Status s, const char* why);
    Status fill_input();
    // The next run of the coder's own output (before BCJ) into raw_/raw_len_.
    Status produce_raw(std::size_t max);
    Status produce();

    ArchiveReader* archive_ = nullptr;
    const SevenZipFolder* folder_ = nullptr;
    Coder coder_ = Coder::copy;
    bool bcj_ = false;
    BcjX86 bcj_state_;
    LzmaDecoder lzma_;
    Lzma2Decoder lzma2_;

    // Input: [in_pos_, in_len_) of in_ are read and not yet decoded; pack_left_ bytes of the
    // packed stream follow at read_offset_.
    std::vector<std::uint8_t> in_;
    std::size_t in_pos_ = 0, in_len_ = 0;
    std::uint64_t pack_left_ = 0, read_offset_ = 0;

    // The dictionary window of LZMA and LZMA2 (see OutWindow); the slack is part of its size.
    struct FreeWindow {
        void operator()(std::uint8_t* p) const noexcept;
    };
    std::unique_ptr<std::uint8_t[], FreeWindow> window_buf_;
    OutWindow window_;
    std::uint64_t coder_left_ = 0; // coder output not yet produced

    // BCJ stage: [0, stage_len_) holds coder output; [0, stage_done_) is converted and handed
    // out from run_; the rest (at most four bytes) waits for the next run.
    std::vector<std::uint8_t> stage_;
    std::size_t stage_len_ = 0, stage_done_ = 0;

    // The run being handed out: [run_, run_ + run_len_).
    const std::uint8_t* raw_ = nullptr;
    std::size_t raw_len_ = 0;
    const std::uint8_t* run_ = nullptr;
    std::size_t run_len_ = 0;

    std::uint64_t out_left_ = 0;
    std::uint32_t crc_ = 0; // of the output handed out, when check_crc_
    bool check_crc_ = true;
    bool failed_ = false;
    std::string error_;
};

} // namespace tarnvik::arc
