#include "engine/base/processor_guard.h"

#include "engine/base/auto_lock.h"

#include <windows.h>

namespace engine {
namespace {

// The builtin jump only restores registers: no unwinding runs through the
// exception dispatcher's frames, which have nothing for it to undo. On i386
// the SEH chain head is put back by hand because those frames may have
// registered handlers below the guard.
struct GuardFrame
{
    void* jump[5];
    GuardFrame* outer;
    void* seh_chain;
    // Engine locks the thread held when the guard began.
    int locks_held;
};

thread_local GuardFrame* t_innermost = nullptr;
thread_local DWORD t_last_code = 0;

bool is_processor_exception(DWORD code)
{
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_STACK_CHECK:
    case EXCEPTION_FLT_UNDERFLOW:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_PRIV_INSTRUCTION:
        return true;
    default:
        return false;
    }
}

void* seh_chain_head() { return reinterpret_cast<NT_TIB*>(NtCurrentTeb())->ExceptionList; }

void set_seh_chain_head(void* head)
{
    reinterpret_cast<NT_TIB*>(NtCurrentTeb())->ExceptionList = static_cast<EXCEPTION_REGISTRATION_RECORD*>(head);
}

LONG CALLBACK on_exception(EXCEPTION_POINTERS* info)
{
    GuardFrame* frame = t_innermost;
    if (!frame || !is_processor_exception(info->ExceptionRecord->ExceptionCode))
        return EXCEPTION_CONTINUE_SEARCH;
    // The jump skips every Leave between the fault and the guard: with a
    // lock taken inside the guarded body still held, it would stay held for
    // ever (and freeze whoever waits for it). Such a fault is not caught
    // here; no outer guard may jump over that lock either.
    if (t_engine_locks_held != frame->locks_held)
        return EXCEPTION_CONTINUE_SEARCH;
    t_innermost = frame->outer;
    t_last_code = info->ExceptionRecord->ExceptionCode;
    __builtin_longjmp(frame->jump, 1);
}

// Removed again when the module unloads: a handler left behind in an
// unloaded DLL would be called for the process's next exception.
class HandlerRegistration
{
public:
    HandlerRegistration() : handle_(AddVectoredExceptionHandler(1, on_exception)) {}
    ~HandlerRegistration()
    {
        if (handle_)
            RemoveVectoredExceptionHandler(handle_);
    }
    HandlerRegistration(const HandlerRegistration&) = delete;
    HandlerRegistration& operator=(const HandlerRegistration&) = delete;

private:
    PVOID handle_;
};

void install_handler_once()
{
    static HandlerRegistration registration;
}

} // namespace

unsigned long last_guarded_exception_code() { return t_last_code; }

bool run_processor_guarded_call(void (*fn)(void*), void* context)
{
    install_handler_once();
    GuardFrame frame;
    frame.outer = t_innermost;
    frame.seh_chain = seh_chain_head();
    frame.locks_held = t_engine_locks_held;
    if (__builtin_setjmp(frame.jump) != 0) {
        set_seh_chain_head(frame.seh_chain);
        return false;
    }
    t_innermost = &frame;
    fn(context);
    t_innermost = frame.outer;
    return true;
}

} // namespace engine
