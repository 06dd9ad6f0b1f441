/*
 * Converts a wide path to the system code page and cuts it to at most 519 bytes for narrow
 * interfaces.
 */
#include "app/core/transfers/transfer_text.h"

#include "app/core/ansi_text.h"

namespace kestrin {

std::string NarrowTransferPath(const std::wstring& path)
{
    constexpr std::size_t kLimit = 519;
    std::string narrow = WideToAnsi(path.c_str());
    if (narrow.size() > kLimit)
        narrow.resize(kLimit);
    return narrow;
}

} // namespace kestrin
