// The command button: a push button under the window class of its kind, a superclass of the
// system's "Button".
#pragma once

#include "runtime/control.h"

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

    // Adds "Caption", "BackColor".
    std::optional<Variant> Property(std::wstring_view name) const override;
    bool SetProperty(std::wstring_view name, const Variant& value) override;

    bool OnReflectedCommand(WORD code) override;

protected:
    void CreateWindowIn(HWND parent) override;
    bool OnKey(UINT message, WPARAM key, LPARAM flags) override;
    bool TakesDoubleClicks() const override { return false; }
    FontRef FontObject() const override;
    bool ChangeFont(FontRef font) override;

private:
    std::wstring caption_;
    FontRef font_; // null: the container's
};

} // namespace runtime
