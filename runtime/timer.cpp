// Timer controls.
#include "runtime/timer.h"

#include "runtime/container.h"

namespace runtime {

Timer::Timer(Container& parent, std::wstring name) : Control(parent, std::move(name)) {
    SetVisible(false);
}

Timer::~Timer() {
    if (running_ && Parent()->Window()) {
        KillTimer(Parent()->Window(), TimerId());
    }
}

void Timer::SetInterval(UINT milliseconds) {
    interval_ = milliseconds;
    Restart();
}

void Timer::SetEnabled(bool enabled) {
    if (enabled == Enabled()) {
        return; // switching a running timer on again does not restart its count
    }
    Control::SetEnabled(enabled);
    Restart();
}

void Timer::CreateWindowIn(HWND) {
    Restart();
}

// A change of Enabled or Interval starts the count afresh, and a timer without a window or
// with interval 0 does not run.
void Timer::Restart() {
    HWND window = Parent()->Window();
    if (!window) {
        return;
    }
    if (running_) {
        KillTimer(window, TimerId());
        running_ = false;
    }
    if (Enabled() && interval_ > 0) {
        running_ = SetTimer(window, TimerId(), interval_, nullptr) != 0;
    }
}

bool Timer::OnContainerTimer(UINT_PTR id) {
    if (id != TimerId()) {
        return false;
    }
    if (running_) {
        Raise(Parent()->Window(), OnTimer);
    }
    return true;
}

constexpr PropertyRow kRows[] = {
    Rows<Timer>::Int32<&Timer::Interval>(L"Interval"),
};
constinit const PropertyTable Timer::kProperties{kRows, &Control::kProperties};

} // namespace runtime
