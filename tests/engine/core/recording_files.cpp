#include "tests/engine/core/recording_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace engine_test {

ScratchDirectory::ScratchDirectory()
{
    char here[4096];
    previous_ = getcwd(here, sizeof here) ? here : ".";
    std::string pattern = ::testing::TempDir() + "source_XXXXXX";
    path_ = mkdtemp(pattern.data()) ? pattern : ::testing::TempDir();
    EXPECT_EQ(chdir(path_.c_str()), 0);
}

ScratchDirectory::~ScratchDirectory()
{
    EXPECT_EQ(chdir(previous_.c_str()), 0);
    std::system(("rm -rf '" + path_ + "'").c_str());
}

void WriteFile(const std::string& name, const mkstream::Bytes& bytes)
{
    FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

mkstream::Bytes Recording(const RecordingSpec& spec, std::vector<mkstream::TqiiKeyFrame>* keys)
{
    using namespace mkstream;
    Bytes out;
    std::uint32_t sequence = spec.first_sequence;
    for (int second = 0; second < spec.seconds; ++second) {
        const std::uint32_t time = kRecordingStart + std::uint32_t(second);
        const bool last = second + 1 == spec.seconds;
        TqavFrameSpec key;
        key.type = kTqavKey;
        key.sequence = sequence++;
        key.packed_time = time;
        key.extensions = TqavPictureItem(0, 352, 288);
        PutBytes(key.extensions, TqavCodecItem(2, last ? spec.last_frame_rate : spec.frame_rate));
        key.content = Bytes(2000 + 10 * std::size_t(second), std::uint8_t(second));
        const Bytes frame = TqavFrame(key);
        if (keys)
            keys->push_back({std::uint32_t(out.size()), std::uint32_t(frame.size()), time});
        PutBytes(out, frame);
        for (int p = 0; p < 4; ++p) {
            TqavFrameSpec picture;
            picture.type = kTqavP;
            picture.sequence = sequence++;
            picture.packed_time = time;
            picture.content = Bytes(500, std::uint8_t(p));
            PutBytes(out, TqavFrame(picture));
        }
    }
    return out;
}

} // namespace engine_test
