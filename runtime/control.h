// The base of every control a form or a user control holds: its window (none for windowless
// kinds), its kind, its container, its position in twips and its properties read by name.
#pragma once

#include "runtime/event.h"
#include "runtime/variant.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace runtime {

class Container;

class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    // The control's window; null for windowless kinds and while its container has no window.
    HWND hWnd() const noexcept { return hwnd_; }
    virtual std::wstring_view TypeName() const = 0;
    Container* Parent() const noexcept { return parent_; }
    const std::wstring& Name() const noexcept { return name_; }
    // The control's identifier within its window: its place in the controls collection, from 1.
    int Id() const noexcept { return id_; }

    // Position and size in twips, relative to the container's client area.
    double Left() const noexcept { return left_; }
    double Top() const noexcept { return top_; }
    double Width() const noexcept { return width_; }
    double Height() const noexcept { return height_; }
    void Move(double left, double top, double width, double height);
    // The same rectangle in the container's client pixels.
    RECT PixelBounds() const;

    bool Visible() const noexcept { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const noexcept { return enabled_; }
    virtual void SetEnabled(bool enabled);
    int TabIndex() const noexcept { return tabIndex_; }
    void SetTabIndex(int index) noexcept { tabIndex_ = index; }

    // A property by name (letter case ignored); nothing when the kind has no such property.
    virtual std::optional<Variant> Property(std::wstring_view name) const;
    // Writes a property by name; false when the kind has no such writable property.
    virtual bool SetProperty(std::wstring_view name, const Variant& value);

    // The control object a window belongs to.
    static Control* FromHandle(HWND window) noexcept;

protected:
    Control(Container& parent, std::wstring name);

    // Creates the control's window under its container's window (windowed kinds).
    virtual void CreateWindowIn(HWND) {}
    // Windowless kinds draw on their container's surface and take its mouse input.
    virtual void DrawOnContainer(HDC) const {}
    virtual MouseEvents* MouseTargetAt(POINT) { return nullptr; }
    // A WM_COMMAND notification from the control's window, reflected by its container.
    virtual void OnCommand(WORD) {}
    // A WM_TIMER of the container's window; true when the timer was this control's.
    virtual bool OnContainerTimer(UINT_PTR) { return false; }
    // The container's window is being destroyed.
    virtual void OnContainerDestroyed() {}
    // Repaints the control's rectangle on its container's surface.
    void InvalidateOnContainer() const;

    void AttachWindow(HWND window) noexcept;
    void DetachWindow() noexcept;

    // Creates the control's child window at its pixel bounds under `parent`, with its
    // identifier, visibility and enabled state; `createParam` reaches WM_NCCREATE.
    HWND CreateChildWindow(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style,
                           DWORD exStyle, void* createParam) const;

private:
    friend class Container;

    Container* parent_;
    std::wstring name_;
    int id_ = 0;
    HWND hwnd_ = nullptr;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    int tabIndex_ = 0;
};

// Registers a window class of this program with an arrow cursor and no background brush (every
// kind paints its whole client area).
ATOM RegisterWindowClass(const wchar_t* className, WNDPROC windowProc) noexcept;

} // namespace runtime
