// The LZMA and LZMA2 decoders at the edges of their window, on streams written symbol by symbol
// (lzma_encoder.h): matches that end on the window's last byte, cross it, reach from the
// farthest byte it holds or read across the point where it wraps, cut by the caller's output
// room anywhere; LZMA2's chunk kinds in every order; and the window a folder is given.
#include "hostile7z.h"
#include "collect_sink.h"
#include "lzma_encoder.h"
#include "piecewise.h"

#include "lzma2_decoder.h"
#include "lzma_decoder.h"
#include "sevenzip.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

using namespace tarnvik::arc;
using lzmaenc::Op;
using piecewise::decode;
using piecewise::Decoded;
using piecewise::Pieces;
using piecewise::same_bytes;

namespace {

using Bytes = std::vector<std::uint8_t>;

// What the script generator aimed at, so the test can show that every edge was met.
enum Edge { ends_on_last_byte, crosses_the_end, from_the_farthest_byte, source_wraps, kEdges };
const char* const kEdgeNames[kEdges] = {
    "a match ending on the window's last byte", "a match crossing the window's end",
    "a match from the farthest byte the window holds", "a match whose source wraps"};

// A stream of about size bytes for a window of window bytes (a dictionary of window -
// kWindowSlack), its symbols aimed at the window's edges (the window restarts at 0 every window
// bytes of output), with literals and repeats between them. hit counts the edges aimed at.
std::vector<Op> edge_script(std::mt19937& rng, std::size_t window, std::size_t size,
                            lzmaenc::LzmaEncoder& enc, Bytes& stream, unsigned hit[kEdges],
                            bool end_marker) {
    const std::size_t dict = window - kWindowSlack;
    std::vector<Op> ops;
    lzmaenc::RangeEncoder rc;
    auto emit = [&](const Op& op) {
        enc.encode(rc, op);
        ops.push_back(op);
    };
    auto pick = [&rng](std::size_t lo, std::size_t hi) {
        return lo + std::size_t(rng() % (hi - lo + 1));
    };
    while (enc.history_size() < size) {
        const std::size_t t = std::size_t(enc.history_size());
        const std::size_t reach = std::min(t, dict); // the farthest distance allowed
        const std::size_t w = t % window;            // where the next byte lands
        const std::size_t room = window - w;         // bytes to the window's end
        const unsigned r = unsigned(rng() % 100);
        if (t < 2 || r < 20) {
            emit(lzmaenc::lit(std::uint8_t(rng() % 4 == 0 ? rng() : 'a' + rng() % 3)));
        } else if (r < 35 && room >= 2 && room <= 273) {
            emit(lzmaenc::match(std::uint32_t(pick(1, reach)), unsigned(room)));
            ++hit[ends_on_last_byte];
        } else if (r < 50 && room + 1 <= 273) {
            const std::size_t len =
                pick(std::max<std::size_t>(room + 1, 2), std::min<std::size_t>(room + 24, 273));
            emit(lzmaenc::match(std::uint32_t(pick(1, reach)), unsigned(len)));
            ++hit[crosses_the_end];
        } else if (r < 62) {
            emit(lzmaenc::match(std::uint32_t(reach), unsigned(pick(2, 273))));
            ++hit[from_the_farthest_byte];
        } else if (r < 74 && t >= window) {
            // The source starts k bytes before the window's end and runs on past it: near the
            // window's start, since a source lies at most dict bytes back.
            const std::size_t len = pick(2, 273);
            const std::size_t dist = w + pick(1, len - 1); // the source starts k = dist - w back
            if (dist > reach)
                continue;
            emit(lzmaenc::match(std::uint32_t(dist), unsigned(len)));
            ++hit[source_wraps];
        } else if (r < 84) {
            const unsigned which = unsigned(rng() % 4);
            if (enc.rep_distance(which) <= reach && enc.rep_distance(0) <= reach)
                emit(lzmaenc::rep(which, unsigned(pick(2, 40))));
        } else if (r < 90) {
            if (enc.rep_distance(0) <= reach)
                emit(lzmaenc::short_rep());
        } else {
            // Close overlapping copies, long ones too.
            emit(lzmaenc::match(std::uint32_t(pick(1, std::min<std::size_t>(reach, 8))),
                                unsigned(pick(2, 273))));
        }
    }
    if (end_marker)
        emit(lzmaenc::end_marker());
    stream = rc.finish();
    return ops;
}

std::string describe(std::size_t window, Pieces p, unsigned seed) {
    auto n = [](std::size_t v) { return v == SIZE_MAX ? std::string("all") : std::to_string(v); };
    return "window " + std::to_string(window) + ", input pieces " + n(p.in) + ", output room " +
           n(p.out) + ", seed " + std::to_string(seed);
}

// Input and output room cut anywhere: one byte, around the decoder's own hold-back of 21, at
// and next to the eight bytes of its fast copy, and all at once.
std::vector<Pieces> piece_plan(std::size_t window) {
    std::vector<Pieces> plan;
    for (std::size_t in : {std::size_t(1), std::size_t(2), std::size_t(5), std::size_t(21),
                           std::size_t(22), std::size_t(100), SIZE_MAX})
        for (std::size_t out : {std::size_t(1), SIZE_MAX})
            plan.push_back({in, out});
    for (std::size_t out : {std::size_t(2), std::size_t(7), std::size_t(8), std::size_t(9),
                            std::size_t(64), window - 1})
        for (std::size_t in : {std::size_t(1), SIZE_MAX})
            if (out > 0)
                plan.push_back({in, out});
    return plan;
}

TEST(LzmaWindow, MatchesAtEveryEdgeOfTheWindowDecodeInAnyPieces) {
    unsigned hit[kEdges] = {};
    for (const std::size_t dict : {1u, 2u, 5u, 16u, 64u, 273u, 300u, 4096u}) {
        const std::size_t window = dict + kWindowSlack;
        for (unsigned seed = 1; seed <= 4; ++seed) {
            std::mt19937 rng(seed * 7919 + unsigned(window));
            // Literal contexts of every width, positions of every width; a table of 0x300 << 8
            // probabilities at most, since every piece plan resets it.
            const lzmaenc::Props kProps[] = {{3, 0, 2}, {0, 4, 0}, {8, 0, 4}, {1, 3, 1}};
            const lzmaenc::Props props = kProps[seed % 4];
            lzmaenc::LzmaEncoder enc(props);
            Bytes stream;
            const bool marker = seed % 2 == 0;
            edge_script(rng, window, 3 * window + 1500, enc, stream, hit, marker);
            const Bytes& want = enc.produced();
            LzmaProps dp;
            ASSERT_TRUE(lzma_props_from_byte(props.byte(), dp));
            for (const Pieces& p : piece_plan(window)) {
                LzmaDecoder dec;
                dec.reset(dp);
                const Decoded got = decode(dec, stream, window, want.size() + (marker ? 1 : 0), p);
                SCOPED_TRACE(describe(window, p, seed));
                ASSERT_TRUE(got.status == Status::ok || got.status == Status::more_input)
                    << status_text(got.status);
                ASSERT_TRUE(same_bytes(got.out, want));
                EXPECT_EQ(dec.saw_end_marker(), marker);
                EXPECT_EQ(dec.pending(), 0u);
            }
        }
    }
    for (int e = 0; e < kEdges; ++e)
        EXPECT_GT(hit[e], 20u) << "too few cases of " << kEdgeNames[e];
}

// A match may reach back as far as the output since the stream began, and as far as the window
// holds; one byte further is corrupt data, before the window has filled and after.
TEST(LzmaWindow, MatchReachingPastWhatTheWindowHoldsIsCorrupt) {
    for (const std::size_t window : {16u, 64u, 4096u}) {
        for (const std::size_t t : {window / 2, window - 1, window, window + 3, 3 * window - 1}) {
            for (const std::uint32_t beyond : {0u, 1u}) {
                lzmaenc::LzmaEncoder enc;
                enc.allow_any_distance();
                lzmaenc::RangeEncoder rc;
                for (std::size_t i = 0; i < t; ++i)
                    enc.encode(rc, lzmaenc::lit(std::uint8_t(i * 7)));
                const auto dist = std::uint32_t(std::min(t, window) + beyond);
                enc.encode(rc, lzmaenc::match(dist, 10));
                const Bytes stream = rc.finish();
                LzmaDecoder dec;
                dec.reset({3, 0, 2, 0});
                const Decoded got = decode(dec, stream, window, t + 10, {SIZE_MAX, SIZE_MAX});
                SCOPED_TRACE("window " + std::to_string(window) + ", a match " +
                             std::to_string(dist) + " back after " + std::to_string(t) + " bytes");
                if (beyond) {
                    EXPECT_EQ(got.status, Status::data_error);
                } else {
                    EXPECT_EQ(got.status, Status::ok);
                    EXPECT_TRUE(same_bytes(got.out, enc.produced()));
                }
            }
        }
    }
}

// A repeat takes the last distance, which is 1 until a match sets it: as the first symbol of a
// stream, or of an LZMA2 chunk that resets the dictionary, it reaches a byte never written (or
// one the reset forgot) and is corrupt; a short repeat (one byte) as well as a long one. Once a
// byte is there, the same symbols are fine. Nothing is written for the corrupt symbol.
TEST(LzmaWindow, RepeatBeforeAnyByteIsCorrupt) {
    using lzmaenc::Chunk;
    using lzmaenc::lit;
    using lzmaenc::rep;
    using lzmaenc::short_rep;
    const Pieces kPieces[] = {{SIZE_MAX, SIZE_MAX}, {1, 1}, {3, 7}};
    const std::size_t window = 4096 + kWindowSlack;
    struct Case {
        const char* what;
        std::vector<Op> ops;
        bool corrupt;
    } lzma_cases[] = {
        {"a short repeat first", {short_rep()}, true},
        {"a short repeat first, then literals", {short_rep(), lit('a'), lit('b')}, true},
        {"a repeat of five bytes first", {rep(0, 5)}, true},
        {"a repeat of the fourth distance first", {rep(3, 2)}, true},
        {"a literal, then a short repeat", {lit('x'), short_rep(), short_rep()}, false},
        {"a literal, then a repeat", {lit('x'), rep(0, 4)}, false},
        {"a literal, then a repeat of the second distance", {lit('x'), rep(1, 4)}, false},
    };
    for (const Case& c : lzma_cases) {
        lzmaenc::LzmaEncoder enc;
        enc.allow_any_distance();
        const Bytes stream = lzmaenc::lzma_stream(enc, c.ops);
        for (const Pieces& p : kPieces) {
            LzmaDecoder dec;
            dec.reset({3, 0, 2, 0});
            const Decoded got = decode(dec, stream, window, enc.produced().size(), p);
            SCOPED_TRACE(std::string("LZMA, ") + c.what + "; " + describe(window, p, 0));
            if (c.corrupt) {
                EXPECT_EQ(got.status, Status::data_error) << status_text(got.status);
                EXPECT_TRUE(got.out.empty());
            } else {
                EXPECT_EQ(got.status, Status::ok) << status_text(got.status);
                EXPECT_TRUE(same_bytes(got.out, enc.produced()));
            }
        }
    }

    // LZMA2: chunks of plain bytes or symbols; the last chunk is the one under test.
    struct Step {
        Chunk kind;
        std::vector<Op> ops; // for a plain chunk, literals whose bytes it stores
    };
    const std::vector<Op> abc = {lit('a'), lit('b'), lit('c')};
    struct Lzma2Case {
        const char* what;
        std::vector<Step> steps;
        bool corrupt;
    } lzma2_cases[] = {
        {"a short repeat first in the first chunk", {{Chunk::lzma_dict, {short_rep()}}}, true},
        {"a short repeat first after a dictionary reset",
         {{Chunk::plain_reset, abc}, {Chunk::lzma_dict, {short_rep()}}},
         true},
        {"a repeat first after a dictionary reset",
         {{Chunk::lzma_dict, abc}, {Chunk::lzma_dict, {rep(0, 3)}}},
         true},
        {"a short repeat first after a state reset that kept the dictionary",
         {{Chunk::plain_reset, abc}, {Chunk::lzma_props, {short_rep(), rep(0, 3)}}},
         false},
        {"a short repeat first in a chunk that resets the state",
         {{Chunk::lzma_dict, abc}, {Chunk::lzma_state, {short_rep()}}},
         false},
        {"a short repeat first in a chunk that keeps the state",
         {{Chunk::lzma_dict, abc}, {Chunk::lzma, {short_rep()}}},
         false},
    };
    for (const Lzma2Case& c : lzma2_cases) {
        lzmaenc::Lzma2Writer w;
        w.allow_any_distance();
        std::size_t before_last = 0;
        for (const Step& s : c.steps) {
            before_last = w.encoder().produced().size();
            if (s.kind == Chunk::plain_reset || s.kind == Chunk::plain) {
                Bytes plain;
                for (const Op& op : s.ops)
                    plain.push_back(op.byte);
                w.plain(s.kind == Chunk::plain_reset, plain);
                continue;
            }
            const unsigned kind = s.kind == Chunk::lzma         ? 0
                                  : s.kind == Chunk::lzma_state ? 1
                                  : s.kind == Chunk::lzma_props ? 2
                                                                : 3;
            w.lzma(kind, {}, [&s](const lzmaenc::LzmaEncoder&) { return s.ops; });
        }
        w.end();
        const Bytes& want = w.encoder().produced();
        for (const Pieces& p : kPieces) {
            Lzma2Decoder dec;
            dec.reset();
            const Decoded got = decode(dec, w.bytes(), window, want.size() + 1, p);
            SCOPED_TRACE(std::string("LZMA2, ") + c.what + "; " + describe(window, p, 0));
            if (c.corrupt) {
                EXPECT_EQ(got.status, Status::data_error) << status_text(got.status);
                EXPECT_TRUE(same_bytes(
                    got.out, Bytes(want.begin(), want.begin() + std::ptrdiff_t(before_last))));
            } else {
                EXPECT_EQ(got.status, Status::ok) << status_text(got.status);
                EXPECT_TRUE(dec.finished());
                EXPECT_TRUE(same_bytes(got.out, want));
            }
        }
    }
}

// ---- LZMA2: every order of chunk kinds ----------------------------------------------------------

using lzmaenc::Chunk;
constexpr Chunk kChunks[] = {Chunk::plain_reset, Chunk::plain,      Chunk::lzma,
                             Chunk::lzma_state,  Chunk::lzma_props, Chunk::lzma_dict};
const char* chunk_name(Chunk c) {
    switch (c) {
    case Chunk::plain_reset:
        return "plain+dict-reset";
    case Chunk::plain:
        return "plain";
    case Chunk::lzma:
        return "lzma";
    case Chunk::lzma_state:
        return "lzma+state-reset";
    case Chunk::lzma_props:
        return "lzma+new-props";
    case Chunk::lzma_dict:
        return "lzma+dict-reset";
    }
    return "?";
}

constexpr std::size_t kSmallWindow = 256;

// Symbols for one LZMA chunk that lean on what came before it whenever the chunk keeps it: a
// repeat of the last distance first (the state carried over), matches reaching into earlier
// chunks (the dictionary carried over), literals coded against the byte before them.
std::vector<Op> chunk_ops(std::mt19937& rng, const lzmaenc::LzmaEncoder& enc) {
    std::vector<Op> ops;
    std::uint64_t t = enc.history_size();
    auto reach = [&t] { return std::uint32_t(std::min<std::uint64_t>(t, kSmallWindow)); };
    if (t > 0 && enc.rep_distance(0) <= reach()) {
        ops.push_back(lzmaenc::rep(0, 3));
        t += 3;
    }
    const std::size_t n = 20 + rng() % 60;
    for (std::size_t i = 0; i < n; ++i) {
        if (t >= 2 && rng() % 3 == 0) {
            const std::uint32_t dist = reach() > 1 ? 1 + rng() % reach() : 1;
            const unsigned len = 2 + rng() % 30;
            ops.push_back(lzmaenc::match(dist, len));
            t += len;
        } else {
            ops.push_back(lzmaenc::lit(std::uint8_t('A' + rng() % 20)));
            ++t;
        }
    }
    return ops;
}

// The decoder must take a chunk sequence exactly when it starts with a dictionary reset and no
// LZMA chunk comes without properties: before any were given, or after an uncompressed chunk
// that reset the dictionary.
bool valid_sequence(const std::vector<Chunk>& seq) {
    bool need_dict = true, need_props = true;
    for (Chunk c : seq) {
        if (c == Chunk::plain_reset || c == Chunk::lzma_dict)
            need_dict = false;
        else if (need_dict)
            return false;
        if (c == Chunk::plain_reset)
            need_props = true;
        if (c == Chunk::lzma_props || c == Chunk::lzma_dict)
            need_props = false;
        else if ((c == Chunk::lzma || c == Chunk::lzma_state) && need_props)
            return false;
    }
    return true;
}

TEST(Lzma2Chunks, EveryOrderOfChunkKindsDecodesOrIsRefused) {
    const std::size_t n = std::size(kChunks);
    unsigned valid = 0, refused = 0;
    for (std::size_t code = 0; code < n * n * n * n; ++code) {
        std::vector<Chunk> seq;
        for (std::size_t c = code, k = 0; k < 4; ++k, c /= n)
            seq.push_back(kChunks[c % n]);
        std::mt19937 rng{unsigned(code)};
        lzmaenc::Lzma2Writer w;
        std::vector<std::size_t> ends; // output after each chunk
        std::string name;
        for (Chunk c : seq) {
            name += std::string(name.empty() ? "" : ", ") + chunk_name(c);
            if (c == Chunk::plain_reset || c == Chunk::plain) {
                Bytes data(1 + rng() % 200);
                for (auto& b : data)
                    b = std::uint8_t(rng() % 3 ? 'a' + rng() % 5 : rng());
                w.plain(c == Chunk::plain_reset, data);
            } else {
                const unsigned kind = c == Chunk::lzma         ? 0
                                      : c == Chunk::lzma_state ? 1
                                      : c == Chunk::lzma_props ? 2
                                                               : 3;
                lzmaenc::Props props;
                if (kind >= 2) {
                    props.lc = rng() % 5;
                    props.lp = rng() % (5 - props.lc);
                    props.pb = rng() % 5;
                }
                w.lzma(kind, props,
                       [&rng](const lzmaenc::LzmaEncoder& enc) { return chunk_ops(rng, enc); });
            }
            ends.push_back(w.encoder().produced().size());
        }
        w.end();
        const Bytes& stream = w.bytes();
        const Bytes& want = w.encoder().produced();
        const bool ok = valid_sequence(seq);
        ok ? ++valid : ++refused;
        for (const std::size_t window : {want.size() + kWindowSlack, kSmallWindow + kWindowSlack})
            for (const Pieces p : {Pieces{SIZE_MAX, SIZE_MAX}, Pieces{1, 1}, Pieces{3, 7}}) {
                if (code % 7 != 0 && p.in != SIZE_MAX && window == kSmallWindow + kWindowSlack)
                    continue; // every order whole and in pieces; small windows in pieces for some
                Lzma2Decoder dec;
                dec.reset();
                const Decoded got = decode(dec, stream, window, want.size() + 1, p);
                SCOPED_TRACE(name + "; " + describe(window, p, unsigned(code)));
                if (ok) {
                    ASSERT_EQ(got.status, Status::ok) << status_text(got.status);
                    ASSERT_TRUE(dec.finished());
                    ASSERT_TRUE(same_bytes(got.out, want));
                } else {
                    ASSERT_EQ(got.status, Status::data_error);
                    // Nothing of the chunk that broke the rules, or after it, comes out.
                    std::size_t good = 0;
                    for (std::size_t k = 1; k <= seq.size(); ++k)
                        if (valid_sequence({seq.begin(), seq.begin() + std::ptrdiff_t(k)}))
                            good = ends[k - 1];
                    ASSERT_LE(got.out.size(), good);
                    ASSERT_TRUE(std::equal(got.out.begin(), got.out.end(), want.begin()));
                }
            }
    }
    EXPECT_GT(valid, 100u);
    EXPECT_GT(refused, 100u);
}

// ---- a folder's window --------------------------------------------------------------------------

// A 7z archive of one folder (one coder: LZMA with props5 or LZMA2 with its dictionary byte)
// holding files, the packed stream as given.
Bytes one_folder_archive(bool lzma2, const Bytes& props, const Bytes& packed,
                         const std::vector<std::string>& files, std::uint64_t folder_size = 0) {
    using namespace hostile7z;
    std::uint64_t total = 0;
    for (const auto& f : files)
        total += f.size();
    Bytes coder = lzma2 ? Bytes{0x21, 0x21} : Bytes{0x23, 0x03, 0x01, 0x01};
    coder = cat({coder, num(props.size()), props});
    Bytes streams = cat({pack_info({packed.size()}),
                         {0x07, 0x0B},
                         num(1),
                         {0x00},
                         num(1),
                         coder,
                         {0x0C},
                         num(folder_size ? folder_size : total),
                         {0x00},
                         {0x08, 0x0D},
                         num(files.size())});
    if (files.size() > 1) {
        streams.push_back(0x09);
        for (std::size_t i = 0; i + 1 < files.size(); ++i)
            craft7z::number(streams, files[i].size());
    }
    streams.insert(streams.end(), {0x0A, 0x01});
    for (const auto& f : files)
        craft7z::le(streams, crc32(reinterpret_cast<const std::uint8_t*>(f.data()), f.size()), 4);
    streams.push_back(0x00);
    Bytes name_body{0x00};
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (char c : std::string("f") + std::to_string(i))
            craft7z::le(name_body, std::uint8_t(c), 2);
        craft7z::le(name_body, 0, 2);
    }
    return wrap(std::string(packed.begin(), packed.end()),
                header(streams, cat({num(files.size()), property(0x11, name_body)})));
}

