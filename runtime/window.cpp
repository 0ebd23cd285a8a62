// The window base: the trampoline, the lookup, the message switch and the routing of child
// notifications to the controls they concern.
#include "runtime/window.h"

#include "runtime/container.h"
#include "runtime/control.h"

#include <commctrl.h>

#include <array>
#include <utility>

namespace runtime {

namespace {

// The window property that leads from a window back to its object, as an atom: looked up for
// every message, and an atom saves the string comparison.
ATOM PropertyAtom() noexcept {
    // The atom is added once, on first use, and kept for the process; Bind, AdoptWindow, Unbind
    // and FromWindow all use this same name.
    static const ATOM atom = GlobalAddAtomW(L"Tarnvik.Window");
    return atom;
}

const wchar_t* PropertyName() noexcept {
    // MAKEINTATOM turns the atom into the pointer form of a name that GetPropW, SetPropW and
    // RemovePropW accept.
    return MAKEINTATOM(PropertyAtom());
}

} // namespace

WindowBase* WindowBase::FromWindow(HWND window) noexcept {
    // A window never bound, or already unbound, has no such property, so GetPropW gives null and
    // foreign windows map to null.
    return window ? static_cast<WindowBase*>(GetPropW(window, PropertyName())) : nullptr;
}

WindowBase::~WindowBase() {
    DestroyBoundWindow();
}

template <ControlKind K>
LRESULT CALLBACK WindowBase::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // lpCreateParams is the `this` that CreateWindowOf and CreateOwnWindow pass to
    // CreateWindowExW; binding here lets FromWindow find the object for this and every later
    // message.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (auto* self = static_cast<WindowBase*>(create->lpCreateParams)) {
            self->Bind(window);
        }
    }
    if (WindowBase* self = FromWindow(window)) {
        return self->HandleMessage(message, wParam, lParam);
    }
    // Before WM_NCCREATE (WM_GETMINMAXINFO comes first) and after the object let go.
    if constexpr (K == ControlKind::None) {
        return DefWindowProcW(window, message, wParam, lParam);
    } else {
        // The kind is a template argument, so the system base procedure is known even before an
        // object is bound.
        return CallWindowProcW(BaseProcedure(K), window, message, wParam, lParam);
    }
}

WNDPROC WindowBase::ProcedureOf(ControlKind kind) noexcept {
    // Builds one Procedure instantiation per kind index, 0 up to kClassKindCount - 1, at compile
    // time; `kind` must lie in that range, as the table is indexed without a check.
    static constexpr auto table = []<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<WNDPROC, sizeof...(I)>{&Procedure<static_cast<ControlKind>(I)>...};
    }
    (std::make_index_sequence<kClassKindCount>{});
    return table[static_cast<std::size_t>(kind)];
}

WNDPROC WindowBase::EnsureClass(ControlKind kind, bool designTime) noexcept {
    return RegisterKindClass(kind, designTime, ProcedureOf(kind));
}

HWND WindowBase::CreateWindowOf(ControlKind kind, bool designTime, DWORD exStyle,
                                const wchar_t* text, DWORD style, const RECT& bounds, HWND parent,
                                HMENU menuOrId) {
    // A second window for a bound object is refused; kind_ is set before CreateWindowExW because
    // Bind, called from WM_NCCREATE inside that call, reads it to choose base_.
    if (window_ || !EnsureClass(kind, designTime)) {
        return nullptr;
    }
    kind_ = kind;
    // Width and height come from the rectangle, e.g. left 10 and right 110 give width 100.
    return CreateWindowExW(exStyle, ClassName(kind, designTime), text, style, bounds.left,
                           bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                           parent, menuOrId, GetModuleHandleW(nullptr), this);
}

