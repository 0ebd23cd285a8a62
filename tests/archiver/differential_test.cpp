// The archiver against 7-Zip: generated trees packed by 7zz with options drawn from a table,
// extracted by 7zz and by us, compared entry by entry and byte for byte. We extract each archive
// with one thread and with several, decode each folder with input and output cut into pieces,
// and (where the native front end is given) run its x and lb and compare those too.
//
// Each archive comes from a seed: the seed makes the tree and picks the options, and a failure
// names both. A fixed set of seeds runs by default; more run by
//   ARC_DIFF_ROUNDS=N   N seeds, from a base of their own, larger trees (the long run)
//   ARC_DIFF_SEED=S     only seed S
// TARNVIK_ARC names the native front end (the build passes it where it runs on the host).
#include "craft7z.h"
#include "deadline.h"
#include "piecewise.h"

#include "ascii.h"
#include "bcj_x86.h"
#include "crc32.h"
#include "entry_path.h"
#include "lzma2_decoder.h"
#include "lzma_decoder.h"
#include "sevenzip.h"
#include "zip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace tarnvik::arc;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// ---- the options 7zz packs with ---------------------------------------------------------------

struct Options {
    const char* name;
    const char* switches;
};

// LZMA and LZMA2 with dictionaries from 4 KiB (the window wraps many times over a tree) to far
// more than the data, every lc/lp/pb extreme, both match finders and the longest matches, BCJ
// over each coder, solid, not solid and in blocks (several folders), LZMA2 split into blocks
// that reset the dictionary, an end marker, and stored data.
const Options kOptions[] = {
    {"lzma-d4k", "-m0=LZMA:d=4k"},
    {"lzma-d4k-lc0-lp4-pb4", "-m0=LZMA:d=4k:lc=0:lp=4:pb=4"},
    {"lzma-lc8-lp0-pb0", "-m0=LZMA:d=64k:lc=8:lp=0:pb=0"},
    {"lzma-lc1-lp1-pb1-eos", "-m0=LZMA:d=1m:lc=1:lp=1:pb=1:eos"},
    {"lzma-d64m", "-m0=LZMA:d=64m"},
    {"lzma-bt4-fb273", "-m0=LZMA:d=32k:mf=bt4:fb=273"},
    {"lzma-hc4-fb5-fast", "-m0=LZMA:d=16k:mf=hc4:fb=5:a=0"},
    {"lzma2-d4k", "-m0=LZMA2:d=4k"},
    {"lzma2-lc4-lp0-pb0", "-m0=LZMA2:d=8k:lc=4:lp=0:pb=0"},
    {"lzma2-lc0-lp4-pb3", "-m0=LZMA2:d=64k:lc=0:lp=4:pb=3"},
    {"lzma2-blocks-mt2", "-m0=LZMA2:d=64k:c=96k -mmt=2"},
    {"lzma2-d64m-mx9", "-m0=LZMA2:d=64m -mx=9"},
    {"bcj-lzma-d4k", "-mf=BCJ -m0=LZMA:d=4k"},
    {"bcj-lzma2-d32k", "-m0=BCJ -m1=LZMA2:d=32k"},
    {"bcj-copy", "-m0=BCJ -m1=Copy"},
    {"copy", "-mx=0"},
    {"nonsolid-lzma2-d16k", "-ms=off -m0=LZMA2:d=16k"},
    {"nonsolid-bcj-lzma", "-ms=off -mf=BCJ -m0=LZMA:d=8k:lc=2:pb=1"},
    {"solid-3-files-lzma", "-ms=3f -m0=LZMA:d=8k"},
    {"solid-64k-blocks-lzma2", "-ms=64k -m0=LZMA2:d=32k"},
    {"solid-by-type-bcj", "-ms=e -mqs -mf=BCJ -m0=LZMA2:d=4k"},
};
constexpr std::size_t kOptionCount = std::size(kOptions);

// Crossed with the options: header compression, and which times are stored.
const char* const kHeaders[] = {"-mhc=off", "-mhc=on"};
const char* const kTimes[] = {"", "-mtm=off", "-mtc=on -mta=on"};

struct Plan {
    unsigned seed;
    const Options* options;
    const char* header;
    const char* times;
    unsigned threads; // ours, beside one
    bool large;       // the long run's larger trees
    std::string switches() const {
        return std::string(options->switches) + " " + header + " " + times;
    }
    std::string describe() const {
        return "seed " + std::to_string(seed) + ", options " + options->name + " (" + switches() +
               "), " + std::to_string(threads) + " threads";
    }
};

// The CI set: every option with each header kind, the times varying along; the long run draws
// the options at random from seeds of its own.
std::vector<Plan> plans() {
    std::vector<Plan> out;
    auto make = [](unsigned seed, std::size_t option, bool large) {
        return Plan{seed,
                    &kOptions[option % kOptionCount],
                    kHeaders[seed % 2],
                    kTimes[seed % 3],
                    2 + seed % 3,
                    large};
    };
    if (const char* one = std::getenv("ARC_DIFF_SEED")) {
        const unsigned seed = unsigned(std::strtoul(one, nullptr, 10));
        out.push_back(make(seed, seed < 1000 ? seed / 2 : std::mt19937(seed)(), seed >= 1000));
        return out;
    }
    if (const char* n = std::getenv("ARC_DIFF_ROUNDS")) {
        const unsigned rounds = unsigned(std::strtoul(n, nullptr, 10));
        for (unsigned i = 0; i < rounds; ++i)
            out.push_back(make(1000 + i, std::mt19937(1000 + i)(), true));
        return out;
    }
    for (unsigned seed = 0; seed < 2 * kOptionCount; ++seed)
        out.push_back(make(seed, seed / 2, false));
    return out;
}

