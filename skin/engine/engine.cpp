// The per-control engine: attachment, subscriptions, the window procedure with its state
// machine and hover timer, the hit tests, and the dispatch to the kinds' painting routes.
#include "skin/engine/engine.h"

#include "runtime/control.h"
#include "runtime/units.h"
#include "runtime/variant.h"
#include "services/service_error.h"
#include "skin/draw/functions.h"
#include "skin/draw/handles.h"
#include "skin/engine/pre_draw_buffers.h"

#include <commctrl.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace skin {

namespace {

// --- Kinds by window class ---------------------------------------------------------------------

struct ClassKind {
    std::wstring_view className;
    EngineKind kind;
};

constexpr ClassKind kClassKinds[] = {
    {L"AdodcWndClass", EngineKind::DataControl},
    {L"ThunderCheckBox", EngineKind::CheckBox},
    {L"ThunderRT6CheckBox", EngineKind::CheckBox},
    {L"ThunderComboBox", EngineKind::ComboBox},
    {L"ThunderRT6ComboBox", EngineKind::ComboBox},
    {L"ThunderDriveListBox", EngineKind::ComboBox},
    {L"ThunderRT6DriveListBox", EngineKind::ComboBox},
    {L"ThunderCommandButton", EngineKind::CommandButton},
    {L"ThunderRT6CommandButton", EngineKind::CommandButton},
    {L"Button", EngineKind::CommandButton},
    {L"ThunderFrame", EngineKind::Frame},
    {L"ThunderRT6Frame", EngineKind::Frame},
    {L"ComboBox", EngineKind::InnerComboBox},
    {L"ImageCombo20WndClass", EngineKind::InnerComboBox},
    {L"ListView20WndClass", EngineKind::ListViewHeader},
    {L"ThunderOptionButton", EngineKind::OptionButton},
    {L"ThunderRT6OptionButton", EngineKind::OptionButton},
    {L"ProgressBar20WndClass", EngineKind::ProgressBar},
    {L"Slider20WndClass", EngineKind::Slider},
    {L"StatusBar20WndClass", EngineKind::StatusBar},
    {L"ThunderListBox", EngineKind::ListBox},
    {L"ThunderRT6ListBox", EngineKind::ListBox},
    {L"ThunderDirListBox", EngineKind::ListBox},
    {L"ThunderRT6DirListBox", EngineKind::ListBox},
    {L"ThunderFileListBox", EngineKind::FileList},
    {L"ThunderRT6FileListBox", EngineKind::FileList},
    {L"TabStrip20WndClass", EngineKind::TabStrip},
    {L"TabStripWndClass", EngineKind::TabStrip},
    {L"ThunderTextBox", EngineKind::TextBox},
    {L"ThunderRT6TextBox", EngineKind::TextBox},
    {L"Edit", EngineKind::TextBox},
    {L"ThunderPictureBox", EngineKind::PictureBox},
    {L"ThunderPictureBoxDC", EngineKind::PictureBox},
    {L"ThunderRT6PictureBoxDC", EngineKind::PictureBox},
};

// --- Subscriptions -------------------------------------------------------------------------------

// A set of kinds as bits.
using KindSet = std::uint32_t;
constexpr KindSet Bit(EngineKind kind) {
    return KindSet{1} << static_cast<unsigned>(kind);
}
constexpr KindSet Kinds(std::initializer_list<EngineKind> kinds) {
    KindSet set = 0;
    for (EngineKind kind : kinds)
        set |= Bit(kind);
    return set;
}

// OutlineParent is the window the kind's outline is drawn on: the parent of the bordered window.
enum class On { Window, Parent, FirstChild, OutlineParent };

struct Subscription {
    UINT message;
    On on;
    KindSet kinds;
};

constexpr KindSet kEveryKind = ~KindSet{0};
constexpr KindSet kMouseKinds =
    Kinds({EngineKind::DataControl, EngineKind::CommandButton, EngineKind::CheckBox,
           EngineKind::ComboBox, EngineKind::InnerComboBox, EngineKind::ListViewHeader,
           EngineKind::OptionButton, EngineKind::Slider, EngineKind::TabStrip});
constexpr KindSet kKeyKinds =
    Kinds({EngineKind::CommandButton, EngineKind::CheckBox, EngineKind::OptionButton});
// The kinds outlined on their parent (PaintBorder).
constexpr KindSet kOutlinedKinds =
    Kinds({EngineKind::TextBox, EngineKind::PictureBox, EngineKind::ListBox, EngineKind::FileList,
           EngineKind::ListViewHeader});

// In the order they are made. Text boxes, list boxes, file lists, picture boxes, frames,
// progress bars and status bars get no mouse messages: they have no hot or pressed look.
constexpr Subscription kSubscriptions[] = {
    {WM_PAINT, On::Window, kEveryKind},
    {WM_PAINT, On::OutlineParent, kOutlinedKinds},
    {WM_ACTIVATE, On::Window, Kinds({EngineKind::MessageBoxOwner, EngineKind::CommonDialogOwner})},
    {WM_SETFOCUS, On::Window, Bit(EngineKind::CommandButton)},
    {WM_KILLFOCUS, On::Window, Bit(EngineKind::CommandButton)},
    {WM_KEYDOWN, On::Window, kKeyKinds},
    {WM_KEYUP, On::Window, kKeyKinds},
    {WM_DRAWITEM, On::Parent, Bit(EngineKind::TabStrip)},
    {WM_PRINTCLIENT, On::Window, Bit(EngineKind::TabStrip)},
    {WM_MOUSEMOVE, On::Window, kMouseKinds},
    {WM_TIMER, On::Window, kMouseKinds},
    {WM_LBUTTONDOWN, On::Window, kMouseKinds},
    {WM_LBUTTONUP, On::Window, kMouseKinds},
    {WM_ENABLE, On::Window,
     Kinds({EngineKind::PictureBox, EngineKind::CommandButton, EngineKind::CheckBox,
            EngineKind::InnerComboBox, EngineKind::OptionButton})},
    {WM_COMMAND, On::Parent, Bit(EngineKind::ComboBox)},
    {WM_COMMAND, On::FirstChild, Bit(EngineKind::InnerComboBox)},
    // A system button draws itself at once, outside WM_PAINT, when its check or its text is
    // set, over the skin; these ask for a paint that puts the skin back.
    {BM_SETCHECK, On::Window, Kinds({EngineKind::CheckBox, EngineKind::OptionButton})},
    {WM_SETTEXT, On::Window, kKeyKinds},
};

HWND SubscriptionWindow(HWND window, HWND outlineParent, On on) {
    switch (on) {
    case On::Window:
        return window;
    case On::Parent:
        return GetParent(window);
    case On::FirstChild:
        return GetWindow(window, GW_CHILD);
    case On::OutlineParent:
        return outlineParent;
    }
    return nullptr;
}

// The first child of `parent` of class `className` whose title is `title` (any when null).
HWND FindChild(HWND parent, const wchar_t* className, const wchar_t* title) {
    return FindWindowExW(parent, nullptr, className, title);
}

// Rounds to the nearest integer, an exact half going to the even neighbour.
std::int32_t RoundHalfEven(double value) {
    return static_cast<std::int32_t>(std::nearbyint(value));
}

// Client position of a mouse message, signed.
POINT MousePoint(LPARAM lParam) {
    return POINT{static_cast<std::int16_t>(LOWORD(lParam)),
                 static_cast<std::int16_t>(HIWORD(lParam))};
}

double AsNumber(const std::optional<runtime::Variant>& value) {
    if (!value)
        return 0;
    if (const auto* d = std::get_if<double>(&*value))
        return *d;
    return runtime::AsInt32(*value);
}

bool CursorIn(const RECT& rect) {
    POINT cursor{};
    GetCursorPos(&cursor);
    return PtInRect(&rect, cursor) != FALSE;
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

EngineKind cVantrelEngine::KindOfClass(std::wstring_view className) noexcept {
    for (const ClassKind& entry : kClassKinds)
        if (entry.className == className)
            return entry.kind;
    return EngineKind::None;
}

// --- Attachment ------------------------------------------------------------------------------

void cVantrelEngine::Attach(runtime::Control& control) {
    DetachWindow();
    kind_ = EngineKind::None;

    // The data control's window is the child of its container at the control's top-left
    // corner, taken in the container's client pixels whatever the form's scale units.
    HWND window = nullptr;
    if (control.TypeName() == L"Adodc") {
        const HWND parent = control.hWnd() != nullptr ? GetParent(control.hWnd()) : nullptr;
        const RECT bounds = control.PixelBounds();
        if (parent != nullptr)
            window = ChildWindowFromPoint(parent, POINT{bounds.left, bounds.top});
        if (window == parent)
            window = nullptr;
    } else {
        window = control.hWnd();
    }
    if (window == nullptr)
        return;
    controlWindow_ = control.hWnd();

    const EngineKind kind = KindOfClass(Functions::GetWindowClass(window));
    HWND served = window;
    switch (kind) {
    case EngineKind::DataControl:
        hotDataButton_ = -1;
        Functions::RemoveBorders(window);
        break;
    case EngineKind::CheckBox:
    case EngineKind::ComboBox:
    case EngineKind::CommandButton:
    case EngineKind::OptionButton:
    case EngineKind::Slider:
    case EngineKind::StatusBar:
        break;
    case EngineKind::Frame:
        if (runtime::AsInt32(control.Property(L"BorderStyle").value_or(runtime::Variant{}), 1) == 0)
            return;
        break;
    case EngineKind::InnerComboBox:
        served = FindChild(window, L"ComboBox", nullptr);
        break;
    case EngineKind::ListViewHeader:
        if (ideSubClass_)
            return;
        Functions::RemoveBorders(window);
        served = FindChild(window, L"msvb_lib_header", L"");
        break;
    case EngineKind::ProgressBar:
        // The control paints itself all white; the painter draws the bar. The system progress
        // bar gives itself a static edge when it is created, which would stay round the
        // painter's frame (drawn from the window's corner at the client's size): it goes too.
        SetWindowLongPtrW(window, GWL_EXSTYLE,
                          GetWindowLongPtrW(window, GWL_EXSTYLE) &
                              ~static_cast<LONG_PTR>(WS_EX_STATICEDGE));
        Functions::RemoveBorders(window);
        SendMessageW(window, CCM_SETBKCOLOR, 0, 0xFFFFFF);
        SendMessageW(window, PBM_SETBARCOLOR, 0, 0xFFFFFF);
        break;
    case EngineKind::ListBox:
    case EngineKind::FileList:
    case EngineKind::TextBox:
    case EngineKind::PictureBox:
        Functions::RemoveBorders(window);
        break;
    case EngineKind::TabStrip:
        SetWindowLongPtrW(window, GWL_STYLE,
                          GetWindowLongPtrW(window, GWL_STYLE) | TCS_OWNERDRAWFIXED);
        break;
    default:
        return;
    }
    kind_ = kind;
    AttachWindow(served);
}

void cVantrelEngine::AttachWindow(HWND window) {
    window_ = window;
    if (window == nullptr || !IsWindow(window))
        return;
    attached_ = true;
    // Kept rather than looked up again on detach: the bordered window may be moved to another
    // parent meanwhile, and the subscription must be withdrawn where it was made.
    if ((kOutlinedKinds & Bit(kind_)) != 0) {
        const HWND bordered = BorderedWindow();
        outlineParent_ = bordered != nullptr ? GetParent(bordered) : nullptr;
    }
    SubscribeMessages(true);
}

void cVantrelEngine::DetachWindow() {
    if (!attached_)
        return;
    SubscribeMessages(false);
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
    for (const Subscription& row : kSubscriptions) {
        if ((row.kinds & Bit(kind_)) == 0)
            continue;
        const HWND target = SubscriptionWindow(window_, outlineParent_, row.on);
        if (target == nullptr)
            continue;
        if (on) {
            // A refused subscription only loses that message.
            try {
                services::MSubclass::AttachMessage(this, target, row.message);
            } catch (const services::ServiceError&) {
            }
        } else {
            services::MSubclass::DetachMessage(this, target, row.message);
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
    switch (services::MSubclass::CurrentMessage()) {
    case WM_PAINT:
        return kind_ == EngineKind::CommandButton ? services::Consume : services::PreProcess;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return services::PreProcess;
    default:
        return services::PostProcess;
    }
}

LRESULT cVantrelEngine::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A progress bar subscribes WM_PAINT only: it is drawn once per paint, here.
    if (kind_ == EngineKind::ProgressBar)
        DrawControl();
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
        OnMouseMove(lParam);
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
    if (kind_ == EngineKind::CommandButton) {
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
    if (kind_ != EngineKind::ProgressBar)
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
    const std::wstring className = Functions::GetWindowClass(other);
    if (kind_ == EngineKind::MessageBoxOwner && className.find(L"#32770") != std::wstring::npos)
        SkinDialogChildren(other);
    else if (kind_ == EngineKind::CommonDialogOwner &&
             className.find(L"NewHelpClass") != std::wstring::npos)
        ArmDialogHook();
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
    if (Functions::IsMouseOver(window_)) {
        if (kind_ == EngineKind::Slider) {
            OnSliderTick();
            return;
        }
        over_ = true;
        if (state_ != VisualState::Pressed) {
            if (kind_ != EngineKind::ComboBox && kind_ != EngineKind::InnerComboBox)
                state_ = VisualState::Hot;
            else if (!IsDroppedDown())
                state_ = VisualState::Hot;
        }
        if (kind_ == EngineKind::DataControl && state_ != lastDrawnState_) {
            lastDrawnState_ = state_;
            DrawControl();
        }
        return;
    }

    // The pointer has left.
    if (kind_ == EngineKind::TabStrip)
        cleanTab_ = true;
    if (kind_ == EngineKind::DataControl)
        hotDataButton_ = -1;
    StopHoverTimer();
    over_ = false;
    state_ = VisualState::Normal;
    if (kind_ == EngineKind::CommandButton)
        EndPreDraw();
    else
        DrawControl(); // a tab strip is drawn once with its hot highlight cleaned away
    if (kind_ == EngineKind::TabStrip) {
        const auto selected = static_cast<std::int16_t>(SendMessageW(window_, TCM_GETCURSEL, 0, 0));
        currentTab_ = selected;
        lastTab_ = selected;
    }
    hotHeaderItem_ = -1;
    cleanTab_ = false;
}

void cVantrelEngine::OnSliderTick() {
    // A slider is over, and hot, while the pointer is over its thumb, not merely over the
    // window: a tick that called the whole window "over" would keep the next move onto the
    // thumb from showing it hot. A thumb that came under the pointer or left it without a move
    // (the value changed by the keyboard) is drawn again.
    if (state_ == VisualState::Pressed)
        return;
    const bool onThumb = IsOverThumb();
    const VisualState state = onThumb ? VisualState::Hot : VisualState::Normal;
    over_ = onThumb;
    if (state == state_)
        return;
    state_ = state;
    DrawControl();
}

void cVantrelEngine::OnMouseMove(LPARAM lParam) {
    switch (kind_) {
    case EngineKind::CommandButton:
    case EngineKind::CheckBox:
    case EngineKind::OptionButton:
        if (Functions::IsMouseOver(window_)) {
            if (!over_) {
                over_ = true;
                Invalidate();
                StartHoverTimer();
            }
        } else if (over_) {
            Invalidate();
            over_ = false;
        }
        break;
    case EngineKind::DataControl: {
        const runtime::Control* control = LiveControl();
        const bool enabled =
            control != nullptr &&
            runtime::AsBool(control->Property(L"Enabled").value_or(runtime::Variant{}));
        if (enabled && HitTestDataButtons()) {
            StartHoverTimer();
            DrawControl();
        }
        break;
    }
    case EngineKind::Slider: {
        const bool onThumb = IsOverThumb();
        if (onThumb && !over_ && !pressed_) {
            state_ = VisualState::Hot;
            over_ = true;
            DrawControl();
            // The pointer may leave the slider straight from the thumb, and then no move off
            // the thumb reaches the slider: the hover timer's tick puts the thumb back.
            StartHoverTimer();
        }
        if (!onThumb && over_ && !pressed_) {
            state_ = VisualState::Normal;
            over_ = false;
            DrawControl();
        }
        break;
    }
    case EngineKind::ListViewHeader:
        if (state_ == VisualState::Pressed || !HitTestHeader(lParam))
            break;
        state_ = VisualState::Hot;
        DrawControl();
        StartHoverTimer();
        break;
    case EngineKind::ComboBox:
    case EngineKind::InnerComboBox:
        if (!Functions::IsMouseOver(window_)) {
            // The drop-down list has the capture and another window is under the cursor.
            state_ = VisualState::Pressed;
        } else if (!over_) {
            over_ = true;
            state_ = VisualState::Hot;
            DrawControl();
            StartHoverTimer();
        }
        break;
    case EngineKind::TabStrip:
        if (HitTestTab(lParam))
            DrawControl();
        StartHoverTimer();
        break;
    default:
        break;
    }
}

void cVantrelEngine::OnLButtonDown() {
    pressed_ = true;
    state_ = VisualState::Pressed;
    Invalidate();
}

void cVantrelEngine::OnLButtonUp() {
    pressed_ = false;
    state_ = VisualState::Released;
    switch (kind_) {
    case EngineKind::Slider:
        state_ = IsOverThumb() ? VisualState::Hot : VisualState::Normal;
        break;
    case EngineKind::DataControl:
        lastDrawnState_ = VisualState::Disabled;
        StartHoverTimer();
        break;
    case EngineKind::OptionButton:
        // A click may have cleared the other option buttons of the same container.
        if (Functions::IsMouseOver(window_))
            EnumChildWindows(GetParent(window_), &Functions::RedrawOptionButtons, 0);
        else
            DrawControl();
        break;
    case EngineKind::TabStrip:
        break;
    default:
        Invalidate();
        break;
    }
    hotHeaderItem_ = -1;
}

void cVantrelEngine::Invalidate() const {
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE);
}

void cVantrelEngine::StartHoverTimer() const {
    SetTimer(window_, kHoverTimerId, kHoverTimerPeriodMs, nullptr);
}

void cVantrelEngine::StopHoverTimer() const {
    KillTimer(window_, kHoverTimerId);
}

// --- Hit tests -------------------------------------------------------------------------------

bool cVantrelEngine::HitTestTab(LPARAM lParam) {
    TCHITTESTINFO info{};
    info.pt = MousePoint(lParam);
    const auto tab = static_cast<std::int16_t>(
        SendMessageW(window_, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    if (tab == currentTab_)
        return false;
    lastTab_ = currentTab_;
    currentTab_ = tab;
    return true;
}

bool cVantrelEngine::HitTestHeader(LPARAM lParam) {
    HDHITTESTINFO info{};
    info.pt = MousePoint(lParam);
    SendMessageW(window_, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
    const std::int32_t item = info.iItem;
    SendMessageW(window_, HDM_GETITEMRECT, static_cast<WPARAM>(item),
                 reinterpret_cast<LPARAM>(&hotHeaderRect_));
    if (item == hotHeaderItem_)
        return false;
    hotHeaderItem_ = item;
    return true;
}

bool cVantrelEngine::IsOverThumb() const {
    RECT thumb{};
    SendMessageW(window_, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    RECT window{};
    GetWindowRect(window_, &window);
    OffsetRect(&thumb, window.left, window.top);
    return CursorIn(thumb);
}

bool cVantrelEngine::HitTestDataButtons() {
    RECT window{};
    GetWindowRect(window_, &window);
    const LONG l = window.left, t = window.top, r = window.right, b = window.bottom;
    struct Area {
        LONG left, right;
        std::int16_t button;
    };
    // The caption area first; the one-pixel gaps between the buttons belong to no area.
    const Area areas[] = {
        {l + 41, r - 42, -1}, {l, l + 20, 0}, {l + 21, l + 40, 1},
        {r - 41, r - 22, 2},  {r - 21, r, 3},
    };
    for (const Area& area : areas) {
        if (area.button != hotDataButton_ && CursorIn(RECT{area.left, t, area.right, b})) {
            hotDataButton_ = area.button;
            return true;
        }
    }
    return false;
}

bool cVantrelEngine::IsDroppedDown() const {
    return SendMessageW(window_, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void cVantrelEngine::FillTabPage() const {
    RECT page{};
    GetClientRect(window_, &page);
    page.top = 0;
    if (const runtime::Control* control = LiveControl()) {
        const double rowHeight = std::fabs(AsNumber(control->Property(L"ClientTop")) -
                                           AsNumber(control->Property(L"Top")));
        switch (activeScaleMode_) {
        case 1: // twips
            page.top = RoundHalfEven(rowHeight / (runtime::kTwipsPerInch / runtime::ScreenDpiY()));
            break;
        case 2: // points
            page.top = RoundHalfEven(rowHeight * 100 / 75);
            break;
        case 3: // pixels
            page.top = RoundHalfEven(rowHeight);
            break;
        default:
            break;
        }
    }
    const UniqueWindowDC dc = GetWindowDCGuard(window_);
    Functions::FillRectColor(page, 0xFFFFFF, dc.get());
}

// --- Drawing -------------------------------------------------------------------------------

void cVantrelEngine::DrawControl() {
    if (window_ == nullptr)
        return;
    switch (kind_) {
    case EngineKind::ComboBox:
    case EngineKind::InnerComboBox:
        PaintComboBox();
        break;
    case EngineKind::DataControl:
        PaintDataControl();
        break;
    case EngineKind::CommandButton:
        PaintButton();
        break;
    case EngineKind::TextBox:
    case EngineKind::PictureBox:
    case EngineKind::ListBox:
    case EngineKind::FileList:
        PaintBorder();
        break;
    case EngineKind::ProgressBar:
        PaintProgressBar();
        break;
    case EngineKind::TabStrip:
        PaintTabStrip();
        break;
    case EngineKind::CheckBox:
        PaintCheckBox();
        break;
    case EngineKind::OptionButton:
        PaintOptionButton();
        break;
    case EngineKind::StatusBar:
        PaintStatusBar();
        break;
    case EngineKind::Slider:
        PaintSlider();
        break;
    case EngineKind::ListViewHeader:
        PaintBorder();
        PaintListViewHeader();
        break;
    case EngineKind::Frame:
        PaintFrame();
        break;
    case EngineKind::None:
    case EngineKind::MessageBoxOwner:
    case EngineKind::CommonDialogOwner:
        break;
    }
}

} // namespace skin
