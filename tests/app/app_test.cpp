// Start-up and conversion in temporary game folders assembled from the sample trees, with the
// embedded archiver really running. Every question and message is recorded by a scripted
// prompter.
#include "app/conversion.h"
#include "app/journal.h"
#include "app/recovery.h"
#include "app/startup.h"
#include "app/game_folder.h"
#include "runtime/errors.h"
#include "durable/folder_lock.h"
#include "durable/process.h"
#include "runtime/resources.h"
#include "runtime/text.h"
#include "tests/support/temp_folder.h"

#include <windows.h>

#include <tlhelp32.h>

#include "craft7z.h"
#include "zip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using app::StartupOutcome;
using test::FromUnixPath;
using test::GetFile;
using test::IsFile;
using test::IsFolder;
using test::PutFile;
using test::TempFolder;
using testing::HasSubstr;

const std::wstring kSamples = FromUnixPath(TARNVIK_SAMPLES_DIR);

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

using runtime::ToUtf8;

// Calls `visit(relative path, entry)` for every file and folder below `root`.
void Walk(const std::wstring& root, const std::wstring& relative,
          const std::function<void(const std::wstring&, const WIN32_FIND_DATAW&)>& visit) {
    WIN32_FIND_DATAW entry;
    const std::wstring base = relative.empty() ? root : root + L"\\" + relative;
    HANDLE find = FindFirstFileW((base + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const std::wstring path = relative.empty() ? name : relative + L"\\" + name;
        visit(path, entry);
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            Walk(root, path, visit);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
}

void CopyTree(const std::wstring& from, const std::wstring& to) {
    Walk(from, L"", [&](const std::wstring& path, const WIN32_FIND_DATAW& entry) {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            CreateDirectoryW((to + L"\\" + path).c_str(), nullptr);
        else
            CopyFileW((from + L"\\" + path).c_str(), (to + L"\\" + path).c_str(), FALSE);
    });
}

// The game's files (lower-cased relative path to content), leaving out the support folder
// and the texture package.
std::map<std::wstring, std::string> GameFiles(const std::wstring& root) {
    std::map<std::wstring, std::string> files;
    Walk(root, L"", [&](const std::wstring& path, const WIN32_FIND_DATAW& entry) {
        const std::wstring key = Lower(path);
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            return;
        if (key.starts_with(L"data\\") || key == L"texturepatch.pak" || key == L"tarnvik.lock")
            return;
        files[key] = GetFile(root + L"\\" + path);
    });
    return files;
}

std::vector<std::string> Names(const std::map<std::wstring, std::string>& files) {
    std::vector<std::string> names;
    for (const auto& [name, content] : files)
        names.push_back(ToUtf8(name));
    return names;
}

// Every entry below the current folder with its size and write time: equal snapshots mean
// nothing was created, removed or written.
std::map<std::wstring, std::pair<std::uint64_t, std::uint64_t>> Snapshot() {
    std::map<std::wstring, std::pair<std::uint64_t, std::uint64_t>> entries;
    Walk(L".", L"", [&](const std::wstring& path, const WIN32_FIND_DATAW& entry) {
        if (path == L"tarnvik.lock")
            return; // the running program's own, gone with it
        const bool folder = entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        entries[path] = {(std::uint64_t{entry.nFileSizeHigh} << 32) | entry.nFileSizeLow,
                         folder ? 0
                                : (std::uint64_t{entry.ftLastWriteTime.dwHighDateTime} << 32) |
                                      entry.ftLastWriteTime.dwLowDateTime};
    });
    return entries;
}

// Gives a file a write time long past, so that a later write shows.
void MarkOld(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    SYSTEMTIME old{2001, 1, 0, 1, 0, 0, 0, 0};
    FILETIME time;
    SystemTimeToFileTime(&old, &time);
    SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
}

bool IsOld(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return false;
    SYSTEMTIME time;
    FileTimeToSystemTime(&data.ftLastWriteTime, &time);
    return time.wYear == 2001;
}

// The program's lock on the current folder, held by the test as the program holds it.
std::optional<durable::FolderLock> g_lock;

// A start of the program: the lock of the run before goes with it.
StartupOutcome Start(app::Recovery* recovery = nullptr) {
    g_lock.reset();
    app::Startup startup = app::RunStartup();
    if (recovery)
        *recovery = startup.recovery;
    g_lock = std::move(startup.lock);
    return startup.outcome;
}

// A click on 确认 of the program that started in the current folder.
void Convert(std::int32_t check1, std::int32_t check2, std::int32_t check3, app::Prompter& ui) {
    if (!g_lock)
        g_lock = durable::FolderLock::Take(std::wstring(app::kLockFile));
    ASSERT_TRUE(g_lock) << "another copy holds the folder";
    app::RunConversion(*g_lock, check1, check2, check3, ui);
}

std::string Resource(const app::SupportFile& file) {
    const auto bytes = runtime::LoadResourceBytes(std::wstring(file.type), std::wstring(file.name));
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

struct ZipEntry {
    std::uint32_t crc;
    std::uint32_t size;
};

// The central directory of a ZIP file: entry name ('/' separated) to CRC and size.
std::map<std::string, ZipEntry> ReadZipDirectory(const std::string& zip) {
    auto u16 = [&](size_t at) {
        return std::uint32_t(std::uint8_t(zip[at]) | std::uint8_t(zip[at + 1]) << 8);
    };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    std::map<std::string, ZipEntry> entries;
    if (zip.size() < 22)
        return entries;
    size_t end = zip.size() - 22;
    while (end > 0 && u32(end) != 0x06054b50)
        --end;
    if (u32(end) != 0x06054b50)
        return entries;
    size_t at = u32(end + 16);
    for (std::uint32_t i = 0, count = u16(end + 10); i < count && at + 46 <= zip.size(); ++i) {
        if (u32(at) != 0x02014b50)
            break;
        std::string name = zip.substr(at + 46, u16(at + 28));
        std::replace(name.begin(), name.end(), '\\', '/');
        entries[name] = {u32(at + 16), u32(at + 24)};
        at += 46 + u16(at + 28) + u16(at + 30) + u16(at + 32);
    }
    return entries;
}

// Everything below the current folder by its exact relative path: "<folder>" for a folder, a
// file's content (with "read-only:" before it when it is). The files that steer the test
// archiver are left out.
std::map<std::wstring, std::string> FolderState() {
    std::map<std::wstring, std::string> state;
    Walk(L".", L"", [&](const std::wstring& path, const WIN32_FIND_DATAW& entry) {
        if (path.starts_with(L"archiver-") || path.starts_with(L"stop-") ||
            path == L"test-archiver.txt" || path == L"tarnvik.lock")
            return;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            state[path] = "<folder>";
        else
            state[path] = (entry.dwFileAttributes & FILE_ATTRIBUTE_READONLY ? "read-only:" : "") +
                          GetFile(path);
    });
    return state;
}

// The entries in which two states differ, for a readable failure.
std::vector<std::string> Differences(const std::map<std::wstring, std::string>& before,
                                     const std::map<std::wstring, std::string>& after) {
    std::vector<std::string> out;
    for (const auto& [path, content] : before) {
        const auto now = after.find(path);
        if (now == after.end())
            out.push_back("gone: " + ToUtf8(path));
        else if (now->second != content)
            out.push_back("changed: " + ToUtf8(path));
    }
    for (const auto& [path, content] : after)
        if (!before.count(path))
            out.push_back("new: " + ToUtf8(path));
    return out;
}

// Data\ holds the support folders and files and nothing else: no journal, no backup.
std::vector<std::string> SupportFolderExtras() {
    std::vector<std::string> expected;
    for (const auto folder : app::kSupportFolders)
        expected.push_back(ToUtf8(Lower(std::wstring(folder.substr(2)))));
    for (const auto& file : app::kSupportFiles)
        expected.push_back(ToUtf8(Lower(std::wstring(file.target.substr(2)))));
    std::vector<std::string> extras;
    Walk(L".", L"Data", [&](const std::wstring& path, const WIN32_FIND_DATAW&) {
        if (std::find(expected.begin(), expected.end(), ToUtf8(Lower(path))) == expected.end())
            extras.push_back(ToUtf8(path));
    });
    return extras;
}

// Answers every question the same way and records what was shown.
class ScriptedPrompter : public app::Prompter {
public:
    explicit ScriptedPrompter(bool answer) : answer_(answer) {}
    bool AskYesNo(const std::wstring& text, const std::wstring& title) override {
        shown.push_back(L"ask|" + title + L"|" + text);
        return answer_;
    }
    void Tell(const std::wstring& text, const std::wstring& title) override {
        shown.push_back(L"tell|" + title + L"|" + text);
    }
    void ShowProgress(const app::Progress& now) override {
        if (progressEndedAt)
            progressAfterEnd = true;
        progress.push_back(now);
    }
    void EndProgress() override {
        if (!progressEndedAt)
            progressEndedAt = shown.size();
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& line : shown)
            out.push_back(ToUtf8(line));
        return out;
    }
    std::vector<std::wstring> shown;
    std::vector<app::Progress> progress;
    // How many boxes had been shown when the progress display ended.
    std::optional<size_t> progressEndedAt;
    bool progressAfterEnd = false;

private:
    bool answer_;
};

long RuntimeErrorNumber(const std::function<void()>& action, std::wstring* subject = nullptr) {
    try {
        action();
    } catch (const runtime::RuntimeError& error) {
        EXPECT_FALSE(error.Description().empty());
        if (subject)
            *subject = error.Subject();
        return error.Number();
    }
    return 0;
}

// A temporary game folder: the 1.07 tree and the texture package.
class GameFolder : public testing::Test {
protected:
    void TearDown() override { g_lock.reset(); }
    void SetUp() override {
        CopyTree(kSamples + L"\\trees\\1.07", folder_.path());
        CopyFileW((kSamples + L"\\TexturePatch.pak").c_str(), L"TexturePatch.pak", FALSE);
        ASSERT_TRUE(IsFile(L"Meteor.exe"));
    }
    TempFolder folder_;
};

// ---------------------------------------------------------------------------------------------
// Start-up

using Startup = GameFolder;

TEST_F(Startup, FirstStartDeploysEveryFolderAndFileFromTheResources) {
    ASSERT_EQ(Start(), StartupOutcome::Ready);
    for (const auto folder : app::kSupportFolders)
        EXPECT_TRUE(IsFolder(std::wstring(folder)));
    for (const auto& file : app::kSupportFiles) {
        SCOPED_TRACE(ToUtf8(std::wstring(file.target)));
        const std::string bytes = Resource(file);
        EXPECT_GT(bytes.size(), 0u);
        EXPECT_TRUE(GetFile(std::wstring(file.target)) == bytes);
    }
    // Only the seven files, no temporary left behind.
    int files = 0;
    Walk(L"Data", L"", [&](const std::wstring&, const WIN32_FIND_DATAW& entry) {
        files += !(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    });
    EXPECT_EQ(files, 7);
}

TEST_F(Startup, SecondStartWritesNothing) {
    ASSERT_EQ(Start(), StartupOutcome::Ready);
    for (const auto& file : app::kSupportFiles)
        MarkOld(std::wstring(file.target));
    const auto before = Snapshot();
    ASSERT_EQ(Start(), StartupOutcome::Ready);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Startup, RewritesOnlyAMissingOrDamagedFile) {
    ASSERT_EQ(Start(), StartupOutcome::Ready);
    struct Damage {
        size_t file; // row of the support file table
        const char* what;
        std::function<void(const std::wstring&)> apply;
    };
    const Damage damages[] = {
        {4, "deleted", [](const std::wstring& path) { DeleteFileW(path.c_str()); }},
        {2, "truncated",
         [](const std::wstring& path) { PutFile(path, GetFile(path).substr(0, 1000)); }},
        {1, "extended", [](const std::wstring& path) { PutFile(path, GetFile(path) + "x"); }},
        {0, "emptied", [](const std::wstring& path) { PutFile(path, ""); }},
        {1, "removed with its folder",
         [](const std::wstring& path) {
             DeleteFileW(path.c_str());
             RemoveDirectoryW(L"Data\\Image");
         }},
    };
    for (const Damage& damage : damages) {
        const auto& damaged = app::kSupportFiles[damage.file];
        SCOPED_TRACE(damage.what);
        for (const auto& file : app::kSupportFiles)
            MarkOld(std::wstring(file.target));
        damage.apply(std::wstring(damaged.target));

        ASSERT_EQ(Start(), StartupOutcome::Ready);
        for (const auto& file : app::kSupportFiles) {
            const std::wstring target(file.target);
            EXPECT_EQ(IsOld(target), &file != &damaged) << ToUtf8(target);
            EXPECT_TRUE(GetFile(target) == Resource(file)) << ToUtf8(target);
        }
    }
}

// The guard: a file named meteor.exe in any letter case, and nothing else, makes a game folder;
// outside one nothing is created.
TEST(StartupGuard, AcceptsOnlyAGameFolder) {
    struct Case {
        const wchar_t* name;
        bool asFolder;
        StartupOutcome outcome;
    };
    const Case cases[] = {
        {L"meteor.exe", false, StartupOutcome::Ready},
        {L"Meteor.exe", false, StartupOutcome::Ready},
        {L"METEOR.EXE", false, StartupOutcome::Ready},
        {nullptr, false, StartupOutcome::NotAGameFolder},
        {L"meteor.exe", true, StartupOutcome::NotAGameFolder},
        {L"meteor.exe.bak", false, StartupOutcome::NotAGameFolder},
        {L"meteor.ex", false, StartupOutcome::NotAGameFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
        TempFolder folder;
        if (c.name && c.asFolder)
            CreateDirectoryW(c.name, nullptr);
        if (c.name && !c.asFolder)
            PutFile(c.name, "MZ");
        const auto before = Snapshot();
        EXPECT_EQ(app::RunStartup().outcome, c.outcome);
        if (c.outcome == StartupOutcome::NotAGameFolder) {
            EXPECT_EQ(Snapshot(), before);
        } else {
            EXPECT_TRUE(IsFile(L"Data\\WinRAR\\WinRAR.exe"));
        }
    }
}

TEST_F(Startup, FailuresRaiseNumberedErrorsAndADamagedFileIsRepairedWherePossible) {
    // A plain file named Data where the folder belongs.
    {
        PutFile(L"Data", "not a folder");
        std::wstring subject;
        EXPECT_EQ(RuntimeErrorNumber([] { Start(); }, &subject), runtime::kPathNotFound);
        EXPECT_EQ(Lower(subject), L".\\data\\winrar");
        EXPECT_EQ(GetFile(L"Data"), "not a folder");
        DeleteFileW(L"Data");
    }
    ASSERT_EQ(Start(), StartupOutcome::Ready);
    const std::wstring archive = L".\\data\\Edition\\1.08.7z";
    const std::string intact = GetFile(archive);
    // A damaged support file that is read-only is repaired (it is the program's own); one that
    // another program holds stays as it is, and the start goes on as for any existing file.
    PutFile(archive, "damaged");
    SetFileAttributesW(archive.c_str(), FILE_ATTRIBUTE_READONLY);
    ASSERT_EQ(Start(), StartupOutcome::Ready);
    EXPECT_TRUE(GetFile(archive) == intact);

    PutFile(archive, "damaged");
    const HANDLE locked =
        CreateFileW(archive.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(Start(), StartupOutcome::Ready);
    CloseHandle(locked);
    EXPECT_EQ(GetFile(archive), "damaged");
    ASSERT_EQ(Start(), StartupOutcome::Ready);
    EXPECT_TRUE(GetFile(archive) == intact);
}

// ---------------------------------------------------------------------------------------------
// Conversion

class Conversion : public GameFolder {
protected:
    void SetUp() override {
        GameFolder::SetUp();
        ASSERT_EQ(Start(), StartupOutcome::Ready);
    }

    // Converts with Yes answered and expects the question and the success message.
    void ConvertTo(int row) {
        const auto& version = app::kVersions[row];
        ScriptedPrompter ui(true);
        Convert(row == 0, row == 1, row == 2, ui);
        EXPECT_EQ(ui.shown,
                  (std::vector<std::wstring>{L"ask|系统信息|" + std::wstring(version.confirmation),
                                             L"tell|系统信息|" + std::wstring(version.success)}));
    }

    void ExpectTree(const wchar_t* version) {
        const auto expected = GameFiles(kSamples + L"\\trees\\" + version);
        const auto actual = GameFiles(folder_.path());
        ASSERT_EQ(Names(actual), Names(expected)) << ToUtf8(version);
        EXPECT_TRUE(actual == expected) << "contents differ from " << ToUtf8(version);
    }

    // The package holds its own textures and the image `image` as TexturePatch/ht.jpg.
    void ExpectImageInPackage(const std::string& image) {
        const auto entries = ReadZipDirectory(GetFile(L"TexturePatch.pak"));
        ASSERT_EQ(entries.count("TexturePatch/ht.jpg"), 1u);
        EXPECT_EQ(entries.at("TexturePatch/ht.jpg").crc, Crc32(image));
        EXPECT_EQ(entries.at("TexturePatch/ht.jpg").size, image.size());
        EXPECT_EQ(entries.count("TexturePatch/tex5.dds"), 1u);
        EXPECT_FALSE(IsFolder(L"TexturePatch"));
    }
};

TEST_F(Conversion, EachVersionLeavesExactlyItsArchiveFiles) {
    const std::string image = GetFile(L"Data\\Image\\ht.jpg");
    ConvertTo(1);
    ExpectTree(L"1.08");
    for (const auto path : app::kDeletionList)
        EXPECT_TRUE(IsFile(std::wstring(path)));
    ExpectImageInPackage(image);

    for (const auto& [row, version] : {std::pair{0, L"1.07"}, std::pair{2, L"9.07"}}) {
        ConvertTo(row);
        ExpectTree(version);
        for (const auto path : app::kDeletionList)
            EXPECT_FALSE(IsFile(std::wstring(path)));
        EXPECT_TRUE(IsFolder(L"Level"));
        EXPECT_TRUE(IsFolder(L"cmodel"));
    }

    ConvertTo(1);
    ExpectTree(L"1.08");
    ExpectImageInPackage(image);
}

TEST_F(Conversion, AStagedImageIsTheOneAddedAndRepeatingWorks) {
    CreateDirectoryW(L"TexturePatch", nullptr);
    PutFile(L"TexturePatch\\ht.jpg", "the player's own image");
    ConvertTo(1);
    ExpectImageInPackage("the player's own image");
    ConvertTo(1);
    ExpectTree(L"1.08");
    ExpectImageInPackage(GetFile(L"Data\\Image\\ht.jpg"));
}

TEST_F(Conversion, OnlyAValueOfOneAsksAndNoChangesNothing) {
    const auto before = Snapshot();
    ScriptedPrompter no(false);
    Convert(1, 1, 1, no);
    EXPECT_EQ(no.shown, (std::vector<std::wstring>{L"ask|系统信息|您确认将当前版本转换为1.07",
                                                   L"ask|系统信息|您确认将当前版本转换为1.08",
                                                   L"ask|系统信息|您确认将当前版本转换为9.07"}));
    ScriptedPrompter yes(true);
    Convert(0, 2, -1, yes);
    EXPECT_TRUE(yes.shown.empty());
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Conversion, WithoutThePackageOnlyTheMessageIsShown) {
    DeleteFileW(L"TexturePatch.pak");
    const auto before = Snapshot();
    ScriptedPrompter ui(true);
    Convert(1, 0, 0, ui);
    EXPECT_EQ(
        ui.Shown(),
        std::vector<std::string>{
            "tell|错误信息|没有找到 TexturePatch.pak 文件、请确认您使用的版本是否为官方版本。"});
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Conversion, AMissingArchiverPieceIsNamedAndNothingChanges) {
    // The nine version-specific files in place, as after a conversion to 1.08.
    for (const wchar_t* folder : {L"Level", L"cmodel", L"SN22"})
        CreateDirectoryW(folder, nullptr);
    for (const auto path : app::kDeletionList)
        PutFile(std::wstring(path), "version file");
    const std::wstring pieces[] = {
        L".\\data\\WinRAR\\WinRAR.exe", L".\\data\\WinRAR\\Formats\\7z.fmt",
        L".\\data\\WinRAR\\Formats\\7zxa.dll", L".\\data\\Edition\\9.07.7z"};
    for (const std::wstring& piece : pieces) {
        SCOPED_TRACE(ToUtf8(piece));
        const std::string kept = GetFile(piece);
        DeleteFileW(piece.c_str());
        const auto before = Snapshot();
        ScriptedPrompter ui(true);
        Convert(0, 0, 1, ui);
        ASSERT_EQ(ui.shown.size(), 2u);
        EXPECT_THAT(ToUtf8(ui.shown[1]), HasSubstr("tell|错误信息|"));
        EXPECT_THAT(ToUtf8(ui.shown[1]), HasSubstr(ToUtf8(piece)));
        EXPECT_EQ(Snapshot(), before);
        PutFile(piece, kept);
    }
}

TEST_F(Conversion, TheCarriedImageIsNeededOnlyWhenNoneIsStaged) {
    DeleteFileW(L"Data\\Image\\ht.jpg");
    const auto before = Snapshot();
    ScriptedPrompter ui(true);
    Convert(0, 1, 0, ui);
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_THAT(ToUtf8(ui.shown[1]), HasSubstr("tell|错误信息|"));
    EXPECT_THAT(ToUtf8(ui.shown[1]), HasSubstr("Data\\Image\\ht.jpg"));
    // No staging folder, no extraction, nothing else.
    EXPECT_EQ(Snapshot(), before);

    CreateDirectoryW(L"TexturePatch", nullptr);
    PutFile(L"TexturePatch\\ht.jpg", "staged by the player");
    ConvertTo(1);
    ExpectTree(L"1.08");
    ExpectImageInPackage("staged by the player");
}

TEST_F(Conversion, AFailingArchiverIsReportedNotSuccess) {
    struct Case {
        int row;
        const wchar_t* damagedFile;
    };
    const Case cases[] = {
        {1, L".\\data\\Edition\\1.08.7z"},
        {2, L".\\data\\Edition\\9.07.7z"},
        {1, L"TexturePatch.pak"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.damagedFile));
        const std::string original = GetFile(c.damagedFile);
        std::string damaged = original;
        // The signature and header stay: the damage is found while reading the contents.
        for (size_t i = 64; i < damaged.size(); i += 7)
            damaged[i] = static_cast<char>(~damaged[i]);
        PutFile(c.damagedFile, damaged);
        const auto before = FolderState();

        ScriptedPrompter ui(true);
        Convert(c.row == 0, c.row == 1, c.row == 2, ui);
        EXPECT_EQ(Differences(before, FolderState()), std::vector<std::string>{});
        EXPECT_EQ(SupportFolderExtras(), std::vector<std::string>{});
        ASSERT_EQ(ui.shown.size(), 2u);
        const std::string told = ToUtf8(ui.shown[1]);
        EXPECT_THAT(told, testing::EndsWith("。游戏目录未作任何改动。"));
        EXPECT_THAT(told, HasSubstr("tell|错误信息|版本转换为" +
                                    ToUtf8(std::wstring(app::kVersions[c.row].name)) + "失败"));
        const std::string codeLabel = "退出代码为 ";
        const auto code = told.find(codeLabel);
        ASSERT_NE(code, std::string::npos) << told;
        EXPECT_GE(std::atoi(told.c_str() + code + codeLabel.size()), 1) << told;
        EXPECT_FALSE(IsFolder(L"TexturePatch"));
        PutFile(c.damagedFile, original);
    }
}

TEST_F(Conversion, ALockedVersionFileRaisesANumberedErrorAndNothingChanges) {
    CreateDirectoryW(L"Level", nullptr);
    PutFile(L"Level\\npctest.pst", "in use");
    PutFile(L"Level\\npctest.sav", "not in use");
    const auto before = FolderState();
    const HANDLE locked =
        CreateFileW(L"Level\\npctest.pst", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ScriptedPrompter ui(true);
    std::wstring subject;
    EXPECT_EQ(RuntimeErrorNumber([&] { Convert(1, 0, 0, ui); }, &subject),
              runtime::kPermissionDenied);
    CloseHandle(locked);
    // The run time's report names the file, and says what became of the folder.
    EXPECT_TRUE(subject.starts_with(L"Level\\npctest.pst")) << ToUtf8(subject);
    EXPECT_TRUE(subject.ends_with(L"\n\n游戏目录未作任何改动。")) << ToUtf8(subject);
    EXPECT_EQ(Differences(before, FolderState()), std::vector<std::string>{});
    EXPECT_EQ(SupportFolderExtras(), std::vector<std::string>{});
}

// ---------------------------------------------------------------------------------------------
// All or nothing

// What the archive of `version` writes, in the listing's form: its sample tree's folders (with
// "\" at the end) and files, parents first.
std::string ListingOf(const wchar_t* version) {
    std::string listing;
    Walk(kSamples + L"\\trees\\" + version, L"",
         [&](const std::wstring& path, const WIN32_FIND_DATAW& entry) {
             listing +=
                 ToUtf8(path) + (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? "\\\n" : "\n");
         });
    return listing;
}

size_t FilesIn(const std::string& listing) {
    size_t files = 0;
    for (size_t at = 0, end; (end = listing.find('\n', at)) != std::string::npos; at = end + 1)
        files += listing[end - 1] != '\\';
    return files;
}

// The test archiver in place of the real one, with what it lists and how it behaves.
void UseTestArchiver(const std::string& listing, const std::string& settings) {
    ASSERT_TRUE(CopyFileW(FromUnixPath(TEST_ARCHIVER).c_str(), L"Data\\WinRAR\\WinRAR.exe", FALSE));
    PutFile(L"archiver-listing.txt", listing);
    PutFile(L"test-archiver.txt", settings);
}

// The nine version-specific files in place, as after a conversion to 1.08.
void PutVersionFiles() {
    for (const wchar_t* folder : {L"Level", L"cmodel", L"SN22"})
        CreateDirectoryW(folder, nullptr);
    for (const auto path : app::kDeletionList)
        PutFile(std::wstring(path), "version file " + ToUtf8(std::wstring(path)));
}

using AllOrNothing = Conversion;

// The archiver fails after half the files: whatever it wrote, created or replaced and whatever
// the conversion moved aside, the folder is as it was, and the box says so.
TEST_F(AllOrNothing, AnArchiverFailingHalfWayLeavesTheFolderAsItWas) {
    struct Case {
        int row;
        const wchar_t* tree;
        bool versionFiles;  // the nine files are there before
        bool failsAdding;   // the extraction succeeds and adding the image fails
        bool playerStaging; // the player staged an image and another file
    };
    const Case cases[] = {
        {1, L"1.08", false, false, false},
        {2, L"9.07", true, false, false},
        {0, L"1.07", true, false, false},
        {1, L"1.08", false, true, true},
    };
    PutFile(L"SFX\\effect.lst", "the player's own list");
    SetFileAttributesW(L"SFX\\effect.lst", FILE_ATTRIBUTE_READONLY);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
        const std::string listing = ListingOf(c.tree);
        const size_t files = FilesIn(listing);
        UseTestArchiver(listing, c.failsAdding ? "add-fails=1\n"
                                               : "fail-after=" + std::to_string(files / 2) + "\n");
        if (c.versionFiles)
            PutVersionFiles();
        if (c.playerStaging) {
            CreateDirectoryW(L"TexturePatch", nullptr);
            PutFile(L"TexturePatch\\ht.jpg", "the player's image");
            PutFile(L"TexturePatch\\notes.txt", "the player's notes");
        }
        const auto before = FolderState();

        ScriptedPrompter ui(true);
        Convert(c.row == 0, c.row == 1, c.row == 2, ui);

        EXPECT_EQ(Differences(before, FolderState()), std::vector<std::string>{});
        EXPECT_EQ(SupportFolderExtras(), std::vector<std::string>{});
        ASSERT_EQ(ui.shown.size(), 2u);
        const std::string name = ToUtf8(std::wstring(app::kVersions[c.row].name));
        EXPECT_EQ(ToUtf8(ui.shown[1]),
                  "tell|错误信息|版本转换为" + name + "失败、压缩程序的退出代码为 " +
                      (c.failsAdding ? "5" : "2") + "。游戏目录未作任何改动。");
        // The archiver got as far as it got before the box.
        ASSERT_FALSE(ui.progress.empty());
        EXPECT_EQ(ui.progress.back().filesDone, c.failsAdding ? files : files / 2);
        EXPECT_EQ(ui.progressEndedAt, std::optional<size_t>(1));
        EXPECT_FALSE(ui.progressAfterEnd);
        if (c.versionFiles)
            for (const auto path : app::kDeletionList)
                DeleteFileW(std::wstring(path).c_str());
        test::RemoveTree(folder_.path() + L"\\TexturePatch");
    }
}

// Files the archive spells in another letter case than the folder (in a folder read whole, the
// game's own, and beside it) come back from an undo under their own spelling.
TEST_F(AllOrNothing, AnUndoPutsBackEachNameAsTheFolderSpeltIt) {
    const std::string listing = ListingOf(L"1.07");
    UseTestArchiver(listing, "fail-after=" + std::to_string(FilesIn(listing) - 1) + "\n");
    for (const auto& [from, to] : {std::pair{L"Meteor.exe", L"METEOR.EXE"},
                                   std::pair{L"SFX\\effect.lst", L"SFX\\Effect.LST"},
                                   std::pair{L"pmodel\\P0.POS", L"pmodel\\p0.Pos"}}) {
        // Through another name: a rename that changes only the letter case may keep the old.
        ASSERT_TRUE(MoveFileW(from, L"renamed"));
        ASSERT_TRUE(MoveFileW(L"renamed", to));
    }
    const auto before = FolderState();
    ASSERT_EQ(before.count(L"METEOR.EXE"), 1u);

    ScriptedPrompter ui(true);
    Convert(1, 0, 0, ui);

    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_THAT(ToUtf8(ui.shown[1]), HasSubstr("游戏目录未作任何改动。"));
    EXPECT_EQ(Differences(before, FolderState()), std::vector<std::string>{});
}

// A conversion that succeeds reports the extraction's progress from the start to the last file,
// then the box; nothing of the backup or the journal stays.
TEST_F(AllOrNothing, ASuccessShowsProgressToTheEndAndLeavesNoBackup) {
    const std::string listing = ListingOf(L"9.07");
    UseTestArchiver(listing, "");
    PutVersionFiles();
    ScriptedPrompter ui(true);
    Convert(0, 0, 1, ui);
    EXPECT_EQ(ui.Shown(), (std::vector<std::string>{"ask|系统信息|您确认将当前版本转换为9.07",
                                                    "tell|系统信息|版本转换为9.07成功"}));
    const size_t files = FilesIn(listing);
    ASSERT_EQ(ui.progress.size(), files + 2) << "the start, one per file, and the archiver's first";
    EXPECT_EQ(ui.progress.front().filesTotal, 0u) << "shown before the archiver says anything";
    for (size_t i = 1; i < ui.progress.size(); ++i) {
        EXPECT_EQ(ui.progress[i].filesDone, i - 1);
        EXPECT_EQ(ui.progress[i].filesTotal, files);
    }
    EXPECT_EQ(ui.progressEndedAt, std::optional<size_t>(1));
    EXPECT_EQ(SupportFolderExtras(), std::vector<std::string>{});
    for (const auto path : app::kDeletionList)
        EXPECT_FALSE(IsFile(std::wstring(path)));
    EXPECT_EQ(GetFile(L"Meteor.exe"), "test archiver: Meteor.exe\n");
}

// Output of the archiver that is not a progress line as it writes them (four numbers, one space
// apart, nothing else) is passed over: it can neither show nor stop anything.
TEST_F(AllOrNothing, OutputThatIsNotProgressIsPassedOver) {
    const std::string listing = ListingOf(L"9.07");
    UseTestArchiver(listing, "say=0 999 0 0 files;0 999 0;0  999 0 0; 0 999 0 0;0 999 0 0 ;"
                             "-0 999 0 0;0 999 0 0x;Extracting from 9.07.7z\n");
    PutVersionFiles();
    ScriptedPrompter ui(true);
    Convert(0, 0, 1, ui);
    EXPECT_EQ(ui.Shown(), (std::vector<std::string>{"ask|系统信息|您确认将当前版本转换为9.07",
                                                    "tell|系统信息|版本转换为9.07成功"}));
    ASSERT_FALSE(ui.progress.empty());
    for (size_t i = 1; i < ui.progress.size(); ++i)
        EXPECT_EQ(ui.progress[i].filesTotal, FilesIn(listing));
}

// Read-only game files the extraction must overwrite: the conversion succeeds, and a failing
// one (the real archiver on a damaged archive) puts them back, read-only as they were.
TEST_F(AllOrNothing, ReadOnlyFilesTheExtractionOverwrites) {
    PutVersionFiles();
    for (const wchar_t* path : {L"Meteor.exe", L"SFX\\effect.lst", L"cmodel\\hot.des"})
        SetFileAttributesW(path, FILE_ATTRIBUTE_READONLY);
    const std::wstring archive = L".\\data\\Edition\\9.07.7z";
    const std::string original = GetFile(archive);
    std::string damaged = original;
    for (size_t i = 64; i < damaged.size(); i += 7)
        damaged[i] = static_cast<char>(~damaged[i]);
    PutFile(archive, damaged);
    const auto before = FolderState();
    ScriptedPrompter failing(true);
    Convert(0, 0, 1, failing);
    ASSERT_EQ(failing.shown.size(), 2u);
    EXPECT_THAT(ToUtf8(failing.shown[1]), HasSubstr("tell|错误信息|版本转换为9.07失败"));
    EXPECT_EQ(Differences(before, FolderState()), std::vector<std::string>{});
    EXPECT_EQ(SupportFolderExtras(), std::vector<std::string>{});

    PutFile(archive, original);
    ConvertTo(1);
    ExpectTree(L"1.08");
    EXPECT_EQ(SupportFolderExtras(), std::vector<std::string>{});
}

// A version archive that names no file is refused before anything is touched: the archiver is
// not started, and the box says the folder is as it was (which it is).
TEST_F(AllOrNothing, AnArchiveWithoutAFileIsRefusedBeforeAnythingIsTouched) {
    UseTestArchiver("", "");
    PutVersionFiles();
    const std::vector<craft7z::File> nothing[] = {{}, {{u"SFX", "", true}, {u"Level", "", true}}};
    for (const auto& files : nothing) {
        const auto archive = craft7z::make(files);
        PutFile(L".\\data\\Edition\\9.07.7z", std::string(archive.begin(), archive.end()));
        const auto before = FolderState();
        ScriptedPrompter ui(true);
        Convert(0, 0, 1, ui);
        EXPECT_EQ(ui.Shown(), (std::vector<std::string>{
                                  "ask|系统信息|您确认将当前版本转换为9.07",
                                  "tell|错误信息|版本转换为9.07失败、压缩程序的退出代码为 "
                                  "2。游戏目录未作任何改动。"}));
        EXPECT_EQ(Differences(before, FolderState()), std::vector<std::string>{});
        EXPECT_EQ(GetFile(L"archiver-runs.txt"), "<missing>") << "the archiver ran";
    }
}

// The archiver reports another number of files than the listing holds (here the test archiver
// writes what it is told, the listing comes from the archive): it is stopped at that first
// report, before it writes, and the folder is as it was. The test lets the archiver go on only
// once the window has taken a report with that total, as an unchecked conversion would.
TEST_F(AllOrNothing, AnArchiverReportingOtherFilesThanTheListingIsStoppedBeforeItWrites) {
    class ReleasingPrompter : public ScriptedPrompter {
    public:
        using ScriptedPrompter::ScriptedPrompter;
        void ShowProgress(const app::Progress& now) override {
            ScriptedPrompter::ShowProgress(now);
            if (now.filesTotal != 0)
                PutFile(L"archiver-may-end", "");
        }
    };
    CreateDirectoryW(L"Player", nullptr);
    PutFile(L"Player\\notes.txt", "the player's notes");
    PutVersionFiles();
    std::string shorter = ListingOf(L"9.07");
    shorter.erase(shorter.rfind('\n', shorter.size() - 2) + 1);
    ASSERT_EQ(FilesIn(shorter) + 1, FilesIn(ListingOf(L"9.07")));
    const std::string listings[] = {
        ListingOf(L"9.07") + "Player\\notes.txt\nUnlisted.dat\n",
        shorter,
    };
    for (const std::string& listing : listings) {
        SCOPED_TRACE(testing::Message() << FilesIn(listing) << " files reported");
        UseTestArchiver(listing, "wait-after=0\n");
        DeleteFileW(L"archiver-may-end");
        const auto before = FolderState();
        ReleasingPrompter ui(true);
        Convert(0, 0, 1, ui);
        EXPECT_EQ(ui.Shown(), (std::vector<std::string>{
                                  "ask|系统信息|您确认将当前版本转换为9.07",
                                  "tell|错误信息|版本转换为9.07失败、压缩程序的退出代码为 "
                                  "2。游戏目录未作任何改动。"}));
        EXPECT_EQ(Differences(before, FolderState()), std::vector<std::string>{});
        EXPECT_EQ(SupportFolderExtras(), std::vector<std::string>{});
        for (const app::Progress& shown : ui.progress)
            EXPECT_EQ(shown.filesTotal, 0u) << "a report of the wrong total was shown";
        EXPECT_EQ(ui.progressEndedAt, std::optional<size_t>(1));
    }
}

// A game folder on a volume that fills half way through the extraction. Run by
// small_volume.sh, which mounts a small file system and names it as a Wine drive in
// TARNVIK_SMALL_VOLUME.
TEST(SmallVolume, DISABLED_AConversionThatFillsTheDiskLeavesTheFolderAsItWas) {
    wchar_t volume[MAX_PATH] = L"";
    if (!GetEnvironmentVariableW(L"TARNVIK_SMALL_VOLUME", volume, MAX_PATH))
        GTEST_SKIP() << "needs a small volume: run by tests/app/small_volume.sh";
    const std::wstring game = std::wstring(volume) + L"game";
    test::RemoveTree(game);
    ASSERT_TRUE(CreateDirectoryW(game.c_str(), nullptr));
    CopyTree(kSamples + L"\\trees\\1.07", game);
    ASSERT_TRUE(CopyFileW((kSamples + L"\\TexturePatch.pak").c_str(),
                          (game + L"\\TexturePatch.pak").c_str(), FALSE));
    ASSERT_TRUE(SetCurrentDirectoryW(game.c_str()));
    ASSERT_EQ(Start(), StartupOutcome::Ready);

    // Room for about half of what the 1.08 archive unpacks to.
    std::uint64_t unpacked = 0;
    Walk(kSamples + L"\\trees\\1.08", L"",
         [&](const std::wstring&, const WIN32_FIND_DATAW& e) { unpacked += e.nFileSizeLow; });
    ULARGE_INTEGER available{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(volume, &available, nullptr, nullptr));
    ASSERT_GT(available.QuadPart, unpacked) << "the volume is too small for the test";
    const std::wstring filler = std::wstring(volume) + L"filler.bin";
    {
        HANDLE file =
            CreateFileW(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        const std::vector<char> block(1 << 20, 'f');
        for (std::uint64_t left = available.QuadPart - unpacked / 2; left > 0;) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::uint64_t>(left, block.size()));
            DWORD written = 0;
            if (!WriteFile(file, block.data(), chunk, &written, nullptr) || written == 0)
                break;
            left -= written;
        }
        CloseHandle(file);
    }
    const auto before = FolderState();

    ScriptedPrompter ui(true);
    Convert(0, 1, 0, ui);
    EXPECT_EQ(Differences(before, FolderState()), std::vector<std::string>{});
    EXPECT_EQ(SupportFolderExtras(), std::vector<std::string>{});
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_THAT(ToUtf8(ui.shown[1]), HasSubstr("tell|错误信息|版本转换为1.08失败"));
    EXPECT_THAT(ToUtf8(ui.shown[1]), testing::EndsWith("。游戏目录未作任何改动。"));
    ASSERT_FALSE(ui.progress.empty());
    EXPECT_GT(ui.progress.back().filesDone, 0u) << "the disk filled before the first file";

    // With the room back, the same conversion goes through.
    DeleteFileW(filler.c_str());
    ScriptedPrompter again(true);
    Convert(0, 1, 0, again);
    EXPECT_THAT(again.Shown(), testing::Contains("tell|系统信息|版本转换为1.08成功"));
    EXPECT_EQ(SupportFolderExtras(), std::vector<std::string>{});
    SetCurrentDirectoryW(volume);
    test::RemoveTree(game);
}

TEST(Journal, ReadsBackWhatItWroteAndRefusesADamagedOne) {
    app::Journal journal;
    journal.target = L"1.08";
    journal.backupFolder = L".\\Data\\Backup";
    journal.state = app::JournalState::Extracting;
    journal.archiver = {4242, 133000000000000123ull};
    journal.createdFiles = {L"cmodel\\hot.des", L"游戏\\文件 名.txt"};
    journal.createdFolders = {L"cmodel", L"游戏"};
    journal.removedFolders = {L"TexturePatch"};
    journal.savedFiles = {L"Meteor.exe", L"pmodel\\p0.pos"};
    const std::string text = app::FormatJournal(journal);
    const auto back = app::ParseJournal(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->target, journal.target);
    EXPECT_EQ(back->backupFolder, journal.backupFolder);
    EXPECT_EQ(back->state, journal.state);
    EXPECT_EQ(back->archiver.id, journal.archiver.id);
    EXPECT_EQ(back->archiver.creationTime, journal.archiver.creationTime);
    EXPECT_EQ(back->createdFiles, journal.createdFiles);
    EXPECT_EQ(back->createdFolders, journal.createdFolders);
    EXPECT_EQ(back->removedFolders, journal.removedFolders);
    EXPECT_EQ(back->savedFiles, journal.savedFiles);

    std::string flipped = text;
    flipped[text.find("hot")] = 'H';
    app::Journal outside = journal;
    outside.createdFiles.push_back(L"..\\elsewhere.txt");
    app::Journal absolute = journal;
    absolute.savedFiles.push_back(L"C:\\Windows\\win.ini");
    const std::string damaged[] = {
        "",
        text.substr(0, text.size() / 2),
        text.substr(0, text.size() - 1),
        flipped,
        text + "created extra\n",
        app::FormatJournal(outside),
        app::FormatJournal(absolute),
    };
    for (const std::string& bad : damaged)
        EXPECT_FALSE(app::ParseJournal(bad)) << bad;
}

// Runs the disabled test `test` of this program as a child in the current folder, with the
// environment variable `variable` set to `value` for it alone; the child's process, or null.
HANDLE StartChildTest(const wchar_t* test, const wchar_t* variable, const std::wstring& value) {
    // The program of this test ends; the child is the next one to work in the folder.
    g_lock.reset();
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring line =
        L"\"" + std::wstring(self) + L"\" --gtest_also_run_disabled_tests --gtest_filter=" + test;
    SetEnvironmentVariableW(variable, value.c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    const BOOL started = CreateProcessW(self, line.data(), nullptr, nullptr, FALSE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &child);
    SetEnvironmentVariableW(variable, nullptr);
    if (!started)
        return nullptr;
    CloseHandle(child.hThread);
    return child.hProcess;
}

// A conversion stopped from outside: this test program run again as a child converts in the
// folder until the test kills it while the archiver waits half way.
class Interrupted : public Conversion {
protected:
    // Starts the conversion to `row` in a child, waits until the archiver has written
    // `waitAfter` files and begun the next, then kills the child. The archiver goes on waiting.
    void KillHalfWay(int row, const wchar_t* tree) {
        const std::string listing = ListingOf(tree);
        const size_t files = FilesIn(listing);
        UseTestArchiver(listing, "wait-after=" + std::to_string(files / 2) + "\n");
        before_ = State();

        const HANDLE child = StartChildTest(L"InterruptedChild.DISABLED_Converts",
                                            L"TARNVIK_CHILD_ROW", std::to_wstring(row));
        ASSERT_TRUE(child);
        // The archiver's temporary file of the next file shows that it waits.
        bool waiting = false;
        for (int i = 0; i < 1500 && !waiting; ++i) {
            Walk(L".", L"", [&](const std::wstring& path, const WIN32_FIND_DATAW&) {
                waiting = waiting || path.find(L".tv") != std::wstring::npos;
            });
            if (!waiting)
                Sleep(20);
        }
        TerminateProcess(child, 9);
        WaitForSingleObject(child, INFINITE);
        CloseHandle(child);
        ASSERT_TRUE(waiting) << "the archiver never got half way";
        ASSERT_TRUE(IsFile(std::wstring(app::kJournal)));
        const auto journal = app::ParseJournal(GetFile(std::wstring(app::kJournal)));
        ASSERT_TRUE(journal);
        archiver_ = journal->archiver;
        ASSERT_NE(archiver_.id, 0u);
    }

    // Lets the archiver left running end, and waits until it has.
    void ReleaseArchiver() {
        PutFile(L"archiver-may-end", "");
        if (HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, archiver_.id)) {
            WaitForSingleObject(process, 30000);
            CloseHandle(process);
        }
    }

    void TearDown() override {
        ReleaseArchiver();
        Conversion::TearDown();
    }

    // The folder's state without the archiver, which the test replaced and start-up repairs.
    static std::map<std::wstring, std::string> State() {
        auto state = FolderState();
        state.erase(L"Data\\WinRAR\\WinRAR.exe");
        return state;
    }

    std::map<std::wstring, std::string> before_;
    durable::ProcessIdentity archiver_;
};

// The child: converts in the folder it was started in (the parent's game folder).
TEST(InterruptedChild, DISABLED_Converts) {
    wchar_t row[8] = L"";
    if (!GetEnvironmentVariableW(L"TARNVIK_CHILD_ROW", row, 8))
        GTEST_SKIP() << "run by the Interrupted tests only";
    const int n = std::wcstol(row, nullptr, 10);
    ScriptedPrompter ui(true);
    Convert(n == 0, n == 1, n == 2, ui);
}

TEST_F(Interrupted, KilledWhileTheArchiverWaitsThenStartedAgain) {
    PutVersionFiles();
    KillHalfWay(2, L"9.07");
    EXPECT_FALSE(Differences(before_, State()).empty()) << "stopped half converted";

    app::Recovery recovery = app::Recovery::None;
    ASSERT_EQ(Start(&recovery), StartupOutcome::Ready);
    EXPECT_EQ(recovery, app::Recovery::Undone);
    EXPECT_EQ(Differences(before_, State()), std::vector<std::string>{});
    EXPECT_EQ(SupportFolderExtras(), std::vector<std::string>{});
    // The archiver left running was stopped before anything was put back.
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, archiver_.id);
    EXPECT_TRUE(!process || WaitForSingleObject(process, 0) == WAIT_OBJECT_0);
    if (process)
        CloseHandle(process);
    // Nothing more to do at the next start.
    ASSERT_EQ(Start(&recovery), StartupOutcome::Ready);
    EXPECT_EQ(recovery, app::Recovery::None);
}

TEST_F(Interrupted, AJournalWhoseBackupFolderWasRemovedTouchesNothing) {
    KillHalfWay(1, L"1.08");
    ReleaseArchiver();
    test::RemoveTree(folder_.path() + L"\\Data\\Backup");
    auto expected = State();
    expected.erase(L"Data\\Conversion.journal");

    app::Recovery recovery = app::Recovery::None;
    ASSERT_EQ(Start(&recovery), StartupOutcome::Ready);
    EXPECT_EQ(recovery, app::Recovery::BackupMissing);
    EXPECT_EQ(Differences(expected, State()), std::vector<std::string>{});
    EXPECT_EQ(SupportFolderExtras(), std::vector<std::string>{});
}

// A damaged journal: what the backup folder holds goes back; what the conversion created is
// not known any more and stays, and nothing else is deleted.
TEST_F(Interrupted, ADamagedJournalPutsBackWhatTheBackupHolds) {
    KillHalfWay(1, L"1.08");
    ReleaseArchiver();
    std::string journal = GetFile(std::wstring(app::kJournal));
    journal[journal.size() / 2] ^= 0x20;
    PutFile(std::wstring(app::kJournal), journal);
    const auto interrupted = State();

    app::Recovery recovery = app::Recovery::None;
    ASSERT_EQ(Start(&recovery), StartupOutcome::Ready);
    EXPECT_EQ(recovery, app::Recovery::Undone);
    const auto after = State();
    for (const auto& [path, content] : before_) {
        const auto now = after.find(path);
        EXPECT_TRUE(now != after.end() && now->second == content) << ToUtf8(path);
    }
    for (const auto& [path, content] : interrupted) {
        if (!before_.count(path) && !path.starts_with(L"Data\\")) {
            EXPECT_TRUE(after.count(path)) << "deleted " << ToUtf8(path);
        }
    }
    EXPECT_EQ(SupportFolderExtras(), std::vector<std::string>{});
}

// ---------------------------------------------------------------------------------------------
// What a start finds, and one copy at a time

// Stopped half way with the game client moved aside and not yet written again: the next start
// recovers before it asks for the client, which the recovery puts back.
TEST_F(Interrupted, AStartWithoutTheClientButWithAJournalRecoversFirst) {
    PutVersionFiles();
    KillHalfWay(2, L"9.07");
    ReleaseArchiver();
    DeleteFileW(L"Meteor.exe"); // the archiver had not got to it yet
    ASSERT_FALSE(IsFile(L"Meteor.exe"));
    ASSERT_TRUE(IsFile(L"Data\\Backup\\Meteor.exe"));

    app::Recovery recovery = app::Recovery::None;
    ASSERT_EQ(Start(&recovery), StartupOutcome::Ready);
    EXPECT_EQ(recovery, app::Recovery::Undone);
    EXPECT_EQ(Differences(before_, State()), std::vector<std::string>{});
    EXPECT_EQ(SupportFolderExtras(), std::vector<std::string>{});
}

// A second copy started while the first holds the folder touches nothing, not even what an
// interrupted conversion left, and says that the program runs already.
TEST_F(Interrupted, ASecondCopyTouchesNothingWhileTheFirstHoldsTheFolder) {
    PutVersionFiles();
    KillHalfWay(2, L"9.07");
    ReleaseArchiver();
    const auto first = app::RunStartup();
    ASSERT_EQ(first.outcome, StartupOutcome::Ready);
    EXPECT_EQ(first.recovery, app::Recovery::Undone);
    // What a recovery would act on: a journal whose backup is gone would be deleted.
    PutFile(std::wstring(app::kJournal), "a journal");
    const auto held = FolderState();
    const auto second = app::RunStartup();
    EXPECT_EQ(second.outcome, StartupOutcome::AlreadyRunning);
    EXPECT_FALSE(second.lock);
    EXPECT_EQ(Differences(held, FolderState()), std::vector<std::string>{});
    EXPECT_EQ(std::wstring(app::kAlreadyRunningText), L"程序已在此游戏目录中运行。");
}

// A backup folder without a journal is not provably the program's: it stays, and so does the
// game folder. An empty one (stopped before the journal was written) goes.
TEST_F(Conversion, ABackupFolderWithoutAJournalIsLeftAlone) {
    CreateDirectoryW(L"Data\\Backup", nullptr);
    CreateDirectoryW(L"Data\\Backup\\SFX", nullptr);
    PutFile(L"Data\\Backup\\SFX\\effect.lst", "someone's file");
    PutFile(L"SFX\\effect.lst", "the game's list");
    const auto before = FolderState();
    app::Recovery recovery = app::Recovery::Undone;
    ASSERT_EQ(Start(&recovery), StartupOutcome::Ready);
    EXPECT_EQ(recovery, app::Recovery::None);
    EXPECT_EQ(Differences(before, FolderState()), std::vector<std::string>{});

    test::RemoveTree(folder_.path() + L"\\Data\\Backup");
    CreateDirectoryW(L"Data\\Backup", nullptr);
    CreateDirectoryW(L"Data\\Backup\\SFX", nullptr);
    ASSERT_EQ(Start(&recovery), StartupOutcome::Ready);
    EXPECT_EQ(recovery, app::Recovery::None);
    EXPECT_FALSE(IsFolder(L"Data\\Backup"));
}

// A journal another program holds a moment cannot be read: nothing is touched, the player is
// told, and the next start finishes.
TEST_F(Interrupted, AJournalThatCannotBeReadNowIsLeftForTheNextStart) {
    PutVersionFiles();
    KillHalfWay(2, L"9.07");
    const auto interrupted = State();
    const HANDLE scanner = CreateFileW(L"Data\\Conversion.journal", GENERIC_READ, 0, nullptr,
                                       OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(scanner, INVALID_HANDLE_VALUE);
    app::Recovery recovery = app::Recovery::None;
    ASSERT_EQ(Start(&recovery), StartupOutcome::Ready);
    CloseHandle(scanner);
    EXPECT_EQ(recovery, app::Recovery::JournalUnreadable);
    EXPECT_EQ(Differences(interrupted, State()), std::vector<std::string>{});
    // The archiver was not stopped: it still waits.
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, archiver_.id);
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(WaitForSingleObject(process, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(process);

    ASSERT_EQ(Start(&recovery), StartupOutcome::Ready);
    EXPECT_EQ(recovery, app::Recovery::Undone);
    EXPECT_EQ(Differences(before_, State()), std::vector<std::string>{});
}

// A damaged journal no longer names the archiver: the one still running from this folder is
// stopped all the same before anything is put back.
TEST_F(Interrupted, ADamagedJournalStopsTheRunningArchiverFirst) {
    PutVersionFiles();
    KillHalfWay(2, L"9.07");
    std::string journal = GetFile(std::wstring(app::kJournal));
    journal[journal.size() / 2] ^= 0x20;
    PutFile(std::wstring(app::kJournal), journal);
    app::Recovery recovery = app::Recovery::None;
    ASSERT_EQ(Start(&recovery), StartupOutcome::Ready);
    EXPECT_EQ(recovery, app::Recovery::Undone);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, archiver_.id);
    EXPECT_TRUE(!process || WaitForSingleObject(process, 0) == WAIT_OBJECT_0);
    if (process)
        CloseHandle(process);
    EXPECT_FALSE(IsFolder(L"Data\\Backup"));
}

// Every state the tidying can stop in leads to a true report: a rolled-back conversion whose
// backup folder is gone already was undone; a committed one is complete, whatever is left.
TEST_F(Conversion, ATidyingCutShortIsReportedAsWhatHappened) {
    struct Case {
        app::JournalState state;
        bool backupLeft;
        app::Recovery told;
    };
    const Case cases[] = {
        {app::JournalState::RolledBack, false, app::Recovery::Undone},
        {app::JournalState::RolledBack, true, app::Recovery::Undone},
        {app::JournalState::Committed, false, app::Recovery::Completed},
        {app::JournalState::Committed, true, app::Recovery::Completed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
        app::Journal journal;
        journal.target = L"1.08";
        journal.backupFolder = std::wstring(app::kBackupFolder);
        journal.state = c.state;
        journal.createdFiles = {L"cmodel\\hot.des"};
        PutFile(std::wstring(app::kJournal), app::FormatJournal(journal));
        if (c.backupLeft) {
            CreateDirectoryW(L"Data\\Backup", nullptr);
            PutFile(L"Data\\Backup\\Meteor.exe", "the old client");
        }
        const auto game = GameFiles(folder_.path());
        app::Recovery recovery = app::Recovery::None;
        ASSERT_EQ(Start(&recovery), StartupOutcome::Ready);
        EXPECT_EQ(recovery, c.told);
        EXPECT_TRUE(GameFiles(folder_.path()) == game) << "tidying touches no game file";
        EXPECT_EQ(SupportFolderExtras(), std::vector<std::string>{});
    }
}

// Exit code 1 of the archiver is its warning (a time or an attribute not set): the conversion
// is done.
TEST_F(AllOrNothing, TheArchiversWarningIsSuccess) {
    const std::string listing = ListingOf(L"1.08");
    UseTestArchiver(listing, "exit-code=1\n");
    ConvertTo(1);
    EXPECT_EQ(SupportFolderExtras(), std::vector<std::string>{});
    EXPECT_EQ(GetFile(L"Meteor.exe"), "test archiver: Meteor.exe\n");
}

// An archiver that ends with success before it wrote every file or replaced the package (one
// killed under Wine ends with 0) is a failure: the folder is put back.
TEST_F(AllOrNothing, AnArchiverThatReportsSuccessTooEarlyIsAFailure) {
    struct Case {
        int row;
        const wchar_t* tree;
        const char* stops; // the test archiver's setting that ends it early
    };
    const Case cases[] = {
        {2, L"9.07", "fail-after="}, {0, L"1.07", "fail-after="}, {1, L"1.08", "add-quits="}};
    for (const Case& c : cases) {
        for (const char* code : {"0", "1"}) {
            SCOPED_TRACE(testing::Message() << ToUtf8(c.tree) << " " << c.stops << code);
            const std::string listing = ListingOf(c.tree);
            const std::string half =
                std::string(c.stops) == "fail-after="
                    ? std::to_string(FilesIn(listing) / 2) + "\nfail-code=" + code
                    : code;
            UseTestArchiver(listing, c.stops + half + "\n");
            if (c.row != 1)
                PutVersionFiles();
            const auto before = FolderState();
            ScriptedPrompter ui(true);
            Convert(c.row == 0, c.row == 1, c.row == 2, ui);
            ASSERT_EQ(ui.shown.size(), 2u);
            EXPECT_THAT(ToUtf8(ui.shown[1]),
                        HasSubstr("tell|错误信息|版本转换为" +
                                  ToUtf8(std::wstring(app::kVersions[c.row].name)) + "失败"));
            EXPECT_EQ(Differences(before, FolderState()), std::vector<std::string>{});
            EXPECT_EQ(SupportFolderExtras(), std::vector<std::string>{});
            for (const auto path : app::kDeletionList)
                DeleteFileW(std::wstring(path).c_str());
        }
    }
}

// A folder's state without the archiver, which the test replaced and a start repairs.
std::map<std::wstring, std::string> WithoutArchiver(std::map<std::wstring, std::string> state) {
    state.erase(L"Data\\WinRAR\\WinRAR.exe");
    return state;
}

// A written file that cannot be put on the disk (here: held by another program, so no flush can
// reach it) is not committed: the conversion is undone.
class HoldAfterExtraction : public ScriptedPrompter {
public:
    HoldAfterExtraction() : ScriptedPrompter(true) {}
    void EndProgress() override {
        ScriptedPrompter::EndProgress();
        if (!held)
            held = CreateFileW(L"Meteor.exe", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               0, nullptr);
    }
    HANDLE held = nullptr;
};

TEST_F(AllOrNothing, NothingIsCommittedBeforeEveryWrittenFileIsOnTheDisk) {
    UseTestArchiver(ListingOf(L"9.07"), "");
    PutVersionFiles();
    const auto before = FolderState();
    HoldAfterExtraction ui;
    EXPECT_NE(RuntimeErrorNumber([&] { Convert(0, 0, 1, ui); }), 0);
    ASSERT_NE(ui.held, INVALID_HANDLE_VALUE);
    ASSERT_NE(ui.held, nullptr);
    EXPECT_TRUE(IsFile(std::wstring(app::kJournal))) << "committed with a file not on the disk";
    // The held file could not be put back either; once it is free, the next start does.
    CloseHandle(ui.held);
    app::Recovery recovery = app::Recovery::None;
    ASSERT_EQ(Start(&recovery), StartupOutcome::Ready);
    EXPECT_EQ(recovery, app::Recovery::Undone);
    EXPECT_EQ(Differences(WithoutArchiver(before), WithoutArchiver(FolderState())),
              std::vector<std::string>{});
    EXPECT_EQ(SupportFolderExtras(), std::vector<std::string>{});
}

// A created file that cannot be removed does not keep the backup from being put back; the next
// start finishes.
class HoldACreatedFile : public ScriptedPrompter {
public:
    HoldACreatedFile() : ScriptedPrompter(true) {}
    void EndProgress() override {
        ScriptedPrompter::EndProgress();
        if (held)
            return;
        const auto journal = app::ParseJournal(GetFile(std::wstring(app::kJournal)));
        for (const std::wstring& created :
             journal ? journal->createdFiles : std::vector<std::wstring>{})
            if (IsFile(created)) {
                held = CreateFileW(created.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
                return;
            }
    }
    HANDLE held = nullptr;
};

TEST_F(AllOrNothing, AFileThatCannotBeRemovedDoesNotKeepTheRestFromComingBack) {
    const std::string listing = ListingOf(L"1.08");
    UseTestArchiver(listing, "fail-after=" + std::to_string(FilesIn(listing) - 1) + "\n");
    const auto before = FolderState();
    HoldACreatedFile ui;
    Convert(0, 1, 0, ui);
    ASSERT_NE(ui.held, INVALID_HANDLE_VALUE);
    ASSERT_NE(ui.held, nullptr);
    // Every file the backup held is back already.
    auto now = FolderState();
    for (const auto& [path, content] : before) {
        if (!path.starts_with(L"Data\\")) {
            EXPECT_TRUE(now.count(path) && now.at(path) == content) << ToUtf8(path);
        }
    }
    EXPECT_TRUE(IsFile(std::wstring(app::kJournal)));
    CloseHandle(ui.held);
    app::Recovery recovery = app::Recovery::None;
    ASSERT_EQ(Start(&recovery), StartupOutcome::Ready);
    EXPECT_EQ(recovery, app::Recovery::Undone);
    EXPECT_EQ(Differences(WithoutArchiver(before), WithoutArchiver(FolderState())),
              std::vector<std::string>{});
}

// ---------------------------------------------------------------------------------------------
// Stopped at every step, as a power cut stops a machine: the program and its archiver are killed
// at one point of a conversion (or of the recovery after one), then the program is started
// again. The folder is then byte for byte as before the conversion or as after it, the support
// folder holds only the support files, and the start says which.

// Where the stop comes. The program's own points are its milestones, where a child running the
// conversion halts for the test to kill it; the archiver's are its wait points.
enum class StopPoint {
    JournalWritten, // the journal is on the disk, nothing is moved yet
    MovedHalf,      // half the files are in the backup folder
    MovedClient,    // the game client is in the backup folder
    Keeping,        // the package is being copied into the backup (a volume without links)
    Extracting,     // the archiver has written half the files
    Adding,         // the archiver has written half the new package
    Committed,      // the commit record is on the disk
    BackupRemoved,  // tidying: the backup folder is gone, the journal not yet
    PutBackHalf,    // an undo has put back half the files
    Nowhere,        // never: the test stops the conversion at a moment of its own choosing
};

const char* const kStopNames[] = {"JournalWritten", "MovedHalf", "MovedClient", "Keeping",
                                  "Extracting",     "Adding",    "Committed",   "BackupRemoved",
                                  "PutBackHalf",    "Nowhere"};

// Halts the conversion at `at` until the test kills the process; "stop-here" says it halted,
// "stop-asked" that the conversion has begun (its question comes before any change).
class Halting : public ScriptedPrompter {
public:
    explicit Halting(StopPoint at) : ScriptedPrompter(true), at_(at) {}
    bool AskYesNo(const std::wstring& text, const std::wstring& title) override {
        PutFile(L"stop-asked", "");
        return ScriptedPrompter::AskYesNo(text, title);
    }
    void Reached(app::Milestone milestone, size_t done, size_t total) override {
        using app::Milestone;
        const bool halts =
            (at_ == StopPoint::JournalWritten && milestone == Milestone::JournalWritten) ||
            (at_ == StopPoint::MovedHalf && milestone == Milestone::Moved &&
             done == (total + 1) / 2) ||
            (at_ == StopPoint::MovedClient && milestone == Milestone::Moved &&
             IsFile(L"Data\\Backup\\Meteor.exe")) ||
            (at_ == StopPoint::Committed && milestone == Milestone::Committed) ||
            (at_ == StopPoint::BackupRemoved && milestone == Milestone::BackupRemoved) ||
            (at_ == StopPoint::PutBackHalf && milestone == Milestone::PutBack &&
             done == (total + 1) / 2);
        if (halts)
            Halt();
    }
    void ShowProgress(const app::Progress& now) override {
        ScriptedPrompter::ShowProgress(now);
        // The copy goes on in its own thread; the program halts with it half done.
        if (at_ == StopPoint::Keeping && now.activity == app::Activity::Keeping &&
            now.bytesDone > 0 && now.bytesDone < now.bytesTotal)
            Halt();
    }

private:
    // Everything stops at once, as in a power cut: the program's other threads (the package's
    // copier) are frozen before the test is told.
    [[noreturn]] static void Halt() {
        const HANDLE threads = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
        THREADENTRY32 entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Thread32First(threads, &entry); more; more = Thread32Next(threads, &entry))
            if (entry.th32OwnerProcessID == GetCurrentProcessId() &&
                entry.th32ThreadID != GetCurrentThreadId())
                if (const HANDLE thread =
                        OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID)) {
                    SuspendThread(thread);
                    CloseHandle(thread);
                }
        CloseHandle(threads);
        PutFile(L"stop-here", "");
        for (;;)
            Sleep(INFINITE);
    }
    StopPoint at_;
};

// The child: converts to a version, or recovers as a start does, in the folder it was started in
// and halts where TARNVIK_STOP says ("convert|recover <row> <stop point>"); what it showed goes
// to "stop-shown.txt".
TEST(StopChild, DISABLED_Runs) {
    wchar_t request[64] = L"";
    if (!GetEnvironmentVariableW(L"TARNVIK_STOP", request, 64))
        GTEST_SKIP() << "run by the Stops tests only";
    wchar_t mode[16] = L"";
    int row = 0, point = 0;
    ASSERT_EQ(swscanf(request, L"%15ls %d %d", mode, &row, &point), 3);
    Halting ui(static_cast<StopPoint>(point));
    if (std::wstring(mode) == L"recover") {
        g_lock = durable::FolderLock::Take(std::wstring(app::kLockFile));
        ASSERT_TRUE(g_lock);
        app::Recover(&ui);
    } else {
        Convert(row == 0, row == 1, row == 2, ui);
    }
    std::string shown;
    for (const std::string& line : ui.Shown())
        shown += line + "\n";
    PutFile(L"stop-shown.txt", shown);
}

struct StopCase {
    int row;              // the version converted to
    StopPoint at;         // where the stop comes
    bool archiverFails;   // the archiver fails half way, so the stop comes during the undo
    bool archiverAlone;   // only the archiver is killed (with 0, as if it had succeeded)
    bool recoveryStopped; // the start after the stop is stopped too, half way through its undo
    app::Recovery told;   // what the start after the stop finds
    bool completes;       // the folder ends as after the conversion, not as before
};

std::string StopName(const StopCase& c) {
    std::string name = std::string("To") +
                       (c.row == 0   ? "107"
                        : c.row == 1 ? "108"
                                     : "907") +
                       "_" + kStopNames[int(c.at)];
    if (c.archiverFails)
        name += "_AfterTheArchiverFailed";
    if (c.archiverAlone)
        name += "_ArchiverAlone";
    if (c.recoveryStopped)
        name += "_ThenTheRecoveryToo";
    return name;
}

void PrintTo(const StopCase& c, std::ostream* out) {
    *out << StopName(c);
}

// Prepares the folders of the stop tests, and starts, watches and kills their children.
class StopHarness {
protected:
    // How many processes run the current folder's archiver; with `endThem`, each is ended too, so
    // that a test that fails leaves none behind (Wine hands each the output of the tests).
    static int ArchiversRunning(bool endThem = false) {
        wchar_t own[MAX_PATH];
        GetFullPathNameW(std::wstring(app::kSupportFiles[0].target).c_str(), MAX_PATH, own,
                         nullptr);
        int running = 0;
        const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32FirstW(snapshot, &entry); more;
             more = Process32NextW(snapshot, &entry)) {
            const HANDLE process =
                OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE,
                            FALSE, entry.th32ProcessID);
            if (!process)
                continue;
            wchar_t image[MAX_PATH];
            DWORD length = MAX_PATH;
            if (QueryFullProcessImageNameW(process, 0, image, &length) &&
                CompareStringOrdinal(image, int(length), own, -1, TRUE) == CSTR_EQUAL) {
                ++running;
                if (endThem && TerminateProcess(process, 9))
                    WaitForSingleObject(process, 10000);
            }
            CloseHandle(process);
        }
        CloseHandle(snapshot);
        return running;
    }

    // The image the conversion to 1.08 adds takes its time into the package: one fixed time
    // makes the packages of two folders the same bytes.
    static void PinImageTime() {
        const HANDLE image =
            CreateFileW(std::wstring(app::kImageCopySource).c_str(), FILE_WRITE_ATTRIBUTES,
                        FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(image, INVALID_HANDLE_VALUE);
        const FILETIME time{0xD53E8000, 0x01C8F9A0}; // a day of 2008
        EXPECT_TRUE(SetFileTime(image, nullptr, nullptr, &time));
        CloseHandle(image);
    }

    // A game folder as the test archiver converts it: the 1.07 tree with the package, and for a
    // conversion away from 1.08 the files only 1.08 has.
    static void Prepare(int row, bool bigPackage) {
        CopyTree(kSamples + L"\\trees\\1.07", L".");
        CopyFileW((kSamples + L"\\TexturePatch.pak").c_str(), L"TexturePatch.pak", FALSE);
        if (bigPackage)
            GrowPackage();
        if (row != 1)
            PutVersionFiles();
        ASSERT_EQ(Start(), StartupOutcome::Ready);
    }

    // Adds 256 MB of incompressible bytes to the package, so that its copy takes a while.
    static void GrowPackage() {
        std::string filler(256 << 20, '\0');
        std::uint64_t x = 0x9E3779B97F4A7C15u;
        for (size_t at = 0; at < filler.size(); at += sizeof x) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            std::memcpy(&filler[at], &x, sizeof x);
        }
        const std::string package = GetFile(L"TexturePatch.pak");
        namespace arc = tarnvik::arc;
        arc::MemoryReader archive(
            {reinterpret_cast<const std::uint8_t*>(package.data()), package.size()});
        arc::MemoryReader data(
            {reinterpret_cast<const std::uint8_t*>(filler.data()), filler.size()});
        struct StringSink : arc::ByteSink {
            bool write(const std::uint8_t* bytes, std::size_t size) override {
                out.append(reinterpret_cast<const char*>(bytes), size);
                return true;
            }
            std::string out;
        } grown;
        arc::ZipNewFile file;
        file.name = "TexturePatch/filler.bin";
        file.data = &data;
        std::string error;
        ASSERT_EQ(arc::zip_add(&archive, file, grown, error), arc::Status::ok) << error;
        PutFile(L"TexturePatch.pak", grown.out);
    }

    // The folder as the conversion to `row` leaves it, made in a folder of its own.
    static std::map<std::wstring, std::string> Completed(int row) {
        wchar_t here[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, here);
        std::map<std::wstring, std::string> state;
        {
            TempFolder twin(L"tarnvik converted");
            Prepare(row, false);
            UseTestArchiver(ListingOf(kTrees[row]), "");
            ScriptedPrompter ui(true);
            Convert(row == 0, row == 1, row == 2, ui);
            EXPECT_EQ(ui.shown.size(), 2u);
            state = WithoutArchiver(FolderState());
            g_lock.reset();
        }
        SetCurrentDirectoryW(here);
        return state;
    }

    // Runs this test program again as a child, in the current folder, as TARNVIK_STOP says.
    static HANDLE StartChild(const std::wstring& request) {
        return StartChildTest(L"StopChild.DISABLED_Runs", L"TARNVIK_STOP", request);
    }

    // Waits until `signal` appears or the child ends; whether the signal came.
    static bool WaitFor(const wchar_t* signal, HANDLE child) {
        for (int i = 0; i < 3000; ++i) {
            if (IsFile(signal))
                return true;
            if (WaitForSingleObject(child, 20) == WAIT_OBJECT_0)
                return IsFile(signal);
        }
        return false;
    }

    // Kills the archiver the journal names, if it still runs, with `code`.
    static void KillArchiver(UINT code) {
        const auto journal = app::ParseJournal(GetFile(std::wstring(app::kJournal)));
        if (!journal || journal->archiver.id == 0)
            return;
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_INFORMATION,
                                     FALSE, journal->archiver.id);
        if (!process)
            return;
        FILETIME created{}, exited{}, kernel{}, user{};
        GetProcessTimes(process, &created, &exited, &kernel, &user);
        if (((std::uint64_t{created.dwHighDateTime} << 32) | created.dwLowDateTime) ==
            journal->archiver.creationTime) {
            TerminateProcess(process, code);
            WaitForSingleObject(process, 10000);
        }
        CloseHandle(process);
    }

    static void Kill(HANDLE child) {
        TerminateProcess(child, 9);
        WaitForSingleObject(child, INFINITE);
        CloseHandle(child);
    }

    static constexpr const wchar_t* kTrees[] = {L"1.07", L"1.08", L"9.07"};
};

