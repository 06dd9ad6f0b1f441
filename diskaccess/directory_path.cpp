/*
 * Makes a folder path parent first, after dropping one trailing backslash: a missing C:\a\b gets
 * C:\a done first, and a root of three characters or fewer is only checked.
 */
#include "diskaccess/pc_files.h"

namespace dornick {

bool MakeDirectoryPath(PcFiles& files, std::wstring path)
{
    if (path.size() < 2)
        return false;
    if (path.back() == L'\\')
        path.pop_back();
    if (path.size() <= 3)
        return files.IsDirectory(path);
    if (files.IsDirectory(path))
        return true;
    const std::size_t slash = path.rfind(L'\\');
    if (slash == std::wstring::npos || slash == 0)
        return false;
    return MakeDirectoryPath(files, path.substr(0, slash)) && files.MakeFolder(path);
}

} // namespace dornick
