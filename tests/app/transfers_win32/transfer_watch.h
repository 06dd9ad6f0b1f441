// What the transfers' tests watch: the list and end messages the workers'
// callbacks post to this thread's windows, the lists' cells, and the rows of
// the watermark check's detail dialog.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace transfers_test {

struct Posted
{
    HWND window;
    UINT message;
    WPARAM wp;
    LPARAM lp;
};

// Records the device-state, list-progress and transfer-end messages as this
// thread takes them, while it lives.
class PostedWatch
{
  public:
    PostedWatch();
    ~PostedWatch();
    PostedWatch(const PostedWatch&) = delete;
    PostedWatch& operator=(const PostedWatch&) = delete;

    bool TransferDone(int kind) const;
    // The values posted to a list's cell, in order; *list_window the list's dialog.
    std::vector<int> ColumnValues(int row, int column, HWND* list_window = nullptr) const;

    std::vector<Posted> posted;

  private:
    HHOOK hook_;
};

std::wstring ItemText(HWND list, int row, int column);

// Clicks the Detail cell of the check list's row and reads the detail
// dialog's rows ("kind|time"), which it then closes.
std::vector<std::wstring> ReadDetailRows(HWND list, int row);

} // namespace transfers_test
