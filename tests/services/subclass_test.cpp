// The subclassing service on real windows: response modes, dispatch order, refusals, exact
// restoration of the previous procedure, WM_DESTROY, and the property records.
#include "services/service_error.h"
#include "services/subclass.h"

#include "probe.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace services;
using probe::Client;
using probe::g_events;
using Events = std::vector<std::string>;

namespace {

// Two user messages, both answered by the probe's own procedure with kOwnResult plus wParam.
constexpr UINT kMsg = WM_USER + 1;
constexpr UINT kOther = WM_USER + 2;

// Each test gets a fresh probe window and keeps its class procedure, which the restoration checks
// compare against.
class Subclass : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        wnd_ = probe::CreateProbe();
        ASSERT_NE(wnd_, nullptr);
        original_ = probe::CurrentProc(wnd_);
    }
    void TearDown() override {
        // Some tests destroy the window themselves, so TearDown destroys it only if it still
        // exists.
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
        // Reaching this point means no error was raised; a blank error is returned so the test can
        // go on to its other checks.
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
    // Clients are called newest first in every case, and the older client's mode decides the rest:
    // PostProcess runs the own procedure last and returns its 7005, PreProcess runs it before the
    // older client and returns that client's 101, and Consume or any other value skips it and also
    // returns 101.
    const Case cases[] = {
        {PostProcess, PreProcess, {"c2", "c1", "own"}, probe::kOwnResult + 5},
        {PreProcess, PostProcess, {"c2", "own", "c1"}, 101},
        {Consume, PostProcess, {"c2", "c1"}, 101},
        {0, PreProcess, {"c2", "c1"}, 101}, // any other value consumes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "older mode " << c.olderMode);
        auto older = std::make_shared<Client>(1, c.olderMode);
        auto newer = std::make_shared<Client>(2, c.newerMode);
        GSubclass service;
        service.AttachMessage(older.get(), wnd_, kMsg);
        service.AttachMessage(newer.get(), wnd_, kMsg);
        g_events.clear();
        EXPECT_EQ(SendMessageW(wnd_, kMsg, 5, 0), c.result);
        EXPECT_EQ(g_events, c.order);
        // The client sees the message being dispatched, and the value stays set after the dispatch
        // ends.
        EXPECT_EQ(older->seenCurrentMessage, static_cast<std::int32_t>(kMsg));
        EXPECT_EQ(service.CurrentMessage(), static_cast<std::int32_t>(kMsg));

        // A message nobody subscribed to goes straight to the window's own procedure.
        g_events.clear();
        EXPECT_EQ(SendMessageW(wnd_, kOther, 1, 0), probe::kOwnResult + 1);
        EXPECT_EQ(g_events, Events{"own"});
        // Both clients are detached at the end of each case, so the next case starts from a window
        // that is not subclassed.
        service.DetachMessage(newer.get(), wnd_, kMsg);
        service.DetachMessage(older.get(), wnd_, kMsg);
    }
}

// The older client is PreProcess, so the own procedure does run between the two, but OwnProc
// records only messages from WM_USER up, which leaves just c2 and c1 in the log.
TEST_F(Subclass, RealPaintMessageReachesBothClientsNewestFirst) {
    auto older = std::make_shared<Client>(1, PreProcess);
    auto newer = std::make_shared<Client>(2, PostProcess);
    MSubclass::AttachMessage(older.get(), wnd_, WM_PAINT);
    MSubclass::AttachMessage(newer.get(), wnd_, WM_PAINT);
    ShowWindow(wnd_, SW_SHOWNA);
    // Showing the window without activating it and invalidating the whole client area make
    // UpdateWindow send WM_PAINT at once.
    InvalidateRect(wnd_, nullptr, FALSE);
    g_events.clear();
    UpdateWindow(wnd_);
    EXPECT_EQ(g_events, (Events{"c2", "c1"}));
    EXPECT_EQ(older->lastMessage, static_cast<UINT>(WM_PAINT));
    MSubclass::DetachMessage(older.get(), wnd_, WM_PAINT);
    MSubclass::DetachMessage(newer.get(), wnd_, WM_PAINT);
}

