// The one owner of every Win32 handle in the tree: a move-only template with one traits struct
// per kind, and a live count per kind so that tests can prove a routine leaks nothing. It sits
// below every layer, the archiver's binaries included, and is header-only so that they link
// nothing of the program's. The kernel objects' traits live here; the run time adds the GDI and
// USER ones.
#pragma once

#include <windows.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <utility>

namespace base {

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

// Live owners per kind, per module (each executable and DLL holds its own counters). Always
// compiled: one relaxed increment per create and per close is noise beside the system call.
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

// What the traits of every kind whose empty value is null share; each kind adds its close.
template <typename Handle, HandleKind Kind> struct NullWhenEmpty {
    using type = Handle;
    static constexpr HandleKind kind = Kind;
    static bool valid(type h) noexcept { return h != nullptr; }
};

// CreateFileW and FindFirstFileW fail with INVALID_HANDLE_VALUE, not null.
template <HandleKind Kind> struct InvalidWhenEmpty {
    using type = HANDLE;
    static constexpr HandleKind kind = Kind;
    static bool valid(type h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
};

struct FileTraits : InvalidWhenEmpty<HandleKind::File> {
    static bool close(type h) noexcept { return CloseHandle(h) != FALSE; }
};
struct FindTraits : InvalidWhenEmpty<HandleKind::Find> {
    static bool close(type h) noexcept { return FindClose(h) != FALSE; }
};
struct KernelTraits : NullWhenEmpty<HANDLE, HandleKind::Kernel> {
    static bool close(type h) noexcept { return CloseHandle(h) != FALSE; }
};
struct ModuleTraits : NullWhenEmpty<HMODULE, HandleKind::Module> {
    static bool close(type h) noexcept { return FreeLibrary(h) != FALSE; }
};
struct ViewTraits : NullWhenEmpty<const void*, HandleKind::View> {
    static bool close(type p) noexcept { return UnmapViewOfFile(p) != FALSE; }
};

using UniqueFile = UniqueHandle<FileTraits>;
using UniqueFind = UniqueHandle<FindTraits>;
using UniqueKernelHandle = UniqueHandle<KernelTraits>;
using UniqueModule = UniqueHandle<ModuleTraits>;
using UniqueView = UniqueHandle<ViewTraits>;

} // namespace base
