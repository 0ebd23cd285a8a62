// The skin host.
#include "skin/engine/vantrel.h"

#include "runtime/form.h"
#include "skin/draw/functions.h"
#include "skin/engine/engine.h"
#include "skin/engine/kinds.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace skin {

namespace {

struct SettingInfo {
    std::wstring_view name;
    bool placed;       // the value of a newly placed host
    bool readDefault;  // the value a bag without the key gives
    bool writeDefault; // the value that is not stored
};

// Indexed by Setting: the host's own four, then the kinds' switches from the kinds table. A
// kind's switch is on when placed and when its key is missing, and stored only when off.
// Common_Dialog is the odd one: a new host has it off, but a bag without the key turns it on.
constexpr std::array<SettingInfo, Vantrel::SettingCount> kSettings = [] {
    std::array<SettingInfo, Vantrel::SettingCount> settings{{
        {L"IDE", false, false, false},
        {L"EngineStarted", false, false, false},
        {L"MsgBox_InputBox", true, true, true},
        {L"Common_Dialog", false, true, true},
    }};
    for (std::size_t i = 0; i < kSwitchCount; ++i)
        settings[Vantrel::SwitchSetting(i)] = {RowOf(kSwitchedKinds[i]).hostSwitch.name, true, true,
                                               true};
    return settings;
}();

constexpr std::wstring_view kColorSchemeName = L"ColorScheme";
// Never equal to a scheme in use, so the scheme is always stored.
constexpr std::int32_t kWriteDefaultColorScheme = 0;

// The host skins step by step: a step that fails is passed over and the rest goes on, and
// nothing is reported.
template <class Step> void IgnoringErrors(Step&& step) noexcept {
    try {
        step();
    } catch (...) {
    }
}

} // namespace

Vantrel::Vantrel(runtime::Container& parent, std::wstring name)
    : UserControl(parent, std::move(name)), Shape1(*this, L"Shape1"), Label1(*this, L"Label1") {
    for (int s = 0; s < SettingCount; ++s) {
        settings_[s] = kSettings[s].placed;
    }
    Move(Left(), Top(), kWidth, kHeight);
    SetInvisibleAtRunTime(true);
    Shape1.Move(0, 0, kWidth, kHeight);
    Label1.SetAutoSize(true);
    Label1.SetBackStyle(runtime::BackStyle::Transparent);
    Label1.SetCaption(kDesignCaption);
    Label1.Move(960, 240, Label1.Width(), Label1.Height());
}

Vantrel::~Vantrel() {
    cVantrelEngine::DropDialogScheme(schemeWindow_);
}

std::wstring_view Vantrel::NameOf(Setting setting) noexcept {
    return kSettings[setting].name;
}

void Vantrel::SetColorScheme(skin::ColorScheme scheme) {
    colorScheme_ = scheme;
    PropertyChanged(kColorSchemeName);
}

void Vantrel::Set(Setting setting, bool value) {
    settings_[setting] = value;
    PropertyChanged(kSettings[setting].name);
}

// --- Properties and the bag ---------------------------------------------------------------------

namespace {

template <std::size_t setting> bool SettingOf(const Vantrel& host) {
    return host.Get(static_cast<Vantrel::Setting>(setting));
}
template <std::size_t setting> void SetSetting(Vantrel& host, bool value) {
    host.Set(static_cast<Vantrel::Setting>(setting), value);
}
template <std::size_t... setting>
constexpr std::array<runtime::PropertyRow, sizeof...(setting)>
SettingRows(std::index_sequence<setting...>) {
    return {runtime::Rows<Vantrel>::Bool<&SettingOf<setting>, &SetSetting<setting>>(
        kSettings[setting].name)...};
}

constexpr auto kRows = runtime::JoinRows(
    std::array{runtime::Rows<Vantrel>::Int32<&Vantrel::ColorScheme, &Vantrel::SetColorScheme>(
        kColorSchemeName)},
    SettingRows(std::make_index_sequence<Vantrel::SettingCount>{}));

} // namespace

constinit const runtime::PropertyTable Vantrel::kProperties{kRows,
                                                            &runtime::HostingControl::kProperties};

void Vantrel::InitProperties() {
    colorScheme_ = kDefaultColorScheme;
    for (int s = 0; s < SettingCount; ++s) {
        settings_[s] = kSettings[s].placed;
    }
}

void Vantrel::ReadProperties(const runtime::PropertyBag& bag) {
    using runtime::Variant;
    const std::int32_t readDefault = kDefaultColorScheme;
    SetColorScheme(static_cast<skin::ColorScheme>(
        runtime::AsInt32(bag.ReadProperty(kColorSchemeName, Variant(readDefault)), readDefault)));
    // The switches of the kinds are read in the kinds table's order, between the dialog
    // switches and EngineStarted.
    auto read = [&](Setting s) {
        const bool readDefault = kSettings[s].readDefault;
        Set(s, runtime::AsBool(bag.ReadProperty(kSettings[s].name, Variant(readDefault)),
                               readDefault));
    };
    read(IDE);
    read(MsgBox_InputBox);
    read(Common_Dialog);
    for (std::size_t i = 0; i < kSwitchCount; ++i)
        read(SwitchSetting(i));
    read(EngineStarted);
}