Status extract(const Bytes& archive, const SevenZipLimits& limits, Collect& sink) {
    SevenZipArchive a;
    std::string error;
    const ByteView view{archive.data(), archive.size()};
    if (const Status s = sevenzip_open(view, limits, a, error); s != Status::ok) {
        sink.error = error;
        return s;
    }
    return sevenzip_extract(view, a, limits, sink);
}

// Text of size bytes whose matches reach back up to reach bytes, its last ten bytes one match,
// written by the test encoder: the stream and the text.
std::pair<Bytes, std::string> lzma_text(std::size_t size, std::size_t reach, bool end_marker) {
    std::mt19937 rng(unsigned(size + reach));
    lzmaenc::LzmaEncoder enc;
    lzmaenc::RangeEncoder rc;
    while (enc.history_size() + 10 < size) {
        const std::size_t t = std::size_t(enc.history_size());
        const std::size_t left = size - 10 - t;
        if (t < 16 || left < 2 || rng() % 4 == 0) {
            enc.encode(rc, lzmaenc::lit(std::uint8_t('a' + rng() % 26)));
        } else {
            const auto dist = std::uint32_t(1 + rng() % std::min(t, reach));
            const auto len = unsigned(std::min<std::size_t>(2 + rng() % 60, left));
            enc.encode(rc, lzmaenc::match(dist, len));
        }
    }
    enc.encode(rc, lzmaenc::match(std::uint32_t(std::min<std::size_t>(reach, 16)), 10));
    if (end_marker)
        enc.encode(rc, lzmaenc::end_marker());
    const Bytes& p = enc.produced();
    return {rc.finish(), std::string(p.begin(), p.end())};
}

