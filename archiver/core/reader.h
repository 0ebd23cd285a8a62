// Random access to the bytes of an archive or of a file to add: read at any offset, so that
// nothing needs to be held whole.
#pragma once

#include "status.h"

#include <cstdint>
#include <cstring>

namespace tarnvik::arc {

class ArchiveReader {
public:
    virtual ~ArchiveReader() = default;
    virtual std::uint64_t size() const noexcept = 0;
    // Reads exactly n bytes at offset (the caller keeps offset + n within size()); false when
    // the read fails. May be called from several threads at once.
    virtual bool read(std::uint64_t offset, std::uint8_t* buf, std::size_t n) = 0;
};

// Bytes already in memory.
class MemoryReader : public ArchiveReader {
public:
    explicit MemoryReader(ByteView data) noexcept : data_(data) {}
    std::uint64_t size() const noexcept override { return data_.size; }
    bool read(std::uint64_t offset, std::uint8_t* buf, std::size_t n) override {
        if (offset > data_.size || n > data_.size - offset)
            return false;
        if (n != 0)
            std::memcpy(buf, data_.data + offset, n);
        return true;
    }

private:
    ByteView data_;
};

} // namespace tarnvik::arc
