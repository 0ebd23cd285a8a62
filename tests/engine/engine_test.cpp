// The engine on real windows with real messages and the real pointer: attachment and the
// subscriptions of each kind, detaching, the control's lifetime, and the state machine with
// its hover timer.
#include "engine_fixture.h"

#include "runtime/check_box.h"
#include "runtime/combo_box.h"
#include "runtime/list_box.h"
#include "runtime/option_button.h"
#include "runtime/slider.h"
#include "runtime/status_bar.h"
#include "runtime/tab_strip.h"
#include "runtime/text_box.h"
#include "skin/draw/functions.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

using namespace engine_test;
using runtime::ControlKind;
using skin::VisualState;

namespace {

// --- Attachment by kind
// ---------------------------------------------------------------------------

class Attachment : public ::testing::Test {};

// Each kind on the run time's own control of that kind (and a static control, which is no
// kind): what Attach takes from the window's style, and the messages it watches where.
TEST_F(Attachment, EachKindPreparesItsWindowAndSubscribesItsMessages) {
    // The four messages behind pointer tracking: the move that starts the hover timer, its ticks,
    // and the press and release of the left button. Kinds that follow the pointer add these to
    // their own window set.
    const std::set<UINT> mouse = {WM_MOUSEMOVE, WM_TIMER, WM_LBUTTONDOWN, WM_LBUTTONUP};
    // The first set is taken by value, so the union is built on a copy. For example,
    // with({WM_PAINT}, mouse) yields five messages and leaves `mouse` unchanged.
    auto with = [](std::set<UINT> a, const std::set<UINT>& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    using Make = std::function<std::unique_ptr<runtime::Control>(runtime::Form&)>;
    // One row per kind. onWindow lists what the engine watches on the control's window, and
    // onParent what it watches on the window that GetParent returns. The two style fields say what
    // Attach must leave changed on the control's window.
    struct Case {
        const char* name;
        Make make;
        ControlKind kind;
        std::set<UINT> onWindow;
        std::set<UINT> onParent;
        DWORD styleAdded;     // style bits Attach adds
        DWORD exStyleCleared; // extended style bits Attach takes away
    };
    const Case cases[] = {
        {"check box",
         [](runtime::Form& f) { return std::make_unique<runtime::CheckBox>(f, L"Check1"); },
         ControlKind::CheckBox,
         with({WM_PAINT, WM_KEYDOWN, WM_KEYUP, WM_ENABLE, BM_SETCHECK, WM_SETTEXT}, mouse),
         {},
         0,
         0},
        {"option button",
         [](runtime::Form& f) { return std::make_unique<runtime::OptionButton>(f, L"Option1"); },
         ControlKind::OptionButton,
         with({WM_PAINT, WM_KEYDOWN, WM_KEYUP, WM_ENABLE, BM_SETCHECK, WM_SETTEXT}, mouse),
         {},
         0,
         0},
        {"text box",
         [](runtime::Form& f) { return std::make_unique<runtime::TextBox>(f, L"Text1"); },
         ControlKind::TextBox,
         {WM_PAINT},
         {WM_PAINT},
         0,
         WS_EX_CLIENTEDGE},
        {"list box",
         [](runtime::Form& f) { return std::make_unique<runtime::ListBox>(f, L"List1"); },
         ControlKind::ListBox,
         {WM_PAINT},
         {WM_PAINT},
         0,
         WS_EX_CLIENTEDGE},
        {"combo box",
         [](runtime::Form& f) {
             // Style is set before Load, so the window is created with it. This row's
             // expectations, WM_COMMAND on the parent among them, hold for a combo box of Style 2.
             auto combo = std::make_unique<runtime::ComboBox>(f, L"Combo1");
             combo->Style = 2;
             return combo;
         },
         ControlKind::ComboBox,
         with({WM_PAINT}, mouse),
         {WM_COMMAND},
         0,
         0},
        {"slider",
         [](runtime::Form& f) { return std::make_unique<runtime::Slider>(f, L"Slider1"); },
         ControlKind::Slider,
         with({WM_PAINT}, mouse),
         {},
         0,
         0},
        {"tab strip",
         [](runtime::Form& f) { return std::make_unique<runtime::TabStrip>(f, L"TabStrip1"); },
         ControlKind::TabStrip,
         with({WM_PAINT, WM_PRINTCLIENT}, mouse),
         {WM_DRAWITEM},
         TCS_OWNERDRAWFIXED,
         0},
        {"progress bar",
         [](runtime::Form& f) { return std::make_unique<runtime::ProgressBar>(f, L"Progress1"); },
         ControlKind::ProgressBar,
         {WM_PAINT},
         {},
         0,
         WS_EX_STATICEDGE | WS_EX_CLIENTEDGE},
        {"status bar",
         [](runtime::Form& f) { return std::make_unique<runtime::StatusBar>(f, L"Status1"); },
         ControlKind::StatusBar,
         {WM_PAINT},
         {},
         0,
         0},
        {"a static control is no kind",
         [](runtime::Form& f) {
             // The system static class has no kind. Attach then takes nothing: Kind stays None,
             // IsAttached is false, and no subscription appears on either window.
             return std::make_unique<TestControl>(f, L"Static1", L"Test", L"Static",
                                                  WS_VISIBLE | WS_CHILD);
         },
         ControlKind::None,
         {},
         {},
         0,
         0},
    };
    // Each case builds and unloads its own form. No property or procedure left by an earlier case
    // can then show up in the windows read here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime::Form form(L"AttachmentForm");
        const std::unique_ptr<runtime::Control> control = c.make(form);
        control->Move(150, 150, 1500, 450);
        form.Load();
        const HWND window = control->hWnd();
        ASSERT_NE(window, nullptr);
        const HWND parent = GetParent(window);
        // The window's own procedure is read before Attach, so the test can later check that
        // UnloadEngine puts it back.
        const WNDPROC ownProc = probe::CurrentProc(window);

        auto engine = skin::cVantrelEngine::Create();
        engine->Attach(*control);
        EXPECT_EQ(engine->Kind(), c.kind);
        EXPECT_EQ(engine->IsAttached(), c.kind != ControlKind::None);
        // SubscribedMessages keeps only the properties whose value is this engine's address. Any
        // other client of the service does not count.
        EXPECT_EQ(SubscribedMessages(window, engine.get()), c.onWindow);
        EXPECT_EQ(SubscribedMessages(parent, engine.get()), c.onParent);
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
        // WS_BORDER is in the mask but in no row's styleAdded. The equality therefore needs
        // WS_BORDER off and every added bit on. For the tab strip, style & (WS_BORDER |
        // TCS_OWNERDRAWFIXED) must equal TCS_OWNERDRAWFIXED.
        EXPECT_EQ(style & (WS_BORDER | c.styleAdded), c.styleAdded);
        const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
        EXPECT_EQ(exStyle & c.exStyleCleared, 0u);

        // Unloading must remove every service property from both windows and restore the
        // procedure. This check also runs for the no-kind row, where nothing was attached.
        engine->UnloadEngine();
        EXPECT_TRUE(probe::ServiceProperties(window).empty());
        EXPECT_TRUE(probe::ServiceProperties(parent).empty());
        EXPECT_EQ(probe::CurrentProc(window), ownProc);
        engine.reset(); // a second release changes nothing
        form.Unload();
    }
}

// The command button watches focus as well as keys, pointer and enable: eleven messages, the count
// that the two-engine test expects.
TEST_F(Attachment, ACommandButtonSubscribesFocusKeysMouseAndEnable) {
    runtime::Form form(L"AttachmentForm");
    runtime::CommandButton button(form, L"Command1");
    form.Load();
    auto engine = skin::cVantrelEngine::Create();
    engine->Attach(button);
    EXPECT_EQ(engine->Kind(), ControlKind::CommandButton);
    EXPECT_EQ(engine->Window(), button.hWnd());
    EXPECT_EQ(
        SubscribedMessages(button.hWnd(), engine.get()),
        (std::set<UINT>{WM_PAINT, WM_SETFOCUS, WM_KILLFOCUS, WM_KEYDOWN, WM_KEYUP, WM_MOUSEMOVE,
                        WM_TIMER, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_ENABLE, WM_SETTEXT}));
    form.Unload();
}

TEST_F(Attachment, TheLastEngineToGoLeavesNoWindowPropertyBehind) {
    runtime::Form form(L"AttachmentForm");
    runtime::CommandButton button(form, L"Command1");
    form.Load();
    const HWND window = button.hWnd();
    const WNDPROC ownProc = probe::CurrentProc(window);
    auto first = skin::cVantrelEngine::Create();
    auto second = skin::cVantrelEngine::Create();
    first->Attach(button);
    second->Attach(button); // a host started twice doubles its engines
    EXPECT_EQ(SubscribedMessages(window, first.get()), SubscribedMessages(window, second.get()));

    // After reset, first.get() is null. The check therefore finds no property holding a null
    // client, while the second engine keeps all eleven subscriptions.
    first.reset();
    EXPECT_TRUE(SubscribedMessages(window, first.get()).empty());
    EXPECT_EQ(SubscribedMessages(window, second.get()).size(), 11u);
    // The service's procedure stays installed while any client remains on the window.
    EXPECT_EQ(probe::CurrentProc(window), &services::MSubclass::ServiceWindowProc);

    second.reset();
    EXPECT_TRUE(probe::ServiceProperties(window).empty());
    // The window's own procedure comes back only when the last client has gone.
    EXPECT_EQ(probe::CurrentProc(window), ownProc);
    form.Unload();
}

TEST_F(Attachment, AnEngineOutlivesItsControlSafely) {
    runtime::Form form(L"AttachmentForm");
    auto button = std::make_unique<runtime::CommandButton>(form, L"Command1");
    button->Move(300, 300, 1125, 345);
    form.Show();
    auto engine = skin::cVantrelEngine::Create();
    engine->Attach(*button);
    const HWND window = button->hWnd();
    // MovePointer sends the move synchronously, so the engine has already seen the enter when
    // IsOver is read.
    MovePointer(window, ScreenCentre(window)); // the hover timer runs
    EXPECT_TRUE(engine->IsOver());

    // The control is destroyed while the hover timer still runs. The engine keeps a handle to a
    // window that no longer exists.
    button.reset(); // the control and its window go while the engine holds the handle
    EXPECT_FALSE(IsWindow(window));
    // Pumping lets any queued message reach the engine while it holds the dead handle, before it
    // is unloaded.
    Pump(20);
    engine->UnloadEngine();
    engine.reset();
    // The pointer is moved off the form so that the following tests start with nothing under it.
    SetCursorPos(AwayPoint().x, AwayPoint().y);
    form.Unload();
}

// --- State machine
// --------------------------------------------------------------------------------

class EngineStates : public FormFixture {
protected:
    // FormFixture::SetUp runs first, so the form is shown and the button exists before the spy and
    // the engine subscribe.
    void SetUp() override {
        FormFixture::SetUp();
        // Attached before the engine, so it sees every message the engine sees.
        spy_ = std::make_shared<Spy>();
        for (UINT message : {WM_TIMER, WM_PAINT})
            services::MSubclass::AttachMessage(spy_.get(), Button(), message);
        engine_ = skin::cVantrelEngine::Create();
        engine_->Attach(button_);
        // The spy counts a tick only when its WM_TIMER carries the engine's own timer id.
        spy_->hoverTimer = engine_->HoverTimerId();
        ASSERT_TRUE(engine_->IsAttached());
    }
    // The pointer leaves first, then the engine is released, then the spy detaches, and only after
    // that does the form unload.
    void TearDown() override {
        SetCursorPos(AwayPoint().x, AwayPoint().y);
        engine_.reset();
        for (UINT message : {WM_TIMER, WM_PAINT})
            services::MSubclass::DetachMessage(spy_.get(), Button(), message);
        FormFixture::TearDown();
    }

