// Containers: the controls collection, surface painting, hit-testing of windowless controls and
// the routing of notifications and timers.
#include "runtime/container.h"

#include "runtime/control.h"
#include "runtime/handles.h"
#include "runtime/property_bag.h"

#include <algorithm>

namespace runtime {

Container::Container() : font_(MakeFont(L"MS Sans Serif", 8, DEFAULT_CHARSET)) {}

Container::~Container() = default;

void Container::Add(Control* control) {
    controls_.push_back(control);
    control->id_ = static_cast<int>(controls_.size());
}

void Container::Remove(Control* control) noexcept {
    std::erase(controls_, control);
}

Control* Container::Find(std::wstring_view name) const {
    auto it = std::find_if(controls_.begin(), controls_.end(),
                           [&](const Control* c) { return SameName(c->Name(), name); });
    return it == controls_.end() ? nullptr : *it;
}

void Container::SetFont(FontRef font) {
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

SIZE Container::ClientPixels() const {
    RECT r{};
    if (window_) {
        GetClientRect(window_, &r);
    }
    return {r.right, r.bottom};
}

double Container::UnitsPerPixelX() const {
    return scaleMode_ == runtime::ScaleMode::Twips ? PixelsToTwipsX(1) : 1.0;
}

double Container::UnitsPerPixelY() const {
    return scaleMode_ == runtime::ScaleMode::Twips ? PixelsToTwipsY(1) : 1.0;
}

double Container::TwipsToScaleX(double twips) const {
    return scaleMode_ == runtime::ScaleMode::Twips ? twips : twips / PixelsToTwipsX(1);
}

double Container::TwipsToScaleY(double twips) const {
    return scaleMode_ == runtime::ScaleMode::Twips ? twips : twips / PixelsToTwipsY(1);
}

void Container::CreateControlWindows() {
    for (Control* c : controls_) {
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
            SetWindowPos(c->hWnd(), HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
}

void Container::WindowDestroyed() {
    for (Control* c : controls_) {
        c->OnContainerDestroyed();
    }
    window_ = nullptr;
}

void Container::PaintSurface(HDC dc, const RECT& clip) const {
    UniqueBrush back(CreateSolidBrush(TranslateColor(backColor_)));
    FillRect(dc, &clip, back.get());
    if (picture_) {
        picture_->Draw(dc, 0, 0);
    }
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
    target.events = this;
    const SIZE size = ClientPixels();
    target.bounds = {0, 0, size.cx, size.cy};
    return target;
}

bool Container::HandleContainerMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                       LRESULT& result) {
    result = 0;
    switch (message) {
    case WM_ERASEBKGND:
        result = 1; // WM_PAINT paints everything, off screen, so nothing flickers
        return true;
    case WM_PAINT: {
        const UniquePaintDC paint = BeginPaintGuard(window_);
        const SIZE size = ClientPixels();
        if (size.cx <= 0 || size.cy <= 0) {
            return true;
        }
        const HDC target = paint.get();
        const UniqueMemoryDC memory(CreateCompatibleDC(target));
        const UniqueBitmap surface(CreateCompatibleBitmap(target, size.cx, size.cy));
        const SelectGuard select = SelectObjectGuard(memory.get(), surface.get());
        const RECT& dirty = paint.get().ps.rcPaint;
        PaintSurface(memory.get(), dirty);
        BitBlt(target, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top,
               memory.get(), dirty.left, dirty.top, SRCCOPY);
        return true;
    }
    case WM_PRINTCLIENT: {
        const SIZE size = ClientPixels();
        PaintSurface(reinterpret_cast<HDC>(wParam), RECT{0, 0, size.cx, size.cy});
        return true;
    }
    case WM_COMMAND:
        if (Control* c = Control::FromHandle(reinterpret_cast<HWND>(lParam))) {
            c->OnCommand(HIWORD(wParam));
            return true;
        }
        return false;
    case WM_TIMER:
        for (Control* c : controls_) {
            if (c->OnContainerTimer(wParam)) {
                return true;
            }
        }
        return false;
    default:
        return mouse_.Handle(window_, message, wParam, lParam,
                             [this](POINT pt) { return HitTest(pt); });
    }
}

} // namespace runtime
