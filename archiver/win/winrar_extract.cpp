// WinRAR x and t: hands the archive to Formats\7z.fmt and writes what comes back under the
// destination. Each file is written to a temporary name beside its target and moved over the
// target only once complete, so a full disk, a failed write or a kill never costs the file that
// was there before.
#include "winrar.h"

#include "entry_path.h"
#include "module_abi.h"
#include "module_loading.h"
#include "progress.h"
#include "sevenzip.h"
#include "zip.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tarnvik::arc {
namespace {

FILETIME to_filetime(std::uint64_t t) noexcept {
    return FILETIME{DWORD(t), DWORD(t >> 32)};
}

// Writes whole lines to standard output (a pipe the caller passed, a file or a console) with
// WriteFile, unbuffered, so each line is there as soon as it is written. A failed write (nobody
// reads any more) ends the output, never the extraction.
class StdOutput {
public:
    explicit StdOutput(bool enabled)
        : handle_(enabled ? GetStdHandle(STD_OUTPUT_HANDLE) : nullptr) {}

    void write(const std::string& text) {
        if (!handle_ || handle_ == INVALID_HANDLE_VALUE)
            return;
        const char* p = text.data();
        std::size_t left = text.size();
        while (left > 0) {
            const DWORD chunk = left > (1u << 20) ? DWORD(1u << 20) : DWORD(left);
            DWORD written = 0;
            if (!WriteFile(handle_, p, chunk, &written, nullptr) || written == 0) {
                handle_ = nullptr;
                return;
            }
            p += written;
            left -= written;
        }
    }

private:
    HANDLE handle_;
};

class ExtractTarget {
public:
    enum class Mode { extract, test, list };

    ExtractTarget(std::wstring dest, bool overwrite, Mode mode, bool progress)
        : dest_(std::move(dest)), overwrite_(overwrite), mode_(mode), test_(mode != Mode::extract),
          out_(progress || mode == Mode::list) {
        if (dest_.empty())
            dest_ = L".\\";
        if (dest_.back() != L'\\' && dest_.back() != L'/')
            dest_ += L'\\';
    }

    bool prepare() {
        if (test_ || ensure_directories(dest_.substr(0, dest_.size() - 1)))
            return true;
        say(L"cannot create " + dest_ + L": " + error_text(GetLastError()));
        write_failed_ = true;
        return false;
    }

    void begin(std::uint64_t files, std::uint64_t bytes) {
        progress_.start(files, bytes);
        out_.write(progress_.line());
    }

    int entry(const TvEntry& e, const std::uint8_t* data, std::uint64_t size) {
        if (mode_ == Mode::list)
            return list(e);
        if (!test_)
            write_entry(e, data, size);
        if (!e.is_dir) {
            progress_.file_done(size);
            out_.write(progress_.line());
        }
        return 1;
    }

    // The listing, printed whole once the module has checked every name.
    void print_listing() { out_.write(listing_); }

    void message(const TvEntry* e, const char* text) {
        std::wstring line = from_utf8(text);
        if (e)
            line = std::wstring(reinterpret_cast<const wchar_t*>(e->name), e->name_length) + L": " +
                   line;
        say(line);
    }

