// The base of every control a form, a frame, a picture box or a user control holds: its window
// (none for windowless kinds), its kind, the container hosting it and the form owning it, its
// position in twips, its mouse events and its properties read by name.
#pragma once

#include "runtime/event.h"
#include "runtime/font.h"
#include "runtime/object.h"
#include "runtime/variant.h"
#include "runtime/window.h"

#include <windows.h>

#include <commctrl.h>

#include <optional>
#include <string>
#include <string_view>

namespace runtime {

class Container;
class Form;

class Control : public Object, public WindowBase, public virtual MouseEvents {
public:
    ~Control() override;

    // The control's window; null for windowless kinds, while its container has no window and
    // once the window is destroyed.
    HWND hWnd() const noexcept { return BoundWindow(); }
    virtual std::wstring_view TypeName() const = 0;
    // The container whose window hosts the control's: a form, a frame, a picture box or a
    // user control.
    Container* Parent() const noexcept { return parent_; }
    // The form the control sits on, through any frames, picture boxes and user controls.
    Form* OwnerForm() const noexcept;
    const std::wstring& Name() const noexcept { return name_; }
    // The control's identifier within its hosting window: its place among the controls of its
    // container, from 1, unless set otherwise before or after the window is created.
    int Id() const noexcept { return id_; }
    void SetId(int id) noexcept;

    // Position and size in twips, relative to the container's client area.
    double Left() const noexcept { return left_; }
    double Top() const noexcept { return top_; }
    double Width() const noexcept { return width_; }
    double Height() const noexcept { return height_; }
    void Move(double left, double top, double width, double height);
    // The same rectangle in the container's client pixels.
    RECT PixelBounds() const;
    // The control's window rectangle: PixelBounds, and below it what the window shows only at
    // times (a drop-down's list).
    virtual RECT WindowBounds() const { return PixelBounds(); }

    bool Visible() const noexcept { return visible_; }
    virtual void SetVisible(bool visible);
    bool Enabled() const noexcept { return enabled_; }
    virtual void SetEnabled(bool enabled);
    int TabIndex() const noexcept { return tabIndex_; }
    void SetTabIndex(int index) noexcept { tabIndex_ = index; }

    // Properties every control answers: "Name", "Left", "Top", "Width", "Height" (in the
    // hosting container's scale), "Visible", "Enabled", "TabIndex", "hWnd", "Parent". Kinds add
    // their own rows; kinds with a font take FontRows.
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }

    // The control a window belongs to; null for other windows, and once the window or the
    // control is gone.
    static Control* FromHandle(HWND window) noexcept;

    Control* AsControl() noexcept override { return this; }

    // Notifications the hosting window received from the control's window; true when handled.
    virtual bool OnReflectedCommand(WORD code) { return (void)code, false; }
    virtual bool OnReflectedNotify(NMHDR& header, LRESULT& result) {
        return (void)header, (void)result, false;
    }
    virtual bool OnReflectedDrawItem(DRAWITEMSTRUCT& item) { return (void)item, false; }
    virtual bool OnReflectedScroll(UINT message, WORD code, WORD position) {
        return (void)message, (void)code, (void)position, false;
    }
    virtual bool OnReflectedCtlColor(UINT message, HDC dc, HBRUSH& brush) {
        return (void)message, (void)dc, (void)brush, false;
    }

protected:
    Control(Container& parent, std::wstring name);

    // Creates the control's window under its container's window (windowed kinds).
    virtual void CreateWindowIn(HWND) {}
    // Windowless kinds draw on their container's surface and take its mouse input.
    virtual void DrawOnContainer(HDC) const {}
    virtual MouseEvents* MouseTargetAt(POINT) { return nullptr; }
    // A WM_TIMER of the container's window; true when the timer was this control's.
    virtual bool OnContainerTimer(UINT_PTR) { return false; }
    // The container's window is being destroyed.
    virtual void OnContainerDestroyed() {}
    // Repaints the control's rectangle on its container's surface.
    void InvalidateOnContainer() const;

    // Whether a second left press in quick succession raises DblClick (kinds that have that
    // event) or counts as another press (buttons, check boxes: the system control clicks again).
    virtual bool TakesDoubleClicks() const { return true; }

    // Creates the control's child window of `kind` at its pixel bounds under `parent`, with its
    // identifier, visibility and enabled state, under the class name its form asks for.
    HWND CreateChildWindow(ControlKind kind, HWND parent, const wchar_t* text, DWORD style,
                           DWORD exStyle);
    // The form whose Controls() lists this control; null for the inner controls of a user
    // control.
    Form* ListingForm() const noexcept { return listedOn_; }
    // Whether the owning form creates design-time windows.
    bool DesignTime() const noexcept;

    // Raises the mouse events of a windowed control that hosts nothing, then lets the window's
    // own procedure act on the message; Click comes from the kind's notifications.
    bool OnMouse(UINT message, WPARAM keys, LPARAM position) override;
    void OnUnbound() override {}

private:
    friend class Container;
    friend class Form;

    Container* parent_;
    Form* listedOn_ = nullptr; // the form whose Controls() lists this control
    std::wstring name_;
    int id_ = 0;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    int tabIndex_ = 0;
};

} // namespace runtime
