// The map window on the screen, normal and maximised: the web map fills the
// space between the caption and the button strip, the Clear-path button
// sits 110 pixels from the right edge. The pictures are saved to look at.
#include "map_journal.h"
#include "window_capture.h"

namespace map_window_test {
namespace {

using main_window_test::Pump;

// The web map's land colour, drawn by the control itself.
constexpr COLORREF kLand = RGB(236, 240, 226);

RECT ChildRect(HWND parent, int id)
{
    RECT r{};
    GetWindowRect(GetDlgItem(parent, id), &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

class MapScreenTest : public MapWindowTest
{
  protected:
    // Checks the layout of the client size and saves the picture.
    void CheckLayout(const wchar_t* name)
    {
        HWND map = LiveMap();
        RECT client{};
        GetClientRect(map, &client);
        const int cx = client.right, cy = client.bottom;
        const RECT web = ChildRect(map, 1003);
        EXPECT_EQ(2, web.left);
        EXPECT_EQ(29, web.top);
        EXPECT_EQ(cx - 2, web.right);
        EXPECT_EQ(cy - 2 - 34, web.bottom);
        const RECT button = ChildRect(map, 1032);
        EXPECT_EQ(cx - 110, button.left);
        EXPECT_EQ(cy - 2 - 29, button.top);
        EXPECT_EQ(90, button.right - button.left);
        const RECT car = ChildRect(map, 1147), follow = ChildRect(map, 1148);
        EXPECT_EQ(button.top, car.top);
        EXPECT_EQ(car.right, follow.left);

        const capture_test::WindowPicture picture(map);
        picture.SaveBmp(std::wstring(L"" KESTRIN_SCREENSHOT_DIR) + L"\\" + name + L".bmp");
        // The map is drawn over its whole place, not over the caption or
        // the strip below it.
        EXPECT_EQ(kLand, picture.At(web.left + 1, web.top + 40));
        EXPECT_EQ(kLand, picture.At(web.right - 2, web.bottom - 2));
        EXPECT_NE(kLand, picture.At(web.left + 1, web.top - 3));
        EXPECT_NE(kLand, picture.At(web.left + 1, web.bottom + 3));
        // The button draws its skin over the strip's background.
        const COLORREF strip = picture.At(cx - 5, button.top + 12);
        EXPECT_LT(picture.Count(button, strip), 90 * 24 / 4);
    }
};

TEST_F(MapScreenTest, NormalAndMaximisedLayout)
{
    OpenWithMaps(1);
    HWND map = LiveMap();
    SetWindowPos(map, HWND_TOP, 40, 40, 480, 360, SWP_SHOWWINDOW);
    ShowWindow(map, SW_SHOW);
    Pump(300);
    CheckLayout(L"map_window_normal");

    ShowWindow(map, SW_MAXIMIZE);
    Pump(300);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT client{};
    GetClientRect(map, &client);
    EXPECT_EQ(work.right - work.left, client.right);
    CheckLayout(L"map_window_maximised");
}

} // namespace
} // namespace map_window_test
