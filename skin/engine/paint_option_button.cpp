// The engine's painting route for the option button (cOptionButtonXP).
#include "skin/engine/engine.h"

namespace skin {

// Draws nothing until cOptionButtonXP exists.
void cVantrelEngine::PaintOptionButton() {}

} // namespace skin
