// The command button: a push button under the window class of its kind, a superclass of the
// system's "Button".
#pragma once

#include "runtime/control.h"
#include "runtime/units.h"

#include <functional>

namespace runtime {

class CommandButton : public Control {
public:
    // The class name of a run-time command button's window.
    static constexpr wchar_t kClassName[] = L"ThunderRT6CommandButton";

    CommandButton(Container& parent, std::wstring name);

    std::wstring_view TypeName() const override { return L"CommandButton"; }

    const std::wstring& Caption() const noexcept { return caption_; }
    void SetCaption(std::wstring caption);
    // The button's font; its container's until one is given.
    FontRef Font() const;
    void SetFont(FontRef font);
    // A button shows the system's button face.
    OleColor BackColor() const noexcept { return kSystemColorFlag | COLOR_BTNFACE; }

    // Adds "Caption", "BackColor" (read only) and the font's rows.
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }

    bool OnReflectedCommand(WORD code) override;

protected:
    void CreateWindowIn(HWND parent) override;
    bool OnKey(UINT message, WPARAM key, LPARAM flags) override;
    bool TakesDoubleClicks() const override { return false; }

private:
    std::wstring caption_;
    FontRef font_; // null: the container's
};

} // namespace runtime
