// The preview strip: one recording's key-frame index is built (or loaded
// from its side file) on port 154, the engine decodes one picture at each
// of N evenly spread key frames of a time window, and picture k is drawn
// into pane k until the strip stops.
#pragma once

#include "engine/core/api/play_api.h"
#include "platform/ui/wide_string.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrin {

constexpr std::uint32_t PORT_THUMBNAIL = 154;
constexpr int kMaxThumbnails = 16;

class CSliceUp
{
  public:
    // main_window receives the strip's status and picture messages and
    // owns the time-out timer.
    explicit CSliceUp(HWND main_window);
    ~CSliceUp();
    CSliceUp(const CSliceUp&) = delete;
    CSliceUp& operator=(const CSliceUp&) = delete;

    void SetRecording(const SYSTEMTIME& start, const ui::WideString& path, bool from_vehicle_disk);
    // The main window's pane count, kept within 0..16.
    void SetCount(int count);
    int Count() const { return m_nCount; }
    bool FromVehicleDisk() const { return m_bFromVehicleDisk != 0; }

    // 0 when the worker already runs; windows holds Count() pane windows.
    int Start(int begin_percent, int end_percent, const HWND* windows, std::int64_t begin_time,
              std::int64_t end_time);
    void Stop();
    // Starts the redraw thread once every picture has arrived.
    void StartPictureThread();
    // Either thread runs: the grid shows thumbnails.
    bool IsActive() const { return m_hSliceThread || m_hPicThread; }
    // The strip's messages carry the run that posted them; those of a run
    // that has been stopped since start nothing.
    bool IsCurrentRun(unsigned run) const { return run == m_nRun; }
    unsigned CurrentRun() const { return m_nRun; }

    int Delivered() const { return m_nDelivered; }
    // The render record of picture k (0..15), for the main window to open
    // its output.
    PLAY_RENDER_ALL_PARAM* Picture(int k);

    // Both stop the strip first.
    float GetThumbFraction(int k);
    std::uint32_t GetThumbTime(int k, ui::WideString* path);

  private:
    static DWORD WINAPI SliceUpProc(void* self);
    static DWORD WINAPI Picthread1(void* self);
    void SliceUpThread();
    void PicthreadLoop();
    void Status(WPARAM status);
    bool LoadSideFile();
    std::uint32_t ThumbSecond(int k) const;
    static void __stdcall OnThumbIndexDone(std::uint32_t port, void* user, std::uint32_t ready);
    static void __stdcall OnThumbnailPicture(std::uint32_t port, const std::uint8_t* data, std::uint32_t size,
                                             const PLAY_FRAME_INFO* info, std::uint32_t reserved, void* user);

    HWND m_mainWindow;
    std::atomic<unsigned> m_nRun{0};
    std::atomic<int> m_nDelivered{0};
    PLAY_RENDER_ALL_PARAM m_pictures[kMaxThumbnails] = {};
    std::vector<std::uint8_t> m_pictureData[kMaxThumbnails];
    HWND m_targetWnd[kMaxThumbnails] = {};
    int m_nCount = 0;
    std::atomic<int> m_bRunning{0};
    std::atomic<int> m_bBuildingIndex{0};
    int m_bFromVehicleDisk = 0;
    std::vector<std::uint8_t> m_pIndex;
    std::uint32_t m_fileTime = 0;
    std::string m_ansiPath;
    SYSTEMTIME m_startTime = {};
    ui::WideString m_path;
    int m_beginPercent = 0, m_endPercent = 0;
    std::int64_t m_beginTime = 0, m_endTime = 0;
    HANDLE m_hPicThread = nullptr;
    HANDLE m_hSliceThread = nullptr;
    HANDLE m_hStopEvent = nullptr;
};

} // namespace kestrin
