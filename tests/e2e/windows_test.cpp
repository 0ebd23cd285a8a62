// The two windows in-process: their controls as laid out, the start-up order of the main
// window's load handler, the prompt window that beeps once and ends the program, double-clicks
// on the version boxes, and the main window during a conversion's wait for the archiver.
#include "app/journal.h"
#include "app/ui/main_window.h"
#include "app/ui/responsive_wait.h"
#include "runtime/handles.h"
#include "runtime/beep.h"
#include "tests/support/pump.h"
#include "tests/support/temp_folder.h"

#include "craft7z.h"

#include <commctrl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using test::Pump;
using test::PumpUntil;
using test::QuitPosted;

POINT CentreOnScreen(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void SendMouse(DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    SendInput(1, &in, sizeof in);
}

void SendKey(WORD key) {
    INPUT in[2]{};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = key;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof in[0]);
}

std::wstring TextOf(HWND window) {
    wchar_t text[512] = L"";
    InternalGetWindowText(window, text, 512);
    return text;
}

// The button of a message box whose text, without its access key, is one of `names`: the
// boxes speak the system's language ("是(&Y)" or "&Yes").
HWND DialogButton(HWND dialog, std::initializer_list<const wchar_t*> names) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t cls[32] = L"";
        GetClassNameW(child, cls, 32);
        if (lstrcmpiW(cls, L"Button") != 0)
            continue;
        std::wstring text;
        for (const wchar_t c : TextOf(child))
            if (c != L'&')
                text += c;
        if (const auto paren = text.find(L'('); paren != std::wstring::npos)
            text.resize(paren);
        for (const wchar_t* name : names)
            if (text == name)
                return child;
    }
    return nullptr;
}

// The static text of a message box.
std::wstring DialogText(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t cls[32] = L"";
        GetClassNameW(child, cls, 32);
        if (lstrcmpiW(cls, L"Static") == 0 && !TextOf(child).empty())
            return TextOf(child);
    }
    return {};
}

BOOL CALLBACK FindVisibleMessageBox(HWND window, LPARAM out) {
    wchar_t cls[16] = L"";
    GetClassNameW(window, cls, 16);
    if (lstrcmpW(cls, L"#32770") == 0 && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(out) = window;
        return FALSE;
    }
    return TRUE;
}

// A visible message box of thread `thread`, if any.
HWND MessageBoxOf(DWORD thread) {
    HWND found = nullptr;
    EnumThreadWindows(thread, FindVisibleMessageBox, reinterpret_cast<LPARAM>(&found));
    return found;
}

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
        {L"ProgressBar1", {304, 243, 497, 262}, 10, nullptr},
        {L"进度", {304, 223, 497, 240}, 11, L""},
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
    // The skin host, started at load and never seen: engines for both buttons, the progress
    // bar, and for the message boxes and common dialogs, and the scheme on the window for the boxes
    // it owns.
    EXPECT_EQ(window.Vantrel1.EngineCount(), 5u);
    // The progress bar and its text wait, hidden, for an extraction.
    EXPECT_FALSE(IsWindowVisible(window.ProgressBar1.hWnd()));
    EXPECT_FALSE(window.进度.Visible());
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

TEST(MainWindow, ADoubleClickOnEachVersionBoxTogglesItOnce) {
    test::TempFolder folder(L"tarnvik-ui-double-click");
    std::ofstream(fs::path(folder.path()) / "meteor.exe") << "game";
    主窗口 window;
    window.Show();
    ASSERT_TRUE(window.Loaded());
    controls::check* boxes[] = {&window.check1, &window.check2, &window.check3};
    for (int n = 0; n < 3; ++n) {
        const POINT centre = CentreOnScreen(boxes[n]->Find(L"p")->hWnd());
        for (const std::int32_t expected : {1, 0}) {
            SetCursorPos(centre.x, centre.y);
            Pump(50);
            for (int press = 0; press < 2; ++press) {
                SendMouse(MOUSEEVENTF_LEFTDOWN);
                SendMouse(MOUSEEVENTF_LEFTUP);
            }
            EXPECT_TRUE(PumpUntil([&] { return boxes[n]->Value() == expected; }))
                << "check" << n + 1;
            // Past the double-click time: the second press must not have toggled it back, and
            // the next pair is a double-click of its own.
            Pump(GetDoubleClickTime() + 100);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(boxes[i]->Value(), i == n ? expected : 0) << "check" << n + 1;
            EXPECT_EQ(IsWindowEnabled(window.Command1.hWnd()) != FALSE, expected == 1);
        }
    }
    SetCursorPos(0, 0);
    window.Unload();
    EXPECT_TRUE(QuitPosted());
}

