// A Windows file read at any offset: ReadFile with an offset reads there without moving a shared
// file pointer, so several threads may read at once. Nothing is mapped: a file of any size, on a
// 32-bit system too. Header-only, for the archiver's binaries and for the program that reads
// archives with the archiver's core.
#pragma once

#include "reader.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace tarnvik::arc {

// Reads exactly `n` bytes of `file` at `offset`; false when a read fails or the file ends first.
inline bool read_at(HANDLE file, std::uint64_t offset, std::uint8_t* buf, std::size_t n) {
    while (n > 0) {
        const DWORD chunk = n > (1u << 30) ? DWORD(1u << 30) : DWORD(n);
        OVERLAPPED at{};
        at.Offset = DWORD(offset);
        at.OffsetHigh = DWORD(offset >> 32);
        DWORD got = 0;
        if (!ReadFile(file, buf, chunk, &got, &at) || got == 0)
            return false;
        buf += got;
        n -= got;
        offset += got;
    }
    return true;
}

// An open file of a known size as an ArchiveReader; the handle stays the caller's.
class HandleReader : public ArchiveReader {
public:
    HandleReader(HANDLE file, std::uint64_t size) noexcept : file_(file), size_(size) {}
    std::uint64_t size() const noexcept override { return size_; }
    bool read(std::uint64_t offset, std::uint8_t* buf, std::size_t n) override {
        return read_at(file_, offset, buf, n);
    }

private:
    HANDLE file_;
    std::uint64_t size_;
};

} // namespace tarnvik::arc
