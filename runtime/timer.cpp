// Timer controls.
#include "runtime/timer.h"

#include "runtime/container.h"
#include "runtime/property_bag.h"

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

std::optional<Variant> Timer::Property(std::wstring_view name) const {
    if (SameName(name, L"Interval"))
        return Variant(static_cast<std::int32_t>(interval_));
    return Control::Property(name);
}

} // namespace runtime
