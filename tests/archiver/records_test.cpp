// Records of the two formats as a hand writes them, in every configuration: 7z file properties
// whose defined-bit vectors leave entries out, names a Windows file system refuses, and ZIP
// records at their edges (the longest comment, extra fields in local and central records).
#include "craft7z.h"
#include "collect_sink.h"
#include "hostile7z.h"

#include "crc32.h"
#include "entry_path.h"
#include "sevenzip.h"
#include "zip.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace tarnvik::arc;

namespace {

using Bytes = std::vector<std::uint8_t>;

// ---- 7z: times and attributes of only some entries
// ------------------------------------------------

// A property of one value per defined entry (bytes_each bytes, the value of entry i being
// base + i), with its defined bits written out: never the "all defined" shortcut.
Bytes defined_property(std::uint8_t id, const std::vector<bool>& defined, int bytes_each,
                       std::uint64_t base) {
    Bytes body{0x00};
    craft7z::bits(body, defined);
    body.push_back(0x00); // values inline
    for (std::size_t i = 0; i < defined.size(); ++i)
        if (defined[i])
            craft7z::le(body, base + i, bytes_each);
    return hostile7z::property(id, body);
}

// Eleven entries: the two stored files of hostile7z's streams ("alpha" and "beta") among
// folders and empty files, so that a defined-bit index runs over every kind of entry.
TEST(SevenZipRecords, TimesAndAttributesOfOnlySomeEntries) {
    using namespace hostile7z;
    const char* const names[] = {"d1",    "a.txt", "e1", "d2", "d3", "e2",
                                 "b.txt", "d4",    "e3", "d5", "e4"};
    const std::vector<bool> empty_stream = {true,  false, true, true, true, true,
                                            false, true,  true, true, true};
    const std::vector<bool> empty_file = {false, true, false, false, true,
                                          false, true, false, true};
    Bytes name_body{0x00};
    for (const char* n : names) {
        for (const char* c = n; *c; ++c)
            craft7z::le(name_body, std::uint8_t(*c), 2);
        craft7z::le(name_body, 0, 2);
    }
    const std::size_t n = std::size(names);
    std::mt19937 rng(11);
    std::vector<std::vector<bool>> patterns = {
        std::vector<bool>(n, true),
        std::vector<bool>(n, false),
        {false, true, true, true, true, true, true, true, true, true, true},
        {true, true, true, true, true, true, true, true, true, true, false},
        {true, false, true, false, true, false, true, false, true, false, true},
        {false, true, false, true, false, true, false, true, false, true, false},
        {false, false, false, false, false, false, false, false, true, true, true},
    };
    for (int i = 0; i < 20; ++i) {
        std::vector<bool> p(n);
        for (std::size_t k = 0; k < n; ++k)
            p[k] = rng() % 2;
        patterns.push_back(p);
    }
    for (std::size_t pi = 0; pi < patterns.size(); ++pi) {
        const std::vector<bool>& times = patterns[pi];
        const std::vector<bool>& attrs = patterns[(pi * 7 + 3) % patterns.size()];
        const std::vector<bool>& ctimes = patterns[(pi + 1) % patterns.size()];
        const Bytes files = cat({num(n), bit_property(0x0E, empty_stream),
                                 bit_property(0x0F, empty_file), property(0x11, name_body),
                                 defined_property(0x12, ctimes, 8, 0x01C0000000000000ull),
                                 defined_property(0x14, times, 8, 0x01D0000000000000ull),
                                 defined_property(0x15, attrs, 4, 0x80000010u)});
        const Bytes archive = wrap(kPacked, header(good_streams(), files));
        SevenZipArchive a;
        std::string error;
        ASSERT_EQ(sevenzip_open({archive.data(), archive.size()}, {}, a, error), Status::ok)
            << "pattern " << pi << ": " << error;
        ASSERT_EQ(a.entries.size(), n);
        for (std::size_t i = 0; i < n; ++i) {
            const SevenZipEntry& e = a.entries[i];
            SCOPED_TRACE("pattern " + std::to_string(pi) + ", entry " + names[i]);
            EXPECT_EQ(e.has_mtime, times[i]);
            EXPECT_EQ(e.mtime, times[i] ? 0x01D0000000000000ull + i : 0);
            EXPECT_EQ(e.has_attrib, attrs[i]);
            EXPECT_EQ(e.attrib, attrs[i] ? 0x80000010u + std::uint32_t(i) : 0);
            EXPECT_EQ(e.is_dir, names[i][0] == 'd');
            EXPECT_EQ(e.has_stream, names[i][1] == '.');
        }
        Collect sink;
        EXPECT_EQ(sevenzip_extract({archive.data(), archive.size()}, a, {}, sink), Status::ok);
        EXPECT_EQ(sink.files["a.txt"], "alpha");
        EXPECT_EQ(sink.files["b.txt"], "beta");
        EXPECT_EQ(sink.files.size(), n);
    }
}

// Values for fewer entries than the bits define, or kept in another stream, are corrupt; so is
// a bit vector shorter than the entries.
TEST(SevenZipRecords, DefinedBitsThatDoNotMatchTheirValuesAreRefused) {
    using namespace hostile7z;
    const Bytes ab = names({"a.txt", "b.txt"});
    struct Case {
        const char* what;
        Bytes prop;
        Status want;
    } cases[] = {
        {"one defined, its value", property(0x14, cat({{0x00, 0x40, 0x00}, Bytes(8, 1)})),
         Status::ok},
        {"two defined, one value", property(0x14, cat({{0x00, 0xC0, 0x00}, Bytes(8, 1)})),
         Status::data_error},
        {"attributes: two defined, one value",
         property(0x15, cat({{0x00, 0xC0, 0x00}, Bytes(4, 1)})), Status::data_error},
        {"values in another stream", property(0x14, {0x00, 0x40, 0x01, 0x00}), Status::data_error},
        {"no bit vector", property(0x14, {0x00}), Status::data_error},
    };
    for (const Case& c : cases) {
        const Bytes archive = wrap(kPacked, header(good_streams(), two_files({ab, c.prop})));
        SevenZipArchive a;
        std::string error;
        EXPECT_EQ(sevenzip_open({archive.data(), archive.size()}, {}, a, error), c.want) << c.what;
        if (c.want == Status::ok) {
            EXPECT_FALSE(a.entries[0].has_mtime) << c.what;
            EXPECT_TRUE(a.entries[1].has_mtime) << c.what;
            EXPECT_EQ(a.entries[1].mtime, 0x0101010101010101ull) << c.what;
        }
    }
}

// The names property is one name per file, each ended by a two-byte zero, and nothing after
// the last terminator: a name the property ends in the middle of, a lone byte, or a name more
// than there are files is a damaged header. An empty name is read, and refused as a path by
// extraction. The property is the files' last, so the two zero bytes that end the files and the
// header follow it.
TEST(SevenZipRecords, NamesPropertyEndsWithTheLastTerminator) {
    using namespace hostile7z;
    // The body: the byte that says whether the names are kept in another stream, the names.
    auto utf16le = [](std::u16string_view units, Bytes tail = {}, std::uint8_t elsewhere = 0) {
        Bytes body{elsewhere};
        for (char16_t u : units)
            craft7z::le(body, u, 2);
        return cat({body, tail});
    };
    using namespace std::string_view_literals;
    struct Case {
        const char* what;
        Bytes body;
        Status open, extract;
        const char16_t* second; // the second name, when read
    } cases[] = {
        {"two names, the last terminator last", utf16le(u"a.txt\0b.txt\0"sv), Status::ok,
         Status::ok, u"b.txt"},
        {"units whose low byte is zero", utf16le(u"a.txt\0\u0100\u4100.txt\0"sv), Status::ok,
         Status::ok, u"\u0100\u4100.txt"},
        {"an empty first name", utf16le(u"\0b.txt\0"sv), Status::ok, Status::unsafe_name, u"b.txt"},
        {"the second name unterminated", utf16le(u"a.txt\0b.txt"sv), Status::data_error, Status::ok,
         nullptr},
        {"a third name cut short", utf16le(u"a.txt\0b.txt\0c"sv), Status::data_error, Status::ok,
         nullptr},
        {"a third name of one unit whose low byte is zero", utf16le(u"a.txt\0b.txt\0\u0100"sv),
         Status::data_error, Status::ok, nullptr},
        {"a third, empty name", utf16le(u"a.txt\0b.txt\0\0"sv), Status::data_error, Status::ok,
         nullptr},
        {"half a terminator last", utf16le(u"a.txt\0b.txt"sv, {0x00}), Status::data_error,
         Status::ok, nullptr},
        {"a lone byte after the last terminator", utf16le(u"a.txt\0b.txt\0"sv, {0x00}),
         Status::data_error, Status::ok, nullptr},
        {"names said to be in another stream", utf16le(u"a.txt\0b.txt\0"sv, {}, 0x01),
         Status::data_error, Status::ok, nullptr},
    };
    for (const Case& c : cases) {
        const Bytes archive =
            wrap(kPacked, header(good_streams(), two_files({mtimes(2), property(0x11, c.body)})));
        SevenZipArchive a;
        std::string error;
        const ByteView view{archive.data(), archive.size()};
        ASSERT_EQ(sevenzip_open(view, {}, a, error), c.open) << c.what << ": " << error;
        if (c.open != Status::ok)
            continue;
        ASSERT_EQ(a.entries.size(), 2u) << c.what;
        EXPECT_EQ(a.entries[1].name, c.second) << c.what;
        Collect sink;
        EXPECT_EQ(sevenzip_extract(view, a, {}, sink), c.extract) << c.what;
    }
    // No files: a names property of no names at all.
    const Bytes none = wrap("", cat({{0x01, 0x05}, num(0), property(0x11, {0x00}), {0x00, 0x00}}));
    SevenZipArchive a;
    std::string error;
    EXPECT_EQ(sevenzip_open({none.data(), none.size()}, {}, a, error), Status::ok) << error;
    EXPECT_TRUE(a.entries.empty());
}

// ---- names a Windows file system refuses -----------------------------------------------------

// Windows strips trailing dots and spaces from a name, and takes a device name (CON, NUL,
// COM1...) for the device whatever extension follows it, spaces before the extension
// included; a ':' opens a stream. Each such name is refused, and with it the whole archive:
// nothing of it is extracted. Their neighbours that Windows takes as ordinary names are not.
TEST(SevenZipRecords, NamesWindowsWouldTurnIntoSomethingElseRefuseTheArchive) {
    const std::pair<const char16_t*, bool> cases[] = {
        {u"CON .txt", false},
        {u"con  .tar.gz", false},
        {u"nul.tar.gz", false},
        {u"COM1 ", false},
        {u"COM1 .log", false},
        {u"Aux.", false},
        {u"prn..", false},
        {u"LPT3.dir/file.txt", false},
        {u"dir/CONOUT$ .x", false},
        {u"conin$", false},
        {u"COM\u00B9.txt", false},
        {u"lpt\u00B2", false},
        {u"a.txt:stream", false},
        {u"a.txt::$DATA", false},
        {u"dir:x/y", false},
        {u"name.", false},
        {u"name ", false},
        {u"dir./x", false},
        {u"dir /x", false},
        {u"dir\\x.", false},
        {u"...", false},
        {u" ", false},
        {u"a\tb", false},
        {u"a|b", false},
        {u"CONSOLE.txt", true},
        {u"CON_x.txt", true},
        {u"xCON.txt", true},
        {u"COM10.txt", true},
        {u"LPT", true},
        {u" lead.txt", true},
        {u".hidden", true},
        {u"a..b", true},
        {u"dir.d/f", true},
        {u"a\x7F", true},
    };
    for (const auto& [name, safe] : cases) {
        std::string utf8;
        utf16_to_utf8(name, utf8);
        EXPECT_EQ(is_safe_entry_path(name), safe) << "'" << utf8 << "'";
        const Bytes archive = craft7z::make({{u"ok.txt", "fine", false}, {name, "data", false}});
        SevenZipArchive a;
        std::string error;
        ASSERT_EQ(sevenzip_open({archive.data(), archive.size()}, {}, a, error), Status::ok);
        Collect sink;
        EXPECT_EQ(sevenzip_extract({archive.data(), archive.size()}, a, {}, sink),
                  safe ? Status::ok : Status::unsafe_name)
            << "'" << utf8 << "'";
        EXPECT_EQ(sink.files.size(), safe ? 2u : 0u) << "'" << utf8 << "'";
    }
}

// ---- ZIP records
// ----------------------------------------------------------------------------------

void put16(Bytes& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

struct ZipItem {
    std::string name, data;
    Bytes local_extra, central_extra;
    std::string comment;
};

// A ZIP archive of stored entries written field by field, as other archivers write them: extra
// fields of their own lengths in the local and central records, entry comments, an archive
// comment. local_extra_claim, when set, is the extra length the first local header states.
Bytes make_zip(const std::vector<ZipItem>& items, const Bytes& comment,
               int local_extra_claim = -1) {
    Bytes out, central;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ZipItem& it = items[i];
        const auto* d = reinterpret_cast<const std::uint8_t*>(it.data.data());
        const std::uint32_t crc = crc32(d, it.data.size());
        const std::uint32_t offset = std::uint32_t(out.size());
        put32(out, 0x04034b50);
        put16(out, 10);
        put16(out, 0);
        put16(out, 0);
        put32(out, 0x21);
        put32(out, crc);
        put32(out, std::uint32_t(it.data.size()));
        put32(out, std::uint32_t(it.data.size()));
        put16(out, std::uint32_t(it.name.size()));
        put16(out, i == 0 && local_extra_claim >= 0 ? std::uint32_t(local_extra_claim)
                                                    : std::uint32_t(it.local_extra.size()));
        out.insert(out.end(), it.name.begin(), it.name.end());
        out.insert(out.end(), it.local_extra.begin(), it.local_extra.end());
        out.insert(out.end(), it.data.begin(), it.data.end());

        put32(central, 0x02014b50);
        put16(central, 0x031E);
        put16(central, 10);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0x21);
        put32(central, crc);
        put32(central, std::uint32_t(it.data.size()));
        put32(central, std::uint32_t(it.data.size()));
        put16(central, std::uint32_t(it.name.size()));
        put16(central, std::uint32_t(it.central_extra.size()));
        put16(central, std::uint32_t(it.comment.size()));
        put16(central, 0);
        put16(central, 0);
        put32(central, 0x81A40000u);
        put32(central, offset);
        central.insert(central.end(), it.name.begin(), it.name.end());
        central.insert(central.end(), it.central_extra.begin(), it.central_extra.end());
        central.insert(central.end(), it.comment.begin(), it.comment.end());
    }
    const std::uint32_t central_at = std::uint32_t(out.size());
    out.insert(out.end(), central.begin(), central.end());
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, std::uint32_t(items.size()));
    put16(out, std::uint32_t(items.size()));
    put32(out, std::uint32_t(central.size()));
    put32(out, central_at);
    put16(out, std::uint32_t(comment.size()));
    out.insert(out.end(), comment.begin(), comment.end());
    return out;
}

