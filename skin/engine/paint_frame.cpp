// The engine's painting route for the frame (cFrameXP).
#include "skin/engine/engine.h"

namespace skin {

// Draws nothing until cFrameXP exists.
void cVantrelEngine::PaintFrame() {}

} // namespace skin
