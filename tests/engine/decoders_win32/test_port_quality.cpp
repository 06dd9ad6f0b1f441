// The port's picture-quality value as the tests set it (Morvant reads the
// port's context instead).
#include "tests/engine/decoders_win32/test_port_quality.h"

namespace decoder_test {
namespace {

class TestPortQuality : public media::PictureQualitySource
{
  public:
    uint32_t PictureQuality() const override { return g_picture_quality; }
};

const TestPortQuality g_test_port_quality;

} // namespace

uint32_t g_picture_quality = 0;
const media::PictureQualitySource& g_port_quality = g_test_port_quality;

} // namespace decoder_test
