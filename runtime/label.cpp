// Labels.
#include "runtime/label.h"

#include "runtime/container.h"
#include "runtime/handles.h"

namespace runtime {

namespace {
// Word-wrapped like a label; '&' marks an access key.
constexpr UINT kWrappedText = DT_LEFT | DT_TOP | DT_WORDBREAK;
// The same flags measure the text in FitToText and draw it while AutoSize is on, so the drawn text
// fits the measured size.
constexpr UINT kOneLine = DT_LEFT | DT_TOP | DT_SINGLELINE;
} // namespace

Label::Label(Container& parent, std::wstring name) : Control(parent, std::move(name)) {}

FontRef Label::Font() const {
    return font_ ? font_ : Parent()->Font();
}

void Label::SetCaption(std::wstring caption) {
    // Setting the caption it already has neither resizes, redraws nor raises OnChange.
    if (caption == caption_) {
        return;
    }
    caption_ = std::move(caption);
    FitToText();
    Redraw();
    // OnChange comes after the resize and the redraw.
    Raise(Parent()->Window(), OnChange);
}

void Label::SetBackStyle(runtime::BackStyle style) {
    // Any value other than Transparent becomes Opaque; a property value of 2 gives Opaque.
    backStyle_ = style == runtime::BackStyle::Transparent ? style : runtime::BackStyle::Opaque;
    Redraw();
}

void Label::SetBackColor(OleColor color) {
    backColor_ = color;
    Redraw();
}

void Label::SetForeColor(OleColor color) {
    foreColor_ = color;
    Redraw();
}

void Label::SetFont(FontRef font) {
    font_ = std::move(font);
    FitToText();
    Redraw();
}

void Label::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    FitToText();
}

void Label::FitToText() {
    // Without AutoSize the size stays as set, and the text wraps when drawn.
    if (!autoSize_) {
        return;
    }
    // The text is measured on the screen with the label's font selected.
    const UniqueWindowDC screen = GetDCGuard(nullptr);
    const SelectGuard font = SelectObjectGuard(screen.get(), Font()->Handle());
    RECT r{0, 0, 0, 0};
    if (caption_.empty()) {
        TEXTMETRICW tm{};
        GetTextMetricsW(screen.get(), &tm);
        // An empty caption gets no width but one line's height of the font.
        r.bottom = tm.tmHeight;
    } else {
        DrawTextW(screen.get(), caption_.c_str(), static_cast<int>(caption_.size()), &r,
                  kOneLine | DT_CALCRECT);
    }
    // Only the size changes, converted from the measured pixels to twips; the position stays.
    Move(Left(), Top(), PixelsToTwipsX(r.right - r.left), PixelsToTwipsY(r.bottom - r.top));
}

void Label::DrawOnContainer(HDC dc) const {
    if (!Visible()) {
        return;
    }
    RECT r = PixelBounds();
    if (backStyle_ == runtime::BackStyle::Opaque) {
        // The brush is made and freed at each paint.
        UniqueBrush back(CreateSolidBrush(TranslateColor(backColor_)));
        FillRect(dc, &r, back.get());
    }
    if (caption_.empty()) {
        return;
    }
    // SaveDC and RestoreDC undo the clip, font, background mode and text colour, so the
    // container's later drawing on the same DC is not affected; the clip keeps text inside the
    // label's bounds.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, Font()->Handle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Enabled() ? TranslateColor(foreColor_) : GetSysColor(COLOR_GRAYTEXT));
    DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &r,
              autoSize_ ? kOneLine : kWrappedText);
    RestoreDC(dc, saved);
}

MouseEvents* Label::MouseTargetAt(POINT pt) {
    const RECT r = PixelBounds();
    // A hidden or disabled label returns null and gets no mouse events.
    return Visible() && Enabled() && PtInRect(&r, pt) ? this : nullptr;
}

using R = Rows<Label>;
constexpr auto kRows = JoinRows(
    std::array{
        R::String<&Label::Caption, &Label::SetCaption>(L"Caption"),
        R::Int32<&Label::BackStyle, &Label::SetBackStyle>(L"BackStyle"),
        R::Bool<&Label::AutoSize, &Label::SetAutoSize>(L"AutoSize"),
    },
    kColorRows<Label>, FontRows<Label>::kRows);
constinit const PropertyTable Label::kProperties{kRows, &Control::kProperties};

} // namespace runtime
