// Sizes and offsets past 2 GiB and 4 GiB in 7z and ZIP headers. Each fixture is consistent
// modulo 2^32: a reader that kept a size in a 32-bit size_t would find an intact archive and
// hand out its files. Built and run in every configuration, the 32-bit one included, where
// size_t is 32 bits.
#include "craft7z.h"

#include "crc32.h"
#include "sevenzip.h"
#include "zip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace tarnvik::arc;

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint64_t k2G = std::uint64_t(1) << 31;
constexpr std::uint64_t k4G = std::uint64_t(1) << 32;

// Records the size of every file delivered whole.
class Collect : public SevenZipSink {
public:
    bool open_entry(const SevenZipEntry&) override {
        size_ = 0;
        return true;
    }
    bool write(const std::uint8_t*, std::size_t n) override {
        size_ += n;
        return true;
    }
    bool close_entry(const SevenZipEntry&, Status s) override {
        if (s == Status::ok)
            delivered.push_back(size_);
        return true;
    }
    std::uint64_t size_ = 0;
    void failed(const SevenZipEntry*, Status s, const std::string&) override {
        failures.push_back(s);
    }
    std::vector<std::uint64_t> delivered;
    std::vector<Status> failures;
};

// Rewrites the signature header's next-header offset and size and its CRC.
void set_next_header(Bytes& archive, std::uint64_t offset, std::uint64_t size) {
    for (int i = 0; i < 8; ++i) {
        archive[12 + i] = std::uint8_t(offset >> (8 * i));
        archive[20 + i] = std::uint8_t(size >> (8 * i));
    }
    const std::uint32_t crc = crc32(archive.data() + 12, 20);
    for (int i = 0; i < 4; ++i)
        archive[8 + i] = std::uint8_t(crc >> (8 * i));
}

std::uint64_t load64(const Bytes& b, std::size_t at) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | b[at + i];
    return v;
}

// Two stored files whose folder is declared `extra` bytes larger than its real nine bytes; the
// second file absorbs the difference.
Bytes two_files_with_extra(std::uint64_t extra) {
    craft7z::Options opt;
    opt.declared_folder_size = 9 + extra;
    return craft7z::make({{u"a.txt", "alpha", false}, {u"b.txt", "beta", false}}, opt);
}

// The same two files in one LZMA folder: "alphabeta" as 14 bytes of LZMA (lc 3, lp 0, pb 2,
// 64 KiB dictionary). Nothing but the declared size stops the decoder here, so a size cut to its
// low 32 bits would decode to exactly the nine real bytes.
Bytes two_lzma_files_with_extra(std::uint64_t extra) {
    const std::uint8_t packed[] = {0x00, 0x30, 0x9b, 0x0a, 0x67, 0x24, 0x90,
                                   0xc9, 0x34, 0x3c, 0xcc, 0x07, 0xe0, 0x80};
    const std::uint8_t props[] = {0x5d, 0x00, 0x00, 0x01, 0x00};
    Bytes h = {0x01, 0x04, 0x06, 0x00, 0x01, 0x09, sizeof packed, 0x00, 0x07,
               0x0B, 0x01, 0x00, 0x01, 0x23, 0x03, 0x01,          0x01, sizeof props};
    h.insert(h.end(), std::begin(props), std::end(props));
    h.push_back(0x0C);
    craft7z::number(h, 9 + extra);
    h.insert(h.end(), {0x00, 0x08, 0x0D, 0x02, 0x09, 0x05, 0x0A, 0x01});
    for (const char* text : {"alpha", "beta"})
        craft7z::le(h, crc32(reinterpret_cast<const std::uint8_t*>(text), std::strlen(text)), 4);
    h.insert(h.end(), {0x00, 0x00, 0x05, 0x02, 0x11});
    Bytes names = {0x00};
    for (const char16_t* name : {u"a.txt", u"b.txt"}) {
        for (const char16_t* c = name; *c; ++c)
            craft7z::le(names, *c, 2);
        craft7z::le(names, 0, 2);
    }
    craft7z::number(h, names.size());
    h.insert(h.end(), names.begin(), names.end());
    h.insert(h.end(), {0x00, 0x00});

    const std::uint8_t signature[] = {'7', 'z', 0xBC, 0xAF, 0x27, 0x1C, 0, 4};
    Bytes out(32 + sizeof packed + h.size(), 0);
    std::copy(std::begin(signature), std::end(signature), out.begin());
    std::copy(std::begin(packed), std::end(packed), out.begin() + 32);
    std::copy(h.begin(), h.end(), out.begin() + 32 + sizeof packed);
    const std::uint32_t crc = crc32(h.data(), h.size());
    for (int i = 0; i < 4; ++i)
        out[28 + i] = std::uint8_t(crc >> (8 * i));
    set_next_header(out, sizeof packed, h.size());
    return out;
}

