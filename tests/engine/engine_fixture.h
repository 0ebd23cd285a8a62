// What the engine tests share: a shown form holding real controls, a control of any window
// class, a client of the subclassing service that counts messages, the real pointer, and a
// message pump.
#pragma once

#include "runtime/command_button.h"
#include "runtime/control.h"
#include "runtime/form.h"
#include "services/subclass.h"
#include "skin/engine/engine.h"
#include "tests/services/probe.h"
#include "tests/support/capture.h"
#include "tests/support/pump.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine_test {

using test::PixelOf;
using test::Pump;
using test::PumpUntil;

// A control of any window class, for a class that no run-time control has.
class TestControl : public runtime::Control {
public:
    TestControl(runtime::Container& parent, std::wstring name, std::wstring typeName,
                std::wstring windowClass, DWORD style, DWORD exStyle = 0)
        : Control(parent, std::move(name)), typeName_(std::move(typeName)),
          windowClass_(std::move(windowClass)), style_(style), exStyle_(exStyle) {}

    std::wstring_view TypeName() const override { return typeName_; }

protected:
    void CreateWindowIn(HWND parent) override {
        const RECT r = PixelBounds();
        const DWORD style =
            WS_CHILD | (Visible() ? WS_VISIBLE : 0) | (Enabled() ? 0 : WS_DISABLED) | style_;
        AdoptWindow(CreateWindowExW(exStyle_, windowClass_.c_str(), L"", style, r.left, r.top,
                                    r.right - r.left, r.bottom - r.top, parent,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id())),
                                    GetModuleHandleW(nullptr), nullptr));
    }

private:
    std::wstring typeName_;
    std::wstring windowClass_;
    DWORD style_;
    DWORD exStyle_;
};

// Counts the messages of one window that it is attached to; its mode decides whether the
// window's own procedure sees them (attached first, Consume keeps them from it).
class Spy : public services::ISubclass {
public:
    explicit Spy(std::int32_t mode = services::PostProcess) : mode_(mode) {}
    std::int32_t MsgResponse() override { return mode_; }
    void MsgResponse(std::int32_t) override {}
    LRESULT WindowProc(HWND, UINT message, WPARAM wParam, LPARAM) override {
        ++counts[message];
        if (message == WM_TIMER && wParam == hoverTimer)
            ++hoverTicks;
        return 0;
    }
    int Count(UINT message) const {
        const auto it = counts.find(message);
        return it == counts.end() ? 0 : it->second;
    }

    std::map<UINT, int> counts;
    UINT_PTR hoverTimer = 0; // the watched engine's HoverTimerId
    int hoverTicks = 0;

private:
    std::int32_t mode_;
};

// The messages some client is subscribed to on a window, read from the service's properties.
inline std::set<UINT> SubscribedMessages(HWND window, const void* client) {
    std::set<UINT> messages;
    for (const auto& [name, value] : probe::ServiceProperties(window)) {
        const auto first = name.find('#');
        const auto second = name.find('#', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        if (reinterpret_cast<const void*>(value) == client)
            messages.insert(static_cast<UINT>(std::stoul(name.substr(first + 1, second - first))));
    }
    return messages;
}

// The centre of a window on the screen.
inline POINT ScreenCentre(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Moves the real pointer (X follows SetCursorPos) and reports the move to `window` in its
// client coordinates, as the system would when the pointer crosses it.
inline void MovePointer(HWND window, POINT screen) {
    SetCursorPos(screen.x, screen.y);
    POINT client = screen;
    ScreenToClient(window, &client);
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
}

// A point on the screen far from every window of the tests.
inline POINT AwayPoint() {
    return POINT{GetSystemMetrics(SM_CXSCREEN) - 3, GetSystemMetrics(SM_CYSCREEN) - 3};
}

// A shown form with a command button and a second button to take the focus.
class FormFixture : public ::testing::Test {
protected:
    void SetUp() override {
        form_.ClientWidth = 4800;
        form_.ClientHeight = 3600;
        button_.Move(600, 600, 75 * 15, 23 * 15);
        button_.SetCaption(L"OK");
        other_.Move(600, 1800, 75 * 15, 23 * 15);
        other_.SetCaption(L"Other");
        form_.Show();
        ASSERT_TRUE(form_.Loaded());
        SetForegroundWindow(form_.hWnd());
        SetCursorPos(AwayPoint().x, AwayPoint().y);
        Pump(30);
    }
    void TearDown() override {
        if (form_.Loaded())
            form_.Unload();
    }

    HWND Button() const { return button_.hWnd(); }

    runtime::Form form_{L"EngineTestForm"};
    runtime::CommandButton button_{form_, L"Command1"};
    runtime::CommandButton other_{form_, L"Command2"};
};

} // namespace engine_test
