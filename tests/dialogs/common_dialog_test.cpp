// The system's common dialogs opened over a form whose common-dialog engine is bound: the hook
// armed by the helper window's activation and gone once the dialog is initialised, the colour
// dialog's swatch frames read back pixel by pixel, the arrow keys at the grid's edges, the
// file dialog's buttons skinned, and GDI objects over many openings.
#include "runtime/common_dialog.h"
#include "runtime/form.h"
#include "skin/draw/functions.h"
#include "skin/engine/engine.h"
#include "tests/support/capture.h"
#include "tests/support/gdi_objects.h"
#include "tests/support/modal.h"
#include "tests/support/pump.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

using skin::cVantrelEngine;

namespace {

constexpr COLORREF kDark = RGB(0x31, 0x6A, 0xC5);

using test::PixelOf;

// Runs `check` from inside the modal dialog the thread opens, then cancels the dialog, whatever
// the check found.
test::WhileModal CheckThenCancel(std::function<void(HWND)> check) {
    return test::WhileModal([check = std::move(check)](HWND dialog) {
        check(dialog);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
}

// The subclassing service's count of subscriptions held on a window.
int Attachments(HWND window) {
    const std::wstring name =
        L"C" + std::to_wstring(static_cast<std::int32_t>(reinterpret_cast<INT_PTR>(window)));
    return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(window, name.c_str())));
}

// Top-left corner of swatch i's frame, in the dialog's client coordinates.
POINT FrameCorner(int i) {
    return POINT{8 + 25 * ((i - 1) % 8), 25 + 22 * ((i - 1) / 8)};
}

// A swatch counts as framed when its outline's four corners are dark and its light bars are
// light; a swatch without a frame has button face there.
bool Framed(HWND dialog, int i) {
    const POINT at = FrameCorner(i);
    const std::uint32_t dark = test::Hex(kDark);
    const std::uint32_t light = test::Hex(Functions::WashColor(kDark, 190));
    return PixelOf(dialog, at.x, at.y) == dark && PixelOf(dialog, at.x + 21, at.y) == dark &&
           PixelOf(dialog, at.x, at.y + 18) == dark &&
           PixelOf(dialog, at.x + 21, at.y + 18) == dark &&
           PixelOf(dialog, at.x + 1, at.y + 5) == light &&
           PixelOf(dialog, at.x + 20, at.y + 5) == light &&
           PixelOf(dialog, at.x + 10, at.y + 1) == light &&
           PixelOf(dialog, at.x + 10, at.y + 17) == light;
}

bool Unframed(HWND dialog, int i) {
    const POINT at = FrameCorner(i);
    const std::uint32_t face = test::SysHex(COLOR_BTNFACE);
    return PixelOf(dialog, at.x, at.y) == face && PixelOf(dialog, at.x + 21, at.y + 18) == face &&
           PixelOf(dialog, at.x + 1, at.y + 5) == face &&
           PixelOf(dialog, at.x + 10, at.y + 17) == face;
}

std::vector<int> FramedSwatches(HWND dialog) {
    std::vector<int> framed;
    for (int i = 1; i <= 48; ++i)
        if (Framed(dialog, i))
            framed.push_back(i);
    return framed;
}

// Every swatch is either framed or cleanly erased.
void ExpectNoStrayFrame(HWND dialog, const std::vector<int>& framed) {
    for (int i = 1; i <= 48; ++i) {
        if (std::find(framed.begin(), framed.end(), i) == framed.end()) {
            EXPECT_TRUE(Unframed(dialog, i)) << "swatch " << i;
        }
    }
}

void Key(HWND dialog, WPARAM key) {
    SendMessageW(dialog, WM_KEYDOWN, key, 0);
    test::Pump();
}

// Puts the real pointer at a point of the dialog's client area and lets the dialog see it move.
void PointAt(HWND dialog, POINT client) {
    POINT screen = client;
    ClientToScreen(dialog, &screen);
    SetCursorPos(screen.x, screen.y);
    SendMessageW(dialog, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    test::Pump();
}

void PointAway() {
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
}

// Saves the dialog as seen on screen, frame included (see test::SaveScreenshot).
void Shot(HWND dialog, const char* name) {
    test::SaveScreenshot(test::CaptureWindow(dialog), name);
}

// An in-memory dialog template: a captioned dialog of the given size in dialog units with one
// OK push button.
std::vector<WORD> DialogTemplate(std::wstring_view caption, std::wstring_view button, short cx,
                                 short cy) {
    std::vector<WORD> words;
    auto dword = [&](DWORD value) {
        words.push_back(LOWORD(value));
        words.push_back(HIWORD(value));
    };
    auto text = [&](std::wstring_view value) {
        words.insert(words.end(), value.begin(), value.end());
        words.push_back(0);
    };
    dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE);
    dword(0);
    words.push_back(1); // one item
    words.push_back(0);
    words.push_back(0);
    words.push_back(static_cast<WORD>(cx));
    words.push_back(static_cast<WORD>(cy));
    words.push_back(0); // no menu
    words.push_back(0); // the dialog class
    text(caption);
    if (words.size() % 2 != 0)
        words.push_back(0);
    dword(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON);
    dword(0);
    words.push_back(static_cast<WORD>(cx - 60));
    words.push_back(static_cast<WORD>(cy - 20));
    words.push_back(50);
    words.push_back(14);
    words.push_back(IDOK);
    words.push_back(0xFFFF);
    words.push_back(0x0080); // Button
    text(button);
    words.push_back(0); // no creation data
    return words;
}

INT_PTR CALLBACK PlainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// Activates a helper window of the common-dialog class over `owner`, as the run time does
// before a common dialog, then opens a dialog of the given caption from a template. The system's
// own colour dialog carries the caption of the locale, so the frames are shown on a dialog
// captioned "Color" made here.
void OpenCaughtDialog(HWND owner, std::wstring_view caption, std::wstring_view button) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExW(GetModuleHandleW(nullptr), runtime::kCommonDialogHelperClass, &wc)) {
        wc.lpfnWndProc = &DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = runtime::kCommonDialogHelperClass;
        RegisterClassExW(&wc);
    }
    HWND helper =
        CreateWindowExW(WS_EX_TOOLWINDOW, runtime::kCommonDialogHelperClass, L"", WS_POPUP, 0, 0, 0,
                        0, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(helper, nullptr);
    ShowWindow(helper, SW_SHOW);
    SetActiveWindow(helper);
    test::Pump();
    EXPECT_TRUE(cVantrelEngine::DialogHookArmed());
    const std::vector<WORD> dialogTemplate = DialogTemplate(caption, button, 200, 140);
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
                            reinterpret_cast<const DLGTEMPLATE*>(dialogTemplate.data()), owner,
                            &PlainDialogProc, 0);
    DestroyWindow(helper);
}

