// The picture box: a child window showing a picture at its top left corner on its background
// colour, with its own scale for the coordinates of its mouse events. It hosts controls of its
// own, which the form lists among its controls.
#pragma once

#include "runtime/container.h"
#include "runtime/control.h"

namespace runtime {

class PictureBox : public Control, public Container {
public:
    // The class name of a run-time picture box's window.
    static constexpr wchar_t kClassName[] = L"ThunderRT6PictureBoxDC";

    PictureBox(Container& parent, std::wstring name);
    ~PictureBox() override;

    std::wstring_view TypeName() const override { return L"PictureBox"; }

    // A fixed single border is the sunken client edge.
    bool Border() const noexcept { return border_; }
    void SetBorder(bool border) noexcept { border_ = border; }

    // Adds "BackColor", "BorderStyle", "ScaleMode", "ScaleWidth", "ScaleHeight".
    std::optional<Variant> Property(std::wstring_view name) const override;
    bool SetProperty(std::wstring_view name, const Variant& value) override;

    Form* ContainerForm() const noexcept override { return OwnerForm(); }
    Object* ContainerObject() noexcept override { return this; }
    Container* AsContainer() noexcept override { return this; }
    SIZE ClientPixels() const override;

protected:
    void CreateWindowIn(HWND parent) override;
    Form* FormListingChildren() const noexcept override { return ListingForm(); }
    FontRef FontObject() const override { return Font(); }
    bool ChangeFont(FontRef font) override;

    void OnBound() override { SetWindow(BoundWindow()); }
    void OnUnbound() override { WindowDestroyed(); }

private:
    bool border_ = true;
};

} // namespace runtime
