// Progress of an extraction as -bsp1 reports it: "<files_done> <files_total> <bytes_done>
// <bytes_total>", one line before the first file, one after each file, and one at least every
// 8 MiB of output within a large file: a line is due once kStep bytes have been written since
// the last, and output comes in runs far smaller than the other half. Counts are of file entries
// (folders excluded) and their unpacked bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace tarnvik::arc {

class ExtractProgress {
public:
    static constexpr std::uint64_t kStep = std::uint64_t(4) << 20;

    void start(std::uint64_t files_total, std::uint64_t bytes_total) noexcept {
        files_total_ = files_total;
        bytes_total_ = bytes_total;
        files_done_ = bytes_done_ = file_start_ = last_line_ = 0;
    }

    // n more bytes of the current file are written; true when a line is due.
    bool wrote(std::uint64_t n) noexcept {
        bytes_done_ += n;
        if (bytes_done_ - last_line_ < kStep)
            return false;
        last_line_ = bytes_done_;
        return true;
    }

    // The current file, of size bytes, is finished (written, skipped or failed): its bytes all
    // count as done, however many were written.
    void file_done(std::uint64_t size) noexcept {
        ++files_done_;
        bytes_done_ = last_line_ = file_start_ += size;
    }

    std::string line() const {
        char buf[96];
        std::snprintf(buf, sizeof buf, "%llu %llu %llu %llu\n",
                      static_cast<unsigned long long>(files_done_),
                      static_cast<unsigned long long>(files_total_),
                      static_cast<unsigned long long>(bytes_done_),
                      static_cast<unsigned long long>(bytes_total_));
        return buf;
    }

private:
    std::uint64_t files_total_ = 0;
    std::uint64_t bytes_total_ = 0;
    std::uint64_t files_done_ = 0;
    std::uint64_t bytes_done_ = 0;
    std::uint64_t file_start_ = 0; // bytes_done_ when the current file began
    std::uint64_t last_line_ = 0;  // bytes_done_ at the last line
};

} // namespace tarnvik::arc