// A shown, active form with a common-dialog engine bound to it.
class CommonDialogs : public testing::Test {
protected:
    void SetUp() override {
        PointAway();
        form_.Load();
        form_.Show();
        SetForegroundWindow(form_.hWnd());
        SetActiveWindow(form_.hWnd());
        test::Pump();
        engine_ = cVantrelEngine::Create();
        engine_->BeforeAttachCommonDialog(form_.hWnd());
    }
    void TearDown() override {
        engine_.reset();
        form_.Unload();
        MSG msg;
        PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }

    runtime::Form form_{L"DialogOwner"};
    std::shared_ptr<cVantrelEngine> engine_;
};

TEST_F(CommonDialogs, ColourDialogFramesTheSwatchesAndTheHookIsGoneOnceItIsInitialised) {
    ASSERT_FALSE(cVantrelEngine::DialogHookArmed());
    bool checked = false;
    const auto during = CheckThenCancel([&](HWND dialog) {
        checked = true;
        EXPECT_FALSE(cVantrelEngine::DialogHookArmed()) << "removed at WM_INITDIALOG";
        EXPECT_TRUE(IsWindowUnicode(dialog));

        // A full repaint keeps the frames: the first selection is swatch 41, hot and selected.
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        test::Pump();
        EXPECT_THAT(FramedSwatches(dialog), testing::ElementsAre(41));
        ExpectNoStrayFrame(dialog, {41});

        // The pointer over swatch 10 frames it as hot beside the selection.
        PointAt(dialog, POINT{8 + 25 + 5, 25 + 22 + 5});
        EXPECT_THAT(FramedSwatches(dialog), testing::ElementsAre(10, 41));
        ExpectNoStrayFrame(dialog, {10, 41});
        Shot(dialog, "colour_dialog_hover");

        // Pressing on it selects it; the old selection's frame is erased.
        SendMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        test::Pump();
        SendMessageW(dialog, WM_LBUTTONUP, 0, 0);
        test::Pump();
        EXPECT_THAT(FramedSwatches(dialog), testing::ElementsAre(10));
        ExpectNoStrayFrame(dialog, {10});

        // A press outside every swatch clears both frames.
        PointAt(dialog, POINT{4, 4});
        SendMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        test::Pump();
        EXPECT_THAT(FramedSwatches(dialog), testing::IsEmpty());
        ExpectNoStrayFrame(dialog, {});
    });
    OpenCaughtDialog(form_.hWnd(), L"Color", L"OK");
    EXPECT_TRUE(checked);
    EXPECT_FALSE(cVantrelEngine::DialogHookArmed()) << "no hook outlives the dialog";
}

