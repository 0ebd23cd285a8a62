// The per-control engine: attachment, subscriptions, the window procedure with its state
// machine and hover timer, and the dispatch to the kinds' paint routes. What differs from kind
// to kind is looked up in the kinds table (kinds.cpp).
#include "skin/engine/engine.h"

#include "runtime/control.h"
#include "runtime/units.h"
#include "runtime/variant.h"
#include "services/service_error.h"
#include "skin/draw/functions.h"
#include "skin/draw/handles.h"
#include "skin/engine/kinds.h"
#include "skin/engine/pre_draw_buffers.h"

#include <commctrl.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <initializer_list>

namespace skin {

namespace {

// OutlineParent is the window the kind's outline is drawn on: the parent of the bordered window.
enum class On { Window, Parent, OutlineParent };

struct Subscription {
    UINT message;
    On on;
    std::uint16_t group; // Subscriptions bit
};

// In the order they are made.
constexpr Subscription kSubscriptions[] = {
    {WM_PAINT, On::Window, kPaint},
    {WM_PAINT, On::OutlineParent, kOutlinePaint},
    {WM_ACTIVATE, On::Window, kActivate},
    {WM_SETFOCUS, On::Window, kFocus},
    {WM_KILLFOCUS, On::Window, kFocus},
    {WM_KEYDOWN, On::Window, kKeys},
    {WM_KEYUP, On::Window, kKeys},
    {WM_DRAWITEM, On::Parent, kDrawItem},
    {WM_PRINTCLIENT, On::Window, kDrawItem},
    {WM_MOUSEMOVE, On::Window, kMouse},
    {WM_TIMER, On::Window, kMouse},
    {WM_LBUTTONDOWN, On::Window, kMouse},
    {WM_LBUTTONUP, On::Window, kMouse},
    {WM_ENABLE, On::Window, kEnable},
    {WM_COMMAND, On::Parent, kParentCommand},
    // A system button draws itself at once, outside WM_PAINT, when its check or its text is
    // set, over the skin; these ask for a paint that puts the skin back.
    {BM_SETCHECK, On::Window, kSetCheck},
    {WM_SETTEXT, On::Window, kSetText},
};

HWND SubscriptionWindow(HWND window, HWND outlineParent, On on) {
    switch (on) {
    case On::Window:
        return window;
    case On::Parent:
        return GetParent(window);
    case On::OutlineParent:
        return outlineParent;
    }
    return nullptr;
}

} // namespace

// --- Creation and release ----------------------------------------------------------------------

std::shared_ptr<cVantrelEngine> cVantrelEngine::Create() {
    return std::shared_ptr<cVantrelEngine>(new cVantrelEngine());
}

cVantrelEngine::~cVantrelEngine() {
    UnloadEngine();
}

void cVantrelEngine::UnloadEngine() {
    DetachWindow();
    RemoveDialogHook();
}

ControlKind cVantrelEngine::KindOfClass(std::wstring_view className) noexcept {
    return skin::KindOfClass(className, kEngineUse);
}

const KindRow& cVantrelEngine::Row() const noexcept {
    return RowOf(kind_);
}

// --- Attachment ------------------------------------------------------------------------------

void cVantrelEngine::Attach(runtime::Control& control) {
    DetachWindow();
    kind_ = ControlKind::None;

    const ControlKind byType = skin::KindOfType(control.TypeName());
    const HWND window =
        byType != ControlKind::None ? RowOf(byType).locate(control) : control.hWnd();
    if (window == nullptr)
        return;
    controlWindow_ = control.hWnd();

    const ControlKind kind = KindOfClass(Functions::GetWindowClass(window));
    const KindRow& row = RowOf(kind);
    if (row.prepare == nullptr)
        return;
    const std::optional<HWND> served = (this->*row.prepare)(control, window);
    if (!served)
        return;
    kind_ = kind;
    AttachWindow(*served);
}

void cVantrelEngine::AttachWindow(HWND window) {
    window_ = window;
    if (window == nullptr || !IsWindow(window))
        return;
    attached_ = true;
    // Kept rather than looked up again on detach: the bordered window may be moved to another
    // parent meanwhile, and the subscription must be withdrawn where it was made.
    if (Row().outline != Outline::None) {
        const HWND bordered = BorderedWindow();
        outlineParent_ = bordered != nullptr ? GetParent(bordered) : nullptr;
    }
    SubscribeMessages(true);
}

void cVantrelEngine::DetachWindow() {
    if (!attached_)
        return;
    SubscribeMessages(false);
    // The outline lies on the parent, round the bordered window: the parent repaints that
    // ring, now that its paints no longer bring the outline back.
    if (outlineParent_ != nullptr && IsWindow(outlineParent_)) {
        RECT ring{};
        if (const HWND bordered = BorderedWindow(); bordered != nullptr && IsWindow(bordered)) {
            GetWindowRect(bordered, &ring);
            MapWindowPoints(nullptr, outlineParent_, reinterpret_cast<POINT*>(&ring), 2);
            InflateRect(&ring, 1, 1);
            RedrawWindow(outlineParent_, &ring, nullptr, RDW_INVALIDATE | RDW_ERASE);
        }
    }
    outlineParent_ = nullptr;
    if (IsWindow(window_)) {
        RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE);
        StopHoverTimer();
    }
    controlWindow_ = nullptr;
}

