// The main program's text type: a wide string with printf-style Format.
// Formats follow the Windows convention on every platform: %s and %c take
// wide text, %S, %hs, %C and %hc narrow text.
#pragma once

#include <cstdarg>
#include <string>

namespace ui {

// The format with its arguments; empty when the format is malformed.
std::wstring FormatWideV(const wchar_t* format, std::va_list args);

class WideString
{
  public:
    WideString() = default;
    WideString(const wchar_t* text) : text_(text ? text : L"") {}
    WideString(const wchar_t* text, int length) : text_(text, static_cast<std::size_t>(length)) {}
    WideString(std::wstring text) : text_(std::move(text)) {}

    void Format(const wchar_t* format, ...);
    void AppendFormat(const wchar_t* format, ...);

    int GetLength() const { return static_cast<int>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }
    void Empty() { text_.clear(); }
    const wchar_t* c_str() const { return text_.c_str(); }
    operator const wchar_t*() const { return text_.c_str(); }
    const std::wstring& str() const { return text_; }
    wchar_t operator[](int i) const { return text_[static_cast<std::size_t>(i)]; }

    // Counts are clamped to the text, as the class library's string does.
    WideString Left(int count) const;
    WideString Mid(int first, int count = -1) const;
    WideString Right(int count) const;
    // -1 when not found.
    int Find(const wchar_t* part, int start = 0) const;
    int Find(wchar_t c, int start = 0) const;
    int ReverseFind(wchar_t c) const;
    // The number of replacements.
    int Replace(const wchar_t* old_part, const wchar_t* new_part);
    // Spaces, tabs and line ends at both ends.
    WideString& Trim();

    WideString& operator+=(const WideString& other)
    {
        text_ += other.text_;
        return *this;
    }
    friend WideString operator+(WideString a, const WideString& b) { return a += b; }
    friend bool operator==(const WideString& a, const WideString& b) { return a.text_ == b.text_; }
    friend bool operator!=(const WideString& a, const WideString& b) { return a.text_ != b.text_; }
    friend bool operator<(const WideString& a, const WideString& b) { return a.text_ < b.text_; }

  private:
    std::wstring text_;
};

} // namespace ui
