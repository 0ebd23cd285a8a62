// The conversion's transaction: plan, begin, commit or roll back.
#include "app/transaction.h"

#include "app/conversion.h"
#include "durable/error.h"
#include "durable/files.h"
#include "durable/moves.h"
#include "runtime/text.h"

#include <windows.h>

#include <atomic>
#include <map>
#include <set>
#include <thread>

namespace app {
namespace {

using durable::KindOf;
using durable::PathKind;

struct NameLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const {
        return runtime::CompareNames(a, b) < 0;
    }
};
using NameSet = std::set<std::wstring, NameLess>;

std::wstring S(std::wstring_view text) {
    return std::wstring(text);
}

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
    return S(kBackupFolder) + L"\\" + relative;
}

const std::wstring kStaging = WithoutDotPrefix(kStagingFolder);
const std::wstring kStagedImageFile = WithoutDotPrefix(kStagedImage);

// Paths with their last part spelt as the file system stores it, so that a file put back keeps
// its name's letter case even where the archive spells it otherwise. Each folder is read once:
// a query per file costs the file system a search of the folder each time. A name the folder's
// entries do not settle (spelt in several cases there, or reached by a form the system resolves
// itself, such as a short name) is asked of the file system alone.
class StoredNames {
public:
    std::wstring Of(const std::wstring& relative) {
        const std::wstring parent = ParentOf(relative);
        const std::wstring name = parent.empty() ? relative : relative.substr(parent.size() + 1);
        auto folder = folders_.find(parent);
        if (folder == folders_.end())
            folder = folders_.emplace(parent, Read(parent)).first;
        const auto found = folder->second.find(name);
        const std::wstring stored = found != folder->second.end() && !found->second.empty()
                                        ? found->second
                                        : durable::StoredName(relative);
        return parent.empty() ? stored : parent + L"\\" + stored;
    }

private:
    // Each file's stored name under its name folded; empty where two spellings share it.
    using Names = std::map<std::wstring, std::wstring, NameLess>;

    static Names Read(const std::wstring& folder) {
        Names names;
        for (std::wstring& name : durable::FilesIn(folder.empty() ? L"." : folder)) {
            const auto [at, added] = names.emplace(name, name);
            if (!added)
                at->second.clear();
        }
        return names;
    }

    std::map<std::wstring, Names, NameLess> folders_;
};

// Runs one step of an undo or a tidying on its own: a step that fails leaves the others to run
// and makes the whole incomplete.
template <typename Step> bool Attempt(Step&& step) {
    try {
        step();
        return true;
    } catch (const durable::Error&) {
        return false;
    }
}