void cVantrelEngine::SubscribeMessages(bool on) {
    if (window_ == nullptr)
        return;
    const std::uint16_t groups = Row().subscriptions;
    for (const Subscription& subscription : kSubscriptions) {
        if ((subscription.group & groups) == 0)
            continue;
        const HWND target = SubscriptionWindow(window_, outlineParent_, subscription.on);
        if (target == nullptr)
            continue;
        if (on) {
            // A refused subscription only loses that message.
            try {
                services::MSubclass::AttachMessage(this, target, subscription.message);
            } catch (const services::ServiceError&) {
            }
        } else {
            services::MSubclass::DetachMessage(this, target, subscription.message);
        }
    }
}

runtime::Control* cVantrelEngine::LiveControl() const noexcept {
    return controlWindow_ != nullptr ? runtime::Control::FromHandle(controlWindow_) : nullptr;
}

bool cVantrelEngine::WindowEnabled() const noexcept {
    return IsWindowEnabled(window_) != FALSE;
}

// --- Window procedure ----------------------------------------------------------------------

std::int32_t cVantrelEngine::MsgResponse() {
    // The engine draws after the control for WM_PAINT (a command button's paint it runs
    // itself, see OnPaint), and also for the focus messages: a button draws its focus rectangle
    // straight onto the window when the focus comes or goes, inverting whatever lies there,
    // and the engine's border pass must come after it.
    // Asked once a tab strip's paint has run: its WM_DRAWITEMs went through the service, which
    // now holds the last of them as the current message, yet the question is about the paint.
    if (std::exchange(paintJustRun_, false))
        return services::Consume;
    switch (services::MSubclass::CurrentMessage()) {
    case WM_PAINT:
        return Row().ownsPaint || Row().drawsItemsInPaint ? services::Consume
                                                          : services::PreProcess;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return services::PreProcess;
    case WM_DRAWITEM:
        // Within the tab strip's own paint the items are the engine's to draw: the parent's
        // procedure has nothing to add to them.
        return inOwnPaint_ ? services::Consume : services::PostProcess;
    default:
        return services::PostProcess;
    }
}