class Stops : public testing::TestWithParam<StopCase>, protected StopHarness {
protected:
    void TearDown() override {
        PutFile(L"archiver-may-end", "");
        g_lock.reset();
    }
};

// Whether files on the current volume can have a second name.
bool VolumeHasLinks() {
    PutFile(L"stop-link-probe", "");
    const bool links = CreateHardLinkW(L"stop-link-probe-2", L"stop-link-probe", nullptr);
    DeleteFileW(L"stop-link-probe-2");
    DeleteFileW(L"stop-link-probe");
    return links;
}

TEST_P(Stops, TheNextStartLeavesTheFolderAsBeforeOrAsAfter) {
    const StopCase& c = GetParam();
    TempFolder folder(L"tarnvik stopped");
    if (c.at == StopPoint::Keeping && VolumeHasLinks())
        GTEST_SKIP() << "this volume has links: the package is not copied (tests/app/no_links.sh)";
    const auto after = c.completes ? Completed(c.row) : std::map<std::wstring, std::string>{};
    Prepare(c.row, c.at == StopPoint::Keeping);
    const std::string listing = ListingOf(kTrees[c.row]);
    const std::string half = std::to_string(FilesIn(listing) / 2);
    std::string settings;
    if (c.archiverFails)
        settings = "fail-after=" + half + "\n";
    else if (c.at == StopPoint::Extracting)
        settings = "wait-after=" + half + "\n";
    else if (c.at == StopPoint::Adding)
        settings = "add-waits=1\n";
    UseTestArchiver(listing, settings);
    const auto before = WithoutArchiver(FolderState());

    const bool archiversPoint = c.at == StopPoint::Extracting || c.at == StopPoint::Adding;
    const std::wstring request =
        L"convert " + std::to_wstring(c.row) + L" " + std::to_wstring(int(c.at));
    HANDLE child = StartChild(request);
    ASSERT_TRUE(child);
    const bool reached = WaitFor(archiversPoint ? L"archiver-waiting" : L"stop-here", child);
    if (c.archiverAlone) {
        KillArchiver(0);
        const bool ended = WaitForSingleObject(child, 60000) == WAIT_OBJECT_0;
        Kill(child);
        ASSERT_TRUE(reached && ended);
        // The program saw the archiver end and undid the conversion itself.
        const std::string shown = GetFile(L"stop-shown.txt");
        EXPECT_THAT(shown, HasSubstr("tell|错误信息|版本转换为"));
        EXPECT_THAT(shown, HasSubstr("失败、压缩程序的退出代码为 0。游戏目录未作任何改动。"));
    } else {
        Kill(child);
        KillArchiver(9);
        ASSERT_TRUE(reached) << "the conversion never got to the stop";
    }
    if (c.recoveryStopped) {
        child = StartChild(L"recover " + std::to_wstring(c.row) + L" " +
                           std::to_wstring(int(StopPoint::PutBackHalf)));
        ASSERT_TRUE(child);
        const bool halted = WaitFor(L"stop-here", child);
        Kill(child);
        ASSERT_TRUE(halted) << "the recovery never got half way";
        DeleteFileW(L"stop-here");
    }

    app::Recovery recovery = app::Recovery::Incomplete;
    ASSERT_EQ(Start(&recovery), StartupOutcome::Ready);
    EXPECT_EQ(recovery, c.told);
    EXPECT_EQ(Differences(c.completes ? after : before, WithoutArchiver(FolderState())),
              std::vector<std::string>{});
    EXPECT_EQ(SupportFolderExtras(), std::vector<std::string>{});
    // Nothing is left for the start after.
    ASSERT_EQ(Start(&recovery), StartupOutcome::Ready);
    EXPECT_EQ(recovery, app::Recovery::None);
    g_lock.reset();
}

