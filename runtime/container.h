// What forms, frames, picture boxes and user controls share: a window hosting an ordered
// collection of controls, a font, a background colour and picture, a scale, windowless controls
// painted and hit-tested on its surface, and timers routed to the controls they belong to.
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
class Form;
class Object;

// The units a container's scale measures in, numbered as the property "ScaleMode" reads.
// User scales are not kept: mode 0 measures in twips.
enum class ScaleMode {
    User = 0,
    Twips = 1,
    Points = 2,
    Pixels = 3,
    Characters = 4,
    Inches = 5,
    Millimeters = 6,
    Centimeters = 7
};

class Container : public virtual MouseEvents {
public:
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    HWND Window() const noexcept { return window_; }

    // The controls whose windows this container's window hosts, in creation order.
    const std::vector<Control*>& HostedControls() const noexcept { return controls_; }
    // A hosted control by name (letter case ignored).
    Control* Find(std::wstring_view name) const;

    // The form this container is or sits on.
    virtual Form* ContainerForm() const noexcept = 0;
    // The container as an object of the object model: the form or the hosting control.
    virtual Object* ContainerObject() noexcept = 0;

    const FontRef& Font() const noexcept { return font_; }
    virtual void SetFont(FontRef font);
    OleColor BackColor() const noexcept { return backColor_; }
    void SetBackColor(OleColor color);
    const PictureRef& Picture() const noexcept { return picture_; }
    void SetPicture(PictureRef picture);

    runtime::ScaleMode ScaleMode() const noexcept { return scaleMode_; }
    void SetScaleMode(runtime::ScaleMode mode) noexcept { scaleMode_ = mode; }
    // The scale mode as the property "ScaleMode" reads and writes it; a number that names no
    // mode is refused.
    std::int32_t ScaleModeNumber() const noexcept { return static_cast<std::int32_t>(scaleMode_); }
    bool SetScaleModeNumber(std::int32_t mode) noexcept;
    double ScaleLeft() const noexcept { return 0; }
    double ScaleTop() const noexcept { return 0; }
    double ScaleWidth() const { return ClientPixels().cx * UnitsPerPixelX(); }
    double ScaleHeight() const { return ClientPixels().cy * UnitsPerPixelY(); }
    // Scale units per client pixel in the current scale mode.
    double UnitsPerPixelX() const;
    double UnitsPerPixelY() const;
    double TwipsToScaleX(double twips) const;
    double TwipsToScaleY(double twips) const;
    double ScaleToTwipsX(double units) const;
    double ScaleToTwipsY(double units) const;

    // The client area in pixels.
    virtual SIZE ClientPixels() const;

    // The container's window messages, called by the window base.
    // WM_PAINT (`dc` null: painted off screen and copied) or WM_PRINTCLIENT into `dc`.
    void PaintWindow(HDC dc);
    bool RouteMouse(UINT message, WPARAM wParam, LPARAM lParam);
    bool RouteTimer(UINT_PTR id);

protected:
    Container();
    virtual ~Container();

    void SetWindow(HWND window) noexcept { window_ = window; }
    // Creates the windows of the hosted controls in creation order and stacks them in tab
    // order.
    void CreateControlWindows();
    // Paints the background colour, the picture and the windowless controls.
    virtual void PaintSurface(HDC dc, const RECT& clip) const;
    // Draws the windowless controls, later ones over earlier ones.
    void DrawWindowlessControls(HDC dc) const;
    // The container's window is gone: the hosted controls stop using it.
    void WindowDestroyed();
    // The form whose Controls() lists the controls hosted here; null where they are the inner
    // controls of a user control.
    virtual Form* FormListingChildren() const noexcept = 0;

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

// The rows of a container that shows its scale: "ScaleMode", "ScaleWidth", "ScaleHeight".
template <class C>
inline constexpr std::array<PropertyRow, 3> kScaleRows{
    Rows<C>::template Int32<&C::ScaleModeNumber, &C::SetScaleModeNumber>(L"ScaleMode"),
    Rows<C>::template Double<&C::ScaleWidth>(L"ScaleWidth"),
    Rows<C>::template Double<&C::ScaleHeight>(L"ScaleHeight"),
};

// Twips per unit of a scale mode, across and down.
double TwipsPerUnitX(ScaleMode mode);
double TwipsPerUnitY(ScaleMode mode);

} // namespace runtime
