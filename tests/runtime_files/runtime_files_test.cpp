// The run-time services on a real file system under a temporary folder: directory searches,
// folders, deletion by pattern, copies, whole-file writes, resources, hidden processes and
// the error report.
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/process.h"
#include "runtime/resources.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <span>

namespace {

using runtime::RuntimeError;
using runtime::Search;
using test::GetFile;
using test::IsFile;
using test::IsFolder;
using test::PutFile;
using test::TempFolder;

std::span<const std::byte> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
}

// Runs `action`, which must throw a RuntimeError, and returns its number (0 if none).
template <typename Action> long ErrorNumberOf(Action action) {
    try {
        action();
    } catch (const RuntimeError& error) {
        EXPECT_FALSE(error.Description().empty());
        EXPECT_NE(std::strstr(error.what(), std::to_string(error.Number()).c_str()), nullptr);
        return error.Number();
    }
    return 0;
}

TEST(FindFirst, FollowsDirectorySearchRules) {
    TempFolder folder;
    PutFile(L"plain.txt", "abc");
    PutFile(L"readonly.txt", "12345");
    SetFileAttributesW(L"readonly.txt", FILE_ATTRIBUTE_READONLY);
    PutFile(L"hidden.txt", "x");
    SetFileAttributesW(L"hidden.txt", FILE_ATTRIBUTE_HIDDEN);
    CreateDirectoryW(L"Folder", nullptr);
    CreateDirectoryW(L"Empty", nullptr);
    PutFile(L"Folder\\inner.bin", "0123456789");

    struct Case {
        const wchar_t* pattern;
        Search what;
        std::optional<std::uint64_t> size;
    };
    const Case cases[] = {
        {L"plain.txt", Search::Files, 3},
        {L"PLAIN.TXT", Search::Files, 3},
        {L".\\plain.txt", Search::Files, 3},
        {L"pl?in.*", Search::Files, 3},
        {L"readonly.txt", Search::Files, 5},
        {L"hidden.txt", Search::Files, std::nullopt},
        {L"hidden.txt", Search::FilesAndFolders, std::nullopt},
        {L"Folder", Search::Files, std::nullopt},
        {L"Folder", Search::FilesAndFolders, 0},
        {L".\\FOLDER\\INNER.BIN", Search::Files, 10},
        {L"Folder\\*.*", Search::Files, 10},
        {L"Empty\\*.*", Search::FilesAndFolders, std::nullopt}, // "." and ".." do not count
        {L"Missing\\plain.txt", Search::FilesAndFolders, std::nullopt},
        {L"nothing.txt", Search::FilesAndFolders, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern #" << (&c - cases));
        EXPECT_EQ(runtime::FindFirst(c.pattern, c.what), c.size);
        EXPECT_EQ(runtime::Exists(c.pattern, c.what), c.size.has_value());
    }
}

TEST(Folders, AreMadeAndRemovedWithClearErrors) {
    TempFolder folder;
    runtime::MakeFolder(L".\\Data");
    runtime::MakeFolder(L".\\data\\Inner");
    EXPECT_TRUE(IsFolder(L"Data\\Inner"));

    EXPECT_EQ(ErrorNumberOf([] { runtime::MakeFolder(L".\\Data"); }),
              runtime::kPathFileAccessError);
    EXPECT_EQ(ErrorNumberOf([] { runtime::MakeFolder(L".\\No\\Such"); }), runtime::kPathNotFound);
    EXPECT_NE(ErrorNumberOf([] { runtime::RemoveFolder(L".\\Data"); }), 0); // not empty
    // A plain file where a folder belongs.
    PutFile(L"Plain", "");
    EXPECT_EQ(ErrorNumberOf([] { runtime::MakeFolder(L".\\Plain\\Inner"); }),
              runtime::kPathNotFound);

    runtime::RemoveFolder(L".\\Data\\Inner");
    runtime::RemoveFolder(L".\\DATA");
    EXPECT_FALSE(IsFolder(L"Data"));
}

TEST(DeleteFiles, RemovesOnlyMatchingFiles) {
    TempFolder folder;
    PutFile(L"a.tmp", "a");
    PutFile(L"b.TMP", "b");
    PutFile(L"c.keep", "c");
    CreateDirectoryW(L"d.tmp", nullptr);
    CreateDirectoryW(L"Sub", nullptr);
    PutFile(L"Sub\\x.tmp", "x");

    runtime::DeleteFiles(L".\\*.tmp");
    EXPECT_FALSE(IsFile(L"a.tmp"));
    EXPECT_FALSE(IsFile(L"b.tmp"));
    EXPECT_TRUE(IsFile(L"c.keep"));
    EXPECT_TRUE(IsFolder(L"d.tmp"));
    EXPECT_TRUE(IsFile(L"Sub\\x.tmp"));

    runtime::DeleteFiles(L".\\SUB\\*.*");
    EXPECT_FALSE(IsFile(L"Sub\\x.tmp"));
    EXPECT_EQ(ErrorNumberOf([] { runtime::DeleteFiles(L".\\*.tmp"); }), runtime::kFileNotFound);

    PutFile(L"locked.bin", "l");
    const HANDLE locked =
        CreateFileW(L"locked.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(ErrorNumberOf([] { runtime::DeleteFiles(L"locked.bin"); }), 0);
    CloseHandle(locked);
}

TEST(FileCopy, ReplacesTheTarget) {
    TempFolder folder;
    CreateDirectoryW(L"To", nullptr);
    PutFile(L"from.bin", std::string("\0\1\2 bytes", 9));
    PutFile(L"To\\copy.bin", "an older and longer content");
    runtime::FileCopy(L"from.bin", L"To\\copy.bin");
    EXPECT_EQ(GetFile(L"To\\copy.bin"), std::string("\0\1\2 bytes", 9));
    EXPECT_EQ(ErrorNumberOf([] { runtime::FileCopy(L"missing.bin", L"To\\x.bin"); }),
              runtime::kFileNotFound);
}

TEST(WriteWholeFile, LeavesOnlyCompleteFiles) {
    TempFolder folder;
    PutFile(L"new.bin.tmp", "left by a run that was stopped");
    const std::string big(3 << 20, 'z');
    runtime::WriteWholeFile(L".\\new.bin", Bytes(big));
    EXPECT_EQ(GetFile(L"new.bin"), big);

    runtime::WriteWholeFile(L".\\new.bin", Bytes("short"));
    EXPECT_EQ(GetFile(L"new.bin"), "short");
    runtime::WriteWholeFile(L".\\empty.bin", {});
    EXPECT_EQ(GetFile(L"empty.bin"), "");

    // A target that cannot be replaced keeps its content, and no temporary file stays.
    const HANDLE locked =
        CreateFileW(L"new.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(ErrorNumberOf([] { runtime::WriteWholeFile(L".\\new.bin", Bytes("other")); }), 0);
    CloseHandle(locked);
    PutFile(L"readonly.bin", "kept");
    SetFileAttributesW(L"readonly.bin", FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(ErrorNumberOf([] { runtime::WriteWholeFile(L"readonly.bin", Bytes("other")); }),
              runtime::kPathFileAccessError);
    EXPECT_EQ(ErrorNumberOf([] { runtime::WriteWholeFile(L"No\\x.bin", Bytes("x")); }),
              runtime::kPathNotFound);

    EXPECT_EQ(GetFile(L"new.bin"), "short");
    EXPECT_EQ(GetFile(L"readonly.bin"), "kept");
    EXPECT_FALSE(runtime::Exists(L"*.tmp", Search::FilesAndFolders));
}

TEST(LoadResourceBytes, FindsTypeAndNameInLanguage2052IgnoringCase) {
    const std::string expected("resource bytes\0\1\2", 17);
    for (const auto& [type, name] :
         {std::pair{L"TESTDATA", L"BLOB.BIN"}, std::pair{L"TestData", L"blob.bin"}}) {
        const auto bytes = runtime::LoadResourceBytes(type, name);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), expected);
        EXPECT_EQ(runtime::ResourceSize(type, name), expected.size());
    }
    for (const wchar_t* name : {L"missing.bin", L"english.bin"}) {
        EXPECT_EQ(ErrorNumberOf([name] { runtime::LoadResourceBytes(L"TESTDATA", name); }),
                  runtime::kResourceNotFound);
        EXPECT_EQ(ErrorNumberOf([name] { runtime::ResourceSize(L"TESTDATA", name); }),
                  runtime::kResourceNotFound);
    }
}

TEST(RunHiddenAndWait, StartsTheNamedProgramHiddenAndReturnsItsExitCode) {
    TempFolder folder;
    const std::wstring child = test::FromUnixPath(TARNVIK_CHILD_EXE);
    CreateDirectoryW(L"Bin", nullptr);
    ASSERT_TRUE(CopyFileW(child.c_str(), L"Bin\\child.exe", FALSE));
    ASSERT_TRUE(CopyFileW(child.c_str(), L"子 程序.exe", FALSE));

    EXPECT_EQ(runtime::RunHiddenAndWait(L"Bin\\child.exe 7"), 7u);
    EXPECT_EQ(runtime::RunHiddenAndWait(L"bin\\CHILD.exe 0"), 0u);
    EXPECT_EQ(runtime::RunHiddenAndWait(L"\"子 程序.exe\" 3"), 3u);
    // A caller's own wait is handed the running process and ends with it.
    int waits = 0;
    EXPECT_EQ(runtime::RunHiddenAndWait(L"Bin\\child.exe 4",
                                        [&waits](HANDLE process) {
                                            ++waits;
                                            WaitForSingleObject(process, INFINITE);
                                        }),
              4u);
    EXPECT_EQ(waits, 1);
    // No search path: a system program is not found from a folder that does not hold it.
    EXPECT_EQ(ErrorNumberOf([] { runtime::RunHiddenAndWait(L"cmd.exe /c exit 5"); }),
              runtime::kFileNotFound);
    EXPECT_EQ(ErrorNumberOf([] { runtime::RunHiddenAndWait(L"Data\\winrar\\winrar.exe x"); }),
              runtime::kPathNotFound);
}

// The report shows the number and description, then ends the process with the number.
TEST(ReportAndEnd, ShowsNumberAndDescriptionThenEnds) {
    const std::wstring child = test::FromUnixPath(TARNVIK_CHILD_EXE);
    std::wstring line = L"\"" + child + L"\" report 75";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(child.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process));
    HWND box = nullptr;
    for (int i = 0; i < 300 && !box; ++i) {
        if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0)
            break;
        box = FindWindowW(L"#32770", L"runtime_files_child");
    }
    ASSERT_NE(box, nullptr);
    wchar_t text[256]{};
    GetDlgItemTextW(box, 0xFFFF, text, 256);
    const std::wstring shown = text;
    EXPECT_NE(shown.find(L"75"), std::wstring::npos);
    EXPECT_NE(shown.find(L"Path/File access error"), std::wstring::npos);
    EXPECT_NE(shown.find(L".\\Data"), std::wstring::npos);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    EXPECT_EQ(code, 75u);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

} // namespace
