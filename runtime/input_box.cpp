// The input box, built from a dialog template in memory so that it is a real dialog of the
// system's dialog class, as message boxes are: whatever skins the children of a "#32770" window
// that its owner activates skins this box too.
#include "runtime/input_box.h"

#include <cstdint>
#include <vector>

namespace runtime {

namespace {

// A dialog template in memory: DWORD-aligned items, WORD-aligned strings.
class DialogTemplate {
public:
    DialogTemplate(DWORD style, short cx, short cy, std::wstring_view title, std::wstring_view font,
                   WORD pointSize) {
        const DLGTEMPLATE header{style, 0, 0, 0, 0, cx, cy};
        Append(&header, sizeof header);
        Word(0); // no menu
        Word(0); // the system's dialog class
        String(title);
        Word(pointSize);
        String(font);
    }

    void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD systemClass,
              std::wstring_view text) {
        Align(sizeof(DWORD));
        const DLGITEMTEMPLATE item{style | WS_CHILD | WS_VISIBLE, 0, x, y, cx, cy, id};
        Append(&item, sizeof item);
        Word(0xFFFF); // a predefined class by its atom
        Word(systemClass);
        String(text);
        Word(0); // no creation data
        ++reinterpret_cast<DLGTEMPLATE*>(bytes_.data())->cdit;
    }

    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

private:
    void Append(const void* data, std::size_t size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + size);
    }
    void Word(WORD w) { Append(&w, sizeof w); }
    void String(std::wstring_view s) {
        Append(s.data(), s.size() * sizeof(wchar_t));
        Word(0);
    }
    void Align(std::size_t n) { bytes_.resize((bytes_.size() + n - 1) / n * n); }

    std::vector<std::uint8_t> bytes_;
};

// Atoms of the predefined control classes in a dialog template.
constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kEditAtom = 0x0081;
constexpr WORD kStaticAtom = 0x0082;

struct InputBoxState {
    std::wstring_view prompt;
    std::wstring_view defaultText;
    std::wstring text;
};

INT_PTR CALLBACK InputBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        auto* state = reinterpret_cast<InputBoxState*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        // Set here rather than in the template: the texts need no terminator there.
        const std::wstring prompt(state->prompt);
        const std::wstring text(state->defaultText);
        SetDlgItemTextW(dialog, kInputBoxPromptId, prompt.c_str());
        HWND edit = GetDlgItem(dialog, kInputBoxEditId);
        SetWindowTextW(edit, text.c_str());
        SendMessageW(edit, EM_SETSEL, 0, -1);
        SetFocus(edit);
        return FALSE; // the focus is set
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: {
            auto* state = reinterpret_cast<InputBoxState*>(GetWindowLongPtrW(dialog, DWLP_USER));
            HWND edit = GetDlgItem(dialog, kInputBoxEditId);
            state->text.resize(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1);
            const int copied =
                GetWindowTextW(edit, state->text.data(), static_cast<int>(state->text.size()));
            state->text.resize(static_cast<std::size_t>(copied));
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

} // namespace

std::optional<std::wstring> InputBox(HWND owner, std::wstring_view prompt, std::wstring_view title,
                                     std::wstring_view defaultText) {
    // Dialog units: the prompt beside the two buttons, the edit field across the bottom.
    DialogTemplate t(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                     240, 92, title, L"MS Shell Dlg", 9);
    t.Item(SS_LEFT | SS_NOPREFIX, 7, 7, 172, 56, kInputBoxPromptId, kStaticAtom, L"");
    t.Item(BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 186, 7, 47, 15, IDOK, kButtonAtom, L"OK");
    t.Item(BS_PUSHBUTTON | WS_TABSTOP, 186, 26, 47, 15, IDCANCEL, kButtonAtom, L"Cancel");
    t.Item(ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 7, 70, 226, 13,
           kInputBoxEditId, kEditAtom, L"");

    InputBoxState state{prompt, defaultText, {}};
    const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.Get(), owner,
                                                   &InputBoxProc, reinterpret_cast<LPARAM>(&state));
    if (result != IDOK) {
        return std::nullopt;
    }
    return std::move(state.text);
}

} // namespace runtime
