// The image check box.
#include "controls/check/check.h"

#include "controls/check/box_images.h"
#include "runtime/property_bag.h"

#include <cmath>

namespace controls {

namespace {

constexpr double kBoxTwips = 195;    // 13 px at 96 dpi
constexpr double kCaptionLeft = 240; // 16 px at 96 dpi
constexpr UINT kPollMilliseconds = 10;

// (difference rounded to a whole number) integer-divided by 2, truncating toward zero.
double HalfOfRounded(double difference) {
    // With the default rounding mode 7.5 rounds to 8, giving 4, and -5 gives -2, so a box taller
    // than the control starts slightly above its top.
    return static_cast<double>(static_cast<long long>(std::nearbyint(difference)) / 2);
}

} // namespace

check::check(runtime::Container& parent, std::wstring name)
    : UserControl(parent, std::move(name)), p(*this, L"p"), lbl(*this, L"lbl"),
      Timer1(*this, L"Timer1") {
    // Every control takes the same twelve pictures BoxImage makes once; ShowImage then only picks
    // one by index.
    for (int k = 0; k < kBoxImageCount; ++k) {
        Image1[k] = BoxImage(k);
    }
    p.SetBorder(false);
    p.SetScaleMode(runtime::ScaleMode::Pixels);
    lbl.SetAutoSize(true);
    lbl.SetBackStyle(runtime::BackStyle::Transparent);
    // MouseMoveRule enables the timer on each move and LeaveTest turns it off once the pointer has
    // left, so polling runs only during a hover.
    Timer1.SetInterval(kPollMilliseconds);

    const auto click = [this] { ClickRule(); };
    const auto down = [this](int b, int s, float x, float y) { MouseDownRule(b, s, x, y); };
    const auto move = [this](int b, int s, float x, float y) { MouseMoveRule(b, s, x, y); };
    const auto up = [this](int b, int s, float x, float y) { MouseUpRule(b, s, x, y); };
    // The control, the box and the caption share one handler per event, so pressing or clicking
    // any of them has the same effect.
    OnClick = p.OnClick = lbl.OnClick = click;
    OnMouseDown = p.OnMouseDown = lbl.OnMouseDown = down;
    OnMouseMove = p.OnMouseMove = move;
    // Over the caption the hover handler receives the caption's top-left corner rather than the
    // pointer's position, so a move across the caption always counts as a move over the box.
    lbl.OnMouseMove = [this](int b, int s, float, float) {
        MouseMoveRule(b, s, static_cast<float>(TwipsToScaleX(lbl.Left())),
                      static_cast<float>(TwipsToScaleY(lbl.Top())));
    };
    OnMouseUp = p.OnMouseUp = lbl.OnMouseUp = up;
    // The auto-sized caption may change width and height with its text, so Layout centres it
    // again.
    lbl.OnChange = [this] { Layout(); };
    Timer1.OnTimer = [this] { LeaveTest(); };
}

// --- Properties ---------------------------------------------------------------------------

void check::SetValue(std::int32_t value) {
    // Any value is stored; one outside 0 to 2 leaves the current image in place.
    value_ = value;
    // This replaces a hot or pressed image with the normal or disabled one until the next mouse
    // move.
    RefreshImage();
    PropertyChanged(L"Value");
}

void check::SetCaption(std::wstring caption) {
    lbl.SetCaption(std::move(caption));
    Layout();
    PropertyChanged(L"Caption");
}

void check::SetEnabled(bool enabled) {
    UserControl::SetEnabled(enabled);
    if (enabled) {
        RefreshImage();
    } else {
        ShowDisabledImage();
    }
    // Recolour runs after the base class has changed Enabled, so the caption gets the colour for
    // the new state.
    Recolour();
}

void check::SetFont(runtime::FontRef font) {
    // A null font is ignored and the current one kept; ReadProperties passes the ambient font
    // instead of null.
    if (!font) {
        return;
    }
    UserControl::SetFont(font);
    lbl.SetFont(std::move(font));
    Layout();
    PropertyChanged(L"Font");
}

void check::SetBackColor(runtime::OleColor color) {
    PropertyChanged(L"BackColor");
    Container::SetBackColor(color);
}

void check::SetForeColor(runtime::OleColor color) {
    // The chosen colour is kept apart from the caption's, so disabling can show kDisabledTextColor
    // and enabling restores this one.
    foreColor_ = color;
    PropertyChanged(L"ForeColor");
    Recolour();
}

void check::Recolour() {
    lbl.SetForeColor(Enabled() ? foreColor_ : kDisabledTextColor);
}

using R = runtime::Rows<check>;
constexpr auto kRows = runtime::JoinRows(
    std::array{
        R::Int32<&check::Value, &check::SetValue>(L"Value"),
        R::String<&check::Caption, &check::SetCaption>(L"Caption"),
    },
    runtime::kColorRows<check>);
// constinit requires constant initialisation, so the table is ready even for code that runs during
// dynamic static initialisation.
constinit const runtime::PropertyTable check::kProperties{kRows,
                                                          &runtime::HostingControl::kProperties};

// --- Life cycle and the property bag -------------------------------------------------------

void check::Initialize() {
    RefreshImage();
    Layout();
    // Container::SetBackColor is called directly, so this does not raise PropertyChanged for the
    // colour already held.
    Container::SetBackColor(BackColor());
}

void check::InitProperties() {
    // The caption defaults to the control's name, the same default ReadProperties and
    // WriteProperties use.
    SetCaption(Name());
    SetEnabled(true);
    SetValue(0);
    SetFont(AmbientFont());
    SetBackColor(kDefaultBackColor);
    SetForeColor(0);
}

void check::ReadProperties(const runtime::PropertyBag& bag) {
    using runtime::Variant;
    SetValue(runtime::AsInt32(bag.ReadProperty(L"Value", Variant(std::int32_t{0}))));
    SetCaption(runtime::AsString(bag.ReadProperty(L"Caption", Variant(Name()))));
    SetEnabled(runtime::AsBool(bag.ReadProperty(L"Enabled", Variant(true)), true));
    runtime::FontRef font = runtime::AsFont(bag.ReadProperty(L"Font", Variant(AmbientFont())));
    // If AsFont yields no font the ambient font is passed, since SetFont would otherwise just keep
    // the old one.
    SetFont(font ? font : AmbientFont());
    SetBackColor(static_cast<runtime::OleColor>(runtime::AsInt32(
        bag.ReadProperty(L"BackColor", Variant(static_cast<std::int32_t>(kDefaultBackColor))))));
    SetForeColor(static_cast<runtime::OleColor>(
        runtime::AsInt32(bag.ReadProperty(L"ForeColor", Variant(std::int32_t{0})))));
}

void check::WriteProperties(runtime::PropertyBag& bag) const {
    using runtime::Variant;
    bag.WriteProperty(L"Font", Variant(Font()), Variant(AmbientFont()));
    bag.WriteProperty(L"Value", Variant(value_), Variant(std::int32_t{0}));
    bag.WriteProperty(L"Caption", Variant(Caption()), Variant(Name()));
    bag.WriteProperty(L"Enabled", Variant(Enabled()), Variant(true));
    bag.WriteProperty(L"BackColor", Variant(static_cast<std::int32_t>(BackColor())),
                      Variant(static_cast<std::int32_t>(kDefaultBackColor)));
    bag.WriteProperty(L"ForeColor", Variant(static_cast<std::int32_t>(foreColor_)),
                      Variant(std::int32_t{0}));
}

// --- Images and layout ---------------------------------------------------------------------

void check::ShowImage(int k) {
    // k is always BoxImageIndex of a value from 0 to 2 here, so it stays within Image1.
    p.SetPicture(Image1[k]);
}

void check::ShowStateImage(BoxState state) {
    if (value_ >= 0 && value_ <= 2) {
        // Value 1 hot gives 4*1+1 = 5; value 2 disabled gives 4*2+3 = 11.
        ShowImage(BoxImageIndex(value_, state));
    }
}

void check::RefreshImage() {
    if (Enabled()) {
        ShowStateImage(BoxState::Normal);
    } else {
        ShowDisabledImage();
    }
}

void check::ShowDisabledImage() {
    ShowStateImage(BoxState::Disabled);
}

void check::Layout() {
    // ScaleHeight is read in twips so that it compares with the twip constants.
    SetScaleMode(runtime::ScaleMode::Twips);
    const double height = ScaleHeight();
    // For a control 300 twips high the box top is HalfOfRounded(105) = 52.
    p.Move(0, HalfOfRounded(height - kBoxTwips), kBoxTwips, kBoxTwips);
    // The caption starts 240 twips from the left and is centred by its own height.
    lbl.Move(kCaptionLeft, HalfOfRounded(height - lbl.Height()), lbl.Width(), lbl.Height());
}

// --- Mouse, keys and hover -----------------------------------------------------------------

void check::ClickRule() {
    // The container sees the value from before the click.
    runtime::Raise(hWnd(), Events.Click);
    // 0 becomes 1; 1 and 2 both become 0.
    switch (value_) {
    case 0:
        SetValue(1);
        break;
    case 1:
    case 2:
        SetValue(0);
        break;
    default:
        break; // any other value is kept
    }
    RefreshImage();
}

void check::MouseDownRule(int button, int shift, float x, float y) {
    if (Enabled()) {
        ShowStateImage(BoxState::Pressed); // for any button
    }
    runtime::Raise(hWnd(), Events.MouseDown, static_cast<std::int16_t>(button),
                   static_cast<std::int16_t>(shift), x, y);
}

void check::MouseMoveRule(int button, int shift, float x, float y) {
    // Enabled on every move, even one outside the bounds, so LeaveTest is sure to run and restore
    // the image.
    Timer1.SetEnabled(true);
    // A point on an edge counts as inside; beyond it no MouseMove is raised and the image is left
    // unchanged.
    if (x < 0 || y < 0 || x > ScaleWidth() || y > ScaleHeight()) {
        return;
    }
    runtime::Raise(hWnd(), Events.MouseMove, static_cast<std::int16_t>(button),
                   static_cast<std::int16_t>(shift), x, y);
    // A disabled control still raises MouseMove but keeps its disabled image.
    if (!Enabled()) {
        return;
    }
    // Dragging with the left button alone over the box keeps it pressed.
    ShowStateImage(button == 1 ? BoxState::Pressed : BoxState::Hot);
}

void check::MouseUpRule(int button, int shift, float x, float y) {
    runtime::Raise(hWnd(), Events.MouseUp, static_cast<std::int16_t>(button),
                   static_cast<std::int16_t>(shift), x, y);
}

void check::LeaveTest() {
    // Pixels, because ScreenToClient gives pixel coordinates to compare with the Scale values.
    SetScaleMode(runtime::ScaleMode::Pixels);
    POINT pt{};
    GetCursorPos(&pt);
    ScreenToClient(hWnd(), &pt);
    // A point on the right or bottom edge still counts as inside.
    if (pt.x < ScaleLeft() || pt.y < ScaleTop() || pt.x > ScaleLeft() + ScaleWidth() ||
        pt.y > ScaleTop() + ScaleHeight()) {
        // Because the timer is switched off here, MouseOut is raised once per hover.
        RefreshImage();
        Timer1.SetEnabled(false);
        runtime::Raise(hWnd(), Events.MouseOut);
    }
}

void check::KeyDown(int keyCode, int shift) {
    // The key code and shift are narrowed to 16 bits for the container's event.
    runtime::Raise(hWnd(), Events.KeyDown, static_cast<std::int16_t>(keyCode),
                   static_cast<std::int16_t>(shift));
}

void check::KeyPress(int keyAscii) {
    runtime::Raise(hWnd(), Events.KeyPress, static_cast<std::int16_t>(keyAscii));
}

void check::KeyUp(int keyCode, int shift) {
    runtime::Raise(hWnd(), Events.KeyUp, static_cast<std::int16_t>(keyCode),
                   static_cast<std::int16_t>(shift));
}

} // namespace controls
