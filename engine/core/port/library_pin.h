// Keeping Morvant.dll loaded until the process ends. Whatever starts a
// thread that runs the library's code pins it first: under the loader lock
// of an unload such a thread could be neither waited for nor cut off. Once
// pinned, the library unloads only with the process, when the system has
// ended every other thread already, perhaps inside one of the engine's
// locks: what goes then stops, waits for and locks nothing.
#pragma once

namespace engine {

// From the first call on; a refusal of the system goes to the debugger.
void PinLibrary();
// Whether the library was pinned: at its unload, whether the process ends.
bool LibraryPinned();

} // namespace engine
