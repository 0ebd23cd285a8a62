// The portable decoding core on the host: decoders fed in pieces down to one byte, the 7z reader
// on archives made by 7zz and on damaged or hostile ones, the ZIP writer, and the name checks.
#include "craft7z.h"
#include "collect_sink.h"
#include "deadline.h"
#include "hostile7z.h"
#include "lzma_encoder.h"

#include "bcj_x86.h"
#include "crc32.h"
#include "entry_path.h"
#include "lzma2_decoder.h"
#include "lzma_decoder.h"
#include "sevenzip.h"
#include "zip.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace tarnvik::arc;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

void write_file(const std::string& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Mixed data: text runs, copies from far back, and noise, so every kind of LZMA symbol occurs.
Bytes varied_data(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes out;
    while (out.size() < size) {
        const unsigned kind = rng() % 4;
        if (kind == 0) {
            const std::string line = "line " + std::to_string(rng() % 5000) + " of the test text\n";
            out.insert(out.end(), line.begin(), line.end());
        } else if (kind == 1 && out.size() > 1000) {
            const std::size_t from = rng() % (out.size() - 500);
            const std::size_t len = 20 + rng() % 400;
            for (std::size_t i = 0; i < len; ++i)
                out.push_back(out[from + i]);
        } else if (kind == 2) {
            for (int i = 0; i < 64; ++i)
                out.push_back(std::uint8_t(rng()));
        } else {
            // x86-like calls, so BCJ has something to convert.
            const std::uint32_t target = rng() % 0x10000;
            const std::uint8_t call[] = {
                0xE8, std::uint8_t(target), std::uint8_t(target >> 8), 0, 0, 0x90};
            out.insert(out.end(), std::begin(call), std::end(call));
        }
    }
    out.resize(size);
    return out;
}

class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/archiver-core.XXXXXX";
        path_ = mkdtemp(tmpl);
    }
    ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Makes a one-file 7z archive with 7zz and the given method switches.
Bytes make_7z(const TempDir& dir, const Bytes& content, const std::string& switches) {
    write_file(dir.path() + "/data.bin", content);
    std::remove((dir.path() + "/a.7z").c_str());
    const std::string cmd = "cd '" + dir.path() +
                            "' && 7zz a -bd -bso0 -bsp0 -t7z -mmt=1 -mhc=off " + switches +
                            " a.7z data.bin >/dev/null";
    if (std::system(cmd.c_str()) != 0)
        return {};
    return read_file(dir.path() + "/a.7z");
}

Status extract_all(const Bytes& archive, Collect& sink) {
    SevenZipLimits limits;
    limits.max_dictionary = 64u << 20;
    SevenZipArchive a;
    std::string error;
    const Status s = sevenzip_open({archive.data(), archive.size()}, limits, a, error);
    if (s != Status::ok)
        return s;
    return sevenzip_extract({archive.data(), archive.size()}, a, limits, sink);
}

// The tests that compare with 7zz fail without it rather than pass unseen: scripts/setup
// installs it.
constexpr const char* kNo7zz = "7zz is not installed: scripts/setup installs it (Debian's 7zip)";

bool have_7zz() {
    return std::system("command -v 7zz >/dev/null 2>&1") == 0;
}

// ---- LZMA and LZMA2 streams made by 7zz, decoded in pieces
// ---------------------------------------

enum class Content {
    varied,
    noise, // incompressible: LZMA2 stores such chunks uncompressed
    runs,  // compresses so well that LZMA2 chunks reach their 2 MiB of output
};

struct StreamCase {
    const char* name;
    const char* switches;
    std::size_t size;
    Content content;
    std::size_t dict; // the dictionary the switches ask for; 0: at least the data's size
};

class StreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamTest, DecodesTheSameInAnyPieceSize) {
    ASSERT_TRUE(have_7zz()) << kNo7zz;
    const StreamCase& c = GetParam();
    TempDir dir;
    Bytes content = varied_data(c.size, 7);
    std::mt19937 rng(3);
    if (c.content == Content::noise) {
        for (auto& b : content)
            b = std::uint8_t(rng());
    } else if (c.content == Content::runs) {
        for (std::size_t i = 0; i < content.size(); ++i)
            content[i] = std::uint8_t(i / 4096 % 7 == 0 ? rng() % 4 : 'a' + i / 65536 % 26);
    }
    const Bytes archive = make_7z(dir, content, c.switches);
    ASSERT_FALSE(archive.empty());
    SevenZipArchive a;
    std::string error;
    ASSERT_EQ(sevenzip_open({archive.data(), archive.size()}, {}, a, error), Status::ok) << error;
    ASSERT_EQ(a.folders.size(), 1u);
    const SevenZipFolder& f = a.folders[0];
    const SevenZipCoder& coder = f.chain.back();
    ASSERT_EQ(f.sizes.back(), content.size());

