/*
 * Frames built by the mkstream writer go to TestFrameCheckValue and VerifyPictureBlock with a
 * TQ_FRAME_INFO pointing into their bytes. VideoFrame lays out a 24-byte header, the extension
 * items and the content; BlockFrame puts a tagged data block in the content and moves pContent
 * past the block's 12-byte head to its data. The cases switch the check method, spoil the stored
 * value by XOR, put other items before the check item, cut the extension area short or damage the
 * block.
 */
#include "engine/core/graph/play_graph_check.h"

#include "tools/mkstream/crc32.h"
#include "tools/mkstream/tqav_writer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace engine {
namespace {

using mkstream::Bytes;

// CRC-32 and word sum of the digits "123456789", by the standard's check
// value and by hand (0x34333231 + 0x38373635 + 0x39).
constexpr std::uint32_t kDigitsCrc32 = 0xCBF43926u;
constexpr std::uint32_t kDigitsWordSum = 0x34333231u + 0x38373635u + 0x39u;

Bytes Digits()
{
    const char* text = "123456789";
    return Bytes(text, text + 9);
}

// info points into bytes, so a BuiltFrame must be moved, not copied, for its pointers to stay on
// its own buffer.
struct BuiltFrame
{
    Bytes bytes;
    TQ_FRAME_INFO info{};
};

// A video frame whose record points into the bytes as the parser's would.
BuiltFrame VideoFrame(const Bytes& extensions, const Bytes& content)
{
    mkstream::TqavFrameSpec layout;
    layout.type = mkstream::kTqavP;
    layout.extensions = extensions;
    layout.content = content;
    BuiltFrame frame{mkstream::TqavFrame(layout)};
    frame.info.pHeader = frame.bytes.data();
    // The content follows the 24-byte header and the extension items.
    frame.info.pContent = frame.bytes.data() + 24 + extensions.size();
    frame.info.nFrameLength = std::uint32_t(frame.bytes.size());
    frame.info.nContentLength = std::uint32_t(content.size());
    frame.info.nType = kFrameVideo;
    return frame;
}

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(FrameCheckValue, MethodsOverTheContent)
{
    struct Case
    {
        const char* name;
        Bytes extensions;
        FrameCheckResult result;
    };
    // A picture item and a codec item, which the walk must step over to reach a check item behind
    // them.
    const Bytes codec = Concat(mkstream::TqavPictureItem(0, 352, 288), mkstream::TqavCodecItem(2, 25));
    const Case cases[] = {
        {"crc matches", mkstream::TqavCheckValueItem(kDigitsCrc32, mkstream::kCheckCrc32), kFrameCheckPassed},
        {"crc differs", mkstream::TqavCheckValueItem(kDigitsCrc32 ^ 1, mkstream::kCheckCrc32),
         kFrameCheckFailed},
        {"sum matches", mkstream::TqavCheckValueItem(kDigitsWordSum, mkstream::kCheckWordSum),
         kFrameCheckPassed},
        {"sum differs", mkstream::TqavCheckValueItem(kDigitsWordSum + 1, mkstream::kCheckWordSum),
         kFrameCheckFailed},
        {"other method", mkstream::TqavCheckValueItem(0, 1), kFrameCheckNone},
        {"behind 0x80 0x81",
         Concat(codec, mkstream::TqavCheckValueItem(kDigitsCrc32 ^ 1, mkstream::kCheckCrc32)),
         kFrameCheckFailed},
        {"behind 0x82: not looked for",
         Concat(mkstream::TqavLargePictureItem(0, 352, 288),
                mkstream::TqavCheckValueItem(kDigitsCrc32 ^ 1, mkstream::kCheckCrc32)),
         kFrameCheckNone},
        {"no item", codec, kFrameCheckNone},
    };
    // Every case carries the same nine digits as content, so only the items in front of them
    // decide the result.
    for (const Case& c : cases) {
        const BuiltFrame frame = VideoFrame(c.extensions, Digits());
        EXPECT_EQ(TestFrameCheckValue(frame.info).result, c.result) << c.name;
    }
}

TEST(FrameCheckValue, AnItemCutByTheExtensionLengthIsNotRead)
{
    BuiltFrame frame =
        VideoFrame(mkstream::TqavCheckValueItem(kDigitsCrc32 ^ 1, mkstream::kCheckCrc32), Digits());
    frame.bytes[22] = 4; // the extension area now ends inside the item
    EXPECT_EQ(TestFrameCheckValue(frame.info).result, kFrameCheckNone);
}

// A JPEG block frame: the 0x88 item guards tag, CRC, length and data.
BuiltFrame BlockFrame(const Bytes& data, std::uint8_t method, std::uint32_t block_check_xor)
{
    const Bytes block = mkstream::TqavDataBlock("JPEG", data);
    // For the CRC method the value covers the whole block, head and data; other methods store 0,
    // and block_check_xor flips bits of the stored value.
    const std::uint32_t value =
        method == mkstream::kCheckCrc32 ? mkstream::Crc32(block.data(), block.size()) : 0;
    BuiltFrame frame = VideoFrame(mkstream::TqavCheckValueItem(value ^ block_check_xor, method), block);
    // Past the block's tag, CRC and length of 4 bytes each, so the content is the data alone.
    frame.info.pContent += 12;
    frame.info.nContentLength = std::uint32_t(data.size());
    frame.info.nType = kFrameData;
    frame.info.nSubType = kDataJpeg;
    return frame;
}

TEST(PictureBlock, BothChecksMustHold)
{
    const Bytes data = Digits();
    EXPECT_EQ(VerifyPictureBlock(BlockFrame(data, mkstream::kCheckCrc32, 0).info), 1);
    EXPECT_EQ(VerifyPictureBlock(BlockFrame(data, mkstream::kCheckCrc32, 0x10).info), 0);
    // Method 1 tests nothing of the block; the data's own CRC still counts.
    EXPECT_EQ(VerifyPictureBlock(BlockFrame(data, 1, 0).info), 1);
    BuiltFrame damaged = BlockFrame(data, 1, 0);
    // 24-byte header, 8-byte check item and 12-byte block head; the block's own CRC no longer
    // matches.
    damaged.bytes[24 + 8 + 12] ^= 0xFF; // first data byte
    EXPECT_EQ(VerifyPictureBlock(damaged.info), 0);
}

TEST(PictureBlock, NoExtensionsFailsAndALengthPastTheFrameFails)
{
    const Bytes block = mkstream::TqavDataBlock("BMP ", Digits());
    // The block is intact, but with no extensions there is no check item, and the block is
    // refused.
    BuiltFrame bare = VideoFrame({}, block);
    bare.info.pContent += 12;
    bare.info.nContentLength = 9;
    EXPECT_EQ(VerifyPictureBlock(bare.info), 0);

    BuiltFrame long_block = BlockFrame(Digits(), mkstream::kCheckCrc32, 0);
    // Byte 8 of the block is its length field.
    long_block.bytes[24 + 8 + 8] = 0xFF; // block length far past the frame
    EXPECT_EQ(VerifyPictureBlock(long_block.info), 0);
}

} // namespace
} // namespace engine