LRESULT cVantrelEngine::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    paintJustRun_ = false;
    if (message == WM_PAINT && hwnd != window_ && hwnd == outlineParent_) {
        OnOutlineParentPaint();
        return 0;
    }

    switch (message) {
    case WM_ACTIVATE:
        OnActivate(reinterpret_cast<HWND>(lParam));
        break;
    case WM_SETFOCUS:
        OnFocus(true);
        break;
    case WM_KILLFOCUS:
        OnFocus(false);
        break;
    case WM_ENABLE:
        OnEnable();
        break;
    case WM_PAINT:
        return OnPaint(wParam, lParam);
    case WM_DRAWITEM: {
        // Copied: the structure belongs to the sender and the painter may send messages.
        DRAWITEMSTRUCT item{};
        if (lParam != 0)
            std::memcpy(&item, reinterpret_cast<const void*>(lParam), sizeof item);
        OnDrawItem(item, wParam);
        break;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
        OnKey(message == WM_KEYDOWN, wParam);
        break;
    case WM_COMMAND:
        OnCommand(wParam, lParam);
        break;
    case WM_TIMER:
        OnTimer();
        break;
    case WM_MOUSEMOVE:
        if (const HoverRule* hover = Row().hover)
            (this->*hover->move)(lParam);
        break;
    case WM_LBUTTONDOWN:
        OnLButtonDown();
        break;
    case WM_LBUTTONUP:
        OnLButtonUp();
        break;
    case WM_PRINTCLIENT:
        FillTabPage();
        break;
    case BM_SETCHECK:
    case WM_SETTEXT:
        Invalidate();
        break;
    default:
        break;
    }
    return 0;
}

LRESULT cVantrelEngine::OnPaint(WPARAM wParam, LPARAM lParam) {
    if (Row().ownsPaint) {
        // The engine owns a button's paint (MsgResponse consumes it): the button's own picture
        // is painted once, into the own-paint buffer, rather than once on the window and again
        // into the buffer.
        if (!WindowEnabled()) {
            const LRESULT result =
                services::MSubclass::CallOldWindowProc(window_, WM_PAINT, wParam, lParam);
            EndPreDraw(); // a direct border pass over the button's own painting
            return result;
        }
        const UniquePaintDC paint = BeginPaintGuard(window_); // validates the update region
        BeginPreDraw(paint.get().ps.hdc);
        LRESULT result = 0;
        if (OwnPaintBuffer() != nullptr)
            result = services::MSubclass::CallOldWindowProc(
                window_, WM_PAINT, reinterpret_cast<WPARAM>(OwnPaintBuffer()), lParam);
        else // no buffers: the button paints itself, the border pass goes over it
            services::MSubclass::CallOldWindowProc(
                window_, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(paint.get().ps.hdc), PRF_CLIENT);
        EndPreDraw();
        return result;
    }
    if (Row().drawsItemsInPaint) {
        // Drawing the strip at each tab the control's paint hands over, and again after the
        // paint, drew it once per tab and once more; the same pixels come from one whole draw.
        // The control paints on the DC it is handed, and the strip goes onto the same DC.
        UniquePaintDC paint;
        HDC dc = reinterpret_cast<HDC>(wParam);
        if (dc == nullptr) {
            paint = BeginPaintGuard(window_); // validates the update region
            dc = paint.get().ps.hdc;
        }
        inOwnPaint_ = true;
        paintDc_ = dc;
        const LRESULT result = services::MSubclass::CallOldWindowProc(
            window_, WM_PAINT, reinterpret_cast<WPARAM>(dc), lParam);
        DrawControl();
        paintDc_ = nullptr;
        inOwnPaint_ = false;
        paintJustRun_ = true;
        return result;
    }
    DrawControl();
    return 0;
}

void cVantrelEngine::OnOutlineParentPaint() const {
    // The parent's painting covers the outline, which lies on the parent just outside the
    // bordered window, whether or not the parent clips its children; and a parent repainted
    // alone does not repaint its children. So a parent's paint asks for a paint of the served
    // window, which draws the outline again after it. The outline is not drawn from here: with
    // several clients on the parent's WM_PAINT the service runs the parent's own procedure
    // just before the first-attached client, so this engine may be called before the parent
    // has painted. One pixel of the window is enough to bring its WM_PAINT; the window's own
    // painting then covers only that pixel. A hidden window gets no paint and so no outline.
    RECT pixel{0, 0, 1, 1};
    RedrawWindow(window_, &pixel, nullptr, RDW_INVALIDATE);
}

void cVantrelEngine::OnActivate(HWND other) {
    if (other == nullptr)
        return;
    const KindRow& row = Row();
    if (row.activate != nullptr &&
        Functions::GetWindowClass(other).find(row.activator) != std::wstring::npos)
        row.activate(other);
}

void cVantrelEngine::OnFocus(bool focused) {
    focused_ = focused;
    EndPreDraw();
}