    // The whole output in one window, and a window only as large as the dictionary (64 KiB
    // streams wrap it several times). Output room is given in runs of odd sizes, so matches
    // are cut by it and finished by the next call.
    const std::size_t dict = c.dict ? c.dict : content.size();
    for (const std::size_t window : {content.size() + kWindowSlack, dict + kWindowSlack})
        for (std::size_t piece :
             {std::size_t(1), std::size_t(7), std::size_t(4096), std::size_t(f.pack_size)}) {
            SCOPED_TRACE(testing::Message()
                         << c.name << " window " << window << " piece " << piece);
            Bytes win(window);
            OutWindow w{win.data(), win.size(), 0, 0, 0, 0};
            LzmaDecoder lzma;
            Lzma2Decoder lzma2;
            LzmaProps props;
            const bool is_lzma2 = coder.method == kMethodLzma2;
            if (is_lzma2) {
                lzma2.reset();
            } else {
                ASSERT_TRUE(lzma_props_from_coder(coder.props.data(), coder.props.size(), props));
                lzma.reset(props);
            }
            const std::uint8_t* in = archive.data() + f.pack_offset;
            std::size_t pos = 0;
            Bytes out;
            Status s = Status::ok;
            while (out.size() < content.size()) {
                if (w.pos == w.size)
                    w.pos = 0;
                const std::size_t start = w.pos;
                w.limit =
                    start + std::min({w.size - start, content.size() - out.size(), piece * 3 + 2});
                const std::size_t n = std::min<std::size_t>(piece, f.pack_size - pos);
                std::size_t used = 0;
                s = is_lzma2 ? lzma2.decode(in + pos, n, used, pos + n == f.pack_size, w)
                             : lzma.decode(in + pos, n, used, pos + n == f.pack_size, w);
                ASSERT_LE(used, n);
                pos += used;
                out.insert(out.end(), win.begin() + std::ptrdiff_t(start),
                           win.begin() + std::ptrdiff_t(w.pos));
                if (s != Status::ok && s != Status::more_input)
                    break;
                if (used == 0 && w.pos == start && n == 0)
                    break;
            }
            ASSERT_TRUE(s == Status::ok || s == Status::more_input) << status_text(s);
            ASSERT_EQ(out.size(), content.size());
            if (f.chain.size() == 2) {
                // BCJ in pieces of the same sizes, the undecided tail carried over.
                BcjX86 bcj;
                Bytes converted, stage;
                for (std::size_t at = 0; at < out.size();) {
                    const std::size_t take = std::min(piece * 3 + 2, out.size() - at);
                    stage.insert(stage.end(), out.begin() + std::ptrdiff_t(at),
                                 out.begin() + std::ptrdiff_t(at + take));
                    at += take;
                    const std::size_t done =
                        bcj.convert(stage.data(), stage.size(), at == out.size());
                    converted.insert(converted.end(), stage.begin(),
                                     stage.begin() + std::ptrdiff_t(done));
                    stage.erase(stage.begin(), stage.begin() + std::ptrdiff_t(done));
                }
                out = converted;
            }
            EXPECT_TRUE(out == content);
        }
}

INSTANTIATE_TEST_SUITE_P(
    SevenZip, StreamTest,
    ::testing::Values(
        StreamCase{"lzma", "-m0=LZMA", 300000, Content::varied, 0},
        StreamCase{"lzma_lc0_lp2_pb0", "-m0=LZMA:lc=0:lp=2:pb=0", 100000, Content::varied, 0},
        StreamCase{"lzma_larger_than_dict", "-m0=LZMA:d=64k", 400000, Content::varied, 65536},
        StreamCase{"lzma2", "-m0=LZMA2", 300000, Content::varied, 0},
        // Chunks of 2 MiB: their unpacked size needs all five bits of the control.
        StreamCase{"lzma2_two_mib_chunks", "-m0=LZMA2", 5000000, Content::runs, 0},
        StreamCase{"lzma2_larger_than_dict", "-m0=LZMA2:d=64k", 400000, Content::varied, 65536},
        StreamCase{"lzma2_stored_chunks", "-m0=LZMA2:d=64k", 200000, Content::noise, 65536},
        StreamCase{"bcj_lzma", "-m0=BCJ -m1=LZMA", 200000, Content::varied, 0},
        StreamCase{"bcj_lzma_larger_than_dict", "-m0=BCJ -m1=LZMA:d=64k", 300000, Content::varied,
                   65536}),
    [](const auto& info) { return std::string(info.param.name); });

// An E8 whose four operand bytes end exactly at the end of the data is converted; one whose
// operand would run past it is not (the encoder never converted it). In one piece and fed in
// pieces cut anywhere, the result is the same.
TEST(Bcj, OperandEndingAtTheEndOfTheDataIsConverted) {
    struct Case {
        std::size_t size, at; // an E8 at `at` in size bytes of 0x90 (no other opcode)
        bool converted;
    } cases[] = {{64, 59, true}, {64, 60, false}, {5, 0, true}, {4, 0, false}, {1000, 3, true}};
    for (const Case& c : cases) {
        Bytes in(c.size, 0x90);
        in[c.at] = 0xE8;
        if (c.at + 4 < c.size)
            in[c.at + 1] = 0x40, in[c.at + 2] = 0x10, in[c.at + 3] = in[c.at + 4] = 0x00;
        Bytes want = in;
        if (c.converted) { // absolute 0x1040 back to relative to the next instruction
            const std::uint32_t rel = 0x1040u - std::uint32_t(c.at + 5);
            for (int k = 0; k < 4; ++k)
                want[c.at + 1 + std::size_t(k)] = std::uint8_t(rel >> (8 * k));
        }
        for (std::size_t piece : {c.size, std::size_t(1), std::size_t(3), std::size_t(7)}) {
            BcjX86 bcj;
            Bytes out, stage;
            for (std::size_t at = 0; at < in.size();) {
                const std::size_t take = std::min(piece, in.size() - at);
                stage.insert(stage.end(), in.begin() + std::ptrdiff_t(at),
                             in.begin() + std::ptrdiff_t(at + take));
                at += take;
                const std::size_t done = bcj.convert(stage.data(), stage.size(), at == in.size());
                out.insert(out.end(), stage.begin(), stage.begin() + std::ptrdiff_t(done));
                stage.erase(stage.begin(), stage.begin() + std::ptrdiff_t(done));
            }
            EXPECT_TRUE(out == want) << "E8 at " << c.at << " of " << c.size << ", piece " << piece;
        }
    }
}

// ---- damaged archives ---------------------------------------------------------------------------

