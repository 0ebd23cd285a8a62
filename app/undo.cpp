// The backup, the journal and the undo of a conversion.
#include "app/undo.h"

#include "durable/error.h"
#include "durable/files.h"
#include "durable/moves.h"
#include "durable/process.h"

#include "runtime/text.h"

#include <windows.h>

#include <set>

namespace app {
namespace {

using durable::KindOf;
using durable::PathKind;

// A journal of a few hundred paths is a few kilobytes; anything near this is not ours.
constexpr std::uint64_t kMaxJournalBytes = 16 << 20;

struct NameLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const {
        return runtime::CompareNames(a, b) < 0;
    }
};
using NameSet = std::set<std::wstring, NameLess>;

std::wstring WithoutDotPrefix(std::wstring_view path) {
    if (path.starts_with(L".\\"))
        path.remove_prefix(2);
    return std::wstring(path);
}

std::wstring ParentOf(const std::wstring& path) {
    const auto slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring InBackup(const std::wstring& relative) {
    return std::wstring(kBackupFolder) + L"\\" + relative;
}

const std::wstring kStaging = WithoutDotPrefix(kStagingFolder);
const std::wstring kStagedImageFile = WithoutDotPrefix(kStagedImage);

// The path with its last part spelt as the file system stores it, so that a file put back
// keeps its name's letter case even where the archive spells it otherwise.
std::wstring AsStored(const std::wstring& relative) {
    const std::wstring stored = durable::StoredName(relative);
    const std::wstring parent = ParentOf(relative);
    return parent.empty() ? stored : parent + L"\\" + stored;
}

void WriteJournal(const Journal& journal) {
    const std::string text = FormatJournal(journal);
    durable::WriteWholeFile(std::wstring(kJournal),
                            std::span(reinterpret_cast<const std::byte*>(text.data()), text.size()),
                            durable::Commit::Durable);
}

// Deletes the temporary files the archiver `identity` leaves beside its targets when it is
// stopped before it can remove them; their names carry its process id.
void DeleteArchiverLeftovers(const Journal& journal) {
    if (journal.archiver.id == 0)
        return;
    const std::wstring id = std::to_wstring(journal.archiver.id);
    if (journal.state == JournalState::AddingImage) {
        const std::wstring temporary = std::wstring(kPackage) + L"." + id + L".tmp";
        if (KindOf(temporary) == PathKind::File)
            durable::DeleteAnyFile(temporary);
        return;
    }
    NameSet folders;
    for (const auto* paths : {&journal.createdFiles, &journal.savedFiles})
        for (const std::wstring& path : *paths)
            folders.insert(ParentOf(path));
    const std::wstring marker = L".tv" + id + L"-";
    for (const std::wstring& folder : folders) {
        const std::wstring prefix = folder.empty() ? std::wstring() : folder + L"\\";
        for (const std::wstring& name : durable::FilesIn(folder.empty() ? L"." : folder))
            if (name.find(marker) != std::wstring::npos && name.ends_with(L".tmp"))
                durable::DeleteAnyFile(prefix + name);
    }
}

// Moves every file of the backup folder back to its place, making the folders it needs.
// Returns whether every one went back.
bool RestoreBackup() {
    bool complete = true;
    const std::wstring backup(kBackupFolder);
    std::vector<std::wstring> saved;
    try {
        durable::ForEachFileBelow(backup,
                                  [&](const std::wstring& relative) { saved.push_back(relative); });
    } catch (const durable::Error&) {
        return false;
    }
    for (const std::wstring& relative : saved) {
        try {
            durable::MakeFolders(ParentOf(relative));
            // What is at the place now was written there by the conversion. It goes first, so
            // that the file put back takes its own name and not the letter case of the one it
            // replaces. (Until the archiver replaced the package, the package's second name is a
            // link to the same file, which keeps the data.)
            if (KindOf(relative) == PathKind::File)
                durable::DeleteAnyFile(relative);
            durable::MovePath(InBackup(relative), relative, false);
        } catch (const durable::Error&) {
            complete = false;
        }
    }
    return complete;
}

// The backup folder once it holds no file any more, then the journal.
bool DropBackupAndJournal() {
    try {
        durable::RemoveTree(std::wstring(kBackupFolder));
        if (KindOf(std::wstring(kJournal)) == PathKind::File)
            durable::DeleteAnyFile(std::wstring(kJournal));
    } catch (const durable::Error&) {
        return false;
    }
    return true;
}

} // namespace

Journal PlanConversion(const Version& version, const std::vector<std::wstring>& entries) {
    Journal journal;
    journal.target = std::wstring(version.name);
    journal.backupFolder = std::wstring(kBackupFolder);

    NameSet saved;
    const auto save = [&](const std::wstring& relative) {
        if (saved.insert(relative).second)
            journal.savedFiles.push_back(AsStored(relative));
    };
    if (version.appliesDeletionList)
        for (const std::wstring_view path : kDeletionList)
            if (KindOf(WithoutDotPrefix(path)) == PathKind::File)
                save(WithoutDotPrefix(path));

    // Every folder the archive needs, parents first: those named and those above its entries.
    NameSet folders;
    std::vector<std::wstring> ordered;
    const auto needFolder = [&](const std::wstring& folder) {
        for (size_t slash = folder.find(L'\\');; slash = folder.find(L'\\', slash + 1)) {
            const std::wstring part = folder.substr(0, slash);
            if (folders.insert(part).second)
                ordered.push_back(part);
            if (slash == std::wstring::npos)
                break;
        }
    };
    NameSet created;
    for (const std::wstring& entry : entries) {
        if (entry.ends_with(L'\\')) {
            needFolder(entry.substr(0, entry.size() - 1));
            continue;
        }
        if (const std::wstring parent = ParentOf(entry); !parent.empty())
            needFolder(parent);
        switch (KindOf(entry)) {
        case PathKind::File:
            save(entry);
            break;
        case PathKind::None:
            if (created.insert(entry).second)
                journal.createdFiles.push_back(entry);
            break;
        case PathKind::Folder:
            break; // the archiver cannot put a file there and fails: the undo follows
        }
    }
    for (const std::wstring& folder : ordered)
        if (KindOf(folder) == PathKind::None)
            journal.createdFolders.push_back(folder);

    if (version.addsPatchImage) {
        if (KindOf(kStaging) == PathKind::None)
            journal.createdFolders.push_back(kStaging);
        else
            journal.removedFolders.push_back(kStaging);
        if (KindOf(kStagedImageFile) == PathKind::None)
            journal.createdFiles.push_back(kStagedImageFile);
    }
    return journal;
}

void BeginConversion(const Journal& journal, bool keepsPackage) {
    durable::MakeFolder(std::wstring(kBackupFolder));
    WriteJournal(journal);
    if (keepsPackage)
        durable::LinkOrCopy(std::wstring(kPackage), InBackup(std::wstring(kPackage)));
    for (const std::wstring& relative : journal.savedFiles) {
        durable::MakeFolders(ParentOf(InBackup(relative)));
        durable::MovePath(relative, InBackup(relative), false);
    }
}

void RecordState(Journal& journal, JournalState state, const durable::ProcessIdentity& archiver) {
    journal.state = state;
    journal.archiver = archiver;
    WriteJournal(journal);
}

void ClearStaging(const Journal& journal) {
    const NameSet created(journal.createdFiles.begin(), journal.createdFiles.end());
    for (const std::wstring& name : durable::FilesIn(kStaging)) {
        const std::wstring relative = kStaging + L"\\" + name;
        if (created.contains(relative)) {
            durable::DeleteAnyFile(relative);
        } else {
            durable::MakeFolders(InBackup(kStaging));
            durable::MovePath(relative, InBackup(relative), false);
        }
    }
    durable::RemoveFolder(kStaging);
}

void FinishConversion() {
    const std::wstring discarded(kDiscardedBackupFolder);
    durable::RemoveTree(discarded);
    durable::MovePath(std::wstring(kBackupFolder), discarded, false);
    // Done from here on; what fails now is only tidying, which the next start finishes.
    try {
        durable::DeleteAnyFile(std::wstring(kJournal));
        durable::RemoveTree(discarded);
    } catch (const durable::Error&) {
    }
}

bool UndoConversion(const Journal& journal) {
    // Files are put back only once nothing writes them any more.
    if (!durable::StopProcess(journal.archiver))
        return false;
    bool complete = true;
    const auto attempt = [&complete](auto&& step) {
        try {
            step();
        } catch (const durable::Error&) {
            complete = false;
        }
    };
    attempt([&] { DeleteArchiverLeftovers(journal); });
    for (auto file = journal.createdFiles.rbegin(); file != journal.createdFiles.rend(); ++file)
        if (KindOf(*file) == PathKind::File)
            attempt([&] { durable::DeleteAnyFile(*file); });
    for (const std::wstring& folder : journal.removedFolders)
        attempt([&] { durable::MakeFolders(folder); });
    complete = RestoreBackup() && complete;
    // A created folder that is not empty holds what is not the conversion's: it stays.
    for (auto folder = journal.createdFolders.rbegin(); folder != journal.createdFolders.rend();
         ++folder)
        if (KindOf(*folder) == PathKind::Folder)
            RemoveDirectoryW(folder->c_str());
    return complete && DropBackupAndJournal();
}

Recovery RecoverInterruptedConversion() {
    // A journal write cut short leaves its temporary file; the journal itself is whole or absent.
    const std::wstring torn = std::wstring(kJournal) + L".tmp";
    if (KindOf(torn) == PathKind::File) {
        try {
            durable::DeleteAnyFile(torn);
        } catch (const durable::Error&) {
        }
    }
    const bool haveBackup = KindOf(std::wstring(kBackupFolder)) == PathKind::Folder;
    const bool haveDiscarded = KindOf(std::wstring(kDiscardedBackupFolder)) == PathKind::Folder;
    std::optional<std::string> text;
    try {
        text = durable::ReadWholeFile(std::wstring(kJournal), kMaxJournalBytes);
    } catch (const durable::Error&) {
        text = std::string(); // unreadable: damaged
    }
    if (!text && !haveBackup && !haveDiscarded)
        return Recovery::None;

    // A conversion that had succeeded and was being tidied away.
    if (!haveBackup && haveDiscarded) {
        try {
            if (text)
                durable::DeleteAnyFile(std::wstring(kJournal));
            durable::RemoveTree(std::wstring(kDiscardedBackupFolder));
        } catch (const durable::Error&) {
        }
        return Recovery::None;
    }
    if (!haveBackup) {
        // Without the backup nothing can be put back, and deleting what the conversion created
        // would only leave less of the folder: it stays as it is.
        try {
            durable::DeleteAnyFile(std::wstring(kJournal));
        } catch (const durable::Error&) {
        }
        return Recovery::BackupMissing;
    }

    std::optional<Journal> journal;
    if (text)
        journal = ParseJournal(*text);
    if (journal && !runtime::SameName(journal->backupFolder, kBackupFolder))
        journal.reset();
    if (journal)
        return UndoConversion(*journal) ? Recovery::Undone : Recovery::Incomplete;

    // No journal, or a damaged one: only what the backup folder holds is known. A backup
    // folder left empty (the program stopped before its journal was written) is no conversion.
    bool held = false;
    try {
        durable::ForEachFileBelow(std::wstring(kBackupFolder),
                                  [&held](const std::wstring&) { held = true; });
    } catch (const durable::Error&) {
        held = true;
    }
    const bool complete = RestoreBackup() && DropBackupAndJournal();
    if (!complete)
        return Recovery::Incomplete;
    return held || text ? Recovery::Undone : Recovery::None;
}

} // namespace app
