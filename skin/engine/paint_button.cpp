// The engine's command button drawing: two passes per paint with the pre-draw buffer, so that
// the button's own caption, picture and focus rectangle lie on top of the XP face.
#include "skin/engine/engine.h"

#include "skin/draw/handles.h"
#include "skin/engine/pre_draw_buffers.h"
#include "skin/engine/route_support.h"
#include "skin/painters/button_xp.h"

namespace skin {

void cVantrelEngine::PaintButton(HDC dc, const runtime::Control*) {
    const auto buttonState = SendMessageW(window_, BM_GETSTATE, 0, 0);
    auto painter = routes::On<cButtonXP>(dc, window_);
    painter.Enabled = Flag(WindowEnabled());
    painter.Focused = Flag(focused_);
    painter.Over = Flag(over_);
    painter.Down = Flag((buttonState & (BST_CHECKED | BST_PUSHED)) != 0);
    painter.ColorScheme = schemeColor_;
    painter.PreDraw = Flag(preDraw_);
    painter.DrawButtonXP();
}

void cVantrelEngine::BeginPreDraw(HDC target) {
    RECT rect{};
    GetWindowRect(window_, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return;
    auto buffers = std::make_unique<PreDrawBuffers>(target, width, height);
    if (!buffers->Complete())
        return; // the paint goes on as a direct pass
    buffers_ = std::move(buffers);
    preDraw_ = true;
    DrawControl();
    buffers_->KeepFace();
}

HDC cVantrelEngine::OwnPaintBuffer() const noexcept {
    return buffers_ != nullptr ? buffers_->dc.get() : nullptr;
}

void cVantrelEngine::EndPreDraw() {
    preDraw_ = false;
    if (buffers_ == nullptr) {
        DrawControl(); // a direct border pass on the window
        return;
    }
    PreDrawBuffers& b = *buffers_;
    b.ComposeFace(GetSysColor(COLOR_BTNFACE));
    // The border pass goes over the composed picture still in the buffer, so the window gets
    // the finished button in one copy: drawing on a window DC costs a display update each time.
    DrawControl();
    BitBlt(b.window, 0, 0, b.width, b.height, b.dc.get(), 0, 0, SRCCOPY);
    buffers_.reset();
}

} // namespace skin