class VectorSink : public ByteSink {
public:
    bool write(const std::uint8_t* p, std::size_t n) override {
        bytes.insert(bytes.end(), p, p + n);
        return true;
    }
    Bytes bytes;
};

Status add(const Bytes& archive, const std::string& name, const std::string& data, Bytes& out) {
    MemoryReader old({archive.data(), archive.size()});
    MemoryReader content({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()});
    ZipNewFile f;
    f.name = name;
    f.data = &content;
    VectorSink sink;
    std::string error;
    const Status s = zip_add(&old, f, sink, error);
    out = std::move(sink.bytes);
    return s;
}

// The stored data of an entry, found through its local header's own name and extra lengths.
std::string stored_data(const Bytes& archive, const ZipEntry& e) {
    const std::size_t at = std::size_t(e.local_offset);
    const std::size_t skip = 30 + std::size_t(archive[at + 26] | archive[at + 27] << 8) +
                             std::size_t(archive[at + 28] | archive[at + 29] << 8);
    return std::string(archive.begin() + std::ptrdiff_t(at + skip),
                       archive.begin() + std::ptrdiff_t(at + skip + e.size));
}

Bytes extra(std::uint16_t id, std::size_t size, std::uint8_t fill) {
    Bytes b;
    put16(b, id);
    put16(b, std::uint32_t(size));
    b.insert(b.end(), size, fill);
    return b;
}

