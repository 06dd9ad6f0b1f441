// One part of a link line: its shown text, its link text (empty for plain
// text), the size of the shown text in the line's normal font and its
// left edge in each layout.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace quillon {

class CTextFrame
{
  public:
    CTextFrame(std::wstring shown, std::wstring link) : shown_(std::move(shown)), link_(std::move(link)) {}

    const std::wstring& Shown() const { return shown_; }
    const std::wstring& Link() const { return link_; }
    bool IsLink() const { return !link_.empty(); }
    SIZE Size() const { return size_; }
    int Left() const { return offsets_.empty() ? 0 : offsets_.front(); }

    void Measure(SIZE size) { size_ = size; }
    void ClearOffsets() { offsets_.clear(); }
    void AddOffset(int x) { offsets_.push_back(x); }

  private:
    std::wstring shown_;
    std::wstring link_;
    SIZE size_{0, 0};
    std::vector<int> offsets_;
};

} // namespace quillon