// Deletes the temporary files the archiver leaves beside its targets when it is stopped before
// it can remove them; their names carry its process id.
void DeleteArchiverLeftovers(const Journal& journal) {
    if (journal.archiver.id == 0)
        return;
    const std::wstring id = std::to_wstring(journal.archiver.id);
    const std::wstring package = S(kPackage) + L"." + id + L".tmp";
    if (KindOf(package) == PathKind::File)
        durable::DeleteAnyFile(package);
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

// Puts the backup's copy of `relative` back in its place, if the backup holds one. What is at
// the place now was written there by the conversion. It goes first, so that the file put back
// takes its own name and not the letter case of the one it replaces.
void PutBack(const std::wstring& relative) {
    if (KindOf(InBackup(relative)) != PathKind::File)
        return; // never moved aside, or already back
    durable::MakeFolders(ParentOf(relative));
    if (KindOf(relative) == PathKind::File)
        durable::DeleteAnyFile(relative);
    durable::MovePath(InBackup(relative), relative);
}

// Gives `from` a second name `to` where the file system has links; elsewhere copies it through a
// temporary that takes the name only once it is on the disk, while `ui` keeps the window alive
// and shows how far it is.
void Keep(const std::wstring& from, const std::wstring& to, Prompter& ui) {
    if (CreateHardLinkW(to.c_str(), from.c_str(), nullptr))
        return;
    std::atomic<std::uint64_t> done{0}, total{0};
    const base::UniqueKernelHandle finished{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    const base::UniqueKernelHandle moved{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    if (!finished || !moved)
        durable::ThrowLastError(to);
    std::exception_ptr failure;
    std::thread copier([&] {
        try {
            durable::CopyDurably(from, to, [&](std::uint64_t bytes, std::uint64_t of) {
                done = bytes;
                total = of;
                SetEvent(moved.get());
            });
        } catch (...) {
            failure = std::current_exception();
        }
        SetEvent(finished.get());
    });
    try {
        const HANDLE handles[] = {finished.get(), moved.get()};
        while (ui.WaitForAny(handles) != 0)
            ui.ShowProgress(Progress{0, 0, done, total, Activity::Keeping});
    } catch (...) {
        // The wait failed: the copy ends on its own, its thread is not left behind.
        copier.join();
        throw;
    }
    // The progress display stays up: the extraction follows, and a failure ends it.
    copier.join();
    if (failure)
        std::rethrow_exception(failure);
}

// The journal's own folder spelling: the backup folder it names is ours only under this name.
constexpr std::wstring_view kJournalBackupName = kBackupFolder;

} // namespace

Transaction::Transaction(const Version& version, const std::vector<std::wstring>& entries) {
    Journal& journal = journal_;
    journal.target = S(version.name);
    journal.backupFolder = S(kJournalBackupName);

    NameSet saved;
    StoredNames stored;
    const auto save = [&](const std::wstring& relative) {
        if (saved.insert(relative).second)
            journal.savedFiles.push_back(stored.Of(relative));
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
        // The package stays for the archiver to add to; its old form waits in the backup.
        journal.keptFiles.push_back(S(kPackage));
        if (KindOf(kStaging) == PathKind::None) {
            journal.createdFolders.push_back(kStaging);
        } else {
            journal.removedFolders.push_back(kStaging);
            // The player's own files there go when the staging folder is emptied; the image the
            // player staged is the one added, so it stays until then.
            for (const std::wstring& name : durable::FilesIn(kStaging)) {
                const std::wstring relative = kStaging + L"\\" + name;
                if (runtime::SameName(relative, kStagedImageFile))
                    journal.keptFiles.push_back(relative);
                else
                    save(relative);
            }
        }
        if (KindOf(kStagedImageFile) == PathKind::None)
            journal.createdFiles.push_back(kStagedImageFile);
    }
}

Transaction::Transaction(Journal journal)
    : journal_(std::move(journal)), backupMade_(true), journalWritten_(true) {}

void Transaction::WriteJournal() {
    const std::string text = FormatJournal(journal_);
    durable::WriteWholeFile(S(kJournal),
                            std::span(reinterpret_cast<const std::byte*>(text.data()), text.size()),
                            durable::Commit::Durable);
}

void Transaction::Begin(Prompter& ui) {
    // A backup folder already there is not this conversion's: it is left as it is.
    durable::MakeFolder(S(kBackupFolder));
    backupMade_ = true;
    WriteJournal();
    journalWritten_ = true;
    ui.Reached(Milestone::JournalWritten);
    for (const std::wstring& relative : journal_.keptFiles) {
        durable::MakeFolders(ParentOf(InBackup(relative)));
        Keep(relative, InBackup(relative), ui);
    }
    const std::size_t count = journal_.savedFiles.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::wstring& relative = journal_.savedFiles[i];
        durable::MakeFolders(ParentOf(InBackup(relative)));
        durable::MovePath(relative, InBackup(relative));
        ui.Reached(Milestone::Moved, i + 1, count);
    }
}

void Transaction::Record(JournalState state, const durable::ProcessIdentity& archiver) {
    journal_.state = state;
    journal_.archiver = archiver;
    WriteJournal();
}

void Transaction::ClearStaging() {
    // The player's own files there are in the backup since the beginning, the image the player
    // staged has its copy there: what is left is the conversion's to delete.
    for (const std::wstring& name : durable::FilesIn(kStaging))
        durable::DeleteAnyFile(kStaging + L"\\" + name);
    durable::RemoveFolder(kStaging);
}

void Transaction::Commit(Prompter& ui) {
    // Every file the archiver wrote, and the package it rewrote, reaches the disk before the
    // commit record does, as a database makes its data durable before its commit record.
    std::vector<std::wstring> written;
    for (const auto* paths : {&journal_.createdFiles, &journal_.savedFiles, &journal_.keptFiles})
        for (const std::wstring& path : *paths)
            if (KindOf(path) == PathKind::File)
                written.push_back(path);
    durable::FlushFiles(written);
    journal_.state = JournalState::Committed;
    journal_.archiver = {};
    WriteJournal();
    ui.Reached(Milestone::Committed);
}

bool Transaction::RollBack(Prompter* ui) {
    if (!journalWritten_) {
        // Nothing was moved: only an empty backup folder of ours may be there.
        if (backupMade_)
            RemoveDirectoryW(S(kBackupFolder).c_str());
        return true;
    }
    // Files are put back only once nothing writes them any more.
    if (!durable::StopProcess(journal_.archiver))
        return false;
    bool complete = Attempt([&] { DeleteArchiverLeftovers(journal_); });
    for (auto file = journal_.createdFiles.rbegin(); file != journal_.createdFiles.rend(); ++file)
        if (KindOf(*file) == PathKind::File)
            complete = Attempt([&] { durable::DeleteAnyFile(*file); }) && complete;
    for (const std::wstring& folder : journal_.removedFolders)
        complete = Attempt([&] { durable::MakeFolders(folder); }) && complete;
    const std::size_t count = journal_.savedFiles.size() + journal_.keptFiles.size();
    std::size_t done = 0;
    for (const auto* paths : {&journal_.savedFiles, &journal_.keptFiles})
        for (const std::wstring& relative : *paths) {
            complete = Attempt([&] { PutBack(relative); }) && complete;
            if (ui)
                ui->Reached(Milestone::PutBack, ++done, count);
        }
    // A created folder that is not empty holds what is not the conversion's: it stays.
    for (auto folder = journal_.createdFolders.rbegin(); folder != journal_.createdFolders.rend();
         ++folder)
        if (KindOf(*folder) == PathKind::Folder)
            RemoveDirectoryW(folder->c_str());
    if (!complete)
        return false;
    journal_.state = JournalState::RolledBack;
    journal_.archiver = {};
    return Attempt([&] { WriteJournal(); }) && Finish(ui);
}

bool Transaction::Finish(Prompter* ui) {
    // The journal goes last: until then it says what is left to do.
    const bool removed = Attempt([] { durable::RemoveTree(S(kBackupFolder)); });
    if (ui)
        ui->Reached(Milestone::BackupRemoved);
    return removed && Attempt([] {
               if (KindOf(S(kJournal)) == PathKind::File)
                   durable::DeleteAnyFile(S(kJournal));
           });
}

} // namespace app
