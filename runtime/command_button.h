// The command button: a push button under the window class the skin recognises, a superclass of
// the system's "Button" registered by the run time.
#pragma once

#include "runtime/control.h"

#include <functional>

namespace runtime {

class CommandButton : public Control {
public:
    static constexpr wchar_t kClassName[] = L"ThunderRT6CommandButton";

    CommandButton(Container& parent, std::wstring name);
    ~CommandButton() override;

    std::wstring_view TypeName() const override { return L"CommandButton"; }

    const std::wstring& Caption() const noexcept { return caption_; }
    void SetCaption(std::wstring caption);

    std::function<void()> OnClick;

    std::optional<Variant> Property(std::wstring_view name) const override;
    bool SetProperty(std::wstring_view name, const Variant& value) override;

protected:
    void CreateWindowIn(HWND parent) override;
    void OnCommand(WORD code) override;

private:
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);

    std::wstring caption_;
};

} // namespace runtime
