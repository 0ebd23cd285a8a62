// 7z extraction: every entry of a parsed archive, in archive order, handed to a sink with the
// bytes of its file.
#include "sevenzip.h"

#include "crc32.h"
#include "entry_path.h"

namespace tarnvik::arc {

Status sevenzip_extract(ByteView archive, const SevenZipArchive& a, const SevenZipLimits& limits,
                        SevenZipSink& sink) {
    for (const SevenZipEntry& e : a.entries) {
        if (!e.is_anti && !is_safe_entry_path(e.name)) {
            sink.failed(&e, Status::unsafe_name, "unsafe path refused; nothing extracted");
            return Status::unsafe_name;
        }
    }

    Status first = Status::ok;
    FolderBuffer buf;
    std::size_t current = SIZE_MAX;
    bool current_ok = false;
    for (const SevenZipEntry& e : a.entries) {
        if (e.is_anti)
            continue;
        if (!e.has_stream) {
            if (!sink.entry(e, nullptr, 0))
                return first != Status::ok ? first : Status::io_error;
            continue;
        }
        if (e.folder >= a.folders.size()) {
            sink.failed(&e, Status::data_error, "file lies outside the folder list");
            if (first == Status::ok)
                first = Status::data_error;
            continue;
        }
        if (e.folder != current) {
            current = e.folder;
            buf = {};
            std::string why;
            const Status s = sevenzip_decode_folder(archive, a.folders[current], limits, buf, why);
            current_ok = s == Status::ok;
            if (!current_ok) {
                sink.failed(&e, s, why);
                if (first == Status::ok)
                    first = s;
            }
        }
        if (!current_ok)
            continue;
        if (e.offset > buf.size || e.size > buf.size - e.offset) {
            sink.failed(&e, Status::data_error, "file lies outside its folder");
            if (first == Status::ok)
                first = Status::data_error;
            continue;
        }
        const std::uint8_t* data = buf.data.get() + e.offset;
        if (e.has_crc && crc32(data, std::size_t(e.size)) != e.crc) {
            sink.failed(&e, Status::crc_mismatch, "CRC error; file not written");
            if (first == Status::ok)
                first = Status::crc_mismatch;
            continue;
        }
        if (!sink.entry(e, data, std::size_t(e.size)))
            return first != Status::ok ? first : Status::io_error;
    }
    return first;
}

} // namespace tarnvik::arc
