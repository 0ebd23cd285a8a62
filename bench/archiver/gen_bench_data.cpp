// archiver-bench-data DIR MEGABYTES: writes a deterministic tree of varied files (text, tables,
// x86-like code, media-like noise, repeated blocks) so that compression and decoding see a mix
// like a game folder's, not one easy pattern.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using Rng = std::mt19937_64;

// Twenty words that text picks from at random, so the same tokens recur all through its output.
const char* const kWords[] = {"meteor", "butterfly", "sword",  "level",  "effect",
                              "model",  "texture",   "script", "player", "damage",
                              "speed",  "value",     "table",  "index",  "light",
                              "shadow", "frame",     "bone",   "weapon", "sound"};

// Appends lines of 3 to 11 words, with a space after each word and a newline after the last, until
// out reaches size; the check falls only between lines, so out can end past size by up to one
// line.
void text(Rng& rng, std::string& out, std::size_t size) {
    while (out.size() < size) {
        const int words = 3 + int(rng() % 9);
        for (int i = 0; i < words; ++i) {
            out += kWords[rng() % (sizeof kWords / sizeof kWords[0])];
            out += i + 1 < words ? ' ' : '\n';
        }
        // About one line in four is followed by a numbered line such as "value=4217".
        if (rng() % 4 == 0)
            out += "value=" + std::to_string(rng() % 100000) + "\n";
    }
}

// Appends 20-byte rows: four 32-bit counters that start at 0, 100, 1000 and 7 and each rise by 0
// to 15 per row, then a float from 0.0 to 99.9. The first row might hold 3, 112, 1000, 21 and
// 42.5. Rows are whole, so out may pass size by up to 19 bytes.
void table(Rng& rng, std::string& out, std::size_t size) {
    std::uint32_t v[4] = {0, 100, 1000, 7};
    while (out.size() < size) {
        for (auto& x : v) {
            x += std::uint32_t(rng() % 16);
            out.append(reinterpret_cast<const char*>(&x), 4);
        }
        const float f = float(rng() % 1000) / 10.0f;
        out.append(reinterpret_cast<const char*>(&f), 4);
    }
}

void code(Rng& rng, std::string& out, std::size_t size) {
    static const unsigned char kOps[][3] = {{0x48, 0x89, 0xC8}, {0x48, 0x8B, 0x45},
                                            {0x55, 0x48, 0x89}, {0x31, 0xC0, 0xC3},
                                            {0x0F, 0x1F, 0x00}, {0x83, 0xC4, 0x08}};
    // pos counts the bytes this call has appended, so each relative offset is measured from the
    // end of its own five bytes.
    std::uint32_t pos = 0;
    while (out.size() < size) {
        if (rng() % 5 == 0) {
            // A call to one of a few hundred functions: the pattern BCJ makes compressible.
            const std::uint32_t target = std::uint32_t(rng() % 300) * 64;
            // With target 128 and pos 10, rel is 128 - 15 = 113. One target gives a different rel
            // at each site.
            const std::uint32_t rel = target - (pos + 5);
            out += char(0xE8);
            out.append(reinterpret_cast<const char*>(&rel), 4);
            pos += 5;
        } else {
            const auto& op = kOps[rng() % 6];
            out.append(reinterpret_cast<const char*>(op), 3);
            pos += 3;
        }
    }
}

void noise(Rng& rng, std::string& out, std::size_t size) {
    while (out.size() < size)
        out += char(rng() & 0xFF);
}

// Builds one block of at least 6144 bytes, text and then noise. It fills out with slices of that
// block, each followed by one random byte. A slice starts within the block's first 2048 bytes and
// is 1024 to 5119 bytes long; append cuts a slice that would run past the block's end.
void repeats(Rng& rng, std::string& out, std::size_t size) {
    std::string block;
    text(rng, block, 4096);
    noise(rng, block, 6144);
    while (out.size() < size) {
        out.append(block, rng() % 2048, 1024 + rng() % 4096);
        out += char(rng() & 0xFF);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: archiver-bench-data DIR MEGABYTES\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    // The size is in mebibytes, so 3 gives 3145728 bytes. An argument that is not a number gives
    // 0, and then no file is written. Files are written whole, so the total can pass the target by
    // up to one file.
    const std::size_t total = std::size_t(std::strtoul(argv[2], nullptr, 10)) << 20;
    // A fixed seed makes every run with the same arguments write the same files.
    Rng rng(20081008);
    std::size_t written = 0;
    for (int n = 0; written < total; ++n) {
        // Files rotate through seven subdirectories, so file 9 lands in part2.
        const std::filesystem::path sub = dir / ("part" + std::to_string(n % 7));
        std::filesystem::create_directories(sub);
        // Each file is given a target size of 20000 to 1519999 bytes.
        const std::size_t size = 20000 + rng() % 1500000;
        std::string data;
        // Of the ten values, three give text, two tables, two code, one noise and two repeated
        // blocks.
        const int kind = int(rng() % 10);
        std::string ext;
        if (kind < 3) {
            text(rng, data, size);
            ext = ".txt";
        } else if (kind < 5) {
            table(rng, data, size);
            ext = ".tbl";
        } else if (kind < 7) {
            code(rng, data, size);
            ext = ".exe";
        } else if (kind < 8) {
            // Noise is cut to a quarter of the target size, which is 5000 to 379999 bytes.
            noise(rng, data, size / 4);
            ext = ".jpg";
        } else {
            repeats(rng, data, size);
            ext = ".dat";
        }
        std::ofstream(sub / ("file" + std::to_string(n) + ext), std::ios::binary) << data;
        written += data.size();
    }
    return 0;
}
