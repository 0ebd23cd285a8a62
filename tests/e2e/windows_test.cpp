// The two windows in-process: their controls as laid out, the start-up order of the main
// window's load handler, and the prompt window that beeps once and ends the program.
#include "app/ui/main_window.h"
#include "runtime/beep.h"
#include "tests/support/pump.h"
#include "tests/support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using test::QuitPosted;

} // namespace

TEST(PromptWindow, ReplacesTheMainWindowOutsideAGameFolderBeepsOnceAndItsButtonEndsTheProgram) {
    test::TempFolder folder(L"tarnvik-ui-elsewhere");
    const auto beeps = runtime::BeepCount();
    主窗口 window;
    window.Show();
    EXPECT_FALSE(window.Loaded()) << "the main window is unloaded by its own load handler";
    EXPECT_FALSE(fs::exists(fs::path(folder.path()) / "Data"));
    EXPECT_EQ(runtime::BeepCount(), beeps + 1);

    HWND prompt = FindWindowW(runtime::Form::kClassName, L"错误信息");
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(IsWindowVisible(prompt));
    EXPECT_EQ(GetWindow(prompt, GW_OWNER), nullptr);
    RECT client{};
    GetClientRect(prompt, &client);
    EXPECT_EQ(client.right, 312);
    EXPECT_EQ(client.bottom, 95);
    const LONG style = GetWindowLongW(prompt, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    HWND button = FindWindowExW(prompt, nullptr, L"ThunderRT6CommandButton", L"确认");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(GetFocus(), button);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(GetPropA(prompt, "ColorScheme")), 2);
    EXPECT_FALSE(QuitPosted());
    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_FALSE(IsWindow(prompt));
    EXPECT_TRUE(QuitPosted()) << "the last window unloaded ends the program";
}

TEST(MainWindow, CarriesItsControlsAsLaidOut) {
    test::TempFolder folder(L"tarnvik-ui-game");
    std::ofstream(fs::path(folder.path()) / "Meteor.exe") << "game";
    主窗口 window;
    window.Show();
    ASSERT_TRUE(window.Loaded());
    EXPECT_TRUE(fs::exists(fs::path(folder.path()) / "Data"));

    struct Row {
        const wchar_t* name;
        RECT pixels;
        int tabIndex;
        const wchar_t* caption;
    };
    const Row rows[] = {
        {L"Vantrel1", {16, 144, 265, 185}, 0, nullptr},
        {L"Command1", {304, 240, 393, 265}, 0, L"确认"},
        {L"Command2", {408, 240, 497, 265}, 1, L"退出"},
        {L"说明", {296, 112, 497, 137}, 2, L"请选择您要转换的版本"},
        {L"移动", {0, 16, 513, 73}, 9, L""},
        {L"check1", {296, 144, 309, 157}, 6, L"check1"},
        {L"check2", {296, 168, 309, 181}, 7, L"check2"},
        {L"check3", {296, 192, 309, 205}, 8, L"check3"},
        {L"L1", {320, 144, 505, 161}, 3, L"转换为1.07"},
        {L"L2", {320, 168, 505, 185}, 4, L"转换为1.08"},
        {L"L3", {320, 192, 505, 209}, 5, L"转换为9.07"},
    };
    ASSERT_EQ(window.Controls().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        runtime::Control* c = window.Controls()[i];
        EXPECT_EQ(c->Name(), row.name);
        const RECT r = c->PixelBounds();
        EXPECT_TRUE(EqualRect(&r, &row.pixels)) << c->Name().size() << " at " << r.left << ","
                                                << r.top << "," << r.right << "," << r.bottom;
        EXPECT_EQ(c->TabIndex(), row.tabIndex);
        EXPECT_EQ(GetDlgCtrlID(c->hWnd()), c->hWnd() ? static_cast<int>(i) + 1 : 0);
        if (!row.caption) {
            continue; // the skin host has no caption
        }
        EXPECT_EQ(runtime::AsString(*c->Property(L"Caption")), row.caption);
        if (c->TypeName() == L"Label") {
            EXPECT_EQ(runtime::AsInt32(*c->Property(L"BackStyle")), 0) << "transparent";
        }
    }
    EXPECT_EQ(window.Font()->Name(), L"宋体");
    EXPECT_EQ(window.Font()->Size(), 9);
    EXPECT_EQ(window.Font()->Charset(), GB2312_CHARSET);
    for (controls::check* box : {&window.check1, &window.check2, &window.check3}) {
        EXPECT_EQ(box->Value(), 0);
        EXPECT_TRUE(box->Font()->SameAs(*window.Font()));
    }
    EXPECT_FALSE(IsWindowEnabled(window.Command1.hWnd()));
    EXPECT_EQ(GetFocus(), window.Command2.hWnd());
    // The skin host, started at load and never seen: engines for both buttons and for the
    // message boxes and common dialogs, and the scheme on the window for the boxes it owns.
    EXPECT_EQ(window.Vantrel1.EngineCount(), 4u);
    EXPECT_FALSE(IsWindowVisible(window.Vantrel1.hWnd()));
    EXPECT_EQ(reinterpret_cast<INT_PTR>(GetPropA(window.hWnd(), "ColorScheme")), 2);
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(window.hWnd(), &key, &alpha, &flags));
    EXPECT_EQ(key, RGB(0, 255, 0));
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_COLORKEY));

    // The strip ignores every button but the left one.
    RECT before{}, after{};
    GetWindowRect(window.hWnd(), &before);
    SendMessageW(window.hWnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(200, 40));
    SendMessageW(window.hWnd(), WM_RBUTTONUP, 0, MAKELPARAM(200, 40));
    GetWindowRect(window.hWnd(), &after);
    EXPECT_TRUE(EqualRect(&before, &after));

    SendMessageW(window.Command2.hWnd(), BM_CLICK, 0, 0);
    EXPECT_FALSE(window.Loaded());
    EXPECT_TRUE(QuitPosted());
}

TEST(MainWindow, KeepsOneChoiceAndEnablesConfirmWhileOneIsChosen) {
    test::TempFolder folder(L"tarnvik-ui-choice");
    std::ofstream(fs::path(folder.path()) / "meteor.exe") << "game";
    主窗口 window;
    window.Show();
    ASSERT_TRUE(window.Loaded());
    controls::check* boxes[] = {&window.check1, &window.check2, &window.check3};
    const auto click = [&](int n) {
        HWND p = boxes[n - 1]->Find(L"p")->hWnd();
        SendMessageW(p, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        SendMessageW(p, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    };
    // A third-state value counts as checked for the rule: clicking it clears it and disables.
    boxes[2]->SetValue(2);
    click(3);
    EXPECT_EQ(boxes[2]->Value(), 0);
    EXPECT_FALSE(IsWindowEnabled(window.Command1.hWnd()));
    int chosen = 0;
    for (int n : {1, 2, 2, 3, 1, 1, 3, 3}) {
        click(n);
        chosen = chosen == n ? 0 : n;
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(boxes[i - 1]->Value(), i == chosen ? 1 : 0) << "after check" << n;
        }
        EXPECT_EQ(IsWindowEnabled(window.Command1.hWnd()) != FALSE, chosen != 0);
    }
    window.Unload();
    EXPECT_TRUE(QuitPosted());
}
