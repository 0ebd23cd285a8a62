// Child process for the process tests.
//   child N       exits with N when started with a hidden window, 100 + N otherwise
//   child sleep   waits a minute (a process that runs while the test looks at it)
#include <windows.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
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
