// Writes the three sample game trees (1.07, 1.08, 9.07) and the sample texture files:
//   gen-sample-tree OUTDIR
// creates OUTDIR/1.07, OUTDIR/1.08, OUTDIR/9.07 and OUTDIR/texture.
//   gen-sample-tree set-dictionary ARCHIVE.7z MIB
// rewrites the dictionary size of every LZMA coder in a 7z archive with a plain header (7-Zip
// shrinks the dictionary to the data size; the game's archives declare 12 MB). The output is a pure
// function of the file names: every byte comes from a PRNG seeded by the file's identity, and
// the data is made of literals and back references so it compresses about 10:1, like game data.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Rng {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(next() % n); }
};

std::uint64_t hash(const std::string& s) {
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (unsigned char c : s) {
        h = (h ^ c) * 0x100000001B3ULL;
    }
    return h;
}

// Game-like bytes: short runs of fresh literals from a skewed alphabet, then copies of earlier
// stretches (records that repeat with small changes).
std::vector<unsigned char> gameData(const std::string& seed, std::size_t size, bool code) {
    Rng rng{hash(seed)};
    std::vector<unsigned char> out;
    out.reserve(size);
    while (out.size() < size) {
        if (out.size() < 64 || rng.below(100) < 27) {
            const std::uint32_t n = 1 + rng.below(8);
            for (std::uint32_t i = 0; i < n; ++i) {
                if (code && rng.below(16) == 0) {
                    // An x86 near call with a relative target, so the branch filter has work.
                    out.push_back(0xE8);
                    const std::uint32_t target = rng.below(1u << 20);
                    for (int b = 0; b < 4; ++b) {
                        out.push_back(static_cast<unsigned char>(target >> (8 * b)));
                    }
                } else {
                    const std::uint32_t r = rng.below(256);
                    out.push_back(static_cast<unsigned char>(r < 128 ? r & 0x1F : r));
                }
            }
        } else {
            const std::size_t distance =
                1 + rng.below(static_cast<std::uint32_t>(std::min<std::size_t>(out.size(), 32768)));
            const std::size_t length = 8 + rng.below(120);
            const std::size_t from = out.size() - distance;
            for (std::size_t i = 0; i < length; ++i) {
                out.push_back(out[from + i]);
            }
        }
    }
    out.resize(size);
    return out;
}

// A minimal PE header in front of the code, so archivers recognise the stand-in executable
// and give it the x86 branch filter.
void put16(std::vector<unsigned char>& d, std::size_t at, unsigned v) {
    d[at] = static_cast<unsigned char>(v);
    d[at + 1] = static_cast<unsigned char>(v >> 8);
}
void put32(std::vector<unsigned char>& d, std::size_t at, std::uint32_t v) {
    for (int b = 0; b < 4; ++b) {
        d[at + static_cast<std::size_t>(b)] = static_cast<unsigned char>(v >> (8 * b));
    }
}

void stampPeHeader(std::vector<unsigned char>& data) {
    std::fill(data.begin(), data.begin() + 0x400, 0);
    data[0] = 'M';
    data[1] = 'Z';
    put32(data, 0x3C, 0x80);
    put32(data, 0x80, 0x00004550); // "PE\0\0"
    put16(data, 0x84, 0x014C);     // i386
    put16(data, 0x86, 1);          // one section
    put16(data, 0x94, 0xE0);       // size of the optional header
    put16(data, 0x96, 0x0102);     // executable, 32-bit
    put16(data, 0x98, 0x010B);     // PE32 optional header
    put16(data, 0x98 + 68, 2);     // GUI subsystem
    put32(data, 0x98 + 92, 16);    // data directories
}

std::uint32_t crc32(const unsigned char* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFF;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) {
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
        }
    }
    return ~c;
}

std::uint64_t get64(const std::vector<unsigned char>& d, std::size_t at) {
    std::uint64_t v = 0;
    for (int b = 7; b >= 0; --b) {
        v = (v << 8) | d[at + static_cast<std::size_t>(b)];
    }
    return v;
}

int setDictionary(const fs::path& path, std::uint32_t mib) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), {});
    in.close();
    const unsigned char sig[] = {'7', 'z', 0xBC, 0xAF, 0x27, 0x1C};
    if (d.size() < 32 || !std::equal(std::begin(sig), std::end(sig), d.begin())) {
        std::fprintf(stderr, "set-dictionary: %s is not a 7z archive\n", path.string().c_str());
        return 1;
    }
    const std::uint64_t offset = 32 + get64(d, 12);
    const std::uint64_t size = get64(d, 20);
    if (offset + size > d.size() || size == 0 || d[offset] != 0x01) {
        std::fprintf(stderr, "set-dictionary: %s needs a plain (uncompressed) header\n",
                     path.string().c_str());
        return 1;
    }
    // An LZMA coder record: flags 0x23 (3-byte id, has properties), id 03 01 01, 5 property
    // bytes: lc/lp/pb, then the dictionary size (little endian).
    const unsigned char coder[] = {0x23, 0x03, 0x01, 0x01, 0x05};
    int patched = 0;
    for (std::size_t i = offset; i + 10 <= offset + size; ++i) {
        if (std::equal(std::begin(coder), std::end(coder), d.begin() + static_cast<long>(i))) {
            put32(d, i + 6, mib << 20);
            ++patched;
        }
    }
    if (patched == 0) {
        std::fprintf(stderr, "set-dictionary: no LZMA coder in %s\n", path.string().c_str());
        return 1;
    }
    put32(d, 28, crc32(d.data() + offset, size));
    put32(d, 8, crc32(d.data() + 12, 20));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(d.data()), static_cast<std::streamsize>(d.size()));
    return out ? 0 : 1;
}

