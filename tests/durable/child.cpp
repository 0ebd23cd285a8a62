// Child process for the process tests.
//   child N       exits with N when started with a hidden window, 100 + N otherwise
//   child sleep   waits a minute (a process that runs while the test looks at it)
//   child lines   writes "first" to standard output, waits up to ten seconds for a file "go"
//                 (writing "late" if it does not come), then lines 1 to 500 at once, each ended
//                 by "\r\n", and "last" unended
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Write(const std::string& text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()),
              &written, nullptr);
}

int Lines() {
    Write("first\n");
    int waited = 0;
    while (GetFileAttributesW(L"go") == INVALID_FILE_ATTRIBUTES && waited < 10000) {
        Sleep(10);
        waited += 10;
    }
    if (waited >= 10000)
        Write("late\n");
    for (int i = 1; i <= 500; ++i)
        Write(std::to_string(i) + "\r\n");
    Write("last");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "lines") == 0)
        return Lines();
    if (argc > 1 && std::strcmp(argv[1], "sleep") == 0) {
        Sleep(60000);
        return 0;
    }
    STARTUPINFOW startup{};
    GetStartupInfoW(&startup);
    const bool hidden =
        (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 && startup.wShowWindow == SW_HIDE;
    const int code = argc > 1 ? std::atoi(argv[1]) : 0;
    return hidden ? code : 100 + code;
}
