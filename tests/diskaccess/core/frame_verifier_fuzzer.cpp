// Arbitrary blocks through the recovery's frame check: the first byte of
// each chunk chooses its length and whether it restarts the run; the valid
// length never exceeds the block and no byte past it is read.
#include "diskaccess/frame_verifier.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void Quiet(const char*) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    dornick::FrameVerifier verifier(Quiet);
    bool first = true;
    while (size > 0) {
        const std::uint8_t control = data[0];
        ++data;
        --size;
        std::size_t n = (control & 0x7F) * 67u % 8193u;
        if (n > size)
            n = size;
        // A copy of exactly n bytes, so that reading past it is caught.
        std::vector<std::uint8_t> block(data, data + n);
        std::uint32_t len = static_cast<std::uint32_t>(n);
        verifier.Verify(block.empty() ? nullptr : block.data(), &len, first || (control & 0x80) ? 1 : 0);
        if (len > n)
            std::abort();
        data += n;
        size -= n;
        first = false;
    }
    return 0;
}
