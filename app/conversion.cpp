// The conversion of the game folder to a chosen version: one procedure driven by the rows of
// the version table, made all or nothing by the transaction of app/transaction.
#include "app/conversion.h"

#include "app/archive_listing.h"
#include "app/game_folder.h"
#include "app/recovery.h"
#include "app/transaction.h"
#include "durable/error.h"
#include "durable/files.h"
#include "durable/process.h"
#include "runtime/errors.h"
#include "runtime/text.h"

#include <charconv>
#include <optional>
#include <vector>

namespace app {

std::size_t Prompter::WaitForAny(std::span<const HANDLE> handles) {
    const DWORD result =
        WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, INFINITE);
    if (result >= WAIT_OBJECT_0 + handles.size())
        durable::ThrowLastError(L"WaitForMultipleObjects");
    return result - WAIT_OBJECT_0;
}

namespace {

using durable::Search;

std::wstring S(std::wstring_view text) {
    return std::wstring(text);
}

// The first of the files a conversion runs on that is missing, if any. Checked before the
// first change, so that a missing archiver or image never leaves the game half converted or a
// staging folder behind.
std::optional<std::wstring_view> MissingPrerequisite(const Version& version) {
    for (const std::wstring_view path : kArchiverFiles)
        if (!durable::Exists(S(path), Search::Files))
            return path;
    if (!durable::Exists(S(version.archive), Search::Files))
        return version.archive;
    // The carried image is copied only when no image is staged already.
    if (version.addsPatchImage && !durable::Exists(S(kStagedImage), Search::FilesAndFolders) &&
        !durable::Exists(S(kImageCopySource), Search::Files))
        return kImageCopySource;
    return std::nullopt;
}

durable::HandleWait WaitThrough(Prompter& ui) {
    return [&ui](std::span<const HANDLE> handles) { return ui.WaitForAny(handles); };
}

// "<files done> <files total> <bytes done> <bytes total>", or nothing for another line.
std::optional<Progress> ParseProgress(std::string_view line) {
    std::uint64_t values[4];
    const char* at = line.data();
    const char* end = line.data() + line.size();
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (at == end || *at != ' ')
                return std::nullopt;
            ++at;
        }
        const auto [next, error] = std::from_chars(at, end, values[i]);
        if (error != std::errc())
            return std::nullopt;
        at = next;
    }
    if (at != end)
        return std::nullopt;
    return Progress{values[0], values[1], values[2], values[3]};
}

// Runs the archiver for one step of the conversion. It is recorded in the journal, with the
// state reached, before it may touch anything.
DWORD RunArchiverStep(std::wstring_view commandLine, Transaction& transaction, JournalState state,
                      Prompter& ui) {
    durable::HiddenProcess archiver(S(commandLine), durable::HiddenProcess::Output::None);
    transaction.Record(state, archiver.Identity());
    return archiver.Run(WaitThrough(ui));
}

// Runs the extraction, recorded in the journal as a step is. Only what the listing names was
// saved or recorded: an archiver that reports another number of files than the listing holds
// would write what nothing can put back, so it is stopped at that report, which it makes before
// it writes anything.
DWORD RunExtraction(const Version& version, const Listing& listing, Transaction& transaction,
                    Prompter& ui) {
    durable::HiddenProcess archiver(S(version.extractCommand) + L" -bsp1",
                                    durable::HiddenProcess::Output::Lines);
    transaction.Record(JournalState::Extracting, archiver.Identity());
    ui.ShowProgress(Progress{});
    bool unlisted = false;
    const DWORD code = archiver.Run(WaitThrough(ui), [&](std::string_view line) {
        const auto progress = ParseProgress(line);
        if (!progress || unlisted)
            return;
        if (progress->filesTotal != listing.files) {
            unlisted = true;
            durable::StopProcess(archiver.Identity());
            return;
        }
        ui.ShowProgress(*progress);
    });
    return unlisted ? kArchiveDamaged : code;
}

// Stages the patch image as the procedure does: an image already there is the one added.
void StageImage() {
    if (!durable::Exists(S(kStagingFolder), Search::FilesAndFolders))
        durable::MakeFolder(S(kStagingFolder));
    if (!durable::Exists(S(kStagedImage), Search::FilesAndFolders))
        durable::FileCopy(S(kImageCopySource), S(kImageCopyTarget));
}

