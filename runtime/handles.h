// Owners for GDI and USER handles, on the one owner template of base/handles.h, and the guards
// that release a window DC, end a paint or re-select what a DC held before. The kernel objects'
// owners are base's, named here too: the run time, the skin's drawing layer and the application
// hold every handle through these names, so every handle has exactly one owner and tests can
// count what is alive.
#pragma once

#include "base/handles.h"

#include <windows.h>

namespace runtime {

using base::HandleKind;
using base::LiveObjects;
using base::UniqueHandle;

using base::NullWhenEmpty;

using base::FileTraits;
using base::FindTraits;
using base::KernelTraits;
using base::ModuleTraits;
using base::ViewTraits;

using base::UniqueFile;
using base::UniqueFind;
using base::UniqueKernelHandle;
using base::UniqueModule;
using base::UniqueView;

template <typename Handle, HandleKind Kind> struct GdiObjectTraits : NullWhenEmpty<Handle, Kind> {
    static bool close(Handle h) noexcept { return DeleteObject(h) != FALSE; }
};

struct MemoryDCTraits : NullWhenEmpty<HDC, HandleKind::MemoryDC> {
    static bool close(type h) noexcept { return DeleteDC(h) != FALSE; }
};

// A DC from GetDC/GetWindowDC goes back to the window it came from.
struct WindowDCValue {
    HWND wnd{};
    HDC dc{};
    operator HDC() const noexcept { return dc; }
};
struct WindowDCTraits {
    using type = WindowDCValue;
    static constexpr HandleKind kind = HandleKind::WindowDC;
    static bool valid(const type& v) noexcept { return v.dc != nullptr; }
    static bool close(const type& v) noexcept { return ReleaseDC(v.wnd, v.dc) == 1; }
};

struct PaintDCValue {
    HWND wnd{};
    PAINTSTRUCT ps{};
    operator HDC() const noexcept { return ps.hdc; }
};
struct PaintDCTraits {
    using type = PaintDCValue;
    static constexpr HandleKind kind = HandleKind::PaintDC;
    static bool valid(const type& v) noexcept { return v.ps.hdc != nullptr; }
    static bool close(const type& v) noexcept { return EndPaint(v.wnd, &v.ps) != FALSE; }
};

// Holds what a DC had selected before, and selects it back on scope exit.
struct SelectionValue {
    HDC dc{};
    HGDIOBJ previous{};
};
struct SelectionTraits {
    using type = SelectionValue;
    static constexpr HandleKind kind = HandleKind::Selection;
    static bool valid(const type& v) noexcept { return v.previous != nullptr; }
    static bool close(const type& v) noexcept {
        const HGDIOBJ replaced = SelectObject(v.dc, v.previous);
        return replaced != nullptr && replaced != HGDI_ERROR;
    }
};

struct HookTraits : NullWhenEmpty<HHOOK, HandleKind::Hook> {
    static bool close(type h) noexcept { return UnhookWindowsHookEx(h) != FALSE; }
};

using UniquePen = UniqueHandle<GdiObjectTraits<HPEN, HandleKind::Pen>>;
using UniqueBrush = UniqueHandle<GdiObjectTraits<HBRUSH, HandleKind::Brush>>;
using UniqueFont = UniqueHandle<GdiObjectTraits<HFONT, HandleKind::Font>>;
using UniqueRegion = UniqueHandle<GdiObjectTraits<HRGN, HandleKind::Region>>;
using UniqueBitmap = UniqueHandle<GdiObjectTraits<HBITMAP, HandleKind::Bitmap>>;
using UniqueMemoryDC = UniqueHandle<MemoryDCTraits>;
using UniqueWindowDC = UniqueHandle<WindowDCTraits>;
using UniquePaintDC = UniqueHandle<PaintDCTraits>;
using SelectGuard = UniqueHandle<SelectionTraits>;
using UniqueHook = UniqueHandle<HookTraits>;

// GetDC(wnd), the client area's DC, released to wnd on scope exit.
inline UniqueWindowDC GetDCGuard(HWND wnd) noexcept {
    return UniqueWindowDC{WindowDCValue{wnd, GetDC(wnd)}};
}

// GetWindowDC(wnd), the whole window's DC, non-client area included, released to wnd on scope
// exit.
inline UniqueWindowDC GetWindowDCGuard(HWND wnd) noexcept {
    return UniqueWindowDC{WindowDCValue{wnd, GetWindowDC(wnd)}};
}

inline UniquePaintDC BeginPaintGuard(HWND wnd) noexcept {
    PaintDCValue value{wnd, {}};
    BeginPaint(wnd, &value.ps);
    return UniquePaintDC{value};
}

// Selects `object` into `dc`; the guard selects the previous object back. A failed selection
// (null object or DC) yields an empty guard that restores nothing.
inline SelectGuard SelectObjectGuard(HDC dc, HGDIOBJ object) noexcept {
    if (dc == nullptr || object == nullptr)
        return SelectGuard{};
    HGDIOBJ previous = SelectObject(dc, object);
    if (previous == HGDI_ERROR)
        previous = nullptr;
    return SelectGuard{SelectionValue{dc, previous}};
}

} // namespace runtime
