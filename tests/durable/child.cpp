// Child process for the process tests.
//   child N   exits with N when started with a hidden window, 100 + N otherwise
#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv) {
    STARTUPINFOW startup{};
    GetStartupInfoW(&startup);
    const bool hidden =
        (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 && startup.wShowWindow == SW_HIDE;
    const int code = argc > 1 ? std::atoi(argv[1]) : 0;
    return hidden ? code : 100 + code;
}
