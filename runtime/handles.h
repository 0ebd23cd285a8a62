// Owners for GDI, USER and kernel handles: one move-only template, one traits struct per kind,
// and the guards that release a window DC, end a paint or re-select what a DC held before. The
// run time, the skin's drawing layer and the application all hold their handles through these,
// so every handle has exactly one owner and tests can count what is alive.
#pragma once

#include <windows.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <utility>

namespace runtime {

enum class HandleKind : std::size_t {
    Pen,
    Brush,
    Font,
    Region,
    Bitmap,
    MemoryDC,
    WindowDC,
    PaintDC,
    Selection,
    File,   // CreateFileW: invalid is INVALID_HANDLE_VALUE
    Find,   // FindFirstFileW: closed with FindClose
    Kernel, // processes, threads, mappings, events: closed with CloseHandle, invalid is null
    Module, // LoadLibraryW: freed with FreeLibrary
    View,   // MapViewOfFile: unmapped with UnmapViewOfFile
    Hook,   // SetWindowsHookExW: removed with UnhookWindowsHookEx
    Count
};

// Live owners per kind. Always compiled: one relaxed increment per create and per close is
// noise beside the GDI call itself, and it lets tests prove that a routine leaks nothing.
class LiveObjects {
public:
    static long Count(HandleKind kind) noexcept {
        return counters_[static_cast<std::size_t>(kind)].load(std::memory_order_relaxed);
    }
    static long Total() noexcept {
        long total = 0;
        for (const auto& c : counters_)
            total += c.load(std::memory_order_relaxed);
        return total;
    }
    static void Opened(HandleKind kind) noexcept {
        counters_[static_cast<std::size_t>(kind)].fetch_add(1, std::memory_order_relaxed);
    }
    static void Closed(HandleKind kind) noexcept {
        counters_[static_cast<std::size_t>(kind)].fetch_sub(1, std::memory_order_relaxed);
    }

private:
    static inline std::array<std::atomic<long>, static_cast<std::size_t>(HandleKind::Count)>
        counters_{};
};

// Traits: `type` (the stored value), `kind`, `valid(type)`, `close(type)` (true when the system
// call succeeded).
template <typename Traits> class UniqueHandle {
public:
    using type = typename Traits::type;

    UniqueHandle() noexcept = default;
    explicit UniqueHandle(type value) noexcept : value_(value) {
        if (Traits::valid(value_))
            LiveObjects::Opened(Traits::kind);
    }
    UniqueHandle(UniqueHandle&& other) noexcept : value_(std::exchange(other.value_, type{})) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            reset();
            value_ = std::exchange(other.value_, type{});
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    const type& get() const noexcept { return value_; }
    explicit operator bool() const noexcept { return Traits::valid(value_); }

    // Gives up ownership without closing; the caller (or the system) now owns the handle.
    type release() noexcept {
        if (Traits::valid(value_))
            LiveObjects::Closed(Traits::kind);
        return std::exchange(value_, type{});
    }
    // Closes now and says whether the system call succeeded, where the destructor could only
    // ignore it (a file's last write can fail at its close). Empty afterwards; true when empty.
    bool close() noexcept {
        if (!Traits::valid(value_))
            return true;
        const bool closed = Traits::close(value_);
        LiveObjects::Closed(Traits::kind);
        value_ = type{};
        return closed;
    }
    void reset(type value = type{}) noexcept {
        if (Traits::valid(value_)) {
            Traits::close(value_);
            LiveObjects::Closed(Traits::kind);
        }
        value_ = value;
        if (Traits::valid(value_))
            LiveObjects::Opened(Traits::kind);
    }

private:
    type value_{};
};

template <typename Handle, HandleKind Kind> struct GdiObjectTraits {
    using type = Handle;
    static constexpr HandleKind kind = Kind;
    static bool valid(type h) noexcept { return h != nullptr; }
    static bool close(type h) noexcept { return DeleteObject(h) != FALSE; }
};

struct MemoryDCTraits {
    using type = HDC;
    static constexpr HandleKind kind = HandleKind::MemoryDC;
    static bool valid(type h) noexcept { return h != nullptr; }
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

struct FileTraits {
    using type = HANDLE;
    static constexpr HandleKind kind = HandleKind::File;
    static bool valid(type h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static bool close(type h) noexcept { return CloseHandle(h) != FALSE; }
};

struct FindTraits {
    using type = HANDLE;
    static constexpr HandleKind kind = HandleKind::Find;
    static bool valid(type h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static bool close(type h) noexcept { return FindClose(h) != FALSE; }
};

struct KernelTraits {
    using type = HANDLE;
    static constexpr HandleKind kind = HandleKind::Kernel;
    static bool valid(type h) noexcept { return h != nullptr; }
    static bool close(type h) noexcept { return CloseHandle(h) != FALSE; }
};

struct ModuleTraits {
    using type = HMODULE;
    static constexpr HandleKind kind = HandleKind::Module;
    static bool valid(type h) noexcept { return h != nullptr; }
    static bool close(type h) noexcept { return FreeLibrary(h) != FALSE; }
};

struct ViewTraits {
    using type = const void*;
    static constexpr HandleKind kind = HandleKind::View;
    static bool valid(type p) noexcept { return p != nullptr; }
    static bool close(type p) noexcept { return UnmapViewOfFile(p) != FALSE; }
};

struct HookTraits {
    using type = HHOOK;
    static constexpr HandleKind kind = HandleKind::Hook;
    static bool valid(type h) noexcept { return h != nullptr; }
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
using UniqueFile = UniqueHandle<FileTraits>;
using UniqueFind = UniqueHandle<FindTraits>;
using UniqueKernelHandle = UniqueHandle<KernelTraits>;
using UniqueModule = UniqueHandle<ModuleTraits>;
using UniqueView = UniqueHandle<ViewTraits>;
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