using enum StopPoint;
constexpr auto kUndone = app::Recovery::Undone;
constexpr auto kCompleted = app::Recovery::Completed;
constexpr auto kNothing = app::Recovery::None;

INSTANTIATE_TEST_SUITE_P(EveryStep, Stops,
                         testing::Values(
                             // to 1.07 and 9.07, from 1.08's files: the nine files go as well
                             StopCase{0, JournalWritten, false, false, false, kUndone, false},
                             StopCase{0, MovedHalf, false, false, false, kUndone, false},
                             StopCase{0, MovedClient, false, false, false, kUndone, false},
                             StopCase{0, Extracting, false, false, false, kUndone, false},
                             StopCase{0, Extracting, false, true, false, kNothing, false},
                             StopCase{0, Committed, false, false, false, kCompleted, true},
                             StopCase{0, BackupRemoved, false, false, false, kCompleted, true},
                             StopCase{0, PutBackHalf, true, false, false, kUndone, false},
                             StopCase{0, BackupRemoved, true, false, false, kUndone, false},
                             StopCase{2, JournalWritten, false, false, false, kUndone, false},
                             StopCase{2, MovedHalf, false, false, false, kUndone, false},
                             StopCase{2, MovedClient, false, false, false, kUndone, false},
                             StopCase{2, Extracting, false, false, false, kUndone, false},
                             StopCase{2, Extracting, false, false, true, kUndone, false},
                             StopCase{2, Committed, false, false, false, kCompleted, true},
                             StopCase{2, BackupRemoved, false, false, false, kCompleted, true},
                             StopCase{2, PutBackHalf, true, false, false, kUndone, false},
                             // to 1.08: the package is kept and the image added
                             StopCase{1, JournalWritten, false, false, false, kUndone, false},
                             StopCase{1, MovedHalf, false, false, false, kUndone, false},
                             StopCase{1, MovedClient, false, false, false, kUndone, false},
                             StopCase{1, Keeping, false, false, false, kUndone, false},
                             StopCase{1, Extracting, false, false, false, kUndone, false},
                             StopCase{1, Extracting, false, false, true, kUndone, false},
                             StopCase{1, Adding, false, false, false, kUndone, false},
                             StopCase{1, Adding, false, true, false, kNothing, false},
                             StopCase{1, Adding, false, false, true, kUndone, false},
                             StopCase{1, Committed, false, false, false, kCompleted, true},
                             StopCase{1, BackupRemoved, false, false, false, kCompleted, true},
                             StopCase{1, PutBackHalf, true, false, false, kUndone, false}),
                         [](const testing::TestParamInfo<StopCase>& info) {
                             return StopName(info.param);
                         });

