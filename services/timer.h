// Window-less timers: each running CTimer owns one system timer whose ticks raise ThatTime.
// MTimer's table maps system timer identifiers back to their objects and keeps running timers
// alive: a CTimer stays in the table, and so in existence, until its Interval is set to 0.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace services {

class CTimer : public std::enable_shared_from_this<CTimer> {
public:
    // Timers are always shared: the table holds a reference to every running one.
    static std::shared_ptr<CTimer> Create() { return std::shared_ptr<CTimer>(new CTimer()); }
    ~CTimer();
    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;

    // Milliseconds; 0 means stopped.
    std::int32_t Interval() const noexcept { return interval_; }
    // n <= 0 stops a running timer; a new positive n (re)starts it with a new system timer; the
    // current value again changes nothing, so the timer keeps its phase. Raises ServiceError
    // 0x80043553 when all 100 slots are taken and 0x80043554 when the system refuses a timer;
    // the object is stopped in both cases.
    void Interval(std::int32_t n);
    // The system timer's identifier; 0 when none was ever created. Kept after stopping.
    UINT_PTR TimerID() const noexcept { return timerId_; }

    // Raises ThatTime.
    void PulseTimer();
    // The event raised once per tick.
    std::function<void()> ThatTime;

private:
    friend struct MTimerAccess;
    CTimer() = default;

    std::int32_t interval_ = 0;
    UINT_PTR timerId_ = 0;
};

namespace MTimer {

inline constexpr int SlotCount = 100;

// The highest slot number ever filled; searches run from slot 1 up to it.
std::int16_t HighWaterMark() noexcept;
// The timer in slot 1..100, or null.
std::shared_ptr<CTimer> Slot(int number) noexcept;

} // namespace MTimer

} // namespace services
