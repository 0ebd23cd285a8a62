// The subclassing service: clients (ISubclass) subscribe to single messages of windows of this
// process; one service procedure per window hands each subscribed message to its clients.
//
// All bookkeeping lives in window properties on the subclassed window (h and m are the handle
// and message as signed 32-bit decimal numbers):
//   "h"        the procedure that was in place before the service's own
//   "Ch"       the number of attachments (client and message pairs) on the window
//   "h#mC"     the number of clients of message m
//   "h#m#i"    the i-th client of message m (1-based, oldest first, dense)
// A per-window mirror of those records, written in the same step as the properties, serves the
// lookups of the message path so that dispatching costs no property lookup by name.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

namespace services {

// Response modes a client gives through MsgResponse while a message is being dispatched.
enum SubclassResponse : std::int32_t {
    PostProcess = 1, // the clients run first, then the window's own procedure, whose result wins
    PreProcess = 2,  // the window's own procedure runs before the first-attached client
    Consume = 3,     // (any other value) the window's own procedure is not called
};

// A client is always owned through a shared_ptr (std::make_shared). The records keep only its
// address, so it must detach everything before it goes; while a message is being handed out,
// though, the service holds a counted reference to every client of that message, so a client
// may drop its last owner, detach itself or others, attach, or destroy the window from inside
// WindowProc.
class ISubclass : public std::enable_shared_from_this<ISubclass> {
public:
    // Read at dispatch time, so a client may answer per message by looking at CurrentMessage.
    virtual std::int32_t MsgResponse() = 0;
    virtual void MsgResponse(std::int32_t value) = 0;
    virtual LRESULT WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~ISubclass() = default;
};

namespace MSubclass {

// Adds the client to the message's clients. Raises ServiceError: InvalidWindow for a handle
// that is not a window, ExternalWindow for another process's window, AlreadyAttached when this
// client already handles this message, CantSubclass when the procedure cannot be installed,
// InvalidCall when a property cannot be written or the client is not owned by a shared_ptr.
// The records are left as they were when it raises.
void AttachMessage(ISubclass* client, HWND hWnd, UINT uMsg);
// Removes the client from the message's clients; the last detachment from a window restores
// its previous procedure. Ignores invalid and foreign windows and clients not attached. Takes
// the bare address so that a client can detach from its destructor.
void DetachMessage(const ISubclass* client, HWND hWnd, UINT uMsg) noexcept;
// The message most recently handed to a client (one value for the program, not a stack).
std::int32_t CurrentMessage() noexcept;
// Calls the window's previous procedure; 0 when the window is not subclassed.
LRESULT CallOldWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

// The procedure installed on subclassed windows.
LRESULT CALLBACK ServiceWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

} // namespace MSubclass

// The front class; every member forwards to MSubclass unchanged.
class GSubclass {
public:
    void AttachMessage(ISubclass* client, HWND hWnd, UINT uMsg) {
        MSubclass::AttachMessage(client, hWnd, uMsg);
    }
    void DetachMessage(const ISubclass* client, HWND hWnd, UINT uMsg) noexcept {
        MSubclass::DetachMessage(client, hWnd, uMsg);
    }
    std::int32_t CurrentMessage() const noexcept { return MSubclass::CurrentMessage(); }
    LRESULT CallOldWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
        return MSubclass::CallOldWindowProc(hWnd, uMsg, wParam, lParam);
    }
};

} // namespace services
