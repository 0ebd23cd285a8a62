// The conversion of a game folder between the game versions; usable without any window: the
// questions and messages go through a Prompter.
#pragma once

#include "durable/folder_lock.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace app {

// What a conversion spends a long time on.
enum class Activity {
    Extracting, // the archiver extracts the version archive
    Keeping,    // the package is copied into the backup (a file system without links)
};

// How far the archiver is with an extraction, as it reports it, or how far a copy is.
struct Progress {
    std::uint64_t filesDone = 0;
    std::uint64_t filesTotal = 0;
    std::uint64_t bytesDone = 0;
    std::uint64_t bytesTotal = 0;
    Activity activity = Activity::Extracting;
};

// The points of a conversion (and of its undo) that a host may want to hear of: the tests stop
// the program at each of them.
enum class Milestone {
    JournalWritten, // the journal is on the disk, nothing is moved yet
    Moved,          // a file was moved into the backup folder (done of total)
    Committed,      // the commit record is on the disk
    PutBack,        // a file was put back from the backup folder (done of total)
    BackupRemoved,  // tidying: the backup folder is gone, the journal not yet
};

// The questions and messages of a conversion, and how the time passes while the archiver runs.
class Prompter {
public:
    virtual ~Prompter() = default;
    // A Yes/No question (Yes the default, no icon); true for Yes.
    virtual bool AskYesNo(const std::wstring& text, const std::wstring& title) = 0;
    // A message with an OK button only, no icon.
    virtual void Tell(const std::wstring& text, const std::wstring& title) = 0;
    // Returns the index of one of `handles` once it is signalled. By default the thread just
    // blocks.
    virtual std::size_t WaitForAny(std::span<const HANDLE> handles);
    // The extraction has got as far as `progress`; the first call comes when it starts.
    virtual void ShowProgress(const Progress&) {}
    // The extraction is over; called before any message that follows it.
    virtual void EndProgress() {}
    // The conversion has got to `milestone`; nothing to do for a window.
    virtual void Reached(Milestone, std::size_t /*done*/ = 0, std::size_t /*total*/ = 0) {}
};

// Converts the game folder to each version whose choice value is 1, asking first. A conversion
// either completes or, whatever fails, leaves the game folder as it was. Runs only under the
// game folder's lock, which start-up took. Throws runtime::RuntimeError (after the undo).
void RunConversion(const durable::FolderLock& held, std::int32_t check1, std::int32_t check2,
                   std::int32_t check3, Prompter& ui);

} // namespace app
