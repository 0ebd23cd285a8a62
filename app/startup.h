// Start-up of the program in a game folder: the guard for the game client and the deployment of
// the support files; usable without any window.
#pragma once

namespace app {

enum class StartupOutcome { NotAGameFolder, Ready };

// Checks that the current directory is a game folder and deploys the missing or damaged
// support files there. Throws runtime::RuntimeError.
StartupOutcome RunStartup();

} // namespace app
