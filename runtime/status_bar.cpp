// Status bars and their panels.
#include "runtime/status_bar.h"

namespace runtime {

// --- Panels ----------------------------------------------------------------------------------

double Panel::Left() const {
    double left = 0;
    // Left is the sum of the widths of the panels before this one; with widths 1440 and 720, panel
    // 3 starts at 2160 twips.
    for (std::int32_t i = 1; i < index_; ++i) {
        left += bar_->PanelAt(i)->width_;
    }
    return left;
}

void Panel::SetWidth(double twips) {
    // Negative widths are stored as 0; LayOut then moves every later panel's edge.
    width_ = twips < 0 ? 0 : twips;
    bar_->LayOut();
}

void Panel::SetBevel(std::int32_t bevel) {
    // Unchanged or out-of-range bevels return before any window message, so repeated writes cause
    // no repaint.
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

using PanelRows = Rows<Panel>;
constexpr PropertyRow kPanelRows[] = {
    PanelRows::Double<&Panel::Left>(L"Left"),
    PanelRows::Double<&Panel::Width, &Panel::SetWidth>(L"Width"),
    PanelRows::Int32<&Panel::Bevel, &Panel::SetBevel>(L"Bevel"),
    PanelRows::String<&Panel::Text, &Panel::SetText>(L"Text"),
    PanelRows::Int32<&Panel::Index>(L"Index"),
};
constinit const PropertyTable Panel::kProperties{kPanelRows, &Object::kProperties};

// --- Status bar ------------------------------------------------------------------------------

StatusBar::StatusBar(Container& parent, std::wstring name)
    : IntrinsicControl(parent, std::move(name), kSystemColorFlag | COLOR_BTNFACE) {
    // A new bar starts with one empty panel 1440 twips wide.
    AddPanel();
}

Panel& StatusBar::AddPanel(std::wstring text, double width) {
    // Panels are numbered from 1 in the order they are added, so the new one's index is the old
    // count plus one.
    Panel& panel = panels_.Add(std::make_unique<Panel>(*this, PanelCount() + 1));
    panel.width_ = width;
    panel.text_ = std::move(text);
    LayOut();
    return panel;
}

void StatusBar::CreateWindowIn(HWND parent) {
    // The bar keeps the rectangle it is given rather than aligning itself to its parent.
    if (CreateIntrinsicWindow(ControlKind::StatusBar, parent,
                              WS_CLIPSIBLINGS | CCS_NOPARENTALIGN | CCS_NORESIZE | SBARS_SIZEGRIP,
                              0)) {
        // Parts and texts set before the window existed are sent once it has been made.
        LayOut();
    }
}

void StatusBar::LayOut() const {
    HWND window = hWnd();
    // With no window there is nothing to send; CreateWindowIn lays the bar out later.
    if (!window || PanelCount() == 0) {
        return;
    }
    std::vector<int> rights;
    double right = 0;
    for (const auto& panel : panels_) {
        // Each part is given by its right edge, the running sum of widths: widths 1440 and 720
        // give edges at 1440 and 2160 twips, converted to pixels.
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
    // Bevel 0 maps to SBT_NOBORDERS, 2 to SBT_POPOUT and 1 to no flag, the default inset border;
    // the flag is or-ed into the part's zero-based index.
    const WPARAM bevel = panel.bevel_ == 0 ? SBT_NOBORDERS : panel.bevel_ == 2 ? SBT_POPOUT : 0;
    SendMessageW(window, SB_SETTEXTW, static_cast<WPARAM>(panel.index_ - 1) | bevel,
                 reinterpret_cast<LPARAM>(panel.text_.c_str()));
}

namespace {
Object* PanelsOf(const StatusBar& bar) {
    return &bar.Panels();
}
constexpr PropertyRow kBarRows[] = {
    Rows<StatusBar>::Object<&PanelsOf>(L"Panels"),
};
} // namespace

constinit const PropertyTable StatusBar::kProperties{kBarRows, &IntrinsicControl::kProperties};

} // namespace runtime
