// 7zxa.dll: 7z extraction. Parses the archive and decodes its folders, handing every entry to
// the caller's callbacks.
#include "module_abi.h"
#include "sevenzip.h"

#include <new>
#include <string>

using namespace tarnvik::arc;

namespace {

// Copies the entry's fields into the C struct. name points into e.name's own characters, so the
// TvEntry is usable only while e lives unchanged, which holds for each callback call below.
TvEntry to_abi(const SevenZipEntry& e) {
    TvEntry t{};
    t.name = e.name.data();
    t.name_length = std::uint32_t(e.name.size());
    t.is_dir = e.is_dir;
    t.has_attrib = e.has_attrib;
    t.attrib = e.attrib;
    t.has_mtime = e.has_mtime;
    t.mtime = e.mtime;
    t.size = e.size;
    return t;
}

// Presents the caller's read callback as an ArchiveReader. It keeps only a reference to the
// callbacks, so it must not outlive them, and it has no other state, so several threads can read
// through it at once.
class CallbackReader : public ArchiveReader {
public:
    explicit CallbackReader(const TvExtractCallbacks& cb) : cb_(cb) {}
    std::uint64_t size() const noexcept override { return cb_.archive_size; }
    bool read(std::uint64_t offset, std::uint8_t* buf, std::size_t n) override {
        while (n > 0) {
            // The callback takes a 32-bit size, so each call asks for at most 1 GiB: 2.5 GiB goes
            // out as 1 GiB, 1 GiB, then 0.5 GiB at advancing offsets.
            const std::uint32_t chunk = n > (1u << 30) ? (1u << 30) : std::uint32_t(n);
            if (!cb_.read(cb_.context, offset, buf, chunk))
                return false;
            buf += chunk;
            offset += chunk;
            n -= chunk;
        }
        return true;
    }

private:
    const TvExtractCallbacks& cb_;
};

// Forwards the extraction events to the caller's callbacks, turning each callback's zero return
// into false.
class CallbackSink : public SevenZipSink {
public:
    explicit CallbackSink(const TvExtractCallbacks& cb) : cb_(cb) {}

    void begin(const SevenZipTotals& totals) override {
        cb_.begin(cb_.context, totals.files, totals.bytes);
    }
    bool open_entry(const SevenZipEntry& e) override {
        const TvEntry t = to_abi(e);
        return cb_.open_entry(cb_.context, &t) != 0;
    }
    bool write(const std::uint8_t* data, std::size_t size) override {
        // Runs are far below 4 GiB; split anyway so the 32-bit size can never wrap.
        while (size > 0) {
            const std::uint32_t chunk = size > (1u << 30) ? (1u << 30) : std::uint32_t(size);
            if (!cb_.write(cb_.context, data, chunk))
                return false;
            data += chunk;
            size -= chunk;
        }
        return true;
    }
    bool close_entry(const SevenZipEntry& e, Status s) override {
        const TvEntry t = to_abi(e);
        // The Status is passed as its integer value; the ABI reads 0 as keep the entry and
        // non-zero as drop it.
        return cb_.close_entry(cb_.context, &t, int(s)) != 0;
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

// Every callback is checked before any is used. With one missing or a version mismatch it returns
// exit_module without a message, because message itself may be null.
extern "C" __declspec(dllexport) int __cdecl TvExtract7z(const TvExtractCallbacks* callbacks) {
    if (!callbacks || callbacks->abi_version != TV_MODULE_ABI_VERSION || !callbacks->read ||
        !callbacks->begin || !callbacks->open_entry || !callbacks->write ||
        !callbacks->close_entry || !callbacks->message)
        return exit_module;
    // Nothing thrown may cross into the caller's run time.
    try {
        CallbackReader view(*callbacks);
        SevenZipLimits limits;
        SevenZipArchive parsed;
        std::string error;
        // Parsing fills parsed within the limits. On failure its error text goes out with no
        // entry, and the status is mapped to an exit code.
        Status s = sevenzip_open(view, limits, parsed, error);
        if (s != Status::ok) {
            callbacks->message(callbacks->context, nullptr, error.c_str());
            return exit_code_for(s);
        }
        CallbackSink sink(*callbacks);
        // Listing hands over every parsed entry without decoding any data.
        if (callbacks->flags & TV_LIST_ONLY)
            return exit_code_for(sevenzip_list(parsed, sink));
        // Decoding may read through view from several threads, which the ABI allows for read only.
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