    // Folder times last: creating their files changed them.
    void finish() {
        for (auto it = dir_times_.rbegin(); it != dir_times_.rend(); ++it) {
            const UniqueFile h(CreateFileW(it->first.c_str(), FILE_WRITE_ATTRIBUTES,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
            const FILETIME ft = to_filetime(it->second);
            if (!h || !SetFileTime(h.get(), nullptr, nullptr, &ft))
                warning_ = true;
        }
    }

    bool write_failed() const noexcept { return write_failed_; }
    bool warning() const noexcept { return warning_; }
    bool bad_name() const noexcept { return bad_name_; }

private:
    int list(const TvEntry& e) {
        const std::u16string path =
            extraction_path(std::u16string_view(e.name, e.name_length), u'\\');
        std::string line;
        if (!utf16_to_utf8(path, line)) {
            message(&e, "name is not valid Unicode");
            bad_name_ = true;
            return 0;
        }
        listing_ += line;
        if (e.is_dir)
            listing_ += '\\';
        listing_ += '\n';
        return 1;
    }

    void write_entry(const TvEntry& e, const std::uint8_t* data, std::uint64_t size) {
        const std::u16string_view raw(e.name, e.name_length);
        // The modules check names already; checking again here keeps this program safe with any
        // module beside it.
        if (!is_safe_entry_path(raw)) {
            fail(std::wstring(raw.begin(), raw.end()), L"unsafe path refused");
            return;
        }
        const std::u16string rel = extraction_path(raw, u'\\');
        const std::wstring name(rel.begin(), rel.end());
        const std::wstring path = dest_ + name;
        if (!make_parents(name)) {
            fail(name, L"cannot create its folder");
            return;
        }
        if (e.is_dir) {
            if (!ensure_directory(path)) {
                fail(name, L"cannot create folder");
                return;
            }
            if (e.has_mtime)
                dir_times_.emplace_back(path, e.mtime);
            return;
        }
        write_file(e, name, path, data, size);
    }

    void fail(const std::wstring& name, const std::wstring& why) {
        say(name + L": " + why);
        write_failed_ = true;
    }

    bool make_parents(const std::wstring& name) {
        for (std::size_t pos = name.find(L'\\'); pos != std::wstring::npos;
             pos = name.find(L'\\', pos + 1)) {
            const std::wstring dir = dest_ + name.substr(0, pos);
            if (made_.count(dir))
                continue;
            if (!ensure_directory(dir))
                return false;
            made_.insert(dir);
        }
        return true;
    }

    // A new file beside path that no one else uses; tmp receives its name.
    UniqueFile create_temporary(const std::wstring& path, std::wstring& tmp) {
        const std::wstring stem = path + L".tv" + std::to_wstring(GetCurrentProcessId()) + L"-";
        for (int attempt = 0; attempt < 100; ++attempt) {
            tmp = stem + std::to_wstring(temp_serial_++) + L".tmp";
            UniqueFile h(CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
            if (h || GetLastError() != ERROR_FILE_EXISTS)
                return h;
        }
        return UniqueFile();
    }

    // Moves the complete temporary file over path. A read-only, hidden or system target
    // refuses the move; overwriting was asked, so its attributes are cleared for the move and
    // put back if the move still fails. Returns 0 or the Win32 error.
    static DWORD replace(const std::wstring& tmp, const std::wstring& path, DWORD old_attrib) {
        constexpr DWORD kFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
        if (MoveFileExW(tmp.c_str(), path.c_str(), kFlags))
            return 0;
        DWORD err = GetLastError();
        constexpr DWORD kProtecting =
            FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
        if (err != ERROR_ACCESS_DENIED || old_attrib == INVALID_FILE_ATTRIBUTES ||
            !(old_attrib & kProtecting) || !SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL))
            return err;
        if (MoveFileExW(tmp.c_str(), path.c_str(), kFlags))
            return 0;
        err = GetLastError();
        SetFileAttributesW(path.c_str(), old_attrib);
        return err;
    }

    void write_file(const TvEntry& e, const std::wstring& name, const std::wstring& path,
                    const std::uint8_t* data, std::uint64_t size) {
        const DWORD old_attrib = GetFileAttributesW(path.c_str());
        const bool exists = old_attrib != INVALID_FILE_ATTRIBUTES;
        if (exists && !overwrite_)
            return;
        if (exists && (old_attrib & FILE_ATTRIBUTE_DIRECTORY)) {
            fail(name, L"a folder of that name is in the way");
            return;
        }
        std::wstring tmp;
        UniqueFile h = create_temporary(path, tmp);
        if (!h) {
            fail(name, L"cannot create file: " + error_text(GetLastError()));
            return;
        }
        DWORD err = 0;
        // In runs, so that progress moves within a large file.
        while (size > 0 && err == 0) {
            const DWORD chunk = DWORD(std::min<std::uint64_t>(size, ExtractProgress::kStep));
            DWORD written = 0;
            if (!WriteFile(h.get(), data, chunk, &written, nullptr) || written != chunk)
                err = GetLastError() ? GetLastError() : ERROR_DISK_FULL;
            data += chunk;
            size -= chunk;
            if (err == 0 && progress_.wrote(chunk))
                out_.write(progress_.line());
        }
        if (err == 0 && e.has_mtime) {
            const FILETIME ft = to_filetime(e.mtime);
            if (!SetFileTime(h.get(), nullptr, nullptr, &ft))
                warning_ = true;
        }
        // An existing file is replaced only once the new data is on the disk.
        if (err == 0 && exists && !FlushFileBuffers(h.get()))
            err = GetLastError();
        if (!h.close() && err == 0)
            err = GetLastError();
        if (err == 0)
            err = replace(tmp, path, old_attrib);
        if (err != 0) {
            DeleteFileW(tmp.c_str());
            fail(name, L"write error: " + error_text(err));
            return;
        }
        if (e.has_attrib) {
            const DWORD keep = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                               FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
            const DWORD a = e.attrib & keep;
            if (!SetFileAttributesW(path.c_str(), a ? a : FILE_ATTRIBUTE_NORMAL))
                warning_ = true;
        }
    }

    std::wstring dest_;
    bool overwrite_;
    Mode mode_;
    bool test_;
    StdOutput out_;
    ExtractProgress progress_;
    std::string listing_;
    bool bad_name_ = false;
    bool write_failed_ = false;
    bool warning_ = false;
    unsigned temp_serial_ = 0;
    std::unordered_set<std::wstring> made_;
    std::vector<std::pair<std::wstring, std::uint64_t>> dir_times_;
};

void __cdecl on_begin(void* ctx, std::uint64_t files, std::uint64_t bytes) {
    static_cast<ExtractTarget*>(ctx)->begin(files, bytes);
}

int __cdecl on_entry(void* ctx, const TvEntry* e, const std::uint8_t* data, std::uint64_t size) {
    return static_cast<ExtractTarget*>(ctx)->entry(*e, data, size);
}

void __cdecl on_message(void* ctx, const TvEntry* e, const char* text) {
    static_cast<ExtractTarget*>(ctx)->message(e, text);
}

} // namespace

int extract(const Command<std::wstring>& cmd) {
    MappedFile archive;
    if (const DWORD err = archive.open(cmd.archive)) {
        say(L"cannot open " + cmd.archive + L": " + error_text(err));
        return exit_open;
    }
    if (!is_7z_signature(archive.view())) {
        std::string ignored;
        ZipDirectory dir;
        const bool zip = zip_read_directory(archive.view(), dir, ignored) != Status::not_archive;
        say(cmd.archive +
            (zip ? L": extracting ZIP archives is not supported" : L": not a 7z archive"));
        return zip ? exit_unsupported : exit_not_archive;
    }

    const std::wstring module_path = module_folder(nullptr) + L"Formats\\7z.fmt";
    const UniqueModule module = load_module(module_path);
    if (!module) {
        say(L"cannot load " + module_path + L": " + error_text(GetLastError()));
        return exit_module;
    }
    const auto format_extract = reinterpret_cast<TvFormatExtractFn>(
        reinterpret_cast<void*>(GetProcAddress(module.get(), "TvFormatExtract")));
    if (!format_extract) {
        say(module_path + L" is not a 7z format module");
        return exit_module;
    }

    const ExtractTarget::Mode mode = cmd.op == 'x'   ? ExtractTarget::Mode::extract
                                     : cmd.op == 't' ? ExtractTarget::Mode::test
                                                     : ExtractTarget::Mode::list;
    ExtractTarget target(mode == ExtractTarget::Mode::extract ? cmd.target : std::wstring(),
                         cmd.overwrite, mode, cmd.progress);
    if (!target.prepare())
        return exit_write;
    const TvExtractCallbacks callbacks{TV_MODULE_ABI_VERSION,
                                       mode == ExtractTarget::Mode::list ? TV_LIST_ONLY : 0u,
                                       &target,
                                       on_begin,
                                       on_entry,
                                       on_message};
    const int rc = format_extract(archive.view().data, archive.view().size, &callbacks);
    if (mode == ExtractTarget::Mode::list) {
        if (target.bad_name())
            return exit_fatal;
        if (rc != exit_ok)
            return rc;
        target.print_listing();
        return exit_ok;
    }
    target.finish();
    if (rc != exit_ok)
        return rc;
    if (target.write_failed())
        return exit_write;
    return target.warning() ? exit_warning : exit_ok;
}

} // namespace tarnvik::arc
