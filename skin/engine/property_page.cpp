/*
 * Builds the options page, either as a child of a given parent or as its own captioned window, and
 * ties its controls to the settings of the first selected host. The check boxes come from a table
 * built at compile time, with one box per index, each holding the setting it edits; beside them
 * are a colour-scheme drop-down and an IDE box that warns before it is turned on. SelectionChanged
 * loads the controls from the host and ApplyChanges writes them back, while commands and the IDE
 * box's mouse release mark the page changed between the two.
 */
#include "skin/engine/property_page.h"

#include "runtime/units.h"
#include "skin/draw/handles.h"
#include "skin/engine/vantrel.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace skin {

namespace {

constexpr wchar_t kPageClass[] = L"VantrelPropertyPage";

// The check boxes by index, each with the host setting it edits: the kinds' switches' boxes
// from the kinds table, and the two of the dialog skinning.
struct CheckTypeEntry {
    PageBox box;
    // SettingCount marks a slot the table has not filled; the static_assert below checks that none
    // is left.
    Vantrel::Setting setting = Vantrel::SettingCount;
};

constexpr CheckTypeEntry kDialogCheckTypes[PropertyPage1::kDialogCheckTypes] = {
    {{14, L"Subclass MessageBoxes && InputBoxes", 6030, 720, 3495}, Vantrel::MsgBox_InputBox},
    {{18, L"Subclass CommonDialog", 6030, 1080, 3135}, Vantrel::Common_Dialog},
};

// Each switched kind's box goes to the slot its own index names, then the dialog boxes go to
// theirs; a later entry with the same index overwrites an earlier one.
constexpr std::array<CheckTypeEntry, PropertyPage1::kCheckTypes> kCheckTypeEntries = [] {
    std::array<CheckTypeEntry, PropertyPage1::kCheckTypes> entries{};
    for (std::size_t i = 0; i < kSwitchCount; ++i) {
        const PageBox& box = RowOf(kSwitchedKinds[i]).hostSwitch.box;
        entries[box.index] = {box, Vantrel::SwitchSetting(i)};
    }
    for (const CheckTypeEntry& entry : kDialogCheckTypes)
        entries[entry.box.index] = entry;
    return entries;
}();
// Two boxes at one index would leave another index without a box.
static_assert(std::ranges::none_of(kCheckTypeEntries,
                                   [](const CheckTypeEntry& e) {
                                       return e.setting == Vantrel::SettingCount;
                                   }),
              "every check box index needs exactly one box");

constexpr COLORREF kCaptionColour = RGB(0x23, 0x56, 0x82);
constexpr COLORREF kAuthorColour = RGB(0x00, 0x00, 0x80);

constexpr wchar_t kWarningCaption[] = L"Warning!!";
constexpr wchar_t kWarningText[] =
    L"IDE Subclassing is not fully Operational and may be dangerous to your system!!\r\n\r\n"
    L"               On your Own risk do you still whant to Proceed?...";

constexpr int kCheckTypeHeight = 255;
constexpr int kCheckIdeId = 100;
constexpr int kComboColorsId = 101;
constexpr UINT_PTR kCheckIdeSubclass = 1;

// right and bottom hold the converted width and height, not edges, because CreateWindowExW takes a
// size.
RECT TwipsRect(int left, int top, int width, int height) {
    return RECT{runtime::TwipsToPixelsX(left), runtime::TwipsToPixelsY(top),
                runtime::TwipsToPixelsX(width), runtime::TwipsToPixelsY(height)};
}

} // namespace

PropertyPage1::PropertyPage1(HWND parent) {
    // The child style applies when a parent is given; without one the page is a top-level window
    // with a caption and system menu.
    const DWORD style = parent ? WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP
                               : WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    RECT frame{0, 0, runtime::TwipsToPixelsX(kWidth), runtime::TwipsToPixelsY(kHeight)};
    // Grows the frame so that the client area, not the whole window, is kWidth by kHeight twips;
    // bounds then carries the outer size.
    if (parent == nullptr)
        AdjustWindowRectEx(&frame, style, FALSE, 0);
    font_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const RECT bounds{0, 0, frame.right - frame.left, frame.bottom - frame.top};
    if (CreateOwnWindow(kPageClass, GetSysColorBrush(COLOR_BTNFACE),
                        parent ? WS_EX_CONTROLPARENT : 0, L"Options", style, bounds, parent))
        CreateControls();
}

