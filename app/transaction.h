// A conversion made all or nothing, the way a journaling database makes a transaction: the plan
// names what the conversion creates, replaces and deletes; Begin writes the journal through to
// the disk, then moves aside what will be replaced or deleted; Commit puts every file the
// conversion wrote on the disk before the journal says so; RollBack puts back what the journal
// names. After a stop, Recover (recovery.h) finishes whichever it was.
#pragma once

#include "app/game_folder.h"
#include "app/journal.h"
#include "durable/process.h"

#include <cstddef>
#include <string>
#include <vector>

namespace app {

class Prompter;

class Transaction {
public:
    // Plans a conversion to `version`, whose archive writes `entries` (the archive's listing:
    // paths relative to the game folder, a folder's ending with "\"). Changes nothing.
    Transaction(const Version& version, const std::vector<std::wstring>& entries);
    // The conversion a journal on the disk names, begun by an earlier run.
    explicit Transaction(Journal journal);

    const Journal& journal() const { return journal_; }

    // Makes the backup folder (which must not be there yet), writes the journal through to the
    // disk, keeps a copy of each kept file (a second name where the file system has links, else a
    // durable copy through `ui`'s wait) and moves into the backup folder every file the
    // conversion replaces or deletes. Throws durable::Error; RollBack puts back what was done.
    void Begin(Prompter& ui);

    // Records the state reached and the archiver that works in it, before it may start.
    void Record(JournalState state, const durable::ProcessIdentity& archiver);

    // Empties and removes the staging folder: what the conversion staged is deleted, a file of
    // the player's is in the backup folder already.
    void ClearStaging();

    // Puts every file the conversion wrote on the disk, then writes the commit record: from then
    // on nothing undoes the conversion. Throws durable::Error before the record (RollBack then
    // undoes). The tidying after it is Finish's; what it cannot do, the next start does.
    void Commit(Prompter& ui);

    // Puts the game folder back as the journal found it: stops the archiver if it still runs,
    // deletes what the conversion created and puts back every file the backup folder holds for
    // it, each step on its own. Returns whether everything is back; then the backup folder and
    // the journal are gone, otherwise they stay for the next start to finish.
    bool RollBack(Prompter* ui = nullptr);

    // After the commit or rollback record: removes the backup folder, then the journal. Whether
    // both are gone.
    static bool Finish(Prompter* ui = nullptr);

private:
    void WriteJournal();

    Journal journal_;
    bool backupMade_ = false;     // the backup folder is this conversion's
    bool journalWritten_ = false; // the journal on the disk is this conversion's
};

} // namespace app
