// Picture boxes.
#include "runtime/picture_box.h"

#include "runtime/handles.h"
#include "runtime/property_bag.h"

namespace runtime {

PictureBox::PictureBox(Container& parent, std::wstring name) : Control(parent, std::move(name)) {}

PictureBox::~PictureBox() {
    if (HWND window = hWnd()) {
        DetachWindow();
        DestroyWindow(window);
    }
}

void PictureBox::CreateWindowIn(HWND parent) {
    static const ATOM registered = RegisterWindowClass(kClassName, &PictureBox::WindowProc);
    (void)registered;
    CreateChildWindow(parent, kClassName, L"", WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                      border_ ? WS_EX_CLIENTEDGE : 0, this);
}

LRESULT CALLBACK PictureBox::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        static_cast<PictureBox*>(cs->lpCreateParams)->AttachWindow(window);
    }
    auto* self = static_cast<PictureBox*>(Control::FromHandle(window));
    return self ? self->HandleMessage(message, wParam, lParam)
                : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT PictureBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = hWnd();
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        const UniquePaintDC paint = BeginPaintGuard(window);
        Paint(paint.get());
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_NCDESTROY:
        DetachWindow();
        return DefWindowProcW(window, message, wParam, lParam);
    default: {
        const double units = scaleMode_ == runtime::ScaleMode::Twips ? PixelsToTwipsX(1) : 1.0;
        const bool handled = mouse_.Handle(window, message, wParam, lParam, [&](POINT) {
            MouseTarget t;
            t.events = this;
            GetClientRect(window, &t.bounds);
            t.unitsX = units;
            t.unitsY = scaleMode_ == runtime::ScaleMode::Twips ? PixelsToTwipsY(1) : 1.0;
            return t;
        });
        return handled ? 0 : DefWindowProcW(window, message, wParam, lParam);
    }
    }
}

void PictureBox::Paint(HDC dc) const {
    RECT client{};
    GetClientRect(hWnd(), &client);
    if (picture_) {
        // Only the part the picture leaves uncovered gets the background.
        ExcludeClipRect(dc, 0, 0, picture_->Width(), picture_->Height());
    }
    UniqueBrush back(CreateSolidBrush(TranslateColor(backColor_)));
    FillRect(dc, &client, back.get());
    SelectClipRgn(dc, nullptr);
    if (picture_) {
        picture_->Draw(dc, 0, 0);
    }
}

void PictureBox::SetPicture(PictureRef picture) {
    picture_ = std::move(picture);
    if (hWnd()) {
        InvalidateRect(hWnd(), nullptr, FALSE);
    }
}

void PictureBox::SetBackColor(OleColor color) {
    backColor_ = color;
    if (hWnd()) {
        InvalidateRect(hWnd(), nullptr, FALSE);
    }
}

std::optional<Variant> PictureBox::Property(std::wstring_view name) const {
    if (SameName(name, L"BackColor"))
        return Variant(static_cast<std::int32_t>(backColor_));
    if (SameName(name, L"BorderStyle"))
        return Variant(static_cast<std::int32_t>(border_ ? 1 : 0));
    if (SameName(name, L"ScaleMode"))
        return Variant(static_cast<std::int32_t>(scaleMode_));
    return Control::Property(name);
}

} // namespace runtime
