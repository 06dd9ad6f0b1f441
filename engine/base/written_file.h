// Closing a C runtime file that was written. Its last buffered bytes go to
// the drive at the close, and Wine's fclose answers 0 when they find no
// room there: they are flushed first, whose answer tells.
#pragma once

#include <cstdio>

namespace engine {

// 0 when the file's bytes reached the drive and it closed, else EOF; the
// file is closed either way.
inline int CloseWrittenFile(std::FILE* file)
{
    const bool flushed = std::fflush(file) == 0;
    const int closed = std::fclose(file);
    return flushed ? closed : EOF;
}

} // namespace engine
