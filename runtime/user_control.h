// The user control: a control made of other controls. It is a control of its container and a
// container of its own, keeps its settings in a property bag, reads the ambient font of its
// container and raises its own events to it. Its inner controls belong to it alone: they are
// not in the form's Controls().
#pragma once

#include "runtime/hosting_control.h"
#include "runtime/property_bag.h"

#include <optional>
#include <vector>

namespace runtime {

class UserControl : public HostingControl {
public:
    // The class name of a run-time user control's window.
    static constexpr wchar_t kClassName[] = L"ThunderRT6UserControlDC";

    // Places the instance from the settings its container stored; without a call the instance
    // is new and initialises its properties itself. Takes effect when the window is created.
    void SetStoredProperties(PropertyBag bag) { stored_ = std::move(bag); }
    // The settings as the container would store them.
    PropertyBag SaveProperties() const;
    // The names passed to PropertyChanged, in order.
    const std::vector<std::wstring>& ChangedProperties() const noexcept { return changed_; }

    // A control invisible at run time keeps its window hidden whatever Visible says, takes no
    // tab stop and never the focus. Read when the window is created.
    bool InvisibleAtRunTime() const noexcept { return invisibleAtRunTime_; }

    void SetVisible(bool visible) override;

protected:
    UserControl(Container& parent, std::wstring name);

    void SetInvisibleAtRunTime(bool invisible) noexcept { invisibleAtRunTime_ = invisible; }

    // The window exists with the windows of the children; the properties are not set yet.
    virtual void Initialize() {}
    virtual void InitProperties() {}
    virtual void ReadProperties(const PropertyBag&) {}
    virtual void WriteProperties(PropertyBag&) const {}
    virtual void Resize() {}
    virtual void KeyDown(int keyCode, int shift) { (void)keyCode, (void)shift; }
    virtual void KeyPress(int keyAscii) { (void)keyAscii; }
    virtual void KeyUp(int keyCode, int shift) { (void)keyCode, (void)shift; }

    void PropertyChanged(std::wstring_view name) { changed_.emplace_back(name); }
    // The font of the container the instance sits on.
    FontRef AmbientFont() const { return Parent()->Font(); }

    void CreateWindowIn(HWND parent) override;
    Form* FormListingChildren() const noexcept override { return nullptr; }

    void OnSize(int width, int height) override;
    bool OnKey(UINT message, WPARAM key, LPARAM flags) override;
    bool OnMouse(UINT message, WPARAM keys, LPARAM position) override;
    bool OnSetFocus(HWND previous) override;

private:
    std::optional<PropertyBag> stored_;
    std::vector<std::wstring> changed_;
    bool invisibleAtRunTime_ = false;
};

} // namespace runtime
