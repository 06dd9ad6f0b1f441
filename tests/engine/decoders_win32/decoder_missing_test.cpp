// The video decoders beside an engine library without decoder libraries.
#include "engine/media/h264_video_decoder.h"
#include "engine/media/mpeg4_decoder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

std::string own_folder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

TEST(MissingLibraries, OpenFailsEveryTimeAndLoadingIsNotRepeated)
{
    ASSERT_NE(LoadLibraryA("Morvant.dll"), nullptr);
    media::H264VideoDecoder h264;
    media::Mpeg4Decoder mpeg4;
    uint8_t data[8] = {1, 2, 3, 4}, out[64] = {};
    EXPECT_EQ(h264.Open(), -1);
    EXPECT_EQ(mpeg4.Open(nullptr, nullptr), -1);
    EXPECT_EQ(h264.Decode(data, 4, out, 0, 0), -1);
    EXPECT_EQ(mpeg4.Decode(data, 4, out, 0, 0), -1);
    EXPECT_EQ(mpeg4.UserDataOp(1, nullptr), -1);

    // A library that appears later is not picked up: the load is tried once.
    const std::string folder = own_folder();
    const std::string kavrin = folder + "Kavrin.dll";
    ASSERT_TRUE(CopyFileA((folder + "..\\FAULTING\\Kavrin.dll").c_str(), kavrin.c_str(), FALSE));
    EXPECT_EQ(h264.Open(), -1);
    EXPECT_EQ(GetModuleHandleA("kavrin.dll"), nullptr);
    DeleteFileA(kavrin.c_str());
}

} // namespace
