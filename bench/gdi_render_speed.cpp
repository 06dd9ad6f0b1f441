// The GDI render's drawing of one picture, timed in one process and one run
// under Wine: the render as it scaled before (the picture converted to 24-bit
// RGB at its own size, then stretched onto the window by GDI in HALFTONE
// mode) against the render now (scaled and converted in our own code, copied
// 1:1), from CIF and D1 onto 176 x 144, 352 x 288 and 704 x 576 windows,
// beside a 1:1 BitBlt of a bitmap already in the display's format (the floor
// of any drawing). Prints milliseconds per picture and the ratios. A Windows
// program, not a Google Benchmark: what is measured is GDI's, under Wine.
#include "engine/media/gdi_render.h"
#include "engine/media/yuv_to_rgb.h"
#include "tests/engine/media_win32/test_picture.h"
#include "tests/engine/media_win32/test_window.h"

#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

const std::vector<YuvColour> kBars = {{235, 128, 128}, {16, 128, 128}, {81, 90, 240}, {145, 54, 34},
                                      {41, 240, 110},  {81, 90, 240},  {145, 54, 34}, {126, 128, 128}};

double NowMs()
{
    LARGE_INTEGER frequency, count;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Draws until half a second has passed (at least 5 pictures, at most 2000)
// after two pictures that warm the caches; every picture flushed to the
// window before the next.
template <typename Draw> double MsPerPicture(Draw draw)
{
    draw();
    draw();
    GdiFlush();
    int pictures = 0;
    const double start = NowMs();
    double elapsed = 0;
    do {
        draw();
        GdiFlush();
        ++pictures;
        elapsed = NowMs() - start;
    } while (pictures < 5 || (elapsed < 500 && pictures < 2000));
    return elapsed / pictures;
}

// A memory context holding a bitmap in the window's format, kept while it
// is drawn from.
class KeptBitmap
{
  public:
    KeptBitmap(HWND window, int width, int height)
    {
        HDC window_dc = GetDC(window);
        memory_dc_ = CreateCompatibleDC(window_dc);
        bitmap_ = CreateCompatibleBitmap(window_dc, width, height);
        previous_ = SelectObject(memory_dc_, bitmap_);
        ReleaseDC(window, window_dc);
    }
    ~KeptBitmap()
    {
        SelectObject(memory_dc_, previous_);
        DeleteDC(memory_dc_);
        DeleteObject(bitmap_);
    }
    KeptBitmap(const KeptBitmap&) = delete;
    KeptBitmap& operator=(const KeptBitmap&) = delete;

    HDC dc() const { return memory_dc_; }

  private:
    HDC memory_dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

SIZE ClientSize(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

// The render's drawing before: the picture converted to bottom-up 24-bit RGB,
// copied 1:1 into a kept bitmap, then stretched onto the client area.
class HalftoneStretch
{
  public:
    HalftoneStretch(HWND window, const TestPicture& picture)
        : window_(window), picture_(picture), line_bytes_((picture.width * 3 + 3) / 4 * 4),
          rgb_(static_cast<size_t>(line_bytes_) * picture.height),
          surface_(window, picture.width, picture.height)
    {
    }

    void Draw()
    {
        const int width = picture_.width;
        const int height = picture_.height;
        media::ConvertYuv420ToBgr24(picture_.y.data(), picture_.u.data(), picture_.v.data(), width, width / 2,
                                    rgb_.data(), width, -height, line_bytes_);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER),
                          width,
                          height,
                          1,
                          24,
                          BI_RGB,
                          static_cast<DWORD>(line_bytes_ * height),
                          0,
                          0,
                          0,
                          0};
        const SIZE client = ClientSize(window_);
        HDC window_dc = GetDC(window_);
        SetStretchBltMode(surface_.dc(), COLORONCOLOR);
        StretchDIBits(surface_.dc(), 0, 0, width, height, 0, 0, width, height, rgb_.data(), &info,
                      DIB_RGB_COLORS, SRCCOPY);
        SetStretchBltMode(window_dc, HALFTONE);
        StretchBlt(window_dc, 0, 0, client.cx, client.cy, surface_.dc(), 0, 0, width, height, SRCCOPY);
        ReleaseDC(window_, window_dc);
    }

  private:
    HWND window_;
    const TestPicture& picture_;
    int line_bytes_;
    std::vector<uint8_t> rgb_;
    KeptBitmap surface_;
};

// A bitmap of the client size in the display's own format, copied 1:1.
class PlainCopy
{
  public:
    explicit PlainCopy(HWND window)
        : window_(window), client_(ClientSize(window)), surface_(window, client_.cx, client_.cy)
    {
    }

    void Draw()
    {
        HDC window_dc = GetDC(window_);
        BitBlt(window_dc, 0, 0, client_.cx, client_.cy, surface_.dc(), 0, 0, SRCCOPY);
        ReleaseDC(window_, window_dc);
    }

  private:
    HWND window_;
    SIZE client_;
    KeptBitmap surface_;
};

struct Source
{
    const char* name;
    TestPicture picture;
};

} // namespace

int main()
{
    const Source sources[] = {{"CIF", ColourBars(352, 288, kBars)}, {"D1", ColourBars(704, 576, kBars)}};
    const SIZE windows[] = {{176, 144}, {352, 288}, {704, 576}};
    std::printf("ms per picture; ratios: HALFTONE before / render now, render now / 1:1 copy\n");
    std::printf("%-6s %-9s %12s %12s %12s %14s %12s\n", "source", "window", "HALFTONE", "render now",
                "1:1 BitBlt", "before / now", "now / 1:1");
    for (const Source& source : sources) {
        const TestPicture& picture = source.picture;
        for (const SIZE& size : windows) {
            TestWindow window(0, 0, size.cx, size.cy);
            HalftoneStretch before(window.handle(), picture);
            const double before_ms = MsPerPicture([&] { before.Draw(); });
            window.Pump();
            media::GDIRender render;
            render.Init(101, window.handle(), picture.width, picture.height, nullptr);
            const double now_ms = MsPerPicture([&] {
                render.Render(picture.y.data(), picture.u.data(), picture.v.data(), picture.width,
                              picture.height, nullptr);
            });
            window.Pump();
            PlainCopy copy(window.handle());
            const double copy_ms = MsPerPicture([&] { copy.Draw(); });
            window.Pump();
            char window_name[16];
            std::snprintf(window_name, sizeof window_name, "%ldx%ld", size.cx, size.cy);
            std::printf("%-6s %-9s %12.3f %12.3f %12.3f %13.0fx %11.1fx\n", source.name, window_name,
                        before_ms, now_ms, copy_ms, before_ms / now_ms, now_ms / copy_ms);
        }
    }
    return 0;
}
