// A fixed pool of equally sized frame buffers in one block of memory, each
// slot followed by a no-access page so that a decoder writing past its slot
// faults at once instead of damaging the next picture. One producer decodes
// into the first free slot and puts it; one consumer polls. A producer short
// of slots sleeps on a wake word that a freed slot or a change of state moves.
#pragma once

#include "engine/base/auto_lock.h"
#include "engine/base/wake_word.h"
#include "engine/core/pacing/frame_record.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace engine {

constexpr int kQueueOk = 0;
constexpr int kQueueOutOfMemory = 6;
// Queues with larger slots hold pictures: their producer waits for room.
constexpr std::uint32_t kSoundSlotSize = 16384;

class FrameBufferQueue
{
  public:
    FrameBufferQueue();
    ~FrameBufferQueue();
    FrameBufferQueue(const FrameBufferQueue&) = delete;
    FrameBufferQueue& operator=(const FrameBufferQueue&) = delete;

    int Init(std::uint32_t count, std::uint32_t size);
    int Release();
    int Resize(std::uint32_t size);
    int Flush();

    // The first free slot, while at least 2 are free: the slot the consumer
    // took last (maybe still on screen) is never handed out.
    bool GetFree(std::uint8_t** buffer);
    // Video queues wait here for room while the queue is active.
    bool Put(const FrameRecord& record);
    // Never waits: both consumers pace themselves.
    bool Get(FrameRecord* record);

    std::uint32_t Count() const { return filled_count_; }
    std::uint8_t* GetLast();
    // A picture shown without passing the queue becomes the last one.
    void SetLast(std::uint8_t* buffer);
    void SetActive(std::uint8_t active);
    bool IsActive() const { return active_ != 0; }
    // False after a failed Init or Resize: no slot will ever come free.
    bool HasSlots() const { return initialised_; }

    std::uint32_t SlotSize() const { return slot_size_; }

    // Returns once 2 slots may be free or the queue was stopped or released,
    // at the latest after the bound.
    void WaitForFreeSlots();
    // True while the producer's next slot would have to be waited for.
    bool ProducerMustWait() const { return free_count_ < 2 && active_ && initialised_; }

  private:
    struct Node
    {
        FrameRecord record;
        Node* next = nullptr;
    };
    struct NodeList
    {
        Node* head = nullptr;
        Node* tail = nullptr;
        void push_back(Node* node);
        Node* pop_front();
    };

    bool Reserve();
    void LinkAllFree();
    bool WaitForRoom();
    void WakeProducer();

    std::uint8_t* base_ = nullptr;
    std::unique_ptr<Node[]> nodes_;
    std::atomic<std::uint8_t> active_{1};
    std::atomic<bool> initialised_{false};
    std::uint32_t slot_count_ = 0;
    std::uint32_t slot_size_ = 0;
    NodeList free_list_;
    NodeList filled_list_;
    std::atomic<std::uint32_t> free_count_{0};
    std::atomic<std::uint32_t> filled_count_{0};
    std::uint8_t* last_buffer_ = nullptr;
    // Moved only while the producer says it waits.
    WakeWord room_;
    std::atomic<bool> producer_waiting_{false};
    CriticalSection list_lock_;
    CriticalSection flush_lock_;
};

} // namespace engine
