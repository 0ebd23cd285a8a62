// cVantrelEngine: skins one window. It finds the kind of control from the window class,
// prepares the window, subscribes to the messages that kind needs through the subclassing
// service, keeps the control's visual state and repaints it with the kind's painter.
#pragma once

#include "runtime/classes.h"
#include "services/subclass.h"
#include "skin/draw/looks.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace runtime {
class Control;
}

namespace skin {

using runtime::ControlKind;
struct KindRow;

// The period of the window timer each engine runs on its window while the pointer is over it.
inline constexpr UINT kHoverTimerPeriodMs = 1;

class cVantrelEngine final : public services::ISubclass {
public:
    // Engines are shared objects: the subclassing service holds them while it dispatches.
    static std::shared_ptr<cVantrelEngine> Create();
    // Releasing the last reference detaches the engine (UnloadEngine).
    ~cVantrelEngine();
    cVantrelEngine(const cVantrelEngine&) = delete;
    cVantrelEngine& operator=(const cVantrelEngine&) = delete;

    // --- Set by the creator before Attach (plain stores) ------------------------------------

    ColorScheme SchemeColor() const noexcept { return schemeColor_; }
    void SchemeColor(ColorScheme scheme) noexcept { schemeColor_ = scheme; }
    // The scale mode of the control's form: 1 twips, 2 points, 3 pixels; 0 when not given.
    void ActiveScaleMode(std::int32_t mode) noexcept { activeScaleMode_ = mode; }
    // The engine belongs to a host running in the designer.
    void IdeSubClass(bool ide) noexcept { ideSubClass_ = ide; }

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

    // The kind a window class makes; ControlKind::None for a class the engine does not serve.
    static ControlKind KindOfClass(std::wstring_view className) noexcept;
    // The kinds table (kinds.cpp): one row per kind.
    static std::span<const KindRow> KindRows() noexcept;

    // --- What the engine is doing (read by the host and tests) -------------------------------

    HWND Window() const noexcept { return window_; }
    ControlKind Kind() const noexcept { return kind_; }
    VisualState State() const noexcept { return state_; }
    bool IsOver() const noexcept { return over_; }
    bool IsPressed() const noexcept { return pressed_; }
    bool IsFocused() const noexcept { return focused_; }
    bool IsAttached() const noexcept { return attached_; }
    // The id of the engine's hover timer on its window: the engine's address. Controls number
    // their own timers from 1 (a trackbar pages on timer 1), and two engines on one window (a
    // host started twice) never share an address, so neither stops the other's timer.
    UINT_PTR HoverTimerId() const noexcept { return reinterpret_cast<UINT_PTR>(this); }

    // --- ISubclass ---------------------------------------------------------------------------

    // 2 (the control's own procedure first) for WM_PAINT, WM_SETFOCUS and WM_KILLFOCUS, else 1
    // (the engine first); a command button's and a tab strip's WM_PAINT the engine consumes
    // and runs itself.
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
    // The control handed to Attach, while it still exists; null otherwise.
    runtime::Control* LiveControl() const noexcept;
    bool WindowEnabled() const noexcept;
    // The row of the kind served.
    const KindRow& Row() const noexcept;

    // --- Message handling (engine.cpp) ------------------------------------------------------

    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    // The parent an outline is drawn on is painting: the outline must be drawn again after it.
    void OnOutlineParentPaint() const;
    void OnActivate(HWND other);
    void OnFocus(bool focused);
    void OnEnable();
    void OnDrawItem(const DRAWITEMSTRUCT& item, WPARAM wParam);
    void OnKey(bool down, WPARAM wParam);
    void OnCommand(WPARAM wParam, LPARAM lParam);
    void OnTimer();
    void OnLButtonDown();
    void OnLButtonUp();

    // Repaints through WM_PAINT.
    void Invalidate() const;
    // Repaints at once: a kind that owns its paint runs its border pass, the others their
    // routes.
    void Redraw();
    void StartHoverTimer() const;
    void StopHoverTimer() const;

    // --- Hover rules (hover.cpp), the kinds' HoverRule parts ------------------------------------

    void MoveButton(LPARAM lParam);
    void MoveCombo(LPARAM lParam);
    void MoveSlider(LPARAM lParam);
    void MoveTab(LPARAM lParam);
    void MoveHeader(LPARAM lParam);
    void MoveDataControl(LPARAM lParam);
    void TickHot();
    void TickCombo();
    // A hover tick with the pointer over a slider: the thumb's look follows the pointer.
    void TickSlider();
    void TickDataControl();
    void LeaveRedraw();
    void LeaveTabs();
    void LeaveDataControl();
    void ReleaseInvalidate();
    void ReleaseOption();
    void ReleaseSlider();
    void ReleaseNothing();
    void ReleaseDataControl();

    // --- Hit tests (hover.cpp) -----------------------------------------------------------------

