/*
 * Checks the table of stream forms against golden rows kept in this file. For each form it checks
 * the row's parser code and stored source code, the parser that the row's factory builds from a
 * sample stream, how source detection opens that sample, and the file operator made from the
 * stored code. A second test passes every mark word of every row through the recording-mark and
 * stream-mark lookups. Each word must find its own row, and a set of other words must find none. A
 * third test pins two words that only the stream-mark lookup knows.
 */
#include "engine/core/parse/stream_forms.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/parse/asf_stream.h"
#include "engine/core/parse/format_detection.h"
#include "engine/core/parse/new_stream.h"
#include "engine/core/parse/ps_stream.h"
#include "engine/core/parse/rw_stream.h"
#include "engine/core/parse/sh_stream.h"
#include "engine/core/parse/tq_std_stream.h"
#include "engine/core/source/new_stream_file_operator.h"
#include "engine/core/source/old_stream_file_operator.h"
#include "engine/core/source/sh_stream_file_operator.h"
#include "engine/core/source/source_detection.h"
#include "engine/core/source/tq_std_file_operator.h"
#include "tools/mkstream/container_writer.h"
#include "tools/mkstream/device_writer.h"
#include "tools/mkstream/mpeg4_writer.h"
#include "tools/mkstream/tqav_writer.h"

