// The engine's painting route for the slider (cSliderXP).
#include "skin/engine/engine.h"

namespace skin {

// Draws nothing until cSliderXP exists.
void cVantrelEngine::PaintSlider() {}

} // namespace skin
