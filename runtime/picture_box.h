// The picture box: a child window showing a picture at its top left corner on its background
// colour, with its own scale for the coordinates of its mouse events.
#pragma once

#include "runtime/container.h"
#include "runtime/control.h"
#include "runtime/mouse.h"

namespace runtime {

class PictureBox : public Control, public MouseEvents {
public:
    // The window class the skin recognises picture boxes by.
    static constexpr wchar_t kClassName[] = L"ThunderRT6PictureBoxDC";

    PictureBox(Container& parent, std::wstring name);
    ~PictureBox() override;

    std::wstring_view TypeName() const override { return L"PictureBox"; }

    const PictureRef& Picture() const noexcept { return picture_; }
    void SetPicture(PictureRef picture);
    OleColor BackColor() const noexcept { return backColor_; }
    void SetBackColor(OleColor color);
    // A fixed single border is the sunken client edge.
    bool Border() const noexcept { return border_; }
    void SetBorder(bool border) noexcept { border_ = border; }
    runtime::ScaleMode ScaleMode() const noexcept { return scaleMode_; }
    void SetScaleMode(runtime::ScaleMode mode) noexcept { scaleMode_ = mode; }

    std::optional<Variant> Property(std::wstring_view name) const override;

protected:
    void CreateWindowIn(HWND parent) override;

private:
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint(HDC dc) const;

    PictureRef picture_;
    OleColor backColor_ = kSystemColorFlag | COLOR_BTNFACE;
    bool border_ = true;
    runtime::ScaleMode scaleMode_ = runtime::ScaleMode::Twips;
    MouseRouter mouse_;
};

} // namespace runtime
