/*
 * Parses the UTF-8 text of a geoset file into a Geoset, which holds the view centre, the zoom and
 * a list of layers with regions, lines and symbols. ParseGeoset splits the text into lines and
 * passes each one to ParseLine. ParseLine reads its line through a LineReader cursor and then
 * either updates the Geoset or fills in a reason. The first bad line stops the parse, and the
 * error names that line's number. Quoted names are decoded into wide text by Wide. Each feature
 * goes into the most recent layer, so a layer line must come before any feature.
 */
#include "platform/mapx/geoset.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace mapx {
namespace {

// UTF-8 to wide text; a malformed byte reads as U+FFFD.
std::wstring Wide(const std::string& text)
{
    std::wstring out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte sets how many continuation bytes follow: 0xxxxxxx has none, 110xxxxx one,
        // 1110xxxx two and 11110xxx three. Any other lead byte gives -1, which marks the sequence
        // as bad.
        int extra = lead < 0x80         ? 0
                    : (lead >> 5) == 6  ? 1
                    : (lead >> 4) == 14 ? 2
                    : (lead >> 3) == 30 ? 3
                                        : -1;
        unsigned long code = extra == 0   ? lead
                             : extra == 1 ? lead & 0x1F
                             : extra == 2 ? lead & 0x0F
                                          : lead & 0x07;
        // The continuation bytes must also lie inside the text, so a sequence cut off at the end
        // of the text becomes U+FFFD.
        bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            // Example: for bytes C3 A9, the lead gives 0x03 with one extra byte, then (0x03 << 6)
            // | 0x29 gives 0xE9.
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(L'\xFFFD');
            // Only the bad lead byte is skipped, so the bytes after it are decoded afresh.
            ++i;
            continue;
        }
        // Where wchar_t has 16 bits, a code point above U+FFFF becomes a surrogate pair. For
        // U+1F600, subtracting 0x10000 gives 0xF600, which yields 0xD83D and then 0xDE00.
        if (sizeof(wchar_t) == 2 && code > 0xFFFF) {
            code -= 0x10000;
            out.push_back(static_cast<wchar_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<wchar_t>(code));
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

class LineReader
{
  public:
    // The reader keeps a reference to the line, so the line must outlive the reader; at_ is the
    // read position.
    explicit LineReader(const std::string& line) : line_(line) {}

    bool AtEnd()
    {
        SkipSpaces();
        return at_ >= line_.size();
    }
    std::string Word()
    {
        SkipSpaces();
        const std::size_t from = at_;
        // A word stops at whitespace or a comma, so "1,2" gives "1" and leaves the comma for
        // Points. The word may be empty.
        while (at_ < line_.size() && !std::isspace(static_cast<unsigned char>(line_[at_])) &&
               line_[at_] != ',')
            ++at_;
        return line_.substr(from, at_ - from);
    }
    bool Quoted(std::wstring* text)
    {
        SkipSpaces();
        if (at_ >= line_.size() || line_[at_] != '"')
            return false;
        std::string bytes;
        // A doubled quote inside the name adds one quote. If the line ends before the closing
        // quote, the call returns false.
        for (++at_; at_ < line_.size(); ++at_) {
            if (line_[at_] != '"') {
                bytes.push_back(line_[at_]);
            } else if (at_ + 1 < line_.size() && line_[at_ + 1] == '"') {
                bytes.push_back('"');
                ++at_;
            } else {
                ++at_;
                *text = Wide(bytes);
                return true;
            }
        }
        return false;
    }
    bool Number(double* value)
    {
        const std::string word = Word();
        if (word.empty())
            return false;
        char* end = nullptr;
        *value = std::strtod(word.c_str(), &end);
        // strtod must consume the whole word, so a word like "12abc" fails even though it starts
        // with a number.
        return end == word.c_str() + word.size();
    }
    bool Point(MapPoint* point) { return Number(&point->x) && Number(&point->y); }
    // Points separated by commas up to the end of the line.
    bool Points(std::vector<MapPoint>* points)
    {
        do {
            MapPoint point;
            if (!Point(&point))
                return false;
            points->push_back(point);
            SkipSpaces();
        } while (at_ < line_.size() && line_[at_++] == ',');
        return AtEnd();
    }

  private:
    void SkipSpaces()
    {
        while (at_ < line_.size() && std::isspace(static_cast<unsigned char>(line_[at_])))
            ++at_;
    }
    const std::string& line_;
    std::size_t at_ = 0;
};

bool ParseLine(const std::string& line, Geoset* geoset, std::string* reason)
{
    LineReader reader(line);
    // AtEnd is tested first, so find_first_not_of is only reached when some character is left and
    // cannot return npos here. Blank lines, and lines whose first character after spaces, tabs or
    // carriage returns is '#', are skipped.
    if (reader.AtEnd() || line[line.find_first_not_of(" \t\r")] == '#')
        return true;
    const std::string keyword = reader.Word();
    if (keyword == "centre") {
        if (!reader.Point(&geoset->centre) || !reader.AtEnd())
            return *reason = "centre needs x and y", false;
        return true;
    }
    if (keyword == "zoom") {
        // The test !(zoom > 0) also rejects NaN as well as zero and negative widths.
        if (!reader.Number(&geoset->zoom) || !reader.AtEnd() || !(geoset->zoom > 0))
            return *reason = "zoom needs a width above 0", false;
        return true;
    }
    if (keyword == "layer") {
        std::wstring name, field;
        // A layer line must be a quoted name, the word key, a quoted field and nothing after them.
        if (!reader.Quoted(&name) || reader.Word() != "key" || !reader.Quoted(&field) || !reader.AtEnd())
            return *reason = "layer needs \"name\" key \"field\"", false;
        geoset->layers.emplace_back(name, field);
        return true;
    }
    FeatureData feature;
    if (keyword == "symbol")
        feature.type = kSymbolFeature;
    else if (keyword == "line")
        feature.type = kLineFeature;
    else if (keyword == "region")
        feature.type = kRegionFeature;
    else
        return *reason = "unknown keyword '" + keyword + "'", false;
    // A feature goes into the last layer, so at least one layer must be declared above it.
    if (geoset->layers.empty())
        return *reason = keyword + " before any layer", false;
    if (!reader.Quoted(&feature.key_value))
        return *reason = keyword + " needs a quoted name", false;
    if (feature.type == kSymbolFeature) {
        if (!reader.Point(&feature.point) || !reader.AtEnd())
            return *reason = "symbol needs x and y", false;
    } else {
        std::vector<MapPoint> points;
        // A line needs at least 2 points and a region at least 3. The points are stored as one
        // part.
        const std::size_t least = feature.type == kLineFeature ? 2 : 3;
        if (!reader.Points(&points) || points.size() < least)
            return *reason = keyword + " needs at least " + std::to_string(least) + " points \"x y, x y\"",
                   false;
        feature.parts.push_back(points);
    }
    geoset->layers.back().Add(feature);
    return true;
}

} // namespace

bool ParseGeoset(const std::string& text, Geoset* geoset, std::string* error)
{
    *geoset = Geoset{};
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::string reason;
        if (!ParseLine(line, geoset, &reason)) {
            *error = "line " + std::to_string(number) + ": " + reason;
            return false;
        }
    }
    // A text that is empty or holds only comments parses line by line but is still refused here.
    if (geoset->layers.empty()) {
        *error = "no layer";
        return false;
    }
    return true;
}

} // namespace mapx