TEST_F(Subclass, CallOldWindowProcPassesTheClientsArguments) {
    struct Forwarding : Client {
        using Client::Client;
        LRESULT WindowProc(HWND h, UINT m, WPARAM w, LPARAM l) override {
            // The client forwards to the previous procedure with wParam raised by 10, adds 1 to
            // its answer, and records nothing itself.
            return MSubclass::CallOldWindowProc(h, m, w + 10, l) + 1;
        }
    };
    auto client = std::make_shared<Forwarding>(1, Consume);
    // Without an attachment there is no previous procedure to call, and the answer is 0.
    EXPECT_EQ(MSubclass::CallOldWindowProc(wnd_, kMsg, 0, 0), 0) << "not subclassed yet";
    MSubclass::AttachMessage(client.get(), wnd_, kMsg);
    // wParam 3 reaches the own procedure as 13, which gives 7013, plus the client's 1; Consume
    // keeps the service from calling the own procedure a second time, so only one own event is
    // logged.
    EXPECT_EQ(SendMessageW(wnd_, kMsg, 3, 0), probe::kOwnResult + 13 + 1);
    EXPECT_EQ(g_events, Events{"own"});
    MSubclass::DetachMessage(client.get(), wnd_, kMsg);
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
    };
    // Nested overrides MsgResponse, so the default PostProcess mode given at construction is never
    // read.
    auto outer = std::make_shared<Nested>(1);
    auto inner = std::make_shared<Client>(2, Consume);
    MSubclass::AttachMessage(outer.get(), wnd_, kMsg);
    MSubclass::AttachMessage(inner.get(), wnd_, kOther);
    EXPECT_EQ(SendMessageW(wnd_, kMsg, 0, 0), 1) << "own procedure skipped: the mode was read late";
    EXPECT_EQ(g_events, (Events{"c1", "c2"}));
    // kOther, the last value written, is what remains after both dispatches.
    EXPECT_EQ(MSubclass::CurrentMessage(), static_cast<std::int32_t>(kOther));
    MSubclass::DetachMessage(outer.get(), wnd_, kMsg);
    MSubclass::DetachMessage(inner.get(), wnd_, kOther);
}

TEST_F(Subclass, RefusedAttachmentsRaiseNumberedErrorsAndChangeNothing) {
    auto client = std::make_shared<Client>(1);
    MSubclass::AttachMessage(client.get(), wnd_, kMsg);
    // The records after one valid attach are the baseline that every refusal must leave untouched.
    const auto before = probe::ServiceProperties(wnd_);

    // The window is created and then destroyed, so the handle no longer names a window.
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
    // A repeat attach, a null handle, a destroyed handle and another process's window each have
    // their own error number and text, and all share the same source.
    const Case cases[] = {
        {wnd_, -2147208422, L"Message already handled by another class"},
        {nullptr, -2147208421, L"Invalid window"},
        {destroyed, -2147208421, L"Invalid window"},
        {foreign, -2147208420, L"Can't modify external window"},
    };
    for (const Case& c : cases) {
        const ServiceError e = Raised([&] { MSubclass::AttachMessage(client.get(), c.wnd, kMsg); });
        EXPECT_EQ(e.Number(), c.number);
        EXPECT_EQ(e.Description(), c.description);
        EXPECT_EQ(e.Source(), L"services_test.WindowProc");
    }
    EXPECT_EQ(probe::ServiceProperties(wnd_), before);
    g_events.clear();
    SendMessageW(wnd_, kMsg, 0, 0);
    // The refused repeat did not add a second attachment, so the client is called once.
    EXPECT_EQ(g_events, (Events{"c1", "own"})) << "one attachment, called once";

    // Detaching never raises, whatever the window.
    MSubclass::DetachMessage(client.get(), nullptr, kMsg);
    MSubclass::DetachMessage(client.get(), destroyed, kMsg);
    MSubclass::DetachMessage(client.get(), foreign, kMsg);
    // Detaching from other windows leaves this window's records as they were.
    EXPECT_EQ(probe::ServiceProperties(wnd_), before);
    MSubclass::DetachMessage(client.get(), wnd_, kMsg);
}

// The procedure that ChainedProc forwards to; the test sets it before it installs ChainedProc.
WNDPROC g_chained = nullptr;

// Another subclasser's procedure, chaining to g_chained.
LRESULT CALLBACK ChainedProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return CallWindowProcW(g_chained, h, m, w, l);
}

