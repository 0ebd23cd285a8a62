// The engine's painting route for the check box (cCheckBoxXP).
#include "skin/engine/engine.h"

namespace skin {

// Draws nothing until cCheckBoxXP exists.
void cVantrelEngine::PaintCheckBox() {}

} // namespace skin
