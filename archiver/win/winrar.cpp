// WinRAR.exe: the archiver's command line. Extracts 7z archives through Formats\7z.fmt and adds
// files to ZIP archives. A GUI-subsystem program, so a hidden start never flashes a console;
// messages go to standard error when the caller attached one, and otherwise to a message box
// unless -ibck asked for no window. Exit codes are listed in status.h.
#include "winrar.h"

#include "entry_path.h"

#include <shellapi.h>

#include <new>
#include <vector>

namespace tarnvik::arc {
namespace {

// Set once from the parsed command; say reads it to decide whether a message box may appear.
bool g_background = false;

// Reinterprets the wide characters as char16_t; both are 16 bits on Windows, so the length stays
// the same.
std::u16string_view utf16(const std::wstring& w) {
    return {reinterpret_cast<const char16_t*>(w.data()), w.size()};
}

} // namespace

void set_background(bool background) noexcept {
    g_background = background;
}

// Prefixes "WinRAR: " and ends the line with CRLF. A console gets UTF-16 through WriteConsoleW. A
// pipe or file gets UTF-8 through WriteFile. With no standard error, or a failed write, it falls
// back to a message box showing the text without the prefix, unless background mode is on.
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
    if (!g_background)
        MessageBoxW(nullptr, text.c_str(), L"WinRAR", MB_OK | MB_ICONERROR);
}

// FormatMessageW allocates the buffer itself, which is why it is freed with LocalFree. Trailing
// CR, LF and spaces are trimmed so the text can sit inside a sentence. For code 5 the result is
// the system text followed by " (error 5)". An unknown code gives just " (error N)".
std::wstring error_text(DWORD code) {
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

std::string to_utf8(const std::wstring& w) {
    std::string s;
    utf16_to_utf8(utf16(w), s);
    return s;
}

std::wstring from_utf8(const std::string& s) {
    std::u16string u;
    utf8_to_utf16(s, u);
    return std::wstring(u.begin(), u.end());
}

// Shares read and delete access with other openers. When the size query fails, the error is
// returned but file_ stays open.
DWORD ArchiveFile::open(const std::wstring& path) {
    file_.reset(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file_)
        return GetLastError();
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file_.get(), &size))
        return GetLastError();
    size_ = std::uint64_t(size.QuadPart);
    return 0;
}

bool ArchiveFile::read(std::uint64_t offset, std::uint8_t* buf, std::size_t n) {
    return read_at(file_.get(), offset, buf, n);
}

bool is_directory(const std::wstring& path) {
    const DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool ensure_directory(const std::wstring& path) {
    if (CreateDirectoryW(path.c_str(), nullptr))
        return true;
    return GetLastError() == ERROR_ALREADY_EXISTS && is_directory(path);
}

// Walks every prefix that ends before a separator: "out\a\b" tries "out", "out\a", then "out\a\b".
// A leading separator yields an empty part, and "C:" is skipped too.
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

} // namespace tarnvik::arc

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    using namespace tarnvik::arc;
    int argc = 0;
    // Skips argv[0], the program itself, and copies the arguments before freeing the array.
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::vector<std::wstring> args;
    for (int i = 1; argv && i < argc; ++i)
        args.emplace_back(argv[i]);
    if (argv)
        LocalFree(argv);

    Command<std::wstring> cmd;
    try {
        std::string error;
        const bool parsed = parse_command(args, cmd, error);
        // Called before the parse result is checked, so the usage message below follows whatever
        // background flag the parse set.
        set_background(cmd.background);
        if (!parsed) {
            say(from_utf8(error) + L"\r\n" + from_utf8(usage_text()));
            return exit_usage;
        }
        // Only 'a' goes to adding; extract sorts out every other operation.
        return cmd.op == 'a' ? add(cmd) : extract(cmd);
    } catch (const std::bad_alloc&) {
        say(L"out of memory");
        return exit_memory;
    }
}