// Stops at moments no milestone marks: the child converts with the carried archiver and nothing
// halting it, and the test stops it from outside at a random moment between its question and
// its end. Two stops in three kill the program and its archiver, as a power cut does; the third
// kills the archiver alone, with 0, as if it had succeeded. Whatever the moment, the folder ends
// as before or as after the conversion byte for byte, Data\ holds the support files alone, the
// start says which, and the start after finds nothing left. TARNVIK_STOP_SEED picks other
// moments.
class RandomStops : public testing::TestWithParam<int>, protected StopHarness {
protected:
    void TearDown() override { g_lock.reset(); }
};

TEST_P(RandomStops, AnywhereTheNextStartLeavesTheFolderAsBeforeOrAsAfter) {
    using Clock = std::chrono::steady_clock;
    const int row = GetParam();
    const std::wstring request =
        L"convert " + std::to_wstring(row) + L" " + std::to_wstring(int(StopPoint::Nowhere));
    // The folder before and after a conversion that nothing stops, and how long it runs.
    std::map<std::wstring, std::string> before, after;
    Clock::duration span{};
    {
        TempFolder folder(L"tarnvik converted");
        Prepare(row, false);
        PinImageTime();
        before = FolderState();
        const HANDLE child = StartChild(request);
        ASSERT_TRUE(child);
        ASSERT_TRUE(WaitFor(L"stop-asked", child));
        const auto asked = Clock::now();
        ASSERT_EQ(WaitForSingleObject(child, 120000), WAIT_OBJECT_0);
        span = Clock::now() - asked;
        CloseHandle(child);
        ASSERT_THAT(GetFile(L"stop-shown.txt"),
                    HasSubstr("tell|" + ToUtf8(std::wstring(app::kSystemTitle)) + "|" +
                              ToUtf8(std::wstring(app::kVersions[row].success))));
        after = FolderState();
        ASSERT_NE(Differences(before, after), std::vector<std::string>{});
    }

    wchar_t seedText[16] = L"";
    const unsigned seed = GetEnvironmentVariableW(L"TARNVIK_STOP_SEED", seedText, 16)
                              ? unsigned(_wtoi(seedText))
                              : 20261214u;
    std::mt19937 random(seed + unsigned(row));
    std::uniform_int_distribution<long long> moment(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(span).count());
    for (int round = 0; round < 9; ++round) {
        const bool archiverAlone = round % 3 == 2;
        const long long delay = moment(random);
        SCOPED_TRACE(testing::Message()
                     << "seed " << seed << ", stop " << round << " after " << delay << " of "
                     << moment.max() << " ms" << (archiverAlone ? ", the archiver alone" : ""));
        TempFolder folder(L"tarnvik stopped");
        Prepare(row, false);
        PinImageTime();
        const HANDLE child = StartChild(request);
        ASSERT_TRUE(child);
        ASSERT_TRUE(WaitFor(L"stop-asked", child));
        Sleep(DWORD(delay));
        if (archiverAlone) {
            KillArchiver(0);
            const bool ended = WaitForSingleObject(child, 60000) == WAIT_OBJECT_0;
            Kill(child);
            ASSERT_TRUE(ended) << "the program did not end after its archiver";
        } else {
            Kill(child);
            KillArchiver(9);
        }

        app::Recovery told = app::Recovery::Incomplete;
        ASSERT_EQ(Start(&told), StartupOutcome::Ready);
        const auto now = FolderState();
        const bool asBefore = Differences(before, now).empty();
        const bool asAfter = Differences(after, now).empty();
        EXPECT_TRUE(asBefore || asAfter)
            << "neither as before nor as after; against before: "
            << testing::PrintToString(Differences(before, now))
            << "; against after: " << testing::PrintToString(Differences(after, now));
        if (asBefore) {
            EXPECT_THAT(told, testing::AnyOf(app::Recovery::Undone, app::Recovery::None));
        }
        if (asAfter) {
            EXPECT_THAT(told, testing::AnyOf(app::Recovery::Completed, app::Recovery::None));
        }
        EXPECT_EQ(SupportFolderExtras(), std::vector<std::string>{});
        EXPECT_EQ(ArchiversRunning(true), 0) << "an archiver was left running";
        ASSERT_EQ(Start(&told), StartupOutcome::Ready);
        EXPECT_EQ(told, app::Recovery::None);
        g_lock.reset();
    }
}

