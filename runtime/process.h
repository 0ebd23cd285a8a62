// Starting a command line as a hidden process and waiting for it.
#pragma once

#include <windows.h>

#include <string>

namespace runtime {

// Starts `commandLine`, whose first token is the program's path (relative to the current
// directory, never looked up on the search path), with its window hidden; waits until the
// process ends and returns its exit code. Throws runtime::RuntimeError when the program cannot
// be started.
DWORD RunHiddenAndWait(const std::wstring& commandLine);

} // namespace runtime
