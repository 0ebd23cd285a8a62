// The engine's command button drawing: two passes per paint with the pre-draw buffers, so that
// the button's own caption, picture and focus rectangle lie on top of the XP face.
#include "skin/engine/engine.h"

#include "skin/draw/handles.h"
#include "skin/engine/pre_draw_buffers.h"
#include "skin/painters/button_xp.h"

namespace skin {

void cVantrelEngine::PaintButton() {
    HDC target = nullptr;
    UniqueWindowDC windowDC;
    if (buffers_ != nullptr) { // both passes of a paint go to the skin buffer
        target = buffers_->skin.get();
    } else {
        windowDC = GetWindowDCGuard(window_);
        target = windowDC.get();
    }
    if (target == nullptr)
        return;

    const auto buttonState = SendMessageW(window_, BM_GETSTATE, 0, 0);
    cButtonXP painter;
    painter.hdc = target;
    painter.hwnd = window_;
    painter.Enabled = WindowEnabled() ? -1 : 0;
    painter.Focused = focused_ ? -1 : 0;
    painter.Over = over_ ? -1 : 0;
    painter.Down = (buttonState & (BST_CHECKED | BST_PUSHED)) != 0 ? -1 : 0;
    painter.ColorScheme = schemeColor_;
    painter.PreDraw = preDraw_ ? -1 : 0;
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
}

HDC cVantrelEngine::OwnPaintBuffer() const noexcept {
    return buffers_ != nullptr ? buffers_->ownPaint.get() : nullptr;
}

void cVantrelEngine::EndPreDraw() {
    preDraw_ = false;
    if (buffers_ == nullptr) {
        DrawControl(); // a direct border pass on the window
        return;
    }
    PreDrawBuffers& b = *buffers_;
    const int w = b.width, h = b.height;
    // Mask: white where the button painted button face, black where it drew anything else.
    const HDC own = b.ownPaint.get();
    SetBkColor(own, GetSysColor(COLOR_BTNFACE));
    BitBlt(b.mask.get(), 0, 0, w, h, own, 0, 0, SRCCOPY);
    // A monochrome source lands as the target's text colour (0) and background colour (1),
    // which the button's own painting may have left set to anything.
    SetTextColor(own, RGB(0, 0, 0));
    SetBkColor(own, RGB(0xFF, 0xFF, 0xFF));
    // The button's pixels blacked out under the mask, the face blacked out elsewhere; ORed
    // together they give the face under the mask and the button's own pixels everywhere else.
    constexpr DWORD kTargetAndNotSource = 0x00220326; // DSna
    BitBlt(own, 0, 0, w, h, b.mask.get(), 0, 0, kTargetAndNotSource);
    BitBlt(b.skin.get(), 0, 0, w, h, b.mask.get(), 0, 0, SRCAND);
    BitBlt(b.skin.get(), 0, 0, w, h, own, 0, 0, SRCPAINT);
    // The border pass goes over the composed picture still in the buffer, so the window gets
    // the finished button in one copy: drawing on a window DC costs a display update each time.
    DrawControl();
    BitBlt(b.window, 0, 0, w, h, b.skin.get(), 0, 0, SRCCOPY);
    buffers_.reset();
}

} // namespace skin