// ---- the generator ------------------------------------------------------------------------------

struct GenFile {
    std::string path; // '/' separators, UTF-8
    bool dir = false;
    Bytes data;
    std::int64_t mtime_100ns = 0; // since 1970
};

class Generator {
public:
    Generator(unsigned seed, bool large) : rng_(seed), large_(large) {}

    std::vector<GenFile> tree() {
        const std::size_t budget = large_ ? 2000000 + rng_() % 6000000 : 60000 + rng_() % 250000;
        const unsigned shape = rng_() % 4;
        std::vector<std::string> dirs = {""};
        std::size_t used = 0;
        // Folders first, some deep and some with long names; some stay empty.
        const std::size_t ndirs = 1 + rng_() % (shape == 0 ? 40 : 10);
        for (std::size_t i = 0; i < ndirs; ++i) {
            std::string parent = dirs[rng_() % dirs.size()];
            if (rng_() % 6 == 0) // a deep chain
                for (int d = 0, n = 2 + int(rng_() % 14); d < n && parent.size() < 1200; ++d)
                    parent = add_dir(parent, dirs);
            add_dir(parent, dirs);
        }
        // Many small files in one folder, now and then.
        if (shape == 1) {
            const std::string& d = dirs[rng_() % dirs.size()];
            for (int i = 0, n = 100 + int(rng_() % (large_ ? 900 : 250)); i < n; ++i) {
                Bytes b = rng_() % 5 == 0 ? Bytes{} : content(1 + rng_() % 300);
                used += b.size();
                add_file(d, std::move(b));
            }
        }
        while (used < budget) {
            const std::string& d = dirs[rng_() % dirs.size()];
            const std::size_t want = std::min<std::size_t>(budget - used + 1, pick_size());
            Bytes b = rng_() % 12 == 0 ? Bytes{} : content(want);
            used += b.size() + 1;
            add_file(d, std::move(b));
        }
        for (const std::string& d : dirs)
            if (!d.empty())
                files_.push_back({d, true, {}, mtime()});
        return std::move(files_);
    }

private:
    std::size_t pick_size() {
        switch (rng_() % 5) {
        case 0:
            return 1 + rng_() % 64;
        case 1:
        case 2:
            return 100 + rng_() % 8000;
        default:
            return 8000 + rng_() % (large_ ? 700000 : 90000);
        }
    }

    std::int64_t mtime() {
        // 1990 to 2030, in whole 100 ns units.
        return (std::int64_t(631152000) + std::int64_t(rng_() % 1262304000)) * 10000000 +
               std::int64_t(rng_() % 10000000);
    }

    // A name Windows and Linux both take, unique among its siblings without regard to case.
    std::string name(const std::string& parent) {
        static const char* const kParts[] = {"data",   "Meteor", "说明", "文件夹", "é", "x",
                                             "a b",    "v1.2",   "_",    "-",      "😀", "Ωmega",
                                             "README", "(1)",    "tex",  "Ü"};
        for (;;) {
            std::string n;
            const bool long_name = rng_() % 10 == 0;
            const std::size_t parts = long_name ? 15 + rng_() % 20 : 1 + rng_() % 3;
            for (std::size_t i = 0; i < parts && n.size() < 200; ++i)
                n += kParts[rng_() % std::size(kParts)];
            if (rng_() % 3 == 0)
                n += rng_() % 2 ? ".txt" : ".bin";
            n += std::to_string(rng_() % 100);
            std::string key = parent + "/" + n;
            for (char& c : key)
                c = ascii_lower(c);
            std::u16string w;
            const std::string path = parent.empty() ? n : parent + "/" + n;
            if (n.size() > 240 || !utf8_to_utf16(path, w) || !is_safe_entry_path(w) ||
                !taken_.insert(key).second)
                continue;
            return n;
        }
    }

    std::string add_dir(const std::string& parent, std::vector<std::string>& dirs) {
        const std::string d = parent.empty() ? name(parent) : parent + "/" + name(parent);
        dirs.push_back(d);
        return d;
    }

    void add_file(const std::string& dir, Bytes data) {
        const std::string n = name(dir);
        files_.push_back({dir.empty() ? n : dir + "/" + n, false, std::move(data), mtime()});
    }

