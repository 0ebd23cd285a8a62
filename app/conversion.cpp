// The conversion of the game folder to a chosen version: one procedure driven by the rows of
// the version table.
#include "app/conversion.h"

#include "app/game_folder.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/process.h"

#include <optional>

namespace app {

void Prompter::WaitForArchiver(HANDLE process) {
    WaitForSingleObject(process, INFINITE);
}

namespace {

using runtime::Search;

std::wstring S(std::wstring_view text) {
    return std::wstring(text);
}

// The first of the files a conversion runs on that is missing, if any. Checked before the
// first change, so that a missing archiver or image never leaves the game half converted or a
// staging folder behind.
std::optional<std::wstring_view> MissingPrerequisite(const Version& version) {
    for (const std::wstring_view path : kArchiverFiles)
        if (!runtime::Exists(S(path), Search::Files))
            return path;
    if (!runtime::Exists(S(version.archive), Search::Files))
        return version.archive;
    // The carried image is copied only when no image is staged already.
    if (version.addsPatchImage && !runtime::Exists(S(kStagedImage), Search::FilesAndFolders) &&
        !runtime::Exists(S(kImageCopySource), Search::Files))
        return kImageCopySource;
    return std::nullopt;
}

DWORD RunArchiver(std::wstring_view commandLine, Prompter& ui) {
    return runtime::RunHiddenAndWait(S(commandLine),
                                     [&ui](HANDLE process) { ui.WaitForArchiver(process); });
}

void RemoveStaging() {
    if (runtime::Exists(S(kStagingCleanup), Search::FilesAndFolders))
        runtime::DeleteFiles(S(kStagingCleanup));
    if (runtime::Exists(S(kStagingFolder), Search::FilesAndFolders))
        runtime::RemoveFolder(S(kStagingFolder));
}

// Extracts the version archive and adds the staged patch image to the package; the staging
// folder goes whether the archiver succeeds or not. Returns the first failing exit code.
DWORD ExtractWithPatchImage(const Version& version, Prompter& ui) {
    if (!runtime::Exists(S(kStagingFolder), Search::FilesAndFolders))
        runtime::MakeFolder(S(kStagingFolder));
    // An image already staged is kept: it is the one the package receives.
    if (!runtime::Exists(S(kStagedImage), Search::FilesAndFolders))
        runtime::FileCopy(S(kImageCopySource), S(kImageCopyTarget));

    DWORD code = 0;
    try {
        code = RunArchiver(version.extractCommand, ui);
        if (code == 0)
            code = RunArchiver(kAddPatchImageCommand, ui);
    } catch (const runtime::RuntimeError&) {
        try {
            RemoveStaging();
        } catch (const runtime::RuntimeError&) {
            // The first failure is the one reported.
        }
        throw;
    }
    RemoveStaging();
    return code;
}

void Convert(const Version& version, Prompter& ui) {
    if (!ui.AskYesNo(S(version.confirmation), S(kSystemTitle)))
        return;

    if (const auto missing = MissingPrerequisite(version)) {
        ui.Tell(L"没有找到 " + S(*missing) + L" 文件、无法转换为" + S(version.name) + L"。",
                S(kErrorTitle));
        return;
    }

    if (version.appliesDeletionList) {
        for (const std::wstring_view path : kDeletionList)
            if (runtime::Exists(S(path), Search::Files))
                runtime::DeleteFiles(S(path));
    }

    const DWORD code = version.addsPatchImage ? ExtractWithPatchImage(version, ui)
                                              : RunArchiver(version.extractCommand, ui);
    if (code == 0) {
        ui.Tell(S(version.success), S(kSystemTitle));
    } else {
        ui.Tell(L"版本转换为" + S(version.name) + L"失败、压缩程序的退出代码为 " +
                    std::to_wstring(code) + L"。",
                S(kErrorTitle));
    }
}

} // namespace

void RunConversion(std::int32_t check1, std::int32_t check2, std::int32_t check3, Prompter& ui) {
    if (!runtime::Exists(S(kPackage), Search::Files)) {
        ui.Tell(S(kMissingPackageText), S(kErrorTitle));
        return;
    }
    // Each choice is tested on its own, in table order; only the value 1 means chosen.
    const std::int32_t values[] = {check1, check2, check3};
    for (size_t i = 0; i < kVersions.size(); ++i)
        if (values[i] == 1)
            Convert(kVersions[i], ui);
}

} // namespace app