TEST(LargeSizes, LzmaFixtureDecodesAtItsTrueSize) {
    const Bytes archive = two_lzma_files_with_extra(0);
    SevenZipArchive a;
    std::string error;
    ASSERT_EQ(sevenzip_open({archive.data(), archive.size()}, {}, a, error), Status::ok) << error;
    Collect sink;
    EXPECT_EQ(sevenzip_extract({archive.data(), archive.size()}, a, {}, sink), Status::ok);
    EXPECT_EQ(sink.delivered, (std::vector<std::uint64_t>{5, 4}));
}

TEST(LargeSizes, FolderSizesPastTwoAndFourGiBAreKeptWholeAndNeverDecodedAsTheirLowBits) {
    const std::uint64_t extras[] = {k2G, k4G, 3 * k4G, ~std::uint64_t(0) - 9};
    for (const auto make : {two_files_with_extra, two_lzma_files_with_extra})
        for (const std::uint64_t extra : extras) {
            const bool lzma = make == two_lzma_files_with_extra;
            SCOPED_TRACE(testing::Message() << (lzma ? "LZMA" : "stored") << " folder declared 9 + "
                                            << extra << " bytes");
            const Bytes archive = make(extra);
            const ByteView view{archive.data(), archive.size()};
            SevenZipArchive a;
            std::string error;
            ASSERT_EQ(sevenzip_open(view, {}, a, error), Status::ok) << error;
            ASSERT_EQ(a.entries.size(), 2u);
            EXPECT_EQ(a.entries[1].size, 4 + extra);
            ASSERT_EQ(a.folders.size(), 1u);
            EXPECT_EQ(a.folders[0].sizes.back(), 9 + extra);

            // The size costs no memory: the stored stream is found too short before anything
            // is read, and the LZMA stream ends long before the size. The second file is
            // never delivered.
            Collect sink;
            const Status s = sevenzip_extract(view, a, {}, sink);
            EXPECT_TRUE(s == Status::truncated || s == Status::data_error) << status_text(s);
            for (const std::uint64_t d : sink.delivered)
                EXPECT_EQ(d, 5u);
        }
}

TEST(LargeSizes, NextHeaderPastTheEndByMultiplesOfFourGiBIsTruncation) {
    const Bytes good = craft7z::make({{u"a.txt", "alpha", false}});
    const std::uint64_t offset = load64(good, 12), size = load64(good, 20);
    struct Case {
        const char* what;
        std::uint64_t offset, size;
    } cases[] = {
        {"offset + 4 GiB", offset + k4G, size},
        {"offset + 2 GiB", offset + k2G, size},
        {"size + 4 GiB", offset, size + k4G},
        {"offset + size wrapping 64 bits", offset + (~std::uint64_t(0) - size) + 1, size},
    };
    for (const Case& c : cases) {
        Bytes archive = good;
        set_next_header(archive, c.offset, c.size);
        SevenZipArchive a;
        std::string error;
        EXPECT_EQ(sevenzip_open({archive.data(), archive.size()}, {}, a, error), Status::truncated)
            << c.what;
    }
}

// A ZIP archive of one stored file, made by our own writer.
Bytes one_file_zip() {
    struct Sink : ByteSink {
        bool write(const std::uint8_t* p, std::size_t n) override {
            bytes.insert(bytes.end(), p, p + n);
            return true;
        }
        Bytes bytes;
    } sink;
    const std::string data = "texture bytes";
    MemoryReader content({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()});
    ZipNewFile f;
    f.name = "TexturePatch/ht.jpg";
    f.data = &content;
    std::string error;
    EXPECT_EQ(zip_add(nullptr, f, sink, error), Status::ok) << error;
    return sink.bytes;
}

void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = std::uint8_t(v >> (8 * i));
}

