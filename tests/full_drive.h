// The rows of a full drive write onto a small drive that really runs out of
// room, at a byte each row chooses, which tools/small-drive mounts (it needs
// the right to mount).
// Their suites' names end in "FullDrive": ctest runs them as an entry of
// their own, <test>_full_drive, the only one that takes the drive
// (kestrin_add_test's FULL_DRIVE), and runs the test's other rows without it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace test_support {

// The drive's Windows path, with backslashes.
std::string SmallDrive();

// Why the drive's folder is not the small drive (it could not be mounted),
// or nothing when it is.
std::string WhyNoSmallDrive();

// The room each row of a full drive starts with.
constexpr std::uint64_t kFullDriveRoom = 8 * 1024;

// Deletes the files on the drive, so that a row cut short leaves nothing
// that changes the next row's room, and then fills it so that exactly
// `room` bytes are left (whole blocks of the drive, 1 KiB); false when it
// cannot.
bool LeaveRoom(std::uint64_t room);

// True when the running row's suite is one of a full drive.
bool InFullDriveSuite();

// A fixture's rows of a full drive: each starts on the emptied drive with
// the room of kFullDriveRoom, or is skipped with the reason, before the
// fixture's own set-up.
template <class Rows> class FullDriveRows : public Rows
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(InFullDriveSuite()) << "the suite of a row of the small drive ends in FullDrive";
        const std::string missing = WhyNoSmallDrive();
        if (!missing.empty())
            GTEST_SKIP() << missing;
        ASSERT_TRUE(LeaveRoom(kFullDriveRoom)) << SmallDrive();
        ready_ = true;
        Rows::SetUp();
    }

    void TearDown() override
    {
        if (ready_)
            Rows::TearDown();
    }

  private:
    bool ready_ = false;
};

} // namespace test_support
