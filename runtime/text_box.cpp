// Text boxes.
#include "runtime/text_box.h"

namespace runtime {

TextBox::TextBox(Container& parent, std::wstring name)
    : IntrinsicControl(parent, std::move(name), kSystemColorFlag | COLOR_WINDOW) {}

void TextBox::CreateWindowIn(HWND parent) {
    DWORD style = WS_TABSTOP | WS_CLIPSIBLINGS;
    // Alignment 1 is right, 2 centre, and any other value left.
    style |= Alignment == 1 ? ES_RIGHT : Alignment == 2 ? ES_CENTER : ES_LEFT;
    // A multi-line box keeps Enter as a new line and scrolls vertically; a single-line box scrolls
    // horizontally instead.
    style |= MultiLine ? ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL : ES_AUTOHSCROLL;
    if (Locked) {
        style |= ES_READONLY;
    }
    // Password masking applies only to single-line boxes; a multi-line box ignores PasswordChar.
    if (PasswordChar && !MultiLine) {
        style |= ES_PASSWORD;
    }
    HWND window = CreateIntrinsicWindow(ControlKind::TextBox, parent, style,
                                        BorderStyle == 1 ? WS_EX_CLIENTEDGE : 0);
    if (!window) {
        return;
    }
    // A MaxLength of 0 or below leaves the edit control's default limit in place.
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
    // The window's text is copied into the caption before Change is raised, so handlers read the
    // new Text.
    CaptionFromWindow();
    Raise(hWnd(), OnChange);
    return true;
}

void TextBox::SetLocked(bool locked) {
    Locked = locked;
    if (HWND window = hWnd()) {
        // A live window takes the new setting at once; CreateWindowIn reads Locked for a window
        // made later.
        SendMessageW(window, EM_SETREADONLY, Locked ? TRUE : FALSE, 0);
    }
}

void TextBox::SetMaxLength(std::int32_t length) {
    MaxLength = length;
    if (HWND window = hWnd()) {
        // Unlike creation, any value is sent here, 0 included.
        SendMessageW(window, EM_LIMITTEXT, static_cast<WPARAM>(MaxLength), 0);
    }
}

using R = Rows<TextBox>;
constexpr PropertyRow kRows[] = {
    R::String<&TextBox::Text, &TextBox::SetText>(L"Text"),
    R::Int32<&TextBox::Alignment>(L"Alignment"),
    R::Int32<&TextBox::BorderStyle>(L"BorderStyle"),
    R::Bool<&TextBox::MultiLine>(L"MultiLine"),
    R::Bool<&TextBox::Locked, &TextBox::SetLocked>(L"Locked"),
    R::Int32<&TextBox::MaxLength, &TextBox::SetMaxLength>(L"MaxLength"),
};
constinit const PropertyTable TextBox::kProperties{kRows, &IntrinsicControl::kProperties};

} // namespace runtime
