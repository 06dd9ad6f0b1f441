/*
 * Builds a 4:2:0 picture of vertical bars: each luma sample takes the bar at its column, and each
 * half-size chroma plane takes its value from the even lines and even columns.
 */
#include "test_picture.h"

TestPicture ColourBars(int width, int height, const std::vector<YuvColour>& bars)
{
    TestPicture picture{width, height, std::vector<uint8_t>(width * height),
                        std::vector<uint8_t>(width / 2 * (height / 2)),
                        std::vector<uint8_t>(width / 2 * (height / 2))};
    for (int line = 0; line < height; ++line) {
        for (int x = 0; x < width; ++x) {
            // Bar index is x times bar count over width; with 352 columns and 2 bars, x = 175
            // gives 350 / 352 = 0 and x = 176 gives 1.
            const YuvColour& colour = bars[x * bars.size() / width];
            picture.y[line * width + x] = colour.y;
            if (line % 2 == 0 && x % 2 == 0) {
                picture.u[line / 2 * (width / 2) + x / 2] = colour.u;
                picture.v[line / 2 * (width / 2) + x / 2] = colour.v;
            }
        }
    }
    return picture;
}
