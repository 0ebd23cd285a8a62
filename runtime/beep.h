// The system's default beep.
#pragma once

#include <cstdint>

namespace runtime {

void Beep();
// How many beeps this process has sounded, so that a notice can be checked to have been given.
std::uint32_t BeepCount();

} // namespace runtime
