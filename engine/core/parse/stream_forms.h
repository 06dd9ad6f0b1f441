// The stream forms the engine knows, one row each in one table: the words
// that mark the form, the front parser's code and parser for it, and the
// source format code under which a recording of the form is indexed. Both
// detections, the front parser's and the opening of a recording, take these
// facts from the table and keep their own order and stopping rules.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

// Source format codes: they choose the file operator. Index blobs carry
// them, and the main program keeps those blobs in ".tqi" side files, so
// their values never change.
enum PlayStreamFormat : std::uint32_t {
    kFormatUnknown = 0,
    kFormatNewStream = 1,
    kFormatOldStream = 2,
    kFormatShStream = 3,
    kFormatStandard = 4,
    kFormatTqav = 5,
    kFormatCount = 6,
};

// In the front parser's order of preference.
enum class StreamForm : std::uint8_t {
    kPacket, // 00 00 01 F2 packets
    kAsf,
    kAvi,
    kTqav,
    kNewStream, // the recorder's start-code frames
    kProgram,
    kRawMpeg4,
    kAudio,     // 00 00 01 F0 audio frames, alone
    kOldStream, // "TQPT" blocks: indexed, played through the start codes inside
};

class StreamParser;
struct DetectedForms;

// The last four bytes of a scan as a word, where they start, and the bytes
// behind them.
struct MarkedWord
{
    std::uint32_t word;
    const std::uint8_t* start;
    const std::uint8_t* behind;
    std::size_t remaining;
};

enum class Verdict {
    kNone,
    kCandidate,
    kCandidateEndsScan,
};

struct FormMarks
{
    std::uint32_t words[5];
    std::size_t count;
};

struct StreamFormRow
{
    StreamForm form;
    // TqStreamParser's code; its "none" for a form without a parser.
    std::uint32_t parser_code;
    // kFormatUnknown: the form has no file operator of its own.
    PlayStreamFormat stored_code;
    // The words the opening of a recording looks for.
    FormMarks recording_marks;
    // The words the front parser looks for, and its test of the bytes
    // behind one, which may note facts of the form in `found`.
    FormMarks stream_marks;
    Verdict (*test_in_stream)(const MarkedWord& mark, DetectedForms& found);
    // Over the front parser's buffer; `bytes` is the input the form was
    // found in (none when the parser is made without detection).
    std::unique_ptr<StreamParser> (*make_parser)(std::uint8_t* buffer, const DetectedForms& found,
                                                 const std::uint8_t* bytes, std::size_t count);
};

// Every form, in StreamForm order.
const StreamFormRow* StreamFormRows(std::size_t* count);
const StreamFormRow& StreamFormOf(StreamForm form);
// The forms of the words of one kind of marks: start codes 00 00 01 xx by
// xx, the few other words in a list. The scans look up every word of their
// input here, so the lookup is inline.
class FormMarkIndex
{
  public:
    constexpr FormMarkIndex(const StreamFormRow* rows, std::size_t count, FormMarks StreamFormRow::*marks)
        : rows_(rows), start_codes_(), other_ends_(), others_()
    {
        for (auto& row : start_codes_)
            row = kNoRow;
        for (std::size_t r = 0; r < count; ++r) {
            const FormMarks& m = rows[r].*marks;
            for (std::size_t k = 0; k < m.count; ++k) {
                if (IsStartCode(m.words[k]))
                    start_codes_[m.words[k] & 0xFF] = std::uint8_t(r);
                else
                    others_[other_count_++] = {m.words[k], std::uint8_t(r)},
                    other_ends_[m.words[k] & 0xFF] = true;
            }
        }
    }

    // The form the word marks, or none.
    const StreamFormRow* Find(std::uint32_t word) const
    {
        if (IsStartCode(word))
            return start_codes_[word & 0xFF] == kNoRow ? nullptr : rows_ + start_codes_[word & 0xFF];
        if (!other_ends_[word & 0xFF])
            return nullptr; // the word's last byte ends no other mark: most words end here
        for (std::size_t k = 0; k < other_count_; ++k) {
            if (others_[k].word == word)
                return rows_ + others_[k].row;
        }
        return nullptr;
    }

  private:
    static constexpr std::uint8_t kNoRow = 0xFF;
    struct Other
    {
        std::uint32_t word;
        std::uint8_t row;
    };

    static constexpr bool IsStartCode(std::uint32_t word) { return (word & 0xFFFFFF00u) == 0x00000100u; }

    const StreamFormRow* rows_;
    std::array<std::uint8_t, 256> start_codes_;
    std::array<bool, 256> other_ends_;
    std::array<Other, 8> others_;
    std::size_t other_count_ = 0;
};

// The words the opening of a recording looks for, and those the front
// parser looks for.
const FormMarkIndex& RecordingMarks();
const FormMarkIndex& StreamMarks();

} // namespace engine
