// The engine's painting route for the list view's column header (cListViewXP).
#include "skin/engine/engine.h"

namespace skin {

// Draws nothing until cListViewXP exists.
void cVantrelEngine::PaintListViewHeader() {}

} // namespace skin
