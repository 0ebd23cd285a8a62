// Containers: the controls collection, surface painting, hit-testing of windowless controls and
// the routing of notifications and timers.
#include "runtime/container.h"

#include "runtime/control.h"
#include "runtime/handles.h"
#include "runtime/text.h"

#include <algorithm>

namespace runtime {

// A container starts with MS Sans Serif at 8 points; SetFont given null keeps the current font.
Container::Container() : font_(MakeFont(L"MS Sans Serif", 8, DEFAULT_CHARSET)) {}

Container::~Container() = default;

void Container::Add(Control* control) {
    controls_.push_back(control);
    // The identifier is the control's 1-based place after the push: the third control added gets
    // 3. Remove does not renumber, so a later Add can repeat an identifier still held by another
    // control.
    control->id_ = static_cast<int>(controls_.size());
}

void Container::Remove(Control* control) noexcept {
    // Removes every entry for this control.
    std::erase(controls_, control);
}

Control* Container::Find(std::wstring_view name) const {
    auto it = std::find_if(controls_.begin(), controls_.end(),
                           [&](const Control* c) { return SameName(c->Name(), name); });
    return it == controls_.end() ? nullptr : *it;
}

void Container::SetFont(FontRef font) {
    // A null font is ignored, but the window is still repainted.
    if (font) {
        font_ = std::move(font);
    }
    if (window_) {
        InvalidateRect(window_, nullptr, TRUE);
    }
}

void Container::SetBackColor(OleColor color) {
    backColor_ = color;
    if (window_) {
        InvalidateRect(window_, nullptr, TRUE);
    }
}

void Container::SetPicture(PictureRef picture) {
    picture_ = std::move(picture);
    if (window_) {
        InvalidateRect(window_, nullptr, TRUE);
    }
}

bool Container::SetScaleModeNumber(std::int32_t mode) noexcept {
    // Only 0 to 7 are accepted: 8 or -1 returns false and leaves the mode as it was.
    if (mode < static_cast<std::int32_t>(ScaleMode::User) ||
        mode > static_cast<std::int32_t>(ScaleMode::Centimeters)) {
        return false;
    }
    scaleMode_ = static_cast<runtime::ScaleMode>(mode);
    return true;
}

SIZE Container::ClientPixels() const {
    RECT r{};
    if (window_) {
        GetClientRect(window_, &r);
    }
    // Without a window the size is 0 by 0, so ScaleWidth and ScaleHeight read 0.
    return {r.right, r.bottom};
}

// User and Twips fall to the default of 1 twip per unit. Characters measure 120 twips across, but
// 240 down in TwipsPerUnitY.
double TwipsPerUnitX(ScaleMode mode) {
    switch (mode) {
    case ScaleMode::Points:
        return 20;
    case ScaleMode::Pixels:
        return PixelsToTwipsX(1);
    case ScaleMode::Characters:
        return 120;
    case ScaleMode::Inches:
        return kTwipsPerInch;
    case ScaleMode::Millimeters:
        return kTwipsPerInch / 25.4;
    case ScaleMode::Centimeters:
        return kTwipsPerInch / 2.54;
    default:
        return 1;
    }
}

double TwipsPerUnitY(ScaleMode mode) {
    switch (mode) {
    case ScaleMode::Pixels:
        return PixelsToTwipsY(1);
    case ScaleMode::Characters:
        return 240;
    default:
        return TwipsPerUnitX(mode);
    }
}

double Container::UnitsPerPixelX() const {
    // Twips per pixel divided by twips per unit. In Points mode this is twips per pixel over 20;
    // in Twips mode it is twips per pixel itself.
    return PixelsToTwipsX(1) / TwipsPerUnitX(scaleMode_);
}

double Container::UnitsPerPixelY() const {
    return PixelsToTwipsY(1) / TwipsPerUnitY(scaleMode_);
}

double Container::TwipsToScaleX(double twips) const {
    return twips / TwipsPerUnitX(scaleMode_);
}

double Container::TwipsToScaleY(double twips) const {
    return twips / TwipsPerUnitY(scaleMode_);
}

double Container::ScaleToTwipsX(double units) const {
    return units * TwipsPerUnitX(scaleMode_);
}

double Container::ScaleToTwipsY(double units) const {
    return units * TwipsPerUnitY(scaleMode_);
}

void Container::CreateControlWindows() {
    for (Control* c : controls_) {
        // Windowless kinds keep the base CreateWindowIn, which does nothing, so they make no
        // window.
        c->CreateWindowIn(window_);
    }
    // Keyboard navigation follows the window stacking order, so stack the windows by tab index
    // (the creation order decides between equal indexes).
    std::vector<Control*> byTab(controls_);
    std::stable_sort(byTab.begin(), byTab.end(), [](const Control* a, const Control* b) {
        return a->TabIndex() < b->TabIndex();
    });
    for (Control* c : byTab) {
        if (c->hWnd()) {
            // Each window in turn goes to the bottom, so the lowest tab index ends on top and
            // comes first in navigation. With tab indexes 2, 0, 1 the order is 0, 1, 2, and the
            // window with index 0 is on top.
            SetWindowPos(c->hWnd(), HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
}

void Container::WindowDestroyed() {
    for (Control* c : controls_) {
        // Controls are told while Window() still returns the old handle; it is cleared only
        // afterwards.
        c->OnContainerDestroyed();
    }
    window_ = nullptr;
}

void Container::PaintSurface(HDC dc, const RECT& clip) const {
    UniqueBrush back(CreateSolidBrush(TranslateColor(backColor_)));
    FillRect(dc, &clip, back.get());
    if (picture_) {
        // The picture is drawn at the top left over the background colour. The windowless controls
        // are drawn over both.
        picture_->Draw(dc, 0, 0);
    }
    DrawWindowlessControls(dc);
}

void Container::DrawWindowlessControls(HDC dc) const {
    for (const Control* c : controls_) {
        c->DrawOnContainer(dc);
    }
}

MouseTarget Container::HitTest(POINT pt) {
    MouseTarget target;
    target.unitsX = UnitsPerPixelX();
    target.unitsY = UnitsPerPixelY();
    // Later windowless controls lie above earlier ones.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        if (MouseEvents* events = (*it)->MouseTargetAt(pt)) {
            target.events = events;
            target.bounds = (*it)->PixelBounds();
            return target;
        }
    }
    // When no control is hit, the container itself takes the events, and the bounds are its whole
    // client area.
    target.events = this;
    const SIZE size = ClientPixels();
    target.bounds = {0, 0, size.cx, size.cy};
    return target;
}

void Container::PaintWindow(HDC dc) {
    const SIZE size = ClientPixels();
    // With a dc (WM_PRINTCLIENT), the whole client area is painted straight into it without
    // buffering.
    if (dc) {
        PaintSurface(dc, RECT{0, 0, size.cx, size.cy});
        return;
    }
    // BeginPaint runs even for an empty client area, so the update region is validated and
    // WM_PAINT does not keep coming.
    const UniquePaintDC paint = BeginPaintGuard(window_);
    if (size.cx <= 0 || size.cy <= 0) {
        return;
    }
    const HDC target = paint.get();
    // The off-screen bitmap covers the whole client area. Only the dirty rectangle is painted,
    // then copied to the same place on screen, so no half-drawn frame is seen.
    const UniqueMemoryDC memory(CreateCompatibleDC(target));
    const UniqueBitmap surface(CreateCompatibleBitmap(target, size.cx, size.cy));
    const SelectGuard select = SelectObjectGuard(memory.get(), surface.get());
    const RECT& dirty = paint.get().ps.rcPaint;
    PaintSurface(memory.get(), dirty);
    BitBlt(target, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top,
           memory.get(), dirty.left, dirty.top, SRCCOPY);
}

bool Container::RouteMouse(UINT message, WPARAM wParam, LPARAM lParam) {
    return mouse_.Handle(window_, message, wParam, lParam,
                         [this](POINT pt) { return HitTest(pt); });
}

bool Container::RouteTimer(UINT_PTR id) {
    // The first control that claims the timer ends the search; false lets the window base handle
    // the message.
    for (Control* c : controls_) {
        if (c->OnContainerTimer(id)) {
            return true;
        }
    }
    return false;
}

} // namespace runtime
