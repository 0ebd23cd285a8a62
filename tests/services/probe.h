// Probe windows and recording clients for the subclassing tests, and a reader of the service's
// window properties.
#pragma once

#include "services/subclass.h"

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace probe {

using services::ISubclass;
using services::MSubclass::CurrentMessage;

// What happened, in order: "own" for the window's own procedure, "c<id>" for client id.
inline std::vector<std::string> g_events;

constexpr LRESULT kOwnResult = 7000;

inline std::string ClientEvent(int id) {
    std::string event(1, 'c');
    event += std::to_string(id);
    return event;
}

// The window's own procedure: records itself and answers kOwnResult + wParam for user messages.
inline LRESULT CALLBACK OwnProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m >= WM_USER) {
        g_events.push_back("own");
        return kOwnResult + static_cast<LRESULT>(w);
    }
    return DefWindowProcW(h, m, w, l);
}

inline HWND CreateProbe() {
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = OwnProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TarnvikSubclassProbe";
        return RegisterClassW(&wc);
    }();
    return CreateWindowW(MAKEINTATOM(atom), L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                         nullptr);
}

class Client : public ISubclass {
public:
    explicit Client(int id, std::int32_t mode = services::PostProcess) : id_(id), mode_(mode) {}

    int Id() const { return id_; }
    std::int32_t MsgResponse() override { return mode_; }
    void MsgResponse(std::int32_t value) override { mode_ = value; }
    LRESULT WindowProc(HWND, UINT m, WPARAM, LPARAM) override {
        g_events.push_back(ClientEvent(id_));
        seenCurrentMessage = CurrentMessage();
        lastMessage = m;
        return 100 + id_;
    }

    std::int32_t seenCurrentMessage = 0;
    UINT lastMessage = 0;

private:
    int id_;
    std::int32_t mode_;
};

struct PropertyScan {
    std::string number;
    std::map<std::string, INT_PTR> found;
};

// A named CALLBACK function: a lambda converts only to the default calling convention, which
// 32-bit Windows callbacks do not use.
inline BOOL CALLBACK ScanServiceProperty(HWND, LPWSTR name, HANDLE value, ULONG_PTR param) {
    auto& s = *reinterpret_cast<PropertyScan*>(param);
    if (IS_INTRESOURCE(name))
        return TRUE;
    std::string text;
    for (const wchar_t* p = name; *p != 0; ++p)
        text.push_back(static_cast<char>(*p));
    if (text == s.number || text == std::string("C") + s.number ||
        text.rfind(s.number + "#", 0) == 0)
        s.found[text] = reinterpret_cast<INT_PTR>(value);
    return TRUE;
}

// The window's properties that belong to the service: names that are the handle's number
// alone, "C" and the number, or start with the number and "#".
inline std::map<std::string, INT_PTR> ServiceProperties(HWND h) {
    PropertyScan scan{
        std::to_string(static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(h))), {}};
    EnumPropsExW(h, ScanServiceProperty, reinterpret_cast<LPARAM>(&scan));
    return scan.found;
}

// The properties the service must hold for a window whose previous procedure is `old` and whose
// clients per message are `clients` (oldest first); no attachment means no property at all.
inline std::map<std::string, INT_PTR>
ExpectedProperties(HWND h, WNDPROC old, const std::map<UINT, std::vector<ISubclass*>>& clients) {
    const std::string number =
        std::to_string(static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(h)));
    std::map<std::string, INT_PTR> expected;
    INT_PTR attachments = 0;
    for (const auto& [m, list] : clients) {
        if (list.empty())
            continue;
        const std::string prefix = number + "#" + std::to_string(static_cast<std::int32_t>(m));
        expected[prefix + "C"] = static_cast<INT_PTR>(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            expected[prefix + "#" + std::to_string(i + 1)] = reinterpret_cast<INT_PTR>(list[i]);
        attachments += static_cast<INT_PTR>(list.size());
    }
    if (attachments > 0) {
        expected[number] = reinterpret_cast<INT_PTR>(old);
        expected[std::string("C") + number] = attachments;
    }
    return expected;
}

inline WNDPROC CurrentProc(HWND h) {
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(h, GWLP_WNDPROC));
}

} // namespace probe
