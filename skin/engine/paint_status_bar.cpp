// The engine's paint route for the status bar (cStatusBarXP).
#include "skin/engine/engine.h"

#include "skin/engine/route_support.h"
#include "skin/painters/status_bar_xp.h"

namespace skin {

void cVantrelEngine::PaintStatusBar(HDC dc, const runtime::Control* control) {
    auto painter = routes::On<cStatusBarXP>(dc, window_);
    painter.DrawBar();

    // The separators need the control: a status bar whose control is gone gets the bar only.
    if (control == nullptr)
        return;
    const std::optional<runtime::Variant> panels = control->Property(L"Panels");
    runtime::Object* collection = properties::ObjectOf(panels);
    if (collection == nullptr)
        return;
    const std::int32_t count = collection->Count();
    for (std::int32_t i = 1; i <= count; ++i) {
        runtime::Object* panel = collection->Item(i);
        if (panel == nullptr)
            continue;
        // On a run-time form the panels lose their bevels: the separators are the skin's.
        if (!ideSubClass_)
            panel->SetProperty(L"Bevel", runtime::Variant{std::int32_t{0}});
        // The panel's right edge in pixels, from twips at 15 to the pixel.
        const double left =
            runtime::AsDouble(panel->Property(L"Left").value_or(runtime::Variant{}));
        const double width =
            runtime::AsDouble(panel->Property(L"Width").value_or(runtime::Variant{}));
        painter.DrawPanel(static_cast<std::int16_t>(RoundHalfEven(left / 15 + width / 15)));
    }
}

} // namespace skin
