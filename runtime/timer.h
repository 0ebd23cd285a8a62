// The timer control: ticks every Interval milliseconds while enabled, through a timer of its
// container's window.
#pragma once

#include "runtime/control.h"

#include <functional>

namespace runtime {

class Timer : public Control {
public:
    Timer(Container& parent, std::wstring name);
    ~Timer() override;

    std::wstring_view TypeName() const override { return L"Timer"; }

    UINT Interval() const noexcept { return interval_; }
    void SetInterval(UINT milliseconds);
    void SetEnabled(bool enabled) override;

    std::function<void()> OnTimer;

    // Adds "Interval" (read only).
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }

protected:
    void CreateWindowIn(HWND parent) override;
    bool OnContainerTimer(UINT_PTR id) override;
    void OnContainerDestroyed() override { running_ = false; }

private:
    void Restart();
    UINT_PTR TimerId() const noexcept { return reinterpret_cast<UINT_PTR>(this); }

    UINT interval_ = 0;
    bool running_ = false;
};

} // namespace runtime
