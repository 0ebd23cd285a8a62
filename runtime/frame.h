// The frame: a window of ours that groups and hosts controls (option buttons inside it form a
// group of their own), drawn as an etched rectangle with its caption over a gap in the top
// edge when BorderStyle is 1, or as a plain area when it is 0. Unlike the system group box it
// takes the mouse over its whole area.
#pragma once

#include "runtime/container.h"
#include "runtime/control.h"

namespace runtime {

class Frame : public Control, public Container {
public:
    Frame(Container& parent, std::wstring name);
    ~Frame() override;

    std::wstring_view TypeName() const override { return L"Frame"; }

    const std::wstring& Caption() const noexcept { return caption_; }
    void SetCaption(std::wstring caption);
    std::int32_t BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(std::int32_t style);
    OleColor ForeColor() const noexcept { return foreColor_; }
    void SetForeColor(OleColor color);

    // Adds "Caption", "BorderStyle", "BackColor", "ForeColor".
    std::optional<Variant> Property(std::wstring_view name) const override;
    bool SetProperty(std::wstring_view name, const Variant& value) override;

    Form* ContainerForm() const noexcept override { return OwnerForm(); }
    Object* ContainerObject() noexcept override { return this; }
    Container* AsContainer() noexcept override { return this; }
    SIZE ClientPixels() const override;

protected:
    void CreateWindowIn(HWND parent) override;
    Form* FormListingChildren() const noexcept override { return ListingForm(); }
    FontRef FontObject() const override { return Font(); }
    bool ChangeFont(FontRef font) override;
    void PaintSurface(HDC dc, const RECT& clip) const override;

    void OnBound() override { SetWindow(BoundWindow()); }
    void OnUnbound() override { WindowDestroyed(); }
    bool OnHitTest(POINT screen, LRESULT& result) override;

private:
    void Redraw() const;

    std::wstring caption_;
    std::int32_t borderStyle_ = 1;
    OleColor foreColor_ = kSystemColorFlag | COLOR_BTNTEXT;
};

} // namespace runtime