PropertyPage1::~PropertyPage1() {
    // The subclass holds this page as its data, so it is removed before the object goes.
    if (checkIde_ != nullptr)
        RemoveWindowSubclass(checkIde_, &PropertyPage1::CheckIdeProc, kCheckIdeSubclass);
    DestroyBoundWindow(); // before the members the page's messages read go
}

void PropertyPage1::CreateControls() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // at carries the width and height in right and bottom, as TwipsRect gives them. The font is
    // set without a redraw because the window is still being built.
    auto child = [&](const wchar_t* cls, std::wstring_view text, DWORD style, RECT at, int id) {
        HWND hwnd =
            CreateWindowExW(0, cls, std::wstring(text).c_str(), WS_CHILD | WS_VISIBLE | style,
                            at.left, at.top, at.right, at.bottom, Window(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        return hwnd;
    };
    // Sizes a label to its text in the page font; if no DC can be had, the size stays 0 by 0.
    auto sizedToText = [&](std::wstring_view text, int left, int top) {
        SIZE size{};
        if (const UniqueWindowDC dc = GetDCGuard(Window())) {
            const SelectGuard font = SelectObjectGuard(dc.get(), font_);
            GetTextExtentPoint32W(dc.get(), text.data(), static_cast<int>(text.size()), &size);
        }
        return RECT{runtime::TwipsToPixelsX(left), runtime::TwipsToPixelsY(top), size.cx, size.cy};
    };

    label1_ = child(L"STATIC", L"Xp风格的控件件引擎", SS_LEFT, TwipsRect(210, 120, 3735, 315), -1);
    label2_ = child(L"STATIC", L"Vantrel", SS_LEFT, sizedToText(L"Vantrel", 5010, 120), -1);
    for (int i = 0; i < kCheckTypes; ++i) {
        const CheckTypeEntry& entry = kCheckTypeEntries[static_cast<std::size_t>(i)];
        // The control id is the box's index, which OnCommand relies on when it tests id <
        // kCheckTypes.
        checkType_[static_cast<std::size_t>(i)] =
            child(L"BUTTON", entry.box.caption, BS_AUTOCHECKBOX | WS_TABSTOP,
                  TwipsRect(entry.box.left, entry.box.top, entry.box.width, kCheckTypeHeight), i);
    }
    label4_ = child(L"STATIC", L"样式", SS_LEFT, sizedToText(L"样式", 6060, 1800), -1);
    // A drop-down list is as tall as its closed box; the list below it gets room for the four.
    RECT comboAt = TwipsRect(6030, 2040, 2415, 300);
    // bottom is a height here, so multiplying it by 6 gives the dropped list room below the closed
    // box.
    comboAt.bottom *= 6;
    comboColors_ = child(L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, comboAt,
                         kComboColorsId);
    for (std::wstring_view name : kColorSchemeNames)
        SendMessageW(comboColors_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.data()));
    // Entry 1 stands for scheme 2 under the entry n for scheme n + 1 rule.
    SendMessageW(comboColors_, CB_SETCURSEL, 1, 0);
    checkIde_ = child(L"BUTTON", L"Enable Engine (IDE)", BS_AUTOCHECKBOX | WS_TABSTOP,
                      TwipsRect(240, 3240, 2055, 255), kCheckIdeId);
    // this is the subclass data that CheckIdeProc casts back to reach OnCheckIdeMouseUp.
    SetWindowSubclass(checkIde_, &PropertyPage1::CheckIdeProc, kCheckIdeSubclass,
                      reinterpret_cast<DWORD_PTR>(this));
}

void PropertyPage1::SelectionChanged(std::vector<Vantrel*> selected) {
    selected_ = std::move(selected);
    // An empty selection or a null first host leaves the controls as they are; only the first host
    // is ever read.
    if (selected_.empty() || selected_.front() == nullptr)
        return;
    const Vantrel& host = *selected_.front();
    SendMessageW(checkIde_, BM_SETCHECK, host.Get(Vantrel::IDE) ? BST_CHECKED : BST_UNCHECKED, 0);
    // A scheme outside the list leaves the box without a selection. It is cleared in so many
    // words: an index past the list's end leaves the entry shown before selected.
    const std::int32_t scheme = host.ColorScheme();
    const bool listed = IsKnownScheme(scheme);
    // Scheme n is shown at entry n - 1: for example scheme 3 selects entry 2.
    SendMessageW(comboColors_, CB_SETCURSEL, listed ? static_cast<WPARAM>(scheme - 1) : WPARAM(-1),
                 0);
    for (int i = 0; i < kCheckTypes; ++i)
        SendMessageW(checkType_[static_cast<std::size_t>(i)], BM_SETCHECK,
                     host.Get(kCheckTypeEntries[static_cast<std::size_t>(i)].setting)
                         ? BST_CHECKED
                         : BST_UNCHECKED,
                     0);
}

