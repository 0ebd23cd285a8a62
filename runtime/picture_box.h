// The picture box: a child window showing a picture at its top left corner on its background
// colour, with its own scale for the coordinates of its mouse events. It hosts controls of its
// own, which the form lists among its controls.
#pragma once

#include "runtime/hosting_control.h"

namespace runtime {

class PictureBox : public HostingControl {
public:
    // The class name of a run-time picture box's window.
    static constexpr wchar_t kClassName[] = L"ThunderRT6PictureBoxDC";

    PictureBox(Container& parent, std::wstring name);

    std::wstring_view TypeName() const override { return L"PictureBox"; }

    // A fixed single border is the sunken client edge.
    bool Border() const noexcept { return border_; }
    void SetBorder(bool border) noexcept { border_ = border; }

    // Adds "BackColor", "BorderStyle" (read only), "ScaleMode", "ScaleWidth", "ScaleHeight".
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }

    SIZE ClientPixels() const override;

protected:
    void CreateWindowIn(HWND parent) override;

private:
    bool border_ = true;
};

} // namespace runtime
