// TqPlayGraph: the pipeline of one playing port. The port's player thread
// hands it chunks of stream bytes; the graph detects the stream form once,
// takes frame records from the front parser, checks their check values,
// sends data frames to the callbacks, decodes pictures and sounds, post-
// processes pictures (deinterlace, comb filter, glyph rows, mask) and either
// queues them in its frame scheduler, which paces them out to the frame sink,
// or hands them to the sink at once (no-render mode). Graphs are expensive
// and live in the process-wide PlayGraphPool.
#pragma once

#include "engine/base/auto_lock.h"
#include "engine/core/export/avi_writer.h"
#include "engine/core/parse/frame_info.h"
#include "engine/core/pacing/frame_record.h"
#include "engine/core/pacing/frame_sink.h"
#include "engine/base/play_callbacks.h"
#include "engine/core/graph/play_graph_clock.h"
#include "engine/core/graph/play_graph_overlay.h"
#include "engine/core/parse/tq_stream_parser.h"
#include "engine/core/pacing/tq_video_render.h"
#include "engine/core/pacing/video_timer.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace media {
class H264VideoDecoder;
class IDecode;
class Mpeg4Decoder;
class TqAudioDecoder;
} // namespace media

namespace engine {

class PortContext;

enum GraphStreamMode : std::uint32_t {
    kGraphFile = 0,
    kGraphStreamLikeFile = 1,
    kGraphRealTime = 2,
};

enum GraphResetLevel : int {
    kResetAll = 0,
    kResetVideoQueue = 1,
    kResetFastReturn = 2,
    kResetStreamParser = 3,
};

struct GraphOpenParams
{
    // The port the graph plays for; it outlives the graph's use.
    PortContext* context = nullptr;
    FrameSink* sink = nullptr;
    // Pictures in the video queue: 5 for file sources, else the port's setting.
    std::uint32_t display_buffer_depth = 15;
    GraphStreamMode stream_mode = kGraphFile;
    std::uint32_t spare = 0;
    std::uint8_t no_render = 0;
    HWND window = nullptr; // handed to the MPEG-4 decoder
};

class TqPlayGraph
{
  public:
    static constexpr int kBackwardKeyFrameDone = 3;

    explicit TqPlayGraph(std::shared_ptr<CVideoTimerPool> timer_pool);
    virtual ~TqPlayGraph();
    TqPlayGraph(const TqPlayGraph&) = delete;
    TqPlayGraph& operator=(const TqPlayGraph&) = delete;

    // 0; -1, with nothing changed, while a tick or the audio thread of an
    // earlier play is still inside its sink.
    int Open(const GraphOpenParams& params);
    int start();
    int Pause();
    // -1 in no-render mode.
    int StepOne();
    void reset(int level);
    // 0; -1 when a tick or the audio thread stayed inside the sink past its
    // bound (it calls nothing more once out).
    int stop();
    // Frees this play's state and forgets its sink and every callback, so
    // that the graph can go back to its pool. False while a tick or the
    // audio thread is still inside the sink: the frame queues it reads are
    // then kept, and a later Close finishes.
    bool Close();

    // 0, or kBackwardKeyFrameDone after one key frame in backward I-frame play.
    int ParseAndDispatch(std::uint8_t* bytes, int count);
    // 0, or -1 (no free buffer, no decoder, the picture refused by the queue).
    int DecodeFrame(TQ_FRAME_INFO* frame);
    // 1 when a picture block's check values hold.
    int VerifyFrame(const TQ_FRAME_INFO& frame) const;
    // The stored-size picture in place: deinterlace or comb filter, glyph rows, mask.
    std::uint8_t* PostProcess(std::uint8_t* picture);

