// The engine's painting route for the one-pixel border drawn on the parent around text boxes, list
// boxes, file lists, picture boxes and list views (cTextBoxXP).
#include "skin/engine/engine.h"

namespace skin {

// Draws nothing until cTextBoxXP exists.
void cVantrelEngine::PaintBorder() {}

} // namespace skin
