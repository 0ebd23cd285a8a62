// How engines serve a progress bar (cProgressBarXP): the control paints itself all white and
// the painter draws the bar.
#include "skin/engine/served.h"

#include "skin/draw/functions.h"
#include "skin/engine/route_support.h"
#include "skin/painters/progress_bar_xp.h"

#include <commctrl.h>

namespace skin {

namespace {

std::optional<HWND> PrepareProgressBar(Served&, runtime::Control&, HWND window) {
    // The system progress bar gives itself a static edge when it is created, which would stay
    // round the painter's frame (drawn from the window's corner at the client's size): it goes
    // too.
    SetWindowLongPtrW(window, GWL_EXSTYLE,
                      GetWindowLongPtrW(window, GWL_EXSTYLE) &
                          ~static_cast<LONG_PTR>(WS_EX_STATICEDGE));
    Functions::RemoveBorders(window);
    SendMessageW(window, CCM_SETBKCOLOR, 0, 0xFFFFFF);
    SendMessageW(window, PBM_SETBARCOLOR, 0, 0xFFFFFF);
    return window;
}

void PaintProgressBar(Served& served, HDC dc, const runtime::Control* control) {
    auto painter = routes::On<cProgressBarXP>(dc, served.window);
    routes::SetRange(painter, *control);
    painter.Scrolling = properties::Byte(control->Property(L"Scrolling"));
    painter.ColorScheme = served.scheme;
    painter.DrawProgressBar();
}

} // namespace

const Serving kProgressBarServing{
    .prepare = &PrepareProgressBar,
    .paint = {PaintRoute{&PaintProgressBar, PaintOn::Window, NeedsControl::Yes}}};

} // namespace skin
