// The journal of a conversion in progress: a small text file under Data\ that names the target
// version, the backup folder, the state reached and what the conversion creates, so that any
// later start can undo a conversion that was stopped half way.
#pragma once

#include "durable/process.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// How far a conversion got; the archiver of a state is recorded with it.
enum class JournalState {
    Prepared,    // nothing moved yet; everything below may already be under way
    Extracting,  // the archiver extracts the version archive
    AddingImage, // the archiver adds the patch image to the package
    Committed,   // every file it wrote is on the disk: the conversion is done, only tidying is left
    RolledBack,  // every file is back: only tidying is left
};

struct Journal {
    std::wstring target;       // the version's name, "1.08"
    std::wstring backupFolder; // where the files it replaces or deletes are moved, same volume
    JournalState state = JournalState::Prepared;
    durable::ProcessIdentity archiver; // the archiver of the state, once started
    // Paths relative to the game folder, "\"-separated, without a leading ".\".
    std::vector<std::wstring> createdFiles;   // files that were not there before
    std::vector<std::wstring> createdFolders; // folders that were not there, parents first
    std::vector<std::wstring> removedFolders; // folders that were there and the conversion removes
    std::vector<std::wstring> savedFiles;     // files moved into the backup folder before the
                                              // extraction, in the same relative place there
    std::vector<std::wstring> keptFiles;      // files that stay in place while a copy (or second
                                              // name) of them waits in the backup folder
};

// Whether `path` names something inside the game folder: relative, not empty, without a drive,
// a stream, a "." or ".." part or an empty part.
bool IsSafeRelativePath(std::wstring_view path);

// The journal's text: UTF-8 lines, a version line first and a check line (CRC-32 of what comes
// before it) last, so that a torn or edited file is seen as damaged.
std::string FormatJournal(const Journal& journal);
// The journal in `text`, or nothing when the text is damaged or names a path outside the game
// folder.
std::optional<Journal> ParseJournal(std::string_view text);

} // namespace app
