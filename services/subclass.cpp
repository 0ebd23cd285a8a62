// The subclassing service: property records, their mirror, attach and detach, and the service
// window procedure.
#include "services/subclass.h"

#include "services/service_error.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <unordered_map>
#include <vector>

namespace services::MSubclass {

namespace {

// --- Property records --------------------------------------------------------------------

// A record's property name, built in place: handle and message as signed 32-bit decimals.
class RecordName {
public:
    RecordName& operator<<(const char* text) {
        while (*text != '\0' && length_ < kCapacity)
            text_[length_++] = *text++;
        return *this;
    }
    RecordName& operator<<(std::int64_t value) {
        length_ = static_cast<std::size_t>(
            std::to_chars(text_ + length_, text_ + kCapacity, value).ptr - text_);
        return *this;
    }
    const char* c_str() {
        text_[length_] = '\0';
        return text_;
    }

private:
    static constexpr std::size_t kCapacity = 63;
    char text_[kCapacity + 1];
    std::size_t length_ = 0;
};

// Handles are 32-bit values in both builds; the low half read as signed gives the same name
// from 32- and 64-bit code.
std::int64_t HandleNumber(HWND h) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(h)));
}
std::int64_t MessageNumber(UINT m) {
    return static_cast<std::int32_t>(m);
}

RecordName OldProcName(HWND h) {
    RecordName name;
    name << HandleNumber(h);
    return name;
}
RecordName AttachCountName(HWND h) {
    RecordName name;
    name << "C" << HandleNumber(h);
    return name;
}
RecordName ClientCountName(HWND h, UINT m) {
    RecordName name;
    name << HandleNumber(h) << "#" << MessageNumber(m) << "C";
    return name;
}
RecordName EntryName(HWND h, UINT m, std::int64_t i) {
    RecordName name;
    name << HandleNumber(h) << "#" << MessageNumber(m) << "#" << i;
    return name;
}

// Whether the last record write succeeded (SetPropA's result).
bool g_writeSucceeded = true;

// Writing 0 stores and then removes the property: a record of value 0 does not exist.
void WriteRecord(HWND h, RecordName name, INT_PTR value) {
    const char* text = name.c_str();
    g_writeSucceeded = SetPropA(h, text, reinterpret_cast<HANDLE>(value)) != FALSE;
    if (value == 0)
        RemovePropA(h, text);
}

INT_PTR AsRecord(const ISubclass* client) {
    return reinterpret_cast<INT_PTR>(client);
}

// --- Mirror of the records ---------------------------------------------------------------
//
// Invariant: for every window with records, g_windows holds exactly what its properties hold:
// oldProc = "h", attachments = "Ch", and per message with clients, clients[i - 1].address =
// "h#m#i" with clients.size() = "h#mC". A window without records has no entry. It is updated
// only after the properties have been written, and before anything can send the window a
// message. Every change bumps g_generation, which tells a dispatch in progress that the
// clients it took may no longer be the attached ones.

struct ClientEntry {
    const ISubclass* address;
    // Turns the address back into a counted reference for the length of a dispatch.
    std::weak_ptr<ISubclass> owner;
};

struct MessageClients {
    UINT message;
    std::vector<ClientEntry> clients;
};

struct WindowRecords {
    WNDPROC oldProc = nullptr;
    std::int32_t attachments = 0;
    std::vector<MessageClients> messages;
};

std::unordered_map<HWND, WindowRecords> g_windows;
// Most messages come in runs to one window; this spares the hash lookup. Element addresses in
// an unordered_map survive insertions; erasing resets the cache.
HWND g_lastWindow = nullptr;
WindowRecords* g_lastRecords = nullptr;

std::uint64_t g_generation = 0;

std::int32_t g_currentMessage = 0;

WindowRecords* FindWindowRecords(HWND h) {
    if (h == g_lastWindow && g_lastRecords != nullptr)
        return g_lastRecords;
    auto it = g_windows.find(h);
    if (it == g_windows.end())
        return nullptr;
    g_lastWindow = h;
    g_lastRecords = &it->second;
    return g_lastRecords;
}

