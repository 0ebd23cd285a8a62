// The rows of the kinds table, the lookups over them, the subscriptions' message lists and the
// kinds' window preparations.
#include "skin/engine/kinds.h"

#include "runtime/control.h"
#include "runtime/variant.h"
#include "skin/draw/functions.h"

#include <commctrl.h>

namespace skin {

using runtime::ControlKind;

namespace {

// Aliases: the system classes some controls are, and other names of the same kind.
constexpr ClassAlias kButtonAliases[] = {{L"Button", kEngineUse | kHostUse | kDesignerUse}};
constexpr ClassAlias kTextAliases[] = {{L"Edit", kEngineUse | kHostUse | kDesignerUse}};
// The designer shows a combo box as the system class: the host and the designer take it as a
// combo box, while an engine handed one looks for an inner combo box in it, as in an image combo.
constexpr ClassAlias kComboAliases[] = {{L"ComboBox", kHostUse | kDesignerUse}};
constexpr ClassAlias kImageComboAliases[] = {{L"ComboBox", kEngineUse}};
constexpr ClassAlias kTabAliases[] = {{L"TabStripWndClass", kEngineUse | kHostUse}};
constexpr ClassAlias kPictureAliases[] = {
    {L"ThunderPictureBox", kEngineUse | kHostUse | kDesignerUse}};

constexpr std::uint16_t kButtonMessages = kPaint | kKeys | kMouse | kEnable | kSetCheck | kSetText;
constexpr std::uint16_t kOutlineMessages = kPaint | kOutlinePaint;

// The data control's window is the child of its container at the control's top-left corner,
// taken in the container's client pixels whatever the form's scale units.
HWND DataControlWindow(runtime::Control& control) {
    const HWND parent = control.hWnd() != nullptr ? GetParent(control.hWnd()) : nullptr;
    if (parent == nullptr)
        return nullptr;
    const RECT bounds = control.PixelBounds();
    const HWND window = ChildWindowFromPoint(parent, POINT{bounds.left, bounds.top});
    return window == parent ? nullptr : window;
}

} // namespace

std::span<const KindRow> cVantrelEngine::KindRows() noexcept {
    using E = cVantrelEngine;
    static constexpr HoverRule kButtonHover{&E::MoveButton, &E::TickHot, &E::LeaveRedraw,
                                            &E::ReleaseInvalidate};
    static constexpr HoverRule kOptionHover{&E::MoveButton, &E::TickHot, &E::LeaveRedraw,
                                            &E::ReleaseOption};
    static constexpr HoverRule kComboHover{&E::MoveCombo, &E::TickCombo, &E::LeaveRedraw,
                                           &E::ReleaseInvalidate};
    static constexpr HoverRule kSliderHover{&E::MoveSlider, &E::TickSlider, &E::LeaveRedraw,
                                            &E::ReleaseSlider};
    static constexpr HoverRule kTabHover{&E::MoveTab, &E::TickHot, &E::LeaveTabs,
                                         &E::ReleaseNothing};
    static constexpr HoverRule kHeaderHover{&E::MoveHeader, &E::TickHot, &E::LeaveRedraw,
                                            &E::ReleaseInvalidate};
    static constexpr HoverRule kDataHover{&E::MoveDataControl, &E::TickDataControl,
                                          &E::LeaveDataControl, &E::ReleaseDataControl};

    constexpr PaintRoute kBorder{&E::PaintBorder, PaintOn::OutlineParent};
    constexpr auto Route = [](void (E::*fill)(HDC, const runtime::Control*),
                              NeedsControl control = NeedsControl::No) {
        return std::array<PaintRoute, 2>{PaintRoute{fill, PaintOn::Window, control}};
    };

    // The kinds with a host setting come first, in the order the host reads the settings.
    // clang-format off
    static constexpr KindRow kRows[] = {
        {.kind = ControlKind::TextBox, .served = true, .designer = true, .aliases = kTextAliases,
         .setting = Vantrel::TextControl, .subscriptions = kOutlineMessages,
         .prepare = &E::PrepareBorderless, .paint = {kBorder}, .outline = Outline::Window},
        {.kind = ControlKind::PictureBox, .served = true, .designer = true,
         .aliases = kPictureAliases, .setting = Vantrel::PictureControl,
         .subscriptions = kOutlineMessages | kEnable, .prepare = &E::PrepareBorderless,
         .paint = {kBorder}, .outline = Outline::Window},
        {.kind = ControlKind::Frame, .served = true, .designer = true,
         .setting = Vantrel::FrameControl, .subscriptions = kPaint, .prepare = &E::PrepareFrame,
         .paint = Route(&E::PaintFrame, NeedsControl::Yes)},
        {.kind = ControlKind::CommandButton, .served = true, .designer = true,
         .aliases = kButtonAliases, .setting = Vantrel::ButtonControl,
         .subscriptions = (kButtonMessages | kFocus) & ~kSetCheck, .prepare = &E::PrepareNothing,
         .hover = &kButtonHover, .paint = Route(&E::PaintButton), .ownsPaint = true},
        {.kind = ControlKind::CheckBox, .served = true, .designer = true,
         .setting = Vantrel::CheckControl, .subscriptions = kButtonMessages,
         .prepare = &E::PrepareNothing, .hover = &kButtonHover, .paint = Route(&E::PaintCheckBox)},
        {.kind = ControlKind::OptionButton, .served = true, .designer = true,
         .setting = Vantrel::OptionControl, .subscriptions = kButtonMessages,
         .prepare = &E::PrepareNothing, .hover = &kOptionHover,
         .paint = Route(&E::PaintOptionButton)},
        {.kind = ControlKind::ComboBox, .served = true, .designer = true, .aliases = kComboAliases,
         .setting = Vantrel::ComboBoxControl, .subscriptions = kPaint | kMouse | kParentCommand,
         .prepare = &E::PrepareNothing, .hover = &kComboHover, .paint = Route(&E::PaintComboBox)},
        {.kind = ControlKind::DriveListBox, .served = true, .designer = true,
         .setting = Vantrel::DriveListBoxControl,
         .subscriptions = kPaint | kMouse | kParentCommand, .prepare = &E::PrepareNothing,
         .hover = &kComboHover, .paint = Route(&E::PaintComboBox)},
        {.kind = ControlKind::TabStrip, .served = true, .aliases = kTabAliases,
         .setting = Vantrel::TabStripControl, .subscriptions = kPaint | kDrawItem | kMouse,
         .prepare = &E::PrepareTabStrip, .hover = &kTabHover,
         .paint = Route(&E::PaintTabStrip, NeedsControl::Yes), .drawsItemsInPaint = true},
        {.kind = ControlKind::StatusBar, .served = true, .setting = Vantrel::StatusBarControl,
         .subscriptions = kPaint, .prepare = &E::PrepareNothing,
         .paint = Route(&E::PaintStatusBar, NeedsControl::IfAlive)},
        {.kind = ControlKind::ProgressBar, .served = true, .designer = true,
         .setting = Vantrel::ProgressBarControl, .subscriptions = kPaint,
         .prepare = &E::PrepareProgressBar,
         .paint = Route(&E::PaintProgressBar, NeedsControl::Yes)},
        {.kind = ControlKind::Slider, .served = true, .designer = true,
         .setting = Vantrel::SliderControl, .subscriptions = kPaint | kMouse,
         .prepare = &E::PrepareNothing, .hover = &kSliderHover,
         .paint = Route(&E::PaintSlider, NeedsControl::Yes)},
        {.kind = ControlKind::ImageCombo, .served = true, .designer = true,
         .aliases = kImageComboAliases, .setting = Vantrel::ImageComboControl,
         .subscriptions = kPaint | kMouse | kEnable | kParentCommand,
         .prepare = &E::PrepareInnerCombo, .hover = &kComboHover,
         .paint = Route(&E::PaintComboBox)},
        {.kind = ControlKind::ListBox, .served = true, .designer = true,
         .setting = Vantrel::ListBoxControl, .subscriptions = kOutlineMessages,
         .prepare = &E::PrepareBorderless, .paint = {kBorder}, .outline = Outline::Window},
        {.kind = ControlKind::DirListBox, .served = true, .designer = true,
         .setting = Vantrel::DirListBoxControl, .subscriptions = kOutlineMessages,
         .prepare = &E::PrepareBorderless, .paint = {kBorder}, .outline = Outline::Window},
        {.kind = ControlKind::FileListBox, .served = true, .designer = true,
         .setting = Vantrel::FileListBoxControl, .subscriptions = kOutlineMessages,
         .prepare = &E::PrepareBorderless, .paint = {kBorder}, .outline = Outline::Window},
        {.kind = ControlKind::ListView, .served = true, .setting = Vantrel::ListViewControl,
         .subscriptions = kOutlineMessages | kMouse, .prepare = &E::PrepareListView,
         .hover = &kHeaderHover,
         .paint = {kBorder, PaintRoute{&E::PaintListViewHeader, PaintOn::Window, NeedsControl::Yes}},
         .outline = Outline::Parent},
        // Found by its type name, always taken.
        {.kind = ControlKind::Adodc, .served = true, .typeName = L"Adodc",
         .subscriptions = kPaint | kMouse, .prepare = &E::PrepareDataControl,
         .locate = &DataControlWindow, .hover = &kDataHover,
         .paint = Route(&E::PaintDataControl, NeedsControl::Yes)},
        {.kind = ControlKind::MessageBoxOwner, .served = true, .subscriptions = kPaint | kActivate,
         .activator = L"#32770", .activate = &E::SkinDialogChildren},
        {.kind = ControlKind::CommonDialogOwner, .served = true,
         .subscriptions = kPaint | kActivate, .activator = L"NewHelpClass",
         .activate = [](HWND) { ArmDialogHook(); }},
        // Not served: the header window is served through its list view.
        {.kind = ControlKind::ListViewHeader},
        {.kind = ControlKind::Form},
        {.kind = ControlKind::UserControl},
        // A dialog's combo box's own edit field: only its WM_PAINT is watched.
        {.kind = ControlKind::None, .subscriptions = kPaint},
    };
    // clang-format on
    static_assert(
        [] {
            // Every kind has exactly one row, and every setting of a kind exactly one row.
            std::array<int, runtime::kKindCount> kinds{};
            std::array<int, Vantrel::SettingCount + 1> settings{};
            for (const KindRow& row : kRows) {
                ++kinds[static_cast<std::size_t>(row.kind)];
                ++settings[row.setting];
            }
            for (int n : kinds)
                if (n != 1)
                    return false;
            for (int s = 0; s < Vantrel::SettingCount; ++s) {
                const bool ofAKind = s != Vantrel::IDE && s != Vantrel::EngineStarted &&
                                     s != Vantrel::MsgBox_InputBox && s != Vantrel::Common_Dialog;
                if (settings[s] != (ofAKind ? 1 : 0))
                    return false;
            }
            return true;
        }(),
        "every kind needs one row, and every kind's host setting one row");
    return kRows;
}

namespace {

// Where each kind's row stands, and a check that every kind has exactly one.
struct RowIndex {
    std::array<std::uint8_t, runtime::kKindCount> at{};
    std::array<std::uint8_t, runtime::kKindCount> count{};
};

RowIndex MakeIndex() noexcept {
    RowIndex index;
    const std::span<const KindRow> rows = cVantrelEngine::KindRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto k = static_cast<std::size_t>(rows[i].kind);
        index.at[k] = static_cast<std::uint8_t>(i);
        ++index.count[k];
    }
    return index;
}

const RowIndex& Index() noexcept {
    static const RowIndex index = MakeIndex();
    return index;
}

// The rows' kinds with a host setting, in row order.
struct ReadingOrder {
    std::array<ControlKind, runtime::kKindCount> kinds{};
    std::size_t size = 0;
};

const ReadingOrder& SettingKinds() noexcept {
    static const ReadingOrder order = [] {
        ReadingOrder o;
        for (const KindRow& row : cVantrelEngine::KindRows())
            if (row.setting != Vantrel::SettingCount)
                o.kinds[o.size++] = row.kind;
        return o;
    }();
    return order;
}

bool Answers(const KindRow& row, std::wstring_view className, ClassUse use) noexcept {
    if (!row.served)
        return false;
    if (row.kind < ControlKind::MessageBoxOwner) {
        const bool onDesigner = use != kDesignerUse || row.designer;
        if (onDesigner && className == runtime::ClassName(row.kind, true))
            return true;
        if (use != kDesignerUse && className == runtime::ClassName(row.kind, false))
            return true;
    }
    for (const ClassAlias& alias : row.aliases)
        if ((alias.uses & use) != 0 && alias.name == className)
            return true;
    return false;
}

} // namespace

