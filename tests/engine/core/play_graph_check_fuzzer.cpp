// Runs the play graph's check-value tests on every frame the front parser
// finds in arbitrary bytes, as the graph does: the extension walk and the
// picture-block check must stay inside each frame.
#include "engine/core/graph/play_graph_check.h"
#include "engine/core/parse/tq_stream_parser.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Each frame gets its own copy, so that a read past it is seen.
    std::vector<std::uint8_t> input(data, data + size);
    engine::TqStreamParser parser;
    parser.InputData(input.data(), static_cast<int>(input.size()));
    while (engine::TQ_FRAME_INFO* frame = parser.GetNextFrame()) {
        // The records the graph tests: whole video, audio and data frames.
        if (!frame->pHeader || !frame->pContent || frame->nContentLength == 0 || frame->nType < 1 ||
            frame->nType > 3 || frame->nFrameLength <= 22 || frame->nFrameLength > size)
            continue;
        const std::int64_t content_offset = frame->pContent - frame->pHeader;
        if (content_offset < 0 || content_offset + std::int64_t(frame->nContentLength) > frame->nFrameLength)
            continue;
        std::vector<std::uint8_t> copy(frame->pHeader, frame->pHeader + frame->nFrameLength);
        engine::TQ_FRAME_INFO view = *frame;
        view.pHeader = copy.data();
        view.pContent = copy.data() + content_offset;
        engine::TestFrameCheckValue(view);
        engine::VerifyPictureBlock(view);
    }
    return 0;
}