    // Data of one of the kinds, or a mix of them.
    Bytes content(std::size_t size) {
        Bytes out;
        const unsigned kind = rng_() % 6;
        while (out.size() < size) {
            const unsigned k = kind == 5 ? rng_() % 5 : kind;
            const std::size_t left = size - out.size();
            switch (k) {
            case 0:
                text(out, std::min<std::size_t>(left, 200 + rng_() % 20000));
                break;
            case 1:
                // Incompressible runs: short ones, and ones long enough that LZMA2 stores them
                // as uncompressed chunks between compressed ones.
                noise(out, std::min<std::size_t>(left, rng_() % 4 ? 1 + rng_() % 3000
                                                                  : 65536 + rng_() % 90000));
                break;
            case 2:
                code(out, std::min<std::size_t>(left, 100 + rng_() % 30000));
                break;
            case 3:
                repeat(out, left);
                break;
            default:
                out.insert(out.end(), std::min<std::size_t>(left, 1 + rng_() % 2000),
                           std::uint8_t(rng_()));
                break;
            }
        }
        out.resize(size);
        if (rng_() % 4 == 0 && !previous_.empty()) // shared with an earlier file (solid matches)
            std::copy_n(previous_.begin(), std::min(previous_.size(), out.size() / 2),
                        out.begin() + std::ptrdiff_t(out.size() / 3));
        previous_ = out;
        return out;
    }

    void text(Bytes& out, std::size_t n) {
        static const char* const kWords[] = {"the",  "archive", "window",  "folder", "chunk",
                                             "of",   "match",   "literal", "and",    "dictionary",
                                             "汉字", "data",    "\n",      "\t",     "0x1F"};
        const std::size_t end = out.size() + n;
        while (out.size() < end) {
            const std::string w = rng_() % 7 == 0 ? std::to_string(rng_() % 100000)
                                                  : kWords[rng_() % std::size(kWords)];
            out.insert(out.end(), w.begin(), w.end());
            out.push_back(' ');
        }
    }

    void noise(Bytes& out, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(std::uint8_t(rng_()));
    }

    // x86-like code: calls and jumps (E8, E9) with near and far operands at every alignment,
    // runs of opcode bytes in a row, opcode bytes inside operands, filler between.
    void code(Bytes& out, std::size_t n) {
        const std::size_t end = out.size() + n;
        while (out.size() < end) {
            for (std::size_t f = rng_() % 8; f > 0; --f)
                out.push_back(std::uint8_t(rng_() % 3 ? 0x48 + rng_() % 16 : rng_()));
            if (rng_() % 4 == 0)
                for (std::size_t r = 1 + rng_() % 5; r > 0; --r)
                    out.push_back(rng_() % 2 ? 0xE8 : 0xE9);
            out.push_back(rng_() % 3 ? 0xE8 : 0xE9);
            const std::uint32_t target = rng_() % 0x40000;
            const unsigned top = rng_() % 8;
            out.push_back(std::uint8_t(target));
            out.push_back(rng_() % 9 == 0 ? 0xE8 : std::uint8_t(target >> 8));
            out.push_back(std::uint8_t(target >> 16));
            out.push_back(top < 4 ? 0x00 : top < 7 ? 0xFF : std::uint8_t(rng_()));
        }
    }

    void repeat(Bytes& out, std::size_t left) {
        if (out.size() < 16) {
            text(out, std::min<std::size_t>(left, 100));
            return;
        }
        const std::size_t from = rng_() % out.size();
        const std::size_t len = std::min<std::size_t>(left, 2 + rng_() % 600);
        for (std::size_t i = 0; i < len; ++i)
            out.push_back(out[from + i % (out.size() - from)]);
    }

    std::mt19937 rng_;
    bool large_;
    std::vector<GenFile> files_;
    std::set<std::string> taken_;
    Bytes previous_;
};

// ---- trees as extracted -------------------------------------------------------------------------

struct Node {
    bool dir = false;
    Bytes data;
    bool has_time = false;
    std::uint64_t mtime = 0; // FILETIME
};
using Tree = std::map<std::string, Node>;

constexpr std::uint64_t kEpochDiff = 116444736000000000ull;

std::uint64_t filetime_of(const struct timespec& ts) {
    return kEpochDiff + std::uint64_t(ts.tv_sec) * 10000000 + std::uint64_t(ts.tv_nsec) / 100;
}

Bytes read_file(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

void write_file(const fs::path& p, const Bytes& b) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// What is under root: every file and folder, with its contents and modification time.
Tree read_tree(const fs::path& root) {
    Tree t;
    if (!fs::exists(root))
        return t;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        Node n;
        n.dir = e.is_directory();
        if (!n.dir)
            n.data = read_file(e.path());
        struct stat st {};
        if (lstat(e.path().c_str(), &st) == 0) {
            n.has_time = true;
            n.mtime = filetime_of(st.st_mtim);
        }
        t[fs::relative(e.path(), root).generic_string()] = std::move(n);
    }
    return t;
}

// Where two trees differ, or empty. With times, the times of what want dates must match.
std::string compare(const Tree& got, const Tree& want, bool times) {
    std::ostringstream why;
    for (const auto& [path, n] : want) {
        const auto it = got.find(path);
        if (it == got.end()) {
            why << "missing " << path << (n.dir ? "/" : "") << "; ";
            continue;
        }
        const Node& g = it->second;
        if (g.dir != n.dir)
            why << path << " is a " << (g.dir ? "folder" : "file") << "; ";
        else if (g.data != n.data) {
            const auto at =
                std::mismatch(g.data.begin(), g.data.end(), n.data.begin(), n.data.end());
            why << path << ": " << g.data.size() << " bytes for " << n.data.size()
                << ", first difference at " << (at.first - g.data.begin()) << "; ";
        } else if (times && n.has_time && g.has_time && g.mtime != n.mtime)
            why << path << ": time " << g.mtime << " for " << n.mtime << "; ";
    }
    for (const auto& [path, n] : got)
        if (!want.count(path))
            why << "extra " << path << (n.dir ? "/" : "") << "; ";
    std::string s = why.str();
    if (s.size() > 2000)
        s = s.substr(0, 2000) + "...";
    return s;
}

