/*
 * Drives the preview strip on two threads. Start creates an auto-reset stop event and launches the
 * worker. The worker hands any side-file index to the thumbnail port, opens the recording and
 * waits for the stop event or the index-done callback. It then copies the index out, closes the
 * port and has the engine decode Count() pictures into OnThumbnailPicture. A redraw thread
 * repaints delivered pictures until Stop, and every posted message carries m_nRun, which Start and
 * Stop both advance.
 */
#include "app/core/slice_up.h"

#include "app/core/ansi_text.h"
#include "app/core/app_messages.h"
#include "app/core/engine_callback.h"
#include "app/core/index_side_io.h"
#include "app/core/playback_arithmetic.h"
#include "platform/scrivel/scrivel.h"

#include <algorithm>

namespace kestrin {

namespace {

enum SliceUpStatus : WPARAM {
    kBuildingIndex = 0,
    kIndexDone = 1,
    kOpenFailed = 3,
    kDecoding = 4,
};

void JoinThread(HANDLE* thread)
{
    // A null handle means there is no thread; clearing it afterwards makes a second join do
    // nothing and lets IsActive report false.
    if (!*thread)
        return;
    WaitForSingleObject(*thread, INFINITE);
    CloseHandle(*thread);
    *thread = nullptr;
}

} // namespace

CSliceUp::CSliceUp(HWND main_window) : m_mainWindow(main_window)
{
}

CSliceUp::~CSliceUp()
{
    Stop();
}

void CSliceUp::SetRecording(const SYSTEMTIME& start, const ui::WideString& path, bool from_vehicle_disk)
{
    m_startTime = start;
    m_path = path;
    m_bFromVehicleDisk = from_vehicle_disk ? 1 : 0;
}

void CSliceUp::SetCount(int count)
{
    // Clamps into 0..16, so 20 becomes 16 and -3 becomes 0, which bounds the copies into the
    // 16-entry arrays.
    m_nCount = std::max(0, std::min(count, kMaxThumbnails));
}

int CSliceUp::Start(int begin_percent, int end_percent, const HWND* windows, std::int64_t begin_time,
                    std::int64_t end_time)
{
    if (m_hSliceThread)
        return 0;
    m_beginPercent = begin_percent;
    m_endPercent = end_percent;
    m_beginTime = begin_time;
    m_endTime = end_time;
    // Known once this run's index is built: a thumbnail chosen before then
    // stands for the start, not for the previous recording's length.
    m_fileTime = 0;
    m_bRunning = 1;
    // A new run number, so status and picture messages of the previous run no longer match
    // IsCurrentRun.
    ++m_nRun;
    std::fill(std::begin(m_targetWnd), std::end(m_targetWnd), nullptr);
    if (windows)
        std::copy(windows, windows + m_nCount, m_targetWnd); // m_nCount is at most 16
    // Auto-reset and unsignalled; Stop signals it to end the worker's wait.
    m_hStopEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    m_hSliceThread = CreateThread(nullptr, 0, &CSliceUp::SliceUpProc, this, 0, nullptr);
    return 1;
}

void CSliceUp::StartPictureThread()
{
    if (!m_hPicThread)
        m_hPicThread = CreateThread(nullptr, 0, &CSliceUp::Picthread1, this, 0, nullptr);
}

void CSliceUp::Stop()
{
    m_bRunning = 0;
    KillTimer(m_mainWindow, IDT_SLICEUP_TIMEOUT);
    if (m_hStopEvent)
        SetEvent(m_hStopEvent);
    // The worker may still be about to wait for the event: close it after.
    JoinThread(&m_hSliceThread);
    if (m_hStopEvent) {
        CloseHandle(m_hStopEvent);
        m_hStopEvent = nullptr;
    }
    JoinThread(&m_hPicThread);
    // Every message of the run is posted by now: none of them is current.
    ++m_nRun;
    // Only the first m_nDelivered records were filled and opened, so only those render windows are
    // closed.
    for (int k = 0; k < m_nDelivered && k < kMaxThumbnails; ++k)
        PLAY_CloseRenderAllWindow(&m_pictures[k]);
    for (int k = 0; k < kMaxThumbnails; ++k) {
        m_pictures[k] = PLAY_RENDER_ALL_PARAM{};
        // Swapping with an empty vector releases the memory, not just the size.
        std::vector<std::uint8_t>().swap(m_pictureData[k]);
    }
    m_nDelivered = 0;
    std::vector<std::uint8_t>().swap(m_pIndex);
}

PLAY_RENDER_ALL_PARAM* CSliceUp::Picture(int k)
{
    return k >= 0 && k < kMaxThumbnails ? &m_pictures[k] : nullptr;
}

std::uint32_t CSliceUp::ThumbSecond(int k) const
{
    return ThumbnailSecond(k, m_nCount, m_beginPercent, m_endPercent, m_fileTime);
}

float CSliceUp::GetThumbFraction(int k)
{
    Stop();
    // Gives the fraction of the recording's length: second 150 of a 600-second file gives 0.25,
    // and the result is 0 when the length never became known.
    return m_fileTime ? static_cast<float>(ThumbSecond(k)) / static_cast<float>(m_fileTime) : 0.0f;
}

std::uint32_t CSliceUp::GetThumbTime(int k, ui::WideString* path)
{
    Stop();
    if (path)
        *path = m_path;
    return ThumbSecond(k);
}

void CSliceUp::Status(WPARAM status)
{
    PostMessageW(m_mainWindow, WM_SLICEUP_STATUS, status, static_cast<LPARAM>(m_nRun.load()));
}

bool CSliceUp::LoadSideFile()
{
    std::vector<std::uint8_t> blob;
    // Hands the side file's index to the port before the open, when the file reads and the engine
    // accepts it; the worker opens the recording whichever way this turns out.
    return ReadIndexBlob(IndexSideFileOf(m_path, m_bFromVehicleDisk != 0), &blob) &&
           PLAY_SetRefValue(PORT_THUMBNAIL, blob.data(), static_cast<std::uint32_t>(blob.size()));
}

DWORD WINAPI CSliceUp::SliceUpProc(void* self)
{
    static_cast<CSliceUp*>(self)->SliceUpThread();
    return 0;
}

void CSliceUp::SliceUpThread()
{
    WriteLogA(0, "", "CSliceUp::SliceUpThread", "start");
    m_ansiPath = WideToAnsi(m_path);
    HANDLE index_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    m_nDelivered = 0;
    m_bBuildingIndex = 1;
    Status(kBuildingIndex);
    PLAY_SetFileRefCallBackEx(PORT_THUMBNAIL, &CSliceUp::OnThumbIndexDone, index_event);
    LoadSideFile();
    // On failure the thread posts kIndexDone then kOpenFailed, clears the index flag and unhooks
    // the callback before ending.
    if (!PLAY_OpenFile(PORT_THUMBNAIL, m_ansiPath.c_str())) {
        WriteLogA(3, "", "CSliceUp::SliceUpThread", "PLAY_OpenFile failed: port--%d, Path--%s",
                  static_cast<int>(PORT_THUMBNAIL), m_ansiPath.c_str());
        Status(kIndexDone);
        Status(kOpenFailed);
        m_bBuildingIndex = 0;
        PLAY_SetFileRefCallBackEx(PORT_THUMBNAIL, nullptr, nullptr);
        CloseHandle(index_event);
        WriteLogA(0, "", "CSliceUp::SliceUpThread", "end");
        return;
    }
    const HANDLE events[2] = {m_hStopEvent, index_event};
    // The stop event wakes it as WAIT_OBJECT_0 and the index event as WAIT_OBJECT_0 + 1; anything
    // but the latter closes the port without decoding.
    const DWORD woke = WaitForMultipleObjects(2, events, FALSE, INFINITE);
    Status(kIndexDone);
    m_bBuildingIndex = 0;
    if (woke != WAIT_OBJECT_0 + 1) {
        PLAY_CloseFile(PORT_THUMBNAIL); // waits for the index thread
    } else {
        m_fileTime = PLAY_GetFileTime(PORT_THUMBNAIL);
        std::uint32_t length = 0;
        // Asked first with a null buffer to learn the size, then again to fill a buffer of that
        // size.
        PLAY_GetRefValue(PORT_THUMBNAIL, nullptr, &length);
        if (m_fileTime && length) {
            m_pIndex.assign(length, 0);
            PLAY_GetRefValue(PORT_THUMBNAIL, m_pIndex.data(), &length);
            PLAY_CloseFile(PORT_THUMBNAIL);
            Status(kDecoding);
            // Each 64-bit time is split into a low unsigned half and a high signed half;
            // 0x100000005 goes as 5 and 1.
            PLAY_PlayAllTime(
                m_ansiPath.c_str(), m_pIndex.data(), static_cast<std::uint32_t>(m_pIndex.size()),
                static_cast<std::uint32_t>(m_beginTime), static_cast<std::int32_t>(m_beginTime >> 32),
                static_cast<std::uint32_t>(m_endTime), static_cast<std::int32_t>(m_endTime >> 32),
                m_targetWnd, m_nCount, &CSliceUp::OnThumbnailPicture, this);
        } else {
            PLAY_CloseFile(PORT_THUMBNAIL);
        }
    }
    // The port is closed, so its index thread can no longer signal the event.
    PLAY_SetFileRefCallBackEx(PORT_THUMBNAIL, nullptr, nullptr);
    CloseHandle(index_event);
    WriteLogA(0, "", "CSliceUp::SliceUpThread", "end");
}

void __stdcall CSliceUp::OnThumbIndexDone(std::uint32_t, void* user, std::uint32_t ready)
{
    // Only a finished index wakes the worker; the event is auto-reset, so one signal ends one
    // wait.
    if (ready)
        SetEvent(static_cast<HANDLE>(user));
}

void __stdcall CSliceUp::OnThumbnailPicture(std::uint32_t, const std::uint8_t* data, std::uint32_t size,
                                            const PLAY_FRAME_INFO* info, std::uint32_t, void* user)
{
    RunCallback(L"CSliceUp::OnThumbnailPicture", [&] {
        auto* self = static_cast<CSliceUp*>(user);
        const int k = self->m_nDelivered;
        // Once Count() pictures have arrived, or when a picture lacks data or frame info, the call
        // returns without touching any record.
        if (k >= self->m_nCount || !data || !info)
            return; // further pictures are not wanted
        PLAY_RENDER_ALL_PARAM& picture = self->m_pictures[k];
        // The record points at the object's own copy of the bytes, which stays until Stop frees
        // it.
        self->m_pictureData[k].assign(data, data + size);
        picture.width = static_cast<std::uint32_t>(info->nWidth);
        picture.height = static_cast<std::uint32_t>(info->nHeight);
        picture.picture = self->m_pictureData[k].data();
        picture.window = self->m_targetWnd[k];
        picture.id = static_cast<std::uint32_t>(k);
        // Raised only after the record is complete, so the redraw loop, which reads this count,
        // never draws a half-filled record.
        self->m_nDelivered = k + 1;
        PostMessageW(self->m_mainWindow, WM_THUMBNAIL_READY, self->m_nRun.load(), k);
    });
}

DWORD WINAPI CSliceUp::Picthread1(void* self)
{
    static_cast<CSliceUp*>(self)->PicthreadLoop();
    return 0;
}

void CSliceUp::PicthreadLoop()
{
    WriteLogA(0, "", "CSliceUp::Picthread1", "start");
    Status(kIndexDone);
    while (m_bRunning) {
        const int drawn = std::min<int>(m_nDelivered, m_nCount);
        for (int k = 0; k < drawn; ++k)
            PLAY_RenderAllWindow(&m_pictures[k]);
        // Repaints every delivered picture about 25 times a second until Stop clears m_bRunning.
        Sleep(40);
    }
    WriteLogA(0, "", "CSliceUp::Picthread1", "end");
}

} // namespace kestrin