MessageClients* FindMessage(WindowRecords& window, UINT m) {
    for (MessageClients& entry : window.messages)
        if (entry.message == m)
            return &entry;
    return nullptr;
}

std::vector<ClientEntry>* FindClients(HWND h, UINT m) {
    WindowRecords* window = FindWindowRecords(h);
    if (window == nullptr)
        return nullptr;
    MessageClients* entry = FindMessage(*window, m);
    return entry != nullptr ? &entry->clients : nullptr;
}

std::vector<ClientEntry>::iterator FindClient(std::vector<ClientEntry>& clients,
                                              const ISubclass* client) {
    return std::find_if(clients.begin(), clients.end(),
                        [client](const ClientEntry& entry) { return entry.address == client; });
}

bool IsAttached(HWND h, UINT m, const ISubclass* client) {
    std::vector<ClientEntry>* clients = FindClients(h, m);
    return clients != nullptr && FindClient(*clients, client) != clients->end();
}

void ForgetWindow(HWND h) {
    ++g_generation;
    g_windows.erase(h);
    g_lastWindow = nullptr;
    g_lastRecords = nullptr;
}

bool BelongsToThisProcess(HWND h) {
    DWORD process = 0;
    GetWindowThreadProcessId(h, &process);
    return process == GetCurrentProcessId();
}

void InstallProcedure(HWND h, WNDPROC proc) {
    SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
}

// Run on WM_DESTROY when no client handles it: the window gets its previous procedure back
// before that procedure sees WM_DESTROY, and loses every record of the service.
void DetachAll(HWND h) {
    WindowRecords* window = FindWindowRecords(h);
    if (window == nullptr || window->attachments <= 0)
        return;
    if (window->oldProc != nullptr)
        InstallProcedure(h, window->oldProc);
    WriteRecord(h, OldProcName(h), 0);
    WriteRecord(h, AttachCountName(h), 0);
    for (const MessageClients& entry : window->messages) {
        for (std::size_t i = entry.clients.size(); i >= 1; --i)
            WriteRecord(h, EntryName(h, entry.message, static_cast<std::int64_t>(i)), 0);
        WriteRecord(h, ClientCountName(h, entry.message), 0);
    }
    ForgetWindow(h);
}

// Counted references to the clients of one message, taken before the first of them is called
// and dropped after the last: none of them can be destroyed while the dispatch may still call
// it or read its mode. Few messages have more than a handful of clients; those need no heap.
class HeldClients {
public:
    explicit HeldClients(const std::vector<ClientEntry>& entries) : count_(entries.size()) {
        if (count_ > kInline)
            spilled_.resize(count_);
        std::shared_ptr<ISubclass>* slots = Slots();
        for (std::size_t i = 0; i < count_; ++i)
            slots[i] = entries[i].owner.lock();
    }
    HeldClients(const HeldClients&) = delete;
    HeldClients& operator=(const HeldClients&) = delete;

    std::size_t size() const { return count_; }
    // Client i, 1-based like the records; null for a client already gone without detaching.
    ISubclass* operator[](std::size_t i) { return Slots()[i - 1].get(); }

private:
    static constexpr std::size_t kInline = 4;
    std::shared_ptr<ISubclass>* Slots() {
        return count_ > kInline ? spilled_.data() : inline_.data();
    }

    std::size_t count_;
    std::array<std::shared_ptr<ISubclass>, kInline> inline_;
    std::vector<std::shared_ptr<ISubclass>> spilled_;
};

// The same as Dispatch for the common case of a single client, without the list.
LRESULT DispatchToOne(HWND h, UINT m, WPARAM wParam, LPARAM lParam, WNDPROC old,
                      const ClientEntry& entry) {
    const std::shared_ptr<ISubclass> client = entry.owner.lock();
    if (client == nullptr)
        return 0;
    const std::uint64_t generation = g_generation;
    g_currentMessage = static_cast<std::int32_t>(m);
    bool oldCalled = false;
    if (client->MsgResponse() == PreProcess) {
        CallWindowProcW(old, h, m, wParam, lParam);
        oldCalled = true;
    }
    LRESULT result = client->WindowProc(h, m, wParam, lParam);
    if (!oldCalled && client->MsgResponse() == PostProcess &&
        (g_generation == generation || IsWindow(h)))
        result = CallWindowProcW(old, h, m, wParam, lParam);
    return result;
}

