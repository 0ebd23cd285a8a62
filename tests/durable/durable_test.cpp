// The durable layer on a real file system under a temporary folder: directory searches,
// folders, deletion by pattern, copies, whole-file writes and hidden processes.
#include "durable/error.h"
#include "durable/files.h"
#include "durable/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <span>

namespace {

using durable::Search;
using test::GetFile;
using test::IsFile;
using test::IsFolder;
using test::PutFile;
using test::TempFolder;

std::span<const std::byte> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
}

// Runs `action`, which must throw a durable::Error, and returns its Win32 code (0 if none).
template <typename Action> DWORD ErrorCodeOf(Action action) {
    try {
        action();
    } catch (const durable::Error& error) {
        EXPECT_NE(std::strstr(error.what(), std::to_string(error.Code()).c_str()), nullptr);
        return error.Code();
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
        EXPECT_EQ(durable::FindFirst(c.pattern, c.what), c.size);
        EXPECT_EQ(durable::Exists(c.pattern, c.what), c.size.has_value());
    }
}

TEST(Folders, AreMadeAndRemovedWithClearErrors) {
    TempFolder folder;
    durable::MakeFolder(L".\\Data");
    durable::MakeFolder(L".\\data\\Inner");
    EXPECT_TRUE(IsFolder(L"Data\\Inner"));

    EXPECT_EQ(ErrorCodeOf([] { durable::MakeFolder(L".\\Data"); }), DWORD{ERROR_ALREADY_EXISTS});
    EXPECT_EQ(ErrorCodeOf([] { durable::MakeFolder(L".\\No\\Such"); }),
              DWORD{ERROR_PATH_NOT_FOUND});
    EXPECT_NE(ErrorCodeOf([] { durable::RemoveFolder(L".\\Data"); }), 0); // not empty
    // A plain file where a folder belongs.
    PutFile(L"Plain", "");
    EXPECT_EQ(ErrorCodeOf([] { durable::MakeFolder(L".\\Plain\\Inner"); }),
              DWORD{ERROR_PATH_NOT_FOUND});

    durable::RemoveFolder(L".\\Data\\Inner");
    durable::RemoveFolder(L".\\DATA");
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

    durable::DeleteFiles(L".\\*.tmp");
    EXPECT_FALSE(IsFile(L"a.tmp"));
    EXPECT_FALSE(IsFile(L"b.tmp"));
    EXPECT_TRUE(IsFile(L"c.keep"));
    EXPECT_TRUE(IsFolder(L"d.tmp"));
    EXPECT_TRUE(IsFile(L"Sub\\x.tmp"));

    durable::DeleteFiles(L".\\SUB\\*.*");
    EXPECT_FALSE(IsFile(L"Sub\\x.tmp"));
    EXPECT_EQ(ErrorCodeOf([] { durable::DeleteFiles(L".\\*.tmp"); }), DWORD{ERROR_FILE_NOT_FOUND});

    PutFile(L"locked.bin", "l");
    const HANDLE locked =
        CreateFileW(L"locked.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(ErrorCodeOf([] { durable::DeleteFiles(L"locked.bin"); }), 0);
    CloseHandle(locked);
}

TEST(FileCopy, ReplacesTheTarget) {
    TempFolder folder;
    CreateDirectoryW(L"To", nullptr);
    PutFile(L"from.bin", std::string("\0\1\2 bytes", 9));
    PutFile(L"To\\copy.bin", "an older and longer content");
    durable::FileCopy(L"from.bin", L"To\\copy.bin");
    EXPECT_EQ(GetFile(L"To\\copy.bin"), std::string("\0\1\2 bytes", 9));
    EXPECT_EQ(ErrorCodeOf([] { durable::FileCopy(L"missing.bin", L"To\\x.bin"); }),
              DWORD{ERROR_FILE_NOT_FOUND});
}

TEST(WriteWholeFile, LeavesOnlyCompleteFiles) {
    TempFolder folder;
    PutFile(L"new.bin.tmp", "left by a run that was stopped");
    const std::string big(3 << 20, 'z');
    durable::WriteWholeFile(L".\\new.bin", Bytes(big));
    EXPECT_EQ(GetFile(L"new.bin"), big);

    durable::WriteWholeFile(L".\\new.bin", Bytes("short"));
    EXPECT_EQ(GetFile(L"new.bin"), "short");
    durable::WriteWholeFile(L".\\empty.bin", {});
    EXPECT_EQ(GetFile(L"empty.bin"), "");

    // A target that cannot be replaced keeps its content, and no temporary file stays.
    const HANDLE locked =
        CreateFileW(L"new.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(ErrorCodeOf([] { durable::WriteWholeFile(L".\\new.bin", Bytes("other")); }), 0);
    CloseHandle(locked);
    PutFile(L"readonly.bin", "kept");
    SetFileAttributesW(L"readonly.bin", FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(ErrorCodeOf([] { durable::WriteWholeFile(L"readonly.bin", Bytes("other")); }),
              DWORD{ERROR_ACCESS_DENIED});
    EXPECT_EQ(ErrorCodeOf([] { durable::WriteWholeFile(L"No\\x.bin", Bytes("x")); }),
              DWORD{ERROR_PATH_NOT_FOUND});

    EXPECT_EQ(GetFile(L"new.bin"), "short");
    EXPECT_EQ(GetFile(L"readonly.bin"), "kept");
    EXPECT_FALSE(durable::Exists(L"*.tmp", Search::FilesAndFolders));
}

TEST(RunHiddenAndWait, StartsTheNamedProgramHiddenAndReturnsItsExitCode) {
    TempFolder folder;
    const std::wstring child = test::FromUnixPath(TARNVIK_CHILD_EXE);
    CreateDirectoryW(L"Bin", nullptr);
    ASSERT_TRUE(CopyFileW(child.c_str(), L"Bin\\child.exe", FALSE));
    ASSERT_TRUE(CopyFileW(child.c_str(), L"子 程序.exe", FALSE));

    EXPECT_EQ(durable::RunHiddenAndWait(L"Bin\\child.exe 7"), 7u);
    EXPECT_EQ(durable::RunHiddenAndWait(L"bin\\CHILD.exe 0"), 0u);
    EXPECT_EQ(durable::RunHiddenAndWait(L"\"子 程序.exe\" 3"), 3u);
    // A caller's own wait is handed the running process and ends with it.
    int waits = 0;
    EXPECT_EQ(durable::RunHiddenAndWait(L"Bin\\child.exe 4",
                                        [&waits](HANDLE process) {
                                            ++waits;
                                            WaitForSingleObject(process, INFINITE);
                                        }),
              4u);
    EXPECT_EQ(waits, 1);
    // No search path: a system program is not found from a folder that does not hold it.
    EXPECT_EQ(ErrorCodeOf([] { durable::RunHiddenAndWait(L"cmd.exe /c exit 5"); }),
              DWORD{ERROR_FILE_NOT_FOUND});
    EXPECT_EQ(ErrorCodeOf([] { durable::RunHiddenAndWait(L"Data\\winrar\\winrar.exe x"); }),
              DWORD{ERROR_PATH_NOT_FOUND});
}

} // namespace