TEST_F(Subclass, LastDetachRestoresExactlyThePreviousProcedure) {
    // Someone else subclassed the window first; that procedure is the one to come back.
    g_chained = original_;
    const WNDPROC other = ChainedProc;
    // ChainedProc is now the window's procedure, so the service must record it, and not the class
    // procedure, as the one it replaced.
    SetWindowLongPtrW(wnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(other));

    auto a = std::make_shared<Client>(1), b = std::make_shared<Client>(2),
         stranger = std::make_shared<Client>(3);
    MSubclass::AttachMessage(a.get(), wnd_, kMsg);
    MSubclass::AttachMessage(b.get(), wnd_, kOther);
    // a joins kOther after b, so the records for kOther list b first, then a.
    MSubclass::AttachMessage(a.get(), wnd_, kOther);
    EXPECT_EQ(probe::CurrentProc(wnd_), &MSubclass::ServiceWindowProc);
    EXPECT_EQ(
        probe::ServiceProperties(wnd_),
        probe::ExpectedProperties(wnd_, other, {{kMsg, {a.get()}}, {kOther, {b.get(), a.get()}}}));

    // A client that is not attached, or not to this message, changes nothing.
    MSubclass::DetachMessage(stranger.get(), wnd_, kMsg);
    // b is attached only to kOther, so detaching it from kMsg changes nothing.
    MSubclass::DetachMessage(b.get(), wnd_, kMsg);
    EXPECT_EQ(
        probe::ServiceProperties(wnd_),
        probe::ExpectedProperties(wnd_, other, {{kMsg, {a.get()}}, {kOther, {b.get(), a.get()}}}));

    MSubclass::DetachMessage(a.get(), wnd_, kOther);
    MSubclass::DetachMessage(a.get(), wnd_, kMsg);
    // b still holds kOther, so the service procedure stays installed.
    EXPECT_EQ(probe::CurrentProc(wnd_), &MSubclass::ServiceWindowProc);
    MSubclass::DetachMessage(b.get(), wnd_, kOther);
    // The last detach restores ChainedProc and removes every record, including the count and the
    // saved procedure.
    EXPECT_EQ(probe::CurrentProc(wnd_), other);
    EXPECT_TRUE(probe::ServiceProperties(wnd_).empty());
}

TEST_F(Subclass, DetachingTheFirstOfThreeKeepsTheOthersInOrder) {
    auto a = std::make_shared<Client>(1, Consume), b = std::make_shared<Client>(2, PostProcess),
         c = std::make_shared<Client>(3);
    for (Client* client : {a.get(), b.get(), c.get()})
        MSubclass::AttachMessage(client, wnd_, kMsg);
    // Removing the oldest client moves b and c down to positions 1 and 2 with a count of 2,
    // leaving no gap.
    MSubclass::DetachMessage(a.get(), wnd_, kMsg);
    EXPECT_EQ(probe::ServiceProperties(wnd_),
              probe::ExpectedProperties(wnd_, original_, {{kMsg, {b.get(), c.get()}}}));
    g_events.clear();
    // With a gone, b's PostProcess mode decides: c and b run newest first, then the own procedure,
    // whose answer is 7000 plus wParam 0.
    EXPECT_EQ(SendMessageW(wnd_, kMsg, 0, 0), probe::kOwnResult) << "b is now first: post-process";
    EXPECT_EQ(g_events, (Events{"c3", "c2", "own"}));
    MSubclass::DetachMessage(b.get(), wnd_, kMsg);
    MSubclass::DetachMessage(c.get(), wnd_, kMsg);
}

// Records, while the window's own procedure handles WM_DESTROY, which procedure is installed
// and which service records are left.
struct DestroyWitness {
    // These are static so the plain CALLBACK procedure can reach them; each destroy test sets own
    // and reads the other two after DestroyWindow.
    static inline WNDPROC procAtDestroy = nullptr;
    static inline std::size_t propertiesAtDestroy = 0;
    static inline WNDPROC own = nullptr;
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_DESTROY) {
            procAtDestroy = probe::CurrentProc(h);
            propertiesAtDestroy = probe::ServiceProperties(h).size();
            g_events.push_back("own-destroy");
        }
        // Every message, WM_DESTROY included, goes on to the procedure saved in own.
        return CallWindowProcW(own, h, m, w, l);
    }
};

TEST_F(Subclass, DestroyWithoutAClientRestoresTheProcedureFirst) {
    DestroyWitness::own = original_;
    SetWindowLongPtrW(wnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DestroyWitness::Proc));
    auto a = std::make_shared<Client>(1), b = std::make_shared<Client>(2);
    MSubclass::AttachMessage(a.get(), wnd_, kMsg);
    // There are attachments on kMsg and WM_PAINT, but none on WM_DESTROY.
    MSubclass::AttachMessage(b.get(), wnd_, WM_PAINT);
    MSubclass::AttachMessage(a.get(), wnd_, WM_PAINT);
    DestroyWindow(wnd_);
    // By the time the window's procedure sees WM_DESTROY, the service has already put
    // DestroyWitness::Proc back and removed all its records.
    EXPECT_EQ(DestroyWitness::procAtDestroy, &DestroyWitness::Proc);
    EXPECT_EQ(DestroyWitness::propertiesAtDestroy, 0u);
    EXPECT_EQ(g_events, Events{"own-destroy"}) << "the clients are not told";
}

