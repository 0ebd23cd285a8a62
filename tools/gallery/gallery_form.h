// The skin gallery: one form carrying a skin host and at least one control of every kind the skin
// knows, in normal, disabled and checked or selected variants, with Chinese and Latin captions.
// It switches the colour scheme live (the host's engines released and made again in the new
// scheme), keeps the host's property bag and edits it through the host's property page, opens
// the common dialogs through the run time, and has a design mode in which the form takes the
// designer's class names and the host, with IDE on, skins it as the designer would.
#pragma once

#include "runtime/adodc.h"
#include "runtime/check_box.h"
#include "runtime/combo_box.h"
#include "runtime/command_button.h"
#include "runtime/file_lists.h"
#include "runtime/form.h"
#include "runtime/frame.h"
#include "runtime/image_combo.h"
#include "runtime/list_box.h"
#include "runtime/list_view.h"
#include "runtime/label.h"
#include "runtime/option_button.h"
#include "runtime/picture_box.h"
#include "runtime/property_bag.h"
#include "runtime/slider.h"
#include "runtime/status_bar.h"
#include "runtime/tab_strip.h"
#include "runtime/text_box.h"
#include "runtime/window.h"
#include "skin/engine/property_page.h"
#include "skin/engine/vantrel.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace gallery {

struct Options {
    std::int32_t scheme = 2;
    // The designer's class names, the host visible and its IDE switch on.
    bool design = false;
};

// The names the schemes go by in the gallery, indexed by scheme - 1.
std::wstring_view SchemeName(std::int32_t scheme) noexcept;

// Runs `action` from the thread's message loop once the messages now waiting are handled; the
// gallery's buttons use it so that no engine is released while its own control's message is
// still being handled.
void Later(std::function<void()> action);

class GalleryForm;

// The host's property page in a window of its own over the gallery, with the buttons a property
// sheet gives it: OK applies and closes, Cancel closes, Apply applies.
class PageWindow : public runtime::WindowBase {
public:
    explicit PageWindow(GalleryForm& gallery);
    ~PageWindow() override;

    HWND Window() const noexcept { return BoundWindow(); }
    skin::PropertyPage1& Page() noexcept { return *page_; }
    HWND ApplyButton() const noexcept { return apply_; }
    HWND OkButton() const noexcept { return ok_; }
    HWND CancelButton() const noexcept { return cancel_; }

private:
    bool OnCommand(WORD id, WORD code, HWND from) override;
    bool OnClose() override;

    GalleryForm& gallery_;
    std::unique_ptr<skin::PropertyPage1> page_;
    HWND ok_ = nullptr;
    HWND cancel_ = nullptr;
    HWND apply_ = nullptr;
};

class GalleryForm : public runtime::Form {
public:
    // The caption the gallery carries until it has painted, and its start once it has.
    static constexpr wchar_t kCaption[] = L"皮肤画廊 Skin Gallery";

    explicit GalleryForm(Options options = {});
    ~GalleryForm() override;

    const Options& Settings() const noexcept { return options_; }
    skin::Vantrel& Host() noexcept { return Vantrel1; }
    // The host's settings as the form stores them.
    const runtime::PropertyBag& HostBag() const noexcept { return hostBag_; }

    // Releases the host's engines and makes them again in `scheme`, as the host makes them at
    // load; then repaints every control. In design mode the design-time engines stay with their
    // host, so the request goes to OnRebuild (a new gallery in the scheme) when it is set.
    void SwitchScheme(std::int32_t scheme);
    // Releases the run-time engines and makes them again from the host's present settings.
    void RecreateEngines();

    // Opens the host's property page over the gallery (once; later calls bring it forward).
    PageWindow& OpenPropertyPage();
    PageWindow* Page() noexcept { return page_.get(); }
    void ClosePropertyPage();
    // The page was applied: the host's settings are stored and take effect.
    void PageApplied();

    std::optional<COLORREF> ChooseColour();
    std::optional<std::wstring> ChooseFile();

    // Later(), for as long as the form lives.
    void Defer(std::function<void()> action);

    // Set by the program: in design mode a scheme switch builds a new gallery.
    std::function<void(Options)> OnRebuild;
    // Shows the form; once it has painted, the caption names the scheme (what a script waits
    // for) and OnReady is raised.
    void Present();
    bool Ready() const noexcept { return ready_; }
    std::function<void()> OnReady;

    // --- The controls, by kind -----------------------------------------------------------
    skin::Vantrel Vantrel1;

    runtime::CommandButton CmdConfirm, CmdOptions, CmdDisabled;
    runtime::CheckBox ChkChecked, ChkPlain, ChkDisabled, ChkRight, ChkGrey;
    runtime::OptionButton OptAlpha, OptBeta, OptGamma;
    runtime::Frame FraGroup;
    runtime::OptionButton OptSmall, OptLarge, OptOff;
    runtime::Frame FraDisabled;
    runtime::CheckBox ChkInside;
    runtime::TextBox TxtText, TxtDisabled;
    runtime::ComboBox CboText, CboDisabled;
    runtime::ListBox LstItems, LstDisabled;
    runtime::ImageCombo ImgCombo, ImgDisabled;
    runtime::Adodc AdoRecords, AdoDisabled;
    runtime::ProgressBar PrgBlocks, PrgSmooth, PrgVertical;
    runtime::Slider SldHorizontal, SldDisabled, SldVertical;

    runtime::TabStrip TabGeneral;
    runtime::ListView LvwFiles;
    runtime::DriveListBox DrvDrives, DrvDisabled;
    runtime::DirListBox DirFolders;
    runtime::FileListBox FilFiles;

    runtime::Frame FraScheme;
    runtime::OptionButton OptScheme1, OptScheme2, OptScheme3, OptScheme4;
    runtime::CommandButton CmdPage, CmdColour, CmdFile;
    runtime::PictureBox PicBox;
    runtime::Label LblInPicture;
    runtime::StatusBar SbrStatus;

private:
    void PlaceControls();
    void FillControls();
    void Form_Load();
    void ShowStatus(const std::wstring& text);
    void ShowCaption();
    runtime::OptionButton& SchemeButton(std::int32_t scheme) noexcept;

    Options options_;
    runtime::PropertyBag hostBag_;
    std::unique_ptr<PageWindow> page_;
    bool ready_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace gallery
