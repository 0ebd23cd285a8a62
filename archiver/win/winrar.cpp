// WinRAR.exe: the archiver's command line. Extracts 7z archives through Formats\7z.fmt and adds
// files to ZIP archives. A GUI-subsystem program, so a hidden start never flashes a console;
// messages go to standard error when the caller attached one, and otherwise to a message box
// unless -ibck asked for no window. Exit codes are listed in status.h.
#include "command_line.h"
#include "entry_path.h"
#include "module_abi.h"
#include "module_loading.h"
#include "sevenzip.h"
#include "status.h"
#include "zip.h"

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <unordered_set>
#include <vector>

using namespace tarnvik::arc;

namespace {

// ---- messages -------------------------------------------------------------------------------

class Messages {
public:
    void set_background(bool background) noexcept { background_ = background; }

    void say(const std::wstring& text) {
        const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
        const std::wstring line = L"WinRAR: " + text + L"\r\n";
        DWORD mode = 0;
        if (err && err != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            if (GetConsoleMode(err, &mode)) {
                WriteConsoleW(err, line.data(), DWORD(line.size()), &written, nullptr);
                return;
            }
            const std::string utf8 = to_utf8(line);
            if (WriteFile(err, utf8.data(), DWORD(utf8.size()), &written, nullptr))
                return;
        }
        if (!background_)
            MessageBoxW(nullptr, text.c_str(), L"WinRAR", MB_OK | MB_ICONERROR);
    }

    static std::string to_utf8(const std::wstring& w) {
        if (w.empty())
            return {};
        const int n =
            WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr);
        std::string s(std::size_t(n), '\0');
        WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), s.data(), n, nullptr, nullptr);
        return s;
    }

    static std::wstring from_utf8(const std::string& s) {
        if (s.empty())
            return {};
        const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
        std::wstring w(std::size_t(n), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), w.data(), n);
        return w;
    }

private:
    bool background_ = false;
};

Messages g_messages;

std::wstring last_error_text(DWORD code) {
    wchar_t* buf = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
    std::wstring text = buf ? buf : L"";
    if (buf)
        LocalFree(buf);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return text + L" (error " + std::to_wstring(code) + L")";
}

// ---- handles --------------------------------------------------------------------------------

class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(HANDLE h) : h_(h) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { reset(); }

    HANDLE get() const noexcept { return h_; }
    bool valid() const noexcept { return h_ && h_ != INVALID_HANDLE_VALUE; }
    bool close() noexcept {
        const bool ok = !valid() || CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
        return ok;
    }
    void reset(HANDLE h = INVALID_HANDLE_VALUE) noexcept {
        close();
        h_ = h;
    }

private:
    HANDLE h_ = INVALID_HANDLE_VALUE;
};

// A read-only view of a whole file.
class MappedFile {
public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile() { close(); }

    void close() noexcept {
        if (view_)
            UnmapViewOfFile(view_);
        view_ = nullptr;
        size_ = 0;
        file_.close();
    }

    // Returns 0 or the Win32 error.
    DWORD open(const std::wstring& path) {
        file_.reset(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!file_.valid())
            return GetLastError();
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(file_.get(), &size))
            return GetLastError();
        if (size.QuadPart == 0)
            return 0;
        if (std::uint64_t(size.QuadPart) > SIZE_MAX)
            return ERROR_FILE_TOO_LARGE;
        FileHandle mapping(CreateFileMappingW(file_.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
        if (!mapping.get())
            return GetLastError();
        view_ = MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0);
        if (!view_)
            return GetLastError();
        size_ = std::size_t(size.QuadPart);
        return 0;
    }

    ByteView view() const noexcept { return {static_cast<const std::uint8_t*>(view_), size_}; }
    HANDLE handle() const noexcept { return file_.get(); }

private:
    FileHandle file_;
    void* view_ = nullptr;
    std::size_t size_ = 0;
};

