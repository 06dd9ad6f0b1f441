/*
 * Parses the city table into three maps that share one key per line. LoadTable splits each line
 * into fields and gets the key from KeyOf, which prints both coordinates in millionths with
 * Millionths and reads the digits back with ReadInteger.
 */
#include "app/dialogs/map_track/city_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kestrin {

namespace {

// Millionths cut toward zero into 32 bits; values beyond clamp.
std::int32_t Millionths(double degrees)
{
    const double value = std::trunc(degrees * 1000000.0);
    // NaN becomes 0, so it packs as the digit 0.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// A sign and digits up to the first other character; false on overflow.
bool ReadInteger(const char* text, std::int64_t* out)
{
    bool negative = false;
    if (*text == '-' || *text == '+')
        negative = *text++ == '-';
    // Accumulate toward the negative side, which holds one more value.
    std::int64_t value = 0;
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    for (; *text >= '0' && *text <= '9'; ++text) {
        const int digit = *text - '0';
        // Stops before value * 10 - digit would fall below the 64-bit minimum.
        if (value < (kMin + digit) / 10)
            return false;
        value = value * 10 - digit;
    }
    if (!negative) {
        // A positive value equal to the minimum's magnitude has no positive 64-bit form.
        if (value == kMin)
            return false;
        value = -value;
    }
    *out = value;
    return true;
}

double Number(const std::string& field)
{
    // atof stops at the first character it cannot use, so a trailing carriage return is ignored
    // and text with no number reads as 0.
    return std::atof(field.c_str());
}

} // namespace

bool CGMapErrorCorrectCity::KeyOf(double first, double second, Key* key)
{
    char text[32];
    // Example: 1.5 and 2.25 print as "15000002250000" and read back as 15000002250000; two
    // ten-digit values make 20 digits, which overflow, so the line is dropped.
    std::snprintf(text, sizeof text, "%ld%ld", static_cast<long>(Millionths(first)),
                  static_cast<long>(Millionths(second)));
    return ReadInteger(text, key);
}

void CGMapErrorCorrectCity::LoadTable(const char* data, std::size_t size)
{
    std::string fields[6];
    std::size_t field = 0, start = 0;
    auto cut = [&](std::size_t end) { return std::string(data + start, std::min(end - start, kFieldLimit)); };
    for (std::size_t at = 0; at < size; ++at) {
        if (data[at] == ',') {
            // Commas past the fifth only move start, so field 5 holds the text after the last
            // comma, cut to kFieldLimit characters.
            if (field < 5)
                fields[field++] = cut(at);
            start = at + 1;
        } else if (data[at] == '\n') {
            fields[5] = cut(at);
            Key key;
            // A line whose key overflows adds nothing to any of the three maps.
            if (KeyOf(Number(fields[2]), Number(fields[3]), &key)) {
                m_correctionByKey[key] = {Number(fields[4]), Number(fields[5])};
                m_nameByKey[key] = fields[1];
                m_pointByKey[key] = {Number(fields[2]), Number(fields[3])};
            }
            field = 0;
            start = at + 1;
        }
    }
}

} // namespace kestrin
