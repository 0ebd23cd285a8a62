// All or nothing for a conversion: what it will replace or delete is moved into the backup
// folder first and the journal names what it creates, so that a failure, or the next start
// after the program or the machine stopped half way, puts the game folder back as it was.
#pragma once

#include "app/game_folder.h"
#include "app/journal.h"

#include <string>
#include <vector>

namespace app {

// Plans a conversion to `version`, whose archive writes `entries` (the archive's listing: paths
// relative to the game folder, a folder's ending with "\"). Changes nothing.
Journal PlanConversion(const Version& version, const std::vector<std::wstring>& entries);

// Makes the backup folder, writes the journal through to the disk and moves into the backup
// folder every file the conversion replaces or deletes; for a version that adds the patch
// image, the package gets a second name there (a link, or a copy). Throws RuntimeError, after
// which UndoConversion puts back what was done.
void BeginConversion(const Journal& journal, bool keepsPackage);

// Records on disk the state reached and the archiver that works in it, before it starts.
void RecordState(Journal& journal, JournalState state, const durable::ProcessIdentity& archiver);

// Empties and removes the staging folder: the image the conversion staged is deleted, any other
// file goes into the backup folder with the rest.
void ClearStaging(const Journal& journal);

// Ends a conversion that succeeded: from the first step on nothing undoes it, then the backup and
// the journal go.
void FinishConversion();

// Puts the game folder back as the journal found it: stops its archiver if it still runs,
// deletes what the conversion created and moves every file of the backup folder back. Returns
// whether everything is back; then the backup folder and the journal are gone, otherwise they
// stay for the next start to finish.
bool UndoConversion(const Journal& journal);

// What start-up found of an earlier conversion.
enum class Recovery {
    None,          // nothing was left half done
    Undone,        // an interrupted conversion was undone
    Incomplete,    // it was undone only in part; the next start goes on
    BackupMissing, // its journal was there but the backup folder was gone: nothing was touched
};

// Run by start-up before anything else. A damaged journal, or a backup folder without one,
// counts as "put back what the backup folder holds": no file it did not create is deleted.
Recovery RecoverInterruptedConversion();

} // namespace app