void writeFile(const fs::path& path, const std::vector<unsigned char>& data) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    if (!out) {
        std::fprintf(stderr, "gen-sample-tree: cannot write %s\n", path.string().c_str());
        std::exit(1);
    }
}

struct Entry {
    std::string path;
    std::size_t size;
};

constexpr std::array<const char*, 12> kEffectStems = {"fire", "ice",   "wind",  "blade",
                                                      "dust", "spark", "smoke", "water",
                                                      "hit",  "glow",  "ring",  "trail"};

// The 1.07 set of names; 9.07 renames "pmodel" and some effect files only by letter case.
std::vector<Entry> baseTree(bool nineOhSeven) {
    std::vector<Entry> files;
    files.push_back({"Meteor.exe", 2'310'144});
    files.push_back({"Meteor.res", 412'300});
    files.push_back({"Common/character.act", 96'512});
    files.push_back({"PScriptLib/Def.h", 18'944});
    for (int i = 0; i < 144; ++i) {
        std::string stem = kEffectStems[static_cast<std::size_t>(i) % kEffectStems.size()];
        if (nineOhSeven && i % 9 == 4) {
            stem[0] = static_cast<char>(stem[0] - 'a' + 'A');
        }
        char name[64];
        std::snprintf(name, sizeof name, "SFX/%s%02d.ef%s", stem.c_str(), i / 12,
                      nineOhSeven && i % 9 == 4 ? "X" : "x");
        files.push_back({name, 31'000 + static_cast<std::size_t>((i * 7919) % 21'000)});
    }
    files.push_back({"SFX/effect.lst", 6'112});
    files.push_back({"mc/MUA004.MCB", 148'736});
    for (int i = 0; i < 20; ++i) {
        files.push_back(
            {std::string(nineOhSeven ? "Pmodel" : "pmodel") + "/P" + std::to_string(i) + ".POS",
             52'000 + static_cast<std::size_t>(i) * 512});
    }
    files.push_back({"sn22/sn22.cob", 61'440});
    files.push_back({"sn22/sn22.des", 9'216});
    files.push_back({"sn22/sn22.gmb", 214'016});
    return files;
}

// The nine version-specific files that only 1.08 carries.
const std::vector<Entry> kOnlyIn108 = {
    {"sn22/sn22.pvb", 11'264},  {"Level/npctest.pst", 2'048}, {"Level/npctest.sav", 3'584},
    {"cmodel/hot.des", 4'096},  {"cmodel/hot.gmb", 9'728},    {"cmodel/w6_5.des", 4'608},
    {"cmodel/w6_5.gmb", 8'192}, {"mc/mub019.mcb", 3'072},     {"mc/mub020.mcb", 2'560}};

void writeTree(const fs::path& root, const std::string& version, const std::vector<Entry>& files) {
    for (const Entry& e : files) {
        // 1.07 and 1.08 share most content; the executable and the effect list differ, and
        // 9.07 differs throughout.
        const bool ownContent = version == "9.07" || e.path == "Meteor.exe" ||
                                e.path == "Meteor.res" || e.path == "SFX/effect.lst";
        const std::string seed = (ownContent ? version : std::string("shared")) + "/" + e.path;
        const bool code = e.path == "Meteor.exe";
        std::vector<unsigned char> data = gameData(seed, e.size, code);
        if (code) {
            stampPeHeader(data);
        }
        writeFile(root / e.path, data);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "set-dictionary") {
        return setDictionary(argv[2], static_cast<std::uint32_t>(std::atoi(argv[3])));
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen-sample-tree OUTDIR | set-dictionary ARCHIVE MIB\n");
        return 2;
    }
    const fs::path out = argv[1];
    fs::remove_all(out);

    const std::vector<Entry> v107 = baseTree(false);
    std::vector<Entry> v108 = v107;
    v108.insert(v108.end(), kOnlyIn108.begin(), kOnlyIn108.end());
    const std::vector<Entry> v907 = baseTree(true);

    writeTree(out / "1.07", "1.07", v107);
    writeTree(out / "1.08", "1.08", v108);
    writeTree(out / "9.07", "9.07", v907);

    // Texture files for the sample TexturePatch.pak.
    for (int i = 0; i < 6; ++i) {
        const std::string name = "texture/TexturePatch/tex" + std::to_string(i) + ".dds";
        writeFile(out / name, gameData(name, 24'000 + static_cast<std::size_t>(i) * 1'000, false));
    }
    return 0;
}