// Comments up to the longest (0xFFFF bytes, so the end record lies at the far edge of the last
// 22 + 0xFFFF bytes), with and without something that looks like an end record inside: found,
// kept byte for byte when a file is added, and the result reads back.
TEST(ZipRecords, CommentsUpToTheLongest) {
    const std::vector<ZipItem> items = {{"a.txt", "alpha", {}, {}, ""},
                                        {"b.txt", "beta", {}, {}, ""}};
    for (const std::size_t len : {0u, 1u, 21u, 22u, 0xFFEAu, 0xFFFEu, 0xFFFFu}) {
        for (const bool decoy : {false, true}) {
            Bytes comment(len, 'c');
            // An end-record signature whose own comment would run past the end of the file.
            if (decoy && len >= 22)
                comment[len - 22] = 'P', comment[len - 21] = 'K', comment[len - 20] = 5,
                              comment[len - 19] = 6, comment[len - 2] = 0xFF,
                              comment[len - 1] = 0xFF;
            const Bytes archive = make_zip(items, comment);
            SCOPED_TRACE("comment of " + std::to_string(len) + (decoy ? " with a decoy" : ""));
            ZipDirectory dir;
            std::string error;
            ASSERT_EQ(zip_read_directory({archive.data(), archive.size()}, dir, error), Status::ok)
                << error;
            ASSERT_EQ(dir.entries.size(), 2u);
            EXPECT_TRUE(dir.comment == comment);
            Bytes added;
            ASSERT_EQ(add(archive, "c.txt", "gamma", added), Status::ok);
            EXPECT_TRUE(
                std::equal(comment.begin(), comment.end(), added.end() - std::ptrdiff_t(len)));
            ZipDirectory after;
            ASSERT_EQ(zip_read_directory({added.data(), added.size()}, after, error), Status::ok)
                << error;
            ASSERT_EQ(after.entries.size(), 3u);
            EXPECT_EQ(stored_data(added, after.entries[2]), "gamma");
            EXPECT_TRUE(after.comment == comment);
        }
    }
    // A comment the end record claims but the file does not hold: no end record is found.
    Bytes cut = make_zip(items, Bytes(100, 'c'));
    cut.pop_back();
    ZipDirectory dir;
    std::string error;
    EXPECT_EQ(zip_read_directory({cut.data(), cut.size()}, dir, error), Status::not_archive);
}

