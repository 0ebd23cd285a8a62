// The subclassing service on real windows: response modes, dispatch order, refusals, exact
// restoration of the previous procedure, WM_DESTROY, and the property records.
#include "services/service_error.h"
#include "services/subclass.h"

#include "probe.h"

#include <gtest/gtest.h>

#include <functional>

using probe::Client;
using probe::g_events;
using Events = std::vector<std::string>;

namespace {

constexpr UINT kMsg = WM_USER + 1;
constexpr UINT kOther = WM_USER + 2;

class Subclass : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        wnd_ = probe::CreateProbe();
        ASSERT_NE(wnd_, nullptr);
        original_ = probe::CurrentProc(wnd_);
    }
    void TearDown() override {
        if (IsWindow(wnd_))
            DestroyWindow(wnd_);
    }

    // Runs `call`, which must raise a ServiceError, and returns it.
    static ServiceError Raised(const std::function<void()>& call) {
        try {
            call();
        } catch (const ServiceError& e) {
            return e;
        }
        ADD_FAILURE() << "no ServiceError raised";
        return ServiceError(0, L"", L"");
    }

    HWND wnd_ = nullptr;
    WNDPROC original_ = nullptr;
};

TEST_F(Subclass, FirstAttachedClientsModeDecidesWhenTheOwnProcedureRuns) {
    struct Case {
        std::int32_t olderMode, newerMode;
        Events order;
        LRESULT result;
    };
    const Case cases[] = {
        {PostProcess, PreProcess, {"c2", "c1", "own"}, probe::kOwnResult + 5},
        {PreProcess, PostProcess, {"c2", "own", "c1"}, 101},
        {Consume, PostProcess, {"c2", "c1"}, 101},
        {0, PreProcess, {"c2", "c1"}, 101}, // any other value consumes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "older mode " << c.olderMode);
        Client older(1, c.olderMode), newer(2, c.newerMode);
        GSubclass service;
        service.AttachMessage(&older, wnd_, kMsg);
        service.AttachMessage(&newer, wnd_, kMsg);
        g_events.clear();
        EXPECT_EQ(SendMessageW(wnd_, kMsg, 5, 0), c.result);
        EXPECT_EQ(g_events, c.order);
        EXPECT_EQ(older.seenCurrentMessage, static_cast<std::int32_t>(kMsg));
        EXPECT_EQ(service.CurrentMessage(), static_cast<std::int32_t>(kMsg));

        // A message nobody subscribed to goes straight to the window's own procedure.
        g_events.clear();
        EXPECT_EQ(SendMessageW(wnd_, kOther, 1, 0), probe::kOwnResult + 1);
        EXPECT_EQ(g_events, Events{"own"});
        service.DetachMessage(&newer, wnd_, kMsg);
        service.DetachMessage(&older, wnd_, kMsg);
    }
}

TEST_F(Subclass, RealPaintMessageReachesBothClientsNewestFirst) {
    Client older(1, PreProcess), newer(2, PostProcess);
    MSubclass::AttachMessage(&older, wnd_, WM_PAINT);
    MSubclass::AttachMessage(&newer, wnd_, WM_PAINT);
    ShowWindow(wnd_, SW_SHOWNA);
    InvalidateRect(wnd_, nullptr, FALSE);
    g_events.clear();
    UpdateWindow(wnd_);
    EXPECT_EQ(g_events, (Events{"c2", "c1"}));
    EXPECT_EQ(older.lastMessage, static_cast<UINT>(WM_PAINT));
    MSubclass::DetachMessage(&older, wnd_, WM_PAINT);
    MSubclass::DetachMessage(&newer, wnd_, WM_PAINT);
}

TEST_F(Subclass, CallOldWindowProcPassesTheClientsArguments) {
    struct Forwarding : Client {
        using Client::Client;
        LRESULT WindowProc(HWND h, UINT m, WPARAM w, LPARAM l) override {
            return MSubclass::CallOldWindowProc(h, m, w + 10, l) + 1;
        }
    } client(1, Consume);
    EXPECT_EQ(MSubclass::CallOldWindowProc(wnd_, kMsg, 0, 0), 0) << "not subclassed yet";
    MSubclass::AttachMessage(&client, wnd_, kMsg);
    EXPECT_EQ(SendMessageW(wnd_, kMsg, 3, 0), probe::kOwnResult + 13 + 1);
    EXPECT_EQ(g_events, Events{"own"});
    MSubclass::DetachMessage(&client, wnd_, kMsg);
}

