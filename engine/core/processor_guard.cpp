/*
 * Runs a callback so that a processor fault inside it (access violation, divide by zero,
 * floating-point trap and the like) makes the call return false rather than going on to other
 * handlers. A vectored handler, added once per process and placed first in the chain, looks at the
 * faulting thread's innermost guard frame. On a matching code it pops that frame and longjmps back
 * into run_processor_guarded_call. Frames link through outer, so guarded calls can nest on one
 * thread.
 */
#include "engine/core/processor_guard.h"

#include <csetjmp>
#include <windows.h>

namespace engine {
namespace {

struct GuardFrame
{
    std::jmp_buf jump;
    GuardFrame* outer;
};

thread_local GuardFrame* t_innermost = nullptr;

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

LONG CALLBACK on_exception(EXCEPTION_POINTERS* info)
{
    GuardFrame* frame = t_innermost;
    if (!frame || !is_processor_exception(info->ExceptionRecord->ExceptionCode))
        return EXCEPTION_CONTINUE_SEARCH;
    // The frame is popped before jumping, so a later fault lands in the enclosing guarded call's
    // frame.
    t_innermost = frame->outer;
    std::longjmp(frame->jump, 1);
}

void install_handler_once()
{
    static const PVOID handler = AddVectoredExceptionHandler(1, on_exception);
    (void)handler;
}

} // namespace

bool run_processor_guarded_call(void (*fn)(void*), void* context)
{
    install_handler_once();
    GuardFrame frame;
    frame.outer = t_innermost;
    // setjmp returns nonzero only when on_exception jumps back into this frame.
    if (setjmp(frame.jump) != 0)
        return false;
    t_innermost = &frame;
    fn(context);
    t_innermost = frame.outer;
    return true;
}

} // namespace engine
