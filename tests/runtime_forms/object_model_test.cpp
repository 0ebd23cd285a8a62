// The object model the skin reads: properties by name through one interface, fonts as objects,
// geometry in the container's scale, containment, the lifetime of the control behind a window,
// window classes by kind, notifications routed to the controls they concern, double-clicks.
#include "runtime/classes.h"
#include "runtime/command_button.h"
#include "runtime/form.h"
#include "runtime/label.h"
#include "runtime/picture_box.h"
#include "runtime/user_control.h"
#include "tests/support/pump.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace runtime;

namespace {

using test::QuitPosted;

std::wstring ClassOfWindow(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// A user control with one inner button, optionally invisible at run time.
class Composite : public UserControl {
public:
    // The inner button is built with this user control as its container, so it is hosted by the
    // control and not by the form.
    Composite(Container& parent, std::wstring name, bool invisible = false)
        : UserControl(parent, std::move(name)), inner(*this, L"inner") {
        SetInvisibleAtRunTime(invisible);
    }
    std::wstring_view TypeName() const override { return L"Composite"; }
    // Inner controls belong to the user control: the form's Controls, HostedControls and Find
    // never reach this button.
    CommandButton inner;
};

// A control over the system list box that records the notifications its container hands it.
class Recorder : public Control {
public:
    Recorder(Container& parent, std::wstring name) : Control(parent, std::move(name)) {}
    std::wstring_view TypeName() const override { return L"Recorder"; }
    std::vector<std::wstring> log;
    // The value each reflected hook returns. When it is false, the container is expected to ignore
    // the hook's result or brush and answer with its default.
    bool handle = true;

    bool OnReflectedCommand(WORD code) override {
        log.push_back(L"command " + std::to_wstring(code));
        return handle;
    }
    bool OnReflectedNotify(NMHDR& header, LRESULT& result) override {
        log.push_back(L"notify " + std::to_wstring(static_cast<int>(header.code)));
        // Written even when the message is left unhandled; the test then expects 0, which shows
        // the container discards it.
        result = 42;
        return handle;
    }
    bool OnReflectedDrawItem(DRAWITEMSTRUCT& item) override {
        log.push_back(L"drawitem " + std::to_wstring(item.itemID));
        return handle;
    }
    bool OnReflectedScroll(UINT message, WORD code, WORD position) override {
        log.push_back((message == WM_HSCROLL ? L"hscroll " : L"vscroll ") + std::to_wstring(code) +
                      L"," + std::to_wstring(position));
        return handle;
    }
    bool OnReflectedCtlColor(UINT, HDC, HBRUSH& brush) override {
        log.push_back(L"ctlcolor");
        brush = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        return handle;
    }

protected:
    void CreateWindowIn(HWND parent) override {
        // A ListBox child with a tab stop, so the hosting window receives list-box commands and
        // colour messages for it.
        CreateChildWindow(ControlKind::ListBox, parent, L"", WS_TABSTOP, 0);
    }
};

} // namespace

TEST(Object, FontsAreObjectsReachedThroughTheControlsProperties) {
    Form form(L"f");
    form.SetFont(MakeFont(L"Arial", 9.75, ANSI_CHARSET, FontStyle{.bold = true}));
    CommandButton b(form, L"b");
    Label l(form, L"l");
    // Font comes back as an object. The button has no font of its own, so it reads the form's
    // Arial.
    Object* font = AsObject(*b.Property(L"Font"));
    ASSERT_NE(font, nullptr);
    // The property is looked up as L"name", in lower case, and still found, so names are not
    // case-sensitive.
    EXPECT_EQ(AsString(*font->Property(L"name")), L"Arial");
    EXPECT_DOUBLE_EQ(AsDouble(*font->Property(L"Size")), 9.75);
    EXPECT_TRUE(AsBool(*font->Property(L"Bold")));
    EXPECT_FALSE(AsBool(*font->Property(L"Italic")));
    // Writing through the font object is refused, because one font can be shared by several
    // controls.
    EXPECT_FALSE(font->SetProperty(L"Name", std::wstring(L"Courier New"))) << "fonts are shared";
    EXPECT_EQ(AsObject(Variant(std::int32_t{3})), nullptr);

    // The flat font properties read and write the control's own font.
    struct Case {
        const wchar_t* name;
        Variant value;
    };
    const Case cases[] = {{L"FontName", std::wstring(L"宋体")},
                          {L"FontSize", 12.0},
                          {L"FontItalic", true},
                          {L"FontUnderline", true},
                          {L"FontBold", false},
                          {L"FontStrikethru", true}};
    for (const Case& c : cases) {
        // Each flat property must read back exactly what was written to it.
        EXPECT_TRUE(l.SetProperty(c.name, c.value)) << c.name;
        EXPECT_TRUE(SameValue(*l.Property(c.name), c.value)) << c.name;
    }
    const FontRef changed = AsFont(*l.Property(L"Font"));
    EXPECT_EQ(changed->Name(), L"宋体");
    EXPECT_TRUE(changed->Italic() && changed->Underline() && changed->Strikethrough());
    // Writing a font property on the label gives it a changed font of its own; the form's font,
    // which the button reads, stays Arial.
    EXPECT_EQ(AsString(*b.Property(L"FontName")), L"Arial") << "the form's font is untouched";
    EXPECT_FALSE(l.Property(L"FontNoSuchPart").has_value());
}

TEST(Object, GeometryByNameIsInTheHostingContainersScale) {
    struct Case {
        std::int32_t mode;
        double twipsPerUnitX, twipsPerUnitY;
    };
    // Twips per pixel depend on the screen's dots per inch, for example 15 at 96 dpi.
    const double pixel = PixelsToTwipsX(1);
    // Each row is a ScaleMode and the twips per unit on each axis. For example, mode 4 gives Left
    // 1440/120 = 12, Top 720/240 = 3, Width 24 and Height 1.5.
    const Case cases[] = {{1, 1, 1},
                          {2, 20, 20},
                          {3, pixel, PixelsToTwipsY(1)},
                          {4, 120, 240},
                          {5, 1440, 1440},
                          {6, 1440 / 25.4, 1440 / 25.4},
                          {7, 1440 / 2.54, 1440 / 2.54}};
    for (const Case& c : cases) {
        Form form(L"f");
        CommandButton b(form, L"b");
        b.Move(1440, 720, 2880, 360);
        ASSERT_TRUE(form.SetProperty(L"ScaleMode", c.mode));
        EXPECT_EQ(AsInt32(*form.Property(L"ScaleMode")), c.mode);
        EXPECT_EQ(form.ScaleModeNumber(), c.mode);
        EXPECT_DOUBLE_EQ(AsDouble(*b.Property(L"Left")), 1440 / c.twipsPerUnitX) << c.mode;
        EXPECT_DOUBLE_EQ(AsDouble(*b.Property(L"Top")), 720 / c.twipsPerUnitY) << c.mode;
        EXPECT_DOUBLE_EQ(AsDouble(*b.Property(L"Width")), 2880 / c.twipsPerUnitX) << c.mode;
        EXPECT_DOUBLE_EQ(AsDouble(*b.Property(L"Height")), 360 / c.twipsPerUnitY) << c.mode;
        // A write in the same units lands on the same twips.
        ASSERT_TRUE(b.SetProperty(L"Left", 3 * 1440 / c.twipsPerUnitX));
        EXPECT_NEAR(b.Left(), 3 * 1440, 1e-9) << c.mode;
    }
    Form form(L"f");
    // Modes 1 to 7 are accepted; 8 is refused.
    EXPECT_FALSE(form.SetProperty(L"ScaleMode", 8));
}

TEST(Containment, FormListsHostedControlsButNotTheInnerControlsOfUserControls) {
    Form form(L"f");
    CommandButton first(form, L"first");
    PictureBox box(form, L"box");
    box.Move(0, 0, 3000, 3000);
    CommandButton inBox(box, L"inBox");
    Label labelInBox(box, L"labelInBox");
    Composite composite(form, L"composite");
    CommandButton last(form, L"last");
    form.Load();

    // Controls is flat and in creation order, including the controls inside the picture box but
    // not composite.inner. HostedControls lists only each container's direct children.
    EXPECT_THAT(form.Controls(),
                testing::ElementsAre(&first, &box, &inBox, &labelInBox, &composite, &last));
    EXPECT_THAT(form.HostedControls(), testing::ElementsAre(&first, &box, &composite, &last));
    EXPECT_THAT(box.HostedControls(), testing::ElementsAre(&inBox, &labelInBox));
    EXPECT_EQ(form.Count(), 6);
    // Item counts from 1, so index 3 is the third control created on the form, and indices 0 and 7
    // lie outside the range 1 to 6.
    EXPECT_EQ(form.Item(3), &inBox);
    EXPECT_EQ(form.Item(0), nullptr);
    EXPECT_EQ(form.Item(7), nullptr);
    // Find ignores case, and it does not reach the inner control of a user control.
    EXPECT_EQ(form.Find(L"INBOX"), &inBox);
    EXPECT_EQ(form.Find(L"inner"), nullptr);

    for (Control* c :
         {static_cast<Control*>(&first), static_cast<Control*>(&inBox),
          static_cast<Control*>(&labelInBox), static_cast<Control*>(&composite.inner)}) {
        // Every control reports the form as its OwnerForm, however deeply it is hosted, the user
        // control's inner button included.
        EXPECT_EQ(c->OwnerForm(), &form) << std::wstring(c->Name());
    }
    EXPECT_EQ(inBox.Parent(), &box);
    EXPECT_EQ(AsObject(*inBox.Property(L"Parent")), static_cast<Object*>(&box));
    EXPECT_EQ(composite.inner.Parent(), &composite);
    EXPECT_EQ(GetParent(inBox.hWnd()), box.hWnd());
    EXPECT_EQ(GetParent(composite.inner.hWnd()), composite.hWnd());

    form.Unload();
    EXPECT_TRUE(QuitPosted());
}

TEST(Lifetime, AWindowLeadsToItsControlOnlyWhileBothExist) {
    Form form(L"f");
    auto button = std::make_unique<CommandButton>(form, L"b");
    CommandButton other(form, L"other");
    Composite composite(form, L"composite");
    form.Load();
    HWND buttonWindow = button->hWnd();
    HWND otherWindow = other.hWnd();
    HWND innerWindow = composite.inner.hWnd();
    ASSERT_EQ(Control::FromHandle(buttonWindow), button.get());
    EXPECT_EQ(Control::FromHandle(innerWindow), &composite.inner);
    EXPECT_EQ(Control::FromHandle(form.hWnd()), nullptr) << "a form is no control";
    EXPECT_EQ(Form::FromHandle(form.hWnd()), &form);
    EXPECT_EQ(Form::FromHandle(buttonWindow), nullptr);
    EXPECT_EQ(Control::FromHandle(GetDesktopWindow()), nullptr);

    // The object goes: its window goes with it, and its handle leads nowhere.
    button.reset();
    EXPECT_FALSE(IsWindow(buttonWindow));
    EXPECT_EQ(Control::FromHandle(buttonWindow), nullptr);
    EXPECT_THAT(form.Controls(), testing::ElementsAre(&other, &composite));

    // The window goes (destroyed by someone else): the object stays, without a window.
    DestroyWindow(otherWindow);
    EXPECT_EQ(Control::FromHandle(otherWindow), nullptr);
    EXPECT_EQ(other.hWnd(), nullptr);

    form.Unload();
    // Unloading destroys the windows of the user control and of its inner button as well.
    EXPECT_EQ(composite.hWnd(), nullptr);
    EXPECT_EQ(composite.inner.hWnd(), nullptr);
    EXPECT_EQ(Control::FromHandle(innerWindow), nullptr);
    EXPECT_TRUE(QuitPosted());
}

TEST(Lifetime, AUserControlInvisibleAtRunTimeIsNeverShownTabbedToOrFocused) {
    for (const bool invisible : {false, true}) {
        Form form(L"f");
        Composite host(form, L"host", invisible);
        CommandButton quit(form, L"quit");
        // With tab index 0 the host would take the first focus, unless it is invisible at run
        // time.
        host.SetTabIndex(0);
        quit.SetTabIndex(1);
        quit.Move(0, 1200, 900, 375);
        form.Show();
        const LONG style = GetWindowLongW(host.hWnd(), GWL_STYLE);
        EXPECT_EQ(IsWindowVisible(host.hWnd()) != FALSE, !invisible);
        EXPECT_EQ((style & WS_TABSTOP) != 0, !invisible);
        if (invisible) {
            EXPECT_EQ(GetFocus(), quit.hWnd()) << "the first tab stop is the button";
            // Even explicit focus is expected to leave the focus on the button.
            SetFocus(host.hWnd());
            EXPECT_EQ(GetFocus(), quit.hWnd());
            // Making the host visible is expected to have no effect while it is invisible at run
            // time.
            host.SetVisible(true);
            EXPECT_FALSE(IsWindowVisible(host.hWnd()));
        } else {
            EXPECT_EQ(GetFocus(), host.hWnd());
        }
        form.Unload();
        EXPECT_TRUE(QuitPosted());
    }
}

TEST(Classes, EachKindHasItsRunTimeAndDesignTimeNamesAndTakesDoubleClicks) {
    struct Case {
        ControlKind kind;
        const wchar_t* runTime;
        const wchar_t* designTime;
    };
    const Case cases[] = {
        {ControlKind::CommandButton, L"ThunderRT6CommandButton", L"ThunderCommandButton"},
        {ControlKind::CheckBox, L"ThunderRT6CheckBox", L"ThunderCheckBox"},
        {ControlKind::OptionButton, L"ThunderRT6OptionButton", L"ThunderOptionButton"},
        {ControlKind::TextBox, L"ThunderRT6TextBox", L"ThunderTextBox"},
        {ControlKind::ComboBox, L"ThunderRT6ComboBox", L"ThunderComboBox"},
        {ControlKind::ListBox, L"ThunderRT6ListBox", L"ThunderListBox"},
        {ControlKind::Frame, L"ThunderRT6Frame", L"ThunderFrame"},
        {ControlKind::PictureBox, L"ThunderRT6PictureBoxDC", L"ThunderPictureBoxDC"},
        {ControlKind::DriveListBox, L"ThunderRT6DriveListBox", L"ThunderDriveListBox"},
        {ControlKind::DirListBox, L"ThunderRT6DirListBox", L"ThunderDirListBox"},
        {ControlKind::FileListBox, L"ThunderRT6FileListBox", L"ThunderFileListBox"},
        {ControlKind::Slider, L"Slider20WndClass", L"Slider20WndClass"},
        {ControlKind::TabStrip, L"TabStrip20WndClass", L"TabStrip20WndClass"},
        {ControlKind::ProgressBar, L"ProgressBar20WndClass", L"ProgressBar20WndClass"},
        {ControlKind::StatusBar, L"StatusBar20WndClass", L"StatusBar20WndClass"},
        {ControlKind::ListView, L"ListView20WndClass", L"ListView20WndClass"},
        {ControlKind::ListViewHeader, L"msvb_lib_header", L"msvb_lib_header"},
        {ControlKind::ImageCombo, L"ImageCombo20WndClass", L"ImageCombo20WndClass"},
        {ControlKind::Adodc, L"AdodcWndClass", L"AdodcWndClass"},
        {ControlKind::Form, L"ThunderRT6FormDC", L"ThunderFormDC"},
        {ControlKind::UserControl, L"ThunderRT6UserControlDC", L"ThunderUserControlDC"},
    };
    // The table must cover every kind, so a new kind fails to compile until a row is added for it.
    static_assert(std::size(cases) == runtime::kClassKindCount);
    for (const Case& c : cases) {
        EXPECT_STREQ(ClassName(c.kind, false), c.runTime);
        EXPECT_STREQ(ClassName(c.kind, true), c.designTime);
        for (const bool design : {false, true}) {
            ASSERT_NE(WindowBase::EnsureClass(c.kind, design), nullptr) << c.runTime;
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof wc;
            ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), ClassName(c.kind, design), &wc));
            // Without CS_DBLCLKS, the system would not send the double-click messages that the
            // mouse test relies on.
            EXPECT_TRUE(wc.style & CS_DBLCLKS) << ClassName(c.kind, design);
            // A superclass goes on to the system class's procedure.
            const wchar_t* base = ClassOf(c.kind).base;
            WNDCLASSEXW system{};
            system.cbSize = sizeof system;
            if (base) {
                // A null module in GetClassInfoExW looks up the system's own classes, where the
                // superclassed base is defined.
                ASSERT_TRUE(GetClassInfoExW(nullptr, base, &system)) << base;
                EXPECT_EQ(BaseProcedure(c.kind), system.lpfnWndProc) << base;
            } else {
                EXPECT_EQ(BaseProcedure(c.kind), &DefWindowProcW);
            }
        }
    }
}

