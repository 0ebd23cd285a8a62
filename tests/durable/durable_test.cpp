// The durable layer on a real file system under a temporary folder: directory searches,
// folders, deletion by pattern, copies, whole-file writes and hidden processes.
#include "durable/error.h"
#include "durable/files.h"
#include "durable/folder_lock.h"
#include "durable/moves.h"
#include "durable/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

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

// A move renames files (read-only ones too) and folders, across folders and to Chinese names,
// and never replaces what is in its way.
TEST(MovePath, RenamesButNeverOverAnEntry) {
    TempFolder folder;
    CreateDirectoryW(L"Backup", nullptr);
    PutFile(L"game.dat", "game");
    PutFile(L"locked.dat", "read-only");
    SetFileAttributesW(L"locked.dat", FILE_ATTRIBUTE_READONLY);
    CreateDirectoryW(L"SFX", nullptr);
    PutFile(L"SFX\\effect.lst", "effects");

    durable::MovePath(L"game.dat", L"Backup\\游戏.dat");
    durable::MovePath(L"locked.dat", L"Backup\\locked.dat");
    durable::MovePath(L"SFX", L"Backup\\SFX");
    EXPECT_FALSE(IsFile(L"game.dat"));
    EXPECT_EQ(GetFile(L"Backup\\游戏.dat"), "game");
    EXPECT_EQ(GetFile(L"Backup\\locked.dat"), "read-only");
    EXPECT_NE(GetFileAttributesW(L"Backup\\locked.dat") & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_FALSE(IsFolder(L"SFX"));
    EXPECT_EQ(GetFile(L"Backup\\SFX\\effect.lst"), "effects");

    PutFile(L"game.dat", "new");
    EXPECT_NE(ErrorCodeOf([] { durable::MovePath(L"game.dat", L"Backup\\游戏.dat"); }), 0u);
    EXPECT_EQ(GetFile(L"game.dat"), "new");
    EXPECT_EQ(GetFile(L"Backup\\游戏.dat"), "game");
    EXPECT_EQ(ErrorCodeOf([] { durable::MovePath(L"none.dat", L"Backup\\none.dat"); }),
              DWORD{ERROR_FILE_NOT_FOUND});
    EXPECT_EQ(ErrorCodeOf([] { durable::MovePath(L"game.dat", L"No\\Such\\game.dat"); }),
              DWORD{ERROR_PATH_NOT_FOUND});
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

// A whole-file read takes a file of up to its limit, and nothing of one above it.
TEST(ReadWholeFile, ReadsUpToItsLimit) {
    TempFolder folder;
    PutFile(L"five.bin", "12345");
    EXPECT_EQ(durable::ReadWholeFile(L"five.bin", 5), std::optional<std::string>("12345"));
    EXPECT_EQ(ErrorCodeOf([] { durable::ReadWholeFile(L"five.bin", 4); }),
              DWORD{ERROR_FILE_TOO_LARGE});
    EXPECT_EQ(durable::ReadWholeFile(L"none.bin", 5), std::nullopt);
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

// A hidden process does not run before Run: its identity can be recorded first. (A child that
// ran would have ended at once.)
TEST(HiddenProcess, RunsOnlyOnceRunIsCalled) {
    TempFolder folder;
    ASSERT_TRUE(CopyFileW(test::FromUnixPath(TARNVIK_CHILD_EXE).c_str(), L"child.exe", FALSE));
    durable::HiddenProcess child(L"child.exe 7", durable::HiddenProcess::Output::None);
    Sleep(500);
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, child.Identity().id);
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(WaitForSingleObject(process, 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the program ran before Run";
    CloseHandle(process);
    EXPECT_EQ(child.Run([](std::span<const HANDLE> handles) {
        return WaitForMultipleObjects(DWORD(handles.size()), handles.data(), FALSE, INFINITE) -
               WAIT_OBJECT_0;
    }),
              7u);
}

// The output's lines reach the caller whole and in order: the first while the program still
// runs (it waits for the caller's answer before it goes on), then a burst of lines written at
// once, each "\r\n" taken off, and a last line without an end.
TEST(HiddenProcess, HandsOnTheFirstLineAtOnceAndEveryLineAfter) {
    TempFolder folder;
    ASSERT_TRUE(CopyFileW(test::FromUnixPath(TARNVIK_CHILD_EXE).c_str(), L"child.exe", FALSE));
    durable::HiddenProcess child(L"child.exe lines", durable::HiddenProcess::Output::Lines);
    std::vector<std::string> lines;
    const DWORD code = child.Run({}, [&lines](std::string_view line) {
        lines.emplace_back(line);
        if (line == "first")
            test::PutFile(L"go", "");
    });
    EXPECT_EQ(code, 0u);
    std::vector<std::string> expected = {"first"};
    for (int i = 1; i <= 500; ++i)
        expected.push_back(std::to_string(i));
    expected.push_back("last");
    EXPECT_EQ(lines, expected);
}

// A recorded run is known by its id and its creation time together: a process that has the id
// now but started at another time (the id was reused) is another program's, and is left alone.
TEST(StopProcess, StopsTheRecordedRunAndNoOtherProgramWithItsId) {
    TempFolder folder;
    const std::wstring child = test::FromUnixPath(TARNVIK_CHILD_EXE);
    std::wstring line = L"\"" + child + L"\" sleep";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(child.c_str(), line.data(), nullptr, nullptr, FALSE,
                               CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process));
    CloseHandle(process.hThread);
    FILETIME created{}, exited{}, kernel{}, user{};
    ASSERT_TRUE(GetProcessTimes(process.hProcess, &created, &exited, &kernel, &user));
    const std::uint64_t time =
        (std::uint64_t{created.dwHighDateTime} << 32) | created.dwLowDateTime;

    EXPECT_TRUE(durable::StopProcess({process.dwProcessId, time - 1}));
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 200), static_cast<DWORD>(WAIT_TIMEOUT))
        << "another program with the recorded id was stopped";
    EXPECT_TRUE(durable::StopProcess({process.dwProcessId, time}));
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(process.hProcess);
}

// One holder at a time; the file goes with its holder.
TEST(FolderLock, HasOneHolderAndGoesWithIt) {
    TempFolder folder;
    {
        auto first = durable::FolderLock::Take(L".\\tarnvik.lock");
        ASSERT_TRUE(first);
        EXPECT_FALSE(durable::FolderLock::Take(L".\\tarnvik.lock"));
        EXPECT_FALSE(durable::FolderLock::Take(L".\\TARNVIK.LOCK"));
    }
    EXPECT_FALSE(IsFile(L"tarnvik.lock"));
    EXPECT_TRUE(durable::FolderLock::Take(L".\\tarnvik.lock"));
    EXPECT_EQ(ErrorCodeOf([] { durable::FolderLock::Take(L"No\\tarnvik.lock"); }),
              DWORD{ERROR_PATH_NOT_FOUND});
}

// A durable copy takes its name only once it is whole; the temporary of one cut short is never
// taken for the copy.
TEST(CopyDurably, NamesOnlyAWholeCopy) {
    TempFolder folder;
    const std::string big(3 << 20, 'p');
    PutFile(L"package.pak", big);
    PutFile(L"copy.pak.tmp", "left by a copy that was stopped");
    std::vector<std::uint64_t> seen;
    durable::CopyDurably(L"package.pak", L"copy.pak", [&](std::uint64_t done, std::uint64_t total) {
        EXPECT_EQ(total, big.size());
        seen.push_back(done);
    });
    EXPECT_EQ(GetFile(L"copy.pak"), big);
    EXPECT_FALSE(IsFile(L"copy.pak.tmp"));
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), 0u);
    EXPECT_EQ(seen.back(), big.size());
    // A name that is taken already is not replaced.
    PutFile(L"other.pak", "other");
    EXPECT_NE(ErrorCodeOf([] { durable::CopyDurably(L"package.pak", L"other.pak"); }), 0u);
    EXPECT_EQ(GetFile(L"other.pak"), "other");
    EXPECT_FALSE(IsFile(L"copy.pak.tmp"));
}

