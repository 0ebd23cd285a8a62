// The per-control engine: attachment, subscriptions and the window procedure with its state
// machine and hover timer. What differs from kind to kind is looked up in the kinds table and
// done by the kind's serving (kinds.h).
#include "skin/engine/engine.h"

#include "runtime/control.h"
#include "services/service_error.h"
#include "skin/draw/functions.h"
#include "skin/engine/kinds.h"

#include <cstring>
#include <utility>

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

// --- Attachment ------------------------------------------------------------------------------

void cVantrelEngine::Attach(runtime::Control& control) {
    DetachWindow();
    served_.kind = ControlKind::None;

    const ControlKind byType = skin::KindOfType(control.TypeName());
    const HWND window =
        byType != ControlKind::None ? RowOf(byType).serving->locate(control) : control.hWnd();
    if (window == nullptr)
        return;
    served_.controlWindow = control.hWnd();

    const ControlKind kind = KindOfClass(Functions::GetWindowClass(window));
    const Serving* serving = RowOf(kind).serving;
    if (serving == nullptr || serving->prepare == nullptr)
        return;
    const std::optional<HWND> served = serving->prepare(served_, control, window);
    if (!served)
        return;
    served_.kind = kind;
    AttachWindow(*served);
}

void cVantrelEngine::AttachWindow(HWND window) {
    served_.window = window;
    const Serving* serving = served_.KindServing();
    served_.kindState =
        serving != nullptr && serving->makeState != nullptr ? serving->makeState() : nullptr;
    if (window == nullptr || !IsWindow(window))
        return;
    attached_ = true;
    // Kept rather than looked up again on detach: the bordered window may be moved to another
    // parent meanwhile, and the subscription must be withdrawn where it was made.
    if (RowOf(served_.kind).outline != Outline::None) {
        const HWND bordered = served_.BorderedWindow();
        served_.outlineParent = bordered != nullptr ? GetParent(bordered) : nullptr;
    }
    SubscribeMessages(true);
}

void cVantrelEngine::DetachWindow() {
    if (!attached_)
        return;
    SubscribeMessages(false);
    // The outline lies on the parent, round the bordered window: the parent repaints that
    // ring, now that its paints no longer bring the outline back.
    const HWND outlineParent = std::exchange(served_.outlineParent, nullptr);
    if (outlineParent != nullptr && IsWindow(outlineParent)) {
        if (const HWND bordered = served_.BorderedWindow();
            bordered != nullptr && IsWindow(bordered)) {
            const RECT ring = OutlineRing(bordered, outlineParent);
            RedrawWindow(outlineParent, &ring, nullptr, RDW_INVALIDATE | RDW_ERASE);
        }
    }
    if (IsWindow(served_.window)) {
        RedrawWindow(served_.window, nullptr, nullptr, RDW_INVALIDATE);
        served_.StopHoverTimer();
    }
    served_.controlWindow = nullptr;
}

