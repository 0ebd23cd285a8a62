// Forms and the message loop.
#include "runtime/form.h"

#include "runtime/control.h"
#include "runtime/property_bag.h"
#include "runtime/units.h"

namespace runtime {

namespace {

int loadedForms = 0;

DWORD StyleOf(runtime::BorderStyle border) {
    return border == runtime::BorderStyle::None
               ? WS_POPUP | WS_CLIPCHILDREN
               : WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
}

} // namespace

Form::Form(std::wstring name) : name_(std::move(name)) {}

Form::~Form() {
    if (Window()) {
        // The object goes first: the window must not call back into it while it is destroyed.
        WindowDestroyed();
        --loadedForms;
        DestroyBoundWindow();
    }
    for (Control* c : controls_) {
        c->listedOn_ = nullptr;
    }
}

Form* Form::FromHandle(HWND window) noexcept {
    WindowBase* object = FromWindow(window);
    return object ? object->AsForm() : nullptr;
}

int Form::LoadedForms() noexcept {
    return loadedForms;
}

Control* Form::Find(std::wstring_view name) const {
    for (Control* c : controls_) {
        if (SameName(c->Name(), name)) {
            return c;
        }
    }
    return nullptr;
}

void Form::Unlist(Control* control) noexcept {
    std::erase(controls_, control);
}

Object* Form::Item(std::int32_t index) const {
    if (index < 1 || index > Count()) {
        return nullptr;
    }
    return controls_[static_cast<size_t>(index - 1)];
}

void Form::Load() {
    if (Window()) {
        return;
    }
    const DWORD style = StyleOf(BorderStyle);
    const DWORD exStyle = ShowInTaskbar ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW;
    RECT frame{0, 0, TwipsToPixelsX(ClientWidth), TwipsToPixelsY(ClientHeight)};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Centred on the owner; a form shown without one is centred on the screen.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    HWND window = CreateWindowOf(ControlKind::Form, DesignTime, exStyle, Caption.c_str(), style,
                                 RECT{x, y, x + width, y + height}, nullptr, nullptr);
    if (!window) {
        return;
    }
    if (Icon) {
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Icon));
    }
    if (SmallIcon || Icon) {
        SendMessageW(window, WM_SETICON, ICON_SMALL,
                     reinterpret_cast<LPARAM>(SmallIcon ? SmallIcon : Icon));
    }
    CreateControlWindows();
    Raise(window, OnLoad);
}

void Form::Show() {
    Load();
    if (!Window()) {
        return;
    }
    ShowWindow(Window(), SW_SHOW);
    FocusFirstControl();
    UpdateWindow(Window());
}

void Form::Hide() {
    if (Window()) {
        ShowWindow(Window(), SW_HIDE);
    }
}