// A program stopped after it created its archiver but before it let the archiver run leaves it
// suspended, named in no journal, holding the game folder: the next start ends it, then undoes.
class UnrecordedArchiver : public testing::Test, protected StopHarness {
protected:
    void TearDown() override { g_lock.reset(); }
};

TEST_F(UnrecordedArchiver, TheNextStartEndsItBeforeItUndoes) {
    TempFolder folder(L"tarnvik stopped");
    Prepare(0, false);
    const auto before = FolderState();
    const HANDLE child = StartChild(L"convert 0 " + std::to_wstring(int(StopPoint::MovedHalf)));
    ASSERT_TRUE(child);
    const bool halted = WaitFor(L"stop-here", child);
    // The extraction's archiver as the program creates it, before its record and its start.
    std::wstring line = std::wstring(app::kVersions[0].extractCommand) + L" -bsp1";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION archiver{};
    const BOOL created = CreateProcessW(
        std::wstring(app::kSupportFiles[0].target).c_str(), line.data(), nullptr, nullptr, FALSE,
        CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, nullptr, &startup, &archiver);
    Kill(child);
    ASSERT_TRUE(halted && created);
    CloseHandle(archiver.hThread);
    EXPECT_EQ(ArchiversRunning(), 1);

    app::Recovery told = app::Recovery::Incomplete;
    ASSERT_EQ(Start(&told), StartupOutcome::Ready);
    EXPECT_EQ(told, app::Recovery::Undone);
    EXPECT_EQ(WaitForSingleObject(archiver.hProcess, 0), DWORD{WAIT_OBJECT_0})
        << "the archiver still waits";
    EXPECT_EQ(ArchiversRunning(true), 0);
    CloseHandle(archiver.hProcess);
    EXPECT_EQ(Differences(before, FolderState()), std::vector<std::string>{});
    EXPECT_EQ(SupportFolderExtras(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Anywhere, RandomStops, testing::Values(0, 1, 2), [](const testing::TestParamInfo<int>& info) {
        return std::string(info.param == 0 ? "To107" : info.param == 1 ? "To108" : "To907");
    });

} // namespace