TEST_F(Subclass, CurrentMessageIsOneValueNotAStack) {
    // The outer client's post-process test reads its mode after the inner message has
    // overwritten CurrentMessage: answering by message, it then sees the inner one.
    struct Nested : Client {
        using Client::Client;
        std::int32_t MsgResponse() override {
            return MSubclass::CurrentMessage() == static_cast<std::int32_t>(kMsg) ? PostProcess
                                                                                  : Consume;
        }
        LRESULT WindowProc(HWND h, UINT m, WPARAM w, LPARAM l) override {
            Client::WindowProc(h, m, w, l);
            if (m == kMsg)
                SendMessageW(h, kOther, 0, 0);
            return 1;
        }
    } outer(1);
    Client inner(2, Consume);
    MSubclass::AttachMessage(&outer, wnd_, kMsg);
    MSubclass::AttachMessage(&inner, wnd_, kOther);
    EXPECT_EQ(SendMessageW(wnd_, kMsg, 0, 0), 1) << "own procedure skipped: the mode was read late";
    EXPECT_EQ(g_events, (Events{"c1", "c2"}));
    EXPECT_EQ(MSubclass::CurrentMessage(), static_cast<std::int32_t>(kOther));
    MSubclass::DetachMessage(&outer, wnd_, kMsg);
    MSubclass::DetachMessage(&inner, wnd_, kOther);
}

TEST_F(Subclass, RefusedAttachmentsRaiseNumberedErrorsAndChangeNothing) {
    Client client(1);
    MSubclass::AttachMessage(&client, wnd_, kMsg);
    const auto before = probe::ServiceProperties(wnd_);

    HWND destroyed = probe::CreateProbe();
    DestroyWindow(destroyed);
    HWND foreign = GetDesktopWindow();
    DWORD process = 0;
    GetWindowThreadProcessId(foreign, &process);
    ASSERT_NE(process, GetCurrentProcessId())
        << "the desktop window must belong to another process";

    struct Case {
        HWND wnd;
        std::int32_t number;
        const wchar_t* description;
    };
    const Case cases[] = {
        {wnd_, -2147208422, L"Message already handled by another class"},
        {nullptr, -2147208421, L"Invalid window"},
        {destroyed, -2147208421, L"Invalid window"},
        {foreign, -2147208420, L"Can't modify external window"},
    };
    for (const Case& c : cases) {
        const ServiceError e = Raised([&] { MSubclass::AttachMessage(&client, c.wnd, kMsg); });
        EXPECT_EQ(e.Number(), c.number);
        EXPECT_EQ(e.Description(), c.description);
        EXPECT_EQ(e.Source(), L"services_test.WindowProc");
    }
    EXPECT_EQ(probe::ServiceProperties(wnd_), before);
    g_events.clear();
    SendMessageW(wnd_, kMsg, 0, 0);
    EXPECT_EQ(g_events, (Events{"c1", "own"})) << "one attachment, called once";

    // Detaching never raises, whatever the window.
    MSubclass::DetachMessage(&client, nullptr, kMsg);
    MSubclass::DetachMessage(&client, destroyed, kMsg);
    MSubclass::DetachMessage(&client, foreign, kMsg);
    EXPECT_EQ(probe::ServiceProperties(wnd_), before);
    MSubclass::DetachMessage(&client, wnd_, kMsg);
}

