// Labels.
#include "runtime/label.h"

#include "runtime/container.h"
#include "runtime/handles.h"
#include "runtime/property_bag.h"

namespace runtime {

namespace {
// Word-wrapped like a label; '&' marks an access key.
constexpr UINT kWrappedText = DT_LEFT | DT_TOP | DT_WORDBREAK;
constexpr UINT kOneLine = DT_LEFT | DT_TOP | DT_SINGLELINE;
} // namespace

Label::Label(Container& parent, std::wstring name) : Control(parent, std::move(name)) {}

FontRef Label::Font() const {
    return font_ ? font_ : Parent()->Font();
}

void Label::SetCaption(std::wstring caption) {
    if (caption == caption_) {
        return;
    }
    caption_ = std::move(caption);
    FitToText();
    Redraw();
    Raise(Parent()->Window(), OnChange);
}

void Label::SetBackStyle(runtime::BackStyle style) {
    backStyle_ = style;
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

bool Label::ChangeFont(FontRef font) {
    SetFont(std::move(font));
    return true;
}

void Label::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    FitToText();
}

void Label::FitToText() {
    if (!autoSize_) {
        return;
    }
    const UniqueWindowDC screen = GetDCGuard(nullptr);
    const SelectGuard font = SelectObjectGuard(screen.get(), Font()->Handle());
    RECT r{0, 0, 0, 0};
    if (caption_.empty()) {
        TEXTMETRICW tm{};
        GetTextMetricsW(screen.get(), &tm);
        r.bottom = tm.tmHeight;
    } else {
        DrawTextW(screen.get(), caption_.c_str(), static_cast<int>(caption_.size()), &r,
                  kOneLine | DT_CALCRECT);
    }
    Move(Left(), Top(), PixelsToTwipsX(r.right - r.left), PixelsToTwipsY(r.bottom - r.top));
}

void Label::DrawOnContainer(HDC dc) const {
    if (!Visible()) {
        return;
    }
    RECT r = PixelBounds();
    if (backStyle_ == runtime::BackStyle::Opaque) {
        UniqueBrush back(CreateSolidBrush(TranslateColor(backColor_)));
        FillRect(dc, &r, back.get());
    }
    if (caption_.empty()) {
        return;
    }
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
    return Visible() && Enabled() && PtInRect(&r, pt) ? this : nullptr;
}

std::optional<Variant> Label::Property(std::wstring_view name) const {
    if (SameName(name, L"Caption"))
        return Variant(caption_);
    if (SameName(name, L"BackStyle"))
        return Variant(static_cast<std::int32_t>(backStyle_));
    if (SameName(name, L"BackColor"))
        return Variant(static_cast<std::int32_t>(backColor_));
    if (SameName(name, L"ForeColor"))
        return Variant(static_cast<std::int32_t>(foreColor_));
    if (SameName(name, L"AutoSize"))
        return Variant(autoSize_);
    return Control::Property(name);
}

bool Label::SetProperty(std::wstring_view name, const Variant& value) {
    if (SameName(name, L"Caption")) {
        SetCaption(AsString(value));
        return true;
    }
    if (SameName(name, L"BackStyle")) {
        SetBackStyle(static_cast<runtime::BackStyle>(AsInt32(value) != 0));
        return true;
    }
    if (SameName(name, L"BackColor")) {
        SetBackColor(static_cast<OleColor>(AsInt32(value)));
        return true;
    }
    if (SameName(name, L"ForeColor")) {
        SetForeColor(static_cast<OleColor>(AsInt32(value)));
        return true;
    }
    if (SameName(name, L"AutoSize")) {
        SetAutoSize(AsBool(value));
        return true;
    }
    return Control::SetProperty(name, value);
}

} // namespace runtime
