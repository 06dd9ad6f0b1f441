/*
 * These tests check FrameBufferQueue, a queue of fixed-size picture or sound slots: that each slot
 * ends at a guard page, that resizing keeps the slot count, that pictures come out in order, when
 * a full queue blocks or refuses, and that Flush and a failed Init behave. The produce helper
 * works the way a producer does: it takes a free slot with GetFree, fills it with its number and
 * hands it back with Put. The video tests show that a queue of n slots holds at most n-1 queued
 * pictures. The slot last taken by Get stays reserved as the one on screen.
 */
#include "engine/core/pacing/frame_buffer_queue.h"

#include "engine/base/processor_guard.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

namespace engine {
namespace {

constexpr std::uint32_t kPage = 4096;
constexpr std::uint32_t kCifPicture = 352 * 288 * 3 / 2; // 37.1 pages: 38 plus a guard page
constexpr std::uint32_t kD1Picture = 704 * 576 * 3 / 2;  // 148.5 pages: 149 plus a guard page

// Reports true when the store raised a processor fault, because run_processor_guarded returns
// false then. The volatile pointer keeps the store from being optimised away.
bool write_faults(std::uint8_t* at)
{
    volatile std::uint8_t* target = at;
    return !run_processor_guarded([&] { *target = 0x5A; });
}

// Builds a CIF picture record at 25 frames per second for the given slot. The number is stored as
// frame_number, so tests can tell pictures apart.
FrameRecord picture_in(std::uint8_t* buffer, std::uint32_t number)
{
    FrameRecord record;
    record.buffer = buffer;
    record.a = 352;
    record.b = 288;
    record.size = kCifPicture;
    record.frame_rate = 25;
    record.frame_number = number;
    return record;
}

// Decodes into the first free slot and puts it, as the play graph does.
bool produce(FrameBufferQueue& queue, std::uint32_t number)
{
    std::uint8_t* buffer = nullptr;
    if (!queue.GetFree(&buffer))
        return false;
    // Every byte holds the picture number, so reading buffer[0] or the last byte shows which
    // picture a slot carries.
    std::memset(buffer, static_cast<int>(number), kCifPicture);
    return queue.Put(picture_in(buffer, number));
}

TEST(FrameBufferQueue, WriteOnePastASlotFaultsAtOnce)
{
    struct SlotCase
    {
        std::uint32_t size;
        std::uint32_t usable_pages;
    };
    // usable_pages is the slot size rounded up to whole pages: 4 pages needs no rounding, and
    // 152064 bytes become 38 pages.
    for (const SlotCase c : {SlotCase{4 * kPage, 4}, SlotCase{kCifPicture, 38}}) {
        FrameBufferQueue queue;
        ASSERT_EQ(queue.Init(3, c.size), kQueueOk);
        std::uint8_t* slot = nullptr;
        ASSERT_TRUE(queue.GetFree(&slot));
        EXPECT_FALSE(write_faults(slot));
        // The last byte of the usable pages is writable, and the very next byte faults. For CIF
        // that byte is at offset 38*4096 = 155648, so the guard page starts right there.
        EXPECT_FALSE(write_faults(slot + c.usable_pages * kPage - 1));
        EXPECT_TRUE(write_faults(slot + c.usable_pages * kPage)) << "slot size " << c.size;
    }
}

TEST(FrameBufferQueue, ResizeKeepsTheCountAndGuardsTheLargerSlots)
{
    FrameBufferQueue queue;
    ASSERT_EQ(queue.Init(5, kCifPicture), kQueueOk);
    ASSERT_EQ(queue.Resize(kD1Picture), kQueueOk);
    EXPECT_EQ(queue.SlotSize(), kD1Picture);
    std::uint8_t* first = nullptr;
    ASSERT_TRUE(queue.GetFree(&first));
    // 704*576*3/2 = 608256 bytes round up to 149 pages, so offset 149*4096 = 610304 is the first
    // byte that faults.
    EXPECT_FALSE(write_faults(first + 149 * kPage - 1));
    EXPECT_TRUE(write_faults(first + 149 * kPage));
    // Five slots again: four can be filled before the producer must wait.
    queue.SetActive(0);
    int filled = 0;
    while (filled < 10 && produce(queue, filled))
        ++filled;
    EXPECT_EQ(filled, 4);
}

TEST(FrameBufferQueue, PicturesComeOutInOrderAndTheLastShownSlotIsNeverHandedOut)
{
    FrameBufferQueue queue;
    ASSERT_EQ(queue.Init(3, kCifPicture), kQueueOk);
    FrameRecord out;
    // On a new queue there is nothing to get and no picture has been shown yet.
    EXPECT_FALSE(queue.Get(&out));
    EXPECT_EQ(queue.GetLast(), nullptr);

    ASSERT_TRUE(produce(queue, 1));
    ASSERT_TRUE(queue.Get(&out));
    EXPECT_EQ(out.frame_number, 1u);
    EXPECT_EQ(out.buffer[0], 1);
    std::uint8_t* on_screen = out.buffer;
    EXPECT_EQ(queue.GetLast(), on_screen);

    ASSERT_TRUE(produce(queue, 2));
    ASSERT_TRUE(produce(queue, 3));
    std::uint8_t* next = nullptr;
    // Of the 3 slots, one is on screen and two are queued. The on-screen slot is never handed out,
    // so it still holds picture 1.
    EXPECT_FALSE(queue.GetFree(&next)); // only the slot on screen is free
    EXPECT_EQ(on_screen[0], 1);
    EXPECT_EQ(queue.Count(), 2u);
    ASSERT_TRUE(queue.Get(&out));
    EXPECT_EQ(out.frame_number, 2u);
    ASSERT_TRUE(queue.Get(&out));
    EXPECT_EQ(out.frame_number, 3u);
    EXPECT_EQ(out.buffer[kCifPicture - 1], 3);
}

struct Producer
{
    FrameBufferQueue* queue;
    FrameRecord record;
};

// The thread exits with 1 when Put succeeded, and the test reads that back through
// GetExitCodeThread.
DWORD WINAPI put_on_thread(LPVOID param)
{
    auto* producer = static_cast<Producer*>(param);
    return producer->queue->Put(producer->record) ? 1 : 0;
}

TEST(FrameBufferQueue, FullVideoQueueBlocksPutUntilAGet)
{
    FrameBufferQueue queue;
    ASSERT_EQ(queue.Init(5, kCifPicture), kQueueOk);
    for (std::uint32_t i = 1; i <= 4; ++i)
        ASSERT_TRUE(produce(queue, i));
    std::uint8_t* buffer = nullptr;
    ASSERT_FALSE(queue.GetFree(&buffer));
    // The producer peeks the slot it will fill only when it has room, so it
    // is the put itself that waits here.
    Producer producer{&queue, picture_in(nullptr, 5)};
    HANDLE thread = CreateThread(nullptr, 0, put_on_thread, &producer, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // The 200 ms timeout proves Put is still blocked, and the count has not changed.
    EXPECT_EQ(WaitForSingleObject(thread, 200), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(queue.Count(), 4u);

    FrameRecord out;
    // This Get frees a slot, which releases the blocked Put. The count is back to 4, since 4 - 1 +
    // 1 = 4.
    ASSERT_TRUE(queue.Get(&out));
    ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    DWORD put = 0;
    GetExitCodeThread(thread, &put);
    CloseHandle(thread);
    EXPECT_EQ(put, 1u);
    EXPECT_EQ(queue.Count(), 4u);
}

TEST(FrameBufferQueue, InactiveFullQueueRefusesAtOnce)
{
    FrameBufferQueue queue;
    ASSERT_EQ(queue.Init(5, kCifPicture), kQueueOk);
    for (std::uint32_t i = 1; i <= 4; ++i)
        ASSERT_TRUE(produce(queue, i));
    queue.SetActive(0);
    EXPECT_FALSE(queue.IsActive());
    // An inactive queue refuses a Put on a full queue at once.
    EXPECT_FALSE(queue.Put(picture_in(nullptr, 5)));
}

// The play thread skips its pause after a picture exactly when the next
// slot has to be waited for: the wait pauses it anyway.
TEST(FrameBufferQueue, ProducerMustWaitExactlyWhenNoSlotIsHandedOut)
{
    FrameBufferQueue queue;
    ASSERT_EQ(queue.Init(5, kCifPicture), kQueueOk);
    std::uint8_t* buffer = nullptr;
    for (std::uint32_t i = 1; i <= 4; ++i) {
        EXPECT_FALSE(queue.ProducerMustWait()) << i;
        ASSERT_TRUE(produce(queue, i));
    }
    EXPECT_TRUE(queue.ProducerMustWait());
    EXPECT_FALSE(queue.GetFree(&buffer));

    FrameRecord out;
    ASSERT_TRUE(queue.Get(&out));
    EXPECT_FALSE(queue.ProducerMustWait());
    EXPECT_TRUE(queue.GetFree(&buffer));

    ASSERT_TRUE(produce(queue, 5));
    // After one Get and one produce, four pictures are queued again.
    ASSERT_TRUE(queue.ProducerMustWait());
    // Stopped or released, no slot comes by waiting: the producer gives up instead.
    queue.SetActive(0);
    EXPECT_FALSE(queue.ProducerMustWait());
    queue.SetActive(1);
    queue.Release();
    EXPECT_FALSE(queue.ProducerMustWait());
}

TEST(FrameBufferQueue, SoundQueueNeverWaits)
{
    FrameBufferQueue queue;
    // Unlike the video case, a sound queue of 2 slots takes 2 records. The third is refused
    // without blocking.
    ASSERT_EQ(queue.Init(2, kSoundSlotSize), kQueueOk);
    FrameRecord sound;
    sound.size = 320;
    EXPECT_TRUE(queue.Put(sound));
    EXPECT_TRUE(queue.Put(sound));
    EXPECT_FALSE(queue.Put(sound)); // full: refused, not waited for
}

TEST(FrameBufferQueue, RecordMadeElsewhereIsCopiedIntoTheSlotAndOversizeIsRefused)
{
    FrameBufferQueue queue;
    ASSERT_EQ(queue.Init(3, kSoundSlotSize), kQueueOk);
    std::uint8_t pcm[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    FrameRecord sound;
    sound.buffer = pcm;
    sound.size = sizeof(pcm);
    ASSERT_TRUE(queue.Put(sound));
    // A size one byte over the slot is refused, and the record already queued comes out unchanged.
    sound.size = kSoundSlotSize + 1;
    EXPECT_FALSE(queue.Put(sound));
    FrameRecord out;
    ASSERT_TRUE(queue.Get(&out));
    // The caller's buffer is not a slot, so Put copied its bytes into a slot of the queue.
    EXPECT_NE(out.buffer, pcm);
    EXPECT_EQ(std::memcmp(out.buffer, pcm, sizeof(pcm)), 0);
}

TEST(FrameBufferQueue, FlushEmptiesAndRestartsAtTheFirstSlot)
{
    FrameBufferQueue queue;
    ASSERT_EQ(queue.Init(4, kCifPicture), kQueueOk);
    std::uint8_t* first = nullptr;
    ASSERT_TRUE(queue.GetFree(&first));
    ASSERT_TRUE(produce(queue, 1));
    ASSERT_TRUE(produce(queue, 2));
    FrameRecord out;
    ASSERT_TRUE(queue.Get(&out));
    // Flush drops the queued picture and the one on screen, so GetFree starts again at the first
    // slot.
    EXPECT_EQ(queue.Flush(), kQueueOk);
    EXPECT_EQ(queue.Count(), 0u);
    EXPECT_EQ(queue.GetLast(), nullptr);
    EXPECT_FALSE(queue.Get(&out));
    std::uint8_t* again = nullptr;
    ASSERT_TRUE(queue.GetFree(&again));
    EXPECT_EQ(again, first);
}

TEST(FrameBufferQueue, FailedInitLeavesNothingToHandOut)
{
    FrameBufferQueue queue;
    // Both a zero count and a count and size too large to allocate fail. After that, GetFree, Put
    // and Resize all refuse.
    EXPECT_EQ(queue.Init(0, kCifPicture), kQueueOutOfMemory);
    EXPECT_EQ(queue.Init(0xFFFFFFFFu, 0xFFFFFFFFu), kQueueOutOfMemory);
    std::uint8_t* buffer = nullptr;
    EXPECT_FALSE(queue.GetFree(&buffer));
    EXPECT_FALSE(queue.Put(picture_in(nullptr, 1)));
    EXPECT_EQ(queue.Resize(kCifPicture), kQueueOutOfMemory);
}

} // namespace
} // namespace engine
