// The lists the library hands out own their records: freeing one deletes
// every record, then the list, and forgets it.
#pragma once

namespace dornick {

template <typename List> void FreeList(List*& list)
{
    if (list == nullptr)
        return;
    for (auto* record : *list)
        delete record;
    delete list;
    list = nullptr;
}

} // namespace dornick