    int SetSpeed(std::uint32_t speed_value);
    // False above 250; 0 ends the fixed rate.
    bool SetFixedRate(std::uint32_t rate);
    int GetDisplayRate();
    int GetFrameRate() const { return static_cast<int>(frame_rate_); }
    // -1 (count 0) in no-render mode.
    int GetQueuedPictures(std::uint32_t* count);
    std::uint32_t GetPlayedTime() const;
    void GetPictureTime(GraphCalendarTime* time) const;
    void QueryCurrentTime(GraphCalendarTime* time);
    // Seconds since 1970 of the picture last shown (the key frame's time plus
    // the pictures since it, for the new device stream).
    std::uint32_t GetShownTime() const;
    // The last picture shown from the video queue, or null; it stays only
    // while the delivery lock is held: read it inside UseLastPicture.
    std::uint8_t* GetLastPicture();
    // A caller's redraw or copy of the last picture (TqVideoRender::UseLastPicture).
    template <typename Use> bool UseLastPicture(Use use) { return render_.UseLastPicture(use); }
    // The picture decoded outside the video queue (no-render mode, silent
    // positioning), or none before the first one.
    const std::uint8_t* GetCapturePicture() const;
    std::uint8_t* RefreshPicture(std::uint32_t* width, std::uint32_t* height);
    std::uint64_t GetPlayedBytes() const { return played_bytes_; }
    void SetPlayedBytes(std::uint64_t bytes) { played_bytes_ = bytes; }

    void SetOutputEnabled(int enabled);
    void SetVideoEnabled(int enabled) { video_enabled_ = enabled; }
    void SetAudioEnabled(int enabled) { audio_enabled_ = enabled; }
    void SetIFramePlay(std::uint8_t on);
    void SetBackIFramePlay(std::uint8_t on);

    void SetWaterMarkCallBack(PlayWaterMarkCallBack callback, void* user);
    void SetWaterMarkCallBackEx(PlayWaterMarkCallBackEx callback, void* user);
    void SetGPSCallBack(PlayGPSCallBack callback, void* user);
    void SetITSCallBack(PlayITSCallBack callback, void* user);
    int SetVideoInfoCallBack(PlayVideoInfoCallBack callback, void* user);

    // The AVI writer: while it writes, the frames it takes are not shown.
    void SetAviFileNameCallBack(PlayAviFileNameCallBack callback, void* user);
    // False for a size the encoder cannot take.
    bool SetAviResize(std::uint32_t width, std::uint32_t height);
    // 1, or 0 when the encoder library is missing or the file cannot be made.
    int OpenAvi(const char* path);
    bool WriteAviRaw(const std::uint8_t* data, std::uint32_t size, const TQ_FRAME_INFO& frame);
    bool WriteAviEncoded(const std::uint8_t* data, std::uint32_t size, const TQ_FRAME_INFO& frame);
    // False when a write of this conversion failed.
    bool StopAvi();
    // A raw data record starts: StopAvi no longer reports an earlier failure.
    void ForgetAviFailure();

    std::uint32_t Port() const { return port_; }
    GraphStreamMode StreamMode() const { return stream_mode_; }

  private:
    enum class Dispatch {
        kNext,
        kStop,
        kBackwardKeyFrameDone,
    };

    // Parse loop steps.
    Dispatch DispatchFrame(TQ_FRAME_INFO& frame);
    bool DispatchDataCallbacks(const TQ_FRAME_INFO& frame, std::uint32_t local_time);
    void CheckFrameValues(TQ_FRAME_INFO& frame, std::uint32_t local_time);
    void ReportPlayedTimeToWaterMark();
    void SelectDecoder(std::uint32_t encode_type);
    // False when the video queue could not take the new picture size.
    bool AcceptKeyFrame(const TQ_FRAME_INFO& frame);
    bool ApplyPictureSize(std::uint32_t width, std::uint32_t height);
    void WaitForQueuedPictures();
    // After the decoder's new-size answer: its size becomes the stored one.
    bool AdoptDecodedSize();
    void ReportMpeg4WaterMark();

    // Decoding.
    int DecodeSilently(TQ_FRAME_INFO& frame);
    int DecodeVideo(TQ_FRAME_INFO& frame);
    int DecodeAudio(TQ_FRAME_INFO& frame);
    int RunDecoder(TQ_FRAME_INFO& frame, std::uint8_t* out, std::int32_t param4, std::int32_t param5);
    // False with the result DecodeFrame gives when no buffer comes.
    bool TakeOutputBuffer(std::uint8_t** buffer, int* result);
    int QueuePicture(std::uint8_t* picture, const TQ_FRAME_INFO& frame);
    void QueueSound(std::uint8_t* sound, std::uint32_t size, const TQ_FRAME_INFO& frame);
    void TrimLiveSound();
    void NotifyDemux(const TQ_FRAME_INFO& frame);
    void PaceAfterPicture();
    void SendEmptyPicture(std::uint8_t check_failed);
    void Deliver(std::uint8_t* data, std::uint32_t size, std::uint32_t kind, std::uint32_t a, std::uint32_t b,
                 std::uint8_t check_failed);

