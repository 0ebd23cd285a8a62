// The system's default beep.
#include "runtime/beep.h"

#include <windows.h>

#include <atomic>

namespace runtime {

namespace {
std::atomic<std::uint32_t> beeps{0};
}

void Beep() {
    ++beeps;
    MessageBeep(MB_OK);
}

std::uint32_t BeepCount() {
    return beeps.load();
}

} // namespace runtime
