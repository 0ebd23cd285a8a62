// Child process for the error-report test.
//   child report N  shows the standard error report for run-time error N
#include "runtime/errors.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "report") == 0)
        runtime::ReportAndEnd(nullptr, runtime::RuntimeError(std::atol(argv[2]), L".\\Data"));
    return 1;
}
