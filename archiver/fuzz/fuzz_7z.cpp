// Fuzz target: the 7z reader (headers, folders, every coder) on arbitrary bytes. Built with the
// header CRCs skipped, so mutations of a header are parsed rather than refused by the checksum.
#include "sevenzip.h"

#include <cstddef>
#include <cstdint>

using namespace tarnvik::arc;

namespace {

class CountingSink : public SevenZipSink {
public:
    bool open_entry(const SevenZipEntry& e) override {
        sum_ += unsigned(e.name.size());
        return true;
    }
    bool write(const std::uint8_t* data, std::size_t size) override {
        // Touch every byte handed out, so a run past the window shows up under ASan.
        for (std::size_t i = 0; i < size; ++i)
            sum_ += data[i];
        return true;
    }
    bool close_entry(const SevenZipEntry&, Status) override { return true; }
    void failed(const SevenZipEntry*, Status, const std::string&) override {}
    unsigned sum_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SevenZipLimits limits;
    limits.max_dictionary = 16u << 20;
    limits.max_header_size = 1u << 20;
    limits.max_parse_memory = 64u << 20;
    SevenZipArchive archive;
    std::string error;
    if (sevenzip_open({data, size}, limits, archive, error) != Status::ok)
        return 0;
    CountingSink sink;
    sevenzip_extract({data, size}, archive, limits, sink);
    return 0;
}