void add_parents(Tree& t, const std::string& path) {
    for (std::size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        t[path.substr(0, slash)].dir = true;
}

// The tree our core extracts, kept in memory, named as extraction names it.
class TreeSink : public SevenZipSink {
public:
    bool open_entry(const SevenZipEntry& e) override {
        data_.clear();
        path_.clear();
        if (!utf16_to_utf8(extraction_path(e.name, u'/'), path_))
            failures += "name not UTF-16; ";
        return true;
    }
    bool write(const std::uint8_t* p, std::size_t n) override {
        data_.insert(data_.end(), p, p + n);
        return true;
    }
    bool close_entry(const SevenZipEntry& e, Status s) override {
        if (s != Status::ok)
            return true;
        add_parents(tree, path_);
        Node& n = tree[path_];
        n.dir = e.is_dir;
        n.data = std::move(data_);
        n.has_time = e.has_mtime;
        n.mtime = e.mtime;
        return true;
    }
    void failed(const SevenZipEntry*, Status s, const std::string& why) override {
        failures += std::string(status_text(s)) + ": " + why + "; ";
    }
    Tree tree;
    std::string failures;

private:
    std::string path_;
    Bytes data_;
};

// ---- running things ----------------------------------------------------------------------------

int run(const std::string& cmd) {
    const int rc = std::system(cmd.c_str());
    return rc == -1 ? -1 : WIFEXITED(rc) ? WEXITSTATUS(rc) : 128 + WTERMSIG(rc);
}

std::string quote(const fs::path& p) {
    std::string s = "'";
    for (char c : p.string())
        s += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return s + "'";
}

// Runs fn in a child that must finish within seconds: what fn returned (nothing when all was
// well), or what happened instead (a hang, a crash).
std::string run_isolated(int seconds, const std::function<std::string()>& fn) {
    return deadline::run(seconds, fn).text;
}

// Seconds a multi-threaded extraction may take before it counts as a hang.
int deadline_seconds() {
    const char* s = std::getenv("ARC_DIFF_DEADLINE");
    return s ? std::atoi(s) : 120;
}

class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/archiver-diff.XXXXXX";
        path_ = mkdtemp(tmpl);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

bool have_7zz() {
    return run("command -v 7zz >/dev/null 2>&1") == 0;
}

// ---- the per-folder piece check -----------------------------------------------------------------

// The folder's output as 7zz extracted it: its files' bytes in the order they lie in it.
Bytes folder_output(const SevenZipArchive& a, std::uint32_t folder, const Tree& want) {
    std::vector<const SevenZipEntry*> in;
    for (const SevenZipEntry& e : a.entries)
        if (e.has_stream && !e.is_anti && e.folder == folder)
            in.push_back(&e);
    std::sort(in.begin(), in.end(), [](auto* x, auto* y) { return x->offset < y->offset; });
    Bytes out;
    for (const SevenZipEntry* e : in) {
        std::string path;
        utf16_to_utf8(extraction_path(e->name, u'/'), path);
        const auto it = want.find(path);
        if (it != want.end())
            out.insert(out.end(), it->second.data.begin(), it->second.data.end());
    }
    return out;
}

// Decodes the folder's coder with input and output room cut into the given pieces, then its
// BCJ filter (if any) in pieces of every size from one byte up to bcj_max, and compares each
// with what 7zz extracted. Empty when all agree.
std::string check_folder_in_pieces(const Bytes& archive, const SevenZipFolder& f, const Bytes& want,
                                   const std::vector<piecewise::Pieces>& plan,
                                   std::size_t bcj_max) {
    const SevenZipCoder& inner = f.chain.back();
    const bool bcj = f.chain.size() == 2;
    if (f.chain.empty() || f.sizes.back() != want.size())
        return "folder size differs from 7zz's output";
    const Bytes packed(archive.begin() + std::ptrdiff_t(f.pack_offset),
                       archive.begin() + std::ptrdiff_t(f.pack_offset + f.pack_size));
    std::vector<Bytes> coder_outputs;
    if (inner.method == kMethodCopy) {
        coder_outputs.push_back(
            Bytes(packed.begin(), packed.begin() + std::ptrdiff_t(want.size())));
    } else {
        std::uint64_t dict = 0;
        LzmaProps props;
        if (inner.method == kMethodLzma) {
            if (!lzma_props_from_coder(inner.props.data(), inner.props.size(), props))
                return "bad LZMA props";
            dict = props.dict_size;
        } else {
            std::uint32_t d = 0;
            if (inner.props.size() != 1 || !lzma2_dict_from_byte(inner.props[0], d))
                return "bad LZMA2 props";
            dict = d;
        }
        // The window a folder gets: the dictionary (4 KiB at least), or the data when smaller.
        const std::size_t window =
            std::size_t(std::min<std::uint64_t>(std::max<std::uint64_t>(dict, 4096), want.size())) +
            kWindowSlack;
        for (const piecewise::Pieces& p : plan) {
            piecewise::Decoded got;
            if (inner.method == kMethodLzma) {
                LzmaDecoder dec;
                dec.reset(props);
                got = piecewise::decode(dec, packed, window, want.size(), p);
            } else {
                Lzma2Decoder dec;
                dec.reset();
                got = piecewise::decode(dec, packed, window, want.size(), p);
            }
            const auto n = [](std::size_t v) {
                return v == SIZE_MAX ? std::string("all") : std::to_string(v);
            };
            const std::string where =
                "input in pieces of " + n(p.in) + ", output room " + n(p.out) + ": ";
            if (got.status != Status::ok && got.status != Status::more_input)
                return where + status_text(got.status);
            if (!bcj && got.out != want)
                return where + std::string(piecewise::same_bytes(got.out, want).message());
            coder_outputs.push_back(std::move(got.out));
        }
    }
    if (!bcj)
        return {};
    const SevenZipCoder& filter = f.chain.front();
    const std::uint32_t ip = filter.props.size() >= 4
                                 ? std::uint32_t(filter.props[0] | filter.props[1] << 8 |
                                                 filter.props[2] << 16 | filter.props[3] << 24)
                                 : 0;
    // Every piece size up to bcj_max on the first decoding; the others whole.
    for (std::size_t k = 0; k < coder_outputs.size(); ++k) {
        std::vector<std::size_t> sizes = {std::max<std::size_t>(want.size(), 1)};
        for (std::size_t piece = 1; k == 0 && piece <= bcj_max; ++piece)
            sizes.push_back(piece);
        for (const std::size_t piece : sizes) {
            const Bytes got = piecewise::bcj_in_pieces(coder_outputs[k], piece, ip);
            if (got != want)
                return "BCJ in pieces of " + std::to_string(piece) + ": " +
                       std::string(piecewise::same_bytes(got, want).message());
        }
    }
    return {};
}

// Input and output room for the folder checks of one archive: one byte, whole, and sizes drawn
// from the seed, so the set as a whole cuts at every small size.
std::vector<piecewise::Pieces> piece_plan(unsigned seed, std::size_t packed) {
    std::mt19937 rng(seed ^ 0x5EED);
    std::vector<piecewise::Pieces> plan = {{SIZE_MAX, SIZE_MAX}};
    if (packed <= 400000)
        plan.push_back({1, SIZE_MAX});
    plan.push_back({2 + seed % 40, 1 + rng() % 64});
    plan.push_back({1 + rng() % 5000, 7 + rng() % 70000});
    plan.push_back({SIZE_MAX, 1 + seed % 23});
    return plan;
}

// ---- the native front end --------------------------------------------------------------------

const char* native_cli() {
    const char* p = std::getenv("TARNVIK_ARC");
    return p && *p ? p : nullptr;
}

// What lb lists against what x created: every listed path is there, of its kind, and
// everything there is listed or is a parent folder of something listed.
std::string compare_listing(const std::string& listing, const Tree& extracted) {
    std::ostringstream why;
    std::set<std::string> listed_dirs, listed, parents;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);) {
        const bool dir = !line.empty() && line.back() == '/';
        const std::string path = dir ? line.substr(0, line.size() - 1) : line;
        if (!listed.insert(path).second)
            why << "listed twice: " << line << "; ";
        const auto it = extracted.find(path);
        if (it == extracted.end())
            why << "listed but not extracted: " << line << "; ";
        else if (it->second.dir != dir)
            why << "listed as a " << (dir ? "folder" : "file") << ": " << path << "; ";
        for (std::size_t s = path.find('/'); s != std::string::npos; s = path.find('/', s + 1))
            parents.insert(path.substr(0, s));
    }
    for (const auto& [path, n] : extracted)
        if (!listed.count(path) && !(n.dir && parents.count(path)))
            why << "extracted but not listed: " << path << "; ";
    std::string s = why.str();
    return s.size() > 2000 ? s.substr(0, 2000) + "..." : s;
}

