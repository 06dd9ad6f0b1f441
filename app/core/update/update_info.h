// The update description ("version.xml"): the version, its date, the change
// notes of one language and the installer's address, with an optional
// SHA-256 digest of the installer.
#pragma once

#include "platform/ui/wide_string.h"

#include <cstddef>
#include <vector>

namespace kestrin {

struct UpdateInfo
{
    ui::WideString version;
    ui::WideString date;
    std::vector<ui::WideString> items;
    ui::WideString appPath;
    // Set when the description names a digest; it may still be malformed.
    bool hasSha256 = false;
    ui::WideString sha256;
};

// The description that matters is `downloaded` when bNewer is set.
struct UpdateInfoPair
{
    UpdateInfo downloaded;
    UpdateInfo current;
    int bNewer = 0;

    const UpdateInfo& Chosen() const { return bNewer ? downloaded : current; }
};

// Parses the UTF-8 bytes of a description; the notes are those of the
// language (1 English, otherwise Chinese). False when the XML does not parse.
bool ParseUpdateInfo(UpdateInfo& info, const void* data, std::size_t size, int language);

// Servers rely on the plain text order of versions: case-insensitive,
// character by character, so 1.10 is not newer than 1.9.
bool IsNewerVersionText(const ui::WideString& downloaded, const ui::WideString& current);

} // namespace kestrin
