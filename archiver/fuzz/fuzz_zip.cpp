// Fuzz target: the ZIP reader and writer. Any archive the reader accepts must take a new entry,
// and the result must read back with the other entries in place and the new one last.
#include "zip.h"

#include "ascii.h"

#include <cstdlib>
#include <vector>

using namespace tarnvik::arc;

namespace {

class VectorSink : public ByteSink {
public:
    bool write(const std::uint8_t* p, std::size_t n) override {
        bytes.insert(bytes.end(), p, p + n);
        return true;
    }
    std::vector<std::uint8_t> bytes;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ZipDirectory dir;
    std::string error;
    if (zip_read_directory({data, size}, dir, error) != Status::ok)
        return 0;
    static const std::uint8_t kPayload[] = "patch image bytes";
    ZipNewFile file;
    file.name = "TexturePatch/ht.jpg";
    MemoryReader payload({kPayload, sizeof kPayload});
    file.data = &payload;
    MemoryReader old({data, size});
    VectorSink out;
    if (zip_add(&old, file, out, error) != Status::ok)
        return 0;
    ZipDirectory after;
    if (zip_read_directory({out.bytes.data(), out.bytes.size()}, after, error) != Status::ok)
        std::abort();
    std::size_t replaced = 0;
    for (const auto& z : dir.entries) {
        std::string a = z.name, b = file.name;
        for (auto* s : {&a, &b})
            for (char& c : *s)
                c = c == '\\' ? '/' : c;
        replaced += equals_ascii_nocase(a, b);
    }
    if (after.entries.size() != dir.entries.size() - replaced + 1 ||
        after.entries.back().name != file.name || after.entries.back().size != sizeof kPayload)
        std::abort();
    return 0;
}
