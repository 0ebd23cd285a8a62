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

// Splits the 64-bit count into its halves, low first: 0x0000000100000002 becomes low 2, high 1.
FILETIME to_filetime(std::uint64_t t) noexcept {
    return FILETIME{DWORD(t), DWORD(t >> 32)};
}

// Writes whole lines to standard output (a pipe the caller passed, a file or a console) with
// WriteFile, unbuffered, so each line is there as soon as it is written. A failed write (nobody
// reads any more) ends the output, never the extraction.
class StdOutput {
public:
    // When disabled the handle is null, so every write returns at once.
    explicit StdOutput(bool enabled)
        : handle_(enabled ? GetStdHandle(STD_OUTPUT_HANDLE) : nullptr) {}

    // Writes in pieces of at most 1 MiB and advances by what was actually written, so a partial
    // write continues where it stopped. On failure the handle is dropped, and every later call
    // does nothing.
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

// The context behind the ABI callbacks. It holds the state of one open entry at a time, relying on
// the ABI order of open_entry, write, then close_entry. Failures are recorded in its flags instead
// of stopping the module.
class ExtractTarget {
public:
    enum class Mode { extract, test, list };

    // The destination always ends in a separator, and an empty one becomes ".\". Test and list
    // modes both count as test_. Output is on for progress or for a listing.
    ExtractTarget(ArchiveFile& archive, std::wstring dest, bool overwrite, Mode mode, bool progress)
        : archive_(archive), dest_(std::move(dest)), overwrite_(overwrite), mode_(mode),
          test_(mode != Mode::extract), out_(progress || mode == Mode::list) {
        if (dest_.empty())
            dest_ = L".\\";
        if (dest_.back() != L'\\' && dest_.back() != L'/')
            dest_ += L'\\';
    }

    ExtractTarget(const ExtractTarget&) = delete;
    ExtractTarget& operator=(const ExtractTarget&) = delete;
    // A temporary file left open when the module stops mid-entry is deleted here.
    ~ExtractTarget() { discard(); }

    ArchiveFile& archive() const noexcept { return archive_; }

    // Test and list modes create nothing. Otherwise the destination is created without its
    // trailing separator. A failure marks the run as a write failure, and the message uses the
    // last Win32 error.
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

    // In list mode it returns list's result, so a bad name stops the module. Every other path
    // returns 1 even when the target could not be opened; that failure is already recorded and the
    // module goes on to the next entry.
    int open_entry(const TvEntry& e) {
        if (mode_ == Mode::list)
            return list(e);
        if (!test_)
            open_target(e);
        return 1;
    }

    // Data reaches disk only while a temporary file is open; skipped entries, test mode and
    // entries after a failed write have none. Progress counts the bytes either way. A short write
    // with no Win32 error is reported as a full disk. After discard, the rest of the entry's runs
    // are only counted.
    int write(const std::uint8_t* data, std::uint32_t size) {
        if (file_) {
            DWORD written = 0;
            if (!WriteFile(file_.get(), data, size, &written, nullptr) || written != size) {
                write_error_ = GetLastError() ? GetLastError() : ERROR_DISK_FULL;
                discard();
            }
        }
        if (progress_.wrote(size))
            out_.write(progress_.line());
        return 1;
    }

    // An entry is committed only when the module reported status 0 and its file is still open. A
    // write error is reported here once, and a non-zero module status adds no message here.
    // discard then cleans up on every path. Folders are left out of file_done, matching begin's
    // file count.
    int close_entry(const TvEntry& e, int status) {
        if (mode_ == Mode::list)
            return 1;
        if (status == 0 && file_)
            commit(e);
        else if (write_error_ != 0)
            fail(name_, L"write error: " + error_text(write_error_));
        discard();
        write_error_ = 0;
        if (!e.is_dir) {
            progress_.file_done(e.size);
            out_.write(progress_.line());
        }
        return 1;
    }

    // The listing, printed whole once the module has checked every name.
    void print_listing() { out_.write(listing_); }

    // Names are not terminated, so the entry's length is used.
    void message(const TvEntry* e, const char* text) {
        std::wstring line = from_utf8(text);
        if (e)
            line = std::wstring(reinterpret_cast<const wchar_t*>(e->name), e->name_length) + L": " +
                   line;
        say(line);
    }

