// Formatted debug texts of the play graph.
#pragma once

#include "engine/base/debug_text.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace engine {

inline void GraphTrace(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    DebugText(text);
}

// The texts show an object's address as one 32-bit hex word, as they
// always have; on x86_64 that is its low half.
inline unsigned AddressWord(const void* object)
{
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(object) & 0xFFFFFFFFu);
}

} // namespace engine