TEST(SevenZipDamage, EveryTruncationFailsAndEveryBitFlipFailsOrYieldsTheOriginal) {
    ASSERT_TRUE(have_7zz()) << kNo7zz;
    TempDir dir;
    const Bytes content = varied_data(3000, 11);
    for (const char* switches : {"-m0=LZMA", "-m0=LZMA2 -mhc=on"}) {
        const Bytes archive = make_7z(dir, content, switches);
        ASSERT_FALSE(archive.empty());
        for (std::size_t cut = 0; cut < archive.size(); ++cut) {
            Collect sink;
            const Bytes part(archive.begin(), archive.begin() + std::ptrdiff_t(cut));
            EXPECT_NE(extract_all(part, sink), Status::ok) << switches << " cut at " << cut;
            EXPECT_TRUE(sink.files.empty());
        }
        for (std::size_t i = 0; i < archive.size(); ++i) {
            Bytes bad = archive;
            bad[i] ^= 0x04;
            Collect sink;
            const Status s = extract_all(bad, sink);
            for (const auto& [name, data] : sink.files)
                EXPECT_EQ(data, std::string(content.begin(), content.end())) << "flip at " << i;
            if (s == Status::ok) {
                EXPECT_EQ(sink.files.size(), 1u);
            }
        }
    }
}

TEST(SevenZipLimits, AbsurdSizesAndCountsFailBeforeAllocating) {
    const std::vector<craft7z::File> files = {{u"a.txt", "alpha", false},
                                              {u"b.txt", "beta", false}};
    struct Case {
        const char* what;
        craft7z::Options opt;
        Status open, extract;
    } cases[] = {
        // The size costs no memory: the stored stream is seen to be short before any is read.
        {"folder of 2^60 bytes", {std::uint64_t(1) << 60, 0}, Status::ok, Status::truncated},
        {"four billion files", {0, 4000000000u}, Status::data_error, Status::ok},
        {"file count one too high", {0, 3}, Status::data_error, Status::ok},
    };
    for (const Case& c : cases) {
        const Bytes archive = craft7z::make(files, c.opt);
        SevenZipArchive a;
        std::string error;
        const Status s = sevenzip_open({archive.data(), archive.size()}, {}, a, error);
        EXPECT_EQ(s, c.open) << c.what;
        if (s == Status::ok) {
            Collect sink;
            EXPECT_EQ(sevenzip_extract({archive.data(), archive.size()}, a, {}, sink), c.extract)
                << c.what;
            EXPECT_TRUE(sink.files.empty()) << c.what;
        }
    }
}

// A folder has at most 64 coders and a coder at most 64 in and 64 out streams: up to the caps
// the header is read (such folders are then not supported), one past them it is damaged.
TEST(SevenZipLimits, CodersAndStreamsPerCoderUpToTheirCaps) {
    using Coders = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
    struct Case {
        const char* what;
        Coders coders; // (in, out) streams of each
        Status open;
    } cases[] = {
        {"one coder", {{1, 1}}, Status::ok},
        {"64 coders", Coders(64, {1, 1}), Status::ok},
        {"65 coders", Coders(65, {1, 1}), Status::data_error},
        {"64 in streams", {{64, 1}}, Status::ok},
        {"65 in streams", {{65, 1}}, Status::data_error},
        {"64 in and 64 out streams", {{64, 64}}, Status::ok},
        {"65 in and 65 out streams", {{65, 65}}, Status::data_error},
        // The in streams the out streams need come from a second coder.
        {"64 out streams", {{1, 64}, {64, 0}}, Status::ok},
        {"65 out streams", {{1, 65}, {64, 0}}, Status::data_error},
    };
    const Bytes ab = hostile7z::names({"a.txt", "b.txt"});
    for (const Case& c : cases) {
        const Bytes archive = hostile7z::wrap(
            hostile7z::kPacked,
            hostile7z::header(hostile7z::coders_streams(c.coders), hostile7z::two_files({ab})));
        SevenZipArchive a;
        std::string error;
        const ByteView view{archive.data(), archive.size()};
        ASSERT_EQ(sevenzip_open(view, {}, a, error), c.open) << c.what << ": " << error;
        if (c.open != Status::ok)
            continue;
        Collect sink;
        const Status want =
            c.coders.size() == 1 && c.coders[0].first == 1 ? Status::ok : Status::unsupported;
        EXPECT_EQ(sevenzip_extract(view, a, {}, sink), want) << c.what;
        EXPECT_EQ(sink.files.size(), want == Status::ok ? 2u : 0u) << c.what;
    }
}

// A header of exactly max_header_size bytes is read, one byte more is over the limit: a plain
// header, and the header an encoded one unpacks to (larger than the encoded one).
TEST(SevenZipLimits, HeadersUpToTheHeaderLimit) {
    const Bytes decoded = hostile7z::nameless_files_header(100);
    lzmaenc::LzmaEncoder enc;
    std::vector<lzmaenc::Op> literals;
    for (std::uint8_t b : decoded)
        literals.push_back(lzmaenc::lit(b));
    const Bytes stream = lzmaenc::lzma_stream(enc, literals);
    const Bytes encoded =
        hostile7z::lzma_encoded_header({0x5D, 0x00, 0x10, 0x00, 0x00}, stream, decoded.size());
    const Bytes plain = hostile7z::wrap("", decoded);
    for (const auto& [what, archive] : {std::pair("plain", plain), std::pair("encoded", encoded)})
        for (const std::uint64_t over : {0u, 1u}) {
            SevenZipLimits limits;
            limits.max_header_size = decoded.size() - over;
            SevenZipArchive a;
            std::string error;
            EXPECT_EQ(sevenzip_open({archive.data(), archive.size()}, limits, a, error),
                      over ? Status::limit_exceeded : Status::ok)
                << what << " header, " << over << " byte over the limit: " << error;
            EXPECT_EQ(a.entries.size(), over ? 0u : 100u) << what;
        }
}