HWND WindowBase::CreateOwnWindow(const wchar_t* className, HBRUSH background, DWORD exStyle,
                                 const wchar_t* text, DWORD style, const RECT& bounds,
                                 HWND parent) {
    if (window_) {
        return nullptr;
    }
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // The class is registered only when this module does not know the name yet, so `background`
    // takes effect only on the first call for a given className.
    if (!GetClassInfoExW(instance, className, &wc)) {
        wc.cbSize = sizeof wc;
        // CS_DBLCLKS makes the double-click messages arrive, which HandleMessage routes to
        // OnMouse.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &Procedure<ControlKind::None>;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = background;
        wc.lpszClassName = className;
        if (!RegisterClassExW(&wc)) {
            return nullptr;
        }
    }
    // With kind None, Bind leaves base_ null and Forward falls back to DefWindowProcW.
    kind_ = ControlKind::None;
    return CreateWindowExW(exStyle, className, text, style, bounds.left, bounds.top,
                           bounds.right - bounds.left, bounds.bottom - bounds.top, parent, nullptr,
                           instance, this);
}

void WindowBase::Bind(HWND window) noexcept {
    window_ = window;
    base_ = kind_ == ControlKind::None ? nullptr : BaseProcedure(kind_); // null: DefWindowProcW
    SetPropW(window, PropertyName(), this);
    // OnBound runs from WM_NCCREATE, before CreateWindowExW has returned to the creator.
    OnBound();
}

void WindowBase::AdoptWindow(HWND window) noexcept {
    if (window_ || !window) {
        return;
    }
    window_ = window;
    // The window keeps its own procedure, so its messages do not pass through HandleMessage; base_
    // records that procedure so Forward calls it directly, and OnBound is not called.
    base_ = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
    SetPropW(window, PropertyName(), this);
}

void WindowBase::Unbind() noexcept {
    if (window_) {
        // After the property is gone, FromWindow returns null and the trampoline sends messages
        // straight to the base procedure.
        RemovePropW(window_, PropertyName());
        window_ = nullptr;
    }
}

void WindowBase::DestroyBoundWindow() noexcept {
    // window_ is copied because Unbind clears it; as the window is unbound first, its WM_NCDESTROY
    // never reaches HandleMessage, so OnUnbound is not called on this path.
    if (HWND window = window_) {
        Unbind();
        DestroyWindow(window);
    }
}

LRESULT WindowBase::Forward(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = window_;
    return base_ ? CallWindowProcW(base_, window, message, wParam, lParam)
                 : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT WindowBase::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    switch (message) {
    case WM_ERASEBKGND:
        if (OnEraseBackground(reinterpret_cast<HDC>(wParam))) {
            return 1;
        }
        break;
    case WM_PAINT:
        if (OnPaint(nullptr)) {
            return 0;
        }
        break;
    case WM_PRINTCLIENT:
        if (OnPaint(reinterpret_cast<HDC>(wParam))) {
            return 0;
        }
        break;
    case WM_SIZE:
        OnSize(LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_CLOSE:
        if (OnClose()) {
            return 0;
        }
        break;
    case WM_ACTIVATE:
        if (OnActivate(LOWORD(wParam), reinterpret_cast<HWND>(lParam))) {
            return 0;
        }
        break;
    case WM_SETFOCUS:
        if (OnSetFocus(reinterpret_cast<HWND>(wParam))) {
            return 0;
        }
        break;
    case WM_KILLFOCUS:
        // OnSize, OnKillFocus and OnEnable only observe: their messages always go on to the base
        // procedure.
        OnKillFocus(reinterpret_cast<HWND>(wParam));
        break;
    case WM_ENABLE:
        OnEnable(wParam != 0);
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        if (OnKey(message, wParam, lParam)) {
            return 0;
        }
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_CAPTURECHANGED:
        if (OnMouse(message, wParam, lParam)) {
            return 0;
        }
        break;
    case WM_TIMER:
        if (OnTimer(wParam)) {
            return 0;
        }
        break;
    case WM_NCHITTEST:
        // Screen coordinates are signed 16-bit values, so the cast through short keeps them
        // negative on screens left of or above the primary, e.g. a low word of 0xFFF6 gives x =
        // -10.
        if (OnHitTest(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))},
                      result)) {
            return result;
        }
        break;
    case WM_GETDLGCODE:
        if (OnGetDlgCode(result)) {
            return result;
        }
        break;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // Each notification is offered first to the run-time control it came from, then to
        // OnNotify or OnCommand for child windows that are no such control, and then, for colour
        // messages, to OnCtlColor.
        if (Reflect(message, wParam, lParam, result)) {
            return result;
        }
        if (message == WM_NOTIFY && lParam && OnNotify(*reinterpret_cast<NMHDR*>(lParam), result)) {
            return result;
        }
        if (message == WM_COMMAND &&
            OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam))) {
            return 0;
        }
        // This range holds exactly the WM_CTLCOLOR* cases; WM_COMMAND, WM_NOTIFY, WM_DRAWITEM and
        // the scroll messages lie outside it.
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
            HBRUSH brush = nullptr;
            if (OnCtlColor(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam),
                           brush)) {
                return reinterpret_cast<LRESULT>(brush);
            }
        }
        break;
    case WM_NCDESTROY: {
        // OnUnbound runs while the object is still bound; the base procedure then does its own
        // clean-up, and only afterwards is the property removed.
        OnUnbound();
        result = Forward(message, wParam, lParam);
        Unbind();
        return result;
    }
    default:
        break;
    }
    return Forward(message, wParam, lParam);
}