    std::shared_ptr<Spy> spy_;
    std::shared_ptr<skin::cVantrelEngine> engine_;
};

TEST_F(EngineStates, HoverEntersTicksAndLeavesThenTheWindowIsQuiet) {
    EXPECT_EQ(engine_->State(), VisualState::Normal);
    MovePointer(Button(), ScreenCentre(Button()));
    EXPECT_TRUE(engine_->IsOver());
    // Three ticks show that the timer keeps running while the pointer stays over the button, not
    // just once.
    ASSERT_TRUE(PumpUntil([&] { return spy_->hoverTicks >= 3; })) << "the hover timer ticks";
    EXPECT_EQ(engine_->State(), VisualState::Hot);

    // Moving within the button restarts nothing.
    POINT inside = ScreenCentre(Button());
    // Five pixels right of centre is still inside the button.
    inside.x += 5;
    MovePointer(Button(), inside);
    EXPECT_TRUE(engine_->IsOver());

    // A move message still queued may report the leave first (over, but not the state); the
    // next tick then finds the pointer gone, stops the timer and puts the state back.
    SetCursorPos(AwayPoint().x, AwayPoint().y);
    // Only the cursor is moved and no WM_MOUSEMOVE is sent, so the leave can only be noticed by a
    // hover tick.
    ASSERT_TRUE(PumpUntil([&] {
        return !engine_->IsOver() && engine_->State() == VisualState::Normal;
    })) << "a tick notices the leave";
    const int ticks = spy_->hoverTicks;
    Pump(300);
    EXPECT_EQ(spy_->hoverTicks, ticks) << "the timer stops once the pointer has left";
    // The spy's only WM_TIMER messages are hover ticks, so no other timer ran on the button during
    // the test.
    EXPECT_EQ(spy_->Count(WM_TIMER), ticks);
}

TEST_F(EngineStates, ASkinnedButtonLeftAloneIsNotRepaintedAgain) {
    // A repaint must not ask for the next one (a window region installed with redraw at every
    // paint would).
    RedrawWindow(Button(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The forced paint and anything it triggers finish first. The count taken next is the baseline
    // for a quiet window.
    Pump(50);
    const int paints = spy_->Count(WM_PAINT);
    Pump(300);
    EXPECT_EQ(spy_->Count(WM_PAINT), paints);
    // The pointer never came over the button, so the hover timer never started.
    EXPECT_EQ(spy_->Count(WM_TIMER), 0);
}

TEST_F(EngineStates, AMoveReportedWithThePointerElsewhereLeavesAtOnce) {
    MovePointer(Button(), ScreenCentre(Button()));
    ASSERT_TRUE(engine_->IsOver());
    // The pointer is over the other button when the move reaches this one.
    MovePointer(Button(), ScreenCentre(other_.hWnd()));
    EXPECT_FALSE(engine_->IsOver());
}

TEST_F(EngineStates, PressedAndReleasedFollowTheLeftButton) {
    MovePointer(Button(), ScreenCentre(Button()));
    // (10, 10) lies inside the button's client area, so the pointer stays over it through every
    // press.
    const LPARAM at = MAKELPARAM(10, 10);
    struct Step {
        UINT message;
        VisualState state;
        bool pressed;
    };
    const Step steps[] = {
        {WM_LBUTTONDOWN, VisualState::Pressed, true},
        {WM_LBUTTONUP, VisualState::Released, false},
        {WM_LBUTTONDOWN, VisualState::Pressed, true},
        {WM_LBUTTONUP, VisualState::Released, false},
    };
    for (const Step& step : steps) {
        // The key-state argument matches what the system reports: MK_LBUTTON on the press, nothing
        // on the release.
        SendMessageW(Button(), step.message, step.message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, at);
        EXPECT_EQ(engine_->State(), step.state);
        EXPECT_EQ(engine_->IsPressed(), step.pressed);
    }
    // The next tick with the pointer still over makes the button hot again.
    ASSERT_TRUE(PumpUntil([&] { return engine_->State() == VisualState::Hot; }));
}

TEST_F(EngineStates, FocusFollowsSetFocusAndKillFocus) {
    // The form gave the button the focus before the engine came.
    for (bool toButton : {false, true, false, true}) {
        // SetFocus sends the kill and set focus messages before it returns. The first step moves
        // the focus away from the button, which the form gave it earlier.
        SetFocus(toButton ? Button() : other_.hWnd());
        EXPECT_EQ(engine_->IsFocused(), toButton);
    }
}

TEST_F(EngineStates, EnablingAndDisablingSetTheStateAndRepaint) {
    struct Step {
        BOOL enable;
        VisualState state;
    };
    for (const Step& step : {Step{FALSE, VisualState::Disabled}, Step{TRUE, VisualState::Normal},
                             Step{FALSE, VisualState::Disabled}}) {
        // Any pending update is cleared, so the paint count that follows comes only from the
        // change of enable.
        ValidateRect(Button(), nullptr);
        const int paints = spy_->Count(WM_PAINT);
        EnableWindow(Button(), step.enable);
        EXPECT_EQ(engine_->State(), step.state);
        // UpdateWindow sends WM_PAINT only when the update region is not empty, so exactly one
        // more paint means that the change invalidated the button.
        UpdateWindow(Button());
        EXPECT_EQ(spy_->Count(WM_PAINT), paints + 1);
    }
    // The button is left enabled, as the fixture set it up.
    EnableWindow(Button(), TRUE);
}

} // namespace

// Key presses, with the button's own procedure kept away from the keys by a consuming client
// attached first, so that a repaint can only come from the engine.
TEST(EngineKeys, SpaceRepaintsOncePerPressOtherKeysOnlyTrackThePress) {
    runtime::Form form(L"KeysForm");
    runtime::CommandButton button(form, L"Command1");
    button.Move(300, 300, 1125, 345);
    form.Show();
    const HWND window = button.hWnd();
    // The spy's mode is fixed when it is built. Consume keeps both key messages from the button's
    // own procedure.
    auto gate = std::make_shared<Spy>(services::Consume);
    services::MSubclass::AttachMessage(gate.get(), window, WM_KEYDOWN);
    services::MSubclass::AttachMessage(gate.get(), window, WM_KEYUP);
    auto engine = skin::cVantrelEngine::Create();
    // The engine is attached after the gate, so it still receives the keys that the gate consumes.
    engine->Attach(button);

    struct Step {
        UINT message;
        WPARAM key;
        bool pressed;
        bool repaint;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // Space repaints on its first press and on its release, not on repeated presses. Other keys
    // and a lone key-up change only the pressed flag, or nothing at all.
    const Case cases[] = {
        {"space held down and let go",
         {{WM_KEYDOWN, VK_SPACE, true, true},
          {WM_KEYDOWN, VK_SPACE, true, false},
          {WM_KEYDOWN, VK_SPACE, true, false},
          {WM_KEYUP, VK_SPACE, false, true}}},
        {"another key", {{WM_KEYDOWN, 'A', true, false}, {WM_KEYUP, 'A', false, false}}},
        {"a key up without a key down", {{WM_KEYUP, VK_SPACE, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Step& step : c.steps) {
            // Pending paints are flushed and the update region is emptied. Any update region found
            // after the message therefore comes from the engine.
            UpdateWindow(window);
            ValidateRect(window, nullptr);
            SendMessageW(window, step.message, step.key, 0);
            EXPECT_EQ(engine->IsPressed(), step.pressed);
            // With no rectangle asked for, GetUpdateRect returns nonzero only if the update region
            // is not empty.
            EXPECT_EQ(GetUpdateRect(window, nullptr, FALSE) != 0, step.repaint);
        }
    }
    // The engine goes before the gate detaches, and both go before the form unloads the button.
    engine.reset();
    services::MSubclass::DetachMessage(gate.get(), window, WM_KEYDOWN);
    services::MSubclass::DetachMessage(gate.get(), window, WM_KEYUP);
    form.Unload();
}