// Runs the native x (with threads) and lb on archive; empty when x's tree is want and lb lists
// what x created.
std::string check_native(const fs::path& archive, const fs::path& work, const Tree& want,
                         bool times, unsigned threads) {
    const char* cli = native_cli();
    std::string why;
    const fs::path out = work / ("native-" + std::to_string(threads));
    const fs::path err = work / "native.err";
    const int rc =
        run("timeout " + std::to_string(deadline_seconds()) + " " + quote(cli) + " x -mt" +
            std::to_string(threads) + " " + quote(archive) + " " + quote(out) + " 2>" + quote(err));
    if (rc != 0) {
        const Bytes e = read_file(err);
        return "native x -mt" + std::to_string(threads) + " exited " + std::to_string(rc) + ": " +
               std::string(e.begin(), e.end());
    }
    const Tree got = read_tree(out);
    if (const std::string d = compare(got, want, times); !d.empty())
        return "native x -mt" + std::to_string(threads) + ": " + d;
    const fs::path list = work / "native.lb";
    if (const int lrc =
            run(quote(cli) + " lb " + quote(archive) + " >" + quote(list) + " 2>" + quote(err));
        lrc != 0)
        return "native lb exited " + std::to_string(lrc);
    const Bytes listing = read_file(list);
    if (const std::string d = compare_listing(std::string(listing.begin(), listing.end()), got);
        !d.empty())
        why = "native lb against x: " + d;
    fs::remove_all(out);
    return why;
}

