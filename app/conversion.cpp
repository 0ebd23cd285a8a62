// The conversion of the game folder to a chosen version: one procedure driven by the rows of
// the version table, made all or nothing by the backup and journal of app/undo.
#include "app/conversion.h"

#include "app/game_folder.h"
#include "app/undo.h"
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

// The archive's listing of a full game is some ten kilobytes; this is far beyond any.
constexpr std::size_t kMaxListingBytes = 16 << 20;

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

std::wstring FromUtf8(std::string_view text) {
    if (text.empty())
        return {};
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

// The archive's own listing: what the extraction will write, relative to the game folder.
struct Listing {
    DWORD exitCode = 0;
    std::vector<std::wstring> entries;
};

// An entry a conversion may write: inside the game folder and outside the support folder,
// whose backup and journal must stay the program's own.
bool IsWritableEntry(std::wstring_view entry) {
    if (entry.ends_with(L'\\'))
        entry.remove_suffix(1);
    return IsSafeRelativePath(entry) && !runtime::SameName(entry.substr(0, 5), L"Data\\") &&
           !runtime::SameName(entry, L"Data");
}

Listing ListArchive(const Version& version, Prompter& ui) {
    // The listing command runs the archiver of the extraction command on the same archive.
    const std::wstring_view extract = version.extractCommand;
    const std::wstring command =
        S(extract.substr(0, extract.find(L' '))) + L" lb -ibck " + S(version.archive);
    durable::HiddenProcess archiver(command, durable::HiddenProcess::Output::Lines);
    Listing listing;
    std::size_t bytes = 0;
    bool unsafe = false;
    listing.exitCode = archiver.Run(WaitThrough(ui), [&](std::string_view line) {
        bytes += line.size() + 1;
        if (line.empty() || bytes > kMaxListingBytes)
            return;
        std::wstring entry = FromUtf8(line);
        unsafe = unsafe || !IsWritableEntry(entry);
        listing.entries.push_back(std::move(entry));
    });
    // An archive whose listing the program cannot trust is refused as the archiver refuses an
    // unsafe name.
    constexpr DWORD kUnsafeName = 4;
    if (listing.exitCode == 0 && (unsafe || bytes > kMaxListingBytes))
        listing.exitCode = kUnsafeName;
    return listing;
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
DWORD RunArchiverStep(std::wstring_view commandLine, Journal& journal, JournalState state,
                      Prompter& ui) {
    const bool reports = state == JournalState::Extracting;
    durable::HiddenProcess archiver(S(commandLine) + (reports ? L" -bsp1" : L""),
                                    reports ? durable::HiddenProcess::Output::Lines
                                            : durable::HiddenProcess::Output::None);
    RecordState(journal, state, archiver.Identity());
    if (!reports)
        return archiver.Run(WaitThrough(ui));
    ui.ShowProgress(Progress{});
    return archiver.Run(WaitThrough(ui), [&ui](std::string_view line) {
        if (const auto progress = ParseProgress(line))
            ui.ShowProgress(*progress);
    });
}

// Stages the patch image as the procedure does: an image already there is the one added.
void StageImage() {
    if (!durable::Exists(S(kStagingFolder), Search::FilesAndFolders))
        durable::MakeFolder(S(kStagingFolder));
    if (!durable::Exists(S(kStagedImage), Search::FilesAndFolders))
        durable::FileCopy(S(kImageCopySource), S(kImageCopyTarget));
}

// The changes of the conversion, between the backup and the end. Returns the first failing
// exit code of the archiver, 0 when every step succeeded.
DWORD Apply(const Version& version, Journal& journal, Prompter& ui) {
    BeginConversion(journal, version.addsPatchImage);
    if (version.addsPatchImage)
        StageImage();
    DWORD code = RunArchiverStep(version.extractCommand, journal, JournalState::Extracting, ui);
    ui.EndProgress();
    if (code == 0 && version.addsPatchImage) {
        code = RunArchiverStep(kAddPatchImageCommand, journal, JournalState::AddingImage, ui);
        if (code == 0)
            ClearStaging(journal);
    }
    if (code == 0)
        FinishConversion();
    return code;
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
    // What an earlier conversion left to undo comes first (start-up could not finish it).
    if (durable::KindOf(S(kJournal)) != durable::PathKind::None ||
        durable::KindOf(S(kBackupFolder)) != durable::PathKind::None) {
        if (RecoverInterruptedConversion() == Recovery::Incomplete) {
            ui.Tell(S(kRecoveryIncompleteText), S(kErrorTitle));
            return;
        }
    }

    const Listing listing = ListArchive(version, ui);
    if (listing.exitCode != 0) {
        ui.Tell(Failure(version, listing.exitCode) + S(kUnchangedText), S(kErrorTitle));
        return;
    }
    Journal journal = PlanConversion(version, listing.entries);
    DWORD code = 0;
    try {
        code = Apply(version, journal, ui);
    } catch (const durable::Error& error) {
        ui.EndProgress();
        const bool undone = UndoConversion(journal);
        // The run time's report, with what became of the game folder.
        runtime::ThrowWin32(error.Code(), error.Subject() + L"\n\n" +
                                              S(undone ? kUnchangedText : kNotRestoredText));
    }
    if (code == 0) {
        ui.Tell(S(version.success), S(kSystemTitle));
        return;
    }
    const bool undone = UndoConversion(journal);
    ui.Tell(Failure(version, code) + S(undone ? kUnchangedText : kNotRestoredText), S(kErrorTitle));
}

} // namespace

void RunConversion(std::int32_t check1, std::int32_t check2, std::int32_t check3, Prompter& ui) {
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
