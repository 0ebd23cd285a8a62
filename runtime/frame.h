// The frame: a window of ours that groups and hosts controls (option buttons inside it form a
// group of their own), drawn as an etched rectangle with its caption over a gap in the top
// edge when BorderStyle is 1, or as a plain area when it is 0. Unlike the system group box it
// takes the mouse over its whole area.
#pragma once

#include "runtime/hosting_control.h"

namespace runtime {

class Frame : public HostingControl {
public:
    Frame(Container& parent, std::wstring name);

    std::wstring_view TypeName() const override { return L"Frame"; }

    const std::wstring& Caption() const noexcept { return caption_; }
    void SetCaption(std::wstring caption);
    std::int32_t BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(std::int32_t style);
    OleColor ForeColor() const noexcept { return foreColor_; }
    void SetForeColor(OleColor color);

    // Adds "Caption", "BorderStyle", "BackColor", "ForeColor".
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }

protected:
    void CreateWindowIn(HWND parent) override;
    void PaintSurface(HDC dc, const RECT& clip) const override;

    bool OnHitTest(POINT screen, LRESULT& result) override;

private:
    void Redraw() const;

    std::wstring caption_;
    std::int32_t borderStyle_ = 1;
    OleColor foreColor_ = kSystemColorFlag | COLOR_BTNTEXT;
};

} // namespace runtime