// Counts the WM_PAINT messages the main window receives.
std::atomic<int> g_mainPaints{0};
WNDPROC g_mainProcedure = nullptr;
// A timer of the test's on the main window: its ticks come through the program's wait only when
// no input is queued before them (input is taken before timers), so two ticks after some input
// show that the wait has looked at its queue since the input was there.
constexpr UINT_PTR kProbeTimer = 0x7E58;
std::atomic<int> g_probeTicks{0};

LRESULT CALLBACK CountPaints(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT)
        ++g_mainPaints;
    if (message == WM_TIMER && wParam == kProbeTimer) {
        ++g_probeTicks;
        return 0;
    }
    return CallWindowProcW(g_mainProcedure, window, message, wParam, lParam);
}

// What a second thread saw while it answered the boxes and tried to disturb the wait.
struct WaitWatch {
    std::mutex lock;
    std::vector<std::wstring> boxes; // the text of every message box, in order
    bool archiverStarted = false;
    bool repainted = false;
    bool waitCursor = false;
    bool buttonsHidden = false;   // while the bar shows
    std::wstring progressText;    // the text above the bar while the archiver waits
    bool barGoneBeforeBox = true; // no box came while the bar was on screen
};

TEST(MainWindow, PaintsWhileTheArchiverRunsAndIgnoresClicksAndKeysMeanwhile) {
    test::TempFolder folder(L"tarnvik-ui-busy");
    std::ofstream(fs::path(folder.path()) / "meteor.exe") << "game";
    std::ofstream(fs::path(folder.path()) / "TexturePatch.pak") << "package";
    主窗口 window;
    window.Show();
    ASSERT_TRUE(window.Loaded());
    const fs::path archiver = fs::path(folder.path()) / "Data" / "WinRAR" / "WinRAR.exe";
    fs::copy_file(fs::path(L"Z:" TEST_ARCHIVER), archiver, fs::copy_options::overwrite_existing);
    // Three files to extract, as the version archive lists them; the archiver stops after the
    // first until the test lets it go on.
    const auto archive = craft7z::make(
        {{u"Meteor.exe", "game"}, {u"SFX", "", true}, {u"SFX/a.efx", "a"}, {u"SFX/b.efx", "b"}});
    std::ofstream(fs::path(folder.path()) / "Data" / "Edition" / "1.07.7z", std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.data()),
               static_cast<std::streamsize>(archive.size()));
    std::ofstream(fs::path(folder.path()) / "archiver-listing.txt", std::ios::binary)
        << "Meteor.exe\nSFX\\\nSFX\\a.efx\nSFX\\b.efx\n";
    std::ofstream(fs::path(folder.path()) / "test-archiver.txt") << "wait-after=1\n";
    const HWND bar = window.ProgressBar1.hWnd();
    const fs::path runs = fs::path(folder.path()) / "archiver-runs.txt";
    const fs::path mayEnd = fs::path(folder.path()) / "archiver-may-end";

    SetForegroundWindow(window.hWnd());
    const HWND confirm = window.Command1.hWnd();
    const POINT confirmCentre = CentreOnScreen(confirm);
    HWND p = window.check1.Find(L"p")->hWnd();
    SendMessageW(p, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    SendMessageW(p, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    ASSERT_TRUE(IsWindowEnabled(confirm));
    // The focus on 退出: a Space that got through would end the program in mid-conversion.
    SetFocus(window.Command2.hWnd());

    g_mainPaints = 0;
    g_mainProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window.hWnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountPaints)));

    WaitWatch watch;
    std::atomic<bool> stop{false};
    const DWORD uiThread = GetCurrentThreadId();
    std::thread helper([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool disturbed = false;
        while (!stop && std::chrono::steady_clock::now() < deadline) {
            if (HWND box = MessageBoxOf(uiThread)) {
                const std::wstring text = DialogText(box);
                if (IsWindowVisible(bar)) {
                    std::lock_guard<std::mutex> hold(watch.lock);
                    watch.barGoneBeforeBox = false;
                }
                HWND button = nullptr;
                {
                    std::lock_guard<std::mutex> hold(watch.lock);
                    // The first question is answered Yes, any later one No.
                    const bool first = watch.boxes.empty();
                    if (text.find(L"您确认") == 0)
                        button = first ? DialogButton(box, {L"是", L"Yes"})
                                       : DialogButton(box, {L"否", L"No"});
                    else
                        button = DialogButton(box, {L"确定", L"OK"});
                    if (button)
                        watch.boxes.push_back(text);
                }
                if (button) {
                    PostMessageW(button, BM_CLICK, 0, 0);
                    while (IsWindow(box) && std::chrono::steady_clock::now() < deadline)
                        Sleep(10);
                }
            }
            // The bar at a third: the archiver has reported its first file and waits, and so does
            // the window, whose text therefore stays as it is while it is read here.
            const LRESULT position = IsWindowVisible(bar) ? SendMessageW(bar, PBM_GETPOS, 0, 0) : 0;
            if (!disturbed && position > 0 &&
                position < SendMessageW(bar, PBM_GETRANGE, FALSE, 0) / 2) {
                disturbed = true;
                {
                    std::lock_guard<std::mutex> hold(watch.lock);
                    watch.buttonsHidden = !IsWindowVisible(window.Command1.hWnd()) &&
                                          !IsWindowVisible(window.Command2.hWnd());
                    watch.progressText = window.进度.Caption();
                }
                bool repainted = false;
                for (int round = 0; round < 3 && !repainted; ++round) {
                    const int before = g_mainPaints;
                    InvalidateRect(window.hWnd(), nullptr, FALSE);
                    for (int i = 0; i < 200 && g_mainPaints == before; ++i)
                        Sleep(10);
                    repainted = g_mainPaints > before;
                }
                CURSORINFO cursor{};
                cursor.cbSize = sizeof cursor;
                GetCursorInfo(&cursor);
                // A player's click on 确认 and a Space for the focused 退出.
                SetCursorPos(confirmCentre.x, confirmCentre.y);
                SendMouse(MOUSEEVENTF_LEFTDOWN);
                SendMouse(MOUSEEVENTF_LEFTUP);
                SendKey(VK_SPACE);
                // However loaded the machine: the input has reached the wait, which dropped it.
                for (const int ticks = g_probeTicks;
                     g_probeTicks < ticks + 2 && std::chrono::steady_clock::now() < deadline;)
                    Sleep(5);
                {
                    std::lock_guard<std::mutex> hold(watch.lock);
                    watch.archiverStarted = true;
                    watch.repainted = repainted;
                    watch.waitCursor = cursor.hCursor == LoadCursorW(nullptr, IDC_WAIT);
                }
                std::ofstream(mayEnd) << "end";
            }
            Sleep(10);
        }
    });

    SetTimer(window.hWnd(), kProbeTimer, 20, nullptr);
    SendMessageW(confirm, BM_CLICK, 0, 0);
    KillTimer(window.hWnd(), kProbeTimer);
    // Once the conversion is over, the same click reaches 确认 and asks again: the input the
    // wait discarded would have counted.
    Pump(300);
    SetCursorPos(confirmCentre.x, confirmCentre.y);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    SendMouse(MOUSEEVENTF_LEFTUP);
    const bool askedAgain = PumpUntil([&] {
        std::lock_guard<std::mutex> hold(watch.lock);
        return watch.boxes.size() >= 3;
    });
    stop = true;
    helper.join();
    SetWindowLongPtrW(window.hWnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_mainProcedure));
    SetCursorPos(0, 0);

    EXPECT_TRUE(watch.archiverStarted) << "the bar never showed the first file done";
    EXPECT_TRUE(watch.buttonsHidden) << "the bar takes the buttons' place";
    EXPECT_EQ(watch.progressText, L"已解压 1/3 个文件，33%");
    EXPECT_TRUE(watch.barGoneBeforeBox);
    EXPECT_FALSE(IsWindowVisible(bar));
    EXPECT_TRUE(IsWindowVisible(window.Command1.hWnd()));
    EXPECT_TRUE(IsWindowVisible(window.Command2.hWnd()));
    EXPECT_TRUE(watch.repainted) << "the main window did not repaint while the archiver ran";
    EXPECT_TRUE(watch.waitCursor);
    EXPECT_TRUE(askedAgain);
    EXPECT_EQ(watch.boxes,
              (std::vector<std::wstring>{L"您确认将当前版本转换为1.07", L"版本转换为1.07成功",
                                         L"您确认将当前版本转换为1.07"}));
    std::ifstream log(runs, std::ios::binary);
    const std::string logged((std::istreambuf_iterator<char>(log)), {});
    EXPECT_EQ(logged, "x\n") << "one conversion: one extraction";
    EXPECT_TRUE(window.Loaded()) << "the Space for 退出 went through";
    window.Unload();
    EXPECT_TRUE(QuitPosted());
}

