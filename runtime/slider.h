// The slider: a system track bar under the class "Slider20WndClass". Orientation 0 horizontal,
// 1 vertical; TickStyle 0 ticks below (right of) the track, 1 above (left of) it, 2 on both
// sides, 3 none; Min, Max and Value. Moving the thumb raises Scroll while it moves and Change
// when the value settles.
#pragma once

#include "runtime/intrinsic.h"

#include <algorithm>

namespace runtime {

class Slider : public IntrinsicControl {
public:
    Slider(Container& parent, std::wstring name);

    std::wstring_view TypeName() const override { return L"Slider"; }

    // Settings read when the window is made.
    std::int32_t Orientation = 0;
    std::int32_t TickStyle = 0;
    std::int32_t TickFrequency = 1;

    std::int32_t Min() const noexcept { return min_; }
    std::int32_t Max() const noexcept { return max_; }
    std::int32_t Value() const noexcept { return value_; }
    // Keeps Min <= Value <= Max, as the track bar does.
    void SetRange(std::int32_t min, std::int32_t max);
    // A new Min above Max raises Max with it; a new Max below Min lowers Min.
    void SetMin(std::int32_t min) { SetRange(min, std::max(max_, min)); }
    void SetMax(std::int32_t max) { SetRange(std::min(min_, max), max); }
    void SetValue(std::int32_t value);

    std::function<void()> OnChange;
    std::function<void()> OnScroll;

    // Adds "Min", "Max", "Value", "Orientation", "TickStyle", "TickFrequency" (the last three
    // read only).
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }
    bool OnReflectedScroll(UINT message, WORD code, WORD position) override;

protected:
    void CreateWindowIn(HWND parent) override;
    bool TakesDoubleClicks() const override { return false; }

private:
    std::int32_t min_ = 0;
    std::int32_t max_ = 10;
    std::int32_t value_ = 0;
};

// The progress bar: a system progress bar under the class "ProgressBar20WndClass".
// Orientation 0 horizontal, 1 vertical; Scrolling 0 in blocks, 1 smooth; Min, Max and Value.
class ProgressBar : public IntrinsicControl {
public:
    ProgressBar(Container& parent, std::wstring name);

    std::wstring_view TypeName() const override { return L"ProgressBar"; }

    // Settings read when the window is made.
    std::int32_t Orientation = 0;
    std::int32_t Scrolling = 0;

    double Min() const noexcept { return min_; }
    double Max() const noexcept { return max_; }
    double Value() const noexcept { return value_; }
    // A range whose Min is not below its Max is refused.
    bool SetRange(double min, double max);
    bool SetMin(double min) { return SetRange(min, max_); }
    bool SetMax(double max) { return SetRange(min_, max); }
    // A value outside Min..Max is refused.
    bool SetValue(double value);

    // Adds "Min", "Max", "Value", "Orientation", "Scrolling" (the last two read only).
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }

protected:
    void CreateWindowIn(HWND parent) override;
    bool TakesDoubleClicks() const override { return false; }

private:
    void Show() const;

    double min_ = 0;
    double max_ = 100;
    double value_ = 0;
};

} // namespace runtime
