// Parser of streams without frame headers: a bare MPEG-4 elementary stream
// with the device's audio and information frames mixed in, the picture data
// inside the 00 00 01 F2 packets, and AVI files with "01wb" audio chunks.
// A unit runs from one sync word to the next; key frames are known by the
// headers in front of their picture, and each picture is checked against
// the CRC-32 that the stream carries in a user-data block.
#pragma once

#include "engine/core/parse/stream_parser.h"

namespace engine {

class RwStream : public StreamParser
{
  public:
    enum Mode {
        kRaw = 0,
        kPacket = 1, // inside the packet parser, which drives Drop and Keep
        kAvi = 2,
    };

    // template_frame: the picture and audio fields that stand for the stream, or null.
    RwStream(std::uint8_t* buffer, Mode mode, const TQ_FRAME_INFO* template_frame);
    ~RwStream() override;

    bool CheckSync(std::uint32_t) const override { return true; }
    int InputData(std::uint8_t* bytes, int count) override;

    void SetTemplate(const TQ_FRAME_INFO& frame) { template_ = frame; }
    // A copy of the record goes straight to the filled list.
    void PutFilled(const TQ_FRAME_INFO& frame);
    // Unread records, the unit in hand and the held bytes go; a key frame is awaited again.
    void Drop();
    // Unread records go; the unit in hand moves to the buffer start.
    void Keep();

  protected:
    void OnReset(std::uint32_t code) override;

  private:
    std::uint8_t* ReachUnitEnd(int at);
    bool AppendInput(std::uint32_t from, std::uint32_t to);
    void MoveUnitTo(std::uint8_t* to);
    void OnSync(int at, std::uint32_t word);
    void CloseUnit(std::uint8_t* end, std::uint32_t word);
    bool LookBack(const std::uint8_t* end, std::uint32_t* header_length);
    void FillKeyFrame(TQ_FRAME_INFO& frame, const std::uint8_t* headers, std::uint32_t size);
    void FinishUnit(TQ_FRAME_INFO& frame, std::uint32_t size, std::uint8_t byte_after,
                    std::uint32_t next_word);
    void FinishInformation(TQ_FRAME_INFO& frame, std::uint32_t size);
    void FinishAudio(TQ_FRAME_INFO& frame, std::uint32_t size);
    void CheckPicture(TQ_FRAME_INFO& frame, std::uint8_t byte_after, std::uint32_t next_word);
    void StartLeadingUnit(std::uint32_t at);
    void ReleaseUnit();
    void FinishInput();

    const Mode mode_;
    TQ_FRAME_INFO template_;
    bool key_frame_seen_ = false;
    std::uint32_t expected_crc_ = 0;
    std::uint32_t previous_expected_crc_ = 0;
    bool check_failed_ = false;
    std::uint32_t sync_ = 0xFFFFFFFFu;

    // Buffer bytes in use from its start: delivered units, then the unit in hand.
    std::uint32_t used_ = 0;
    // The unit in hand: where it starts (in the buffer or in the input), its
    // record (none before the first sync word), and the sync word it began with.
    bool has_unit_ = false;
    bool unit_in_buffer_ = false;
    std::uint8_t* unit_start_ = nullptr;
    TQ_FRAME_INFO* unit_record_ = nullptr;
    std::uint32_t unit_word_ = 0;

    std::uint8_t* input_ = nullptr;
    std::uint32_t input_size_ = 0;
    // For a unit in the buffer: input bytes before this index are appended.
    std::uint32_t appended_ = 0;
};

} // namespace engine
