// The engine's painting route for the data control (cAdodc).
#include "skin/engine/engine.h"

namespace skin {

// Draws nothing until cAdodc exists.
void cVantrelEngine::PaintDataControl() {}

} // namespace skin