TEST(Classes, AFormChoosesRunTimeOrDesignTimeNamesAndAnIdCanBeSet) {
    for (const bool design : {false, true}) {
        Form form(L"f");
        form.DesignTime = design;
        CommandButton b(form, L"b");
        PictureBox box(form, L"box");
        CommandButton inBox(box, L"inBox");
        // Set before Load. The explicit 0 does not move the numbering of the others, so the
        // picture box keeps 2.
        b.SetId(0);
        form.Load();
        EXPECT_EQ(ClassOfWindow(form.hWnd()), design ? L"ThunderFormDC" : L"ThunderRT6FormDC");
        EXPECT_EQ(ClassOfWindow(b.hWnd()),
                  design ? L"ThunderCommandButton" : L"ThunderRT6CommandButton");
        EXPECT_EQ(ClassOfWindow(inBox.hWnd()),
                  design ? L"ThunderCommandButton" : L"ThunderRT6CommandButton");
        EXPECT_EQ(GetDlgCtrlID(b.hWnd()), 0);
        // Ids count from 1 within each hosting window, in creation order, so the button inside the
        // picture box is 1 again.
        EXPECT_EQ(GetDlgCtrlID(box.hWnd()), 2);
        EXPECT_EQ(GetDlgCtrlID(inBox.hWnd()), 1) << "numbered within its hosting window";
        box.SetId(7);
        EXPECT_EQ(GetDlgCtrlID(box.hWnd()), 7);
        form.Unload();
        EXPECT_TRUE(QuitPosted());
    }
}

