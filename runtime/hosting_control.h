// What the controls that host controls share (frames, picture boxes, user controls): a control
// of its container and a container of its own, whose window is its container's window, with
// the container's font as its own.
#pragma once

#include "runtime/container.h"
#include "runtime/control.h"

namespace runtime {

class HostingControl : public Control, public Container {
public:
    ~HostingControl() override;

    Form* ContainerForm() const noexcept override { return OwnerForm(); }
    Object* ContainerObject() noexcept override { return this; }
    Container* AsContainer() noexcept override { return this; }
    // Before the window exists, the control's own extent.
    SIZE ClientPixels() const override;

    // Adds the font's rows.
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }

protected:
    HostingControl(Container& parent, std::wstring name) : Control(parent, std::move(name)) {}

    Form* FormListingChildren() const noexcept override { return ListingForm(); }
    void OnBound() override { SetWindow(BoundWindow()); }
    void OnUnbound() override { WindowDestroyed(); }
};

} // namespace runtime
