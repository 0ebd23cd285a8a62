// The form: a top-level window holding controls, with a caption, a border style, a client size
// in twips, an icon, a centred first position and a taskbar button; Load and Unload events; the
// program ends when its last form unloads.
#pragma once

#include "runtime/container.h"

#include <functional>
#include <string>

namespace runtime {

enum class BorderStyle { None = 0, FixedSingle = 1 };

class Form : public Container {
public:
    static constexpr wchar_t kClassName[] = L"ThunderRT6FormDC";

    explicit Form(std::wstring name);
    ~Form() override;

    HWND hWnd() const noexcept { return Window(); }
    const std::wstring& Name() const noexcept { return name_; }

    // Settings read when the window is created.
    std::wstring Caption;
    runtime::BorderStyle BorderStyle = runtime::BorderStyle::FixedSingle;
    double ClientWidth = 4800;  // twips
    double ClientHeight = 3600; // twips
    bool ShowInTaskbar = true;
    HICON Icon = nullptr; // borrowed: the caller keeps the icons alive
    HICON SmallIcon = nullptr;

    // Creates the window (hidden) and the controls' windows, then raises Load; once.
    void Load();
    // Loads the form if needed, then shows it and gives the focus to its first control in tab
    // order. Nothing is shown when the Load handler unloaded the form.
    void Show();
    // Raises Unload and destroys the window; the last form to unload ends the message loop.
    void Unload();
    bool Loaded() const noexcept { return Window() != nullptr; }

    std::function<void()> OnLoad;
    std::function<void()> OnUnload;

    // The form a top-level window belongs to.
    static Form* FromHandle(HWND window) noexcept;
    // Forms loaded in this process.
    static int LoadedForms() noexcept;

private:
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void FocusFirstControl();

    std::wstring name_;
    HWND savedFocus_ = nullptr;
    bool unloading_ = false;
};

// Runs the message loop until the last form unloads; returns the exit code.
int RunMessageLoop();

} // namespace runtime
