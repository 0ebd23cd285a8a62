// Ten thousand draws of each painter on a real window's DC leave the process's GDI objects and
// the project's live handle owners where they were.
#include "skin/painters/button_xp.h"
#include "skin/painters/check_box_xp.h"
#include "skin/painters/combo_box_xp.h"
#include "skin/painters/frame_xp.h"
#include "skin/painters/option_button_xp.h"
#include "skin/painters/text_box_xp.h"

#include "painter_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

using namespace painters_test;

namespace {

// Enough draws that even one GDI object lost per draw would stand out against the baseline.
constexpr int kDraws = 10000;

// One painter under test: the control made for it and a callback that sets the painter's fields
// from the draw number and then draws once.
struct Kind {
    const char* name;
    const wchar_t* windowClass;
    DWORD style;
    int w, h;
    std::function<void(HWND, HDC, int)> draw; // window, its DC, the draw's number
};

TEST(PainterLeaks, TenThousandDrawsOfEachPainter) {
    const Kind kinds[] = {
        {"button", L"Button", BS_PUSHBUTTON, 75, 23,
         [](HWND window, HDC dc, int i) {
             skin::cButtonXP painter;
             painter.hdc = dc;
             painter.hwnd = window;
             // Flags use -1 for true and 0 for false. Each modulus varies its flag on its own
             // cycle, so the loop passes through enabled, disabled, hot, pressed and focused draws
             // in many mixes, while ColorScheme runs through 1 to 4.
             painter.Enabled = (i % 5 == 4) ? 0 : -1;
             painter.Focused = (i % 3 == 0) ? -1 : 0;
             painter.Over = (i % 2 == 0) ? -1 : 0;
             painter.Down = (i % 7 == 0) ? -1 : 0;
             painter.ColorScheme = static_cast<skin::ColorScheme>(1 + i % 4);
             painter.PreDraw = (i % 2 == 1) ? -1 : 0;
             painter.DrawButtonXP();
         }},
        {"check box", L"Button", BS_AUTOCHECKBOX, 100, 17,
         [](HWND window, HDC dc, int i) {
             skin::cCheckBoxXP painter;
             painter.hdc = dc;
             painter.hwnd = window;
             painter.Enabled = (i % 5 == 4) ? 0 : -1;
             painter.Over = (i % 2 == 0) ? -1 : 0;
             painter.Down = (i % 3 == 0) ? -1 : 0;
             // Value cycles through 0, 1 and 2, and Alignment alternates between 0 and 1.
             painter.Value = static_cast<std::uint8_t>(i % 3);
             painter.Alignment = static_cast<std::uint8_t>(i % 2);
             painter.DrawCheckBox();
         }},
        {"option button", L"Button", BS_AUTORADIOBUTTON, 100, 17,
         [](HWND window, HDC dc, int i) {
             skin::cOptionButtonXP painter;
             painter.hdc = dc;
             painter.hwnd = window;
             painter.Enabled = (i % 5 == 4) ? 0 : -1;
             painter.Over = (i % 2 == 0) ? -1 : 0;
             painter.Down = (i % 3 == 0) ? -1 : 0;
             // Value is -1 for two draws in every four and 0 for the other two.
             painter.Value = (i % 4 < 2) ? -1 : 0;
             painter.Alignment = static_cast<std::uint8_t>(i % 2);
             painter.DrawOptionButton();
         }},
        {"text box", L"Edit", 0, 100, 20,
         [](HWND window, HDC dc, int i) {
             // Drawn on the control's own DC here: the parent's would do as well.
             skin::cTextBoxXP painter;
             painter.hdc = dc;
             painter.hwnd = window;
             // The item rectangle covers the whole 100 x 20 control.
             painter.IBottom = 20;
             painter.ILeft = 0;
             painter.IRight = 100;
             painter.ITop = 0;
             // State cycles through 0 to 5 and the scheme through 1 to 4, as for the combo box
             // below.
             painter.State = static_cast<skin::VisualState>(i % 6);
             painter.ColorScheme = static_cast<skin::ColorScheme>(1 + i % 4);
             painter.DrawTextBoxXP();
         }},
        {"combo box", L"ComboBox", CBS_DROPDOWN, 121, 120,
         [](HWND window, HDC dc, int i) {
             skin::cComboBoxXP painter;
             painter.hdc = dc;
             painter.hwnd = window;
             painter.State = static_cast<skin::VisualState>(i % 6);
             painter.ColorScheme = static_cast<skin::ColorScheme>(1 + i % 4);
             painter.DrawComboBox();
         }},
        {"frame", L"Button", BS_GROUPBOX, 150, 100,
         [](HWND window, HDC dc, int i) {
             skin::cFrameXP painter;
             painter.hwnd = window;
             painter.hdc = dc;
             // Italic, underline, sizes 8 to 12 and an empty caption every fourth draw vary the
             // font and text the painter works with; back and fore are system-colour values like
             // those in the frame test.
             painter.FontItalic = (i % 2 == 0) ? -1 : 0;
             painter.FontSize = static_cast<std::int16_t>(8 + i % 5);
             painter.FontUnderline = (i % 3 == 0) ? -1 : 0;
             painter.FrameCaption = (i % 4 == 0) ? L"" : L"版本 Options";
             painter.FrameFont = L"宋体";
             painter.BackColor = 0x8000000F;
             painter.ForeColor = 0x80000012;
             painter.DrawFrame();
         }},
    };
    // One host serves every kind, and each control is destroyed once its counts have been checked.
    Host host;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        HWND window = host.Add(kind.windowClass, kind.style, 10, 10, kind.w, kind.h, L"Leak");
        ASSERT_NE(window, nullptr);
        // The first draw may install a window region; count from the second on.
        {
            // The block closes the guard, releasing the DC, before the baselines are read.
            auto dc = skin::GetDCGuard(window);
            kind.draw(window, dc.get(), 0);
        }
        // Both counts are taken after the warm-up draw and must be exactly equal after the loop,
        // so even one object kept over ten thousand draws fails.
        const long owners = skin::LiveObjects::Total();
        const long gdi = test::GdiObjects();
        for (int i = 1; i <= kDraws; ++i) {
            // Each draw gets its own DC, which is released at the end of the iteration.
            auto dc = skin::GetDCGuard(window);
            kind.draw(window, dc.get(), i);
        }
        EXPECT_EQ(skin::LiveObjects::Total(), owners);
        EXPECT_EQ(test::GdiObjects(), gdi);
        // The counts are printed whatever the outcome; GdiObjects is cast to unsigned long to
        // match %lu.
        std::printf("%s: %d draws, GDI objects %lu -> %lu, live owners %ld -> %ld\n", kind.name,
                    kDraws, static_cast<unsigned long>(gdi),
                    static_cast<unsigned long>(test::GdiObjects()), owners,
                    skin::LiveObjects::Total());
        DestroyWindow(window);
    }
}

} // namespace

namespace {

// The counter itself must see a leak, or the test above proves nothing.
TEST(PainterLeaks, CounterSeesAnUndeletedPen) {
    // Creating one pen must raise the count by exactly one, and deleting it must bring the count
    // back; otherwise a painter's leak could go unseen.
    const long before = test::GdiObjects();
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    EXPECT_EQ(test::GdiObjects(), before + 1);
    DeleteObject(pen);
    EXPECT_EQ(test::GdiObjects(), before);
}

} // namespace
