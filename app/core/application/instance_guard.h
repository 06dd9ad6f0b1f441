// One running program: a named semaphore says one runs, and its main window
// carries a window property of the same name so a second start can find it.
#pragma once

#include <windows.h>

namespace kestrin {

// The name of the semaphore and of the main window's property.
extern const wchar_t kInstanceName[];

// The semaphore's handle (null when it cannot be made); *already_running is
// set when another process made it first.
HANDLE CreateInstanceSemaphore(bool* already_running);

// Brings the first top-level window that carries the property to the front;
// false when there is none (the first instance is still starting).
bool BringMarkedWindowToFront();

} // namespace kestrin