TEST_F(CommonDialogs, ArrowKeysMoveTheSelectionWithinTheGridOnly) {
    // From swatch 41 (last row, first column): each step is a key and the one framed swatch it
    // leaves; a refused key leaves the frame where it was.
    struct Step {
        WPARAM key;
        int framed;
    };
    const std::vector<Step> steps = {
        {VK_LEFT, 41}, {VK_DOWN, 41},  {VK_UP, 33},    {VK_UP, 25},    {VK_UP, 17},   {VK_UP, 9},
        {VK_UP, 1},    {VK_UP, 1},     {VK_LEFT, 1},   {VK_RIGHT, 2},  {VK_RIGHT, 3}, {VK_RIGHT, 4},
        {VK_RIGHT, 5}, {VK_RIGHT, 6},  {VK_RIGHT, 7},  {VK_RIGHT, 8},  {VK_RIGHT, 8}, {VK_UP, 8},
        {VK_DOWN, 16}, {VK_RIGHT, 16}, {VK_LEFT, 15},  {VK_DOWN, 23},  {VK_DOWN, 31}, {VK_DOWN, 39},
        {VK_DOWN, 47}, {VK_DOWN, 47},  {VK_RIGHT, 48}, {VK_RIGHT, 48}, {VK_DOWN, 48}, {VK_LEFT, 47},
    };
    bool checked = false;
    const auto during = CheckThenCancel([&](HWND dialog) {
        checked = true;
        for (std::size_t n = 0; n < steps.size(); ++n) {
            Key(dialog, steps[n].key);
            EXPECT_THAT(FramedSwatches(dialog), testing::ElementsAre(steps[n].framed))
                << "step " << n;
        }
        Shot(dialog, "colour_dialog_keys");
    });
    OpenCaughtDialog(form_.hWnd(), L"Color", L"OK");
    EXPECT_TRUE(checked);
}

TEST_F(CommonDialogs, FileDialogButtonsAreSkinnedAndNoSwatchFramesAreDrawn) {
    bool checked = false;
    const auto during = CheckThenCancel([&](HWND dialog) {
        checked = true;
        EXPECT_FALSE(cVantrelEngine::DialogHookArmed());
        const HWND cancel = GetDlgItem(dialog, IDCANCEL);
        ASSERT_NE(cancel, nullptr);
        EXPECT_GT(Attachments(cancel), 0) << "the Cancel button has an engine";
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        test::Pump();
        EXPECT_THAT(FramedSwatches(dialog), testing::IsEmpty());
    });
    EXPECT_FALSE(
        runtime::ShowOpenFileDialog(form_.hWnd(), std::wstring(L"All\0*.*\0", 8), L"").has_value());
    EXPECT_TRUE(checked);
    EXPECT_FALSE(cVantrelEngine::DialogHookArmed());
}

