// The engine's painting route for the tab strip (cTabStripXP).
#include "skin/engine/engine.h"

namespace skin {

// Draws nothing until cTabStripXP exists.
void cVantrelEngine::PaintTabStrip() {}

} // namespace skin
