// The status bar: a system status bar under the class "StatusBar20WndClass", laid out in the
// rectangle it is given, with a collection of panels. Each panel answers "Left" and "Width"
// (twips, Width writable), "Bevel" (0 none, 1 inset, 2 raised; writable), "Text" and "Index".
#pragma once

#include "runtime/intrinsic.h"

#include <memory>
#include <vector>

namespace runtime {

class StatusBar;

class Panel : public Object {
public:
    Panel(StatusBar& bar, std::int32_t index) : bar_(&bar), index_(index) {}

    std::int32_t Index() const noexcept { return index_; }
    double Left() const;
    double Width() const noexcept { return width_; }
    void SetWidth(double twips);
    std::int32_t Bevel() const noexcept { return bevel_; }
    // Writing the value a panel already has does nothing at all: a painter that writes it at
    // every repaint must not cause another.
    void SetBevel(std::int32_t bevel);
    const std::wstring& Text() const noexcept { return text_; }
    void SetText(std::wstring text);

    // "Left", "Width", "Bevel", "Text", "Index" (Left and Index read only).
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }

private:
    friend class StatusBar;
    StatusBar* bar_;
    std::int32_t index_;
    double width_ = 1440;
    std::int32_t bevel_ = 1;
    std::wstring text_;
};

class StatusBar : public IntrinsicControl {
public:
    StatusBar(Container& parent, std::wstring name);

    std::wstring_view TypeName() const override { return L"StatusBar"; }

    // Adds a panel at the end and returns it; a new bar has one.
    Panel& AddPanel(std::wstring text = {}, double width = 1440);
    std::int32_t PanelCount() const { return panels_.Count(); }
    // Panel `index` from 1; null out of range.
    Panel* PanelAt(std::int32_t index) const { return panels_.Item(index); }
    // The panels as the object model's collection.
    Items<Panel>& Panels() const noexcept { return panels_; }

    // Adds "Panels" (the collection).
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }

protected:
    void CreateWindowIn(HWND parent) override;
    bool TakesDoubleClicks() const override { return false; }

private:
    friend class Panel;
    void LayOut() const;
    void ShowText(const Panel& panel) const;

    mutable Items<Panel> panels_;
};

} // namespace runtime
