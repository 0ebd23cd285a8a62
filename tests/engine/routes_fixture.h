// A shown run-time form holding one real control of every kind the engine paints, the engines
// made for them, and the pixel and pointer helpers of the route tests.
#pragma once

#include "engine_fixture.h"

#include "runtime/adodc.h"
#include "runtime/check_box.h"
#include "runtime/combo_box.h"
#include "runtime/frame.h"
#include "runtime/image_combo.h"
#include "runtime/list_view.h"
#include "runtime/option_button.h"
#include "runtime/slider.h"
#include "runtime/status_bar.h"
#include "runtime/tab_strip.h"
#include "runtime/text_box.h"
#include "skin/draw/handles.h"
#include "tests/painters/painter_fixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine_test {

// How many pixels of `rect` (window coordinates) show `colour`.
inline int CountColour(HWND window, const RECT& rect, std::uint32_t colour) {
    // The device context is taken for the whole window, so `rect` is read in window coordinates,
    // not client coordinates.
    const skin::UniqueWindowDC dc = skin::GetDCGuard(window);
    int count = 0;
    // Rows and columns run from top and left inclusive to bottom and right exclusive, so an empty
    // or inverted rect counts 0. A 10 by 4 rect reads 40 pixels.
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            count += painters_test::Hex(GetPixel(dc.get(), x, y)) == colour ? 1 : 0;
    return count;
}

// Invalidates the window and has it painted at once, then lets what it queued run.
inline void Repaint(HWND window) {
    // RDW_UPDATENOW paints before the call returns, and the erase flag has the background redrawn
    // too. Pump(20) then runs whatever that paint posted.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Pump(20);
}

// Moves the real pointer and lets the system report the move to the window under it.
inline void PointAt(POINT screen) {
    // Nothing is clicked. The system turns the move into mouse messages for whichever window is
    // under the pointer, and Pump(30) dispatches them.
    SetCursorPos(screen.x, screen.y);
    Pump(30);
}

// A client point of `window` on the screen.
inline POINT OnScreen(HWND window, POINT client) {
    // ClientToScreen converts in place, but on the by-value copy, so the caller's point is left
    // unchanged.
    ClientToScreen(window, &client);
    return client;
}

// 1440 twips per inch divided by 96 dots per inch gives 15, so a 100-pixel width becomes 1500
// twips.
inline constexpr int kTwips = 15; // per pixel on the test display (96 dpi)

class RoutesForm : public ::testing::Test {
protected:
    static void PlaceInPixels(runtime::Control& control, int x, int y, int w, int h) {
        // For example, (20, 20, 100, 17) becomes (300, 300, 1500, 255) in twips.
        control.Move(x * kTwips, y * kTwips, w * kTwips, h * kTwips);
    }