// The same archive with its names written with '\' separators, as archives made on Windows
// have them: the header is plain, so the names are rewritten in place and the CRCs renewed.
// Empty when the names cannot be found as one block.
Bytes with_backslashes(const Bytes& archive, const SevenZipArchive& a) {
    Bytes block;
    for (const SevenZipEntry& e : a.entries) {
        for (char16_t c : e.name) {
            block.push_back(std::uint8_t(c));
            block.push_back(std::uint8_t(c >> 8));
        }
        block.push_back(0);
        block.push_back(0);
    }
    const std::uint64_t header_at =
        32 + (std::uint64_t(archive[12]) | std::uint64_t(archive[13]) << 8 |
              std::uint64_t(archive[14]) << 16 | std::uint64_t(archive[15]) << 24);
    if (block.empty() || header_at >= archive.size())
        return {};
    const auto at = std::search(archive.begin() + std::ptrdiff_t(header_at), archive.end(),
                                block.begin(), block.end());
    if (at == archive.end())
        return {};
    Bytes out = archive;
    for (std::size_t i = std::size_t(at - archive.begin()), k = 0; k < block.size(); k += 2, i += 2)
        if (out[i] == '/' && out[i + 1] == 0)
            out[i] = '\\';
    const std::uint32_t crc = crc32(out.data() + header_at, out.size() - header_at);
    for (int i = 0; i < 4; ++i)
        out[std::size_t(28 + i)] = std::uint8_t(crc >> (8 * i));
    const std::uint32_t start = crc32(out.data() + 12, 20);
    for (int i = 0; i < 4; ++i)
        out[std::size_t(8 + i)] = std::uint8_t(start >> (8 * i));
    return out;
}

// ---- the differential test
// ------------------------------------------------------------------------

// Everything about one archive; empty when ours agrees with 7zz throughout.
std::string check_one(const Plan& plan, const fs::path& work) {
    const fs::path src = work / "src", ref = work / "7zz", arc = work / "a.7z";
    fs::create_directories(src);
    Generator gen(plan.seed, plan.large);
    std::vector<GenFile> files = gen.tree();
    for (const GenFile& f : files) {
        if (f.dir) {
            fs::create_directories(src / f.path);
        } else {
            fs::create_directories((src / f.path).parent_path());
            write_file(src / f.path, f.data);
        }
    }
    // Folders last: writing their files changed their times.
    std::stable_sort(files.begin(), files.end(), [](const GenFile& x, const GenFile& y) {
        return x.path.size() > y.path.size();
    });
    for (const GenFile& f : files) {
        const std::int64_t t = f.mtime_100ns;
        const struct timespec ts[2] = {{time_t(t / 10000000), long(t % 10000000) * 100},
                                       {time_t(t / 10000000), long(t % 10000000) * 100}};
        utimensat(AT_FDCWD, (src / f.path).c_str(), ts, AT_SYMLINK_NOFOLLOW);
    }
    if (run("cd " + quote(src) + " && 7zz a -bd -bso0 -bsp0 -t7z " + plan.switches() + " " +
            quote(arc) + " . >/dev/null 2>&1") != 0)
        return "7zz could not make the archive";
    if (run("7zz x -bd -bso0 -bsp0 -o" + quote(ref) + " " + quote(arc) + " >/dev/null 2>&1") != 0)
        return "7zz could not extract its own archive";
    const Tree want = read_tree(ref);
    const Bytes archive = read_file(arc);
    const bool times = std::string(plan.times) != "-mtm=off";

    SevenZipArchive a;
    std::string error;
    SevenZipLimits limits;
    if (const Status s = sevenzip_open({archive.data(), archive.size()}, limits, a, error);
        s != Status::ok)
        return std::string("open: ") + status_text(s) + ": " + error;
    for (const SevenZipEntry& e : a.entries)
        if (e.has_mtime != times)
            return "the modification time of an entry is " +
                   std::string(e.has_mtime ? "there" : "missing");

    // One thread, then several in a child that must finish in time.
    {
        TreeSink sink;
        const Status s = sevenzip_extract({archive.data(), archive.size()}, a, limits, sink, 1);
        if (s != Status::ok)
            return std::string("extract: ") + status_text(s) + ": " + sink.failures;
        if (const std::string d = compare(sink.tree, want, times); !d.empty())
            return "extract with one thread: " + d;
    }
    if (const std::string d =
            run_isolated(deadline_seconds(),
                         [&] {
                             TreeSink sink;
                             const Status s = sevenzip_extract({archive.data(), archive.size()}, a,
                                                               limits, sink, plan.threads);
                             if (s != Status::ok)
                                 return std::string(status_text(s)) + ": " + sink.failures;
                             return compare(sink.tree, want, times);
                         });
        !d.empty())
        return "extract with " + std::to_string(plan.threads) + " threads: " + d;

    // Each folder's decoder fed in pieces.
    for (std::uint32_t fi = 0; fi < a.folders.size(); ++fi) {
        const Bytes out = folder_output(a, fi, want);
        const std::string d = check_folder_in_pieces(
            archive, a.folders[fi], out,
            piece_plan(plan.seed + fi, std::size_t(a.folders[fi].pack_size)), plan.large ? 24 : 64);
        if (!d.empty())
            return "folder " + std::to_string(fi) + " of " + std::to_string(a.folders.size()) +
                   ": " + d;
    }

    // The same names with Windows separators extract to the same tree.
    if (std::string(plan.header) == "-mhc=off") {
        const Bytes windows = with_backslashes(archive, a);
        if (windows.empty())
            return "the names block was not found in the plain header";
        SevenZipArchive w;
        if (const Status s = sevenzip_open({windows.data(), windows.size()}, limits, w, error);
            s != Status::ok)
            return std::string("open with '\\' separators: ") + error;
        TreeSink sink;
        if (const Status s = sevenzip_extract({windows.data(), windows.size()}, w, limits, sink);
            s != Status::ok)
            return std::string("extract with '\\' separators: ") + status_text(s);
        if (const std::string d = compare(sink.tree, want, times); !d.empty())
            return "with '\\' separators: " + d;
        if (native_cli()) {
            write_file(work / "windows.7z", windows);
            if (const std::string d = check_native(work / "windows.7z", work, want, times, 1);
                !d.empty())
                return "with '\\' separators: " + d;
        }
    }

    if (native_cli()) {
        for (const unsigned threads : {1u, plan.threads})
            if (const std::string d = check_native(arc, work, want, times, threads); !d.empty())
                return d;
    }
    return {};
}