TEST_F(Subclass, DestroyWithAClientGoesToTheClient) {
    DestroyWitness::own = original_;
    SetWindowLongPtrW(wnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DestroyWitness::Proc));
    auto watcher = std::make_shared<Client>(1, PostProcess);
    MSubclass::AttachMessage(watcher.get(), wnd_, WM_DESTROY);
    DestroyWindow(wnd_);
    EXPECT_EQ(g_events, (Events{"c1", "own-destroy"}));
    // Because a client wants WM_DESTROY, the service is still installed when it passes the message
    // on.
    EXPECT_EQ(DestroyWitness::procAtDestroy, &MSubclass::ServiceWindowProc);
    // One client on one message gives four records: the saved procedure, the total count, the
    // message's count and the client at position 1.
    EXPECT_EQ(DestroyWitness::propertiesAtDestroy, 4u);

    // The service forgot the dead window: the same client attaches to a new one normally.
    HWND next = probe::CreateProbe();
    MSubclass::AttachMessage(watcher.get(), next, WM_DESTROY);
    EXPECT_EQ(probe::ServiceProperties(next),
              probe::ExpectedProperties(next, original_, {{WM_DESTROY, {watcher.get()}}}));
    MSubclass::DetachMessage(watcher.get(), next, WM_DESTROY);
    EXPECT_EQ(probe::CurrentProc(next), original_);
    DestroyWindow(next);
}

} // namespace

// A client that, when it handles kMsg, changes the attachments, drops owners or destroys the
// window, as an engine does when its window goes away.
namespace reentry {

// The one thing an Actor does, a single time, while kMsg is dispatched.
enum class Action { DetachSelf, DetachOther, AttachNew, DestroyWindow, DropOwnersAndDetachSelf };

struct Actor : Client {
    Actor(int id, std::vector<std::shared_ptr<Client>>& owners) : Client(id), owners_(owners) {}
    // Logs the client's event name with a leading tilde when the object is destroyed, which shows
    // when its last owner let go.
    ~Actor() { g_events.push_back(probe::ClientEvent(Id()).insert(0, 1, '~')); }

    LRESULT WindowProc(HWND h, UINT m, WPARAM w, LPARAM l) override {
        const LRESULT result = Client::WindowProc(h, m, w, l);
        if (!acting)
            return result;
        // Cleared before acting, so a nested dispatch or the next message does not act again.
        acting = false;
        switch (action) {
        case Action::DetachSelf:
            MSubclass::DetachMessage(this, h, m);
            break;
        case Action::DetachOther:
            MSubclass::DetachMessage(owners_[target].get(), h, m);
            break;
        case Action::AttachNew:
            // The new client, id 4, is owned by the test's vector, so it lives past this call.
            owners_.push_back(std::make_shared<Client>(4));
            MSubclass::AttachMessage(owners_.back().get(), h, m);
            break;
        case Action::DestroyWindow:
            ::DestroyWindow(h);
            break;
        case Action::DropOwnersAndDetachSelf: {
            // Ids 1 to 3 were pushed in order, so Id() - 1 is the actor's own owning pointer, and
            // resetting it while the service is dispatching to it is the case under test.
            owners_[static_cast<std::size_t>(Id() - 1)].reset();
            MSubclass::DetachMessage(this, h, m);
            break;
        }
        }
        return result;
    }

    bool acting = false;
    Action action = Action::DetachSelf;
    std::size_t target = 0;

private:
    // A reference to the test's owners vector, which must outlive the actor.
    std::vector<std::shared_ptr<Client>>& owners_;
};

} // namespace reentry

