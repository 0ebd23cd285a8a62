// PropertyPage1: the host's one page in the designer, "Options". It shows the first selected
// host's switches for each control kind, the message-box and common-dialog skinning, the colour
// scheme and the design-time engine, and writes them back when the page is applied.
#pragma once

#include "runtime/window.h"
#include "skin/engine/kinds.h"

#include <windows.h>

#include <array>
#include <cstddef>
#include <vector>

namespace skin {

class Vantrel;

class PropertyPage1 : public runtime::WindowBase {
public:
    // A check box for each kind's host switch, and the two of the dialog skinning.
    static constexpr int kDialogCheckTypes = 2;
    static constexpr int kCheckTypes = static_cast<int>(kSwitchCount) + kDialogCheckTypes;
    // The page's extent, in twips.
    static constexpr double kWidth = 9450;
    static constexpr double kHeight = 3705;

    // The page as a child of `parent`, or as a captioned top-level window without one.
    explicit PropertyPage1(HWND parent);
    ~PropertyPage1() override;

    HWND Window() const noexcept { return BoundWindow(); }
    HWND CheckType(int index) const noexcept { return checkType_.at(index); }
    HWND ComboColors() const noexcept { return comboColors_; }
    HWND CheckIDE() const noexcept { return checkIde_; }

    // The designer's selection changed: the page shows the first of the hosts (nothing when
    // there is none). The hosts must outlive their selection.
    void SelectionChanged(std::vector<Vantrel*> selected);
    // Writes the page to the first selected host and marks the page unchanged.
    void ApplyChanges();
    // The page holds edits not yet applied.
    bool Changed() const noexcept { return changed_; }

private:
    static LRESULT CALLBACK CheckIdeProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    void CreateControls();
    void OnCheckIdeMouseUp();
    bool OnPaint(HDC dc) override;
    bool OnCommand(WORD id, WORD code, HWND from) override;
    bool OnCtlColor(UINT message, HDC dc, HWND from, HBRUSH& brush) override;

    HFONT font_ = nullptr;
    std::array<HWND, kCheckTypes> checkType_{};
    HWND comboColors_ = nullptr;
    HWND checkIde_ = nullptr;
    HWND label1_ = nullptr;
    HWND label2_ = nullptr;
    HWND label4_ = nullptr;
    std::vector<Vantrel*> selected_;
    bool changed_ = false;
};

} // namespace skin