bool is_directory(const std::wstring& path) {
    const DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Creates a folder, or accepts one that exists under any letter case (the file system matches
// names without case, so the existing spelling is kept and reused).
bool ensure_directory(const std::wstring& path) {
    if (CreateDirectoryW(path.c_str(), nullptr))
        return true;
    return GetLastError() == ERROR_ALREADY_EXISTS && is_directory(path);
}

// Creates every missing folder of path, which may be relative.
bool ensure_directories(const std::wstring& path) {
    std::size_t pos = 0;
    for (;;) {
        pos = path.find_first_of(L"\\/", pos);
        const std::wstring part = path.substr(0, pos);
        // Skip a drive ("C:"), a root, and "." or ".." steps of the given destination.
        const bool skip =
            part.empty() || (part.size() == 2 && part[1] == L':') || part.back() == L'.';
        if (!skip && !ensure_directory(part))
            return false;
        if (pos == std::wstring::npos)
            return true;
        ++pos;
    }
}

// ---- extraction -----------------------------------------------------------------------------

class ExtractTarget {
public:
    ExtractTarget(std::wstring dest, bool overwrite, bool test)
        : dest_(std::move(dest)), overwrite_(overwrite), test_(test) {
        if (dest_.empty())
            dest_ = L".\\";
        if (dest_.back() != L'\\' && dest_.back() != L'/')
            dest_ += L'\\';
    }

    bool prepare() {
        if (test_ || ensure_directories(dest_.substr(0, dest_.size() - 1)))
            return true;
        g_messages.say(L"cannot create " + dest_ + L": " + last_error_text(GetLastError()));
        write_failed_ = true;
        return false;
    }

    int entry(const TvEntry& e, const std::uint8_t* data, std::uint64_t size) {
        if (test_)
            return 1;
        std::wstring name(reinterpret_cast<const wchar_t*>(e.name), e.name_length);
        // The modules check names already; checking again here keeps this program safe with any
        // module beside it.
        if (!is_safe_entry_path(std::u16string_view(e.name, e.name_length))) {
            g_messages.say(L"unsafe path refused: " + name);
            write_failed_ = true;
            return 0;
        }
        for (wchar_t& c : name)
            if (c == L'/')
                c = L'\\';
        while (!name.empty() && name.back() == L'\\')
            name.pop_back();
        const std::wstring path = dest_ + name;
        if (!make_parents(name)) {
            fail(name, L"cannot create its folder");
            return 1;
        }
        if (e.is_dir) {
            if (!ensure_directory(path)) {
                fail(name, L"cannot create folder");
                return 1;
            }
            if (e.has_mtime)
                dir_times_.emplace_back(path, e.mtime);
            return 1;
        }
        write_file(e, name, path, data, size);
        return 1;
    }

    void message(const TvEntry* e, const char* text) {
        std::wstring line = Messages::from_utf8(text);
        if (e)
            line = std::wstring(reinterpret_cast<const wchar_t*>(e->name), e->name_length) + L": " +
                   line;
        g_messages.say(line);
    }

    // Folder times last: creating their files changed them.
    void finish() {
        for (auto it = dir_times_.rbegin(); it != dir_times_.rend(); ++it) {
            FileHandle h(CreateFileW(it->first.c_str(), FILE_WRITE_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr));
            const FILETIME ft = to_filetime(it->second);
            if (!h.valid() || !SetFileTime(h.get(), nullptr, nullptr, &ft))
                warning_ = true;
        }
    }

    bool write_failed() const noexcept { return write_failed_; }
    bool warning() const noexcept { return warning_; }

private:
    static FILETIME to_filetime(std::uint64_t t) noexcept {
        return FILETIME{DWORD(t), DWORD(t >> 32)};
    }

    void fail(const std::wstring& name, const std::wstring& why) {
        g_messages.say(name + L": " + why);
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

    void write_file(const TvEntry& e, const std::wstring& name, const std::wstring& path,
                    const std::uint8_t* data, std::uint64_t size) {
        if (!overwrite_ && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            return;
        FileHandle h(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!h.valid() && GetLastError() == ERROR_ACCESS_DENIED) {
            // A read-only, hidden or system file refuses CREATE_ALWAYS; overwriting was asked.
            const DWORD a = GetFileAttributesW(path.c_str());
            if (a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY) &&
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL))
                h.reset(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        }
        if (!h.valid()) {
            fail(name, L"cannot create file: " + last_error_text(GetLastError()));
            return;
        }
        while (size > 0) {
            const DWORD chunk = size > (1u << 30) ? DWORD(1u << 30) : DWORD(size);
            DWORD written = 0;
            if (!WriteFile(h.get(), data, chunk, &written, nullptr) || written != chunk) {
                const DWORD err = GetLastError();
                h.close();
                DeleteFileW(path.c_str());
                fail(name, L"write error: " + last_error_text(err));
                return;
            }
            data += chunk;
            size -= chunk;
        }
        if (e.has_mtime) {
            const FILETIME ft = to_filetime(e.mtime);
            if (!SetFileTime(h.get(), nullptr, nullptr, &ft))
                warning_ = true;
        }
        if (!h.close()) {
            fail(name, L"write error: " + last_error_text(GetLastError()));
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
    bool test_;
    bool write_failed_ = false;
    bool warning_ = false;
    std::unordered_set<std::wstring> made_;
    std::vector<std::pair<std::wstring, std::uint64_t>> dir_times_;
};

int __cdecl on_entry(void* ctx, const TvEntry* e, const std::uint8_t* data, std::uint64_t size) {
    return static_cast<ExtractTarget*>(ctx)->entry(*e, data, size);
}

void __cdecl on_message(void* ctx, const TvEntry* e, const char* text) {
    static_cast<ExtractTarget*>(ctx)->message(e, text);
}

int extract(const Command<std::wstring>& cmd) {
    MappedFile archive;
    if (const DWORD err = archive.open(cmd.archive)) {
        g_messages.say(L"cannot open " + cmd.archive + L": " + last_error_text(err));
        return exit_open;
    }
    if (!is_7z_signature(archive.view())) {
        std::string ignored;
        ZipDirectory dir;
        const bool zip = zip_read_directory(archive.view(), dir, ignored) != Status::not_archive;
        g_messages.say(cmd.archive + (zip ? L": extracting ZIP archives is not supported"
                                          : L": not a 7z archive"));
        return zip ? exit_unsupported : exit_not_archive;
    }

    const std::wstring module_path = module_folder(nullptr) + L"Formats\\7z.fmt";
    const LibraryGuard module{module_path};
    if (!module.h) {
        g_messages.say(L"cannot load " + module_path + L": " + last_error_text(GetLastError()));
        return exit_module;
    }
    const auto format_extract = reinterpret_cast<TvFormatExtractFn>(
        reinterpret_cast<void*>(GetProcAddress(module.h, "TvFormatExtract")));
    if (!format_extract) {
        g_messages.say(module_path + L" is not a 7z format module");
        return exit_module;
    }

    ExtractTarget target(cmd.op == 't' ? std::wstring() : cmd.target, cmd.overwrite, cmd.op == 't');
    if (!target.prepare())
        return exit_write;
    const TvExtractCallbacks callbacks{TV_MODULE_ABI_VERSION, &target, on_entry, on_message};
    const int rc = format_extract(archive.view().data, archive.view().size, &callbacks);
    target.finish();
    if (rc != exit_ok)
        return rc;
    if (target.write_failed())
        return exit_write;
    return target.warning() ? exit_warning : exit_ok;
}

// ---- adding to a ZIP archive ----------------------------------------------------------------

class HandleSink : public ByteSink {
public:
    explicit HandleSink(HANDLE h) : h_(h) {}
    bool write(const std::uint8_t* p, std::size_t n) override {
        while (n > 0) {
            const DWORD chunk = n > (1u << 30) ? DWORD(1u << 30) : DWORD(n);
            DWORD written = 0;
            if (!WriteFile(h_, p, chunk, &written, nullptr) || written != chunk)
                return false;
            p += chunk;
            n -= chunk;
        }
        return true;
    }

private:
    HANDLE h_;
};

int add(const Command<std::wstring>& cmd) {
    std::string name;
    if (!zip_entry_name(Messages::to_utf8(cmd.target), name)) {
        g_messages.say(L"cannot store " + cmd.target + L" under a relative name");
        return exit_usage;
    }
    MappedFile input;
    if (is_directory(cmd.target)) {
        g_messages.say(cmd.target + L" is a folder; only files can be added");
        return exit_open;
    }
    if (const DWORD err = input.open(cmd.target)) {
        g_messages.say(L"cannot open " + cmd.target + L": " + last_error_text(err));
        return exit_open;
    }
    MappedFile old;
    const bool exists = GetFileAttributesW(cmd.archive.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (exists) {
        if (const DWORD err = old.open(cmd.archive)) {
            g_messages.say(L"cannot open " + cmd.archive + L": " + last_error_text(err));
            return exit_open;
        }
        if (old.view().size == 0) {
            g_messages.say(cmd.archive + L": not a ZIP archive; left unchanged");
            return exit_not_archive;
        }
    }

    ZipNewFile nf;
    nf.name = name;
    nf.data = input.view();
    FILETIME mtime{}, local{};
    WORD date = 0, time = 0;
    if (GetFileTime(input.handle(), nullptr, nullptr, &mtime) &&
        FileTimeToLocalFileTime(&mtime, &local) && FileTimeToDosDateTime(&local, &date, &time)) {
        nf.dos_date = date;
        nf.dos_time = time;
    }

    // Write the new archive beside the old one and swap it in, so a failure leaves the old
    // archive as it was.
    const std::wstring tmp = cmd.archive + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    FileHandle out(CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out.valid()) {
        g_messages.say(L"cannot create " + tmp + L": " + last_error_text(GetLastError()));
        return exit_write;
    }
    HandleSink sink(out.get());
    std::string error;
    const Status s = zip_add(old.view(), nf, sink, error);
    DWORD err = s == Status::io_error ? GetLastError() : 0;
    bool ok = s == Status::ok && FlushFileBuffers(out.get());
    if (s == Status::ok && !ok)
        err = GetLastError();
    ok = out.close() && ok;
    old.close(); // a mapped file cannot be replaced
    if (ok && !MoveFileExW(tmp.c_str(), cmd.archive.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        err = GetLastError();
        ok = false;
    }
    if (!ok) {
        DeleteFileW(tmp.c_str());
        std::wstring why =
            error.empty() ? Messages::from_utf8(status_text(s)) : Messages::from_utf8(error);
        if (err)
            why += L": " + last_error_text(err);
        g_messages.say(cmd.archive + L": " + why + L"; left unchanged");
        return s == Status::ok || s == Status::io_error ? exit_write : exit_code_for(s);
    }
    return exit_ok;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::vector<std::wstring> args;
    for (int i = 1; argv && i < argc; ++i)
        args.emplace_back(argv[i]);
    if (argv)
        LocalFree(argv);

    Command<std::wstring> cmd;
    std::string error;
    const bool parsed = parse_command(args, cmd, error);
    g_messages.set_background(cmd.background);
    if (!parsed) {
        g_messages.say(Messages::from_utf8(error) + L"\r\n" + Messages::from_utf8(usage_text()));
        return exit_usage;
    }
    return cmd.op == 'a' ? add(cmd) : extract(cmd);
}
