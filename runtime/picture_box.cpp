// Picture boxes.
#include "runtime/picture_box.h"

#include "runtime/property_bag.h"

namespace runtime {

PictureBox::PictureBox(Container& parent, std::wstring name) : Control(parent, std::move(name)) {}

PictureBox::~PictureBox() {
    if (Window()) {
        SetWindow(nullptr);
        DestroyBoundWindow();
    }
}

void PictureBox::CreateWindowIn(HWND parent) {
    if (CreateChildWindow(ControlKind::PictureBox, parent, L"", WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                          border_ ? WS_EX_CLIENTEDGE : 0)) {
        CreateControlWindows();
    }
}

SIZE PictureBox::ClientPixels() const {
    if (hWnd()) {
        return Container::ClientPixels();
    }
    const RECT r = PixelBounds();
    const int edge = border_ ? 2 * GetSystemMetrics(SM_CXEDGE) : 0;
    return {r.right - r.left - edge, r.bottom - r.top - edge};
}

bool PictureBox::ChangeFont(FontRef font) {
    SetFont(std::move(font));
    return true;
}

std::optional<Variant> PictureBox::Property(std::wstring_view name) const {
    if (SameName(name, L"BackColor"))
        return Variant(static_cast<std::int32_t>(BackColor()));
    if (SameName(name, L"BorderStyle"))
        return Variant(static_cast<std::int32_t>(border_ ? 1 : 0));
    if (SameName(name, L"ScaleMode"))
        return Variant(static_cast<std::int32_t>(ScaleMode()));
    if (SameName(name, L"ScaleWidth"))
        return Variant(ScaleWidth());
    if (SameName(name, L"ScaleHeight"))
        return Variant(ScaleHeight());
    return Control::Property(name);
}

bool PictureBox::SetProperty(std::wstring_view name, const Variant& value) {
    if (SameName(name, L"BackColor")) {
        SetBackColor(static_cast<OleColor>(AsInt32(value)));
        return true;
    }
    if (SameName(name, L"ScaleMode")) {
        const std::int32_t mode = AsInt32(value, static_cast<std::int32_t>(ScaleMode()));
        if (mode < 0 || mode > 7) {
            return false;
        }
        SetScaleMode(static_cast<runtime::ScaleMode>(mode));
        return true;
    }
    return Control::SetProperty(name, value);
}

} // namespace runtime
