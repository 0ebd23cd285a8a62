// What start-up does with what an earlier run left of a conversion: a table of the states the
// game folder can be found in, each with its action, as a journaling database states its
// hot-journal rule. Run only under the game folder's lock (no other copy of the program works in
// the folder meanwhile).
#pragma once

#include <string_view>

namespace app {

class Prompter;

// What start-up found of an earlier conversion, and what it told the player.
enum class Recovery {
    None,              // nothing was left half done
    Undone,            // an interrupted conversion was undone
    Incomplete,        // it was undone only in part; the next start goes on
    BackupMissing,     // its journal was there but the backup folder was gone: nothing was touched
    Completed,         // a conversion that had completed was being tidied away: done now
    JournalUnreadable, // its journal could not be read now: nothing was touched; the next start
                       // tries again
};

// Finishes what an earlier run left. `ui` only hears the milestones (may be null).
Recovery Recover(Prompter* ui = nullptr);

// The box that tells the player what Recover found: its text and title, or an empty text when
// there is nothing to tell.
struct RecoveryReport {
    std::wstring_view text;
    std::wstring_view title;
};
RecoveryReport ReportOf(Recovery recovery);

} // namespace app