bool WindowBase::Reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (message) {
    case WM_COMMAND: {
        // For WM_COMMAND, lParam is the sending child and the high word of wParam is its
        // notification code.
        Control* c = Control::FromHandle(reinterpret_cast<HWND>(lParam));
        return c && c->OnReflectedCommand(HIWORD(wParam));
    }
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        Control* c = header ? Control::FromHandle(header->hwndFrom) : nullptr;
        return c && c->OnReflectedNotify(*header, result);
    }
    case WM_DRAWITEM: {
        // Found by the item's window, not by wParam: a tab control sends its own identifier,
        // which may be 0.
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        Control* c = item ? Control::FromHandle(item->hwndItem) : nullptr;
        if (c && c->OnReflectedDrawItem(*item)) {
            // TRUE tells the sender that the item was drawn.
            result = TRUE;
            return true;
        }
        return false;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
        Control* c = Control::FromHandle(reinterpret_cast<HWND>(lParam));
        // The low word of wParam is the scroll request and the high word is the thumb position.
        return c && c->OnReflectedScroll(message, LOWORD(wParam), HIWORD(wParam));
    }
    // HandleMessage calls Reflect only for the listed messages, so this branch sees only the
    // WM_CTLCOLOR* ones.
    default: { // WM_CTLCOLOR*
        Control* c = Control::FromHandle(reinterpret_cast<HWND>(lParam));
        HBRUSH brush = nullptr;
        if (c && c->OnReflectedCtlColor(message, reinterpret_cast<HDC>(wParam), brush)) {
            result = reinterpret_cast<LRESULT>(brush);
            return true;
        }
        return false;
    }
    }
}

bool WindowBase::OnEraseBackground(HDC) {
    // A container paints everything in WM_PAINT, off screen, so nothing flickers.
    return AsContainer() != nullptr;
}

bool WindowBase::OnPaint(HDC dc) {
    Container* container = AsContainer();
    if (!container) {
        return false;
    }
    container->PaintWindow(dc);
    return true;
}

bool WindowBase::OnKey(UINT, WPARAM, LPARAM) {
    return false;
}

bool WindowBase::OnMouse(UINT message, WPARAM keys, LPARAM position) {
    Container* container = AsContainer();
    return container && container->RouteMouse(message, keys, position);
}

bool WindowBase::OnTimer(UINT_PTR id) {
    Container* container = AsContainer();
    // A Timer control calls SetTimer on its container's window without a callback, so its ticks
    // arrive here as WM_TIMER carrying the identifier it passed.
    return container && container->RouteTimer(id);
}

} // namespace runtime
