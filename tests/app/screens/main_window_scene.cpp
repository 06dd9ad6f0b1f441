// The main window after its first search of a disk image of four channels
// (recordings too short to be kept, so no pane plays): the grid beside the
// file list, under the title bar, with the play bar and time line below; the
// play bar's buttons in their two groups, its separators and the cut button
// at its right edge; the title bar's tools, caption buttons and caps.
// Then the find tool under the pointer with its tooltip. Then the file list
// filled with eight recordings of four channels, four starting at 10:00:00
// and four at 10:05:00, in the two group colours above its bar, and
// scrolled to its last columns.
#include "app/core/language.h"
#include "app/core/main_window/kestrin_dlg.h"
#include "app/dialogs/file_list_dlg.h"
#include "disk_recording.h"
#include "diskaccess/dornick_api.h"
#include "platform/ui/control_host.h"
#include "scenes.h"

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

namespace screens {
namespace {

constexpr COLORREF kPanel = RGB(30, 40, 50);
constexpr COLORREF kIdlePane = RGB(16, 16, 20);
constexpr DWORD kSceneBoundMs = 90000;

// The scene ends with a failure instead of hanging behind a modal box.
DWORD WINAPI Watchdog(void*)
{
    Sleep(kSceneBoundMs);
    std::fprintf(stderr, "the main window scene did not end in time\n");
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return 0;
}

POINT ClientPoint(HWND window, int x, int y)
{
    POINT p{x, y};
    ClientToScreen(window, &p);
    return p;
}

// Normal bitmaps of the buttons from the left, 42 pixels apart in two groups.
void PlayBarProbes(Phases& phases, HWND bar)
{
    const int first_group[] = {319, 311, 188, 212, 216, 224, 228, 204, 192, 208};
    const int second_group[] = {302, 196, 307, 220};
    for (int k = 0; k < 10; ++k)
        phases.Skin("button-" + std::to_string(k), ScreenPoint(bar, 10 + 42 * k + 2, 4), first_group[k],
                    true);
    for (int k = 0; k < 4; ++k)
        phases.Skin("button-" + std::to_string(10 + k), ScreenPoint(bar, 442 + 42 * k + 2, 4),
                    second_group[k], true);
    phases.Varied("play-glyph",
                  RECT{ScreenPoint(bar, 178, 2).x, ScreenPoint(bar, 178, 2).y, ScreenPoint(bar, 208, 32).x,
                       ScreenPoint(bar, 208, 32).y},
                  2);
    phases.Skin("bar-background", ScreenPoint(bar, 45, 25), 133, false);
    for (int x : {430, 610}) {
        phases.Skin("separator-" + std::to_string(x), ScreenPoint(bar, x, 10), 270, true);
        phases.Colour("separator-light-" + std::to_string(x), ScreenPoint(bar, x + 1, 10),
                      RGB(0x5D, 0x6A, 0x7A));
    }
    RECT client;
    GetClientRect(bar, &client);
    phases.Skin("cut", ScreenPoint(bar, client.right - 59 + 2, 4), 200, true);
    phases.Skin("left-of-cut", ScreenPoint(bar, client.right - 61, 25), 133, false);
}

// Normal bitmaps of the tools from x 160, 55 pixels apart, and the caption
// buttons from the right end; the caps and the background between.
void TitleBarProbes(Phases& phases, HWND bar)
{
    const struct
    {
        int x, bitmap;
    } tools[] = {{160, 172}, {215, 180}, {270, 168}, {325, 164}, {380, 160}, {435, 156}, {490, 298}};
    for (const auto& tool : tools) {
        phases.Skin("tool-" + std::to_string(tool.x), ScreenPoint(bar, tool.x + 2, 2), tool.bitmap, true);
        phases.Varied("tool-glyph-" + std::to_string(tool.x),
                      RECT{ScreenPoint(bar, tool.x, 0).x, ScreenPoint(bar, tool.x, 0).y,
                           ScreenPoint(bar, tool.x + 45, 41).x, ScreenPoint(bar, tool.x + 45, 41).y},
                      2);
    }
    RECT client;
    GetClientRect(bar, &client);
    const int w = client.right;
    phases.Skin("close", ScreenPoint(bar, w - 32 + 2, 2), 139, true);
    phases.Skin("maximize", ScreenPoint(bar, w - 62 + 2, 2), 284, true);
    phases.Skin("minimize", ScreenPoint(bar, w - 92 + 2, 2), 144, true);
    phases.Skin("right-cap", ScreenPoint(bar, w - 50, 35), 132, false);
    phases.Skin("left-cap", ScreenPoint(bar, 20, 5), 131, true);
    phases.Skin("left-inset", ScreenPoint(bar, 155, 35), 149, false);
    phases.Skin("background", ScreenPoint(bar, 700, 35), 129, false);
}

// The screen rectangle of this thread's visible tooltip; empty when none shows.
BOOL CALLBACK FindShownTip(HWND window, LPARAM lp)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (std::wstring(name) != L"tooltips_class32" || !IsWindowVisible(window))
        return TRUE;
    GetWindowRect(window, reinterpret_cast<RECT*>(lp));
    return FALSE;
}

// Writes the screen's pixels over the rectangle, as the system draws them,
// to a 24-bit BMP file; the number of colours found there.
int SaveScreenBitmap(const RECT& r, const char* path)
{
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    const int stride = (width * 3 + 3) & ~3;
    std::set<std::uint32_t> colours;
    const auto* row = static_cast<const std::uint8_t*>(bits);
    for (int y = 0; y < height; ++y, row += stride)
        for (int x = 0; x < width; ++x)
            colours.insert(row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(stride * height);
    if (FILE* out = std::fopen(path, "wb")) {
        std::fwrite(&file, sizeof file, 1, out);
        std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out);
        std::fwrite(bits, static_cast<std::size_t>(stride * height), 1, out);
        std::fclose(out);
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return static_cast<int>(colours.size());
}

// Eight recordings of four channels, 15 minutes from 10:00:00 and 10:05:00,
// of four types.
kestrin::RecordList EightRecordings()
{
    kestrin::RecordList records;
    for (int minute : {0, 5})
        for (int channel = 0; channel < 4; ++channel) {
            kestrin::_REC_CORE_INFO record;
            record.channel = channel;
            record.start = ui::DateTimeValue(2026, 2, 5, 10, minute, 0);
            record.end = ui::DateTimeValue(2026, 2, 5, 10, minute + 15, 0);
            record.size = 7340032;
            record.name.Format(L"xxx_ch%d_2026.02.05.10.%02d.00_2026.02.05.10.%02d.00_%c_FF.tqv", channel + 1,
                               minute, minute + 15, L"RMAC"[channel]);
            record.path =
                L"/mnt/idea0/2026-02-05/00" + std::to_wstring(channel + 1) + L"/" + record.name.str();
            records.push_back(record);
        }
    return records;
}

// Rows 23 high under a 23-high header; the bar's buttons side by side.
void FileListProbes(Phases& phases, kestrin::CFileListDlg& list)
{
    for (int row : {0, 3})
        phases.Colour("first-group-row-" + std::to_string(row),
                      ScreenPoint(list.m_list, 250, 23 * (row + 1) + 11), RGB(200, 220, 255));
    for (int row : {4, 7})
        phases.Colour("second-group-row-" + std::to_string(row),
                      ScreenPoint(list.m_list, 250, 23 * (row + 1) + 11), RGB(250, 250, 250));
    phases.Colour("below-the-rows", ScreenPoint(list.m_list, 250, 23 * 9 + 30), kPanel);
    RECT find, back_up;
    GetWindowRect(list.m_twoBtnDlg.m_btnFind, &find);
    GetWindowRect(list.m_twoBtnDlg.m_btnBackUp, &back_up);
    phases.Skin("find-button", POINT{find.left + 3, find.top + 3}, 237, true);
    phases.Skin("back-up-button", POINT{back_up.left + 3, back_up.top + 3}, 233, true);
    phases.Varied("find-text", RECT{find.left + 20, find.top + 4, find.right - 5, find.bottom - 4}, 2);
    phases.Skin("bar-background", ScreenPoint(list.m_twoBtnDlg, 3, 30), 133, false);
}

} // namespace

int MainWindowScene(Phases& phases, const char* image)
{
    std::string error;
    if (!WriteDiskWithRecording(KESTRIN_HARNESS_STREAM, image, &error, 4)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    DC_InitDisk(); // the library scanned the drives before the image was there
    HANDLE watchdog = CreateThread(nullptr, 0, &Watchdog, nullptr, 0, nullptr);
    if (FAILED(ui::InitControlHosting()))
        return 2;
    kestrin::SetCurrentLanguage(kestrin::kLanguageEnglish);
    int failures = 0;
    {
        kestrin::CKestrinDlg dialog;
        if (!dialog.Create(nullptr)) {
            std::fprintf(stderr, "the main window was not created\n");
            return 2;
        }
        dialog.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        dialog.ShowWindow(SW_SHOW);
        Pump(1200);
        using Panel = kestrin::CKestrinDlg::Panel;
        HWND main = dialog.Handle();
        HWND title_bar = dialog.PanelWindow(Panel::kTitleBar);
        TitleBarProbes(phases, title_bar);
        phases.Colour("file-list", ClientPoint(main, 170, 400), kPanel);
        PlayBarProbes(phases, dialog.PanelWindow(Panel::kPlayBar));
        // The time line's empty track, right of the thumb at 0.
        phases.Skin("time-line", ClientPoint(main, 700, 740), 239, false);
        phases.Colour("gap-left-of-grid", ClientPoint(main, 341, 300), RGB(0, 0, 0));
        RECT grid;
        GetWindowRect(dialog.PanelWindow(Panel::kVideoGroup), &grid);
        phases.Varied("grid", grid, 4);
        // With no status text, nothing covers the bottom panes above the play bar.
        for (int x : {260, 458, 660})
            phases.Colour("bottom-pane-at-" + std::to_string(x), POINT{grid.left + x, grid.bottom - 8},
                          kIdlePane);
        if (!phases.Shoot())
            ++failures;

        const POINT find = ScreenPoint(title_bar, 215 + 22, 20);
        SetCursorPos(find.x, find.y);
        Pump(1500);
        phases.Skin("find-hover", ScreenPoint(title_bar, 215 + 2, 2), 181, true);
        RECT tip{};
        EnumThreadWindows(GetCurrentThreadId(), &FindShownTip, reinterpret_cast<LPARAM>(&tip));
        if (IsRectEmpty(&tip)) {
            std::fprintf(stderr, "no tooltip shows over the find tool\n");
            ++failures;
        } else {
            // Wine's X driver shows a tooltip as a black box on the display,
            // so its pixels are read from the system's own screen.
            const std::string file = std::string(image) + "-tooltip.bmp";
            const int colours = SaveScreenBitmap(tip, file.c_str());
            if (colours < 2) {
                std::fprintf(stderr, "the find tool's tooltip shows %d colours\n", colours);
                ++failures;
            }
        }
        if (!phases.Shoot())
            ++failures;

        auto* list = dynamic_cast<kestrin::CFileListDlg*>(
            ui::Window::FromHandle(dialog.PanelWindow(Panel::kFileList)));
        list->SetListData(EightRecordings());
        list->UpdateWindow();
        Pump(200);
        FileListProbes(phases, *list);
        if (!phases.Shoot())
            ++failures;
        // The columns right of the times: size, name and type.
        list->m_list.SendMessage(LVM_SCROLL, 300, 0);
        list->m_list.UpdateWindow();
        Pump(200);
        RECT rows;
        GetWindowRect(list->m_list, &rows);
        phases.Varied("scrolled-rows", RECT{rows.left, rows.top + 30, rows.right, rows.top + 200}, 4);
        if (!phases.Shoot())
            ++failures;
        dialog.SendMessage(WM_CLOSE);
        dialog.DestroyWindow();
    }
    ui::EndControlHosting();
    TerminateThread(watchdog, 0);
    CloseHandle(watchdog);
    return failures ? 1 : 0;
}

} // namespace screens
