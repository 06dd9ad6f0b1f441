/*
 * Wraps the system's find-first and find-next walk over one search handle, and remembers the
 * pattern's folder so names can become paths. Start closes any earlier walk first, and Next fails
 * once the handle is closed.
 */
#include "platform/ui/file_finder.h"

namespace ui {

bool FileFinder::Start(const wchar_t* pattern)
{
    Close();
    const WideString text(pattern);
    const int slash = (std::max)(text.ReverseFind(L'\\'), text.ReverseFind(L'/'));
    folder_ = slash >= 0 ? text.Left(slash + 1) : WideString();
    find_ = FindFirstFileW(pattern, &data_);
    return find_ != INVALID_HANDLE_VALUE;
}

bool FileFinder::Next()
{
    return find_ != INVALID_HANDLE_VALUE && FindNextFileW(find_, &data_) != FALSE;
}

void FileFinder::Close()
{
    if (find_ != INVALID_HANDLE_VALUE)
        FindClose(find_);
    find_ = INVALID_HANDLE_VALUE;
}

bool FileFinder::IsDots() const
{
    const wchar_t* name = data_.cFileName;
    // Only directories named exactly "." or ".." match.
    return IsDirectory() && name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

} // namespace ui