void Vantrel::WriteProperties(runtime::PropertyBag& bag) const {
    using runtime::Variant;
    bag.WriteProperty(kColorSchemeName, Variant(static_cast<std::int32_t>(colorScheme_)),
                      Variant(kWriteDefaultColorScheme));
    for (int s = 0; s < SettingCount; ++s) {
        bag.WriteProperty(kSettings[s].name, Variant(settings_[s]),
                          Variant(kSettings[s].writeDefault));
    }
    if (settings_[IDE]) {
        IgnoringErrors([&] {
            if (runtime::Form* form = ParentForm(); form && form->Loaded()) {
                form->Hide();
                form->SetProperty(L"Visible", Variant(true));
                form->Show();
                form->Refresh();
            }
        });
    }
}

bool Vantrel::OnPaint(HDC dc) {
    const bool painted = UserControl::OnPaint(dc);
    if (settings_[IDE] && !ideEnginesStarted_) {
        InitIDESubClassing();
    }
    return painted;
}

// The host keeps one size whatever its container asks for.
void Vantrel::Resize() {
    if (Width() != kWidth || Height() != kHeight) {
        Move(Left(), Top(), kWidth, kHeight);
    }
}

// The form's window is going: take the scheme property off it while it can still be removed.
void Vantrel::OnContainerDestroyed() {
    cVantrelEngine::DropDialogScheme(std::exchange(schemeWindow_, nullptr));
    UserControl::OnContainerDestroyed();
}

// --- Skinning ---------------------------------------------------------------------------------

runtime::Form* Vantrel::ParentForm() const noexcept {
    return OwnerForm();
}

Vantrel::Setting Vantrel::SettingForClass(std::wstring_view windowClass) noexcept {
    const std::optional<std::size_t> place = SwitchOf(KindOfClass(windowClass, kHostUse));
    return place ? SwitchSetting(*place) : SettingCount;
}

cVantrelEngine& Vantrel::AddEngine() {
    auto& engine = *engines_.emplace_back(cVantrelEngine::Create());
    engine.SchemeColor(colorScheme_);
    engine.IdeSubClass(settings_[IDE]);
    return engine;
}

void Vantrel::InitSubClassing() {
    runtime::Form* form = ParentForm();
    if (!form) {
        return;
    }
    HWND formWindow = form->hWnd();
    const std::int32_t scaleMode = form->ScaleModeNumber();

    // The host itself is one of the controls; its class matches nothing.
    for (runtime::Control* control : form->Controls()) {
        IgnoringErrors([&] {
            bool taken = false;
            if (HWND window = control->hWnd()) {
                const Setting s = SettingForClass(Functions::GetWindowClass(window));
                taken = s != SettingCount && settings_[s];
            }
            if (KindOfType(control->TypeName()) != runtime::ControlKind::None) {
                taken = true; // no switch of its own: always taken
            }
            if (!taken) {
                return;
            }
            settings_[EngineStarted] = true; // a status, not a change of the stored settings
            cVantrelEngine& engine = AddEngine();
            engine.ActiveScaleMode(scaleMode);
            engine.Attach(*control); // an engine that declines stays in the list, inert
        });
    }

    if (settings_[MsgBox_InputBox]) {
        IgnoringErrors([&] {
            settings_[EngineStarted] = true;
            AddEngine().BeforeAttachMessageBox(formWindow);
        });
    }
    if (settings_[Common_Dialog]) {
        IgnoringErrors([&] {
            settings_[EngineStarted] = true;
            AddEngine().BeforeAttachCommonDialog(formWindow);
        });
    }

    if (cVantrelEngine::CarryDialogScheme(formWindow, colorScheme_)) {
        schemeWindow_ = formWindow;
    }
}

void Vantrel::InitIDESubClassing() {
    runtime::Form* form = ParentForm();
    if (!form) {
        return;
    }
    for (runtime::Control* control : form->Controls()) {
        IgnoringErrors([&] {
            HWND window = control->hWnd();
            if (!window || KindOfClass(Functions::GetWindowClass(window), kDesignerUse) ==
                               runtime::ControlKind::None) {
                return;
            }
            ideEnginesStarted_ = true;
            auto& engine = *ideEngines_.emplace_back(cVantrelEngine::Create());
            engine.SchemeColor(colorScheme_);
            engine.Attach(*control);
        });
    }
}

void Vantrel::EndVantrelSubClassing() {
    if (!settings_[EngineStarted]) {
        return;
    }
    for (auto& engine : engines_) {
        engine->UnloadEngine();
        engine.reset();
    }
    engines_.clear();
    Set(EngineStarted, false);
}

} // namespace skin