// Local and central records with extra fields (of different lengths, as most archivers write
// them) and entry comments: their data is found past the local extra field, and adding a file
// copies every other local record byte for byte and every other central record unchanged but
// for its offset.
TEST(ZipRecords, ExtraFieldsInLocalAndCentralRecords) {
    const std::vector<ZipItem> items = {
        {"one.txt", "first file", extra(0x5455, 9, 1), extra(0x5455, 5, 1), "a comment"},
        {"dir/two.bin", std::string(300, 't'),
         hostile7z::cat({extra(0x000A, 32, 2), extra(0x7875, 11, 3)}), extra(0x000A, 32, 2), ""},
        {"three", "", extra(0xCAFE, 0, 0), {}, ""},
        {"four.txt", "x", extra(0x0001, 300, 4), extra(0x0001, 700, 5), std::string(40, 'm')},
    };
    const Bytes archive = make_zip(items, Bytes{'z', 'i', 'p'});
    ZipDirectory dir;
    std::string error;
    ASSERT_EQ(zip_read_directory({archive.data(), archive.size()}, dir, error), Status::ok)
        << error;
    ASSERT_EQ(dir.entries.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(dir.entries[i].name, items[i].name);
        EXPECT_EQ(stored_data(archive, dir.entries[i]), items[i].data);
    }

    Bytes added;
    ASSERT_EQ(add(archive, "new/five.txt", "fifth", added), Status::ok);
    ZipDirectory after;
    ASSERT_EQ(zip_read_directory({added.data(), added.size()}, after, error), Status::ok) << error;
    ASSERT_EQ(after.entries.size(), items.size() + 1);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ZipEntry& b = dir.entries[i];
        const ZipEntry& f = after.entries[i];
        EXPECT_TRUE(std::equal(archive.begin() + std::ptrdiff_t(b.local_offset),
                               archive.begin() + std::ptrdiff_t(b.span_end),
                               added.begin() + std::ptrdiff_t(f.local_offset),
                               added.begin() + std::ptrdiff_t(f.span_end)))
            << items[i].name << ": local record changed";
        Bytes was(dir.central.begin() + std::ptrdiff_t(b.central_offset),
                  dir.central.begin() + std::ptrdiff_t(b.central_offset + b.central_size));
        const Bytes now(after.central.begin() + std::ptrdiff_t(f.central_offset),
                        after.central.begin() + std::ptrdiff_t(f.central_offset + f.central_size));
        for (int k = 0; k < 4; ++k)
            was[std::size_t(42 + k)] = now[std::size_t(42 + k)];
        EXPECT_TRUE(was == now) << items[i].name << ": central record changed beyond its offset";
        EXPECT_EQ(stored_data(added, f), items[i].data);
    }
    EXPECT_EQ(stored_data(added, after.entries.back()), "fifth");
}