const KindRow& RowOf(ControlKind kind) noexcept {
    return cVantrelEngine::KindRows()[Index().at[static_cast<std::size_t>(kind)]];
}

std::span<const ControlKind> KindsInReadingOrder() noexcept {
    const ReadingOrder& order = SettingKinds();
    return std::span<const ControlKind>(order.kinds.data(), order.size);
}

ControlKind KindOfClass(std::wstring_view className, ClassUse use) noexcept {
    for (const KindRow& row : cVantrelEngine::KindRows())
        if (Answers(row, className, use))
            return row.kind;
    return ControlKind::None;
}

ControlKind KindOfType(std::wstring_view typeName) noexcept {
    for (const KindRow& row : cVantrelEngine::KindRows())
        if (!row.typeName.empty() && row.typeName == typeName)
            return row.kind;
    return ControlKind::None;
}

// --- Window preparation --------------------------------------------------------------------

std::optional<HWND> cVantrelEngine::PrepareNothing(runtime::Control&, HWND window) {
    return window;
}

std::optional<HWND> cVantrelEngine::PrepareBorderless(runtime::Control&, HWND window) {
    Functions::RemoveBorders(window);
    return window;
}

std::optional<HWND> cVantrelEngine::PrepareFrame(runtime::Control& control, HWND window) {
    // A frame without a border keeps its own look.
    if (runtime::AsInt32(control.Property(L"BorderStyle").value_or(runtime::Variant{}), 1) == 0)
        return std::nullopt;
    return window;
}

