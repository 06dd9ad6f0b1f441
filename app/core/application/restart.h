// The restart asked for by the settings dialog, carried out as the main
// window is destroyed: the semaphore goes first, so the new process finds
// no running instance, then the executable starts again.
#pragma once

namespace kestrin {

class CKestrinApp;

// false when the new process could not be made (nothing is reported: the
// old process ends anyway).
bool RestartProgram(CKestrinApp& app);

} // namespace kestrin
