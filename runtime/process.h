// Starting a command line as a hidden process and waiting for it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace runtime {

// How the caller spends the time until a started process ends: it returns once `process` has
// ended. Empty: the thread simply blocks.
using ProcessWait = std::function<void(HANDLE process)>;

// Starts `commandLine`, whose first token is the program's path (relative to the current
// directory, never looked up on the search path), with its window hidden; waits until the
// process ends, through `wait` when given, and returns its exit code. Throws
// runtime::RuntimeError when the program cannot be started.
DWORD RunHiddenAndWait(const std::wstring& commandLine, const ProcessWait& wait = {});

} // namespace runtime
