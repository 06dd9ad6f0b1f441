/*
 * Tests the picture pop-up helpers. It checks the four rows' table (control ids, icon bitmap,
 * label key and value slot), how the engine's four picture values are reordered into rows, and
 * where LayOutPicturePopUp places each row's label, icon, slider and value and the reset button
 * for a given pop-up size and icon size.
 */
#include "app/dialogs/video_property_layout.h"

#include <gtest/gtest.h>

namespace {

using namespace kestrin;

TEST(PicturePopUp, RowsAreBrightnessContrastHueSaturation)
{
    const auto& rows = PictureRows();
    const PictureRow expected[] = {
        {1117, 1121, 1125, 294, L"Lum", kBrightness},
        {1118, 1122, 1126, 292, L"Contrast", kContrast},
        {1119, 1123, 1127, 291, L"Chroma", kHue},
        {1120, 1124, 1128, 295, L"Saturation", kSaturation},
    };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].label_id, expected[r].label_id) << r;
        EXPECT_EQ(rows[r].value_id, expected[r].value_id) << r;
        EXPECT_EQ(rows[r].slider_id, expected[r].slider_id) << r;
        EXPECT_EQ(rows[r].icon_bitmap, expected[r].icon_bitmap) << r;
        EXPECT_STREQ(rows[r].label_key, expected[r].label_key) << r;
        EXPECT_EQ(rows[r].value, expected[r].value) << r;
    }
}

TEST(PicturePopUp, TheEnginesSaturationAndHueLandOnTheirOwnRows)
{
    // The engine's order: brightness, contrast, saturation, hue.
    const std::array<int, 4> shown = PictureRowValues(10, 20, 30, 40);
    EXPECT_EQ(shown[0], 10);
    EXPECT_EQ(shown[1], 20);
    EXPECT_EQ(shown[2], 40) << "the third row is hue";
    EXPECT_EQ(shown[3], 30) << "the fourth row is saturation";
}

TEST(PicturePopUp, TheDefaultSizeWith22PixelIconsGivesTheKnownPlaces)
{
    // For 280 × 150 with 22-pixel icons, the rows are 25 pixels apart from 13 down: row 2's top is
    // 13 + 50 = 63. Labels and values sit 3 pixels lower, to line up with the sliders.
    const PicturePopUpLayout layout = LayOutPicturePopUp(280, 150, 22, 22);
    for (int r = 0; r < 4; ++r) {
        const PictureRowPlace& row = layout.rows[static_cast<std::size_t>(r)];
        const int y = 13 + 25 * r;
        EXPECT_EQ(row.label.x, 9);
        EXPECT_EQ(row.label.y, y + 3);
        EXPECT_EQ(row.label.width, 60);
        // The pieces of a row are laid out left to right. The icon starts where the 60-pixel label
        // ends (9 + 60 = 69). The slider starts at 69 + 22 + 5 = 96, and the value starts 5 pixels
        // after the slider's right edge (246 + 5 = 251).
        EXPECT_EQ(row.icon.x, 69);
        EXPECT_EQ(row.icon.y, y);
        EXPECT_EQ(row.slider.x, 96) << r;
        EXPECT_EQ(row.slider.Right(), 246) << r;
        EXPECT_EQ(row.slider.y, y);
        EXPECT_EQ(row.slider.height, 19);
        EXPECT_EQ(row.value.x, 251);
        EXPECT_EQ(row.value.y, y + 3);
    }
    // The reset button's right edge, 176 + 70 = 246, lines up with the sliders' right edge.
    EXPECT_EQ(layout.reset.x, 176);
    EXPECT_EQ(layout.reset.y, 116);
    EXPECT_EQ(layout.reset.width, 70);
    EXPECT_EQ(layout.reset.height, 24);
}

TEST(PicturePopUp, WithoutIconsTheRowsCloseUpAndStayCentred)
{
    // Without the 22-pixel icon the rows are 22 narrower and are centred again, losing 11 on each
    // side. Labels move to 9 + 11 = 20, and sliders start at 20 + 60 + 5 = 85. The reset button's
    // right edge moves to 246 − 11 = 235.
    const PicturePopUpLayout layout = LayOutPicturePopUp(280, 150, 0, 0);
    EXPECT_EQ(layout.rows[0].label.x, 20);
    EXPECT_EQ(layout.rows[0].slider.x, 85);
    EXPECT_EQ(layout.reset.x, 235 - 70);
}

} // namespace
