// WinRAR a: adds one file to a ZIP archive, creating the archive when it is missing. The new
// archive is written beside the old one, copied through a bounded buffer, and moved over it
// only once complete and flushed, so a failure leaves the old archive as it was.
#include "winrar.h"

#include "zip.h"

namespace tarnvik::arc {
namespace {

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

} // namespace

int add(const Command<std::wstring>& cmd) {
    std::string name;
    if (!zip_entry_name(to_utf8(cmd.target), name)) {
        say(L"cannot store " + cmd.target + L" under a relative name");
        return exit_usage;
    }
    ArchiveFile input;
    if (is_directory(cmd.target)) {
        say(cmd.target + L" is a folder; only files can be added");
        return exit_open;
    }
    if (const DWORD err = input.open(cmd.target)) {
        say(L"cannot open " + cmd.target + L": " + error_text(err));
        return exit_open;
    }
    ArchiveFile old;
    const bool exists = GetFileAttributesW(cmd.archive.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (!exists) {
        // Only an archive that is not there (or whose folder is not) is created; one that
        // cannot be looked at, for lack of rights or because it is in use, is an error.
        const DWORD err = GetLastError();
        if (err != ERROR_FILE_NOT_FOUND && err != ERROR_PATH_NOT_FOUND) {
            say(L"cannot open " + cmd.archive + L": " + error_text(err));
            return exit_open;
        }
    } else {
        if (const DWORD err = old.open(cmd.archive)) {
            say(L"cannot open " + cmd.archive + L": " + error_text(err));
            return exit_open;
        }
        if (old.size() == 0) {
            say(cmd.archive + L": not a ZIP archive; left unchanged");
            return exit_not_archive;
        }
    }

    ZipNewFile nf;
    nf.name = name;
    nf.data = &input;
    FILETIME mtime{}, local{};
    WORD date = 0, time = 0;
    if (GetFileTime(input.handle(), nullptr, nullptr, &mtime) &&
        FileTimeToLocalFileTime(&mtime, &local) && FileTimeToDosDateTime(&local, &date, &time)) {
        nf.dos_date = date;
        nf.dos_time = time;
    }

    const std::wstring tmp = cmd.archive + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    UniqueFile out(CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out) {
        say(L"cannot create " + tmp + L": " + error_text(GetLastError()));
        return exit_write;
    }
    HandleSink sink(out.get());
    std::string error;
    const Status s = zip_add(exists ? &old : nullptr, nf, sink, error);
    DWORD err = s == Status::io_error ? GetLastError() : 0;
    bool ok = s == Status::ok && FlushFileBuffers(out.get());
    if (s == Status::ok && !ok)
        err = GetLastError();
    ok = out.close() && ok;
    old.close(); // an open file cannot be replaced
    if (ok && !MoveFileExW(tmp.c_str(), cmd.archive.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        err = GetLastError();
        ok = false;
    }
    if (!ok) {
        DeleteFileW(tmp.c_str());
        std::wstring why = error.empty() ? from_utf8(status_text(s)) : from_utf8(error);
        if (err)
            why += L": " + error_text(err);
        say(cmd.archive + L": " + why + L"; left unchanged");
        return s == Status::ok || s == Status::io_error ? exit_write : exit_code_for(s);
    }
    return exit_ok;
}

} // namespace tarnvik::arc
