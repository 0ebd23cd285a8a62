// Controls that host controls.
#include "runtime/hosting_control.h"

namespace runtime {

HostingControl::~HostingControl() {
    if (Window()) {
        // The object is detached from its window before the window is destroyed.
        SetWindow(nullptr);
        DestroyBoundWindow();
    }
}

SIZE HostingControl::ClientPixels() const {
    if (hWnd()) {
        return Container::ClientPixels();
    }
    // Before the window exists, the control's own bounds give its size.
    const RECT r = PixelBounds();
    return {r.right - r.left, r.bottom - r.top};
}

constexpr auto kRows = FontRows<HostingControl>::kRows;
constinit const PropertyTable HostingControl::kProperties{kRows, &Control::kProperties};

} // namespace runtime
