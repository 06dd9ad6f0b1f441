// CPortCallbacks: a port's table of callbacks, with the rules by which they
// are set, armed and fired. It outlives a port's files and streams: a
// function set once stays in force until it is replaced.
#pragma once

#include "engine/base/auto_lock.h"
#include "engine/base/play_callbacks.h"

#include <atomic>
#include <cstdint>

namespace engine {

enum CallbackKind : std::uint32_t {
    CB_DECODE = 0,
    CB_DISPLAY = 1,
    CB_DRAW = 2,
    CB_FILE_REF = 3,
    CB_SOURCE_BUFFER = 4,
    CB_AUDIO = 5,
    CB_VERIFY = 6,
    CB_ENC_TYPE_CHANGE = 7,
    CB_FILE_END = 8,
    CB_DEMUX = 9,
    CB_KIND_COUNT = 10,
};

// A file-end call as the end was decided; it is made later, on a thread of
// its own.
struct FileEndCall
{
    PlayFileEndCallBack fn = nullptr;
    void* user = nullptr;
    std::uint32_t port = 0;
};

class CPortCallbacks
{
  public:
    explicit CPortCallbacks(std::uint32_t port) : port_(port) {}
    CPortCallbacks(const CPortCallbacks&) = delete;
    CPortCallbacks& operator=(const CPortCallbacks&) = delete;

    // A null decode function clears the flag whatever `enabled` says.
    void SetDecode(PlayDecCallBack fn, void* user, bool enabled);
    void SetDisplay(PlayDisplayCallBack fn, void* user);
    void SetDraw(PlayDrawCallBack fn, void* user);
    void SetAudio(PlayAudioCallBack fn, void* user);
    void SetEncTypeChange(PlayEncTypeChangeCallBack fn, void* user);
    void SetFileEnd(PlayFileEndCallBack fn, void* user);
    void SetDemux(PlayDemuxCallBack fn, void* user);
    // A non-null function sets the file-ref flag; a null one leaves it.
    void SetFileRef(PlayFileRefCallBack fn, void* user);
    void SetFileRefEx(PlayFileRefCallBackEx fn, void* user);
    // Does not touch the armed flag.
    void SetSourceBuffer(std::uint32_t threshold, PlaySourceBufCallBack fn, void* user);
    void SetVerify(std::uint32_t value1, std::uint32_t value2, PlayVerifyCallBack fn, void* user);

    // 1 when the source-buffer callback had fired and is armed again, else 0.
    int ResetSourceBufFlag();

    bool IsEnabled(std::uint32_t kind) const { return kind < CB_KIND_COUNT && enabled_[kind].load() != 0; }

    // Each firing reads the function and its user value once and calls that
    // copy; 1 when a function was called, 0 when there was none.
    int FireDecode(const std::uint8_t* data, std::uint32_t size, const PLAY_FRAME_INFO* info);
    int FireDisplay(const std::uint8_t* picture, std::uint32_t size, std::uint32_t width,
                    std::uint32_t height, std::uint32_t played_ms);
    int FireDraw(HDC dc);
    int FireAudio(const std::uint8_t* pcm, std::uint32_t size, std::uint32_t played_ms,
                  std::uint32_t bits_per_sample);
    int FireEncTypeChange();
    // The file-end function with its user value now; no function when none
    // is set.
    FileEndCall TakeFileEnd();
    int FireDemux(const std::uint8_t* frame, std::uint32_t length, const PLAY_DEMUX_INFO* info);
    // The Ex function takes precedence over the plain one, which is called
    // only for a built index (index_ready 1).
    int FireFileRef(std::uint32_t index_ready);
    // Fires once when `remaining` has fallen to the threshold while armed.
    int FireSourceBufferIfLow(std::uint32_t remaining);

  private:
    // A function with the user value it was set with: set and taken as one,
    // under a lock that is never held while the function runs.
    template <typename Fn> class Slot
    {
      public:
        struct Pair
        {
            Fn fn = nullptr;
            void* user = nullptr;
        };

        void Set(Fn fn, void* user)
        {
            CAutoLock hold(lock_);
            pair_ = Pair{fn, user};
        }
        // The function to call and its user value; fn null for none.
        Pair Take() const
        {
            CAutoLock hold(lock_);
            return pair_;
        }

      private:
        mutable CriticalSection lock_;
        Pair pair_;
    };

    void SetEnabled(CallbackKind kind, bool on) { enabled_[kind].store(on ? 1u : 0u); }

    const std::uint32_t port_;
    std::atomic<std::uint32_t> enabled_[CB_KIND_COUNT] = {};
    std::atomic<std::uint32_t> source_buffer_armed_{1};
    std::atomic<std::uint32_t> source_buffer_threshold_{0};
    std::atomic<std::uint32_t> verify_value1_{0};
    std::atomic<std::uint32_t> verify_value2_{0};

    Slot<PlayDecCallBack> decode_;
    Slot<PlayDisplayCallBack> display_;
    Slot<PlayDrawCallBack> draw_;
    Slot<PlayFileRefCallBack> file_ref_;
    Slot<PlayFileRefCallBackEx> file_ref_ex_;
    Slot<PlaySourceBufCallBack> source_buffer_;
    Slot<PlayAudioCallBack> audio_;
    Slot<PlayVerifyCallBack> verify_;
    Slot<PlayEncTypeChangeCallBack> enc_type_change_;
    Slot<PlayFileEndCallBack> file_end_;
    Slot<PlayDemuxCallBack> demux_;
};

} // namespace engine
