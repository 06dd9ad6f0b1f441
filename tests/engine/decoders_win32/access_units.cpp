/*
 * Reads test streams and raw picture files and cuts them into the byte units the decoders receive.
 * One scanner, split, walks the stream for 00 00 01 start codes. h264_access_units opens a unit at
 * each access-unit delimiter, and mpeg4_units opens one at the first start code after a VOP. Bytes
 * before the first start code go into no unit. read_pictures slices a file into back-to-back
 * pictures of width * height * 3 / 2 bytes.
 */
#include "tests/engine/decoders_win32/access_units.h"

#include <fstream>
#include <iterator>

namespace decoder_test {
namespace {

// NAL unit type, compared after masking the code byte with 0x1F.
constexpr uint8_t kH264AccessUnitDelimiter = 9;
constexpr uint8_t kMpeg4Vop = 0xB6;

// Splits before start codes (00 00 01 code) for which startsUnit(code,
// unitHasPicture) holds; pictureCode marks a unit as holding a picture.
template <typename StartsUnit>
std::vector<Bytes> split(const Bytes& stream, StartsUnit startsUnit, uint8_t pictureCode, uint8_t codeMask)
{
    std::vector<Bytes> units;
    // While this equals the stream size, no start code has been seen yet.
    size_t unitStart = stream.size(); // until the first start code
    bool hasPicture = false;
    // The bound keeps the code byte at i + 3 inside the stream.
    for (size_t i = 0; i + 3 < stream.size(); ++i) {
        if (stream[i] != 0 || stream[i + 1] != 0 || stream[i + 2] != 1)
            continue;
        const uint8_t code = stream[i + 3] & codeMask;
        // The first start code always opens the first unit, whatever startsUnit says.
        if (unitStart == stream.size())
            unitStart = i;
        else if (startsUnit(code, hasPicture)) {
            units.emplace_back(stream.begin() + unitStart, stream.begin() + i);
            unitStart = i;
            hasPicture = false;
        }
        // This runs after the split check, so a VOP's start code counts for the unit it opens.
        // With VOL, VOP, VOP, the second VOP closes the first unit and marks the new one. For
        // H.264, 0xFF never equals a masked code.
        hasPicture = hasPicture || code == pictureCode;
    }
    // The last unit runs to the end; a stream without start codes gives no units.
    if (unitStart < stream.size())
        units.emplace_back(stream.begin() + unitStart, stream.end());
    return units;
}

} // namespace

Bytes read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<Bytes> h264_access_units(const Bytes& stream)
{
    return split(
        stream, [](uint8_t code, bool) { return code == kH264AccessUnitDelimiter; }, 0xFF, 0x1F);
}

std::vector<Bytes> mpeg4_units(const Bytes& stream)
{
    return split(
        stream, [](uint8_t, bool hasPicture) { return hasPicture; }, kMpeg4Vop, 0xFF);
}

std::vector<Bytes> read_pictures(const std::string& path, int width, int height)
{
    const Bytes all = read_file(path);
    // For 352 x 288 this is 152064 bytes; a trailing partial picture is dropped.
    const size_t size = static_cast<size_t>(width) * height * 3 / 2;
    std::vector<Bytes> pictures;
    for (size_t offset = 0; offset + size <= all.size(); offset += size)
        pictures.emplace_back(all.begin() + offset, all.begin() + offset + size);
    return pictures;
}

} // namespace decoder_test
