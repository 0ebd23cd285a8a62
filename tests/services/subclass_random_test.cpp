// Thousands of random attachments and detachments over several windows and messages, checked
// after every step against a plain model: the property records (dense, counted, in order), the
// installed procedure, and the order in which a sent message reaches clients and window.
#include "services/service_error.h"
#include "services/subclass.h"

#include "probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>

namespace {

using namespace services;
using Model = std::map<UINT, std::vector<ISubclass*>>;

// The events and the return value that one sent message must produce.
struct Expectation {
    std::vector<std::string> events;
    LRESULT result;
};

// What sending message m with wParam w must do, given its clients (oldest first).
Expectation Expected(const std::vector<ISubclass*>& clients, const std::vector<int>& ids,
                     WPARAM w) {
    // With no client, only the window's own procedure runs, and it answers kOwnResult plus wParam.
    if (clients.empty())
        return {{"own"}, probe::kOwnResult + static_cast<LRESULT>(w)};
    Expectation e;
    // Clients are called newest first, so the list is walked from its end.
    for (std::size_t i = clients.size(); i-- > 0;)
        e.events.push_back(probe::ClientEvent(ids[i]));
    // Only the oldest client's mode decides whether the own procedure runs, and when.
    const std::int32_t mode = clients.front()->MsgResponse();
    if (mode == PostProcess) {
        e.events.push_back("own");
        e.result = probe::kOwnResult + static_cast<LRESULT>(w);
    } else {
        // PreProcess runs the own procedure just before the oldest client: for ids 1 then 2 the
        // events are c2, own, c1.
        if (mode == PreProcess)
            e.events.insert(e.events.end() - 1, "own");
        // Consume and PreProcess both return the oldest client's answer, 100 plus its id, and
        // Consume never calls the own procedure.
        e.result = 100 + ids.front();
    }
    return e;
}

TEST(SubclassRandom, PropertiesAndDispatchFollowTheModel) {
    constexpr int kWindows = 3;
    constexpr int kClients = 5;
    constexpr int kSteps = 4000;
    const std::array<UINT, 4> messages = {WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_USER + 0x7000};

    // A fixed seed makes every run take the same steps, so the step number in a failure can be
    // replayed.
    std::mt19937 random(20261212);
    std::vector<std::shared_ptr<probe::Client>> clients;
    for (int id = 0; id < kClients; ++id) {
        // Modes cycle by id: 0 and 3 post-process, 1 and 4 pre-process, and 2 consumes.
        const std::int32_t modes[] = {PostProcess, PreProcess, Consume};
        clients.push_back(std::make_shared<probe::Client>(id, modes[id % 3]));
    }
    std::array<HWND, kWindows> windows{};
    std::array<WNDPROC, kWindows> originals{};
    std::array<Model, kWindows> model;
    for (int i = 0; i < kWindows; ++i) {
        windows[i] = probe::CreateProbe();
        originals[i] = probe::CurrentProc(windows[i]);
    }

    int attached = 0, refused = 0, detached = 0;
    for (int step = 0; step < kSteps; ++step) {
        const int w = static_cast<int>(random() % kWindows);
        const UINT m = messages[random() % messages.size()];
        probe::Client* client = clients[random() % kClients].get();
        // operator[] creates an empty list on first use, and empty lists count as no attachment in
        // the expected records.
        std::vector<ISubclass*>& list = model[w][m];
        const bool present = std::find(list.begin(), list.end(), client) != list.end();

        if (random() % 2 == 0) {
            try {
                MSubclass::AttachMessage(client, windows[w], m);
                // Attaching a client that is already on this window and message must raise
                // -2147208422 and leave everything as it was; any other attach must succeed.
                ASSERT_FALSE(present) << "step " << step << ": a repeat was accepted";
                list.push_back(client);
                ++attached;
            } catch (const ServiceError& e) {
                ASSERT_TRUE(present) << "step " << step << ": refused with " << e.Number();
                ASSERT_EQ(e.Number(), -2147208422);
                ++refused;
            }
        } else {
            // Detaching an absent client is silently ignored, so the model changes only when the
            // client was present.
            MSubclass::DetachMessage(client, windows[w], m);
            if (present) {
                list.erase(std::find(list.begin(), list.end(), client));
                ++detached;
            }
        }

        // Every window is checked after every step, so a change that leaks into another window's
        // records or procedure is caught at once.
        for (int i = 0; i < kWindows; ++i) {
            ASSERT_EQ(probe::ServiceProperties(windows[i]),
                      probe::ExpectedProperties(windows[i], originals[i], model[i]))
                << "step " << step << ", window " << i;
            bool any = false;
            for (const auto& [msg, l] : model[i])
                any = any || !l.empty();
            // The service procedure is installed exactly while at least one attachment remains on
            // the window.
            ASSERT_EQ(probe::CurrentProc(windows[i]),
                      any ? &MSubclass::ServiceWindowProc : originals[i])
                << "step " << step << ", window " << i;
        }

        const UINT probeMessage = messages[random() % messages.size()];
        const std::vector<ISubclass*>& probeList = model[w][probeMessage];
        std::vector<int> ids;
        for (ISubclass* c : probeList)
            for (int id = 0; id < kClients; ++id)
                if (clients[id].get() == c)
                    ids.push_back(id);
        // wParam carries the step number, so the expected result changes from step to step.
        const Expectation expected = Expected(probeList, ids, static_cast<WPARAM>(step));
        probe::g_events.clear();
        ASSERT_EQ(SendMessageW(windows[w], probeMessage, static_cast<WPARAM>(step), 0),
                  expected.result)
            << "step " << step;
        ASSERT_EQ(probe::g_events, expected.events) << "step " << step;
    }
    // These lower bounds show that the random mix ran the attach, refusal and detach paths many
    // times.
    EXPECT_GT(attached, 500);
    EXPECT_GT(refused, 100);
    EXPECT_GT(detached, 500);

    // Tear everything down through the service; every window ends with no record at all.
    for (int i = 0; i < kWindows; ++i) {
        // Detaching every attachment in the model must leave no property and the original
        // procedure.
        for (auto& [m, list] : model[i])
            for (ISubclass* c : std::vector<ISubclass*>(list))
                MSubclass::DetachMessage(c, windows[i], m);
        EXPECT_TRUE(probe::ServiceProperties(windows[i]).empty());
        EXPECT_EQ(probe::CurrentProc(windows[i]), originals[i]);
        DestroyWindow(windows[i]);
    }
}

} // namespace