TEST(Differential, OursExtractsWhat7zzExtracts) {
    ASSERT_TRUE(have_7zz()) << "7zz is not installed: scripts/setup installs it (Debian's 7zip)";
    setenv("LC_ALL", "C.UTF-8", 1);
    if (!native_cli())
        std::printf("native front end not given (TARNVIK_ARC): checking the core only\n");
    const auto start = std::chrono::steady_clock::now();
    std::map<std::string, unsigned> per_option;
    std::size_t archives = 0, bytes = 0;
    for (const Plan& plan : plans()) {
        TempDir dir;
        const std::string d = check_one(plan, dir.path());
        EXPECT_TRUE(d.empty()) << plan.describe() << ": " << d;
        ++per_option[plan.options->name];
        ++archives;
        bytes += std::size_t(fs::file_size(dir.path() / "a.7z"));
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%zu archives (%zu bytes packed) over %zu option rows in %.1f s\n", archives, bytes,
                per_option.size(), seconds);
}

// Names as a Windows archive writes them ('\' separators) and folder entries written with a
// trailing separator: lb lists each as the path x creates, and x creates each as listed.
TEST(Differential, ListingNamesWhatExtractionCreates) {
    if (!native_cli())
        GTEST_SKIP() << "the native front end is run only where the host runs it";
    TempDir dir;
    const Bytes archive = craft7z::make({{u"a\\b\\c.txt", "c", false},
                                         {u"d/", "", true},
                                         {u"e\\f\\", "", true},
                                         {u"g/h\\i.txt", "i", false},
                                         {u"empty\\file", "", false}});
    write_file(dir.path() / "c.7z", archive);
    ASSERT_EQ(run(quote(native_cli()) + " x " + quote(dir.path() / "c.7z") + " " +
                  quote(dir.path() / "out")),
              0);
    ASSERT_EQ(run(quote(native_cli()) + " lb " + quote(dir.path() / "c.7z") + " >" +
                  quote(dir.path() / "lb")),
              0);
    const Bytes listing = read_file(dir.path() / "lb");
    const std::string text(listing.begin(), listing.end());
    EXPECT_EQ(text, "a/b/c.txt\nd/\ne/f/\ng/h/i.txt\nempty/file\n");
    const Tree tree = read_tree(dir.path() / "out");
    EXPECT_EQ(compare_listing(text, tree), "");
    EXPECT_EQ(tree.size(),
              11u); // a, a/b, a/b/c.txt, d, e, e/f, g, g/h, g/h/i.txt, empty, empty/file
}

