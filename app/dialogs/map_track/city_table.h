// The web map's city table, "map\G-Map\City.dat": one line per city,
//   <ignored>,<name>,<coordinate 1>,<coordinate 2>,<value 1>,<value 2>LF
// keyed by the two coordinates in millionths, written one after the other
// as decimal digits and read back as one signed 64-bit number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace kestrin {

class CGMapErrorCorrectCity
{
  public:
    using Key = std::int64_t;
    using Pair = std::pair<double, double>;
    static constexpr std::size_t kFieldLimit = 259;

    virtual ~CGMapErrorCorrectCity() = default;

    // Fills the maps from the file's bytes; a later line with the same key
    // overwrites an earlier one. Bytes after the last line feed are ignored.
    void LoadTable(const char* data, std::size_t size);

    const std::map<Key, Pair>& CorrectionByKey() const { return m_correctionByKey; }
    const std::map<Key, std::string>& NameByKey() const { return m_nameByKey; }
    const std::map<Key, Pair>& PointByKey() const { return m_pointByKey; }

    // The key of a line's two coordinates; false when the digits of both do
    // not fit 64 bits.
    static bool KeyOf(double first, double second, Key* key);

  private:
    std::map<Key, Pair> m_correctionByKey;
    std::map<Key, std::string> m_nameByKey;
    std::map<Key, Pair> m_pointByKey;
};

} // namespace kestrin
