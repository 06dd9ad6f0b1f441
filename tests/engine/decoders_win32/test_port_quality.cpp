// The port's picture-quality value as the tests set it (Morvant reads its
// port manager instead).
#include "tests/engine/decoders_win32/test_port_quality.h"

namespace decoder_test {
uint32_t g_picture_quality = 0;
} // namespace decoder_test

namespace engine {
uint32_t port_picture_quality(uint32_t)
{
    return decoder_test::g_picture_quality;
}
} // namespace engine