void cVantrelEngine::SubscribeMessages(bool on) {
    if (served_.window == nullptr)
        return;
    const std::uint16_t groups = RowOf(served_.kind).subscriptions;
    for (const Subscription& subscription : kSubscriptions) {
        if ((subscription.group & groups) == 0)
            continue;
        const HWND target =
            SubscriptionWindow(served_.window, served_.outlineParent, subscription.on);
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

// --- Window procedure ----------------------------------------------------------------------

std::int32_t cVantrelEngine::MsgResponse() {
    // The engine draws after the control for WM_PAINT (the paint of a kind whose serving runs
    // it the engine consumes, see OnPaint), and also for the focus messages: a button draws its
    // focus rectangle straight onto the window when the focus comes or goes, inverting
    // whatever lies there, and the engine's border pass must come after it.
    // Asked once a control's own paint has run: a tab strip's WM_DRAWITEMs went through the
    // service, which now holds the last of them as the current message, yet the question is
    // about the paint.
    if (std::exchange(paintJustRun_, false))
        return services::Consume;
    const Serving* serving = served_.KindServing();
    switch (services::MSubclass::CurrentMessage()) {
    case WM_PAINT:
        return serving != nullptr && serving->ownPaint != nullptr ? services::Consume
                                                                  : services::PreProcess;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return services::PreProcess;
    case WM_DRAWITEM:
        // Within the control's own paint the items are the engine's to draw: the parent's
        // procedure has nothing to add to them.
        return served_.inOwnPaint ? services::Consume : services::PostProcess;
    default:
        return services::PostProcess;
    }
}

LRESULT cVantrelEngine::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    paintJustRun_ = false;
    if (message == WM_PAINT && hwnd != served_.window && hwnd == served_.outlineParent) {
        OnOutlineParentPaint();
        return 0;
    }

    const Serving* serving = served_.KindServing();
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
    case WM_DRAWITEM:
        if (serving != nullptr && serving->drawItem != nullptr) {
            // Copied: the structure belongs to the sender and the painter may send messages.
            DRAWITEMSTRUCT item{};
            if (lParam != 0)
                std::memcpy(&item, reinterpret_cast<const void*>(lParam), sizeof item);
            serving->drawItem(served_, item, wParam);
        }
        break;
    case WM_PRINTCLIENT:
        if (serving != nullptr && serving->printClient != nullptr)
            serving->printClient(served_);
        break;
    case WM_COMMAND:
        if (serving != nullptr && serving->command != nullptr)
            serving->command(served_, wParam, lParam);
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
        OnKey(message == WM_KEYDOWN, wParam);
        break;
    case WM_TIMER:
        OnTimer();
        break;
    case WM_MOUSEMOVE:
        if (serving != nullptr && serving->hover != nullptr)
            serving->hover->move(served_, lParam);
        break;
    case WM_LBUTTONDOWN:
        OnLButtonDown();
        break;
    case WM_LBUTTONUP:
        OnLButtonUp();
        break;
    case BM_SETCHECK:
    case WM_SETTEXT:
        served_.Invalidate();
        break;
    default:
        break;
    }
    return 0;
}

LRESULT cVantrelEngine::OnPaint(WPARAM wParam, LPARAM lParam) {
    const Serving* serving = served_.KindServing();
    if (serving == nullptr || serving->ownPaint == nullptr) {
        served_.DrawControl();
        return 0;
    }
    served_.inOwnPaint = true;
    const LRESULT result = serving->ownPaint(served_, wParam, lParam);
    served_.inOwnPaint = false;
    paintJustRun_ = true;
    return result;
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
    RedrawWindow(served_.window, &pixel, nullptr, RDW_INVALIDATE);
}

void cVantrelEngine::OnActivate(HWND other) {
    const Serving* serving = served_.KindServing();
    if (other == nullptr || serving == nullptr || serving->activate == nullptr)
        return;
    if (Functions::GetWindowClass(other).find(serving->activator) != std::wstring::npos)
        serving->activate(served_, other);
}

void cVantrelEngine::OnFocus(bool focused) {
    served_.focused = focused;
    served_.DrawControl();
}

void cVantrelEngine::OnEnable() {
    served_.state = served_.WindowEnabled() ? VisualState::Normal : VisualState::Disabled;
    served_.Invalidate();
}

void cVantrelEngine::OnKey(bool down, WPARAM wParam) {
    if (served_.pressed == down)
        return; // auto-repeat
    served_.pressed = down;
    std::int16_t high = 0, low = 0;
    Functions::GetHiLoWord(static_cast<std::int32_t>(wParam), high, low);
    lastKey_ = static_cast<std::uint16_t>(low);
    if (lastKey_ == VK_SPACE)
        served_.Invalidate();
}

void cVantrelEngine::OnTimer() {
    const Serving* serving = served_.KindServing();
    if (serving == nullptr || serving->hover == nullptr)
        return;
    if (Functions::IsMouseOver(served_.window)) {
        serving->hover->tick(served_);
        return;
    }
    // The pointer has left.
    served_.StopHoverTimer();
    served_.over = false;
    served_.state = VisualState::Normal;
    serving->hover->leave(served_);
}

void cVantrelEngine::OnLButtonDown() {
    served_.pressed = true;
    served_.state = VisualState::Pressed;
    served_.Invalidate();
}

void cVantrelEngine::OnLButtonUp() {
    served_.pressed = false;
    served_.state = VisualState::Released;
    const Serving* serving = served_.KindServing();
    if (serving != nullptr && serving->hover != nullptr)
        serving->hover->release(served_);
}

} // namespace skin
