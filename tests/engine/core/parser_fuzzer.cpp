// Feeds arbitrary bytes to one stream form (chosen at build time by
// FUZZ_FORM) in chunks whose sizes come from the input's first bytes, and
// reads every byte of every frame handed out.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/parse/asf_stream.h"
#include "engine/core/parse/new_stream.h"
#include "engine/core/parse/ps_stream.h"
#include "engine/core/parse/rw_stream.h"
#include "engine/core/parse/sh_stream.h"
#include "engine/core/parse/tq_std_stream.h"
#include "engine/core/parse/tq_stream_parser.h"

namespace {

using engine::TQ_FRAME_INFO;

// The front parser for detection, else one concrete parser, made fresh for
// every input: a parser's reset keeps some stream state, and a run must not
// depend on the inputs before it.
#if FUZZ_FORM == 0
std::unique_ptr<engine::TqStreamParser> MakeParser(std::uint8_t)
{
    return std::make_unique<engine::TqStreamParser>();
}
#else
// One buffer for every run: a concrete parser works in its caller's buffer.
std::uint8_t* Buffer()
{
    static const std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[engine::StreamParser::kBufferSize]);
    return buffer.get();
}

std::unique_ptr<engine::StreamParser> MakeParser(std::uint8_t selector)
{
    std::uint8_t* b = Buffer();
#if FUZZ_FORM == 1
    (void)selector;
    return std::make_unique<engine::TqStdStream>(b);
#elif FUZZ_FORM == 2
    return std::make_unique<engine::RwStream>(b, selector & 1 ? engine::RwStream::kAvi : engine::RwStream::kRaw,
                                              nullptr);
#elif FUZZ_FORM == 3
    (void)selector;
    return std::make_unique<engine::NewStream>(b);
#elif FUZZ_FORM == 4
    (void)selector;
    return std::make_unique<engine::ShStream>(b);
#elif FUZZ_FORM == 5
    (void)selector;
    return std::make_unique<engine::PSStream>(b);
#elif FUZZ_FORM == 6
    return std::make_unique<engine::ASFStream>(b, 64u + selector * 8u, (selector & 3) + 1);
#endif
}
#endif

volatile std::uint32_t g_sink;

void Touch(const TQ_FRAME_INFO& frame)
{
    std::uint32_t sum = 0;
    if (frame.pContent) {
        for (std::uint32_t i = 0; i < frame.nContentLength; ++i)
            sum += frame.pContent[i];
    }
    g_sink = sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    std::size_t chunk = 1 + ((std::size_t(data[0]) << 8) | data[1]) % 8192;
    const auto parser = MakeParser(data[2]);
    data += 3;
    size -= 3;
    chunk = std::max(chunk, size / 512); // a bounded number of inputs keeps the fuzzer fast
    for (std::size_t at = 0; at < size; at += chunk) {
        const std::size_t n = std::min(chunk, size - at);
        std::vector<std::uint8_t> piece(data + at, data + at + n);
        parser->InputData(piece.data(), int(piece.size()));
        const bool key = (at / chunk) % 3 == 2;
        while (const TQ_FRAME_INFO* frame = key ? parser->GetNextKeyFrame() : parser->GetNextFrame())
            Touch(*frame);
    }
    return 0;
}