// A start that finds what an interrupted conversion left puts it back before the window shows,
// then tells the player in a box of the main window's own.
TEST(MainWindow, AfterAnInterruptedConversionTellsThatItWasUndone) {
    test::TempFolder folder(L"tarnvik-ui-recovery");
    const fs::path root(folder.path());
    std::ofstream(root / "meteor.exe") << "game";
    fs::create_directories(root / "Data" / "Backup" / "SFX");
    std::ofstream(root / "Data" / "Backup" / "SFX" / "effect.lst") << "the player's list";
    fs::create_directories(root / "SFX");
    std::ofstream(root / "SFX" / "effect.lst") << "half extracted";
    app::Journal journal;
    journal.target = L"9.07";
    journal.backupFolder = L".\\Data\\Backup";
    journal.state = app::JournalState::Extracting;
    journal.savedFiles = {L"SFX\\effect.lst"};
    std::ofstream(root / "Data" / "Conversion.journal", std::ios::binary)
        << app::FormatJournal(journal);

    std::atomic<HWND> box{nullptr};
    std::wstring text;
    HWND owner = nullptr;
    bool shownFirst = false;
    const DWORD uiThread = GetCurrentThreadId();
    std::thread helper([&] {
        HWND found = nullptr;
        for (int i = 0; i < 1000 && !found; ++i) {
            Sleep(10);
            found = MessageBoxOf(uiThread);
        }
        if (!found)
            return;
        text = DialogText(found);
        owner = GetWindow(found, GW_OWNER);
        shownFirst = IsWindowVisible(owner) != FALSE;
        box = found;
        PostMessageW(DialogButton(found, {L"确定", L"OK"}), BM_CLICK, 0, 0);
    });
    主窗口 window;
    window.Show();
    ASSERT_TRUE(window.Loaded());
    // The file is back before anything else happens.
    std::ifstream restored(root / "SFX" / "effect.lst", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(restored)), {}), "the player's list");
    EXPECT_FALSE(fs::exists(root / "Data" / "Backup"));
    EXPECT_TRUE(PumpUntil([&] { return box.load() != nullptr && !IsWindow(box.load()); }));
    helper.join();
    EXPECT_EQ(text, L"上次的版本转换没有完成（程序或电脑中途停止），已将其撤销。"
                    L"游戏目录已恢复为转换之前的状态。");
    EXPECT_EQ(owner, window.hWnd());
    EXPECT_TRUE(shownFirst) << "the box comes once the window is on screen";
    window.Unload();
    EXPECT_TRUE(QuitPosted());
}