namespace engine {
namespace {

using mkstream::Bytes;

// Returns true when the dynamic type of made is Wanted or derives from it. A null pointer gives
// false, so a factory that returns nothing fails the is_parser check. Its instantiations are
// stored as function pointers in the case table.
template <typename Wanted, typename Base> bool Is(const Base* made)
{
    return dynamic_cast<const Wanted*>(made) != nullptr;
}

// Three sample pictures written as a raw MPEG-4 stream. Both the AVI case, which wraps them in a
// file, and the raw MPEG-4 case use it.
Bytes Mpeg4()
{
    return mkstream::RawMpeg4Stream(mkstream::SamplePictures(3, 200), {});
}

// How the opening of a recording takes each form: under its code, as an
// AVI file with its own index, or not at all.
enum class Opening { kByCode, kAsAvi, kNotAlone };

// One golden row per form. A null is_parser goes with an empty stream, and a null is_operator
// means MakeFileOperator must return null for stored_code.
struct FormCase
{
    StreamForm form;
    const char* name;
    Bytes stream; // empty: no stream is recognised as this form
    // Golden codes: the front parser's, and the source format code that
    // index blobs and ".tqi" side files store.
    std::uint32_t parser_code;
    std::uint32_t stored_code;
    Opening opening;
    bool (*is_parser)(const StreamParser*);
    bool (*is_operator)(const IFileOperator*);
};

// Builds the rows once, on the first call, as a function-local static, and reports their number
// through count. Row order is free, because the test looks each form up with StreamFormOf.
const FormCase* FormCases(std::size_t* count)
{
    static const FormCase cases[] = {
        {StreamForm::kPacket, "packet stream", mkstream::PacketStream(mkstream::Payload(3000, 1), {}), 5, 3,
         Opening::kByCode, Is<ShStream>, Is<ShStreamFileOpr>},
        {StreamForm::kAsf, "ASF",
         [] {
             // The ASF sample is a header followed by one packet that carries a 100-byte payload.
             Bytes out = mkstream::AsfHeader(2000, 1, 2);
             mkstream::PutBytes(out, mkstream::AsfPacket(2000, {{1, mkstream::Payload(100, 1)}}));
             return out;
         }(),
         9, 4, Opening::kByCode, Is<ASFStream>, Is<StandardStreamFirOpr>},
        {StreamForm::kAvi, "AVI", mkstream::AviFile({}, {{false, Mpeg4()}}), 1, 0, Opening::kAsAvi,
         Is<RwStream>, nullptr},
        {StreamForm::kTqav, "TQAV", mkstream::TqavSampleStream(2), 8, 5, Opening::kByCode, Is<TqStdStream>,
         Is<TQSTDStreamFileOpr>},
        {StreamForm::kNewStream, "new stream", mkstream::NewSampleStream(2), 4, 1, Opening::kByCode,
         Is<NewStream>, Is<NewStreamFileOpr>},
        {StreamForm::kProgram, "program stream", mkstream::ProgramPack(0xE0, mkstream::Payload(100, 1), true),
         7, 0, Opening::kNotAlone, Is<PSStream>, nullptr},
        {StreamForm::kRawMpeg4, "raw MPEG-4", Mpeg4(), 1, 4, Opening::kByCode, Is<RwStream>,
         Is<StandardStreamFirOpr>},
        {StreamForm::kAudio, "audio alone", mkstream::NewAudioFrame(14, 2, mkstream::Payload(320, 1)), 6, 0,
         Opening::kNotAlone, Is<NewStream>, nullptr},
        {StreamForm::kOldStream, "old stream", {}, 0, 2, Opening::kNotAlone, nullptr, Is<OldStreamOperation>},
    };
    *count = std::size(cases);
    return cases;
}

// Each case goes through the row lookup, form detection, the row's parser factory, source
// detection and the file operator factory, in that order.
TEST(StreamForms, EveryFormRoundTripsFromDetectionToParserAndFileOperator)
{
    std::size_t rows = 0;
    StreamFormRows(&rows);
    std::size_t count = 0;
    const FormCase* cases = FormCases(&count);
    // Equal counts catch a form added to the table without a case here, or the reverse.
    ASSERT_EQ(count, rows) << "a case for every form";
    // A single parser buffer serves every case; each parser built on it is destroyed at the end of
    // its if-block, before the next case builds another.
    const std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[StreamParser::kBufferSize]);
    for (const FormCase* c = cases; c != cases + count; ++c) {
        SCOPED_TRACE(c->name);
        const StreamFormRow& row = StreamFormOf(c->form);
        EXPECT_EQ(row.form, c->form);
        EXPECT_EQ(row.parser_code, c->parser_code);
        EXPECT_EQ(std::uint32_t(row.stored_code), c->stored_code);

        // Only the old-stream case has no sample, and its row must then have no parser factory.
        if (!c->stream.empty()) {
            const DetectedForms found = DetectForms(c->stream.data(), c->stream.size());
            // This is an ASSERT because the parser below is built from these detected forms; a
            // form that is not detected ends the test.
            ASSERT_TRUE(found.Has(c->form));
            const std::unique_ptr<StreamParser> parser =
                row.make_parser(buffer.get(), found, c->stream.data(), c->stream.size());
            EXPECT_TRUE(c->is_parser(parser.get()));

            const SourceDetection opened =
                DetectSourceFormat(c->stream.data(), std::uint32_t(c->stream.size()));
            // Only the AVI sample may be opened as RIFF. The format code is compared only for
            // forms opened by code, so the AVI, program-stream and audio cases skip it.
            EXPECT_EQ(opened.riff, c->opening == Opening::kAsAvi);
            if (c->opening == Opening::kByCode) {
                EXPECT_EQ(opened.format, c->stored_code);
            }
        } else {
            EXPECT_EQ(row.make_parser, nullptr);
        }

        // The operator comes from the stored code, not from detection, so the old-stream case
        // without a sample still checks its operator. AVI, program stream and audio alone all
        // store 0, and each expects a null operator.
        const std::unique_ptr<IFileOperator> op = MakeFileOperator(c->stored_code);
        if (c->is_operator != nullptr) {
            EXPECT_TRUE(c->is_operator(op.get()));
        } else {
            EXPECT_EQ(op, nullptr);
        }
    }
}

// Every mark word in the table must lead back to the row that lists it in both lookups, so two
// rows cannot share a word.
TEST(StreamForms, EveryMarkFindsItsOwnForm)
{
    std::size_t rows = 0;
    const StreamFormRow* table = StreamFormRows(&rows);
    for (const StreamFormRow* row = table; row != table + rows; ++row) {
        for (std::size_t k = 0; k < row->recording_marks.count; ++k)
            EXPECT_EQ(RecordingMarks().Find(row->recording_marks.words[k]), row)
                << std::hex << row->recording_marks.words[k];
        for (std::size_t k = 0; k < row->stream_marks.count; ++k)
            EXPECT_EQ(StreamMarks().Find(row->stream_marks.words[k]), row)
                << std::hex << row->stream_marks.words[k];
    }
    // Words that neither lookup may map to any row.
    const std::uint32_t no_marks[] = {0x00000000, 0x000001B3, 0x000001FF, 0x54515054 /* TQPT */, 0xFFFFFFFF};
    for (std::uint32_t word : no_marks) {
        EXPECT_EQ(RecordingMarks().Find(word), nullptr) << std::hex << word;
        EXPECT_EQ(StreamMarks().Find(word), nullptr) << std::hex << word;
    }
}

TEST(StreamForms, OnlyTheFrontParserTakesProgramStreamsAndThirdTypeKeyFrames)
{
    // Both words are found in StreamMarks but not in RecordingMarks, so only the front parser
    // takes such streams.
    EXPECT_EQ(StreamMarks().Find(0x000001BA)->form, StreamForm::kProgram);
    EXPECT_EQ(RecordingMarks().Find(0x000001BA), nullptr);
    EXPECT_EQ(StreamMarks().Find(0x000001FE)->form, StreamForm::kNewStream);
    EXPECT_EQ(RecordingMarks().Find(0x000001FE), nullptr);
}

} // namespace
} // namespace engine
