// The form: a top-level window holding controls, with a caption, a border style, a client size
// in twips, an icon, a centred first position and a taskbar button; Load and Unload events; the
// program ends when its last form unloads.
#pragma once

#include "runtime/container.h"
#include "runtime/object.h"
#include "runtime/window.h"

#include <functional>
#include <string>
#include <vector>

namespace runtime {

enum class BorderStyle { None = 0, FixedSingle = 1 };

class Form : public Container, public Object, public WindowBase {
public:
    // The class name of a run-time form's window.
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
    // The form and its controls take the design-time class names ("ThunderFormDC",
    // "ThunderCommandButton", ...), as in the form designer.
    bool DesignTime = false;

    // Every control of the form in creation order, including those inside frames and picture
    // boxes, but not the inner controls of user controls.
    const std::vector<Control*>& Controls() const noexcept { return controls_; }
    // A control of Controls() by name (letter case ignored).
    Control* Find(std::wstring_view name) const;

    // Creates the window (hidden) and the controls' windows, then raises Load; once.
    void Load();
    // Loads the form if needed, then shows it and gives the focus to its first control in tab
    // order. Nothing is shown when the Load handler unloaded the form.
    void Show();
    // Hides the window; the form stays loaded.
    void Hide();
    // Repaints the form and every control on it now.
    void Refresh();
    // Raises Unload and destroys the window; the last form to unload ends the message loop.
    void Unload();
    bool Loaded() const noexcept { return Window() != nullptr; }

    std::function<void()> OnLoad;
    std::function<void()> OnUnload;

    // "Name", "Caption", "hWnd", "ScaleMode", "ScaleWidth", "ScaleHeight", "ScaleLeft",
    // "ScaleTop", "Width", "Height", "Left", "Top" (twips, read only), "BackColor", "Font" and
    // its parts, "Visible", "Enabled" (read only). Writing "Visible" shows (loading first) or
    // hides the form.
    static const PropertyTable kProperties;
    const PropertyTable& Properties() const override { return kProperties; }
    std::int32_t Count() const override { return static_cast<std::int32_t>(controls_.size()); }
    Object* Item(std::int32_t index) const override;

    // The form a top-level window belongs to.
    static Form* FromHandle(HWND window) noexcept;
    // Forms loaded in this process.
    static int LoadedForms() noexcept;

    Form* ContainerForm() const noexcept override { return const_cast<Form*>(this); }
    Object* ContainerObject() noexcept override { return this; }
    Form* AsForm() noexcept override { return this; }
    Container* AsContainer() noexcept override { return this; }

protected:
    Form* FormListingChildren() const noexcept override { return const_cast<Form*>(this); }
    void OnBound() override;
    void OnUnbound() override;
    bool OnClose() override;
    bool OnActivate(WORD state, HWND other) override;

private:
    friend class Control;
    void List(Control* control) { controls_.push_back(control); }
    void Unlist(Control* control) noexcept;
    void FocusFirstControl();

    std::wstring name_;
    std::vector<Control*> controls_;
    HWND savedFocus_ = nullptr;
    bool unloading_ = false;
};

// Runs the message loop until the last form unloads; returns the exit code.
int RunMessageLoop();

} // namespace runtime
