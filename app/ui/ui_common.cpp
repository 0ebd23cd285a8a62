// The windows' font and icon.
#include "app/ui/ui_common.h"

#include "app/ui/resource.h"

namespace ui {

// Made on the first call and kept in a function-local static, so both windows share one font
// object.
runtime::FontRef WindowFont() {
    static const runtime::FontRef font = runtime::MakeFont(L"宋体", 9, GB2312_CHARSET);
    return font;
}

void SetProgramIcon(runtime::Form& form) {
    // Shared icons belong to the system's cache: nothing to free.
    HINSTANCE module = GetModuleHandleW(nullptr);
    // Each size is loaded on its own, using the system metrics for large and small icons, so the
    // system picks the closest image in the resource for each. If loading fails, LoadImageW
    // returns null and the form is given that.
    form.Icon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(IDI_TARNVIK), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXICON),
                                              GetSystemMetrics(SM_CYICON), LR_SHARED));
    form.SmallIcon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(IDI_TARNVIK),
                                                   IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), LR_SHARED));
}

void PlaceSkinHost(skin::Vantrel& host, double left, double top) {
    // Only the position varies, since the size comes from the host's own constants: the main
    // window places it at 240, 2160 twips, the prompt window at 0, 0.
    host.Move(left, top, skin::Vantrel::kWidth, skin::Vantrel::kHeight);
    runtime::PropertyBag stored;
    stored.WriteProperty(L"ColorScheme", runtime::Variant(std::int32_t{2}));
    host.SetStoredProperties(std::move(stored));
}

} // namespace ui