// Exit code 1 is the archiver's warning: done, but a time or an attribute could not be set.
bool Succeeded(DWORD code) {
    return code == 0 || code == 1;
}

// Whether every file of the listing is in its place: an archiver stopped from outside may report
// success (a process killed under Wine ends with 0), and every file it was to write was either
// new or moved aside before it started.
bool AllWritten(const std::vector<std::wstring>& entries) {
    for (const std::wstring& entry : entries)
        if (!entry.ends_with(L'\\') && durable::KindOf(entry) != durable::PathKind::File)
            return false;
    return true;
}

// The changes of the conversion, between the plan and the commit. Returns the exit code of the
// archiver's step that failed, nothing when every step succeeded.
std::optional<DWORD> Apply(const Version& version, const Listing& listing, Transaction& transaction,
                           Prompter& ui) {
    transaction.Begin(ui);
    if (version.addsPatchImage)
        StageImage();
    const DWORD extracted = RunExtraction(version, listing, transaction, ui);
    ui.EndProgress();
    if (!Succeeded(extracted) || !AllWritten(listing.entries))
        return extracted;
    if (version.addsPatchImage) {
        const DWORD added =
            RunArchiverStep(kAddPatchImageCommand, transaction, JournalState::AddingImage, ui);
        // As with the extraction, an archiver stopped from outside may have ended with 0.
        if (!Succeeded(added) || !PackageHolds(S(kPackage), kStagedImage, S(kStagedImage)))
            return added;
        transaction.ClearStaging();
    }
    transaction.Commit(ui);
    Transaction::Finish(&ui);
    return std::nullopt;
}

std::wstring Failure(const Version& version, DWORD code) {
    return L"版本转换为" + S(version.name) + L"失败、压缩程序的退出代码为 " +
           std::to_wstring(code) + L"。";
}

void Convert(const Version& version, Prompter& ui) {
    if (!ui.AskYesNo(S(version.confirmation), S(kSystemTitle)))
        return;

    if (const auto missing = MissingPrerequisite(version)) {
        ui.Tell(L"没有找到 " + S(*missing) + L" 文件、无法转换为" + S(version.name) + L"。",
                S(kErrorTitle));
        return;
    }
    // What an earlier conversion left comes first (start-up could not finish it).
    if (durable::KindOf(S(kJournal)) != durable::PathKind::None) {
        const Recovery found = Recover(&ui);
        if (found == Recovery::Incomplete || found == Recovery::JournalUnreadable) {
            const RecoveryReport report = ReportOf(found);
            ui.Tell(S(report.text), S(report.title));
            return;
        }
    }

    const Listing listing = ListForConversion(S(version.archive));
    if (listing.exitCode != 0) {
        ui.Tell(Failure(version, listing.exitCode) + S(kUnchangedText), S(kErrorTitle));
        return;
    }
    Transaction transaction(version, listing.entries);
    std::optional<DWORD> failed;
    try {
        failed = Apply(version, listing, transaction, ui);
    } catch (const durable::Error& error) {
        ui.EndProgress();
        const bool undone = transaction.RollBack(&ui);
        // The run time's report, with what became of the game folder.
        runtime::ThrowWin32(error.Code(), error.Subject() + L"\n\n" +
                                              S(undone ? kUnchangedText : kNotRestoredText));
    }
    if (!failed) {
        ui.Tell(S(version.success), S(kSystemTitle));
        return;
    }
    const bool undone = transaction.RollBack(&ui);
    ui.Tell(Failure(version, *failed) + S(undone ? kUnchangedText : kNotRestoredText),
            S(kErrorTitle));
}

} // namespace

void RunConversion(const durable::FolderLock&, std::int32_t check1, std::int32_t check2,
                   std::int32_t check3, Prompter& ui) {
    if (!durable::Exists(S(kPackage), Search::Files)) {
        ui.Tell(S(kMissingPackageText), S(kErrorTitle));
        return;
    }
    // Each choice is tested on its own, in table order; only the value 1 means chosen.
    const std::int32_t values[] = {check1, check2, check3};
    try {
        for (size_t i = 0; i < kVersions.size(); ++i)
            if (values[i] == 1)
                Convert(kVersions[i], ui);
    } catch (const durable::Error& error) {
        runtime::ThrowWin32(error.Code(), error.Subject());
    }
}

} // namespace app
