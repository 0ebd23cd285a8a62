// Text boxes.
#include "runtime/text_box.h"

#include "runtime/property_bag.h"

namespace runtime {

TextBox::TextBox(Container& parent, std::wstring name)
    : IntrinsicControl(parent, std::move(name), kSystemColorFlag | COLOR_WINDOW, L"Text") {}

void TextBox::CreateWindowIn(HWND parent) {
    DWORD style = WS_TABSTOP | WS_CLIPSIBLINGS;
    style |= Alignment == 1 ? ES_RIGHT : Alignment == 2 ? ES_CENTER : ES_LEFT;
    style |= MultiLine ? ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL : ES_AUTOHSCROLL;
    if (Locked) {
        style |= ES_READONLY;
    }
    if (PasswordChar && !MultiLine) {
        style |= ES_PASSWORD;
    }
    HWND window = CreateIntrinsicWindow(ControlKind::TextBox, parent, style,
                                        BorderStyle == 1 ? WS_EX_CLIENTEDGE : 0);
    if (!window) {
        return;
    }
    if (MaxLength > 0) {
        SendMessageW(window, EM_LIMITTEXT, static_cast<WPARAM>(MaxLength), 0);
    }
    if (PasswordChar && !MultiLine) {
        SendMessageW(window, EM_SETPASSWORDCHAR, PasswordChar, 0);
    }
}

bool TextBox::OnReflectedCommand(WORD code) {
    if (code != EN_CHANGE) {
        return false;
    }
    CaptionFromWindow();
    Raise(hWnd(), OnChange);
    return true;
}

std::optional<Variant> TextBox::Property(std::wstring_view name) const {
    if (SameName(name, L"Alignment"))
        return Variant(Alignment);
    if (SameName(name, L"BorderStyle"))
        return Variant(BorderStyle);
    if (SameName(name, L"MultiLine"))
        return Variant(MultiLine);
    if (SameName(name, L"Locked"))
        return Variant(Locked);
    if (SameName(name, L"MaxLength"))
        return Variant(MaxLength);
    return IntrinsicControl::Property(name);
}

bool TextBox::SetProperty(std::wstring_view name, const Variant& value) {
    if (SameName(name, L"Locked")) {
        Locked = AsBool(value, Locked);
        if (HWND window = hWnd()) {
            SendMessageW(window, EM_SETREADONLY, Locked ? TRUE : FALSE, 0);
        }
        return true;
    }
    if (SameName(name, L"MaxLength")) {
        MaxLength = AsInt32(value, MaxLength);
        if (HWND window = hWnd()) {
            SendMessageW(window, EM_LIMITTEXT, static_cast<WPARAM>(MaxLength), 0);
        }
        return true;
    }
    return IntrinsicControl::SetProperty(name, value);
}

} // namespace runtime