// The smallest LZMA2 dictionary byte that gives at least dict.
std::uint8_t lzma2_dict_byte(std::uint32_t dict) {
    unsigned b = 0;
    for (std::uint32_t d = 0; b < 40 && lzma2_dict_from_byte(b, d) && d < dict;)
        ++b;
    return std::uint8_t(b);
}

Bytes lzma_props(std::uint32_t dict) {
    return {0x5D, std::uint8_t(dict), std::uint8_t(dict >> 8), std::uint8_t(dict >> 16),
            std::uint8_t(dict >> 24)};
}

// The memory cap applies to the window a folder needs, the smaller of its dictionary and its
// size: a huge dictionary over little data costs little, and a folder that needs more than the
// cap is refused before anything is decoded.
TEST(FolderWindow, MemoryCapAppliesToTheWindowNeededNotTheDictionaryDeclared) {
    constexpr std::uint32_t k = 1024;
    struct Case {
        const char* what;
        std::size_t size;   // of the data
        std::uint32_t dict; // declared
        std::uint64_t cap;  // SevenZipLimits::max_dictionary
        Status want;
    } cases[] = {
        {"4 GiB dictionary over 20 KiB", 20 * k, 0xFFFFFFFFu, 64 * k, Status::ok},
        {"1 MiB dictionary over 20 KiB, 64 KiB cap", 20 * k, 1024 * k, 64 * k, Status::ok},
        {"data exactly the cap", 64 * k, 1024 * k, 64 * k, Status::ok},
        {"data one byte over the cap", 64 * k + 1, 1024 * k, 64 * k, Status::limit_exceeded},
        {"dictionary under the cap, data over it", 200 * k, 16 * k, 64 * k, Status::ok},
        {"dictionary and data over the cap", 200 * k, 128 * k, 64 * k, Status::limit_exceeded},
    };
    for (const Case& c : cases) {
        const auto [stream, text] = lzma_text(c.size, std::min<std::size_t>(c.dict, c.size), false);
        SevenZipLimits limits;
        limits.max_dictionary = c.cap;
        const std::vector<std::string> files = {text.substr(0, c.size / 3),
                                                text.substr(c.size / 3)};
        Collect sink;
        EXPECT_EQ(
            extract(one_folder_archive(false, lzma_props(c.dict), stream, files), limits, sink),
            c.want)
            << c.what << ": " << sink.error;
        if (c.want == Status::ok) {
            EXPECT_TRUE(sink.in_order == files) << c.what;
        }
        // The same through LZMA2 (uncompressed chunks), the dictionary as its one byte.
        lzmaenc::Lzma2Writer w;
        const Bytes raw(text.begin(), text.end());
        for (std::size_t at = 0; at < raw.size(); at += 60000)
            w.plain(at == 0, Bytes(raw.begin() + std::ptrdiff_t(at),
                                   raw.begin() + std::ptrdiff_t(std::min(raw.size(), at + 60000))));
        w.end();
        Collect sink2;
        EXPECT_EQ(extract(one_folder_archive(true, {lzma2_dict_byte(c.dict)}, w.bytes(), files),
                          limits, sink2),
                  c.want)
            << c.what << " (LZMA2)";
    }
}