void PropertyPage1::ApplyChanges() {
    if (selected_.empty() || selected_.front() == nullptr)
        return;
    Vantrel& host = *selected_.front();
    // Only the first selected host is written, even when several are selected.
    host.Set(Vantrel::IDE, SendMessageW(checkIde_, BM_GETCHECK, 0, 0) == BST_CHECKED);
    // A scheme the list does not hold shows no entry; it stays unless the user picks one.
    // Entry n stands for scheme n + 1.
    const LRESULT entry = SendMessageW(comboColors_, CB_GETCURSEL, 0, 0);
    // An entry of 0 gives scheme 1; CB_ERR, meaning no selection, writes back the host's current
    // scheme unchanged.
    host.SetColorScheme(entry == CB_ERR ? host.ColorScheme() : static_cast<ColorScheme>(entry + 1));
    for (int i = 0; i < kCheckTypes; ++i)
        host.Set(kCheckTypeEntries[static_cast<std::size_t>(i)].setting,
                 SendMessageW(checkType_[static_cast<std::size_t>(i)], BM_GETCHECK, 0, 0) ==
                     BST_CHECKED);
    changed_ = false;
}

void PropertyPage1::OnCheckIdeMouseUp() {
    // The check reflects the state after the toggle, so the warning appears only when the box has
    // just been turned on; answering No turns it off again. changed_ is still set in that case.
    if (SendMessageW(checkIde_, BM_GETCHECK, 0, 0) == BST_CHECKED &&
        MessageBoxW(Window(), kWarningText, kWarningCaption, MB_YESNO | MB_ICONWARNING) == IDNO)
        SendMessageW(checkIde_, BM_SETCHECK, BST_UNCHECKED, 0);
    changed_ = true;
}

bool PropertyPage1::OnPaint(HDC target) {
    UniquePaintDC paint;
    // With no DC given the page paints through BeginPaint; otherwise it draws into the caller's
    // DC. Either way it draws a 2-pixel rule across at 3120 twips.
    if (target == nullptr) {
        paint = BeginPaintGuard(Window());
        target = paint.get();
    }
    const UniquePen pen{CreatePen(PS_SOLID, 2, kCaptionColour)};
    const SelectGuard selected = SelectObjectGuard(target, pen.get());
    const int y = runtime::TwipsToPixelsY(3120);
    MoveToEx(target, runtime::TwipsToPixelsX(240), y, nullptr);
    LineTo(target, runtime::TwipsToPixelsX(9360), y);
    return true;
}

bool PropertyPage1::OnCommand(WORD id, WORD code, HWND) {
    // Only check box clicks and scheme changes mark the page changed. The message counts as
    // handled in every case.
    if ((id < kCheckTypes && code == BN_CLICKED) || (id == kComboColorsId && code == CBN_SELCHANGE))
        changed_ = true;
    return true;
}

bool PropertyPage1::OnCtlColor(UINT message, HDC dc, HWND from, HBRUSH& brush) {
    // Only static controls are coloured: label4_ and label2_ get their own text colours, and every
    // static is drawn transparent over the button-face brush.
    if (message != WM_CTLCOLORSTATIC)
        return false;
    if (from == label4_)
        SetTextColor(dc, kCaptionColour);
    else if (from == label2_)
        SetTextColor(dc, kAuthorColour);
    SetBkMode(dc, TRANSPARENT);
    brush = GetSysColorBrush(COLOR_BTNFACE);
    return true;
}

// The mouse release on CheckIDE comes after the button has toggled itself, as its click does.
LRESULT CALLBACK PropertyPage1::CheckIdeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                             UINT_PTR, DWORD_PTR data) {
    // The default procedure runs first, so the button has already toggled itself before the page
    // reads its check state.
    const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
    if (message == WM_LBUTTONUP)
        reinterpret_cast<PropertyPage1*>(data)->OnCheckIdeMouseUp();
    return result;
}

} // namespace skin
