// The image combo: a system extended combo box under the class "ImageCombo20WndClass". The
// system control keeps an inner "ComboBox" child, which is the part the user sees and clicks.
// Items are added with AddItem; ListIndex is the chosen item (-1 none); Text its text.
#pragma once

#include "runtime/intrinsic.h"

#include <vector>

namespace runtime {

class ImageCombo : public IntrinsicControl {
public:
    ImageCombo(Container& parent, std::wstring name);

    std::wstring_view TypeName() const override { return L"ImageCombo"; }

    void AddItem(std::wstring item);
    std::int32_t ListCount() const noexcept { return static_cast<std::int32_t>(items_.size()); }
    std::int32_t ListIndex() const noexcept { return index_; }
    // Chooses an item; raises Click when the choice changes.
    void SetListIndex(std::int32_t index);
    std::wstring Text() const;
    // The inner combo box window.
    HWND ComboWindow() const;

    // Adds "Text" (read only), "ListCount", "ListIndex".
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }
    bool OnReflectedCommand(WORD code) override;

protected:
    void CreateWindowIn(HWND parent) override;
    RECT WindowBounds() const override;

private:
    void Insert(std::int32_t index) const;

    std::vector<std::wstring> items_;
    std::int32_t index_ = -1;
};

} // namespace runtime
