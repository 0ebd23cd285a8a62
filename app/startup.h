// Start-up of the program in a game folder: the guard for the game client and the deployment of
// the support files; usable without any window.
#pragma once

#include "app/undo.h"

namespace app {

enum class StartupOutcome { NotAGameFolder, Ready };

// Checks that the current directory is a game folder, undoes a conversion that an earlier run
// left half done (what it found goes to `recovery`, when given) and deploys the missing or
// damaged support files. Throws runtime::RuntimeError.
StartupOutcome RunStartup(Recovery* recovery = nullptr);

} // namespace app
