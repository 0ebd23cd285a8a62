// Picture boxes.
#include "runtime/picture_box.h"

namespace runtime {

PictureBox::PictureBox(Container& parent, std::wstring name)
    : HostingControl(parent, std::move(name)) {}

void PictureBox::CreateWindowIn(HWND parent) {
    // The client edge is chosen only when the window is created; calling SetBorder later does not
    // change an existing window. Hosted controls get windows only if this window was created.
    if (CreateChildWindow(ControlKind::PictureBox, parent, L"", WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                          border_ ? WS_EX_CLIENTEDGE : 0)) {
        CreateControlWindows();
    }
}

SIZE PictureBox::ClientPixels() const {
    SIZE size = HostingControl::ClientPixels();
    // Before the window exists, the client area is estimated by removing one edge width from each
    // side. SM_CXEDGE is used for both axes.
    if (!hWnd() && border_) {
        size.cx -= 2 * GetSystemMetrics(SM_CXEDGE);
        size.cy -= 2 * GetSystemMetrics(SM_CXEDGE);
    }
    return size;
}

namespace {
using R = Rows<PictureBox>;
// A border reads as 1 and no border as 0; the row has no setter.
std::int32_t BorderStyleOf(const PictureBox& box) {
    return box.Border() ? 1 : 0;
}
// The picture box's own rows come before the shared scale rows.
constexpr auto kRows = JoinRows(
    std::array{
        R::Color<&PictureBox::BackColor, &PictureBox::SetBackColor>(L"BackColor"),
        R::Int32<&BorderStyleOf>(L"BorderStyle"),
    },
    kScaleRows<PictureBox>);
} // namespace

constinit const PropertyTable PictureBox::kProperties{kRows, &HostingControl::kProperties};

} // namespace runtime
