// Writes small 7z archives by hand (plain header, one stored folder), so tests can make what no
// archiver would write: names with "..", drive letters or devices, and impossible sizes.
#pragma once

#include "crc32.h"

#include <cstdint>
#include <string>
#include <vector>

namespace craft7z {

struct File {
    std::u16string name;
    std::string data;
    bool dir = false;
};

struct Options {
    std::uint64_t declared_folder_size = 0; // 0: the real size
    std::uint64_t declared_file_count = 0;  // 0: the real count
};

// Writes 7z's variable-length number: for x = 200, n becomes 1, the first byte is 0x80 with (200
// >> 8) = 0 in its low bits, then 0xC8 follows.
inline void number(std::vector<std::uint8_t>& v, std::uint64_t x) {
    // First byte: n leading ones announce n extra little-endian bytes.
    int n = 0;
    // n counts the extra bytes needed: each one frees 7 more bits of the first byte for the value.
    while (n < 8 && x >= (std::uint64_t(1) << (7 * (n + 1))))
        ++n;
    // Values of 2^56 and above take a 0xFF byte and all eight bytes in full.
    if (n == 8) {
        v.push_back(0xFF);
        for (int i = 0; i < 8; ++i)
            v.push_back(std::uint8_t(x >> (8 * i)));
        return;
    }
    // Shifting 0xFF00 right by n and keeping the low byte sets the top n bits: n = 2 gives 0xC0.
    const std::uint8_t ones = std::uint8_t(0xFF00u >> n);
    // The bits of x above the n extra bytes go into the first byte's free low bits.
    v.push_back(std::uint8_t(ones | (x >> (8 * n))));
    for (int i = 0; i < n; ++i)
        v.push_back(std::uint8_t(x >> (8 * i)));
}

// Packs flags most significant bit first, eight to a byte, and pads the last byte with zeros.
inline void bits(std::vector<std::uint8_t>& v, const std::vector<bool>& b) {
    std::uint8_t cur = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (b[i])
            cur |= std::uint8_t(0x80 >> (i % 8));
        if (i % 8 == 7) {
            v.push_back(cur);
            cur = 0;
        }
    }
    if (b.size() % 8)
        v.push_back(cur);
}

inline void le(std::vector<std::uint8_t>& v, std::uint64_t x, int bytes) {
    for (int i = 0; i < bytes; ++i)
        v.push_back(std::uint8_t(x >> (8 * i)));
}

// Files with data become substreams of one stored folder in file order, and the header follows the
// packed bytes.
inline std::vector<std::uint8_t> make(const std::vector<File>& files, const Options& opt = {}) {
    std::string packed;
    std::vector<const File*> streams;
    std::vector<bool> empty;
    std::vector<bool> empty_file;
    // empty gets one flag for every file, while empty_file gets one only for stream-less entries,
    // false for folders.
    for (const File& f : files) {
        const bool e = f.dir || f.data.empty();
        empty.push_back(e);
        if (e)
            empty_file.push_back(!f.dir);
        else {
            streams.push_back(&f);
            packed += f.data;
        }
    }
    std::vector<std::uint8_t> h;
    h.push_back(0x01); // header
    if (!streams.empty()) {
        h.push_back(0x04); // main streams
        h.push_back(0x06); // pack info
        number(h, 0);
        number(h, 1);
        h.push_back(0x09);
        number(h, packed.size());
        h.push_back(0x00);
        h.push_back(0x07); // unpack info
        h.push_back(0x0B);
        number(h, 1);
        h.push_back(0x00);
        number(h, 1);      // one coder
        h.push_back(0x01); // id size 1, simple
        h.push_back(0x00); // copy
        h.push_back(0x0C);
        // A declared size changes only the folder's unpack size, while the pack size and CRCs stay
        // those of the real data.
        number(h, opt.declared_folder_size ? opt.declared_folder_size : packed.size());
        h.push_back(0x00);
        h.push_back(0x08); // substreams
        h.push_back(0x0D);
        number(h, streams.size());
        h.push_back(0x09);
        // Every size but the last is written, since the last is what remains of the folder size.
        for (std::size_t i = 0; i + 1 < streams.size(); ++i)
            number(h, streams[i]->data.size());
        h.push_back(0x0A);
        h.push_back(0x01);
        for (const File* f : streams)
            le(h,
               tarnvik::arc::crc32(reinterpret_cast<const std::uint8_t*>(f->data.data()),
                                   f->data.size()),
               4);
        h.push_back(0x00);
        h.push_back(0x00);
    }
    h.push_back(0x05); // files
    // A declared count changes only this number, and the flags and names still cover the real
    // files.
    number(h, opt.declared_file_count ? opt.declared_file_count : files.size());
    // Emptiness flags are needed only when some entry has no stream.
    if (streams.size() != files.size()) {
        std::vector<std::uint8_t> v;
        bits(v, empty);
        h.push_back(0x0E);
        number(h, v.size());
        h.insert(h.end(), v.begin(), v.end());
        v.clear();
        bits(v, empty_file);
        h.push_back(0x0F);
        number(h, v.size());
        h.insert(h.end(), v.begin(), v.end());
    }
    std::vector<std::uint8_t> names{0x00};
    for (const File& f : files) {
        for (char16_t c : f.name)
            le(names, c, 2);
        le(names, 0, 2);
    }
    h.push_back(0x11);
    number(h, names.size());
    h.insert(h.end(), names.begin(), names.end());
    h.push_back(0x00);
    h.push_back(0x00);

    std::vector<std::uint8_t> out{'7', 'z', 0xBC, 0xAF, 0x27, 0x1C, 0, 4};
    std::vector<std::uint8_t> start;
    // The next header starts right after the packed data, so its offset is the packed size, and
    // the start header's own CRC is written before it.
    le(start, packed.size(), 8);
    le(start, h.size(), 8);
    le(start, tarnvik::arc::crc32(h.data(), h.size()), 4);
    le(out, tarnvik::arc::crc32(start.data(), start.size()), 4);
    out.insert(out.end(), start.begin(), start.end());
    out.insert(out.end(), packed.begin(), packed.end());
    out.insert(out.end(), h.begin(), h.end());
    return out;
}

} // namespace craft7z
