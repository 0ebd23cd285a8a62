// The one window base of the run time. Every window the run time makes (forms, user controls,
// picture boxes, frames, and the superclassed standard and common controls) belongs to an
// object derived from WindowBase: one trampoline binds the object at WM_NCCREATE, one window
// property leads from the window back to it, and one switch unpacks each message and calls a
// named handler. What a handler leaves (returns false for) goes on to the class's base
// procedure: the system control's for a superclass, DefWindowProcW for a class of ours.
#pragma once

#include "runtime/classes.h"

#include <windows.h>

namespace runtime {

class Container;
class Control;
class Form;

class WindowBase {
public:
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    // The object a run-time window belongs to; null for any other window, and once the window
    // or its object is gone.
    static WindowBase* FromWindow(HWND window) noexcept;

    // Registers, once, the class of `kind` under the chosen name with the window base's
    // procedure; returns the procedure messages go on to (null when registration failed).
    static WNDPROC EnsureClass(ControlKind kind, bool designTime) noexcept;

    virtual Control* AsControl() noexcept { return nullptr; }
    virtual Form* AsForm() noexcept { return nullptr; }
    // The container a window hosts controls for; null for kinds that host none.
    virtual Container* AsContainer() noexcept { return nullptr; }

protected:
    WindowBase() = default;
    // Destroys the window, after unbinding it, so that no message reaches the parts of the
    // object that are already gone.
    virtual ~WindowBase();

    HWND BoundWindow() const noexcept { return window_; }
    ControlKind Kind() const noexcept { return kind_; }

    // Creates this object's window of `kind`, registering the class on first use; the object
    // is bound from WM_NCCREATE on. `menuOrId` is the child identifier for child windows.
    HWND CreateWindowOf(ControlKind kind, bool designTime, DWORD exStyle, const wchar_t* text,
                        DWORD style, const RECT& bounds, HWND parent, HMENU menuOrId);
    // The same for a window of a class that belongs to no kind (a tool's own window): the class
    // `className` is registered on first use with `background` as its brush, and what the
    // handlers leave goes to DefWindowProcW.
    HWND CreateOwnWindow(const wchar_t* className, HBRUSH background, DWORD exStyle,
                         const wchar_t* text, DWORD style, const RECT& bounds, HWND parent);
    // Unbinds the window from the object, then destroys it.
    void DestroyBoundWindow() noexcept;
    // The base procedure's answer to a message.
    LRESULT Forward(UINT message, WPARAM wParam, LPARAM lParam);
    // Binds a window made elsewhere, of a class the run time did not register, so that it is
    // found from its window and destroyed with the object; its own procedure stays in place.
    void AdoptWindow(HWND window) noexcept;

    // The message switch. Kinds override the named handlers below, not this.
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Named handlers: true when the message was handled (set `result` where there is one).
    virtual void OnBound() {}   // the window exists (WM_NCCREATE) and is bound
    virtual void OnUnbound() {} // the window is being destroyed (WM_NCDESTROY), object stays
    virtual bool OnEraseBackground(HDC dc);
    // WM_PAINT (`dc` null) or WM_PRINTCLIENT (`dc` the target).
    virtual bool OnPaint(HDC dc);
    virtual void OnSize(int width, int height) { (void)width, (void)height; }
    virtual bool OnClose() { return false; }
    virtual bool OnActivate(WORD state, HWND other) { return (void)state, (void)other, false; }
    virtual bool OnSetFocus(HWND previous) { return (void)previous, false; }
    virtual void OnKillFocus(HWND next) { (void)next; }
    virtual void OnEnable(bool enabled) { (void)enabled; }
    // WM_KEYDOWN, WM_KEYUP, WM_CHAR.
    virtual bool OnKey(UINT message, WPARAM key, LPARAM flags);
    // WM_MOUSEMOVE, the button and double-click messages, WM_CAPTURECHANGED.
    virtual bool OnMouse(UINT message, WPARAM keys, LPARAM position);
    virtual bool OnTimer(UINT_PTR id);
    virtual bool OnHitTest(POINT screen, LRESULT& result) {
        return (void)screen, (void)result, false;
    }
    virtual bool OnGetDlgCode(LRESULT& result) { return (void)result, false; }
    // A WM_NOTIFY from a child window that is no control of the run time (the parts of a
    // composite control).
    virtual bool OnNotify(NMHDR& header, LRESULT& result) {
        return (void)header, (void)result, false;
    }
    // The same for a WM_COMMAND, and for a WM_CTLCOLOR* message (`brush` the answer).
    virtual bool OnCommand(WORD id, WORD code, HWND from) {
        return (void)id, (void)code, (void)from, false;
    }
    virtual bool OnCtlColor(UINT message, HDC dc, HWND from, HBRUSH& brush) {
        return (void)message, (void)dc, (void)from, (void)brush, false;
    }

private:
    template <ControlKind Kind>
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static WNDPROC ProcedureOf(ControlKind kind) noexcept;
    void Bind(HWND window) noexcept;
    void Unbind() noexcept;
    // Hands a notification of a child window to the control it concerns.
    bool Reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    HWND window_ = nullptr;
    ControlKind kind_ = ControlKind::None;
    WNDPROC base_ = nullptr;
};

} // namespace runtime
