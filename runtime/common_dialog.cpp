#include "runtime/common_dialog.h"

#include <commdlg.h>

#include <array>
#include <utility>

namespace runtime {

namespace {

LRESULT CALLBACK HelperWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The helper never draws and never stays: a click cannot land on a window of no size.
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void RegisterHelperClass() {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &HelperWindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kCommonDialogHelperClass;
        return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
}

// The helper window for one dialog: an owned popup of no size that takes the activation from
// the owner while it exists. It is destroyed after the dialog, when the owner has the
// activation back from the dialog, so its end moves the activation nowhere.
class HelperWindow {
public:
    explicit HelperWindow(HWND owner) {
        RegisterHelperClass();
        window_ = CreateWindowExW(WS_EX_TOOLWINDOW, kCommonDialogHelperClass, L"", WS_POPUP, 0, 0,
                                  0, 0, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (window_ != nullptr) {
            ShowWindow(window_, SW_SHOW);
            SetActiveWindow(window_);
        }
    }
    ~HelperWindow() {
        if (window_ != nullptr)
            DestroyWindow(window_);
    }
    HelperWindow(const HelperWindow&) = delete;
    HelperWindow& operator=(const HelperWindow&) = delete;

private:
    HWND window_ = nullptr;
};

std::array<COLORREF, 16>& CustomColours() {
    static std::array<COLORREF, 16> colours = [] {
        std::array<COLORREF, 16> white{};
        white.fill(RGB(0xFF, 0xFF, 0xFF));
        return white;
    }();
    return colours;
}

} // namespace

std::optional<COLORREF> ShowColorDialog(HWND owner, COLORREF initial) {
    HelperWindow helper(owner);
    CHOOSECOLORW choose{};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = owner;
    choose.rgbResult = initial;
    choose.lpCustColors = CustomColours().data();
    choose.Flags = CC_RGBINIT;
    if (!ChooseColorW(&choose))
        return std::nullopt;
    return choose.rgbResult;
}

std::optional<std::wstring> ShowOpenFileDialog(HWND owner, std::wstring_view filter,
                                               std::wstring_view title) {
    std::wstring filterText(filter);
    filterText.push_back(L'\0');
    const std::wstring titleText(title);
    std::wstring path(MAX_PATH, L'\0');

    HelperWindow helper(owner);
    OPENFILENAMEW open{};
    open.lStructSize = sizeof open;
    open.hwndOwner = owner;
    open.lpstrFilter =
        filterText.empty() || filterText == std::wstring(1, L'\0') ? nullptr : filterText.c_str();
    open.lpstrFile = path.data();
    open.nMaxFile = static_cast<DWORD>(path.size());
    open.lpstrTitle = titleText.empty() ? nullptr : titleText.c_str();
    open.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetOpenFileNameW(&open))
        return std::nullopt;
    path.resize(path.find(L'\0'));
    return path;
}

} // namespace runtime
