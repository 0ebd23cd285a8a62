// The text box: a system edit control under its kind's class. Text is its window text; a
// change by typing or by code raises Change. BorderStyle 1 (the default) is the sunken edge.
#pragma once

#include "runtime/intrinsic.h"

namespace runtime {

class TextBox : public IntrinsicControl {
public:
    TextBox(Container& parent, std::wstring name);

    std::wstring_view TypeName() const override { return L"TextBox"; }

    const std::wstring& Text() const noexcept { return Caption(); }
    void SetText(std::wstring text) { SetCaption(std::move(text)); }

    // Settings read when the window is made.
    std::int32_t Alignment = 0; // 0 left, 1 right, 2 centre
    std::int32_t BorderStyle = 1;
    bool MultiLine = false;
    bool Locked = false;
    std::int32_t MaxLength = 0; // 0: no limit
    wchar_t PasswordChar = 0;
    // Locked and MaxLength change the window too, once it is made.
    void SetLocked(bool locked);
    void SetMaxLength(std::int32_t length);

    std::function<void()> OnChange;

    // Adds "Text", "Alignment", "BorderStyle", "MultiLine" (these three read only),
    // "Locked", "MaxLength".
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }
    bool OnReflectedCommand(WORD code) override;

protected:
    void CreateWindowIn(HWND parent) override;
};

} // namespace runtime
