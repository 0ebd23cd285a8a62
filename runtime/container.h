// What forms and user controls share: a window holding an ordered collection of controls, a
// font, a background colour and picture, a scale, windowless controls painted and hit-tested
// on its surface, and notifications and timers routed to the controls they belong to.
#pragma once

#include "runtime/event.h"
#include "runtime/font.h"
#include "runtime/mouse.h"
#include "runtime/picture.h"
#include "runtime/units.h"

#include <windows.h>

#include <string_view>
#include <vector>

namespace runtime {

class Control;

enum class ScaleMode { Twips = 1, Pixels = 3 };

class Container : public MouseEvents {
public:
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    HWND Window() const noexcept { return window_; }

    // The controls in creation order.
    const std::vector<Control*>& Controls() const noexcept { return controls_; }
    Control* Find(std::wstring_view name) const;

    const FontRef& Font() const noexcept { return font_; }
    virtual void SetFont(FontRef font);
    OleColor BackColor() const noexcept { return backColor_; }
    void SetBackColor(OleColor color);
    const PictureRef& Picture() const noexcept { return picture_; }
    void SetPicture(PictureRef picture);

    runtime::ScaleMode ScaleMode() const noexcept { return scaleMode_; }
    void SetScaleMode(runtime::ScaleMode mode) noexcept { scaleMode_ = mode; }
    double ScaleLeft() const noexcept { return 0; }
    double ScaleTop() const noexcept { return 0; }
    double ScaleWidth() const { return ClientPixels().cx * UnitsPerPixelX(); }
    double ScaleHeight() const { return ClientPixels().cy * UnitsPerPixelY(); }
    // Scale units per client pixel in the current scale mode.
    double UnitsPerPixelX() const;
    double UnitsPerPixelY() const;
    double TwipsToScaleX(double twips) const;
    double TwipsToScaleY(double twips) const;

    // The client area in pixels.
    virtual SIZE ClientPixels() const;

protected:
    Container();
    virtual ~Container();

    void SetWindow(HWND window) noexcept { window_ = window; }
    // Creates the windows of the controls in creation order and stacks them in tab order.
    void CreateControlWindows();
    // The container's part of a window procedure; true when `message` was handled.
    bool HandleContainerMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Paints the background colour, the picture and the windowless controls.
    void PaintSurface(HDC dc, const RECT& clip) const;
    void WindowDestroyed();

private:
    friend class Control;
    void Add(Control* control);
    void Remove(Control* control) noexcept;
    MouseTarget HitTest(POINT pt);

    HWND window_ = nullptr;
    std::vector<Control*> controls_;
    FontRef font_;
    OleColor backColor_ = kSystemColorFlag | COLOR_BTNFACE;
    PictureRef picture_;
    runtime::ScaleMode scaleMode_ = runtime::ScaleMode::Twips;
    MouseRouter mouse_;
};

} // namespace runtime