// Hands message m to its clients, newest first. A client may change the attachments or destroy
// the window while it handles the message: from then on each remaining client is called only
// if it is still attached, and the window's own procedure only if the window still exists.
LRESULT Dispatch(HWND h, UINT m, WPARAM wParam, LPARAM lParam, WNDPROC old,
                 const std::vector<ClientEntry>& entries) {
    if (entries.size() == 1)
        return DispatchToOne(h, m, wParam, lParam, old, entries.front());
    HeldClients clients(entries);
    const std::uint64_t generation = g_generation;
    auto unchanged = [&] { return g_generation == generation; };

    LRESULT result = 0;
    bool oldCalled = false;
    ISubclass* last = nullptr;
    for (std::size_t i = clients.size(); i >= 1; --i) {
        ISubclass* client = clients[i];
        if (client == nullptr || (!unchanged() && !IsAttached(h, m, client)))
            continue;
        last = client;
        g_currentMessage = static_cast<std::int32_t>(m);
        // Only the first-attached client's mode decides when the window's own procedure runs.
        if (i == 1 && !oldCalled && client->MsgResponse() == PreProcess &&
            (unchanged() || IsWindow(h))) {
            CallWindowProcW(old, h, m, wParam, lParam);
            oldCalled = true;
        }
        result = client->WindowProc(h, m, wParam, lParam);
    }
    if (last != nullptr && !oldCalled && last->MsgResponse() == PostProcess &&
        (unchanged() || IsWindow(h)))
        result = CallWindowProcW(old, h, m, wParam, lParam);
    return result;
}

} // namespace

void AttachMessage(ISubclass* client, HWND h, UINT m) {
    if (!IsWindow(h))
        RaiseServiceError(ServiceErrorCode::InvalidWindow);
    if (!BelongsToThisProcess(h))
        RaiseServiceError(ServiceErrorCode::ExternalWindow);
    // Without an owner the service could not keep the client alive through a dispatch.
    std::weak_ptr<ISubclass> owner =
        client != nullptr ? client->weak_from_this() : std::weak_ptr<ISubclass>();
    if (owner.expired())
        RaiseServiceError(ServiceErrorCode::InvalidCall);

    WindowRecords* window = FindWindowRecords(h);
    MessageClients* entry = window != nullptr ? FindMessage(*window, m) : nullptr;
    const std::size_t count = entry != nullptr ? entry->clients.size() : 0;
    if (entry != nullptr && FindClient(entry->clients, client) != entry->clients.end())
        RaiseServiceError(ServiceErrorCode::AlreadyAttached);
    const std::int32_t attachments = window != nullptr ? window->attachments : 0;
    WNDPROC old = window != nullptr ? window->oldProc : nullptr;
    const auto countRecord = static_cast<INT_PTR>(count);

    WriteRecord(h, ClientCountName(h, m), countRecord + 1);
    if (!g_writeSucceeded)
        RaiseServiceError(ServiceErrorCode::InvalidCall);
    WriteRecord(h, EntryName(h, m, countRecord + 1), AsRecord(client));
    if (!g_writeSucceeded) {
        WriteRecord(h, ClientCountName(h, m), countRecord);
        RaiseServiceError(ServiceErrorCode::InvalidCall);
    }
    auto undoEntry = [&] {
        WriteRecord(h, EntryName(h, m, countRecord + 1), 0);
        WriteRecord(h, ClientCountName(h, m), countRecord);
    };

    if (attachments == 0) {
        const LONG_PTR previous =
            SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ServiceWindowProc));
        if (previous == 0) {
            undoEntry();
            RaiseServiceError(ServiceErrorCode::CantSubclass);
        }
        WriteRecord(h, OldProcName(h), previous);
        if (!g_writeSucceeded) {
            SetWindowLongPtrW(h, GWLP_WNDPROC, previous);
            undoEntry();
            RaiseServiceError(ServiceErrorCode::InvalidCall);
        }
        old = reinterpret_cast<WNDPROC>(previous);
    }

    WriteRecord(h, AttachCountName(h), attachments + 1);
    if (!g_writeSucceeded) {
        undoEntry();
        if (attachments == 0) {
            if (old != nullptr)
                InstallProcedure(h, old);
            WriteRecord(h, OldProcName(h), 0);
        }
        RaiseServiceError(ServiceErrorCode::InvalidCall);
    }

    // The properties are complete; bring the mirror level with them.
    ++g_generation;
    if (window == nullptr) {
        window = &g_windows[h];
        g_lastWindow = h;
        g_lastRecords = window;
    }
    window->oldProc = old;
    window->attachments = attachments + 1;
    if (entry == nullptr) {
        window->messages.push_back(MessageClients{m, {}});
        entry = &window->messages.back();
    }
    entry->clients.push_back(ClientEntry{client, std::move(owner)});
}