// Flushing reaches read-only files too and leaves them read-only; a file that cannot be opened
// for the flush is an error.
TEST(FlushFiles, FlushesEveryFileOrFails) {
    TempFolder folder;
    CreateDirectoryW(L"Sub", nullptr);
    PutFile(L"Sub\\a.bin", "a");
    PutFile(L"b.bin", "b");
    SetFileAttributesW(L"b.bin", FILE_ATTRIBUTE_READONLY);
    durable::FlushFiles({L"Sub\\a.bin", L"b.bin"});
    EXPECT_TRUE(GetFileAttributesW(L"b.bin") & FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW(L"b.bin", FILE_ATTRIBUTE_NORMAL);
    const HANDLE held = CreateFileW(L"Sub\\a.bin", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(ErrorCodeOf([] { durable::FlushFiles({L"b.bin", L"Sub\\a.bin"}); }), 0u);
    CloseHandle(held);
    EXPECT_NE(ErrorCodeOf([] { durable::FlushFiles({L"missing.bin"}); }), 0u);
}

// The files of a long list are flushed on several threads at once: whichever files cannot be
// flushed, the error names the first of them in the list, and every read-only file is read-only
// again afterwards, the one that failed too.
TEST(FlushFiles, NamesTheFirstFileThatFailsWhereverItStands) {
    TempFolder folder;
    const auto readOnly = [](std::size_t i) { return i % 7 == 3; };
    std::vector<std::wstring> paths;
    for (std::size_t i = 0; i < 40; ++i) {
        paths.push_back(L"f" + std::to_wstring(i) + L".bin");
        PutFile(paths.back(), std::string(100 + i, 'x'));
        if (readOnly(i))
            SetFileAttributesW(paths.back().c_str(), FILE_ATTRIBUTE_READONLY);
    }
    const std::vector<std::vector<std::size_t>> heldSets = {{0}, {17}, {39}, {38, 5}, {24, 31}};
    for (const auto& heldSet : heldSets) {
        SCOPED_TRACE(testing::Message() << "first held: " << heldSet.front());
        std::vector<HANDLE> held;
        for (const std::size_t i : heldSet)
            held.push_back(CreateFileW(paths[i].c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
        std::wstring named;
        try {
            durable::FlushFiles(paths);
        } catch (const durable::Error& error) {
            named = error.Subject();
        }
        for (const HANDLE handle : held)
            CloseHandle(handle);
        EXPECT_EQ(named, paths[*std::min_element(heldSet.begin(), heldSet.end())]);
    }
    durable::FlushFiles(paths);
    for (std::size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ((GetFileAttributesW(paths[i].c_str()) & FILE_ATTRIBUTE_READONLY) != 0,
                  readOnly(i))
            << i;
}

} // namespace