TEST_F(CommonDialogs, SystemColourDialogGetsItsButtonsSkinnedAndFramesOnlyUnderTheCaptionColor) {
    bool checked = false;
    const auto during = CheckThenCancel([&](HWND dialog) {
        checked = true;
        EXPECT_FALSE(cVantrelEngine::DialogHookArmed());
        const HWND ok = GetDlgItem(dialog, IDOK);
        ASSERT_NE(ok, nullptr);
        EXPECT_GT(Attachments(ok), 0) << "the OK button has an engine";
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        test::Pump();
        // A translated caption gets no frames; the English one frames the first selection.
        if (Functions::GetWindowCaption(dialog) == L"Color")
            EXPECT_THAT(FramedSwatches(dialog), testing::ElementsAre(41));
        else
            EXPECT_THAT(FramedSwatches(dialog), testing::IsEmpty());
    });
    EXPECT_FALSE(runtime::ShowColorDialog(form_.hWnd(), RGB(0x80, 0, 0)).has_value());
    EXPECT_TRUE(checked);
    EXPECT_FALSE(cVantrelEngine::DialogHookArmed());
}

TEST_F(CommonDialogs, ReleasingTheEngineRemovesAnArmedHook) {
    // The helper's activation arms the hook; the engine's release takes it away before any
    // dialog appears.
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExW(GetModuleHandleW(nullptr), runtime::kCommonDialogHelperClass, &wc)) {
        wc.lpfnWndProc = &DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = runtime::kCommonDialogHelperClass;
        ASSERT_NE(RegisterClassExW(&wc), 0);
    }
    HWND helper =
        CreateWindowExW(WS_EX_TOOLWINDOW, runtime::kCommonDialogHelperClass, L"", WS_POPUP, 0, 0, 0,
                        0, form_.hWnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(helper, nullptr);
    ShowWindow(helper, SW_SHOW);
    SetActiveWindow(helper);
    test::Pump();
    EXPECT_TRUE(cVantrelEngine::DialogHookArmed());
    engine_.reset();
    EXPECT_FALSE(cVantrelEngine::DialogHookArmed());
}

TEST_F(CommonDialogs, ChineseDialogCaughtByTheHookStaysUnicodeAndGetsNoSwatchFrames) {
    bool checked = false;
    const auto during = CheckThenCancel([&](HWND dialog) {
        checked = true;
        EXPECT_FALSE(cVantrelEngine::DialogHookArmed());
        EXPECT_TRUE(IsWindowUnicode(dialog));
        wchar_t caption[32]{};
        GetWindowTextW(dialog, caption, 32);
        EXPECT_EQ(std::wstring(caption), L"选择颜色");
        const HWND ok = GetDlgItem(dialog, IDOK);
        wchar_t okText[32]{};
        GetWindowTextW(ok, okText, 32);
        EXPECT_EQ(std::wstring(okText), L"确定");
        EXPECT_GT(Attachments(ok), 0) << "the button has an engine";
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        test::Pump();
        SendMessageW(dialog, WM_KEYDOWN, VK_UP, 0);
        EXPECT_THAT(FramedSwatches(dialog), testing::IsEmpty()) << "not the colour dialog";
    });
    OpenCaughtDialog(form_.hWnd(), L"选择颜色", L"确定");
    EXPECT_TRUE(checked);
    EXPECT_FALSE(cVantrelEngine::DialogHookArmed());
}

TEST_F(CommonDialogs, EachDialogOpenedManyTimesLeavesNoGdiObjects) {
    const int times = std::getenv("DIALOG_TIMES") ? std::atoi(std::getenv("DIALOG_TIMES")) : 100;
    struct Case {
        const char* name;
        std::function<void(HWND)> open;
    };
    const Case cases[] = {
        {"colour", [](HWND owner) { runtime::ShowColorDialog(owner); }},
        {"file",
         [](HWND owner) {
             runtime::ShowOpenFileDialog(owner, std::wstring(L"All\0*.*\0", 8), L"");
         }},
    };
    for (const Case& c : cases) {
        auto openAndClose = [&] {
            const auto during = CheckThenCancel([](HWND) {});
            c.open(form_.hWnd());
        };
        openAndClose(); // the first opening loads what the dialog keeps for the process
        const long before = test::GdiObjects();
        for (int n = 0; n < times; ++n)
            openAndClose();
        const long after = test::GdiObjects();
        std::printf("GDI objects before %ld, after %d %s dialogs %ld\n", before, times, c.name,
                    after);
        EXPECT_GT(before, 0);
        EXPECT_EQ(after, before) << c.name;
        EXPECT_FALSE(cVantrelEngine::DialogHookArmed()) << c.name;
    }
}

} // namespace
