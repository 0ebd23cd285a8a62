// The run-time services: resources by type and name, and the error report.
#include "runtime/errors.h"
#include "runtime/resources.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using runtime::RuntimeError;

// Runs `action`, which must throw a RuntimeError, and returns its number (0 if none).
template <typename Action> long ErrorNumberOf(Action action) {
    // Runs the action inside a try; only a RuntimeError is caught, so any other exception leaves
    // this helper and fails the calling test.
    try {
        action();
    } catch (const RuntimeError& error) {
        // Every caught error must carry a description, and its what() text must contain its number
        // in decimal, e.g. "75" for error 75.
        EXPECT_FALSE(error.Description().empty());
        EXPECT_NE(std::strstr(error.what(), std::to_string(error.Number()).c_str()), nullptr);
        return error.Number();
    }
    // Reached when the action returned normally; 0 then makes the caller's comparison with an
    // error number fail.
    return 0;
}

TEST(LoadResourceBytes, FindsTypeAndNameInLanguage2052IgnoringCase) {
    // The length 17 is passed explicitly so the embedded NUL and the control bytes stay part of
    // the expected content.
    const std::string expected("resource bytes\0\1\2", 17);
    // The same resource is asked for in upper case and in mixed case; both must yield identical
    // bytes and size.
    for (const auto& [type, name] :
         {std::pair{L"TESTDATA", L"BLOB.BIN"}, std::pair{L"TestData", L"blob.bin"}}) {
        const auto bytes = runtime::LoadResourceBytes(type, name);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), expected);
        EXPECT_EQ(runtime::ResourceSize(type, name), expected.size());
    }
    // Both names must fail the same way through the loader and through the size query, each with
    // kResourceNotFound.
    for (const wchar_t* name : {L"missing.bin", L"english.bin"}) {
        EXPECT_EQ(ErrorNumberOf([name] { runtime::LoadResourceBytes(L"TESTDATA", name); }),
                  runtime::kResourceNotFound);
        EXPECT_EQ(ErrorNumberOf([name] { runtime::ResourceSize(L"TESTDATA", name); }),
                  runtime::kResourceNotFound);
    }
}

// The report shows the number and description, then ends the process with the number.
TEST(ReportAndEnd, ShowsNumberAndDescriptionThenEnds) {
    const std::wstring child = test::FromUnixPath(TARNVIK_CHILD_EXE);
    // The command line is a mutable buffer because CreateProcessW may write into it; the child is
    // asked to report error 75.
    std::wstring line = L"\"" + child + L"\" report 75";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(child.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process));
    HWND box = nullptr;
    // Polls every 50 ms for up to 300 rounds, about 15 seconds, and stops early if the child exits
    // before its dialog appears.
    for (int i = 0; i < 300 && !box; ++i) {
        if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0)
            break;
        box = FindWindowW(L"#32770", L"runtime_files_child");
    }
    ASSERT_NE(box, nullptr);
    wchar_t text[256]{};
    // 0xFFFF is the ID of a message box's static text, which holds the shown report.
    GetDlgItemTextW(box, 0xFFFF, text, 256);
    const std::wstring shown = text;
    EXPECT_NE(shown.find(L"75"), std::wstring::npos);
    EXPECT_NE(shown.find(L"Path/File access error"), std::wstring::npos);
    EXPECT_NE(shown.find(L".\\Data"), std::wstring::npos);
    // Pressing OK by message lets the child continue, and it must then end with the error number,
    // 75, as its exit code.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    EXPECT_EQ(code, 75u);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

} // namespace