    // True when the hot tab changed; current tab := the tab under the point, last tab := the
    // previous current tab.
    bool HitTestTab(LPARAM lParam);
    // True when the header item under the point changed; reads its rectangle.
    bool HitTestHeader(LPARAM lParam);
    bool IsOverThumb() const;
    // True when the data control button under the cursor changed.
    bool HitTestDataButtons();
    bool IsDroppedDown() const;
    // Fills the page of a tab strip below its tab row with white.
    void FillTabPage() const;

    // --- Window preparation (kinds.cpp), the kinds' prepare parts -------------------------------

    std::optional<HWND> PrepareNothing(runtime::Control& control, HWND window);
    std::optional<HWND> PrepareBorderless(runtime::Control& control, HWND window);
    std::optional<HWND> PrepareFrame(runtime::Control& control, HWND window);
    std::optional<HWND> PrepareInnerCombo(runtime::Control& control, HWND window);
    std::optional<HWND> PrepareListView(runtime::Control& control, HWND window);
    std::optional<HWND> PrepareProgressBar(runtime::Control& control, HWND window);
    std::optional<HWND> PrepareTabStrip(runtime::Control& control, HWND window);
    std::optional<HWND> PrepareDataControl(runtime::Control& control, HWND window);

    // --- Drawing -----------------------------------------------------------------------------

    // Runs the kind's paint routes at once, each on its DC.
    void DrawControl();
    // The button's two passes: the face into the skin buffer, then (EndPreDraw) the face laid
    // under the button's own painting and the border pass on the window.
    // `target` is the paint's DC, which receives the finished button.
    void BeginPreDraw(HDC target);
    void EndPreDraw();
    // The buffer the button's own procedure paints into between the two; null outside.
    HDC OwnPaintBuffer() const noexcept;
    // The window an outline goes round: the served window, or a list view round its header.
    HWND BorderedWindow() const noexcept;

    // The paint routes, one file each (paint_<kind>.cpp): each fills its painter and draws.
    void PaintButton(HDC dc, const runtime::Control* control);
    void PaintCheckBox(HDC dc, const runtime::Control* control);
    void PaintOptionButton(HDC dc, const runtime::Control* control);
    void PaintComboBox(HDC dc, const runtime::Control* control);
    void PaintBorder(HDC dc, const runtime::Control* control);
    void PaintListViewHeader(HDC dc, const runtime::Control* control);
    void PaintFrame(HDC dc, const runtime::Control* control);
    void PaintTabStrip(HDC dc, const runtime::Control* control);
    void PaintStatusBar(HDC dc, const runtime::Control* control);
    void PaintProgressBar(HDC dc, const runtime::Control* control);
    void PaintSlider(HDC dc, const runtime::Control* control);
    void PaintDataControl(HDC dc, const runtime::Control* control);

    // --- Dialog skinning (dialogs.cpp) -----------------------------------------------------

    // Binds the engine to a form as the owner of its message boxes or of its common dialogs.
    void AttachToForm(HWND form, ControlKind owner);
    // Restarts the dialog engines and gives the dialog's children their engines.
    static void SkinDialogChildren(HWND dialog);
    // Removes any armed common-dialog hook and arms a new one.
    static void ArmDialogHook();
    // Removes the common-dialog hook when one is armed.
    static void RemoveDialogHook() noexcept;

    // --- Data ----------------------------------------------------------------------------------

    bool attached_ = false;
    HWND window_ = nullptr;        // the window served (a list view's header, an inner combo)
    HWND controlWindow_ = nullptr; // the window the control is found from
    HWND outlineParent_ = nullptr; // outlined kinds: the window the outline is drawn on
    std::int32_t activeScaleMode_ = 0;
    ColorScheme schemeColor_ = kDefaultColorScheme;
    bool ideSubClass_ = false;
    ControlKind kind_ = ControlKind::None;

    VisualState state_ = VisualState::Normal;
    VisualState lastDrawnState_ = VisualState::Normal; // data control: state last redrawn for
    bool focused_ = false;
    bool over_ = false;
    bool pressed_ = false;
    std::int16_t hotDataButton_ = -1; // -1 none, 0 first, 1 previous, 2 next, 3 last
    // -1 none. It starts at none: starting at item 0 would make a first move onto item 0 no
    // change, and that item would not light up until the pointer had been elsewhere.
    std::int32_t hotHeaderItem_ = -1;
    RECT hotHeaderRect_{};
    std::int16_t currentTab_ = 0;
    std::int16_t lastTab_ = 0;
    bool cleanTab_ = false;
    // The tab strip's own WM_PAINT is running (its WM_DRAWITEMs only note the tab), and then
    // the strip is drawn whole.
    bool inOwnPaint_ = false;
    // That paint has just returned: the service's next question is whether it consumed it.
    bool paintJustRun_ = false;
    // The DC of the tab strip's paint, shared by the control's own painting and the strip drawn
    // after it; null outside that paint.
    HDC paintDc_ = nullptr;
    std::uint16_t lastKey_ = 0;

    // Pre-draw buffers of one button paint, alive from BeginPreDraw to EndPreDraw.
    struct PreDrawBuffers;
    std::unique_ptr<PreDrawBuffers> buffers_;
    bool preDraw_ = false;
};

} // namespace skin
