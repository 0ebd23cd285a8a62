// 7zxa.dll: 7z extraction. Parses the archive and decodes its folders, handing every entry to
// the caller's callbacks.
#include "module_abi.h"
#include "sevenzip.h"

#include <new>
#include <string>

using namespace tarnvik::arc;

namespace {

TvEntry to_abi(const SevenZipEntry& e) {
    TvEntry t{};
    t.name = e.name.data();
    t.name_length = std::uint32_t(e.name.size());
    t.is_dir = e.is_dir;
    t.has_attrib = e.has_attrib;
    t.attrib = e.attrib;
    t.has_mtime = e.has_mtime;
    t.mtime = e.mtime;
    return t;
}

class CallbackSink : public SevenZipSink {
public:
    explicit CallbackSink(const TvExtractCallbacks& cb) : cb_(cb) {}

    void begin(const SevenZipTotals& totals) override {
        cb_.begin(cb_.context, totals.files, totals.bytes);
    }

    bool entry(const SevenZipEntry& e, const std::uint8_t* data, std::size_t size) override {
        const TvEntry t = to_abi(e);
        return cb_.entry(cb_.context, &t, data, size) != 0;
    }

    void failed(const SevenZipEntry* e, Status s, const std::string& why) override {
        const std::string text = std::string(status_text(s)) + ": " + why;
        if (e) {
            const TvEntry t = to_abi(*e);
            cb_.message(cb_.context, &t, text.c_str());
        } else {
            cb_.message(cb_.context, nullptr, text.c_str());
        }
    }

private:
    const TvExtractCallbacks& cb_;
};

} // namespace

extern "C" __declspec(dllexport) int __cdecl TvExtract7z(const std::uint8_t* archive,
                                                         std::uint64_t size,
                                                         const TvExtractCallbacks* callbacks) {
    if (!callbacks || callbacks->abi_version != TV_MODULE_ABI_VERSION || !callbacks->begin ||
        !callbacks->entry || !callbacks->message)
        return exit_module;
    // Nothing thrown may cross into the caller's run time.
    try {
        const ByteView view{archive, std::size_t(size)};
        SevenZipLimits limits;
        SevenZipArchive parsed;
        std::string error;
        Status s = sevenzip_open(view, limits, parsed, error);
        if (s != Status::ok) {
            callbacks->message(callbacks->context, nullptr, error.c_str());
            return exit_code_for(s);
        }
        CallbackSink sink(*callbacks);
        if (callbacks->flags & TV_LIST_ONLY)
            return exit_code_for(sevenzip_list(parsed, sink));
        s = sevenzip_extract(view, parsed, limits, sink, default_extract_threads());
        return exit_code_for(s);
    } catch (const std::bad_alloc&) {
        callbacks->message(callbacks->context, nullptr, "out of memory");
        return exit_memory;
    } catch (...) {
        callbacks->message(callbacks->context, nullptr, "internal error");
        return exit_fatal;
    }
}