    void SetUp() override {
        // The client size and DesignTime are set before any control is placed and before Show.
        form_.ClientWidth = 640 * kTwips;
        form_.ClientHeight = 480 * kTwips;
        form_.DesignTime = designTime_;
        PlaceInPixels(check_, 20, 20, 100, 17);
        check_.SetCaption(L"转换为1.08");
        PlaceInPixels(leftText_, 20, 45, 100, 20);
        leftText_.SetAlignment(1);
        leftText_.SetCaption(L"Left text");
        PlaceInPixels(option1_, 20, 75, 100, 17);
        option1_.SetCaption(L"选项一");
        PlaceInPixels(option2_, 20, 95, 100, 17);
        option2_.SetCaption(L"Option 2");
        PlaceInPixels(text_, 20, 125, 100, 20);
        text_.SetText(L"文本");
        PlaceInPixels(text2_, 140, 125, 60, 20);
        PlaceInPixels(combo_, 20, 160, 121, 21);
        combo_.AddItem(L"1.08");
        PlaceInPixels(frame_, 20, 200, 150, 70);
        frame_.SetCaption(L"版本");
        // These positions are relative to frame_, which both options are constructed with as their
        // parent.
        PlaceInPixels(frameOption1_, 8, 18, 120, 17);
        frameOption1_.SetCaption(L"框内一");
        PlaceInPixels(frameOption2_, 8, 40, 120, 17);
        frameOption2_.SetCaption(L"Inside 2");
        PlaceInPixels(button_, 20, 290, 75, 23);
        button_.SetCaption(L"OK");
        PlaceInPixels(images_, 20, 330, 150, 22);
        images_.AddItem(L"图像");

        PlaceInPixels(tabs_, 250, 10, 300, 110);
        for (const wchar_t* caption : {L"一", L"Second", L"第三"})
            tabs_.AddTab(caption);
        PlaceInPixels(progress_, 250, 130, 205, 20);
        PlaceInPixels(slider_, 250, 160, 200, 40);
        slider_.SetValue(5);
        PlaceInPixels(list_, 250, 210, 300, 120);
        for (const wchar_t* text : {L"名称", L"Size", L"Type"})
            list_.AddColumn(text, 90 * kTwips);
        list_.AddItem(L"一", {L"2", L"x"});
        PlaceInPixels(data_, 250, 340, 250, 30);
        PlaceInPixels(status_, 0, 450, 640, 24);
        status_.AddPanel(L"二", 2000);

        form_.Show();
        ASSERT_TRUE(form_.Loaded());
        progress_.SetValue(50);
        // The form is brought to the foreground, and the pointer is parked at AwayPoint, so every
        // test starts with no control under the pointer.
        SetForegroundWindow(form_.hWnd());
        SetCursorPos(AwayPoint().x, AwayPoint().y);
        Pump(30);
    }
    void TearDown() override {
        SetCursorPos(AwayPoint().x, AwayPoint().y);
        // The engines are released before the form is unloaded, while the controls' windows still
        // exist.
        engines_.clear();
        if (form_.Loaded())
            form_.Unload();
    }

    skin::cVantrelEngine& Skin(runtime::Control& control, std::int32_t scheme = 2) {
        // Each call makes a new engine and keeps it in engines_. The returned reference stays
        // valid until TearDown. Calling Skin twice on one control attaches two engines.
        engines_.push_back(skin::cVantrelEngine::Create());
        // The scheme and the scale mode are set before Attach. The default scheme 2 is cast
        // straight to ColorScheme.
        engines_.back()->SchemeColor(static_cast<skin::ColorScheme>(scheme));
        engines_.back()->ActiveScaleMode(form_.ScaleModeNumber());
        engines_.back()->Attach(control);
        return *engines_.back();
    }

    bool designTime_ = false; // set before SetUp for the designer's class names

    // Members are built in declaration order. form_ must come first and frame_ before its options,
    // because each control is constructed with its parent.
    runtime::Form form_{L"RoutesForm"};
    runtime::CheckBox check_{form_, L"Check1"};
    runtime::CheckBox leftText_{form_, L"Check2"};
    runtime::OptionButton option1_{form_, L"Option1"};
    runtime::OptionButton option2_{form_, L"Option2"};
    runtime::TextBox text_{form_, L"Text1"};
    runtime::TextBox text2_{form_, L"Text2"};
    runtime::ComboBox combo_{form_, L"Combo1"};
    runtime::Frame frame_{form_, L"Frame1"};
    runtime::OptionButton frameOption1_{frame_, L"Option3"};
    runtime::OptionButton frameOption2_{frame_, L"Option4"};
    runtime::CommandButton button_{form_, L"Command1"};
    runtime::ImageCombo images_{form_, L"ImageCombo1"};
    runtime::TabStrip tabs_{form_, L"TabStrip1"};
    runtime::ProgressBar progress_{form_, L"ProgressBar1"};
    runtime::Slider slider_{form_, L"Slider1"};
    runtime::ListView list_{form_, L"ListView1"};
    runtime::Adodc data_{form_, L"Adodc1"};
    runtime::StatusBar status_{form_, L"StatusBar1"};
    // Declared last, so these would be destroyed first anyway; TearDown also clears them
    // explicitly.
    std::vector<std::shared_ptr<skin::cVantrelEngine>> engines_;
};

} // namespace engine_test
