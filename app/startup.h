// Start-up of the program in a game folder: the lock on the folder, the recovery of what an
// interrupted conversion left, the guard for the game client and the deployment of the support
// files; usable without any window.
#pragma once

#include "app/recovery.h"
#include "durable/folder_lock.h"

#include <optional>

namespace app {

enum class StartupOutcome {
    NotAGameFolder, // neither the game client nor a journal of ours: nothing was touched
    AlreadyRunning, // another copy of the program works in this folder: nothing was touched
    Ready,
};

struct Startup {
    StartupOutcome outcome = StartupOutcome::NotAGameFolder;
    Recovery recovery = Recovery::None; // what was found of an interrupted conversion
    // Held from here to the end of the program when Ready: recovery and conversions run only
    // under it.
    std::optional<durable::FolderLock> lock;
};

// Takes the current directory's lock, undoes or finishes what an earlier run left of a
// conversion, and deploys the missing or damaged support files. A folder holding a journal of
// ours is recovered before the game client is asked for: the client may be in the backup.
// Throws runtime::RuntimeError.
Startup RunStartup();

} // namespace app