// How an LZMA folder may end: exactly at its size, or with an end marker there; a marker before
// the size, or a stream that goes on past it, is corrupt. Whole folders and folders cut into
// files, each way.
TEST(FolderWindow, LzmaStreamMustEndWhereTheFolderDoes) {
    const auto [plain, text] = lzma_text(50000, 4096, false);
    const auto [marked, same] = lzma_text(50000, 4096, true);
    ASSERT_EQ(text, same);
    const std::vector<std::string> whole = {text};
    const std::vector<std::string> split = {text.substr(0, 1), text.substr(1, 30000),
                                            text.substr(30001)};
    struct Case {
        const char* what;
        const Bytes& stream;
        std::uint64_t declared; // 0: the true size
        Status want;
    } cases[] = {
        {"ends at its size", plain, 0, Status::ok},
        {"end marker at its size", marked, 0, Status::ok},
        {"end marker before its size", marked, 50001, Status::data_error},
        {"its size inside the last match", plain, 49997, Status::data_error},
        {"its size inside the last match, then an end marker", marked, 49997, Status::data_error},
    };
    for (const Case& c : cases)
        for (const auto* files : {&whole, &split}) {
            std::vector<std::string> fs = *files;
            if (c.declared)
                fs.back().resize(fs.back().size() + c.declared - text.size(), 'x');
            Collect sink;
            const Bytes archive =
                one_folder_archive(false, lzma_props(1 << 16), c.stream, fs, c.declared);
            const Status s = extract(archive, {}, sink);
            SCOPED_TRACE(std::string(c.what) + (files == &whole ? ", one file" : ", three files"));
            if (c.want == Status::ok) {
                EXPECT_EQ(s, Status::ok);
                EXPECT_EQ(sink.in_order, fs);
            } else {
                EXPECT_TRUE(s == Status::data_error || s == Status::truncated) << status_text(s);
                EXPECT_LT(sink.in_order.size(), fs.size()); // the file at the end never comes
            }
        }
}

} // namespace
