// Paths as the workers hand them to narrow interfaces.
#pragma once

#include <string>

namespace kestrin {

// The system's code page, at most 519 characters, as the libraries take.
std::string NarrowTransferPath(const std::wstring& path);

} // namespace kestrin
