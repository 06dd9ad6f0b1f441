// Calls into outside code (decoder libraries, DirectDraw, callers' draw
// callbacks) run under this guard: a processor exception raised inside
// becomes a failure result instead of ending the process.
#pragma once

#include <utility>

namespace engine {

// Runs fn(context); false when a processor exception (access violation,
// illegal instruction, division by zero, ...) ended it early. On that path
// the frames between the guard and the fault are abandoned without running
// destructors, so a guarded body keeps its own state trivial. A fault while
// the body holds an engine lock (auto_lock.h) that it took itself is not
// caught: jumping over its Leave would leave the lock held for ever, so the
// fault goes on as if there were no guard.
bool run_processor_guarded_call(void (*fn)(void*), void* context);

// The exception code of the last guard on this thread that returned false
// (callers name an access violation apart in their debug text).
unsigned long last_guarded_exception_code();

template <typename Body>
bool run_processor_guarded(Body&& body)
{
    return run_processor_guarded_call([](void* p) { (*static_cast<std::remove_reference_t<Body>*>(p))(); },
                                      &body);
}

} // namespace engine