TEST(SevenZipLimits, LargeLiteralTablesMustBePaidForByPackedData) {
    ASSERT_TRUE(have_7zz()) << kNo7zz;
    TempDir dir;
    std::mt19937 rng(5);
    Bytes noise(200000);
    for (auto& b : noise)
        b = std::uint8_t(rng());
    const std::pair<Bytes, Status> cases[] = {
        {Bytes(noise.begin(), noise.begin() + 1000), Status::unsupported},
        {noise, Status::ok},
    };
    for (const auto& [content, want] : cases) {
        const Bytes archive = make_7z(dir, content, "-m0=LZMA:lc=8:lp=4");
        ASSERT_FALSE(archive.empty());
        Collect sink;
        EXPECT_EQ(extract_all(archive, sink), want) << content.size() << " bytes";
        if (want == Status::ok) {
            EXPECT_EQ(sink.files.at("data.bin"), std::string(content.begin(), content.end()));
        }
    }
}

TEST(SevenZipNames, AnUnsafeNameRefusesTheWholeArchive) {
    const Bytes archive =
        craft7z::make({{u"fine.txt", "ok", false}, {u"../evil.txt", "bad", false}});
    Collect sink;
    EXPECT_EQ(extract_all(archive, sink), Status::unsafe_name);
    EXPECT_TRUE(sink.files.empty());
}

TEST(SevenZipNames, CraftedStoredArchiveRoundTrips) {
    const Bytes archive = craft7z::make({{u"dir", "", true},
                                         {u"dir/说明.txt", "汉字", false},
                                         {u"empty.txt", "", false},
                                         {u"z.bin", std::string(1000, 'z'), false}});
    Collect sink;
    ASSERT_EQ(extract_all(archive, sink), Status::ok);
    EXPECT_EQ(sink.files.at("dir/说明.txt"), "汉字");
    EXPECT_EQ(sink.files.at("empty.txt"), "");
    EXPECT_EQ(sink.files.at("z.bin"), std::string(1000, 'z'));
    EXPECT_EQ(sink.files.count("dir"), 1u);
}

// ---- hostile headers ----------------------------------------------------------------------------

TEST(SevenZipHostile, RepeatedRecordsAndOversizedCountsAreRefused) {
    for (const hostile7z::Case& c : hostile7z::plain_cases()) {
        SevenZipArchive a;
        std::string error;
        const ByteView view{c.archive.data(), c.archive.size()};
        const Status s = sevenzip_open(view, {}, a, error);
        EXPECT_EQ(s, c.status) << c.name << ": " << error;
        if (s != Status::ok)
            continue;
        Collect sink;
        EXPECT_EQ(sevenzip_extract(view, a, {}, sink), Status::ok) << c.name;
        EXPECT_EQ(sink.files.at("a.txt"), "alpha") << c.name;
        EXPECT_EQ(sink.files.at("b.txt"), "beta") << c.name;
    }
}

// A folder's CRC is checked whether or not its files have CRCs of their own: without them it is
// all that can see damaged data, and with them it must still match. The file it ends on is then
// not delivered.
TEST(SevenZipDamage, FolderCrcCatchesDamagedData) {
    const Bytes ab = hostile7z::names({"a.txt", "b.txt"});
    struct Case {
        const char* packed;
        const char* folder_crc_of;
        bool file_crcs;
        Status want;
    } cases[] = {
        {"alphabeta", "alphabeta", false, Status::ok},
        {"alphabetA", "alphabeta", false, Status::crc_mismatch},
        {"alphabeta", "alphabeta", true, Status::ok},
        {"alphabeta", "alphabetA", true, Status::crc_mismatch},
        // The folder's CRC is that of its first file: the file is not the whole folder.
        {"alphabeta", "alpha", true, Status::crc_mismatch},
    };
    for (const Case& c : cases) {
        const Bytes archive = hostile7z::wrap(
            c.packed,
            hostile7z::header(hostile7z::folder_crc_only_streams(c.folder_crc_of, c.file_crcs),
                              hostile7z::two_files({ab})));
        for (const unsigned threads : {1u, 2u}) {
            SevenZipArchive a;
            std::string error;
            ASSERT_EQ(sevenzip_open({archive.data(), archive.size()}, {}, a, error), Status::ok);
            Collect sink;
            EXPECT_EQ(sevenzip_extract({archive.data(), archive.size()}, a, {}, sink, threads),
                      c.want)
                << c.packed << ", folder CRC of " << c.folder_crc_of;
            EXPECT_EQ(sink.files.count("b.txt"), c.want == Status::ok ? 1u : 0u) << c.packed;
        }
    }
}

// The signature header alone is an empty archive; anything shorter is not an archive.
TEST(SevenZipDamage, SignatureHeaderAloneIsAnEmptyArchive) {
    const Bytes empty = hostile7z::wrap("", {});
    ASSERT_EQ(empty.size(), 32u);
    struct Case {
        std::size_t size;
        Status want;
    } cases[] = {{32, Status::ok},
                 {31, Status::not_archive},
                 {6, Status::not_archive},
                 {5, Status::not_archive},
                 {0, Status::not_archive}};
    for (const Case& c : cases) {
        SevenZipArchive a;
        std::string error;
        EXPECT_EQ(sevenzip_open({empty.data(), c.size}, {}, a, error), c.want) << c.size;
        EXPECT_TRUE(a.entries.empty());
    }
}