    void ApplyLiveRate();

    // Picture buffers.
    std::uint8_t* PictureBuffer();
    std::uint8_t* MakePictureBuffer();
    std::uint64_t PictureBytes() const { return std::uint64_t(width_) * height_ * 3 / 2; }
    void Deinterlace(std::uint8_t* picture);
    void ReleaseDeinterlacer();

    bool render_mode() const { return !no_render_; }
    AviGraphPicture AviPicture() const;

    TqVideoRender render_;
    AviWriter avi_;
    std::unique_ptr<media::H264VideoDecoder> h264_;
    std::unique_ptr<media::Mpeg4Decoder> mpeg4_;
    std::unique_ptr<media::TqAudioDecoder> audio_decoder_;
    std::unique_ptr<TqStreamParser> parser_;
    FrameRecord picture_record_;
    std::unique_ptr<std::uint8_t[]> watermark_scratch_;
    std::unique_ptr<std::uint8_t[]> sound_buffer_;
    CriticalSection rate_lock_;

    // Binding.
    PortContext* context_ = nullptr;
    std::uint32_t port_ = 0;
    FrameSink* sink_ = nullptr;
    GraphStreamMode stream_mode_ = kGraphFile;
    std::uint8_t no_render_ = 0;

    // Decoders.
    media::IDecode* decoder_ = nullptr;
    std::uint32_t encode_type_ = 0;
    std::uint32_t decoder_param_ = 0;

    // Picture.
    std::uint32_t width_ = 288;
    std::uint32_t height_ = 352;
    // The size the last key frame's picture item gave.
    std::uint32_t item_width_ = 0;
    std::uint32_t item_height_ = 0;
    std::unique_ptr<std::uint8_t[]> picture_buffer_;
    std::uint64_t picture_buffer_bytes_ = 0;
    std::unique_ptr<std::uint8_t[]> work_buffer_;
    void* deinterlacer_ = nullptr;
    std::uint32_t deinterlace_mode_ = 0;
    std::uint32_t last_picture_time_ = 0;

    // Rates.
    std::uint32_t frame_rate_ = 25;
    std::uint32_t speed_value_ = 25;
    std::uint32_t live_rate_value_ = 25;
    std::uint32_t fixed_rate_ = 0;

    // Flags, written by control calls and read by the player thread.
    std::atomic<int> run_{1};
    std::atomic<int> paused_{0};
    std::atomic<int> step_{0};
    std::atomic<int> output_enabled_{1};
    std::atomic<int> video_enabled_{1};
    std::atomic<int> audio_enabled_{0};
    int have_picture_ = 0;
    int size_known_ = 0;
    int first_picture_delivered_ = 0;
    std::atomic<std::uint8_t> iframe_play_{0};
    std::atomic<std::uint8_t> back_iframe_play_{0};

    // Timing.
    std::uint64_t first_time_ = 0;
    std::uint64_t key_frame_time_ = 0;
    std::uint32_t p_count_ = 0;
    std::uint32_t last_frame_number_ = 0;
    KeyFrameCopy key_frame_;
    std::atomic<std::uint64_t> played_bytes_{0};
    std::uint32_t audio_trim_counter_ = 0;

    // Data-frame callbacks.
    std::atomic<PlayWaterMarkCallBack> watermark_{nullptr};
    void* watermark_user_ = nullptr;
    std::atomic<PlayWaterMarkCallBackEx> watermark_ex_{nullptr};
    void* watermark_ex_user_ = nullptr;
    std::atomic<PlayGPSCallBack> gps_{nullptr};
    void* gps_user_ = nullptr;
    std::atomic<PlayITSCallBack> its_{nullptr};
    void* its_user_ = nullptr;

    // Overlays.
    GlyphRow glyph_rows_[2];
    MaskRect mask_;
};

} // namespace engine
