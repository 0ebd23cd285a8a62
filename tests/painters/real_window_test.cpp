// The painters on the device contexts of real, shown controls after their own painting, read
// back from the screen; with TARNVIK_SCREENSHOTS set to a folder, the window is saved there as
// painters.bmp to be looked at.
#include "skin/painters/button_xp.h"
#include "skin/painters/check_box_xp.h"
#include "skin/painters/combo_box_xp.h"
#include "skin/painters/frame_xp.h"
#include "skin/painters/option_button_xp.h"
#include "skin/painters/text_box_xp.h"

#include "painter_fixture.h"
#include "tests/support/pump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace painters_test;

namespace {

// The button as the engine composes it: face, the button's caption over it, then the border.
void PaintButton(HWND button, std::int16_t focused, std::int16_t over, std::int16_t down,
                 std::int32_t scheme) {
    // One DC carries both painter passes and the caption, so the caption lands on the face from
    // the first pass and under the border from the second.
    auto dc = skin::GetDCGuard(button);
    skin::cButtonXP painter;
    painter.hdc = dc.get();
    painter.hwnd = button;
    // Like Focused, Over and Down, Enabled uses -1 for true and 0 for false; the calls below pass
    // -1 to turn a state on.
    painter.Enabled = IsWindowEnabled(button) ? -1 : 0;
    painter.Focused = focused;
    painter.Over = over;
    painter.Down = down;
    painter.ColorScheme = static_cast<skin::ColorScheme>(scheme);
    // A disabled button gets no face pass, so only the gray caption and the border pass are drawn
    // over the control's own painting.
    if (painter.Enabled != 0) {
        // PreDraw -1 is the face pass; it is set to 0 further down for the border pass, which must
        // come after the caption.
        painter.PreDraw = -1;
        painter.DrawButtonXP();
    }
    RECT client{};
    GetClientRect(button, &client);
    // The caption uses the control's own font from WM_GETFONT, which the add lambda set to
    // DEFAULT_GUI_FONT. The guard holds it for the rest of the function.
    auto font = skin::SelectObjectGuard(
        dc.get(), reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)));
    // A transparent background keeps DrawTextW from filling a box over the face drawn just before.
    SetBkMode(dc.get(), TRANSPARENT);
    // Enabled is -1 or 0, so any nonzero value picks the button text colour and zero picks gray
    // text.
    SetTextColor(dc.get(), GetSysColor(painter.Enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    wchar_t caption[64]{};
    // At most 63 characters plus the terminator are read; longer captions are cut.
    GetWindowTextW(button, caption, 64);
    // DT_VCENTER takes effect only together with DT_SINGLELINE, so the caption stays on one line,
    // centred in the client rectangle.
    DrawTextW(dc.get(), caption, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    painter.PreDraw = 0;
    painter.DrawButtonXP();
}

// Every control type paints itself on a shown window. Each painter then draws over its control,
// and the result is read back from the screen rather than from a DIB.
TEST(PaintersOnRealWindows, EachPainterDrawsOverItsControl) {
    HWND window = CreateWindowExW(0, L"Static", L"", WS_POPUP, 40, 40, 420, 260, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    // The host's background brush becomes the button face colour, so the corner check expects face
    // wherever neither the control nor a painter drew.
    SetClassLongPtrW(window, GCLP_HBRBACKGROUND, COLOR_BTNFACE + 1);
    // Each child is visible at once and gets the default GUI font, so captions measure the same as
    // in PaintButton.
    auto add = [&](const wchar_t* cls, DWORD style, int x, int y, int w, int h,
                   const wchar_t* text) {
        HWND child = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h,
                                     window, nullptr, GetModuleHandleW(nullptr), nullptr);
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                     FALSE);
        return child;
    };
    // Positions are client coordinates of the host. The pixel checks at the end add offsets to
    // these same origins, so moving a control means moving its checks too.
    HWND normal = add(L"Button", BS_PUSHBUTTON, 10, 10, 75, 23, L"确认");
    HWND hot = add(L"Button", BS_PUSHBUTTON, 95, 10, 75, 23, L"Hot");
    HWND pressed = add(L"Button", BS_PUSHBUTTON, 180, 10, 75, 23, L"Pressed");
    HWND olive = add(L"Button", BS_PUSHBUTTON, 265, 10, 75, 23, L"Olive");
    HWND disabled = add(L"Button", BS_PUSHBUTTON | WS_DISABLED, 10, 40, 75, 23, L"退出");
    HWND silver = add(L"Button", BS_PUSHBUTTON, 95, 40, 75, 23, L"Silver");
    HWND focused = add(L"Button", BS_PUSHBUTTON, 180, 40, 75, 23, L"Focus");
    HWND check = add(L"Button", BS_AUTOCHECKBOX, 10, 75, 110, 17, L"转换为1.08");
    HWND hotCheck = add(L"Button", BS_AUTOCHECKBOX, 130, 75, 110, 17, L"Hot check");
    // BS_LEFTTEXT with BS_RIGHTBUTTON puts the box at the right end of the 110-wide control. That
    // is why its check reads near x 250 + 97, and why HasLeftText decides Alignment.
    HWND mixed =
        add(L"Button", BS_AUTO3STATE | BS_LEFTTEXT | BS_RIGHTBUTTON, 250, 75, 110, 17, L"Mixed");
    HWND option = add(L"Button", BS_AUTORADIOBUTTON, 10, 100, 110, 17, L"Option");
    HWND hotOption = add(L"Button", BS_AUTORADIOBUTTON, 130, 100, 110, 17, L"Hot option");
    // This option button is disabled and also checked, so its dot is drawn in the disabled colours
    // that are read at 250 + 6.
    HWND offOption = add(L"Button", BS_AUTORADIOBUTTON | WS_DISABLED, 250, 100, 110, 17, L"Off");
    // The edit spans 11..129 by 131..149. The text box painter later frames 10..130 by 130..151,
    // one pixel outside it, on the host's DC.
    HWND edit = add(L"Edit", ES_AUTOHSCROLL, 11, 131, 118, 19, L"text box");
    HWND combo = add(L"ComboBox", CBS_DROPDOWN, 140, 130, 121, 200, L"");
    HWND list = add(L"ComboBox", CBS_DROPDOWNLIST, 272, 130, 121, 200, L"");
    HWND frame = add(L"Button", BS_GROUPBOX, 10, 165, 250, 80, L"版本选择");
    SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(hotCheck, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(mixed, BM_SETCHECK, BST_INDETERMINATE, 0);
    SendMessageW(option, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(offOption, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"1.08"));
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"9.07"));
    SendMessageW(list, CB_SETCURSEL, 0, 0);
    // The window is shown without taking activation. UpdateWindow paints it now, and the pump
    // drains the remaining messages, so no late WM_PAINT from a control overwrites the painters.
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
    test::Pump(100);

    // The arguments are focused, over, down and scheme, with -1 meaning on. Scheme 2 is used
    // throughout, except for olive (3) and silver (4).
    PaintButton(normal, 0, 0, 0, 2);
    PaintButton(hot, 0, -1, 0, 2);
    PaintButton(pressed, 0, -1, -1, 2);
    PaintButton(olive, 0, -1, 0, 3);
    PaintButton(disabled, 0, 0, 0, 2);
    PaintButton(silver, 0, 0, 0, 4);
    PaintButton(focused, -1, 0, 0, 2);
    for (HWND box : {check, hotCheck, mixed}) {
        auto dc = skin::GetDCGuard(box);
        skin::cCheckBoxXP painter;
        painter.hdc = dc.get();
        painter.hwnd = box;
        painter.Enabled = -1;
        painter.Over = box == hotCheck ? -1 : 0;
        // BM_GETCHECK returns 0, 1 or 2 for unchecked, checked and indeterminate, and that value
        // goes straight into Value.
        painter.Value = static_cast<std::uint8_t>(SendMessageW(box, BM_GETCHECK, 0, 0));
        painter.Alignment = Functions::HasLeftText(box);
        painter.DrawCheckBox();
    }
    for (HWND button : {option, hotOption, offOption}) {
        auto dc = skin::GetDCGuard(button);
        skin::cOptionButtonXP painter;
        painter.hdc = dc.get();
        painter.hwnd = button;
        painter.Enabled = IsWindowEnabled(button) ? -1 : 0;
        painter.Over = button == hotOption ? -1 : 0;
        // Any nonzero check state becomes -1.
        painter.Value = SendMessageW(button, BM_GETCHECK, 0, 0) != 0 ? -1 : 0;
        painter.DrawOptionButton();
    }
    {
        // This painter draws on the host window, because its frame lies one pixel outside the
        // edit's own area. That is why its border is read at x 10 on the form.
        auto dc = skin::GetDCGuard(window);
        skin::cTextBoxXP painter;
        painter.hdc = dc.get();
        painter.hwnd = edit;
        painter.IBottom = 151;
        painter.ILeft = 10;
        painter.IRight = 130;
        painter.ITop = 130;
        painter.ColorScheme = skin::BlueTheme;
        painter.DrawTextBoxXP();
    }
    for (HWND box : {combo, list}) {
        auto dc = skin::GetDCGuard(box);
        skin::cComboBoxXP painter;
        painter.hdc = dc.get();
        painter.hwnd = box;
        // The drop-down list is drawn hot and the editable combo normal, so the two differ in
        // state as well as style.
        painter.State = box == list ? skin::VisualState::Hot : skin::VisualState::Normal;
        painter.ColorScheme = skin::BlueTheme;
        painter.DrawComboBox();
    }
    {
        auto dc = skin::GetDCGuard(frame);
        skin::cFrameXP painter;
        painter.hwnd = frame;
        painter.hdc = dc.get();
        painter.FontSize = 9;
        painter.FrameCaption = L"版本选择";
        painter.FrameFont = L"宋体";
        painter.BackColor = 0x8000000F;
        painter.ForeColor = 0x80000012;
        painter.DrawFrame();
    }
    // GdiFlush sends any batched GDI calls to the screen before the capture reads it.
    GdiFlush();

    const Dib shot = test::CaptureClient(window);
    // According to the file's header, this writes painters.bmp only when TARNVIK_SCREENSHOTS names
    // a folder.
    SaveScreenshot(shot, "painters");

    // Read back from the screen: each painter's mark where its control is.
    const std::uint32_t face = SysHex(COLOR_BTNFACE);
    // The offset 37 is the middle column of a 75-wide button, so these reads hit each button's top
    // edge away from its rounded corners.
    EXPECT_EQ(shot.pixel(10 + 37, 10), 0x003C73u) << "button ring";
    EXPECT_EQ(shot.pixel(10, 10), face) << "button corner";
    EXPECT_EQ(shot.pixel(95 + 37, 11), 0xFFF3CEu) << "hot button";
    EXPECT_EQ(shot.pixel(265 + 37, 10), 0x376206u) << "olive ring";
    EXPECT_EQ(shot.pixel(10 + 37, 40), 0xABAB90u) << "disabled ring";
    EXPECT_EQ(shot.pixel(10, 75 + 2), 0x1C5180u) << "check box frame";
    EXPECT_EQ(shot.pixel(10 + 3, 75 + 2 + 5), 0x21A121u) << "tick";
    EXPECT_EQ(shot.pixel(130 + 3, 75 + 2 + 3), 0xE7E7E3u) << "hot inner square";
    EXPECT_EQ(shot.pixel(250 + 97 + 5, 75 + 2 + 5), 0x73C172u) << "indeterminate square, right";
    EXPECT_EQ(shot.pixel(10 + 6, 100 + 2 + 6), 0x38B935u) << "selection dot";
    EXPECT_EQ(shot.pixel(250 + 6, 100 + 2 + 6), 0xC1C0B6u) << "disabled dot";
    EXPECT_EQ(shot.pixel(10, 140), 0x7DA1DAu) << "text box border on the form";
    EXPECT_EQ(shot.pixel(140 + 50, 130), 0x7198D7u) << "combo box border";
    EXPECT_EQ(shot.pixel(140 + 111, 130 + 13), 0x4D6185u) << "chevron";
    // 165 + 40 is halfway down the 80-high group box, on its left edge.
    EXPECT_EQ(shot.pixel(10, 165 + 40), SysHex(COLOR_ACTIVEBORDER)) << "frame border";
    // Destroying the host also destroys every child created by add.
    DestroyWindow(window);
}

} // namespace
