// Weftline.dll reached as the engine reaches it: loaded by name, entry points
// by their plain names.
#include "platform/weftline/weftline.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using InitFn = decltype(&HI_InitDeinterlace);
using DeinterlaceFn = decltype(&HI_Deinterlace);
using ReleaseFn = decltype(&HI_ReleaseDeinterlace);

// GetProcAddress gives null for a missing export, so each entry point is checked once after
// lookup, before any call.
template <typename Fn> Fn entry(HMODULE dll, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
}

TEST(WeftlineDll, WeavesAStillPictureThroughItsExports)
{
    HMODULE dll = LoadLibraryA("Weftline.dll");
    ASSERT_NE(dll, nullptr);
    auto init = entry<InitFn>(dll, "HI_InitDeinterlace");
    auto deinterlace = entry<DeinterlaceFn>(dll, "HI_Deinterlace");
    auto release = entry<ReleaseFn>(dll, "HI_ReleaseDeinterlace");
    ASSERT_TRUE(init && deinterlace && release);

    // 704 x 576 stored as two fields: top lines 60, bottom lines 64 (no comb).
    constexpr std::uint32_t kWidth = 704, kHeight = 576;
    // 704 x 576 = 405,504 luma bytes; the two chroma planes take a quarter of that each, so the
    // picture is 608,256 bytes, and all chroma stays 128.
    constexpr std::size_t kLuma = std::size_t{kWidth} * kHeight;
    std::vector<std::uint8_t> picture(kLuma * 3 / 2, 128);
    // The first 288 luma lines hold one field and the next 288 the other.
    std::fill(picture.begin(), picture.begin() + kLuma / 2, 60);
    std::fill(picture.begin() + kLuma / 2, picture.begin() + kLuma, 64);
    std::vector<std::uint8_t> work(picture.size(), 0);

    HI_DEINTERLACE_HANDLE handle = nullptr;
    ASSERT_EQ(
        init(&handle, HI_DEINTERLACE_SIZE_S{kWidth, kHeight / 2, kWidth, kWidth / 2, kWidth, kWidth / 2}),
        HI_DEINTERLACE_OK);
    // The output planes: Y at 0, U at kLuma and V at kLuma * 5 / 4.
    const HI_DEINTERLACE_FRAME_S frame{work.data(), work.data() + kLuma, work.data() + kLuma * 5 / 4};
    const std::uint8_t* p = picture.data();
    EXPECT_EQ(deinterlace(handle, frame, p, p + kLuma, p + kLuma * 5 / 4, 1), HI_DEINTERLACE_OK);
    // The second field's chroma starts halfway into each chroma plane: kLuma * 9 / 8 = kLuma +
    // kLuma / 8.
    EXPECT_EQ(deinterlace(handle, frame, p + kLuma / 2, p + kLuma * 9 / 8, p + kLuma * 11 / 8, 2),
              HI_DEINTERLACE_OK);
    EXPECT_EQ(release(handle), HI_DEINTERLACE_OK);

    // Woven rows alternate: row 0 is 60 and row 1 is 64. Row 575 is 64, and the last byte of row
    // 574 is 60.
    EXPECT_EQ(work[0], 60);
    EXPECT_EQ(work[kWidth], 64);
    EXPECT_EQ(work[kLuma - 1], 64);
    EXPECT_EQ(work[kLuma - kWidth - 1], 60);
    EXPECT_EQ(work[kLuma + 5], 128);
    FreeLibrary(dll);
}

} // namespace