    // Folder times last: creating their files changed them.
    void finish() {
        // Walks the recorded folders from last to first. A folder that cannot be opened or stamped
        // is only a warning; FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder.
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
    // Collects lines in memory, with a trailing '\' on folders. A name that is not valid Unicode
    // returns 0, which stops the module; bad_name_ then keeps the listing from being printed.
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

    // Creates a folder entry, or the temporary file a file entry's data goes to (file_).
    void open_target(const TvEntry& e) {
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
        // Every parent under dest_ must exist before the folder or file itself is created.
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
        const DWORD old_attrib = GetFileAttributesW(path.c_str());
        const bool exists = old_attrib != INVALID_FILE_ATTRIBUTES;
        // An existing file without overwrite is skipped silently: file_ stays empty, so its data
        // is dropped and no failure is counted.
        if (exists && !overwrite_)
            return;
        if (exists && (old_attrib & FILE_ATTRIBUTE_DIRECTORY)) {
            fail(name, L"a folder of that name is in the way");
            return;
        }
        // tmp_ is cleared on failure so that discard has no name to delete.
        file_ = create_temporary(path, tmp_);
        if (!file_) {
            fail(name, L"cannot create file: " + error_text(GetLastError()));
            tmp_.clear();
            return;
        }
        // Remembered for commit, which runs only while file_ is open, so these always belong to
        // the current entry.
        name_ = name;
        path_ = path;
        old_attrib_ = old_attrib;
    }

    // The complete file goes over its target; an existing file is replaced only once the new
    // data is on the disk.
    void commit(const TvEntry& e) {
        // The time is set before the handle closes, because the handle is needed for it. Flushing
        // happens only when an existing file will be replaced, since that is the only case with
        // old data to lose. A close error counts like a flush error. On any error the temporary
        // file is deleted and the target is left as it was.
        DWORD err = 0;
        if (e.has_mtime) {
            const FILETIME ft = to_filetime(e.mtime);
            if (!SetFileTime(file_.get(), nullptr, nullptr, &ft))
                warning_ = true;
        }
        if (old_attrib_ != INVALID_FILE_ATTRIBUTES && !FlushFileBuffers(file_.get()))
            err = GetLastError();
        if (!file_.close() && err == 0)
            err = GetLastError();
        if (err == 0)
            err = replace(tmp_, path_, old_attrib_);
        if (err != 0) {
            DeleteFileW(tmp_.c_str());
            tmp_.clear();
            fail(name_, L"write error: " + error_text(err));
            return;
        }
        tmp_.clear();
        if (e.has_attrib) {
            // Only these four bits are applied. An entry whose attributes hold none of them, only
            // the directory bit for example, gets FILE_ATTRIBUTE_NORMAL.
            const DWORD keep = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                               FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
            const DWORD a = e.attrib & keep;
            if (!SetFileAttributesW(path_.c_str(), a ? a : FILE_ATTRIBUTE_NORMAL))
                warning_ = true;
        }
    }

    // Drops the temporary file of an entry that is not to be kept.
    void discard() noexcept {
        // noexcept so the destructor can use it. After a commit, tmp_ is already empty, so only
        // the close runs.
        file_.close();
        if (!tmp_.empty()) {
            DeleteFileW(tmp_.c_str());
            tmp_.clear();
        }
    }

    void fail(const std::wstring& name, const std::wstring& why) {
        say(name + L": " + why);
        write_failed_ = true;
    }

    // For "a\b\c.txt" it ensures dest\a, then dest\a\b. made_ skips folders already created in
    // this run.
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
        // The name is "<path>.tv<pid>-<n>.tmp". CREATE_NEW never reuses an existing file. Only
        // ERROR_FILE_EXISTS moves on to the next serial, up to 100 tries; any other error returns
        // the empty handle at once. temp_serial_ keeps counting across entries.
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
        // The retry happens only for access denied on a target that existed with a protecting bit.
        // If clearing its attributes fails, the first error is returned.
        if (err != ERROR_ACCESS_DENIED || old_attrib == INVALID_FILE_ATTRIBUTES ||
            !(old_attrib & kProtecting) || !SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL))
            return err;
        if (MoveFileExW(tmp.c_str(), path.c_str(), kFlags))
            return 0;
        err = GetLastError();
        // The move failed again, so the target gets its old attributes back.
        SetFileAttributesW(path.c_str(), old_attrib);
        return err;
    }