TEST(SevenZipHostile, ParsingStaysWithinItsMemoryBudget) {
    // A small archive fits the fixed slack even at one byte per header byte.
    const hostile7z::Case good = hostile7z::plain_cases()[0];
    SevenZipLimits tight;
    tight.parse_bytes_per_header_byte = 1;
    SevenZipArchive a;
    std::string error;
    EXPECT_EQ(sevenzip_open({good.archive.data(), good.archive.size()}, tight, a, error),
              Status::ok)
        << error;
    // A hundred thousand nameless files take two header bytes each but some eighty bytes of
    // memory: over sixteen bytes per header byte, within sixty-four, and never over the
    // absolute cap.
    const Bytes archive = hostile7z::wrap("", hostile7z::nameless_files_header(100000));
    const ByteView view{archive.data(), archive.size()};
    EXPECT_EQ(sevenzip_open(view, {}, a, error), Status::limit_exceeded);
    SevenZipLimits generous;
    generous.parse_bytes_per_header_byte = 64;
    EXPECT_EQ(sevenzip_open(view, generous, a, error), Status::ok) << error;
    EXPECT_EQ(a.entries.size(), 100000u);
    generous.max_parse_memory = 1 << 20;
    EXPECT_EQ(sevenzip_open(view, generous, a, error), Status::limit_exceeded);
}

TEST(SevenZipHostile, SmallEncodedHeaderOfHugeCountsIsRefused) {
    ASSERT_TRUE(have_7zz()) << kNo7zz;
    TempDir dir;
    struct Case {
        std::size_t files;
        Status want;
    } cases[] = {{3, Status::ok}, {8000000, Status::limit_exceeded}};
    for (const Case& c : cases) {
        const Bytes header = hostile7z::nameless_files_header(c.files);
        const Bytes archive =
            hostile7z::lzma_encoded_header_by_7zz(header, header.size(), dir.path());
        ASSERT_FALSE(archive.empty());
        if (c.files > 3) {
            EXPECT_LT(archive.size(), 64u << 10) << "the archive should be small";
        }
        SevenZipArchive a;
        std::string error;
        EXPECT_EQ(sevenzip_open({archive.data(), archive.size()}, {}, a, error), c.want)
            << c.files << " files: " << error;
        if (c.want == Status::ok) {
            EXPECT_EQ(a.entries.size(), c.files);
        }
    }
    // A header announcing more than the header limit is refused before anything is allocated.
    const Bytes huge = hostile7z::lzma_encoded_header_by_7zz(hostile7z::nameless_files_header(3),
                                                             std::uint64_t(1) << 40, dir.path());
    ASSERT_FALSE(huge.empty());
    SevenZipArchive a;
    std::string error;
    EXPECT_EQ(sevenzip_open({huge.data(), huge.size()}, {}, a, error), Status::limit_exceeded);
}

// ---- folders decoded on several threads ---------------------------------------------------------

// Every event of an extraction as a line, in the order the sink saw them: a file delivered whole
// (its size and CRC), a file closed on a failure, each failure with its text.
class Transcript : public SevenZipSink {
public:
    // Stops the extraction (write returns false) once this many bytes were written.
    explicit Transcript(std::uint64_t stop_after = UINT64_MAX) : stop_after_(stop_after) {}

    bool open_entry(const SevenZipEntry&) override {
        crc_ = 0;
        size_ = 0;
        return true;
    }
    bool write(const std::uint8_t* p, std::size_t n) override {
        crc_ = crc32_update(crc_, p, n);
        size_ += n;
        written_ += n;
        return written_ < stop_after_;
    }
    bool close_entry(const SevenZipEntry& e, Status s) override {
        text += s == Status::ok ? "file " + name(&e) + " " + std::to_string(size_) + " " +
                                      std::to_string(crc_) + "\n"
                                : "closed " + name(&e) + ": " + status_text(s) + "\n";
        return true;
    }
    void failed(const SevenZipEntry* e, Status s, const std::string& why) override {
        text += "failed " + name(e) + ": " + status_text(s) + ": " + why + "\n";
    }

    std::string text;

private:
    static std::string name(const SevenZipEntry* e) {
        std::string n = "(archive)";
        if (e)
            utf16_to_utf8(e->name, n);
        return n;
    }
    std::uint64_t stop_after_;
    std::uint64_t written_ = 0;
    std::uint32_t crc_ = 0;
    std::uint64_t size_ = 0;
};

// Seconds an extraction of these small archives may take before it counts as a hang; they take
// well under one.
constexpr int kDeadline = 60;

// The extraction's status and transcript, from a child that must finish within kDeadline.
deadline::Result extract_with_deadline(const Bytes& archive, const SevenZipArchive& a,
                                       unsigned threads, std::uint64_t stop_after = UINT64_MAX) {
    return deadline::run(kDeadline, [&] {
        Transcript sink(stop_after);
        const Status s = sevenzip_extract({archive.data(), archive.size()}, a, {}, sink, threads);
        return std::string(status_text(s)) + "\n" + sink.text;
    });
}

std::string file_line(const std::string& name, const std::string& data) {
    return "file " + name + " " + std::to_string(data.size()) + " " +
           std::to_string(crc32(reinterpret_cast<const std::uint8_t*>(data.data()), data.size())) +
           "\n";
}

