// The handle owners: ownership moves without double deletion, release hands the handle over,
// guards restore what they replaced, and the live counters see all of it.
#include "skin/draw/handles.h"

#include "tests/support/capture.h"

#include <gtest/gtest.h>

#include <utility>

using skin::HandleKind;
using skin::LiveObjects;

namespace {

TEST(Handles, MoveTransfersOwnershipAndDeletesOnce) {
    const long before = LiveObjects::Count(HandleKind::Pen);
    HPEN raw = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    {
        skin::UniquePen first{raw};
        EXPECT_EQ(LiveObjects::Count(HandleKind::Pen), before + 1);
        skin::UniquePen second{std::move(first)};
        EXPECT_FALSE(first);
        EXPECT_EQ(second.get(), raw);
        skin::UniquePen third;
        // Move assignment into an empty owner: third held nothing, so nothing is deleted and the
        // count stays at `before + 1`.
        third = std::move(second);
        EXPECT_EQ(third.get(), raw);
        EXPECT_EQ(LiveObjects::Count(HandleKind::Pen), before + 1);
        EXPECT_EQ(GetObjectType(raw), static_cast<DWORD>(OBJ_PEN));
    }
    EXPECT_EQ(LiveObjects::Count(HandleKind::Pen), before);
    EXPECT_EQ(GetObjectType(raw), 0u) << "the pen was not deleted";
}

TEST(Handles, ResetDeletesTheOldHandleAndReleaseHandsItOver) {
    const long before = LiveObjects::Count(HandleKind::Brush);
    skin::UniqueBrush brush{CreateSolidBrush(RGB(9, 9, 9))};
    HBRUSH old = brush.get();
    // reset deletes the old brush and takes the new one, so one leaves the count and one joins it.
    // The count stays at `before + 1`.
    brush.reset(CreateSolidBrush(RGB(8, 8, 8)));
    EXPECT_EQ(GetObjectType(old), 0u);
    EXPECT_EQ(LiveObjects::Count(HandleKind::Brush), before + 1);

    HBRUSH kept = brush.release();
    EXPECT_FALSE(brush);
    EXPECT_EQ(LiveObjects::Count(HandleKind::Brush), before);
    EXPECT_EQ(GetObjectType(kept), static_cast<DWORD>(OBJ_BRUSH)) << "release must not delete";
    DeleteObject(kept);
}

TEST(Handles, SelectGuardRestoresThePreviousObject) {
    test::Dib dib(4, 4, 0);
    // The pen the DC held before the guard is recorded here, so the restore can be compared with
    // it.
    HGDIOBJ original = GetCurrentObject(dib.dc(), OBJ_PEN);
    skin::UniquePen pen{CreatePen(PS_SOLID, 1, RGB(255, 0, 0))};
    const long before = LiveObjects::Count(HandleKind::Selection);
    {
        // The guard is kept in a named variable. A temporary would restore the old pen at the end
        // of this statement, before the checks run.
        auto selected = skin::SelectObjectGuard(dib.dc(), pen.get());
        EXPECT_EQ(GetCurrentObject(dib.dc(), OBJ_PEN), pen.get());
        EXPECT_EQ(LiveObjects::Count(HandleKind::Selection), before + 1);
    }
    EXPECT_EQ(GetCurrentObject(dib.dc(), OBJ_PEN), original);
    EXPECT_EQ(LiveObjects::Count(HandleKind::Selection), before);
    // A guard for a null object tests false.
    EXPECT_FALSE(skin::SelectObjectGuard(dib.dc(), nullptr)) << "nothing selected, nothing to undo";
}

TEST(Handles, WindowDCIsReleasedToItsWindow) {
    const long before = LiveObjects::Count(HandleKind::WindowDC);
    {
        // A null window gives the screen DC. A positive LOGPIXELSY shows the DC can be queried.
        auto screen = skin::GetDCGuard(nullptr);
        ASSERT_TRUE(screen);
        EXPECT_GT(GetDeviceCaps(screen.get(), LOGPIXELSY), 0);
        EXPECT_EQ(LiveObjects::Count(HandleKind::WindowDC), before + 1);
    }
    EXPECT_EQ(LiveObjects::Count(HandleKind::WindowDC), before);
}

// close() closes at once and reports the system's answer, which the destructor cannot.
TEST(Handles, CloseReportsWhetherTheKernelHandleClosed) {
    const long before = LiveObjects::Count(HandleKind::Kernel);
    // An unnamed, manual-reset event that starts nonsignaled, used only as a kernel handle to own.
    runtime::UniqueKernelHandle event{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    ASSERT_TRUE(event);
    const HANDLE raw = event.get();
    EXPECT_TRUE(event.close());
    EXPECT_FALSE(event);
    EXPECT_EQ(LiveObjects::Count(HandleKind::Kernel), before);
    DWORD flags = 0;
    // GetHandleInformation fails on a handle that is no longer open, so false shows close() really
    // closed it.
    EXPECT_FALSE(GetHandleInformation(raw, &flags)) << "the handle is still open";
    EXPECT_TRUE(event.close()) << "an empty owner has nothing to close";

    // A handle that something else closed behind the owner's back: the close fails, and says so.
    HANDLE stolen = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    runtime::UniqueKernelHandle owner{stolen};
    // The handle is closed outside the owner, so the owner's close() meets an already closed
    // handle.
    CloseHandle(stolen);
    EXPECT_FALSE(owner.close());
    // The counter is back at `before` even though this close failed.
    EXPECT_EQ(LiveObjects::Count(HandleKind::Kernel), before);
}

// The client DC starts at the client area; the window DC takes in the frame and caption too.
TEST(Handles, ClientAndWindowDCsCoverTheirAreas) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TarnvikWindowDCProbe";
    RegisterClassW(&wc);
    HWND wnd = CreateWindowW(wc.lpszClassName, L"Probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                             200, 150, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(wnd, nullptr);
    RECT client{}, window{};
    GetClientRect(wnd, &client);
    GetWindowRect(wnd, &window);
    // GetClientRect puts the client origin at 0,0, so client.bottom is the client height. The
    // caption and frame must make the 150-pixel window taller than that.
    ASSERT_LT(client.bottom, window.bottom - window.top) << "the window needs a caption";
    const long before = LiveObjects::Count(HandleKind::WindowDC);
    {
        auto clientDC = skin::GetDCGuard(wnd);
        auto windowDC = skin::GetWindowDCGuard(wnd);
        ASSERT_TRUE(clientDC);
        ASSERT_TRUE(windowDC);
        // Both the client and the window guards count under WindowDC, so the count rises by 2.
        EXPECT_EQ(LiveObjects::Count(HandleKind::WindowDC), before + 2);
        POINT clientOrigin{}, windowOrigin{};
        // GetDCOrgEx gives each DC's origin in screen coordinates.
        GetDCOrgEx(clientDC.get(), &clientOrigin);
        GetDCOrgEx(windowDC.get(), &windowOrigin);
        POINT clientCorner{0, 0};
        // ClientToScreen turns the client corner (0,0) into screen coordinates for comparison with
        // the client DC's origin.
        ClientToScreen(wnd, &clientCorner);
        EXPECT_EQ(clientOrigin.x, clientCorner.x);
        EXPECT_EQ(clientOrigin.y, clientCorner.y);
        EXPECT_EQ(windowOrigin.x, window.left);
        EXPECT_EQ(windowOrigin.y, window.top);
    }
    EXPECT_EQ(LiveObjects::Count(HandleKind::WindowDC), before);
    DestroyWindow(wnd);
}

TEST(Handles, PaintDCEndsThePaint) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TarnvikPaintProbe";
    RegisterClassW(&wc);
    HWND wnd = CreateWindowW(wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr,
                             nullptr, nullptr, nullptr);
    // The whole client area is invalidated, without erasing, so BeginPaint has an update region to
    // paint.
    InvalidateRect(wnd, nullptr, FALSE);
    const long before = LiveObjects::Count(HandleKind::PaintDC);
    {
        auto paint = skin::BeginPaintGuard(wnd);
        ASSERT_TRUE(paint);
        // WindowFromDC maps the paint DC back to its window.
        EXPECT_EQ(WindowFromDC(paint.get()), wnd);
        EXPECT_EQ(LiveObjects::Count(HandleKind::PaintDC), before + 1);
    }
    EXPECT_EQ(LiveObjects::Count(HandleKind::PaintDC), before);
    // GetUpdateRect returns false: no update region remains after the guarded paint.
    EXPECT_FALSE(GetUpdateRect(wnd, nullptr, FALSE));
    DestroyWindow(wnd);
}

} // namespace