void Form::Refresh() {
    if (Window()) {
        RedrawWindow(Window(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
}

void Form::Unload() {
    HWND window = Window();
    if (!window || unloading_) {
        return;
    }
    unloading_ = true;
    Raise(window, OnUnload);
    DestroyWindow(window);
    unloading_ = false;
}

void Form::FocusFirstControl() {
    // The children are stacked in tab order.
    for (HWND child = GetWindow(Window(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) {
            SetFocus(child);
            return;
        }
    }
    SetFocus(Window());
}

void Form::OnBound() {
    SetWindow(BoundWindow());
    ++loadedForms;
}

void Form::OnUnbound() {
    WindowDestroyed();
    savedFocus_ = nullptr;
    if (--loadedForms == 0) {
        PostQuitMessage(0);
    }
}

bool Form::OnClose() {
    Unload();
    return true;
}

bool Form::OnActivate(WORD state, HWND) {
    HWND window = Window();
    // Give the focus back to the control that had it when the form was left.
    if (state == WA_INACTIVE) {
        HWND focus = GetFocus();
        savedFocus_ = focus && IsChild(window, focus) ? focus : nullptr;
        return false;
    }
    if (savedFocus_ && IsWindow(savedFocus_) && IsChild(window, savedFocus_)) {
        SetFocus(savedFocus_);
        return true;
    }
    return false;
}

std::optional<Variant> Form::Property(std::wstring_view name) const {
    const auto number = [](double v) { return Variant(v); };
    if (SameName(name, L"Name"))
        return Variant(name_);
    if (SameName(name, L"Caption")) {
        if (HWND window = Window()) {
            wchar_t text[256];
            GetWindowTextW(window, text, 256);
            return Variant(std::wstring(text));
        }
        return Variant(Caption);
    }
    if (SameName(name, L"hWnd"))
        return Variant(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(Window())));
    if (SameName(name, L"ScaleMode"))
        return Variant(ScaleModeNumber());
    if (SameName(name, L"ScaleWidth"))
        return number(ScaleWidth());
    if (SameName(name, L"ScaleHeight"))
        return number(ScaleHeight());
    if (SameName(name, L"ScaleLeft"))
        return number(ScaleLeft());
    if (SameName(name, L"ScaleTop"))
        return number(ScaleTop());
    if (SameName(name, L"BackColor"))
        return Variant(static_cast<std::int32_t>(BackColor()));
    if (SameName(name, L"Visible"))
        return Variant(Window() && IsWindowVisible(Window()) != FALSE);
    if (SameName(name, L"Enabled"))
        return Variant(!Window() || IsWindowEnabled(Window()) != FALSE);
    if (SameName(name, L"Font"))
        return Variant(Font());
    if (name.size() > 4 && SameName(name.substr(0, 4), L"Font") && Font())
        return Font()->Property(name.substr(4));
    // The window's outer rectangle, in twips as a form reports it.
    RECT r{};
    if (Window()) {
        GetWindowRect(Window(), &r);
    }
    if (SameName(name, L"Left"))
        return number(PixelsToTwipsX(r.left));
    if (SameName(name, L"Top"))
        return number(PixelsToTwipsY(r.top));
    if (SameName(name, L"Width"))
        return number(PixelsToTwipsX(r.right - r.left));
    if (SameName(name, L"Height"))
        return number(PixelsToTwipsY(r.bottom - r.top));
    return std::nullopt;
}

bool Form::SetProperty(std::wstring_view name, const Variant& value) {
    if (SameName(name, L"ScaleMode")) {
        const std::int32_t mode = AsInt32(value, ScaleModeNumber());
        if (mode < 0 || mode > 7) {
            return false;
        }
        SetScaleMode(static_cast<runtime::ScaleMode>(mode));
        return true;
    }
    if (SameName(name, L"Caption")) {
        Caption = AsString(value);
        if (Window()) {
            SetWindowTextW(Window(), Caption.c_str());
        }
        return true;
    }
    if (SameName(name, L"BackColor")) {
        SetBackColor(static_cast<OleColor>(AsInt32(value)));
        return true;
    }
    if (SameName(name, L"Visible")) {
        if (AsBool(value)) {
            Load();
            if (Window()) {
                ShowWindow(Window(), SW_SHOW);
            }
        } else {
            Hide();
        }
        return true;
    }
    if (SameName(name, L"Font")) {
        FontRef font = AsFont(value);
        if (!font) {
            return false;
        }
        SetFont(std::move(font));
        return true;
    }
    return false;
}

namespace {

// Tab and Shift+Tab move the focus among a form's controls in tab order.
bool HandleTab(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB || !msg.hwnd) {
        return false;
    }
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    if (!Form::FromHandle(root)) {
        return false;
    }
    const bool back = GetKeyState(VK_SHIFT) < 0;
    HWND next = GetNextDlgTabItem(root, GetFocus() == root ? nullptr : GetFocus(), back);
    if (next) {
        SetFocus(next);
    }
    return true;
}

} // namespace

int RunMessageLoop() {
    MSG msg{};
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) != 0 && got != -1) {
        if (HandleTab(msg)) {
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return got == 0 ? static_cast<int>(msg.wParam) : 1;
}

} // namespace runtime
