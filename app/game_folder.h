// The game folder's data: support folders and files, the version table and the texture-patch
// items. Every path is relative to the game folder and written exactly as the program uses it
// (mixed letter case and leading ".\" included: the file system ignores case).
#pragma once

#include <array>
#include <string_view>

namespace app {

// The game client whose presence makes the current directory a game folder.
inline constexpr std::wstring_view kGameClient = L"meteor.exe";

// Created by start-up in this order, each on its own.
inline constexpr std::array<std::wstring_view, 5> kSupportFolders = {
    L".\\Data",          L".\\Data\\WinRAR", L".\\Data\\WinRAR\\Formats",
    L".\\Data\\Edition", L".\\Data\\Image",
};

// A support file: the custom resource (type, name) that start-up writes to `target`.
struct SupportFile {
    std::wstring_view type;
    std::wstring_view name;
    std::wstring_view target;
};

// Written by start-up in this order.
inline constexpr std::array<SupportFile, 7> kSupportFiles = {{
    {L"WinRAR", L"WinRAR.exe", L".\\data\\WinRAR\\WinRAR.exe"},
    {L"image", L"ht.jpg", L".\\data\\image\\ht.jpg"},
    {L"Edition", L"1.07.7z", L".\\data\\Edition\\1.07.7z"},
    {L"Edition", L"1.08.7z", L".\\data\\Edition\\1.08.7z"},
    {L"Edition", L"9.07.7z", L".\\data\\Edition\\9.07.7z"},
    {L"Formats", L"7z.fmt", L".\\data\\WinRAR\\Formats\\7z.fmt"},
    {L"Formats", L"7zxa.dll", L".\\data\\WinRAR\\Formats\\7zxa.dll"},
}};

// The archiver and the two modules it loads for 7z archives.
inline constexpr std::array<std::wstring_view, 3> kArchiverFiles = {
    kSupportFiles[0].target, kSupportFiles[5].target, kSupportFiles[6].target};

// The version-specific files: only the 1.08 archive holds them, so a conversion to another
// version removes them first. Their folders stay.
inline constexpr std::array<std::wstring_view, 9> kDeletionList = {
    L".\\SN22\\sn22.pvb",   L".\\Level\\npctest.pst", L".\\Level\\npctest.sav",
    L".\\cmodel\\hot.des",  L".\\cmodel\\hot.gmb",    L".\\cmodel\\w6_5.des",
    L".\\cmodel\\w6_5.gmb", L".\\mc\\mub019.mcb",     L".\\mc\\mub020.mcb",
};

// One conversion target; the three rows differ only in these values.
struct Version {
    std::wstring_view name;
    std::wstring_view confirmation;
    bool appliesDeletionList;
    std::wstring_view archive;        // the version archive, as the command names it
    std::wstring_view extractCommand; // run hidden from the game folder
    bool addsPatchImage;
    std::wstring_view success;
};

inline constexpr std::array<Version, 3> kVersions = {{
    {L"1.07", L"您确认将当前版本转换为1.07", true, L".\\data\\Edition\\1.07.7z",
     L"Data\\winrar\\winrar.exe x -o+ -ibck .\\data\\Edition\\1.07.7z .\\", false,
     L"版本转换为1.07成功"},
    {L"1.08", L"您确认将当前版本转换为1.08", false, L".\\data\\Edition\\1.08.7z",
     L"Data\\winrar\\winrar.exe x -o+ -ibck .\\data\\Edition\\1.08.7z .\\", true,
     L"版本转换为1.08成功"},
    {L"9.07", L"您确认将当前版本转换为9.07", true, L".\\data\\Edition\\9.07.7z",
     L"Data\\winrar\\winrar.exe x -o+ -ibck .\\data\\Edition\\9.07.7z .\\", false,
     L"版本转换为9.07成功"},
}};

// The game's texture package and the staging of the patch image (1.08 only).
inline constexpr std::wstring_view kPackage = L"TexturePatch.pak";
inline constexpr std::wstring_view kStagingFolder = L".\\TexturePatch";
inline constexpr std::wstring_view kStagedImage = L".\\TexturePatch\\ht.jpg";
inline constexpr std::wstring_view kImageCopySource = L"Data\\Image\\ht.jpg";
inline constexpr std::wstring_view kImageCopyTarget = L"TexturePatch\\ht.jpg";
inline constexpr std::wstring_view kStagingCleanup = L".\\TexturePatch\\*.*";
inline constexpr std::wstring_view kAddPatchImageCommand =
    L"data\\winrar\\winrar.exe a -ibck .\\TexturePatch.pak .\\TexturePatch\\ht.jpg";

// A conversion is all or nothing: the files it will replace or delete are first moved into the
// backup folder (a rename on the same volume), and the journal names what it creates, so that a
// failure, or the next start after an interruption, can put the folder back as it was.
inline constexpr std::wstring_view kJournal = L".\\Data\\Conversion.journal";
inline constexpr std::wstring_view kBackupFolder = L".\\Data\\Backup";
// One copy of the program per game folder: this file, held open and locked while it runs.
inline constexpr std::wstring_view kLockFile = L".\\tarnvik.lock";

// Message titles and texts.
inline constexpr std::wstring_view kSystemTitle = L"系统信息";
inline constexpr std::wstring_view kErrorTitle = L"错误信息";
inline constexpr std::wstring_view kMissingPackageText =
    L"没有找到 TexturePatch.pak 文件、请确认您使用的版本是否为官方版本。";
// Added to the report of a failed conversion: after the undo, and when the undo could not put
// every file back (the journal stays, and the next start finishes it).
inline constexpr std::wstring_view kUnchangedText = L"游戏目录未作任何改动。";
inline constexpr std::wstring_view kNotRestoredText =
    L"有些文件暂时无法恢复，请关闭正在使用游戏文件的程序，然后重新启动本程序，它会把游戏目录恢复原"
    L"状。";
// Shown at start-up after an interrupted conversion (the program or the computer stopped).
inline constexpr std::wstring_view kRecoveredText =
    L"上次的版本转换没有完成（程序或电脑中途停止），已将其撤销。游戏目录已恢复为转换之前的状态。";
inline constexpr std::wstring_view kRecoveryIncompleteText =
    L"上次的版本转换没有完成，撤销时有些文件暂时无法恢复。请关闭正在使用游戏文件的程序，然后重新启"
    L"动本程序。";
inline constexpr std::wstring_view kCompletedText =
    L"上次的版本转换已经完成，程序或电脑在最后整理时停止；现已整理完毕。";
inline constexpr std::wstring_view kJournalUnreadableText =
    L"上次的版本转换没有完成，但它的记录文件 Data\\Conversion.journal "
    L"暂时无法读取（可能正被其他程序"
    L"使用）。游戏目录保持现状，请稍后重新启动本程序。";
// A second copy of the program started in a game folder where one runs already.
inline constexpr std::wstring_view kAlreadyRunningText = L"程序已在此游戏目录中运行。";
inline constexpr std::wstring_view kBackupMissingText =
    L"上次的版本转换没有完成，但它的备份文件夹 Data\\Backup 已不存在，无法撤销。游戏目录保持现状，"
    L"请重新转换一次。";

} // namespace app
