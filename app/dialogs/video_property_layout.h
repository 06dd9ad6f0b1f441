// The picture pop-up's arithmetic: its rows in order, the engine's colour
// values put on their rows, and where each row's parts stand.
#pragma once

#include <array>
#include <cstdint>

namespace kestrin {

constexpr int kPictureRows = 4;
constexpr int kPictureValueMax = 128;
constexpr int kPictureNeutral = 64;

// A row's picture value, the first argument of the main window's colour call.
enum PictureValue : int {
    kBrightness = 0,
    kContrast = 1,
    kHue = 2,
    kSaturation = 3,
};

struct PictureRow
{
    unsigned label_id, value_id, slider_id, icon_bitmap;
    const wchar_t* label_key;
    PictureValue value;
};

// Brightness, contrast, hue, saturation: the rows top to bottom.
const std::array<PictureRow, kPictureRows>& PictureRows();

// The engine answers brightness, contrast, saturation, hue; the rows show
// brightness, contrast, hue, saturation.
std::array<int, kPictureRows> PictureRowValues(std::uint32_t brightness, std::uint32_t contrast,
                                               std::uint32_t saturation, std::uint32_t hue);

struct Box
{
    int x, y, width, height;
    int Right() const { return x + width; }
};

struct PictureRowPlace
{
    Box label, icon, slider, value;
};

struct PicturePopUpLayout
{
    std::array<PictureRowPlace, kPictureRows> rows;
    Box reset;
};

// Rows centred in a client area of width x height with icons of icon_width x
// icon_height.
PicturePopUpLayout LayOutPicturePopUp(int width, int height, int icon_width, int icon_height);

} // namespace kestrin