TEST(Notifications, AContainerHandsEachToTheControlItConcerns) {
    Form form(L"f");
    PictureBox box(form, L"box");
    box.Move(0, 0, 3000, 3000);
    Recorder onForm(form, L"onForm"), inBox(box, L"inBox");
    form.Load();
    for (Recorder* r : {&onForm, &inBox}) {
        HWND host = GetParent(r->hWnd());
        const auto child = reinterpret_cast<LPARAM>(r->hWnd());
        for (const bool handled : {true, false}) {
            r->handle = handled;
            r->log.clear();
            // The same messages go to the form for one recorder and to the picture box for the
            // other. Each host must pass them on to the child whose Id or handle they carry.
            SendMessageW(host, WM_COMMAND, MAKEWPARAM(r->Id(), LBN_SELCHANGE), child);
            NMHDR header{r->hWnd(), static_cast<UINT_PTR>(r->Id()), static_cast<UINT>(NM_CLICK)};
            const LRESULT notified =
                SendMessageW(host, WM_NOTIFY, r->Id(), reinterpret_cast<LPARAM>(&header));
            DRAWITEMSTRUCT item{};
            item.CtlType = ODT_LISTBOX;
            item.itemID = 5;
            item.hwndItem = r->hWnd();
            // wParam 0, as a tab control sends it: the item's window decides.
            const LRESULT drawn =
                SendMessageW(host, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
            SendMessageW(host, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 9), child);
            SendMessageW(host, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), child);
            const HDC dc = GetDC(r->hWnd());
            const LRESULT brush =
                SendMessageW(host, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), child);
            ReleaseDC(r->hWnd(), dc);
            // The logged numbers are the codes, not Ids: LBN_SELCHANGE is 1, NM_CLICK is -2,
            // SB_THUMBTRACK is 5 with position 9, and SB_LINEDOWN is 1.
            EXPECT_THAT(r->log, testing::ElementsAre(L"command 1", L"notify -2", L"drawitem 5",
                                                     L"hscroll 5,9", L"vscroll 1,0", L"ctlcolor"));
            if (handled) {
                EXPECT_EQ(notified, 42);
                EXPECT_EQ(drawn, TRUE);
                EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH)));
            } else {
                // Unhandled: the default answers.
                EXPECT_EQ(notified, 0);
                EXPECT_EQ(drawn, FALSE);
                // Unhandled, the colour message gets a brush other than the recorder's black one.
                EXPECT_NE(brush, reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH)));
            }
        }
    }
    form.Unload();
    EXPECT_TRUE(QuitPosted());
}

