#include "app/core/index_side_file.h"

namespace kestrin {

namespace {

constexpr int kExtensionLength = 4; // ".tqv"
constexpr std::uint64_t kIndexPartLength = 20; // the header and each entry
// A recording runs two hours at most, at up to 100 frames a second, and
// its index has at most one entry per frame. A bigger side file is damaged
// or planted: read whole, it could exhaust the memory.
constexpr std::uint64_t kLargestIndexEntries = 2 * 3600 * 100;

bool IsPlainName(const ui::WideString& name)
{
    return !name.IsEmpty() && name.Find(L'\\') < 0 && name.Find(L'/') < 0 && name.Find(L':') < 0 &&
           name.Find(L"..") < 0;
}

} // namespace

ui::WideString IndexSidePath(const ui::WideString& recording, bool from_vehicle_disk,
                             const ui::WideString& index_folder)
{
    if (!from_vehicle_disk) {
        if (recording.GetLength() <= kExtensionLength)
            return ui::WideString();
        return recording.Left(recording.GetLength() - kExtensionLength) + L".tqi";
    }
    const ui::WideString file = recording.Mid(recording.ReverseFind(L'/') + 1);
    if (file.GetLength() <= kExtensionLength)
        return ui::WideString();
    const ui::WideString name = file.Left(file.GetLength() - kExtensionLength);
    if (!IsPlainName(name))
        return ui::WideString();
    return index_folder + name + L".tqi";
}

bool IsIndexBlobLength(std::uint64_t length)
{
    return length >= 2 * kIndexPartLength && length % kIndexPartLength == 0 &&
           length <= kIndexPartLength * (1 + kLargestIndexEntries);
}

} // namespace kestrin
