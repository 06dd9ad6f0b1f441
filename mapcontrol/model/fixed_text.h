// A text kept in a fixed wide-character field: what the host hands in is cut
// to the field's capacity less the terminator, and ends at its first NUL as
// a C string would.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon {

template <std::size_t Capacity> class FixedText
{
    static_assert(Capacity > 0, "a field holds at least its terminator");

  public:
    FixedText() = default;
    explicit FixedText(std::wstring_view text) { Assign(text); }

    void Assign(std::wstring_view text)
    {
        text = text.substr(0, text.find(L'\0'));
        text_.assign(text.substr(0, Capacity - 1));
    }
    const std::wstring& Text() const { return text_; }

  private:
    std::wstring text_;
};

} // namespace quillon
