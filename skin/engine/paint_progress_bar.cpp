// The engine's painting route for the progress bar (cProgressBarXP).
#include "skin/engine/engine.h"

namespace skin {

// Draws nothing until cProgressBarXP exists.
void cVantrelEngine::PaintProgressBar() {}

} // namespace skin