std::uint32_t get32(const Bytes& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

TEST(LargeSizes, ZipFieldsNearFourGiBAreRefusedBeforeAnyByteIsCopied) {
    const Bytes good = one_file_zip();
    ASSERT_FALSE(good.empty());
    const std::size_t end = good.size() - 22;
    const std::size_t central = get32(good, end + 16);
    ASSERT_EQ(get32(good, central), 0x02014b50u);
    struct Case {
        const char* what;
        std::size_t field;
        std::uint32_t value;
    } cases[] = {
        // The local record would end 4 GiB past its start.
        {"compressed size 0xFFFFFFF0", central + 20, 0xFFFFFFF0u},
        {"compressed size 2 GiB", central + 20, 0x80000000u},
        // The local header or the central directory would lie past the end.
        {"local offset 0xFFFFFFF0", central + 42, 0xFFFFFFF0u},
        {"central offset 0xFFFFFF00", end + 16, 0xFFFFFF00u},
        {"central size 0xFFFFFF00", end + 12, 0xFFFFFF00u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes archive = good;
        put32(archive, c.field, c.value);
        ZipDirectory dir;
        std::string error;
        EXPECT_EQ(zip_read_directory({archive.data(), archive.size()}, dir, error),
                  Status::data_error);

        struct CountingSink : ByteSink {
            bool write(const std::uint8_t*, std::size_t n) override {
                written += n;
                return true;
            }
            std::uint64_t written = 0;
        } sink;
        MemoryReader old({archive.data(), archive.size()});
        MemoryReader content({good.data(), 1});
        ZipNewFile f;
        f.name = "other.txt";
        f.data = &content;
        EXPECT_EQ(zip_add(&old, f, sink, error), Status::data_error);
        EXPECT_EQ(sink.written, 0u);
    }
}

// A file of size bytes that reads as zeros, counting what is read. Reads past `allowed` bytes
// in all fail: a test that means to read 4 GiB says so.
class ZeroFile : public ArchiveReader {
public:
    ZeroFile(std::uint64_t size, std::uint64_t allowed) : size_(size), allowed_(allowed) {}
    std::uint64_t size() const noexcept override { return size_; }
    bool read(std::uint64_t offset, std::uint8_t* buf, std::size_t n) override {
        if (offset > size_ || n > size_ - offset || n > allowed_ - read_)
            return false;
        std::memset(buf, 0, n);
        read_ += n;
        return true;
    }
    std::uint64_t bytes_read() const { return read_; }

private:
    std::uint64_t size_, allowed_, read_ = 0;
};

// An archive of given bytes at given offsets and zeros between them, size bytes in all: a ZIP
// of 4 GiB without 4 GiB of memory or disk.
class SparseArchive : public ArchiveReader {
public:
    explicit SparseArchive(std::uint64_t size) : size_(size) {}
    void put(std::uint64_t at, const Bytes& b) { parts_.emplace_back(at, b); }
    std::uint64_t size() const noexcept override { return size_; }
    bool read(std::uint64_t offset, std::uint8_t* buf, std::size_t n) override {
        if (offset > size_ || n > size_ - offset)
            return false;
        std::memset(buf, 0, n);
        for (const auto& [at, b] : parts_) {
            const std::uint64_t lo = std::max(at, offset), hi = std::min(at + b.size(), offset + n);
            if (lo < hi)
                std::memcpy(buf + (lo - offset), b.data() + (lo - at), std::size_t(hi - lo));
        }
        return true;
    }

private:
    std::uint64_t size_;
    std::vector<std::pair<std::uint64_t, Bytes>> parts_;
};

struct CountingSink : ByteSink {
    bool write(const std::uint8_t*, std::size_t n) override {
        written += n;
        return true;
    }
    std::uint64_t written = 0;
};

// A file whose bytes would move the central directory to 0xFFFFFFFF (the ZIP64 marker) or past
// it is refused before a byte of it is read or of the new archive written; the largest that
// fits is taken (and goes on to be read). Sizes at 0xFFFFFFFE, 0xFFFFFFFF and 4 GiB, into a
// new archive and into one that holds an entry already.
TEST(LargeSizes, ZipFileTooLargeForItsOffsetsIsRefusedBeforeAnythingIsReadOrWritten) {
    const Bytes existing = one_file_zip();
    ASSERT_FALSE(existing.empty());
    const std::string name = "TexturePatch/big.bin";
    for (const bool into_existing : {false, true}) {
        // Where the new central directory starts: after the records kept and the new header.
        const std::uint64_t fixed =
            (into_existing ? get32(existing, existing.size() - 22 + 16) : 0) + 30 + name.size();
        const std::uint64_t largest = 0xFFFFFFFEu - fixed;
        struct Case {
            const char* what;
            std::uint64_t size;
            bool taken;
        } cases[] = {
            {"the largest that fits", largest, true},
            {"one byte more: the directory at 0xFFFFFFFF", largest + 1, false},
            {"0xFFFFFFFE", 0xFFFFFFFEu, false},
            {"0xFFFFFFFF", 0xFFFFFFFFu, false},
            {"4 GiB", k4G, false},
            {"4 GiB and one", k4G + 1, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (into_existing ? ", into an archive" : ", new"));
            ZeroFile file(c.size, std::uint64_t(1) << 20);
            MemoryReader old({existing.data(), existing.size()});
            ZipNewFile f;
            f.name = name;
            f.data = &file;
            CountingSink sink;
            std::string error;
            const Status s = zip_add(into_existing ? &old : nullptr, f, sink, error);
            EXPECT_EQ(sink.written, 0u);
            if (c.taken) {
                // Refused only because the test's file will not give 4 GiB.
                EXPECT_EQ(s, Status::io_error) << error;
                EXPECT_GT(file.bytes_read(), 0u);
            } else {
                EXPECT_EQ(s, Status::limit_exceeded) << error;
                EXPECT_EQ(file.bytes_read(), 0u);
            }
        }
    }
}

// A ZIP of 4 GiB (held sparsely): an entry whose stored data ends just below 0xFFFFFFFF is
// read; one that states 0xFFFFFFFF (the ZIP64 marker) is refused. Adding to the first would
// move its directory past 4 GiB: refused before a byte is copied.
TEST(LargeSizes, ZipEntryOfNearlyFourGiB) {
    auto make = [](std::uint32_t stated) {
        const std::uint64_t data = 0xFFFFFFFEu - 31; // the directory lands on 0xFFFFFFFE
        Bytes local = {0x50, 0x4B, 0x03, 0x04, 10, 0, 0, 0, 0, 0, 0, 0, 0x21, 0};
        const std::uint32_t crc = 0x12345678;
        for (std::uint32_t v : {crc, stated, stated})
            for (int i = 0; i < 4; ++i)
                local.push_back(std::uint8_t(v >> (8 * i)));
        local.insert(local.end(), {1, 0, 0, 0, 'a'});
        Bytes central = {0x50, 0x4B, 0x01, 0x02, 20, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0x21, 0};
        for (std::uint32_t v : {crc, stated, stated})
            for (int i = 0; i < 4; ++i)
                central.push_back(std::uint8_t(v >> (8 * i)));
        central.insert(central.end(), {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'a'});
        const std::uint64_t central_at = 31 + data;
        Bytes end = {0x50, 0x4B, 0x05, 0x06, 0, 0, 0, 0, 1, 0, 1, 0};
        for (std::uint32_t v : {std::uint32_t(central.size()), std::uint32_t(central_at)})
            for (int i = 0; i < 4; ++i)
                end.push_back(std::uint8_t(v >> (8 * i)));
        end.insert(end.end(), {0, 0});
        auto archive = std::make_unique<SparseArchive>(central_at + central.size() + end.size());
        archive->put(0, local);
        archive->put(central_at, central);
        archive->put(central_at + central.size(), end);
        return archive;
    };
    const std::uint32_t data = 0xFFFFFFFEu - 31;
    auto good = make(data);
    ZipDirectory dir;
    std::string error;
    ASSERT_EQ(zip_read_directory(*good, dir, error), Status::ok) << error;
    ASSERT_EQ(dir.entries.size(), 1u);
    EXPECT_EQ(dir.entries[0].size, data);
    EXPECT_EQ(dir.central_offset, 0xFFFFFFFEu);
    auto marker = make(0xFFFFFFFFu);
    EXPECT_EQ(zip_read_directory(*marker, dir, error), Status::unsupported);

    ZeroFile one(1, 1);
    ZipNewFile f;
    f.name = "b";
    f.data = &one;
    CountingSink sink;
    EXPECT_EQ(zip_add(good.get(), f, sink, error), Status::limit_exceeded);
    EXPECT_EQ(sink.written, 0u);
    EXPECT_EQ(one.bytes_read(), 0u);
}

} // namespace
