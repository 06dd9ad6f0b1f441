/*
 * Splits the host's comma lists and reads decimal numbers from wide text without locale or
 * exceptions. ScanDecimal copies the recognised number into ASCII for std::from_chars and records
 * its sign and the power of ten of its first significant digit. ReadDecimal uses that power to
 * choose infinity or 0 when the value lies beyond a double. ParsePointList applies both to
 * "longitude-latitude" items.
 */
#include "mapcontrol/model/point_list_text.h"

#include <charconv>
#include <limits>
#include <string>

namespace quillon {
namespace {

bool IsBlank(wchar_t c)
{
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Scans [sign] digits [. digits] [e [sign] digits] from the start of text
// into ASCII; the exponent counts only with a digit after it.
struct DecimalScan
{
    std::string ascii;
    bool negative = false;
    bool has_digits = false;
    long leading_power = 0; // power of ten of the first significant digit
};

std::size_t ScanDigits(std::wstring_view text, std::size_t at, DecimalScan* scan, long* count)
{
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        scan->ascii += static_cast<char>(text[at]);
        ++*count;
    }
    return at;
}

DecimalScan ScanDecimal(std::wstring_view text)
{
    DecimalScan scan;
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    if (at < text.size() && (text[at] == L'+' || text[at] == L'-'))
        scan.negative = text[at++] == L'-';
    long integer_digits = 0, fraction_digits = 0;
    const std::size_t integer_start = at;
    at = ScanDigits(text, at, &scan, &integer_digits);
    if (at < text.size() && text[at] == L'.') {
        scan.ascii += '.';
        at = ScanDigits(text, at + 1, &scan, &fraction_digits);
    }
    scan.has_digits = integer_digits + fraction_digits > 0;
    if (!scan.has_digits)
        return scan;
    // The first significant digit's place, for the answer when the value
    // lies beyond a double.
    long place = integer_digits - 1;
    // Each leading zero lowers the place: "0.003" starts at 0 and ends at -3, while "250" stays at
    // 2.
    for (std::size_t i = integer_start; i < at; ++i) {
        if (text[i] == L'.')
            continue;
        if (text[i] != L'0')
            break;
        --place;
    }
    std::size_t exponent_at = at;
    if (exponent_at < text.size() && (text[exponent_at] == L'e' || text[exponent_at] == L'E')) {
        std::size_t digit_at = exponent_at + 1;
        bool negative_exponent = false;
        if (digit_at < text.size() && (text[digit_at] == L'+' || text[digit_at] == L'-'))
            negative_exponent = text[digit_at++] == L'-';
        // Without a digit after it, the "e" and its sign are left out of ascii, so "2e+" reads as
        // 2.
        if (digit_at < text.size() && IsDigit(text[digit_at])) {
            long exponent = 0;
            std::string digits;
            for (; digit_at < text.size() && IsDigit(text[digit_at]); ++digit_at) {
                digits += static_cast<char>(text[digit_at]);
                // Growth stops near 10^9 so the long cannot overflow; every digit still goes into
                // ascii.
                if (exponent < 100000000)
                    exponent = exponent * 10 + (text[digit_at] - L'0');
            }
            scan.ascii += negative_exponent ? "e-" : "e";
            scan.ascii += digits;
            // "1.5e400" gives place 400, and "0.2e-400" gives -401.
            place += negative_exponent ? -exponent : exponent;
        }
    }
    scan.leading_power = place;
    return scan;
}

} // namespace

std::vector<std::wstring_view> CommaItems(std::wstring_view text)
{
    std::vector<std::wstring_view> items;
    // Each item is the text before a comma, so "a,,b" gives "a" and "" and drops "b". The views
    // point into text, which must outlive them.
    for (std::size_t comma = text.find(L','); comma != std::wstring_view::npos; comma = text.find(L',')) {
        items.push_back(text.substr(0, comma));
        text.remove_prefix(comma + 1);
    }
    return items;
}

double ReadDecimal(std::wstring_view text)
{
    const DecimalScan scan = ScanDecimal(text);
    if (!scan.has_digits)
        return 0;
    double value = 0;
    const char* begin = scan.ascii.data();
    const std::from_chars_result read = std::from_chars(begin, begin + scan.ascii.size(), value);
    // from_chars leaves value untouched when out of range. A leading power above 0 means too large
    // (infinity); otherwise the value is too small (0).
    if (read.ec == std::errc::result_out_of_range)
        value = scan.leading_power > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return scan.negative ? -value : value;
}

std::vector<LngLat> ParsePointList(std::wstring_view text, MinusSearch search)
{
    std::vector<LngLat> points;
    const std::size_t from = search == MinusSearch::FromSecondCharacter ? 1 : 0;
    for (std::wstring_view item : CommaItems(text)) {
        // With FromSecondCharacter, "-73.5-40.7" splits at the second minus into -73.5 and 40.7.
        const std::size_t minus = item.find(L'-', from);
        if (minus == std::wstring_view::npos)
            points.push_back({0, ReadDecimal(item)});
        else
            points.push_back({ReadDecimal(item.substr(0, minus)), ReadDecimal(item.substr(minus + 1))});
    }
    return points;
}

} // namespace quillon
