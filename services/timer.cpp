// The timer table and its one callback.
#include "services/timer.h"

#include "services/service_error.h"

#include <array>

namespace services {

struct MTimerAccess {
    static std::int32_t& Interval(CTimer& timer) { return timer.interval_; }
    static UINT_PTR& TimerID(CTimer& timer) { return timer.timerId_; }
};

namespace MTimer {

namespace {

// Slot n is g_slots[n - 1].
std::array<std::shared_ptr<CTimer>, SlotCount> g_slots;
std::int16_t g_highWaterMark = 0;

void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
    for (int n = 1; n <= g_highWaterMark; ++n) {
        if (g_slots[n - 1] && g_slots[n - 1]->TimerID() == id) {
            // A handler that stops its own timer empties the slot; keep the object alive
            // until its pulse is over.
            const std::shared_ptr<CTimer> timer = g_slots[n - 1];
            timer->PulseTimer();
            return;
        }
    }
}

} // namespace

std::int16_t HighWaterMark() noexcept {
    return g_highWaterMark;
}

std::shared_ptr<CTimer> Slot(int number) noexcept {
    if (number < 1 || number > SlotCount)
        return nullptr;
    return g_slots[number - 1];
}

// Returns false when the system refuses the timer (the object is then stopped).
bool TimerCreate(CTimer& timer) {
    const UINT_PTR id = SetTimer(nullptr, 0, static_cast<UINT>(timer.Interval()), &TimerProc);
    MTimerAccess::TimerID(timer) = id;
    if (id == 0) {
        MTimerAccess::Interval(timer) = 0;
        return false;
    }
    for (int n = 1; n <= SlotCount; ++n) {
        if (!g_slots[n - 1]) {
            g_slots[n - 1] = timer.shared_from_this();
            if (n > g_highWaterMark)
                g_highWaterMark = static_cast<std::int16_t>(n);
            return true;
        }
    }
    // No slot would ever route this timer's ticks: kill it rather than leave it ticking with
    // no owner, and stop the object so that its state says what is true.
    KillTimer(nullptr, id);
    MTimerAccess::Interval(timer) = 0;
    RaiseServiceError(ServiceErrorCode::TooManyTimers);
}

bool TimerDelete(CTimer& timer) {
    for (int n = 1; n <= g_highWaterMark; ++n) {
        if (g_slots[n - 1] && g_slots[n - 1]->TimerID() == timer.TimerID()) {
            KillTimer(nullptr, timer.TimerID());
            // May drop the last reference but one: the caller still holds the object.
            g_slots[n - 1].reset();
            return true;
        }
    }
    return false;
}

} // namespace MTimer

CTimer::~CTimer() {
    // The table holds every running timer, so a running one only gets here when the table
    // itself goes at program exit; its slot must not be searched then, but its system timer
    // is still stopped.
    if (interval_ > 0 && timerId_ != 0)
        KillTimer(nullptr, timerId_);
    interval_ = 0;
}

void CTimer::Interval(std::int32_t n) {
    if (n <= 0) {
        if (interval_ > 0) {
            interval_ = 0;
            MTimer::TimerDelete(*this);
        }
        return;
    }
    if (n == interval_)
        return;
    if (interval_ != 0)
        MTimer::TimerDelete(*this);
    interval_ = n;
    if (!MTimer::TimerCreate(*this))
        RaiseServiceError(ServiceErrorCode::CantCreateTimer);
}

void CTimer::PulseTimer() {
    if (ThatTime)
        ThatTime();
}

} // namespace services
