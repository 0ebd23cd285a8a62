// Forms and the message loop.
#include "runtime/form.h"

#include "runtime/control.h"
#include "runtime/text.h"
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

// The object is detached from its window before the window is destroyed, and the count drops here
// directly without the zero check that OnUnbound makes, so this path posts no quit message.
Form::~Form() {
    if (Window()) {
        // The object goes first: the window must not call back into it while it is destroyed.
        WindowDestroyed();
        --loadedForms;
        DestroyBoundWindow();
    }
    // Each control that outlives the form stops pointing at it, so it does not later unlist itself
    // from a destroyed form.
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
    // Indexes are 1-based: with three controls, 1 gives controls_[0], 3 gives controls_[2], and 0
    // or 4 give nullptr.
    if (index < 1 || index > Count()) {
        return nullptr;
    }
    return controls_[static_cast<size_t>(index - 1)];
}

void Form::Load() {
    if (Window()) {
        return;
    }
    // The client size in twips is converted to pixels, and AdjustWindowRectEx grows it by the
    // caption and border of this style. For example, at 15 twips per pixel the default 4800 by
    // 3600 twips becomes a 320 by 240 client, which grows to a larger outer rectangle.
    const DWORD style = StyleOf(BorderStyle);
    const DWORD exStyle = ShowInTaskbar ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW;
    RECT frame{0, 0, TwipsToPixelsX(ClientWidth), TwipsToPixelsY(ClientHeight)};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Centred on the owner; a form shown without one is centred on the screen.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    // A window larger than the screen gets a negative x or y.
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    HWND window = CreateWindowOf(ControlKind::Form, DesignTime, exStyle, Caption.c_str(), style,
                                 RECT{x, y, x + width, y + height}, nullptr, nullptr);
    if (!window) {
        return;
    }
    if (Icon) {
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Icon));
    }
    // The small icon falls back to Icon when SmallIcon is null, while the big icon is set only
    // from Icon.
    if (SmallIcon || Icon) {
        SendMessageW(window, WM_SETICON, ICON_SMALL,
                     reinterpret_cast<LPARAM>(SmallIcon ? SmallIcon : Icon));
    }
    // The controls' windows exist before OnLoad runs, so the handler can use them.
    CreateControlWindows();
    Raise(window, OnLoad);
}