TEST_F(Subclass, ClientsMayChangeTheAttachmentsOrDestroyTheWindowWhileHandlingAMessage) {
    using reentry::Action;
    struct Case {
        const char* what;
        int actor; // 1 oldest .. 3 newest
        Action action;
        std::size_t target; // index into the owners for DetachOther
        Events first;
        LRESULT firstResult;
        Events second; // empty when the window is gone
    };
    const LRESULT own = probe::kOwnResult;
    // All three actors are PostProcess. Detaching a client that was already called affects only
    // the next message, while detaching one not yet called skips it at once. A new client is first
    // called on the next message. Destroying the window stops the dispatch with the actor's own
    // 103. A dropped owner's actor is freed only after the own procedure has run.
    const Case cases[] = {
        {"newest detaches itself",
         3,
         Action::DetachSelf,
         0,
         {"c3", "c2", "c1", "own"},
         own,
         {"c2", "c1", "own"}},
        {"newest detaches the oldest, not yet called",
         3,
         Action::DetachOther,
         0,
         {"c3", "c2", "own"},
         own,
         {"c3", "c2", "own"}},
        {"oldest detaches the newest, already called",
         1,
         Action::DetachOther,
         2,
         {"c3", "c2", "c1", "own"},
         own,
         {"c2", "c1", "own"}},
        {"middle attaches a fourth: called from the next message on",
         2,
         Action::AttachNew,
         0,
         {"c3", "c2", "c1", "own"},
         own,
         {"c4", "c3", "c2", "c1", "own"}},
        {"newest destroys the window: nobody else is called",
         3,
         Action::DestroyWindow,
         0,
         {"c3"},
         103,
         {}},
        {"oldest drops its owner and detaches: it lives until the dispatch is over",
         1,
         Action::DropOwnersAndDetachSelf,
         0,
         {"c3", "c2", "c1", "own", "~c1"},
         own,
         {"c3", "c2", "own"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A previous case may have destroyed the window.
        if (!IsWindow(wnd_))
            wnd_ = probe::CreateProbe();
        std::vector<std::shared_ptr<Client>> owners;
        for (int id = 1; id <= 3; ++id) {
            auto actor = std::make_shared<reentry::Actor>(id, owners);
            owners.push_back(actor);
            MSubclass::AttachMessage(actor.get(), wnd_, kMsg);
        }
        // Every owner here was made as an Actor, so the downcast holds.
        auto& actor = static_cast<reentry::Actor&>(*owners[static_cast<std::size_t>(c.actor - 1)]);
        actor.acting = true;
        actor.action = c.action;
        actor.target = c.target;

        g_events.clear();
        EXPECT_EQ(SendMessageW(wnd_, kMsg, 0, 0), c.firstResult);
        EXPECT_EQ(g_events, c.first);

        g_events.clear();
        if (c.second.empty()) {
            EXPECT_FALSE(IsWindow(wnd_));
        } else {
            SendMessageW(wnd_, kMsg, 0, 0);
            EXPECT_EQ(g_events, c.second);
            // Owners that were reset are skipped, and detaching a client that is already detached
            // is ignored.
            for (const auto& owner : owners)
                if (owner)
                    MSubclass::DetachMessage(owner.get(), wnd_, kMsg);
            EXPECT_TRUE(probe::ServiceProperties(wnd_).empty());
            EXPECT_EQ(probe::CurrentProc(wnd_), original_);
        }
        // Clearing the owners frees the actors; their destructor events are not checked.
        owners.clear();
    }
}

TEST_F(Subclass, AClientThatLeavesOnDestroyLetsTheWindowFinishNormally) {
    // The engine's shape: on WM_DESTROY it withdraws every subscription and its owner drops it.
    struct Leaving : Client {
        using Client::Client;
        LRESULT WindowProc(HWND h, UINT m, WPARAM w, LPARAM l) override {
            Client::WindowProc(h, m, w, l);
            // Withdraws both subscriptions, whichever message it is handling.
            for (UINT message : {static_cast<UINT>(WM_DESTROY), kMsg})
                MSubclass::DetachMessage(this, h, message);
            // Drops the self-reference, which the test left as the client's only owner.
            owner.reset();
            return 0;
        }
        std::shared_ptr<Client> owner;
    };
    DestroyWitness::own = original_;
    SetWindowLongPtrW(wnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DestroyWitness::Proc));
    auto leaving = std::make_shared<Leaving>(1, PostProcess);
    std::weak_ptr<Client> alive = leaving;
    MSubclass::AttachMessage(leaving.get(), wnd_, kMsg);
    MSubclass::AttachMessage(leaving.get(), wnd_, WM_DESTROY);
    // The client owns itself, so resetting the test's pointer leaves that self-reference as its
    // only owner.
    leaving->owner = leaving;
    leaving.reset();
    DestroyWindow(wnd_);
    EXPECT_EQ(g_events, (Events{"c1", "own-destroy"}));
    // Its detach during WM_DESTROY was the window's last, so the service had restored the
    // procedure before passing the message on.
    EXPECT_EQ(DestroyWitness::procAtDestroy, &DestroyWitness::Proc)
        << "the last detach restored it";
    EXPECT_EQ(DestroyWitness::propertiesAtDestroy, 0u);
    // Once the dispatch is over, the client has been freed.
    EXPECT_TRUE(alive.expired());
}