// A folder that fails, whatever the thread that decodes it, gives the same failure with the
// same text, and every other folder its files, in archive order: one thread, and folders after
// the first decoding ahead on up to seven more.
TEST(SevenZipThreads, EveryThreadCountGivesTheSameFilesAndFailures) {
    ASSERT_TRUE(have_7zz()) << kNo7zz;
    TempDir dir;
    // Six files, one folder each (not solid).
    std::vector<std::string> contents;
    for (int i = 0; i < 6; ++i) {
        const Bytes content = varied_data(20000 + 5000 * std::size_t(i), unsigned(i));
        write_file(dir.path() + "/f" + std::to_string(i) + ".bin", content);
        contents.emplace_back(content.begin(), content.end());
    }
    const std::string cmd = "cd '" + dir.path() +
                            "' && 7zz a -bd -bso0 -bsp0 -t7z -mmt=1 -ms=off -m0=LZMA a.7z f*.bin "
                            ">/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const Bytes archive = read_file(dir.path() + "/a.7z");
    SevenZipArchive parsed;
    std::string error;
    ASSERT_EQ(sevenzip_open({archive.data(), archive.size()}, {}, parsed, error), Status::ok)
        << error;
    ASSERT_EQ(parsed.folders.size(), 6u);

    struct Damage {
        const char* what;
        std::function<void(Bytes&, SevenZipArchive&)> apply;
        // The folders that fail, each with its status and text; an empty text is not known
        // beforehand (damaged LZMA data may decode to the wrong bytes or be seen as corrupt).
        std::map<int, std::pair<Status, std::string>> fails;
    };
    const Damage damages[] = {
        {"none", [](Bytes&, SevenZipArchive&) {}, {}},
        {"the fourth folder's packed data",
         [](Bytes& b, SevenZipArchive& a) {
             b[std::size_t(a.folders[3].pack_offset + a.folders[3].pack_size / 2)] ^= 0x55;
         },
         {{3, {Status::data_error, ""}}}},
        {"the third folder's CRC",
         [](Bytes&, SevenZipArchive& a) {
             a.folders[2].has_crc = true;
             a.folders[2].crc = ~a.entries[2].crc;
         },
         {{2, {Status::crc_mismatch, "CRC error in a folder"}}}},
        {"the second folder's coder",
         [](Bytes&, SevenZipArchive& a) { a.folders[1].unsupported = "coder 04 is not supported"; },
         {{1, {Status::unsupported, "coder 04 is not supported"}}}},
        {"the fifth folder's packed stream cut short",
         [](Bytes&, SevenZipArchive& a) { a.folders[4].pack_size -= 40; },
         {{4, {Status::truncated, "compressed data is truncated"}}}},
        {"the last folder's LZMA properties",
         [](Bytes&, SevenZipArchive& a) { a.folders[5].chain.back().props[0] = 0xFF; },
         {{5, {Status::data_error, "bad LZMA properties"}}}},
        {"the first and the fifth folders' properties",
         [](Bytes&, SevenZipArchive& a) {
             a.folders[0].chain.back().props[0] = 0xFF;
             a.folders[4].chain.back().props[0] = 0xFF;
         },
         {{0, {Status::data_error, "bad LZMA properties"}},
          {4, {Status::data_error, "bad LZMA properties"}}}},
    };
    for (const Damage& d : damages) {
        Bytes bytes = archive;
        SevenZipArchive a = parsed;
        d.apply(bytes, a);
        const deadline::Result one = extract_with_deadline(bytes, a, 1);
        ASSERT_TRUE(one.finished) << d.what << ", one thread: " << one.text;
        // One thread: each file delivered or failed as the damage says.
        std::istringstream lines(one.text);
        std::string line;
        std::getline(lines, line);
        if (d.fails.empty()) {
            EXPECT_EQ(line, status_text(Status::ok)) << d.what;
        } else if (const auto& [status, why] = d.fails.begin()->second; !why.empty()) {
            EXPECT_EQ(line, status_text(status)) << d.what;
        } else {
            EXPECT_NE(line, status_text(Status::ok)) << d.what;
        }
        for (int i = 0; i < 6; ++i) {
            const std::string name = "f" + std::to_string(i) + ".bin";
            std::getline(lines, line);
            const auto fail = d.fails.find(i);
            if (fail == d.fails.end()) {
                EXPECT_EQ(line + "\n", file_line(name, contents[std::size_t(i)])) << d.what;
                continue;
            }
            const auto& [status, why] = fail->second;
            if (!why.empty()) {
                EXPECT_EQ(line, "failed " + name + ": " + status_text(status) + ": " + why)
                    << d.what;
            } else {
                EXPECT_EQ(line.rfind("failed " + name + ": ", 0), 0u) << d.what << ": " << line;
            }
            std::getline(lines, line);
            EXPECT_EQ(line.rfind("closed " + name + ": ", 0), 0u) << d.what << ": " << line;
        }
        EXPECT_FALSE(std::getline(lines, line)) << d.what << ": " << line;
        // Any number of threads: the very same.
        for (const unsigned threads : {2u, 3u, 4u, 8u}) {
            const deadline::Result many = extract_with_deadline(bytes, a, threads);
            ASSERT_TRUE(many.finished) << d.what << ", " << threads << " threads: " << many.text;
            EXPECT_EQ(many.text, one.text) << d.what << ", " << threads << " threads";
        }
    }
}

// Folders larger than the queue a folder decodes ahead into, the sink stopping the extraction
// while folders after the one being written wait on their full queues: they are stopped and the
// extraction ends, at once.
TEST(SevenZipThreads, StoppingWhileFoldersWaitOnFullQueues) {
    ASSERT_TRUE(have_7zz()) << kNo7zz;
    TempDir dir;
    const std::size_t size = (std::size_t(9) << 20) + 777; // over the 8 MiB queue
    std::string want;
    for (int i = 0; i < 4; ++i) {
        const Bytes content = varied_data(size, 100 + unsigned(i));
        write_file(dir.path() + "/g" + std::to_string(i) + ".bin", content);
        want += file_line("g" + std::to_string(i) + ".bin", {content.begin(), content.end()});
    }
    const std::string cmd = "cd '" + dir.path() +
                            "' && 7zz a -bd -bso0 -bsp0 -t7z -ms=off -m0=Copy a.7z g*.bin "
                            ">/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const Bytes archive = read_file(dir.path() + "/a.7z");
    SevenZipArchive a;
    std::string error;
    ASSERT_EQ(sevenzip_open({archive.data(), archive.size()}, {}, a, error), Status::ok) << error;
    ASSERT_EQ(a.folders.size(), 4u);
    struct Case {
        const char* what;
        std::uint64_t stop_after; // bytes written
        Status status;
    } cases[] = {
        {"not stopped", UINT64_MAX, Status::ok},
        {"stopped at the first write", 1, Status::io_error},
        {"stopped inside the second file", size + 5000, Status::io_error},
    };
    for (const Case& c : cases)
        for (const unsigned threads : {1u, 2u, 4u}) {
            const deadline::Result r = extract_with_deadline(archive, a, threads, c.stop_after);
            ASSERT_TRUE(r.finished) << c.what << ", " << threads << " threads: " << r.text;
            const std::string head = r.text.substr(0, r.text.find('\n'));
            EXPECT_EQ(head, status_text(c.status)) << c.what << ", " << threads << " threads";
            if (c.stop_after == UINT64_MAX) {
                EXPECT_EQ(r.text, std::string(status_text(c.status)) + "\n" + want)
                    << threads << " threads";
            }
        }
}

