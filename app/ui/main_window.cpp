// The main window.
#include "app/ui/main_window.h"

#include "app/conversion.h"
#include "app/startup.h"
#include "app/ui/responsive_wait.h"
#include "app/ui/resource.h"
#include "app/ui/ui_common.h"
#include "app/game_folder.h"
#include "runtime/handles.h"
#include "runtime/msgbox.h"
#include "runtime/units.h"

#include <algorithm>

namespace {

// A click or key carries the time it was made (GetMessageTime), and may reach the thread's
// queue later than that: after the wait that was to throw it away, into the box that follows
// or the window after the conversion. The hook drops every click and key made before the
// program last became ready for the player (a box about to show, a conversion over), whenever
// it arrives.
DWORD g_acceptInputFrom = 0;

void AcceptInputFromNow() {
    g_acceptInputFrom = GetTickCount();
}

LRESULT CALLBACK DropInputMadeMeanwhile(int code, WPARAM removed, LPARAM message) {
    if (code == HC_ACTION && removed == PM_REMOVE) {
        MSG& msg = *reinterpret_cast<MSG*>(message);
        const bool input = (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
                           (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
                           (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCXBUTTONDBLCLK);
        if (input && static_cast<LONG>(msg.time - g_acceptInputFrom) < 0)
            msg.message = WM_NULL;
    }
    return CallNextHookEx(nullptr, code, removed, message);
}

// The questions and reports of a conversion, in message boxes owned by the main window; the
// window keeps painting while the archiver runs.
class MessageBoxPrompter : public app::Prompter {
public:
    explicit MessageBoxPrompter(主窗口& window) : owner_(window.hWnd()), window_(window) {}
    bool AskYesNo(const std::wstring& text, const std::wstring& title) override {
        AcceptInputFromNow();
        return runtime::MsgBox(owner_, text, MB_YESNO | MB_DEFBUTTON1, title) == IDYES;
    }
    void Tell(const std::wstring& text, const std::wstring& title) override {
        AcceptInputFromNow();
        runtime::MsgBox(owner_, text, MB_OK, title);
    }
    std::size_t WaitForAny(std::span<const HANDLE> handles) override {
        return ui::WaitResponsively(handles);
    }
    void ShowProgress(const app::Progress& progress) override { window_.ShowProgress(progress); }
    void EndProgress() override { window_.EndProgress(); }

private:
    HWND owner_;
    主窗口& window_;
};

// The message box that follows a start that found an interrupted conversion; posted from the
// load handler so that it comes once the window is shown, owned by it and skinned.
constexpr UINT_PTR kRecoveryTimer = 0x7E57;

void PlaceLabel(runtime::Label& label, const wchar_t* caption, double left, double top,
                double width, double height, int tabIndex) {
    label.SetCaption(caption);
    label.Move(left, top, width, height);
    label.SetBackStyle(runtime::BackStyle::Transparent);
    label.SetTabIndex(tabIndex);
}

void PlaceCheck(controls::check& box, double top, int tabIndex) {
    box.Move(4440, top, 195, 195);
    box.SetTabIndex(tabIndex);
    // Stored with every property at its default: read from an empty bag.
    box.SetStoredProperties(runtime::PropertyBag{});
}

} // namespace

主窗口::主窗口()
    : Form(L"主窗口"), Vantrel1(*this, L"Vantrel1"), Command1(*this, L"Command1"),
      Command2(*this, L"Command2"), 说明(*this, L"说明"), 移动(*this, L"移动"),
      check1(*this, L"check1"), check2(*this, L"check2"), check3(*this, L"check3"),
      L1(*this, L"L1"), L2(*this, L"L2"), L3(*this, L"L3"), ProgressBar1(*this, L"ProgressBar1"),
      进度(*this, L"进度") {
    Caption = L"Tarnvik";
    BorderStyle = runtime::BorderStyle::None;
    ClientWidth = 7725;
    ClientHeight = 4380;
    ShowInTaskbar = true;
    SetBackColor(0x0000FF00);
    SetPicture(runtime::Picture::FromResource(GetModuleHandleW(nullptr),
                                              MAKEINTRESOURCEW(IDB_MAIN_BACKGROUND)));
    SetFont(ui::WindowFont());
    ui::SetProgramIcon(*this);

    ui::PlaceSkinHost(Vantrel1, 240, 2160);
    Command1.SetCaption(L"确认");
    Command1.Move(4560, 3600, 1335, 375);
    Command1.SetTabIndex(0);
    Command1.SetEnabled(false);
    Command2.SetCaption(L"退出");
    Command2.Move(6120, 3600, 1335, 375);
    Command2.SetTabIndex(1);
    PlaceLabel(说明, L"请选择您要转换的版本", 4440, 1680, 3015, 375, 2);
    PlaceLabel(移动, L"", 0, 240, 7695, 855, 9);
    PlaceCheck(check1, 2160, 6);
    PlaceCheck(check2, 2520, 7);
    PlaceCheck(check3, 2880, 8);
    PlaceLabel(L1, L"转换为1.07", 4800, 2160, 2775, 255, 3);
    PlaceLabel(L2, L"转换为1.08", 4800, 2520, 2775, 255, 4);
    PlaceLabel(L3, L"转换为9.07", 4800, 2880, 2775, 255, 5);
    // Over the buttons' row, from the left edge of 确认 to the right edge of 退出, with the text
    // in the free band above; both hidden until an extraction starts.
    ProgressBar1.Move(4560, 3645, 2895, 285);
    ProgressBar1.SetTabIndex(10);
    ProgressBar1.SetVisible(false);
    PlaceLabel(进度, L"", 4560, 3345, 2895, 255, 11);
    进度.SetVisible(false);

    OnLoad = [this] { Form_Load(); };
    移动.OnMouseDown = [this](int button, int, float, float) { 移动_MouseDown(button); };
    for (controls::check* box : {&check1, &check2, &check3}) {
        box->Events.Click = [this, box] { Check_Click(*box); };
    }
    Command1.OnClick = [this] { Command1_Click(); };
    Command2.OnClick = [this] { Command2_Click(); };
}

主窗口::~主窗口() = default;

void 主窗口::Form_Load() {
    HWND window = hWnd();
    AcceptInputFromNow();
    inputFilter_.reset(
        SetWindowsHookExW(WH_GETMESSAGE, &DropInputMadeMeanwhile, nullptr, GetCurrentThreadId()));
    SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(window, kColourKey, 0, LWA_COLORKEY);
    Vantrel1.InitSubClassing();
    app::Startup startup = app::RunStartup();
    if (startup.outcome == app::StartupOutcome::NotAGameFolder) {
        prompt_ = std::make_unique<提示窗口>();
        prompt_->Show();
        Unload();
        return;
    }
    if (startup.outcome == app::StartupOutcome::AlreadyRunning) {
        runtime::MsgBox(nullptr, app::kAlreadyRunningText, MB_OK, app::kErrorTitle);
        Unload();
        return;
    }
    lock_ = std::move(startup.lock);
    recovery_ = startup.recovery;
    if (recovery_ != app::Recovery::None)
        SetTimer(window, kRecoveryTimer, 0, nullptr);
}

bool 主窗口::OnTimer(UINT_PTR id) {
    if (id != kRecoveryTimer)
        return Form::OnTimer(id);
    KillTimer(hWnd(), kRecoveryTimer);
    const app::RecoveryReport report = app::ReportOf(recovery_);
    runtime::MsgBox(hWnd(), report.text, MB_OK, report.title);
    return true;
}

void 主窗口::ShowProgress(const app::Progress& progress) {
    if (!ProgressBar1.Visible()) {
        focusBeforeProgress_ = GetFocus();
        Command1.SetVisible(false);
        Command2.SetVisible(false);
        ProgressBar1.SetValue(0);
        ProgressBar1.SetVisible(true);
        进度.SetVisible(true);
    }
    // The bar follows the bytes, which the files vary too much in size to stand for.
    const std::uint64_t done = progress.bytesTotal ? progress.bytesDone : progress.filesDone;
    const std::uint64_t total = progress.bytesTotal ? progress.bytesTotal : progress.filesTotal;
    const int percent =
        total ? static_cast<int>(std::min<std::uint64_t>(done, total) * 100 / total) : 0;
    ProgressBar1.SetValue(percent);
    // Short enough for the bar's width in the window's font.
    if (progress.activity == app::Activity::Keeping)
        进度.SetCaption(L"正在备份 TexturePatch.pak，" + std::to_wstring(percent) + L"%");
    else
        进度.SetCaption(progress.filesTotal ? L"已解压 " + std::to_wstring(progress.filesDone) +
                                                  L"/" + std::to_wstring(progress.filesTotal) +
                                                  L" 个文件，" + std::to_wstring(percent) + L"%"
                                            : std::wstring(L"正在解压…"));
}

void 主窗口::EndProgress() {
    if (!ProgressBar1.Visible())
        return;
    ProgressBar1.SetVisible(false);
    进度.SetVisible(false);
    进度.SetCaption(L"");
    Command1.SetVisible(true);
    Command2.SetVisible(true);
    if (focusBeforeProgress_ && IsWindow(focusBeforeProgress_))
        SetFocus(focusBeforeProgress_);
    focusBeforeProgress_ = nullptr;
    // The window is drawn without the bar before the box comes over it.
    UpdateWindow(hWnd());
}

// The picture's pixels are laid out for 96 DPI, while the client area and the controls follow
// their twips at the screen's DPI. At any other DPI the picture is stretched by the same factor,
// so that the panel, its colour-key surroundings and the controls stay together. Stretching by
// whole source pixels (COLORONCOLOR) keeps the key colour exact: no blended, visible fringe.
void 主窗口::PaintSurface(HDC dc, const RECT& clip) const {
    const int dpiX = runtime::ScreenDpiX(), dpiY = runtime::ScreenDpiY();
    const runtime::PictureRef& picture = Picture();
    if ((dpiX == 96 && dpiY == 96) || !picture) {
        Form::PaintSurface(dc, clip);
        return;
    }
    const runtime::UniqueBrush back(CreateSolidBrush(runtime::TranslateColor(BackColor())));
    FillRect(dc, &clip, back.get());
    const runtime::UniqueMemoryDC source(CreateCompatibleDC(dc));
    const auto select = runtime::SelectObjectGuard(source.get(), picture->Handle());
    const int previousMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, 0, 0, MulDiv(picture->Width(), dpiX, 96), MulDiv(picture->Height(), dpiY, 96),
               source.get(), 0, 0, picture->Width(), picture->Height(), SRCCOPY);
    SetStretchBltMode(dc, previousMode);
    DrawWindowlessControls(dc);
}

// The system moves the window as if its title bar had been grabbed, until the button is up.
void 主窗口::移动_MouseDown(int button) {
    if (button != 1) {
        return;
    }
    ReleaseCapture();
    SendMessageW(hWnd(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

// The box raises its click before it toggles: a value of 0 here means it is about to be checked.
void 主窗口::Check_Click(controls::check& clicked) {
    if (clicked.Value() == 0) {
        for (controls::check* other : {&check1, &check2, &check3}) {
            if (other != &clicked) {
                other->SetValue(0);
            }
        }
        Command1.SetEnabled(true);
    } else {
        Command1.SetEnabled(false);
    }
}

// A click or key made during a conversion starts nothing: the wait for the archiver throws
// input away as it comes, what arrived while the conversion worked without waiting (planning,
// the backup, the clean-up) goes before the window takes input again, and a click that a box's
// own message loop hands to a button meanwhile finds the conversion still running.
void 主窗口::Command1_Click() {
    if (converting_)
        return;
    converting_ = true;
    struct Done {
        bool& converting;
        ~Done() {
            ui::DiscardInput();
            AcceptInputFromNow();
            converting = false;
        }
    } done{converting_};
    MessageBoxPrompter prompter(*this);
    app::RunConversion(*lock_, check1.Value(), check2.Value(), check3.Value(), prompter);
}

// No other window is open, so this ends the program; never in the middle of a conversion.
void 主窗口::Command2_Click() {
    if (converting_)
        return;
    Unload();
}