void DetachMessage(const ISubclass* client, HWND h, UINT m) noexcept {
    if (!IsWindow(h) || !BelongsToThisProcess(h))
        return;
    WindowRecords* window = FindWindowRecords(h);
    if (window == nullptr)
        return;
    MessageClients* entry = FindMessage(*window, m);
    if (entry == nullptr || entry->clients.empty())
        return;
    std::vector<ClientEntry>& clients = entry->clients;
    const auto found = FindClient(clients, client);
    if (found == clients.end())
        return;

    // Close the gap so that entries 1 to count stay dense and in attachment order.
    const auto count = static_cast<std::int64_t>(clients.size());
    for (auto j = static_cast<std::int64_t>(found - clients.begin()) + 1; j < count; ++j)
        WriteRecord(h, EntryName(h, m, j), AsRecord(clients[static_cast<std::size_t>(j)].address));
    WriteRecord(h, EntryName(h, m, count), 0);
    WriteRecord(h, ClientCountName(h, m), static_cast<INT_PTR>(count - 1));
    if (window->attachments == 1) {
        if (window->oldProc != nullptr)
            InstallProcedure(h, window->oldProc);
        WriteRecord(h, OldProcName(h), 0);
    }
    WriteRecord(h, AttachCountName(h), window->attachments - 1);

    ++g_generation;
    clients.erase(found);
    if (clients.empty())
        window->messages.erase(window->messages.begin() + (entry - window->messages.data()));
    if (--window->attachments == 0)
        ForgetWindow(h);
}

std::int32_t CurrentMessage() noexcept {
    return g_currentMessage;
}

LRESULT CallOldWindowProc(HWND h, UINT m, WPARAM wParam, LPARAM lParam) {
    const WindowRecords* window = FindWindowRecords(h);
    if (window == nullptr || window->oldProc == nullptr)
        return 0;
    return CallWindowProcW(window->oldProc, h, m, wParam, lParam);
}

LRESULT CALLBACK ServiceWindowProc(HWND h, UINT m, WPARAM wParam, LPARAM lParam) {
    const WindowRecords* window = FindWindowRecords(h);
    if (window == nullptr || window->oldProc == nullptr)
        return 0;
    const WNDPROC old = window->oldProc;

    LRESULT result;
    const std::vector<ClientEntry>* clients = FindClients(h, m);
    if (clients != nullptr && !clients->empty()) {
        result = Dispatch(h, m, wParam, lParam, old, *clients);
    } else {
        if (m == WM_DESTROY)
            DetachAll(h);
        result = CallWindowProcW(old, h, m, wParam, lParam);
    }
    // A window that reaches its last message still subclassed (a client kept WM_DESTROY) takes
    // its properties with it; the mirror must not outlive them, or a new window given the same
    // handle would inherit its clients.
    if (m == WM_NCDESTROY)
        ForgetWindow(h);
    return result;
}

} // namespace services::MSubclass