TEST_F(Subclass, LastDetachRestoresExactlyThePreviousProcedure) {
    // Someone else subclassed the window first; that procedure is the one to come back.
    static WNDPROC chained = nullptr;
    chained = original_;
    const WNDPROC other = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        return CallWindowProcW(chained, h, m, w, l);
    };
    SetWindowLongPtrW(wnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(other));

    Client a(1), b(2), stranger(3);
    MSubclass::AttachMessage(&a, wnd_, kMsg);
    MSubclass::AttachMessage(&b, wnd_, kOther);
    MSubclass::AttachMessage(&a, wnd_, kOther);
    EXPECT_EQ(probe::CurrentProc(wnd_), &MSubclass::ServiceWindowProc);
    EXPECT_EQ(probe::ServiceProperties(wnd_),
              probe::ExpectedProperties(wnd_, other, {{kMsg, {&a}}, {kOther, {&b, &a}}}));

    // A client that is not attached, or not to this message, changes nothing.
    MSubclass::DetachMessage(&stranger, wnd_, kMsg);
    MSubclass::DetachMessage(&b, wnd_, kMsg);
    EXPECT_EQ(probe::ServiceProperties(wnd_),
              probe::ExpectedProperties(wnd_, other, {{kMsg, {&a}}, {kOther, {&b, &a}}}));

    MSubclass::DetachMessage(&a, wnd_, kOther);
    MSubclass::DetachMessage(&a, wnd_, kMsg);
    EXPECT_EQ(probe::CurrentProc(wnd_), &MSubclass::ServiceWindowProc);
    MSubclass::DetachMessage(&b, wnd_, kOther);
    EXPECT_EQ(probe::CurrentProc(wnd_), other);
    EXPECT_TRUE(probe::ServiceProperties(wnd_).empty());
}

TEST_F(Subclass, DetachingTheFirstOfThreeKeepsTheOthersInOrder) {
    Client a(1, Consume), b(2, PostProcess), c(3);
    for (Client* client : {&a, &b, &c})
        MSubclass::AttachMessage(client, wnd_, kMsg);
    MSubclass::DetachMessage(&a, wnd_, kMsg);
    EXPECT_EQ(probe::ServiceProperties(wnd_),
              probe::ExpectedProperties(wnd_, original_, {{kMsg, {&b, &c}}}));
    g_events.clear();
    EXPECT_EQ(SendMessageW(wnd_, kMsg, 0, 0), probe::kOwnResult) << "b is now first: post-process";
    EXPECT_EQ(g_events, (Events{"c3", "c2", "own"}));
    MSubclass::DetachMessage(&b, wnd_, kMsg);
    MSubclass::DetachMessage(&c, wnd_, kMsg);
}

// Records, while the window's own procedure handles WM_DESTROY, which procedure is installed
// and which service records are left.
struct DestroyWitness {
    static inline WNDPROC procAtDestroy = nullptr;
    static inline std::size_t propertiesAtDestroy = 0;
    static inline WNDPROC own = nullptr;
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_DESTROY) {
            procAtDestroy = probe::CurrentProc(h);
            propertiesAtDestroy = probe::ServiceProperties(h).size();
            g_events.push_back("own-destroy");
        }
        return CallWindowProcW(own, h, m, w, l);
    }
};

TEST_F(Subclass, DestroyWithoutAClientRestoresTheProcedureFirst) {
    DestroyWitness::own = original_;
    SetWindowLongPtrW(wnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DestroyWitness::Proc));
    Client a(1), b(2);
    MSubclass::AttachMessage(&a, wnd_, kMsg);
    MSubclass::AttachMessage(&b, wnd_, WM_PAINT);
    MSubclass::AttachMessage(&a, wnd_, WM_PAINT);
    DestroyWindow(wnd_);
    EXPECT_EQ(DestroyWitness::procAtDestroy, &DestroyWitness::Proc);
    EXPECT_EQ(DestroyWitness::propertiesAtDestroy, 0u);
    EXPECT_EQ(g_events, Events{"own-destroy"}) << "the clients are not told";
}

TEST_F(Subclass, DestroyWithAClientGoesToTheClient) {
    DestroyWitness::own = original_;
    SetWindowLongPtrW(wnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DestroyWitness::Proc));
    Client watcher(1, PostProcess);
    MSubclass::AttachMessage(&watcher, wnd_, WM_DESTROY);
    DestroyWindow(wnd_);
    EXPECT_EQ(g_events, (Events{"c1", "own-destroy"}));
    EXPECT_EQ(DestroyWitness::procAtDestroy, &MSubclass::ServiceWindowProc);
    EXPECT_EQ(DestroyWitness::propertiesAtDestroy, 4u);

    // The service forgot the dead window: the same client attaches to a new one normally.
    HWND next = probe::CreateProbe();
    MSubclass::AttachMessage(&watcher, next, WM_DESTROY);
    EXPECT_EQ(probe::ServiceProperties(next),
              probe::ExpectedProperties(next, original_, {{WM_DESTROY, {&watcher}}}));
    MSubclass::DetachMessage(&watcher, next, WM_DESTROY);
    EXPECT_EQ(probe::CurrentProc(next), original_);
    DestroyWindow(next);
}

} // namespace
