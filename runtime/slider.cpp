// Sliders and progress bars.
#include "runtime/slider.h"

#include <algorithm>
#include <cmath>

namespace runtime {

// --- Slider ----------------------------------------------------------------------------------

Slider::Slider(Container& parent, std::wstring name)
    : IntrinsicControl(parent, std::move(name), kSystemColorFlag | COLOR_BTNFACE) {}

void Slider::CreateWindowIn(HWND parent) {
    DWORD style = WS_TABSTOP | WS_CLIPSIBLINGS | TBS_AUTOTICKS;
    // Orientation 1 gives a vertical track; any other value gives a horizontal one.
    style |= Orientation == 1 ? TBS_VERT : TBS_HORZ;
    // Values outside 1..3 fall to the default: ticks below or right of the track, which needs no
    // style bit.
    switch (TickStyle) {
    case 1:
        style |= TBS_TOP; // TBS_LEFT for a vertical track: the same bit
        break;
    case 2:
        style |= TBS_BOTH;
        break;
    case 3:
        style |= TBS_NOTICKS;
        break;
    default:
        break; // below or right of the track
    }
    HWND window = CreateIntrinsicWindow(ControlKind::Slider, parent, style, 0);
    if (!window) {
        return;
    }
    // The range is sent before the position so the track bar clamps TBM_SETPOS against this
    // control's Min and Max and not against its own default range.
    SendMessageW(window, TBM_SETRANGEMIN, FALSE, min_);
    SendMessageW(window, TBM_SETRANGEMAX, FALSE, max_);
    // A frequency below 1 is sent as 1.
    SendMessageW(window, TBM_SETTICFREQ, static_cast<WPARAM>(std::max(1, TickFrequency)), 0);
    SendMessageW(window, TBM_SETPOS, TRUE, value_);
}

void Slider::SetRange(std::int32_t min, std::int32_t max) {
    min_ = min;
    // A Max below Min is raised to Min: SetRange(5, 2) stores 5..5.
    max_ = std::max(min, max);
    if (HWND window = hWnd()) {
        SendMessageW(window, TBM_SETRANGEMIN, FALSE, min_);
        // Only this second message asks for a redraw, so the track repaints once.
        SendMessageW(window, TBM_SETRANGEMAX, TRUE, max_);
    }
    // Re-applies the current value so it is clamped into the new range and pushed to the window;
    // value 8 with a new range 0..5 becomes 5 and raises Change.
    SetValue(value_);
}

void Slider::SetValue(std::int32_t value) {
    // The clamped value is sent even when unchanged, so the thumb always matches Value.
    value = std::clamp(value, min_, max_);
    if (HWND window = hWnd()) {
        SendMessageW(window, TBM_SETPOS, TRUE, value);
    }
    // Change is raised only when the stored value moves; setting the same value twice raises it at
    // most once.
    if (value != value_) {
        value_ = value;
        Raise(hWnd(), OnChange);
    }
}

bool Slider::OnReflectedScroll(UINT, WORD code, WORD) {
    // The position is read back from the window; the scroll message's own position argument is
    // ignored.
    const auto shown = static_cast<std::int32_t>(SendMessageW(hWnd(), TBM_GETPOS, 0, 0));
    // While the thumb is dragged the value follows it and Scroll is raised, not Change.
    if (code == TB_THUMBTRACK) {
        value_ = shown;
        Raise(hWnd(), OnScroll);
        return true;
    }
    if (code == TB_ENDTRACK) {
        return true;
    }
    // A drag already stored the final value on each thumb-track step, so when it settles shown
    // equals value_; the TB_THUMBPOSITION test still raises Change then. Other codes raise Change
    // only when the position moved.
    if (shown != value_ || code == TB_THUMBPOSITION) {
        value_ = shown;
        Raise(hWnd(), OnChange);
    }
    return true;
}

using SliderRows = Rows<Slider>;
constexpr PropertyRow kSliderRows[] = {
    SliderRows::Int32<&Slider::Min, &Slider::SetMin>(L"Min"),
    SliderRows::Int32<&Slider::Max, &Slider::SetMax>(L"Max"),
    SliderRows::Int32<&Slider::Value, &Slider::SetValue>(L"Value"),
    SliderRows::Int32<&Slider::Orientation>(L"Orientation"),
    SliderRows::Int32<&Slider::TickStyle>(L"TickStyle"),
    SliderRows::Int32<&Slider::TickFrequency>(L"TickFrequency"),
};
constinit const PropertyTable Slider::kProperties{kSliderRows, &IntrinsicControl::kProperties};

// --- Progress bar ----------------------------------------------------------------------------

namespace {
// The system bar counts in integers: fractions of the range are shown on a scale of this many
// steps.
constexpr int kProgressSteps = 10000;
} // namespace

ProgressBar::ProgressBar(Container& parent, std::wstring name)
    : IntrinsicControl(parent, std::move(name), kSystemColorFlag | COLOR_BTNFACE) {}

void ProgressBar::CreateWindowIn(HWND parent) {
    DWORD style = WS_CLIPSIBLINGS;
    if (Orientation == 1) {
        style |= PBS_VERTICAL;
    }
    if (Scrolling == 1) {
        style |= PBS_SMOOTH;
    }
    if (HWND window = CreateIntrinsicWindow(ControlKind::ProgressBar, parent, style, 0)) {
        // The window's range is fixed at 0..kProgressSteps; Min, Max and Value are mapped onto it
        // in Show.
        SendMessageW(window, PBM_SETRANGE32, 0, kProgressSteps);
        Show();
    }
}

void ProgressBar::Show() const {
    if (HWND window = hWnd()) {
        // Min 0, Max 200, Value 50 gives part 0.25 and position 2500. SetRange keeps min_ below
        // max_, so the divisor is never zero.
        const double part = (value_ - min_) / (max_ - min_);
        SendMessageW(window, PBM_SETPOS, static_cast<WPARAM>(std::lround(part * kProgressSteps)),
                     0);
    }
}

bool ProgressBar::SetRange(double min, double max) {
    // Written as a negated test so that equal bounds and a NaN bound are both refused.
    if (!(min < max)) {
        return false;
    }
    min_ = min;
    max_ = max;
    // A new range is accepted and the old value clamped into it: value 80 with range 0..50 becomes
    // 50.
    value_ = std::clamp(value_, min_, max_);
    Show();
    return true;
}

bool ProgressBar::SetValue(double value) {
    // An out-of-range value is refused with false and leaves Value as it was, where the slider
    // would clamp it.
    if (value < min_ || value > max_) {
        return false;
    }
    value_ = value;
    Show();
    return true;
}

using BarRows = Rows<ProgressBar>;
constexpr PropertyRow kBarRows[] = {
    BarRows::Double<&ProgressBar::Min, &ProgressBar::SetMin>(L"Min"),
    BarRows::Double<&ProgressBar::Max, &ProgressBar::SetMax>(L"Max"),
    BarRows::Double<&ProgressBar::Value, &ProgressBar::SetValue>(L"Value"),
    BarRows::Int32<&ProgressBar::Orientation>(L"Orientation"),
    BarRows::Int32<&ProgressBar::Scrolling>(L"Scrolling"),
};
constinit const PropertyTable ProgressBar::kProperties{kBarRows, &IntrinsicControl::kProperties};

} // namespace runtime