std::optional<HWND> cVantrelEngine::PrepareInnerCombo(runtime::Control&, HWND window) {
    return FindWindowExW(window, nullptr, L"ComboBox", nullptr);
}

std::optional<HWND> cVantrelEngine::PrepareListView(runtime::Control&, HWND window) {
    if (ideSubClass_)
        return std::nullopt;
    Functions::RemoveBorders(window);
    return FindWindowExW(window, nullptr, L"msvb_lib_header", L"");
}

std::optional<HWND> cVantrelEngine::PrepareProgressBar(runtime::Control&, HWND window) {
    // The control paints itself all white; the painter draws the bar. The system progress bar
    // gives itself a static edge when it is created, which would stay round the painter's frame
    // (drawn from the window's corner at the client's size): it goes too.
    SetWindowLongPtrW(window, GWL_EXSTYLE,
                      GetWindowLongPtrW(window, GWL_EXSTYLE) &
                          ~static_cast<LONG_PTR>(WS_EX_STATICEDGE));
    Functions::RemoveBorders(window);
    SendMessageW(window, CCM_SETBKCOLOR, 0, 0xFFFFFF);
    SendMessageW(window, PBM_SETBARCOLOR, 0, 0xFFFFFF);
    return window;
}

std::optional<HWND> cVantrelEngine::PrepareTabStrip(runtime::Control&, HWND window) {
    SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | TCS_OWNERDRAWFIXED);
    return window;
}

std::optional<HWND> cVantrelEngine::PrepareDataControl(runtime::Control&, HWND window) {
    hotDataButton_ = -1;
    Functions::RemoveBorders(window);
    return window;
}

} // namespace skin