// ---- entry names --------------------------------------------------------------------------------

TEST(EntryPath, SafeAndUnsafeNames) {
    const std::pair<const char16_t*, bool> cases[] = {
        {u"Meteor.exe", true},
        {u"SFX/effect.lst", true},
        {u"a\\b\\c.txt", true},
        {u"dir/", true},
        {u"中文/文件.txt", true},
        {u"..data", true},
        {u"", false},
        {u"../x", false},
        {u"a/../../x", false},
        {u"..\\x", false},
        {u"/abs", false},
        {u"\\abs", false},
        {u"C:\\x", false},
        {u"C:x", false},
        {u"\\\\server\\share\\x", false},
        {u"\\\\?\\C:\\x", false},
        {u"a:stream", false},
        {u"CON", false},
        {u"dir/nul.txt", false},
        {u"com1", false},
        {u"LPT9.log", false},
        {u"conin$", false},
        {u"a//b", false},
        {u"./a", false},
        {u"a/.", false},
        {u"x.", false},
        {u"x ", false},
        {u"a\x01"
         u"b",
         false},
        {u"a*b", false},
        {u"CONSOLE.txt", true},
        {u"COM10", true},
    };
    for (const auto& [name, safe] : cases) {
        std::string utf8;
        utf16_to_utf8(name, utf8);
        EXPECT_EQ(is_safe_entry_path(name), safe) << utf8;
    }
}