// A window whose timer invalidates it once; it counts its paints.
std::atomic<int> g_waitPaints{0};
LRESULT CALLBACK InvalidatedByItsTimer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        ++g_waitPaints;
        return 0;
    }
    case WM_TIMER:
        KillTimer(window, wParam);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// What a timer handler invalidates during the wait is painted during the wait: the peeks for the
// messages after WM_PAINT must not leave the paint looking old to the wait, which then sleeps.
TEST(ResponsiveWait, PaintsWhatATimerInvalidatesDuringTheWait) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &InvalidatedByItsTimer;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TarnvikWaitPaintTest";
    ASSERT_TRUE(RegisterClassW(&wc));
    const HWND window = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, 40,
                                        40, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(window);
    UpdateWindow(window);
    Pump(50);
    g_waitPaints = 0;

    const runtime::UniqueKernelHandle done{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::atomic<bool> paintedInTime{false};
    std::thread watcher([&] {
        for (int i = 0; i < 200 && g_waitPaints == 0; ++i)
            Sleep(10);
        paintedInTime = g_waitPaints > 0;
        SetEvent(done.get());
    });
    SetTimer(window, 1, 10, nullptr);
    const HANDLE handles[] = {done.get()};
    EXPECT_EQ(ui::WaitResponsively(handles), 0u);
    watcher.join();
    EXPECT_TRUE(paintedInTime) << "the paint waited for the end of the wait";
    DestroyWindow(window);
    UnregisterClassW(wc.lpszClassName, wc.hInstance);
}

