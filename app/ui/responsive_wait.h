// Waiting for another process without looking hung: the program's windows keep painting and
// their timers keep running, while the user's input is thrown away.
#pragma once

#include <windows.h>

#include <cstddef>
#include <span>

namespace ui {

// Returns the index of one of `handles` (a process, a read's event ...) once it is signalled.
// Meanwhile the wait cursor shows, WM_PAINT and WM_TIMER messages of the thread's windows are
// dispatched, and mouse and keyboard messages are removed unseen, also those still queued when
// the wait ends, so that no click made during the wait starts anything. Every other message
// waits in the queue for the message loop.
std::size_t WaitResponsively(std::span<const HANDLE> handles);

// Removes the mouse and keyboard messages queued for the thread's windows, unseen.
void DiscardInput();

} // namespace ui
