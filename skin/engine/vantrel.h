// The skin host: the control a form carries to get its standard controls drawn in the XP style.
// At load the form calls InitSubClassing; the host walks the form's controls, picks out the kinds
// it knows by their window class, and gives each control whose kind is switched on an engine of
// its own. Two more engines, bound to the form, skin the message boxes, input boxes and common
// dialogs the form shows. The host only chooses, creates, configures and keeps engines; drawing
// and message handling are theirs. It is invisible at run time; in the designer it shows as a
// framed box with its caption, and with its IDE switch on it skins the form being designed from
// its first paint.
#pragma once

#include "runtime/label.h"
#include "runtime/shape.h"
#include "runtime/user_control.h"
#include "skin/draw/looks.h"
#include "skin/engine/kinds.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace runtime {
class Form;
}

namespace skin {

class cVantrelEngine;

class Vantrel : public runtime::UserControl {
public:
    // The Boolean settings: the host's own four, then the kinds' switches, one for each row of
    // the kinds table that has one, in row order; the host writes them to its bag in this
    // order. The kinds' names are for the code that names a switch: their values come from
    // the table, and a name whose kind has no switch does not compile.
    enum Setting : int {
        IDE,
        EngineStarted,
        MsgBox_InputBox,
        Common_Dialog,
        TextControl = Common_Dialog + 1 + SwitchPlace(ControlKind::TextBox),
        PictureControl = Common_Dialog + 1 + SwitchPlace(ControlKind::PictureBox),
        FrameControl = Common_Dialog + 1 + SwitchPlace(ControlKind::Frame),
        ButtonControl = Common_Dialog + 1 + SwitchPlace(ControlKind::CommandButton),
        CheckControl = Common_Dialog + 1 + SwitchPlace(ControlKind::CheckBox),
        OptionControl = Common_Dialog + 1 + SwitchPlace(ControlKind::OptionButton),
        ComboBoxControl = Common_Dialog + 1 + SwitchPlace(ControlKind::ComboBox),
        DriveListBoxControl = Common_Dialog + 1 + SwitchPlace(ControlKind::DriveListBox),
        TabStripControl = Common_Dialog + 1 + SwitchPlace(ControlKind::TabStrip),
        StatusBarControl = Common_Dialog + 1 + SwitchPlace(ControlKind::StatusBar),
        ProgressBarControl = Common_Dialog + 1 + SwitchPlace(ControlKind::ProgressBar),
        SliderControl = Common_Dialog + 1 + SwitchPlace(ControlKind::Slider),
        ImageComboControl = Common_Dialog + 1 + SwitchPlace(ControlKind::ImageCombo),
        ListBoxControl = Common_Dialog + 1 + SwitchPlace(ControlKind::ListBox),
        DirListBoxControl = Common_Dialog + 1 + SwitchPlace(ControlKind::DirListBox),
        FileListBoxControl = Common_Dialog + 1 + SwitchPlace(ControlKind::FileListBox),
        ListViewControl = Common_Dialog + 1 + SwitchPlace(ControlKind::ListView),
        SettingCount = Common_Dialog + 1 + static_cast<int>(kSwitchCount)
    };
    // The setting of the kinds' switch i (0 to kSwitchCount - 1).
    static constexpr Setting SwitchSetting(std::size_t i) noexcept {
        return static_cast<Setting>(Common_Dialog + 1 + static_cast<int>(i));
    }

    // The extent the host always keeps, in twips.
    static constexpr double kWidth = 3735;
    static constexpr double kHeight = 615;
    // The caption the designer shows in the host's box.
    static constexpr wchar_t kDesignCaption[] = L"Vantrel Engine 1.0";

    Vantrel(runtime::Container& parent, std::wstring name);
    ~Vantrel() override;

    std::wstring_view TypeName() const override { return L"Vantrel"; }

    // Each write stores the value and marks the property changed; nothing else. In particular a
    // new scheme does not reach the engines that exist already. The range is not checked.
    skin::ColorScheme ColorScheme() const noexcept { return colorScheme_; }
    void SetColorScheme(skin::ColorScheme scheme);
    bool Get(Setting setting) const noexcept { return settings_[setting]; }
    void Set(Setting setting, bool value);
    // The bag key and property name of a setting.
    static std::wstring_view NameOf(Setting setting) noexcept;
    // The setting that switches on controls of `windowClass`, or SettingCount for a class the
    // host does not know. Class names compare exactly, letter case included.
    static Setting SettingForClass(std::wstring_view windowClass) noexcept;

    // Skins the parent form's controls: one engine per control of a known kind that is switched
    // on, then the message-box and common-dialog engines bound to the form, then the form's
    // "ColorScheme" window property. Each call adds engines: a second call doubles them.
    void InitSubClassing();
    // Releases every run-time engine, if any was started.
    void EndVantrelSubClassing();
    // Skins the parent form's controls in the designer: one engine per control whose window
    // class is one of the designer's skinned classes, whatever the switches say. These engines
    // stay until the host goes.
    void InitIDESubClassing();
    bool IdeEnginesStarted() const noexcept { return ideEnginesStarted_; }
    std::size_t IdeEngineCount() const noexcept { return ideEngines_.size(); }
    cVantrelEngine& IdeEngine(std::size_t index) const { return *ideEngines_.at(index); }

    // The run-time engine list; engines that declined their control are kept, inert.
    std::size_t EngineCount() const noexcept { return engines_.size(); }
    cVantrelEngine& Engine(std::size_t index) const { return *engines_.at(index); }

    // Adds "ColorScheme" and each setting under its name.
    static const runtime::PropertyTable kProperties;
    const runtime::PropertyTable& Properties() const override { return kProperties; }

protected:
    void InitProperties() override;
    void ReadProperties(const runtime::PropertyBag& bag) override;
    // Stores every setting; with IDE on, the form being designed is then hidden, made visible,
    // shown and refreshed, so that its controls repaint under the design-time engines.
    void WriteProperties(runtime::PropertyBag& bag) const override;
    // Paints the box; with IDE on, the first paint starts the design-time engines.
    bool OnPaint(HDC dc) override;
    void Resize() override;
    void OnContainerDestroyed() override;

private:
    // A new engine at the end of the list, given the host's scheme and IDE switch.
    cVantrelEngine& AddEngine();
    runtime::Form* ParentForm() const noexcept;

    // The designer's look of the host: a rectangle over its whole area and its caption.
    runtime::Shape Shape1;
    runtime::Label Label1;

    skin::ColorScheme colorScheme_ = kDefaultColorScheme;
    std::array<bool, SettingCount> settings_{};
    std::vector<std::shared_ptr<cVantrelEngine>> engines_;
    std::vector<std::shared_ptr<cVantrelEngine>> ideEngines_;
    bool ideEnginesStarted_ = false;
    // The form window that carries the "ColorScheme" property, so it can be removed again.
    HWND schemeWindow_ = nullptr;
};

} // namespace skin