namespace {

std::atomic<int> g_inputSeen{0};

// Counts the clicks and keys that reach the window.
LRESULT CALLBACK CountsInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if ((message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
        (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && message != WM_MOUSEMOVE) ||
        (message >= WM_NCLBUTTONDOWN && message <= WM_NCXBUTTONDBLCLK))
        ++g_inputSeen;
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

// Clicks and keys queued during the wait are gone when it ends, whichever part of the window
// they hit: its client area, or its caption, where the hit test makes the click a non-client one.
TEST(ResponsiveWait, LeavesNoInputQueuedWhateverPartOfTheWindowItHit) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &CountsInput;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TarnvikWaitInputTest";
    ASSERT_TRUE(RegisterClassW(&wc));
    const HWND window =
        CreateWindowExW(0, wc.lpszClassName, L"input", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                        300, 200, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(window);
    SetForegroundWindow(window);
    SetFocus(window);
    Pump(50);
    RECT frame{}, client{};
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    POINT inside{client.right / 2, client.bottom / 2};
    ClientToScreen(window, &inside);
    const POINT caption{(frame.left + frame.right) / 2, frame.top + GetSystemMetrics(SM_CYFRAME) +
                                                            GetSystemMetrics(SM_CYCAPTION) / 2};
    for (const POINT at : {inside, caption}) {
        SCOPED_TRACE(at.y == caption.y ? "caption" : "client area");
        g_inputSeen = 0;
        const runtime::UniqueKernelHandle done{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
        std::thread player([&] {
            SetCursorPos(at.x, at.y);
            SendMouse(MOUSEEVENTF_LEFTDOWN);
            SendMouse(MOUSEEVENTF_LEFTUP);
            SendKey(VK_SPACE);
            SetEvent(done.get());
        });
        const HANDLE handles[] = {done.get()};
        EXPECT_EQ(ui::WaitResponsively(handles), 0u);
        player.join();
        MSG msg;
        EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_INPUT))
            << "message " << std::hex << msg.message << " still queued";
        Pump(50);
        EXPECT_EQ(g_inputSeen, 0);
    }
    SetCursorPos(0, 0);
    DestroyWindow(window);
    UnregisterClassW(wc.lpszClassName, wc.hInstance);
}
