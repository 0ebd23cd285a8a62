// The engine's painting route for the combo box (cComboBoxXP).
#include "skin/engine/engine.h"

namespace skin {

// Draws nothing until cComboBoxXP exists.
void cVantrelEngine::PaintComboBox() {}

} // namespace skin
