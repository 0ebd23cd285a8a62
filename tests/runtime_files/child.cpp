// Child process for the process and error-report tests.
//   child N         exits with N when started with a hidden window, 100 + N otherwise
//   child report N  shows the standard error report for run-time error N
#include "runtime/errors.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "report") == 0)
        runtime::ReportAndEnd(nullptr, runtime::RuntimeError(std::atol(argv[2]), L".\\Data"));
    STARTUPINFOW startup{};
    GetStartupInfoW(&startup);
    const bool hidden =
        (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 && startup.wShowWindow == SW_HIDE;
    const int code = argc > 1 ? std::atoi(argv[1]) : 0;
    return hidden ? code : 100 + code;
}