void cVantrelEngine::OnEnable() {
    state_ = WindowEnabled() ? VisualState::Normal : VisualState::Disabled;
    Invalidate();
}

void cVantrelEngine::OnDrawItem(const DRAWITEMSTRUCT& item, WPARAM wParam) {
    // The tab control names itself with ID 0; other owner-drawn children of the same parent
    // pass by.
    if (wParam != 0 || item.CtlType != ODT_TAB || item.hwndItem != window_)
        return;
    lastTab_ = currentTab_;
    currentTab_ = static_cast<std::int16_t>(item.itemID);
    if (!inOwnPaint_) // within the control's own paint the strip is drawn whole after it
        DrawControl();
}

void cVantrelEngine::OnKey(bool down, WPARAM wParam) {
    if (pressed_ == down)
        return; // auto-repeat
    pressed_ = down;
    std::int16_t high = 0, low = 0;
    Functions::GetHiLoWord(static_cast<std::int32_t>(wParam), high, low);
    lastKey_ = static_cast<std::uint16_t>(low);
    if (lastKey_ == VK_SPACE)
        Invalidate();
}

void cVantrelEngine::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (reinterpret_cast<HWND>(lParam) != window_ || HIWORD(wParam) != CBN_CLOSEUP)
        return;
    state_ = VisualState::Normal;
    lastDrawnState_ = VisualState::Disabled;
    over_ = false;
    DrawControl();
    StopHoverTimer();
}

void cVantrelEngine::OnTimer() {
    const HoverRule* hover = Row().hover;
    if (hover == nullptr)
        return;
    if (Functions::IsMouseOver(window_)) {
        (this->*hover->tick)();
        return;
    }
    // The pointer has left.
    StopHoverTimer();
    over_ = false;
    state_ = VisualState::Normal;
    (this->*hover->leave)();
    hotHeaderItem_ = -1;
    cleanTab_ = false;
}

void cVantrelEngine::OnLButtonDown() {
    pressed_ = true;
    state_ = VisualState::Pressed;
    Invalidate();
}

void cVantrelEngine::OnLButtonUp() {
    pressed_ = false;
    state_ = VisualState::Released;
    if (const HoverRule* hover = Row().hover)
        (this->*hover->release)();
    hotHeaderItem_ = -1;
}

void cVantrelEngine::Invalidate() const {
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE);
}

void cVantrelEngine::StartHoverTimer() const {
    SetTimer(window_, HoverTimerId(), kHoverTimerPeriodMs, nullptr);
}

void cVantrelEngine::StopHoverTimer() const {
    KillTimer(window_, HoverTimerId());
}

// --- Drawing -------------------------------------------------------------------------------

void cVantrelEngine::Redraw() {
    if (Row().ownsPaint)
        EndPreDraw();
    else
        DrawControl();
}

void cVantrelEngine::DrawControl() {
    if (window_ == nullptr)
        return;
    const runtime::Control* control = nullptr;
    bool controlRead = false;
    for (const PaintRoute& route : Row().paint) {
        if (route.fill == nullptr)
            return;
        if (route.control != NeedsControl::No && !controlRead) {
            control = LiveControl();
            controlRead = true;
        }
        if (route.control == NeedsControl::Yes && control == nullptr)
            return;
        if (route.on == PaintOn::OutlineParent) {
            const HWND bordered = BorderedWindow();
            const HWND parent = bordered != nullptr ? GetParent(bordered) : nullptr;
            if (parent == nullptr)
                continue;
            const UniqueWindowDC dc = GetDCGuard(parent);
            if (dc)
                (this->*route.fill)(dc.get(), control);
        } else if (buffers_ != nullptr) { // both passes of a button's paint go to the buffer
            (this->*route.fill)(buffers_->dc.get(), control);
        } else if (paintDc_ != nullptr) {
            (this->*route.fill)(paintDc_, control);
        } else {
            const UniqueWindowDC dc = GetDCGuard(window_);
            if (dc)
                (this->*route.fill)(dc.get(), control);
        }
    }
}

HWND cVantrelEngine::BorderedWindow() const noexcept {
    return Row().outline == Outline::Parent ? GetParent(window_) : window_;
}

} // namespace skin
