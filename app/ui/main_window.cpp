// The main window.
#include "app/ui/main_window.h"

#include "app/conversion.h"
#include "app/startup.h"
#include "app/ui/responsive_wait.h"
#include "app/ui/resource.h"
#include "app/ui/ui_common.h"
#include "runtime/handles.h"
#include "runtime/msgbox.h"
#include "runtime/units.h"

namespace {

// The questions and reports of a conversion, in message boxes owned by the main window; the
// window keeps painting while the archiver runs.
class MessageBoxPrompter : public app::Prompter {
public:
    explicit MessageBoxPrompter(HWND owner) : owner_(owner) {}
    bool AskYesNo(const std::wstring& text, const std::wstring& title) override {
        return runtime::MsgBox(owner_, text, MB_YESNO | MB_DEFBUTTON1, title) == IDYES;
    }
    void Tell(const std::wstring& text, const std::wstring& title) override {
        runtime::MsgBox(owner_, text, MB_OK, title);
    }
    void WaitForArchiver(HANDLE process) override { ui::WaitForProcessResponsively(process); }

private:
    HWND owner_;
};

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
      L1(*this, L"L1"), L2(*this, L"L2"), L3(*this, L"L3") {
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
    SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(window, kColourKey, 0, LWA_COLORKEY);
    Vantrel1.InitSubClassing();
    if (app::RunStartup() == app::StartupOutcome::NotAGameFolder) {
        prompt_ = std::make_unique<提示窗口>();
        prompt_->Show();
        Unload();
    }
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

void 主窗口::Command1_Click() {
    MessageBoxPrompter prompter(hWnd());
    app::RunConversion(check1.Value(), check2.Value(), check3.Value(), prompter);
}

// No other window is open, so this ends the program.
void 主窗口::Command2_Click() {
    Unload();
}
