// Status bars and their panels.
#include "runtime/status_bar.h"

#include "runtime/property_bag.h"

namespace runtime {

// --- Panels ----------------------------------------------------------------------------------

double Panel::Left() const {
    double left = 0;
    for (std::int32_t i = 1; i < index_; ++i) {
        left += bar_->PanelAt(i)->width_;
    }
    return left;
}

void Panel::SetWidth(double twips) {
    width_ = twips < 0 ? 0 : twips;
    bar_->LayOut();
}

void Panel::SetBevel(std::int32_t bevel) {
    if (bevel == bevel_ || bevel < 0 || bevel > 2) {
        return;
    }
    bevel_ = bevel;
    bar_->ShowText(*this);
    if (HWND window = bar_->hWnd()) {
        InvalidateRect(window, nullptr, TRUE); // the border around the text changed too
    }
}

void Panel::SetText(std::wstring text) {
    text_ = std::move(text);
    bar_->ShowText(*this);
}

std::optional<Variant> Panel::Property(std::wstring_view name) const {
    if (SameName(name, L"Left"))
        return Variant(Left());
    if (SameName(name, L"Width"))
        return Variant(width_);
    if (SameName(name, L"Bevel"))
        return Variant(bevel_);
    if (SameName(name, L"Text"))
        return Variant(text_);
    if (SameName(name, L"Index"))
        return Variant(index_);
    return std::nullopt;
}

bool Panel::SetProperty(std::wstring_view name, const Variant& value) {
    if (SameName(name, L"Width")) {
        SetWidth(AsDouble(value, width_));
        return true;
    }
    if (SameName(name, L"Bevel")) {
        SetBevel(AsInt32(value, bevel_));
        return true;
    }
    if (SameName(name, L"Text")) {
        SetText(AsString(value));
        return true;
    }
    return false;
}

std::int32_t Panels::Count() const {
    return bar_->PanelCount();
}

Object* Panels::Item(std::int32_t index) const {
    return bar_->PanelAt(index);
}

std::optional<Variant> Panels::Property(std::wstring_view name) const {
    if (SameName(name, L"Count"))
        return Variant(Count());
    return std::nullopt;
}

// --- Status bar ------------------------------------------------------------------------------

StatusBar::StatusBar(Container& parent, std::wstring name)
    : IntrinsicControl(parent, std::move(name), kSystemColorFlag | COLOR_BTNFACE, nullptr) {
    AddPanel();
}

Panel& StatusBar::AddPanel(std::wstring text, double width) {
    panels_.push_back(std::make_unique<Panel>(*this, PanelCount() + 1));
    Panel& panel = *panels_.back();
    panel.width_ = width;
    panel.text_ = std::move(text);
    LayOut();
    return panel;
}

Panel* StatusBar::PanelAt(std::int32_t index) const {
    return index >= 1 && index <= PanelCount() ? panels_[static_cast<size_t>(index - 1)].get()
                                               : nullptr;
}

void StatusBar::CreateWindowIn(HWND parent) {
    // The bar keeps the rectangle it is given rather than aligning itself to its parent.
    if (CreateIntrinsicWindow(ControlKind::StatusBar, parent,
                              WS_CLIPSIBLINGS | CCS_NOPARENTALIGN | CCS_NORESIZE | SBARS_SIZEGRIP,
                              0)) {
        LayOut();
    }
}

void StatusBar::LayOut() const {
    HWND window = hWnd();
    if (!window || panels_.empty()) {
        return;
    }
    std::vector<int> rights;
    double right = 0;
    for (const auto& panel : panels_) {
        right += panel->width_;
        rights.push_back(TwipsToPixelsX(right));
    }
    SendMessageW(window, SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
    for (const auto& panel : panels_) {
        ShowText(*panel);
    }
}

void StatusBar::ShowText(const Panel& panel) const {
    HWND window = hWnd();
    if (!window) {
        return;
    }
    const WPARAM bevel = panel.bevel_ == 0 ? SBT_NOBORDERS : panel.bevel_ == 2 ? SBT_POPOUT : 0;
    SendMessageW(window, SB_SETTEXTW, static_cast<WPARAM>(panel.index_ - 1) | bevel,
                 reinterpret_cast<LPARAM>(panel.text_.c_str()));
}

std::optional<Variant> StatusBar::Property(std::wstring_view name) const {
    if (SameName(name, L"Panels"))
        return Variant(static_cast<Object*>(&collection_));
    return IntrinsicControl::Property(name);
}

} // namespace runtime
