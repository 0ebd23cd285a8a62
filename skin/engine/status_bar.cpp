// How engines serve a status bar (cStatusBarXP): on a run-time form the panels lose their
// bevels, and the skin draws its own separators at the panels' right edges.
#include "skin/engine/served.h"

#include "runtime/control.h"
#include "runtime/units.h"
#include "runtime/variant.h"
#include "skin/engine/route_support.h"
#include "skin/painters/status_bar_xp.h"

namespace skin {

namespace {

std::optional<HWND> PrepareStatusBar(Served& served, runtime::Control& control, HWND window) {
    if (!served.ide)
        properties::ForEachItem(control, L"Panels", [](std::int32_t, runtime::Object* panel) {
            if (panel != nullptr)
                panel->SetProperty(L"Bevel", runtime::Variant{std::int32_t{0}});
        });
    return window;
}

void PaintStatusBar(Served& served, HDC dc, const runtime::Control* control) {
    auto painter = routes::On<cStatusBarXP>(dc, served.window);
    painter.DrawBar();
    // The separators need the control: a status bar whose control is gone gets the bar only.
    if (control == nullptr)
        return;
    properties::ForEachItem(*control, L"Panels", [&](std::int32_t, runtime::Object* panel) {
        if (panel == nullptr)
            return;
        // The panel's right edge: its position and width are in twips.
        const double left = properties::Number(panel->Property(L"Left"));
        const double width = properties::Number(panel->Property(L"Width"));
        painter.DrawPanel(static_cast<std::int16_t>(runtime::TwipsToPixelsX(left + width)));
    });
}

} // namespace

const Serving kStatusBarServing{
    .prepare = &PrepareStatusBar,
    .paint = {PaintRoute{&PaintStatusBar, PaintOn::Window, NeedsControl::IfAlive}}};

} // namespace skin