TEST(Mouse, ADoubleClickRaisesItsEventsInOrderOnEveryKindOfTarget) {
    Form form(L"f");
    Label label(form, L"label");
    label.Move(0, 0, 1500, 1500); // 100 x 100 px at 96 dpi
    PictureBox box(form, L"box");
    box.Move(3000, 0, 1500, 1500);
    CommandButton button(form, L"button");
    button.Move(0, 3000, 1500, 600);
    std::vector<std::wstring> log;
    // Hooks all four mouse events of one target into a shared log, each entry tagged with the
    // target's name and, for presses, with the button number.
    const auto watch = [&log](MouseEvents& events, const std::wstring& who) {
        events.OnMouseDown = [&log, who](int b, int, float, float) {
            log.push_back(who + L" down " + std::to_wstring(b));
        };
        events.OnMouseUp = [&log, who](int b, int, float, float) {
            log.push_back(who + L" up " + std::to_wstring(b));
        };
        events.OnClick = [&log, who] { log.push_back(who + L" click"); };
        events.OnDblClick = [&log, who] { log.push_back(who + L" dblclick"); };
    };
    watch(label, L"label");
    watch(box, L"box");
    watch(form, L"form");
    watch(button, L"button");
    form.Show();
    const auto doubleClick = [](HWND window, int x, int y) {
        const LPARAM at = MAKELPARAM(x, y);
        SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(window, WM_LBUTTONUP, 0, at);
        // The system follows a press and release with WM_LBUTTONDBLCLK for the second press when
        // the class has CS_DBLCLKS. This lambda sends that order by hand.
        SendMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        SendMessageW(window, WM_LBUTTONUP, 0, at);
    };
    // The second press raises DblClick instead of a MouseDown, but its release is still reported
    // as a MouseUp.
    const std::vector<std::wstring> order = {L"down 1", L"up 1", L"click", L"dblclick", L"up 1"};
    const auto expected = [&](const std::wstring& who) {
        std::vector<std::wstring> e;
        for (const auto& step : order) {
            e.push_back(who + L" " + step);
        }
        return e;
    };
    struct Case {
        HWND window;
        int x, y;
        std::wstring who;
    };
    // The label takes the point (10, 10) of the form's window, because it lies inside the label's
    // 100-pixel square. The point (150, 150) misses both the label and the picture box, so it
    // reaches the form.
    for (const Case& c : {Case{form.hWnd(), 10, 10, L"label"}, Case{form.hWnd(), 150, 150, L"form"},
                          Case{box.hWnd(), 5, 5, L"box"}}) {
        log.clear();
        doubleClick(c.window, c.x, c.y);
        EXPECT_EQ(log, expected(c.who)) << std::wstring(c.who);
    }
    // A command button has no DblClick: its second press is a press, and it clicks twice.
    log.clear();
    doubleClick(button.hWnd(), 5, 5);
    EXPECT_THAT(log, testing::ElementsAre(L"button down 1", L"button up 1", L"button click",
                                          L"button down 1", L"button up 1", L"button click"));
    // The right button never double-clicks.
    log.clear();
    // Right-button presses report button 2 and raise neither Click nor DblClick; the double-click
    // message counts as a plain press.
    SendMessageW(form.hWnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(150, 150));
    SendMessageW(form.hWnd(), WM_RBUTTONUP, 0, MAKELPARAM(150, 150));
    SendMessageW(form.hWnd(), WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(150, 150));
    SendMessageW(form.hWnd(), WM_RBUTTONUP, 0, MAKELPARAM(150, 150));
    EXPECT_THAT(log,
                testing::ElementsAre(L"form down 2", L"form up 2", L"form down 2", L"form up 2"));
    form.Unload();
    EXPECT_TRUE(QuitPosted());
}
