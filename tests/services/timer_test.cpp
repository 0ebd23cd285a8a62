// Window-less timers with real system timers and a real message loop.
#include "services/service_error.h"
#include "services/timer.h"
#include "tests/support/pump.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace services;

// Slots are numbered from 1 to SlotCount, so the loop counts every slot; a timer listed more than
// once would give a count above 1.
int SlotsHolding(const std::shared_ptr<CTimer>& timer) {
    int n = 0;
    for (int i = 1; i <= MTimer::SlotCount; ++i)
        n += MTimer::Slot(i) == timer ? 1 : 0;
    return n;
}

int RunningTimers() {
    int n = 0;
    for (int i = 1; i <= MTimer::SlotCount; ++i)
        n += MTimer::Slot(i) ? 1 : 0;
    return n;
}

// The handler captures `ticks` by reference, so the caller's counter has to outlive every tick the
// timer delivers.
std::shared_ptr<CTimer> Counting(int& ticks) {
    auto timer = CTimer::Create();
    timer->ThatTime = [&ticks] { ++ticks; };
    return timer;
}

TEST(Timer, SameIntervalTwiceKeepsOneSystemTimer) {
    int ticks = 0;
    auto timer = Counting(ticks);
    timer->Interval(20);
    // Zero would mean no system timer was set, and the later comparison would then prove nothing.
    const UINT_PTR id = timer->TimerID();
    ASSERT_NE(id, 0u);
    timer->Interval(20);
    EXPECT_EQ(timer->TimerID(), id);
    EXPECT_EQ(SlotsHolding(timer), 1);
    EXPECT_EQ(RunningTimers(), 1);
    // Three ticks show that setting the same interval a second time left the running system timer
    // working.
    EXPECT_TRUE(test::PumpUntil([&] { return ticks >= 3; }));
    timer->Interval(0);
    EXPECT_EQ(RunningTimers(), 0);
}

TEST(Timer, ChangingThePeriodReplacesTheSystemTimer) {
    int ticks = 0;
    auto timer = Counting(ticks);
    timer->Interval(100);
    const UINT_PTR first = timer->TimerID();
    timer->Interval(15);
    EXPECT_EQ(timer->Interval(), 15);
    EXPECT_NE(timer->TimerID(), first);
    // If the old timer were still alive, this call would kill it, so a failing call is the proof
    // that the timer was replaced.
    EXPECT_FALSE(KillTimer(nullptr, first)) << "the old system timer must be gone";
    EXPECT_EQ(SlotsHolding(timer), 1);
    EXPECT_TRUE(test::PumpUntil([&] { return ticks >= 5; })) << "ticks continue at the new period";
    timer->Interval(0);
}

TEST(Timer, ZeroOrNegativeStopsAndNoTickFollows) {
    for (const std::int32_t stop : {0, -5}) {
        int ticks = 0;
        auto timer = Counting(ticks);
        timer->Interval(10);
        ASSERT_TRUE(test::PumpUntil([&] { return ticks > 0; })) << "started";
        timer->Interval(stop);
        EXPECT_EQ(timer->Interval(), 0);
        EXPECT_EQ(SlotsHolding(timer), 0);
        // TimerID still returns the id after the stop, so KillTimer failing here shows the system
        // timer is already gone.
        EXPECT_FALSE(KillTimer(nullptr, timer->TimerID())) << "system timer killed";
        const int atStop = ticks;
        // Ten periods of the stopped timer: long enough for a tick that should not come.
        test::Pump(100);
        EXPECT_EQ(ticks, atStop) << "a stopped timer ticked";
        timer->Interval(0); // stopping a stopped timer does nothing
        EXPECT_EQ(timer->Interval(), 0);
    }
}

TEST(Timer, RunningTimerOutlivesItsClientUntilStopped) {
    int ticks = 0;
    std::weak_ptr<CTimer> weak;
    {
        auto timer = Counting(ticks);
        timer->Interval(10);
        weak = timer;
    }
    EXPECT_TRUE(test::PumpUntil([&] { return ticks > 0; }));
    auto timer = weak.lock();
    ASSERT_TRUE(timer) << "the table keeps a running timer alive";
    timer->Interval(0);
    // Once the timer is stopped and out of its slot, this was the last reference, so the weak
    // pointer then expires.
    timer.reset();
    EXPECT_TRUE(weak.expired());
}

TEST(Timer, HandlerMayStopItsOwnTimer) {
    int ticks = 0;
    std::weak_ptr<CTimer> weak;
    {
        auto timer = CTimer::Create();
        // A raw pointer is captured because a captured shared_ptr would let the timer own itself,
        // and it could then never expire.
        CTimer* self = timer.get();
        timer->ThatTime = [&ticks, self] {
            ++ticks;
            self->Interval(0);
        };
        timer->Interval(10);
        weak = timer;
    }
    EXPECT_TRUE(test::PumpUntil([&] { return ticks > 0; }));
    test::Pump(100); // ten periods more, in which a timer still running would tick again
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(weak.expired());
}

TEST(Timer, TheHundredAndFirstTimerIsRefusedAndLeavesNothingRunning) {
    std::vector<std::shared_ptr<CTimer>> timers;
    // With a 5000 ms period, none of these timers ticks during the test; they only fill every
    // slot.
    for (int i = 0; i < MTimer::SlotCount; ++i) {
        timers.push_back(CTimer::Create());
        timers.back()->Interval(5000);
    }
    EXPECT_EQ(RunningTimers(), MTimer::SlotCount);
    EXPECT_EQ(MTimer::HighWaterMark(), MTimer::SlotCount);

    auto extra = CTimer::Create();
    try {
        extra->Interval(5000);
        // This line is reached only if Interval returned without throwing, which the test treats
        // as a failure.
        FAIL() << "the 101st timer started";
    } catch (const ServiceError& e) {
        EXPECT_EQ(e.Number(), -2147207853);
        EXPECT_EQ(e.Description(), L"No more than 10 timers allowed per class");
        EXPECT_EQ(e.Source(), L"services_test.WindowProc");
    }
    EXPECT_EQ(extra->Interval(), 0);
    ASSERT_NE(extra->TimerID(), 0u);
    EXPECT_FALSE(KillTimer(nullptr, extra->TimerID())) << "its system timer was left running";

    // A freed slot is reused: the lowest empty one.
    timers[41]->Interval(0);
    extra->Interval(5000);
    EXPECT_EQ(MTimer::Slot(42), extra);
    extra->Interval(0);
    for (auto& t : timers)
        t->Interval(0);
    EXPECT_EQ(RunningTimers(), 0);
    EXPECT_EQ(MTimer::HighWaterMark(), MTimer::SlotCount) << "the mark only grows";
}

} // namespace