    ArchiveFile& archive_;
    std::wstring dest_;
    bool overwrite_;
    Mode mode_;
    // The file being written: its temporary (file_ open on tmp_) and its target.
    UniqueFile file_;
    std::wstring tmp_;
    std::wstring name_;
    std::wstring path_;
    // INVALID_FILE_ATTRIBUTES means no target existed before this entry.
    DWORD old_attrib_ = INVALID_FILE_ATTRIBUTES;
    // The first failed write of the current entry; it is reset in close_entry.
    DWORD write_error_ = 0;
    bool test_;
    StdOutput out_;
    ExtractProgress progress_;
    std::string listing_;
    bool bad_name_ = false;
    bool write_failed_ = false;
    bool warning_ = false;
    // Never reset, so temporary names stay distinct within the run.
    unsigned temp_serial_ = 0;
    std::unordered_set<std::wstring> made_;
    // Folder paths with their times in archive order, applied by finish.
    std::vector<std::pair<std::wstring, std::uint64_t>> dir_times_;
};

void __cdecl on_begin(void* ctx, std::uint64_t files, std::uint64_t bytes) {
    static_cast<ExtractTarget*>(ctx)->begin(files, bytes);
}

int __cdecl on_open_entry(void* ctx, const TvEntry* e) {
    return static_cast<ExtractTarget*>(ctx)->open_entry(*e);
}

int __cdecl on_write(void* ctx, const std::uint8_t* data, std::uint32_t size) {
    return static_cast<ExtractTarget*>(ctx)->write(data, size);
}

int __cdecl on_close_entry(void* ctx, const TvEntry* e, int status) {
    return static_cast<ExtractTarget*>(ctx)->close_entry(*e, status);
}

// May run on several threads at once; ArchiveFile reads at an offset without a shared file
// pointer.
int __cdecl on_read(void* ctx, std::uint64_t offset, std::uint8_t* buf, std::uint32_t size) {
    return static_cast<ExtractTarget*>(ctx)->archive().read(offset, buf, size) ? 1 : 0;
}

void __cdecl on_message(void* ctx, const TvEntry* e, const char* text) {
    static_cast<ExtractTarget*>(ctx)->message(e, text);
}

} // namespace

int extract(const Command<std::wstring>& cmd) {
    ArchiveFile archive;
    if (const DWORD err = archive.open(cmd.archive)) {
        say(L"cannot open " + cmd.archive + L": " + error_text(err));
        return exit_open;
    }
    std::uint8_t head[6] = {};
    // The signature is checked before loading any module. When it fails, the ZIP probe only
    // decides which message to show.
    if (archive.size() < sizeof head || !archive.read(0, head, sizeof head) ||
        !is_7z_signature({head, sizeof head})) {
        // Only to say what it is instead.
        std::string ignored;
        ZipDirectory dir;
        const bool zip = zip_read_directory(archive, dir, ignored) != Status::not_archive;
        say(cmd.archive +
            (zip ? L": extracting ZIP archives is not supported" : L": not a 7z archive"));
        return zip ? exit_unsupported : exit_not_archive;
    }

    // module_folder(nullptr) is the folder of WinRAR.exe itself.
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

    // 'x' extracts, 't' tests, and any other operation lists.
    const ExtractTarget::Mode mode = cmd.op == 'x'   ? ExtractTarget::Mode::extract
                                     : cmd.op == 't' ? ExtractTarget::Mode::test
                                                     : ExtractTarget::Mode::list;
    // Only extraction gets a destination; the others get ".\", which prepare never creates.
    ExtractTarget target(archive,
                         mode == ExtractTarget::Mode::extract ? cmd.target : std::wstring(),
                         cmd.overwrite, mode, cmd.progress);
    if (!target.prepare())
        return exit_write;
    // Positional, so the order must match TvExtractCallbacks field for field.
    const TvExtractCallbacks callbacks{TV_MODULE_ABI_VERSION,
                                       mode == ExtractTarget::Mode::list ? TV_LIST_ONLY : 0u,
                                       &target,
                                       archive.size(),
                                       on_read,
                                       on_begin,
                                       on_open_entry,
                                       on_write,
                                       on_close_entry,
                                       on_message};
    const int rc = format_extract(&callbacks);
    // A bad name takes priority over the module's code, and the listing is printed only after a
    // fully successful run.
    if (mode == ExtractTarget::Mode::list) {
        if (target.bad_name())
            return exit_fatal;
        if (rc != exit_ok)
            return rc;
        target.print_listing();
        return exit_ok;
    }
    // Runs even when the module failed, so folders already made still get their times. The exit
    // code then goes by the module's code first, then write failures, then warnings.
    target.finish();
    if (rc != exit_ok)
        return rc;
    if (target.write_failed())
        return exit_write;
    return target.warning() ? exit_warning : exit_ok;
}

} // namespace tarnvik::arc
