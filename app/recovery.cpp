// Recovery: the on-disk states of a game folder at start-up and what each does.
#include "app/recovery.h"

#include "app/game_folder.h"
#include "app/journal.h"
#include "app/transaction.h"
#include "durable/error.h"
#include "durable/files.h"
#include "durable/process.h"
#include "durable/moves.h"
#include "runtime/text.h"

#include <windows.h>

#include <array>
#include <optional>
#include <vector>

namespace app {
namespace {

using durable::KindOf;
using durable::PathKind;

// A journal of a few hundred paths is a few kilobytes; anything near this is not ours.
constexpr std::uint64_t kMaxJournalBytes = 16 << 20;

std::wstring S(std::wstring_view text) {
    return std::wstring(text);
}

// What the journal says. Only a failed check is damage: a journal that cannot be read now (a
// scanner holds it a moment) may be whole, and is left to the next start.
enum class JournalFinding { None, Unreadable, Damaged, InProgress, Committed, RolledBack };
// What the backup folder holds.
enum class BackupFinding { None, Empty, Files, Any };

enum class Action {
    Nothing,           // nothing of ours, or nothing that can be proven ours, is there
    RemoveEmptyBackup, // stopped between making the backup folder and writing the journal
    RollBack,          // stop the archiver of this folder, put back what the journal names,
                       // then tidy
    ForgetJournal,     // its backup is gone: the folder stays as it is, the journal goes
    Finish,            // committed or rolled back already: tidy
    RestoreHeld,       // a damaged journal: stop the archiver of this folder, put back
                       // whatever the backup holds, then tidy
};

struct Row {
    JournalFinding journal;
    BackupFinding backup;
    Action action;
    Recovery told; // when the action completes
};

// The first row that matches decides.
constexpr std::array<Row, 11> kTable = {{
    {JournalFinding::None, BackupFinding::None, Action::Nothing, Recovery::None},
    {JournalFinding::None, BackupFinding::Empty, Action::RemoveEmptyBackup, Recovery::None},
    // Not provably ours: a backup folder the program made always has its journal beside it
    // until the folder is empty.
    {JournalFinding::None, BackupFinding::Files, Action::Nothing, Recovery::None},
    {JournalFinding::Unreadable, BackupFinding::Any, Action::Nothing, Recovery::JournalUnreadable},
    {JournalFinding::Damaged, BackupFinding::None, Action::ForgetJournal, Recovery::BackupMissing},
    {JournalFinding::Damaged, BackupFinding::Any, Action::RestoreHeld, Recovery::Undone},
    {JournalFinding::InProgress, BackupFinding::None, Action::ForgetJournal,
     Recovery::BackupMissing},
    {JournalFinding::InProgress, BackupFinding::Empty, Action::RollBack, Recovery::Undone},
    {JournalFinding::InProgress, BackupFinding::Files, Action::RollBack, Recovery::Undone},
    {JournalFinding::Committed, BackupFinding::Any, Action::Finish, Recovery::Completed},
    {JournalFinding::RolledBack, BackupFinding::Any, Action::Finish, Recovery::Undone},
}};

BackupFinding FindBackup() {
    const std::wstring backup = S(kBackupFolder);
    if (KindOf(backup) != PathKind::Folder)
        return BackupFinding::None;
    bool held = false;
    try {
        durable::ForEachFileBelow(backup, [&held](const std::wstring&) { held = true; });
    } catch (const durable::Error&) {
        held = true; // what cannot be listed is not known to be empty
    }
    return held ? BackupFinding::Files : BackupFinding::Empty;
}

JournalFinding FindJournal(std::optional<Journal>& journal) {
    std::optional<std::string> text;
    try {
        text = durable::ReadWholeFile(S(kJournal), kMaxJournalBytes);
    } catch (const durable::Error& error) {
        return error.Code() == ERROR_FILE_TOO_LARGE ? JournalFinding::Damaged
                                                    : JournalFinding::Unreadable;
    }
    if (!text)
        return JournalFinding::None;
    journal = ParseJournal(*text);
    if (!journal || !runtime::SameName(journal->backupFolder, kBackupFolder))
        return JournalFinding::Damaged;
    switch (journal->state) {
    case JournalState::Committed:
        return JournalFinding::Committed;
    case JournalState::RolledBack:
        return JournalFinding::RolledBack;
    default:
        return JournalFinding::InProgress;
    }
}

// Ends every process of the folder's archiver. Any that runs is an earlier conversion's, since
// the folder's lock keeps every other copy of the program out: one its journal names, one it
// lost, or one it created and had not yet let run when it was stopped, which would otherwise
// wait, suspended, until the machine shuts down.
bool StopArchivers() {
    return durable::StopProcessesOf(std::wstring(kSupportFiles[0].target));
}

// Every file the backup folder holds goes back over what is at its place; nothing else is
// deleted, since what the conversion created is not known any more.
bool RestoreHeld() {
    if (!StopArchivers())
        return false;
    std::vector<std::wstring> held;
    try {
        durable::ForEachFileBelow(
            S(kBackupFolder), [&held](const std::wstring& relative) { held.push_back(relative); });
    } catch (const durable::Error&) {
        return false;
    }
    bool complete = true;
    for (const std::wstring& relative : held) {
        try {
            const std::wstring from = S(kBackupFolder) + L"\\" + relative;
            const auto slash = relative.find_last_of(L'\\');
            if (slash != std::wstring::npos)
                durable::MakeFolders(relative.substr(0, slash));
            if (KindOf(relative) == PathKind::File)
                durable::DeleteAnyFile(relative);
            durable::MovePath(from, relative);
        } catch (const durable::Error&) {
            complete = false;
        }
    }
    return complete;
}

} // namespace

Recovery Recover(Prompter* ui) {
    // A journal write cut short leaves its temporary file; the journal itself is whole or absent.
    const std::wstring torn = S(kJournal) + L".tmp";
    if (KindOf(torn) == PathKind::File) {
        try {
            durable::DeleteAnyFile(torn);
        } catch (const durable::Error&) {
        }
    }
    std::optional<Journal> journal;
    const JournalFinding journalFinding = FindJournal(journal);
    const BackupFinding backupFinding = FindBackup();
    const Row* row = nullptr;
    for (const Row& candidate : kTable)
        if (candidate.journal == journalFinding &&
            (candidate.backup == BackupFinding::Any || candidate.backup == backupFinding)) {
            row = &candidate;
            break;
        }
    if (!row)
        return Recovery::None;

    bool done = true;
    switch (row->action) {
    case Action::Nothing:
        break;
    case Action::RemoveEmptyBackup:
        try {
            durable::RemoveTree(S(kBackupFolder));
        } catch (const durable::Error&) {
        }
        break;
    case Action::RollBack:
        done = StopArchivers() && Transaction(*journal).RollBack(ui);
        break;
    case Action::ForgetJournal:
        try {
            durable::DeleteAnyFile(S(kJournal));
        } catch (const durable::Error&) {
        }
        break;
    case Action::Finish:
        // What stays is only tidying, which the next start tries again: the report is true.
        Transaction::Finish(ui);
        break;
    case Action::RestoreHeld:
        done = RestoreHeld() && Transaction::Finish(ui);
        break;
    }
    return done ? row->told : Recovery::Incomplete;
}

RecoveryReport ReportOf(Recovery recovery) {
    switch (recovery) {
    case Recovery::Undone:
        return {kRecoveredText, kSystemTitle};
    case Recovery::Incomplete:
        return {kRecoveryIncompleteText, kErrorTitle};
    case Recovery::BackupMissing:
        return {kBackupMissingText, kErrorTitle};
    case Recovery::Completed:
        return {kCompletedText, kSystemTitle};
    case Recovery::JournalUnreadable:
        return {kJournalUnreadableText, kErrorTitle};
    case Recovery::None:
        break;
    }
    return {};
}

} // namespace app
