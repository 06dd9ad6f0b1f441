// 4:2:0 test pictures built from (Y, U, V) values.
#pragma once

#include <cstdint>
#include <vector>

struct YuvColour
{
    uint8_t y, u, v;
};

struct TestPicture
{
    int width, height;
    std::vector<uint8_t> y, u, v;
};

// Vertical bars, left to right, of equal width when the width splits into
// bars of an even pixel count.
TestPicture ColourBars(int width, int height, const std::vector<YuvColour>& bars);