// A local header whose extra field runs into the next record (or the central directory) is
// refused: its data would lie past its room. One that fits exactly is not.
TEST(ZipRecords, LocalExtraFieldMustFitItsRecord) {
    const std::vector<ZipItem> items = {{"a.txt", "alpha", extra(0x5455, 9, 1), {}, ""},
                                        {"b.txt", "beta", {}, {}, ""}};
    struct Case {
        int claim;
        Status want;
    } cases[] = {{13, Status::ok}, {14, Status::data_error}, {200, Status::data_error}};
    for (const Case& c : cases) {
        const Bytes archive = make_zip(items, {}, c.claim);
        ZipDirectory dir;
        std::string error;
        EXPECT_EQ(zip_read_directory({archive.data(), archive.size()}, dir, error), c.want)
            << "local extra length " << c.claim;
        Bytes added;
        EXPECT_EQ(add(archive, "c.txt", "gamma", added), c.want)
            << "local extra length " << c.claim;
    }
}

// An archive may grow to 0xFFFE entries: 0xFFFF in the end record's counts means ZIP64, which
// readers (ours too) take as such. Replacing an entry of a full archive still works.
TEST(ZipRecords, EntryCountStopsBelowTheZip64Marker) {
    std::vector<ZipItem> items;
    for (unsigned i = 0; i < 0xFFFD; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%u", i);
        items.push_back({name, "", {}, {}, ""});
    }
    const Bytes almost = make_zip(items, {});
    Bytes full, again, replaced;
    ASSERT_EQ(add(almost, "last", "x", full), Status::ok);
    ZipDirectory dir;
    std::string error;
    ASSERT_EQ(zip_read_directory({full.data(), full.size()}, dir, error), Status::ok) << error;
    EXPECT_EQ(dir.entries.size(), 0xFFFEu);
    EXPECT_EQ(add(full, "one-too-many", "y", again), Status::limit_exceeded);
    EXPECT_TRUE(again.empty());
    ASSERT_EQ(add(full, "F7", "new", replaced), Status::ok);
    ASSERT_EQ(zip_read_directory({replaced.data(), replaced.size()}, dir, error), Status::ok)
        << error;
    EXPECT_EQ(dir.entries.size(), 0xFFFEu);
    EXPECT_EQ(dir.entries.back().name, "F7");
}

} // namespace
