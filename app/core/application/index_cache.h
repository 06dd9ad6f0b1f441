// The folder "Index" beside the executable caches the players' index side
// files; start-up deletes it once the files directly inside it reach 101 MiB.
#pragma once

#include <windows.h>

#include <cstdint>

namespace kestrin {

// Whole MiB above this delete the cache: 105,906,176 bytes and more.
constexpr std::uint64_t kIndexCacheLimitMiB = 100;

constexpr bool IndexCacheTooLarge(std::uint64_t bytes)
{
    return bytes / (1024 * 1024) > kIndexCacheLimitMiB;
}

// The bytes of the files directly inside the folder (sub-folders are neither
// entered nor counted); 0 when it cannot be listed.
std::uint64_t GetDirectorySize(const wchar_t* folder);

// Deletes the folder with everything below it; TRUE only when every part
// went. A junction or other reparse point inside is removed as a link: what
// it points at is never entered.
BOOL DeleteDirectory(const wchar_t* folder);

// Deletes the folder when it is too large; true when it was deleted. A
// folder that is itself a reparse point is left alone.
bool CapIndexCache(const wchar_t* folder);

} // namespace kestrin