// Every length of sequence at the edges of its range, each lead byte of four-byte sequences
// (their masks differ in the low bits), and back again: UTF-16 to UTF-8 gives the same bytes.
TEST(EntryPath, Utf8SequencesOfEveryLengthDecodeAndEncodeBack) {
    const std::pair<const char*, std::u16string> cases[] = {
        {"", u""},
        {"A", u"A"},
        {"\x7F", u"\x7F"},
        {"\xC2\x80", u"\u0080"},
        {"\xC3\xA9", u"\u00E9"},
        {"\xDF\xBF", u"\u07FF"},
        {"\xE0\xA0\x80", u"\u0800"},
        {"\xE1\x80\x80", u"\u1000"},
        {"\xE6\xB1\x89", u"\u6C49"},
        {"\xED\x9F\xBF", u"\uD7FF"},
        {"\xEE\x80\x80", u"\uE000"},
        {"\xEF\xBF\xBF", u"\uFFFF"},
        {"\xF0\x90\x80\x80", u"\U00010000"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xF1\x80\x80\x80", u"\U00040000"},
        {"\xF2\xA0\x80\x80", u"\U000A0000"},
        {"\xF3\xBF\xBF\xBF", u"\U000FFFFF"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"a\xC3\xA9\xE6\xB1\x89\xF0\x9F\x98\x80z", u"a\u00E9\u6C49\U0001F600z"},
    };
    for (const auto& [utf8, utf16] : cases) {
        std::u16string w;
        EXPECT_TRUE(utf8_to_utf16(utf8, w)) << testing::PrintToString(utf8);
        EXPECT_EQ(w, utf16) << testing::PrintToString(utf8);
        std::string back;
        EXPECT_TRUE(utf16_to_utf8(utf16, back)) << testing::PrintToString(utf8);
        EXPECT_EQ(back, utf8);
    }
}

// Malformed UTF-8 is refused, wherever it stands in the name: lead bytes of no sequence (a
// continuation byte, 0xF8 to 0xFF), overlong forms, surrogates, code points past U+10FFFF,
// sequences cut short or with a byte that does not continue them.
TEST(EntryPath, MalformedUtf8IsRefused) {
    const char* const bad[] = {
        "\x80",
        "\xBF",
        "\xC0\x80",
        "\xC1\xBF",
        "\xE0\x9F\xBF",
        "\xF0\x8F\xBF\xBF",
        "\xED\xA0\x80",
        "\xED\xBF\xBF",
        "\xF4\x90\x80\x80",
        "\xF5\x80\x80\x80",
        "\xF7\xBF\xBF\xBF",
        "\xF8\x90\x80\x80",
        "\xF8\x88\x80\x80\x80",
        "\xF9\x90\x80\x80",
        "\xFB\xBF\xBF\xBF",
        "\xFC\x84\x80\x80\x80\x80",
        "\xFE",
        "\xFF",
        "\xC3",
        "\xE6\xB1",
        "\xF0\x9F\x98",
        "\xC3\x28",
        "\xC3\xC3\xA9",
        "\xE6\xB1\xC0",
        "\xF0\x9F\x98\x41",
    };
    for (const char* b : bad)
        for (const std::string& name :
             {std::string(b), "ok/" + std::string(b), std::string(b) + ".txt"}) {
            std::u16string w;
            EXPECT_FALSE(utf8_to_utf16(name, w)) << testing::PrintToString(name);
        }
    // UTF-16 with a surrogate that is not half of a pair.
    const std::u16string bad16[] = {u"\xD800",
                                    u"\xDC00",
                                    u"a\xD800"
                                    u"b",
                                    u"\xDC00\xD800",
                                    u"\xDBFF",
                                    u"\xD800\xD800\xDC00"};
    for (const std::u16string& w : bad16) {
        std::string out;
        EXPECT_FALSE(utf16_to_utf8(w, out)) << testing::PrintToString(w);
    }
}

// ---- ZIP ----------------------------------------------------------------------------------------

class VectorSink : public ByteSink {
public:
    bool write(const std::uint8_t* p, std::size_t n) override {
        bytes.insert(bytes.end(), p, p + n);
        return true;
    }
    Bytes bytes;
};

Bytes zip_add_bytes(const Bytes& archive, const std::string& name, const std::string& data,
                    Status expect = Status::ok) {
    MemoryReader content({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()});
    MemoryReader old({archive.data(), archive.size()});
    ZipNewFile f;
    f.name = name;
    f.data = &content;
    VectorSink out;
    std::string error;
    EXPECT_EQ(zip_add(&old, f, out, error), expect) << error;
    return out.bytes;
}

std::string local_record(const Bytes& archive, const ZipEntry& e) {
    return std::string(archive.begin() + std::ptrdiff_t(e.local_offset),
                       archive.begin() + std::ptrdiff_t(e.span_end));
}

// Counts and name lengths past 255 need both bytes of their 16-bit fields.
TEST(Zip, SixteenBitFieldsKeepTheirHighByte) {
    std::string long_name = "dir/";
    long_name.append(300, 'n');
    long_name += ".jpg";
    Bytes archive = zip_add_bytes({}, long_name, "long");
    for (int i = 0; i < 299; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%d", i);
        archive = zip_add_bytes(archive, name, "x");
    }
    ZipDirectory dir;
    std::string error;
    ASSERT_EQ(zip_read_directory({archive.data(), archive.size()}, dir, error), Status::ok)
        << error;
    ASSERT_EQ(dir.entries.size(), 300u);
    EXPECT_EQ(dir.entries[0].name, long_name);
    EXPECT_EQ(dir.entries[299].name, "f298");
}

TEST(Zip, AddCreatesReplacesAndKeepsOtherRecordsByteForByte) {
    const Bytes one = zip_add_bytes({}, "TexturePatch/ht.jpg", "first");
    Bytes two = zip_add_bytes(one, "other/file.txt", "keep me");
    // A comment must survive too.
    two[two.size() - 2] = 5;
    for (char c : std::string("hello"))
        two.push_back(std::uint8_t(c));
    const Bytes three = zip_add_bytes(two, "texturepatch/HT.JPG", "second version");

    ZipDirectory before, after;
    std::string error;
    ASSERT_EQ(zip_read_directory({two.data(), two.size()}, before, error), Status::ok) << error;
    ASSERT_EQ(zip_read_directory({three.data(), three.size()}, after, error), Status::ok) << error;
    ASSERT_EQ(after.entries.size(), 2u);
    EXPECT_EQ(after.entries[0].name, "other/file.txt");
    EXPECT_EQ(local_record(two, before.entries[1]), local_record(three, after.entries[0]));
    EXPECT_EQ(after.entries[1].name, "texturepatch/HT.JPG");
    EXPECT_EQ(after.entries[1].size, 14u);
    EXPECT_EQ(after.entries[1].crc,
              crc32(reinterpret_cast<const std::uint8_t*>("second version"), 14));
    EXPECT_EQ(std::string(three.end() - 5, three.end()), "hello");
}

TEST(Zip, RefusesWhatIsNotAZipAndBrokenDirectories) {
    const Bytes good = zip_add_bytes({}, "a.txt", "alpha");
    Bytes bad_offset = good;
    // Point the central record's local-header offset past the directory.
    ZipDirectory dir;
    std::string error;
    ASSERT_EQ(zip_read_directory({good.data(), good.size()}, dir, error), Status::ok);
    bad_offset[dir.entries[0].central_offset + 42] = 0xF0;
    Bytes bad_count = good;
    bad_count[bad_count.size() - 14] =
        9; // entries in the end record: more than the directory holds
    bad_count[bad_count.size() - 12] = 9;

    const std::pair<Bytes, Status> cases[] = {
        {Bytes(100, 0x41), Status::not_archive},
        {Bytes{'P', 'K', 5, 6}, Status::not_archive},
        {bad_offset, Status::data_error},
        {bad_count, Status::data_error},
    };
    for (const auto& [bytes, status] : cases)
        zip_add_bytes(bytes, "x.txt", "x", status);
}

TEST(Zip, EntryNames) {
    const std::pair<const char*, const char*> cases[] = {
        {".\\TexturePatch\\ht.jpg", "TexturePatch/ht.jpg"},
        {"./a/./b.txt", "a/b.txt"},
        {"C:\\dir\\f.txt", "dir/f.txt"},
        {"\\\\x", "x"},
        {"../up.txt", nullptr},
        {".\\", nullptr},
    };
    for (const auto& [path, want] : cases) {
        std::string name;
        const bool ok = zip_entry_name(path, name);
        EXPECT_EQ(ok, want != nullptr) << path;
        if (want) {
            EXPECT_EQ(name, want) << path;
        }
    }
}

TEST(Crc32, KnownValuesAndChaining) {
    const std::string s = "123456789";
    const auto* p = reinterpret_cast<const std::uint8_t*>(s.data());
    EXPECT_EQ(crc32(p, s.size()), 0xCBF43926u);
    EXPECT_EQ(crc32_update(crc32(p, 4), p + 4, 5), 0xCBF43926u);
    EXPECT_EQ(crc32(nullptr, 0), 0u);
}

} // namespace
