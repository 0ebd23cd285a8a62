// The engine's painting route for the status bar (cStatusBarXP).
#include "skin/engine/engine.h"

namespace skin {

// Draws nothing until cStatusBarXP exists.
void cVantrelEngine::PaintStatusBar() {}

} // namespace skin
