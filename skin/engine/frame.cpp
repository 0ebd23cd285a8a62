// How engines serve a frame (cFrameXP); a frame without a border keeps its own look.
#include "skin/engine/served.h"

#include "runtime/control.h"
#include "runtime/variant.h"
#include "skin/engine/route_support.h"
#include "skin/painters/frame_xp.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <variant>

namespace skin {

namespace {

// A colour property: a plain colour, or a system colour with bit 31 set, which a property
// may hold as a negative 32-bit number or as a number above 2^31.
COLORREF ColourOf(const std::optional<runtime::Variant>& value) {
    if (!value)
        return 0;
    if (const auto* i = std::get_if<std::int32_t>(&*value))
        return static_cast<COLORREF>(*i);
    if (const auto* d = std::get_if<double>(&*value))
        return static_cast<COLORREF>(static_cast<std::int64_t>(std::nearbyint(*d)));
    return 0;
}

std::optional<HWND> PrepareFrame(Served&, runtime::Control& control, HWND window) {
    if (runtime::AsInt32(control.Property(L"BorderStyle").value_or(runtime::Variant{}), 1) == 0)
        return std::nullopt;
    return window;
}

void PaintFrame(Served& served, HDC dc, const runtime::Control* control) {
    // The frame's properties are read at every paint.
    auto property = [control](std::wstring_view name) { return control->Property(name); };
    auto painter = routes::On<cFrameXP>(dc, served.window);
    painter.FontItalic = properties::Flag(property(L"FontItalic"));
    painter.FontSize = static_cast<std::int16_t>(
        runtime::AsInt32(property(L"FontSize").value_or(runtime::Variant{})));
    painter.FontUnderline = properties::Flag(property(L"FontUnderline"));
    painter.FrameCaption = runtime::AsString(property(L"Caption").value_or(runtime::Variant{}));
    painter.FrameFont = runtime::AsString(property(L"FontName").value_or(runtime::Variant{}));
    painter.BackColor = ColourOf(property(L"BackColor"));
    painter.ForeColor = ColourOf(property(L"ForeColor"));
    painter.DrawFrame();
}

} // namespace

const Serving kFrameServing{.prepare = &PrepareFrame,
                            .paint = {PaintRoute{&PaintFrame, PaintOn::Window, NeedsControl::Yes}}};

} // namespace skin
