// cVantrelEngine: skins one window. It finds the kind of control from the window class,
// prepares the window, subscribes to the messages that kind needs through the subclassing
// service, keeps the control's visual state and repaints it with the kind's painter. What
// differs from kind to kind is the kind's row and serving (kinds.h).
#pragma once

#include "runtime/classes.h"
#include "services/subclass.h"
#include "skin/draw/looks.h"
#include "skin/engine/served.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string_view>

namespace runtime {
class Control;
}

namespace skin {

class cVantrelEngine final : public services::ISubclass {
public:
    // Engines are shared objects: the subclassing service holds them while it dispatches.
    static std::shared_ptr<cVantrelEngine> Create();
    // Releasing the last reference detaches the engine (UnloadEngine).
    ~cVantrelEngine();
    cVantrelEngine(const cVantrelEngine&) = delete;
    cVantrelEngine& operator=(const cVantrelEngine&) = delete;

    // --- Set by the creator before Attach (plain stores) ------------------------------------

    ColorScheme SchemeColor() const noexcept { return served_.scheme; }
    void SchemeColor(ColorScheme scheme) noexcept { served_.scheme = scheme; }
    // The scale mode of the control's form: 1 twips, 2 points, 3 pixels; 0 when not given.
    void ActiveScaleMode(std::int32_t mode) noexcept { served_.scaleMode = mode; }
    // The engine belongs to a host running in the designer.
    void IdeSubClass(bool ide) noexcept { served_.ide = ide; }

    // --- Attachment ----------------------------------------------------------------------

    // Serves the window of a form control. Never fails: whatever cannot be done leaves the
    // engine inert. The engine keeps the control's window handle, and reaches the control
    // only while runtime::Control::FromHandle still finds it.
    void Attach(runtime::Control& control);
    // Detaches now: subscriptions withdrawn, the window repainted unskinned, the hover timer
    // stopped, a dialog hook removed.
    void UnloadEngine();

    // Dialog entries. Each first leaves any window served before.
    // Binds the engine to a form whose activation skins the message boxes it owns.
    void BeforeAttachMessageBox(HWND hwnd);
    // Binds the engine to a form whose activation arms the common-dialog hook.
    void BeforeAttachCommonDialog(HWND hwnd);
    // Serves one child of a dialog ("Edit", "Button" or "ComboBox").
    void AfterAttachMessageBox(HWND hwnd);
    // EnumChildWindows callback: gives a dialog child of a known class a fresh engine in the
    // scheme of the dialog's owner. Always continues.
    static BOOL CALLBACK AttachDialogChild(HWND hwnd, LPARAM lParam);
    // True while a common-dialog hook waits for the next dialog of the thread.
    static bool DialogHookArmed() noexcept;

    // The scheme the dialogs a form owns are drawn in rides on the form's window as this
    // property (an ANSI name; the handle's value is the scheme number). The host puts it there
    // and takes it off; the dialog skinning reads it from a dialog child's parent's parent.
    static constexpr char kSchemeProperty[] = "ColorScheme";
    static bool CarryDialogScheme(HWND form, ColorScheme scheme) noexcept;
    static void DropDialogScheme(HWND form) noexcept;

    // The kind a window class makes; ControlKind::None for a class the engine does not serve.
    static ControlKind KindOfClass(std::wstring_view className) noexcept;

    // --- What the engine is doing (read by the host and tests) -------------------------------

    HWND Window() const noexcept { return served_.window; }
    ControlKind Kind() const noexcept { return served_.kind; }
    VisualState State() const noexcept { return served_.state; }
    bool IsOver() const noexcept { return served_.over; }
    bool IsPressed() const noexcept { return served_.pressed; }
    bool IsFocused() const noexcept { return served_.focused; }
    bool IsAttached() const noexcept { return attached_; }
    // The id of the engine's hover timer on its window.
    UINT_PTR HoverTimerId() const noexcept { return served_.HoverTimerId(); }

    // --- ISubclass ---------------------------------------------------------------------------

    // 2 (the control's own procedure first) for WM_PAINT, WM_SETFOCUS and WM_KILLFOCUS, else 1
    // (the engine first); the WM_PAINT of a kind whose serving runs the control's paint the
    // engine consumes and runs itself.
    std::int32_t MsgResponse() override;
    void MsgResponse(std::int32_t) override {}
    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    cVantrelEngine() = default;

    // --- Attachment (engine.cpp) ------------------------------------------------------------

    void AttachWindow(HWND window);
    void DetachWindow();
    // Subscribes (on) or withdraws (off) every message of the kind's rows, in table order.
    void SubscribeMessages(bool on);

    // --- Message handling (engine.cpp) ------------------------------------------------------

    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    // The parent an outline is drawn on is painting: the outline must be drawn again after it.
    void OnOutlineParentPaint() const;
    void OnActivate(HWND other);
    void OnFocus(bool focused);
    void OnEnable();
    void OnKey(bool down, WPARAM wParam);
    void OnTimer();
    void OnLButtonDown();
    void OnLButtonUp();

    // Binds the engine to a form as the owner of its message boxes or of its common dialogs
    // (dialogs.cpp).
    void AttachToForm(HWND form, ControlKind owner);
    // Removes the common-dialog hook when one is armed (dialogs.cpp).
    static void RemoveDialogHook() noexcept;

    bool attached_ = false;
    Served served_;
    // The control's own paint has just returned: the service's next question is whether it
    // consumed it, though messages the paint sent through the service changed its current one.
    bool paintJustRun_ = false;
    std::uint16_t lastKey_ = 0;
};

} // namespace skin