void Form::Show() {
    Load();
    // The OnLoad handler may have unloaded the form, or creation may have failed.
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
        // RDW_UPDATENOW paints before returning, and RDW_ALLCHILDREN includes the controls'
        // windows.
        RedrawWindow(Window(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
}

void Form::Unload() {
    HWND window = Window();
    // unloading_ stops an OnUnload handler that calls Unload again from raising Unload a second
    // time.
    if (!window || unloading_) {
        return;
    }
    unloading_ = true;
    Raise(window, OnUnload);
    // Destroying the window leads to OnUnbound, which posts the quit message when this was the
    // last loaded form.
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
    // With no focusable child, the form itself takes the focus.
    SetFocus(Window());
}

void Form::OnBound() {
    SetWindow(BoundWindow());
    ++loadedForms;
}

void Form::OnUnbound() {
    WindowDestroyed();
    savedFocus_ = nullptr;
    // When the count reaches 0, the quit message makes RunMessageLoop return 0.
    if (--loadedForms == 0) {
        PostQuitMessage(0);
    }
}

bool Form::OnClose() {
    // Closing the window goes through Unload, so OnUnload is raised before the window is
    // destroyed.
    Unload();
    return true;
}

bool Form::OnActivate(WORD state, HWND) {
    HWND window = Window();
    // Give the focus back to the control that had it when the form was left.
    if (state == WA_INACTIVE) {
        HWND focus = GetFocus();
        // Only a focus inside this form is remembered.
        savedFocus_ = focus && IsChild(window, focus) ? focus : nullptr;
        return false;
    }
    // IsWindow and IsChild make sure the remembered control was not destroyed or moved while the
    // form was inactive.
    if (savedFocus_ && IsWindow(savedFocus_) && IsChild(window, savedFocus_)) {
        SetFocus(savedFocus_);
        return true;
    }
    return false;
}

namespace {

using R = Rows<Form>;

std::wstring CaptionOf(const Form& form) {
    if (HWND window = form.hWnd()) {
        // GetWindowTextW truncates to 255 characters plus the terminator, so a longer live caption
        // is returned cut short.
        wchar_t text[256];
        GetWindowTextW(window, text, 256);
        return text;
    }
    return form.Caption;
}
void SetCaptionOf(Form& form, std::wstring caption) {
    // The caption is stored even without a window, so a later Load uses it.
    form.Caption = std::move(caption);
    if (HWND window = form.hWnd()) {
        SetWindowTextW(window, form.Caption.c_str());
    }
}
bool VisibleOf(const Form& form) {
    return form.hWnd() && IsWindowVisible(form.hWnd());
}
void SetVisibleOf(Form& form, bool visible) {
    if (!visible) {
        form.Hide();
        return;
    }
    // Load may leave no window if the OnLoad handler unloaded the form. Unlike Show, this path
    // does not move the focus.
    form.Load();
    if (HWND window = form.hWnd()) {
        ShowWindow(window, SW_SHOW);
    }
}
bool EnabledOf(const Form& form) {
    // An unloaded form reports that it is enabled.
    return !form.hWnd() || IsWindowEnabled(form.hWnd());
}
// The window's outer rectangle, in twips as a form reports it.
RECT WindowRect(const Form& form) {
    // Without a window the rectangle stays all zero, so Left, Top, Width and Height read 0 until
    // the form is loaded.
    RECT r{};
    if (HWND window = form.hWnd()) {
        GetWindowRect(window, &r);
    }
    return r;
}
double LeftOf(const Form& form) {
    return PixelsToTwipsX(WindowRect(form).left);
}
double TopOf(const Form& form) {
    return PixelsToTwipsY(WindowRect(form).top);
}
double WidthOf(const Form& form) {
    const RECT r = WindowRect(form);
    return PixelsToTwipsX(r.right - r.left);
}
double HeightOf(const Form& form) {
    const RECT r = WindowRect(form);
    return PixelsToTwipsY(r.bottom - r.top);
}

constexpr auto kRows = JoinRows(
    std::array{
        R::String<&Form::Name>(L"Name"),
        R::String<&CaptionOf, &SetCaptionOf>(L"Caption"),
        R::Int32<&WindowNumber<Form>>(L"hWnd"),
        R::Double<&Form::ScaleLeft>(L"ScaleLeft"),
        R::Double<&Form::ScaleTop>(L"ScaleTop"),
        R::Color<&Form::BackColor, &Form::SetBackColor>(L"BackColor"),
        R::Bool<&VisibleOf, &SetVisibleOf>(L"Visible"),
        R::Bool<&EnabledOf>(L"Enabled"),
        R::Double<&LeftOf>(L"Left"),
        R::Double<&TopOf>(L"Top"),
        R::Double<&WidthOf>(L"Width"),
        R::Double<&HeightOf>(L"Height"),
    },
    kScaleRows<Form>, FontRows<Form>::kRows);

} // namespace

// Object's table is given as the next table after this form's rows.
constinit const PropertyTable Form::kProperties{kRows, &Object::kProperties};

namespace {

// Tab and Shift+Tab move the focus among a form's controls in tab order.
bool HandleTab(const MSG& msg) {
    // Only a Tab key-down with a target window is considered. Everything else goes through normal
    // dispatch.
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB || !msg.hwnd) {
        return false;
    }
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    if (!Form::FromHandle(root)) {
        return false;
    }
    // GetKeyState sets the high bit while Shift is held, which makes the value negative and
    // selects the previous item.
    const bool back = GetKeyState(VK_SHIFT) < 0;
    // When the form itself has the focus, a null start makes GetNextDlgTabItem begin from the
    // first or last tab stop.
    HWND next = GetNextDlgTabItem(root, GetFocus() == root ? nullptr : GetFocus(), back);
    if (next) {
        SetFocus(next);
    }
    // The key is consumed even when no next item exists, so the Tab never reaches a control.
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
    // GetMessageW returns 0 on WM_QUIT, whose wParam is the exit code, and -1 on failure, which
    // gives 1.
    return got == 0 ? static_cast<int>(msg.wParam) : 1;
}

} // namespace runtime
