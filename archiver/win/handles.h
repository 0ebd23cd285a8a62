// Owners of the Win32 objects the archiver's binaries hold: files, file mappings, mapped views
// and loaded modules. One move-only template with a traits struct per kind, the same shape as
// the run time's handle owners (the archiver is carried as data and links nothing of the run
// time, so it keeps its own copy of the template, without the live-object counters).
#pragma once

#include <windows.h>

#include <utility>

namespace tarnvik::arc {

// Traits: `type` (the stored value), `valid(type)`, `close(type)` returning success.
template <typename Traits> class UniqueHandle {
public:
    using type = typename Traits::type;

    UniqueHandle() noexcept = default;
    explicit UniqueHandle(type value) noexcept : value_(value) {}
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

    // Closes now and says whether closing succeeded (for a file: whether its last writes did).
    bool close() noexcept {
        const bool ok = !Traits::valid(value_) || Traits::close(value_);
        value_ = type{};
        return ok;
    }
    void reset(type value = type{}) noexcept {
        close();
        value_ = value;
    }

private:
    type value_{};
};

// Files and file mappings: CreateFileW fails with INVALID_HANDLE_VALUE, CreateFileMappingW with
// null; both are closed by CloseHandle.
struct KernelHandleTraits {
    using type = HANDLE;
    static bool valid(type h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static bool close(type h) noexcept { return CloseHandle(h) != 0; }
};

struct MappedViewTraits {
    using type = const void*;
    static bool valid(type p) noexcept { return p != nullptr; }
    static bool close(type p) noexcept { return UnmapViewOfFile(p) != 0; }
};

struct ModuleTraits {
    using type = HMODULE;
    static bool valid(type h) noexcept { return h != nullptr; }
    static bool close(type h) noexcept { return FreeLibrary(h) != 0; }
};

using UniqueFile = UniqueHandle<KernelHandleTraits>;
using UniqueMapping = UniqueHandle<KernelHandleTraits>;
using UniqueView = UniqueHandle<MappedViewTraits>;
using UniqueModule = UniqueHandle<ModuleTraits>;

} // namespace tarnvik::arc