// Folders larger than the decode-ahead queue of 8 MiB, in both orders (a large folder decoding
// ahead while a small one is written, and a small one ahead of a large one), with fewer threads
// than folders and as many. Each extraction runs in a child with a deadline: a producer its
// consumer never wakes fails here instead of hanging the run.
TEST(Differential, FoldersLargerThanTheQueueInBothOrders) {
    ASSERT_TRUE(have_7zz()) << "7zz is not installed: scripts/setup installs it (Debian's 7zip)";
    TempDir dir;
    auto big = [](unsigned seed) {
        std::mt19937 rng(seed);
        Bytes b;
        while (b.size() < (std::size_t(9) << 20) + 4321) {
            const std::string line =
                "row " + std::to_string(rng() % 512) + " of folder " + std::to_string(seed) + "\n";
            b.insert(b.end(), line.begin(), line.end());
        }
        return b;
    };
    auto small = [](unsigned seed) {
        const std::string s = "small " + std::to_string(seed) + "\n";
        return Bytes(s.begin(), s.end());
    };
    const std::vector<std::vector<std::pair<std::string, Bytes>>> orders = {
        {{"0_big", big(1)}, {"1_small", small(2)}, {"2_big", big(3)}, {"3_small", small(4)}},
        {{"0_small", small(5)}, {"1_big", big(6)}, {"2_small", small(7)}, {"3_big", big(8)}},
    };
    for (const auto& files : orders) {
        const fs::path src = dir.path() / "src", arc = dir.path() / "q.7z";
        fs::remove_all(src);
        fs::remove(arc);
        fs::create_directories(src);
        Tree want;
        for (const auto& [name, data] : files) {
            write_file(src / name, data);
            want[name].data = data;
        }
        ASSERT_EQ(run("cd " + quote(src) + " && 7zz a -bd -bso0 -bsp0 -t7z -ms=off -mx=1 " +
                      "-m0=LZMA2:d=1m -mmt=2 -mtm=off " + quote(arc) + " . >/dev/null 2>&1"),
                  0);
        const Bytes archive = read_file(arc);
        SevenZipArchive a;
        std::string error;
        ASSERT_EQ(sevenzip_open({archive.data(), archive.size()}, {}, a, error), Status::ok)
            << error;
        ASSERT_EQ(a.folders.size(), 4u);
        for (const unsigned threads : {2u, 4u}) {
            const std::string d = run_isolated(deadline_seconds(), [&] {
                TreeSink sink;
                const Status s =
                    sevenzip_extract({archive.data(), archive.size()}, a, {}, sink, threads);
                if (s != Status::ok)
                    return std::string(status_text(s)) + ": " + sink.failures;
                return compare(sink.tree, want, false);
            });
            EXPECT_EQ(d, "") << files[0].first << " first, " << threads << " threads";
        }
    }
}

// ZIP archives 7zz writes (stored and deflated, with NTFS times in extra fields, UTF-8 names):
// a file added to each, and one replaced under another letter case, and 7zz finds every
// other entry as it was.
TEST(Differential, ZipAddKeepsWhat7zzWrote) {
    ASSERT_TRUE(have_7zz()) << "7zz is not installed: scripts/setup installs it (Debian's 7zip)";
    setenv("LC_ALL", "C.UTF-8", 1);
    const char* const kZip[] = {"-mx=0", "-mx=5", "-mm=Deflate64 -mtc=on", "-mx=1 -mcu=on -mtc=on"};
    for (unsigned seed = 0; seed < std::size(kZip); ++seed) {
        TempDir dir;
        const fs::path src = dir.path() / "src", zip = dir.path() / "a.zip";
        Generator gen(seed + 500, false);
        for (const GenFile& f : gen.tree()) {
            if (f.dir) {
                fs::create_directories(src / f.path);
            } else {
                fs::create_directories((src / f.path).parent_path());
                write_file(src / f.path, f.data);
            }
        }
        ASSERT_EQ(run("cd " + quote(src) + " && 7zz a -bd -bso0 -bsp0 -tzip " + kZip[seed] + " " +
                      quote(zip) + " . >/dev/null 2>&1"),
                  0);
        Tree want = read_tree(src);
        // The first file, replaced under its name with the last part in capitals.
        std::string old_path, new_path;
        for (const auto& [path, n] : want)
            if (!n.dir && old_path.empty())
                old_path = path;
        ASSERT_FALSE(old_path.empty());
        new_path = old_path;
        for (std::size_t i = new_path.rfind('/') + 1; i < new_path.size(); ++i)
            if (new_path[i] >= 'a' && new_path[i] <= 'z')
                new_path[i] = char(new_path[i] - 'a' + 'A');
        Bytes archive = read_file(zip);
        for (const auto& [name, text] :
             {std::pair<std::string, std::string>{"TexturePatch/ht.jpg", "new texture"},
              {new_path, "replaced"}}) {
            MemoryReader old({archive.data(), archive.size()});
            MemoryReader content({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
            ZipNewFile f;
            f.name = name;
            f.data = &content;
            struct Sink : ByteSink {
                bool write(const std::uint8_t* p, std::size_t n) override {
                    bytes.insert(bytes.end(), p, p + n);
                    return true;
                }
                Bytes bytes;
            } sink;
            std::string error;
            ASSERT_EQ(zip_add(&old, f, sink, error), Status::ok) << kZip[seed] << ": " << error;
            archive = std::move(sink.bytes);
        }
        write_file(zip, archive);
        want.erase(old_path);
        want["TexturePatch"].dir = true;
        want["TexturePatch/ht.jpg"].data =
            Bytes{'n', 'e', 'w', ' ', 't', 'e', 'x', 't', 'u', 'r', 'e'};
        const std::string replaced = "replaced";
        want[new_path].data = Bytes(replaced.begin(), replaced.end());
        EXPECT_EQ(run("7zz t " + quote(zip) + " >/dev/null 2>&1"), 0) << kZip[seed];
        ASSERT_EQ(run("7zz x -bd -bso0 -bsp0 -o" + quote(dir.path() / "out") + " " + quote(zip) +
                      " >/dev/null 2>&1"),
                  0);
        EXPECT_EQ(compare(read_tree(dir.path() / "out"), want, false), "") << kZip[seed];
    }
}

} // namespace
