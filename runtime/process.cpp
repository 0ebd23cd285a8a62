// Starting a command line as a hidden process and waiting for it.
#include "runtime/process.h"

#include "runtime/errors.h"
#include "runtime/handles.h"

#include <vector>

namespace runtime {
namespace {

// The program path: the first token of the command line, quoted or not.
std::wstring ProgramOf(const std::wstring& commandLine) {
    if (!commandLine.empty() && commandLine.front() == L'"') {
        const auto close = commandLine.find(L'"', 1);
        return commandLine.substr(1, close == std::wstring::npos ? close : close - 1);
    }
    return commandLine.substr(0, commandLine.find_first_of(L" \t"));
}

} // namespace

DWORD RunHiddenAndWait(const std::wstring& commandLine, const ProcessWait& wait) {
    // Naming the program explicitly keeps CreateProcessW from trying the search path, the
    // system folders and the variants of a name that contains spaces.
    const std::wstring program = ProgramOf(commandLine);
    std::vector<wchar_t> mutableLine(commandLine.begin(), commandLine.end());
    mutableLine.push_back(L'\0');

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), mutableLine.data(), nullptr, nullptr, FALSE,
                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process)) {
        ThrowLastError(program);
    }
    const UniqueKernelHandle thread(process.hThread);
    const UniqueKernelHandle owned(process.hProcess);

    if (wait)
        wait(process.hProcess);
    // Returns at once after a wait that saw the end; the exit code is only final then.
    DWORD exitCode = 0;
    if (WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process.hProcess, &exitCode)) {
        ThrowLastError(program);
    }
    return exitCode;
}

} // namespace runtime
