#include "engine/core/pacing/frame_buffer_queue.h"

#include <windows.h>

#include <cstring>
#include <new>

namespace engine {
namespace {

constexpr std::uint64_t kPageSize = 4096;
constexpr DWORD kProducerWaitMs = 10;
// Every change that lets a producer go on moves the wake word: the bound is a
// safety net only.
constexpr DWORD kProducerWaitBoundMs = 100;

std::uint64_t pages_per_slot(std::uint32_t slot_size)
{
    return (slot_size + kPageSize - 1) / kPageSize + 1;
}

} // namespace

void FrameBufferQueue::NodeList::push_back(Node* node)
{
    node->next = nullptr;
    if (tail)
        tail->next = node;
    else
        head = node;
    tail = node;
}

FrameBufferQueue::Node* FrameBufferQueue::NodeList::pop_front()
{
    Node* node = head;
    if (node) {
        head = node->next;
        if (!head)
            tail = nullptr;
        node->next = nullptr;
    }
    return node;
}

FrameBufferQueue::FrameBufferQueue() = default;

FrameBufferQueue::~FrameBufferQueue()
{
    Release();
}

int FrameBufferQueue::Init(std::uint32_t count, std::uint32_t size)
{
    Release();
    CAutoLock lock(list_lock_);
    slot_count_ = count;
    slot_size_ = size;
    if (!Reserve())
        return kQueueOutOfMemory;
    LinkAllFree();
    initialised_ = true;
    return kQueueOk;
}

// The caller holds the list lock. The block is committed read-write; the
// last page of every slot is made no-access. (A guard-flagged page would
// fault only once and then silently take the overrun.)
bool FrameBufferQueue::Reserve()
{
    const std::uint64_t slot_bytes = pages_per_slot(slot_size_) * kPageSize;
    if (slot_count_ == 0 || slot_size_ == 0 || slot_count_ > SIZE_MAX / 2 / slot_bytes)
        return false;
    const std::uint64_t block_bytes = slot_bytes * slot_count_;
    nodes_.reset(new (std::nothrow) Node[slot_count_]);
    base_ = static_cast<std::uint8_t*>(
        VirtualAlloc(nullptr, static_cast<SIZE_T>(block_bytes), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    bool guarded = nodes_ && base_;
    for (std::uint32_t i = 0; guarded && i < slot_count_; ++i) {
        std::uint8_t* slot = base_ + i * slot_bytes;
        DWORD previous = 0;
        guarded = VirtualProtect(slot + slot_bytes - kPageSize, kPageSize, PAGE_NOACCESS, &previous) != FALSE;
        nodes_[i].record.buffer = slot;
    }
    if (guarded)
        return true;
    if (base_)
        VirtualFree(base_, 0, MEM_RELEASE);
    base_ = nullptr;
    nodes_.reset();
    return false;
}

// The caller holds the list lock.
void FrameBufferQueue::LinkAllFree()
{
    free_list_ = NodeList{};
    filled_list_ = NodeList{};
    const std::uint64_t slot_bytes = pages_per_slot(slot_size_) * kPageSize;
    for (std::uint32_t i = 0; i < slot_count_; ++i) {
        nodes_[i].record = FrameRecord{};
        nodes_[i].record.buffer = base_ + i * slot_bytes;
        free_list_.push_back(&nodes_[i]);
    }
    free_count_ = slot_count_;
    filled_count_ = 0;
    last_buffer_ = nullptr;
    WakeProducer();
}

int FrameBufferQueue::Release()
{
    if (!initialised_)
        return kQueueOk;
    CAutoLock lock(list_lock_);
    initialised_ = false;
    free_list_ = NodeList{};
    filled_list_ = NodeList{};
    free_count_ = 0;
    filled_count_ = 0;
    last_buffer_ = nullptr;
    nodes_.reset();
    if (!VirtualFree(base_, 0, MEM_RELEASE))
        OutputDebugStringA("virtual free\n");
    base_ = nullptr;
    WakeProducer();
    return kQueueOk;
}

int FrameBufferQueue::Resize(std::uint32_t size)
{
    const std::uint32_t count = slot_count_;
    Release();
    if (count < 1)
        return kQueueOk;
    return Init(count, size);
}

int FrameBufferQueue::Flush()
{
    CAutoLock flush(flush_lock_);
    CAutoLock lock(list_lock_);
    if (initialised_)
        LinkAllFree();
    return kQueueOk;
}

bool FrameBufferQueue::GetFree(std::uint8_t** buffer)
{
    CAutoLock flush(flush_lock_);
    CAutoLock lock(list_lock_);
    const bool available = initialised_ && free_count_ >= 2;
    *buffer = available ? free_list_.head->record.buffer : nullptr;
    return available;
}

// Pacing reads of the counts and flags outside the lock. Two thirds full,
// the producer pauses, unless this put leaves it short of a slot: it then
// waits on the room event right after, and a sleep more would only cost a
// context switch.
bool FrameBufferQueue::WaitForRoom()
{
    if (slot_size_ <= kSoundSlotSize)
        return true;
    if (filled_count_ >= 2 * slot_count_ / 3 && free_count_ > 2)
        Sleep(kProducerWaitMs);
    while (free_count_ < 2) {
        if (!active_ || !initialised_)
            return false;
        WaitForFreeSlots();
    }
    return true;
}

void FrameBufferQueue::SetActive(std::uint8_t active)
{
    active_ = active;
    WakeProducer();
}

// The word is read and the flag raised before the counts are read again; a
// consumer reads the flag after changing them and then moves the word, so a
// slot freed in between is never missed.
void FrameBufferQueue::WaitForFreeSlots()
{
    const std::uint32_t seen = room_.Value();
    producer_waiting_ = true;
    if (ProducerMustWait())
        room_.SleepWhile(seen, kProducerWaitBoundMs);
    producer_waiting_ = false;
}

void FrameBufferQueue::WakeProducer()
{
    if (producer_waiting_)
        room_.Wake();
}

bool FrameBufferQueue::Put(const FrameRecord& record)
{
    if (!WaitForRoom())
        return false;
    CAutoLock lock(list_lock_);
    if (!initialised_ || record.size > slot_size_)
        return false;
    Node* node = free_list_.pop_front();
    if (!node)
        return false;
    --free_count_;
    // The node keeps its own slot; a record made elsewhere is copied in.
    std::uint8_t* slot = node->record.buffer;
    if (record.buffer != slot && record.buffer != nullptr)
        std::memmove(slot, record.buffer, record.size);
    node->record = record;
    node->record.buffer = slot;
    filled_list_.push_back(node);
    ++filled_count_;
    return true;
}

bool FrameBufferQueue::Get(FrameRecord* record)
{
    CAutoLock lock(list_lock_);
    Node* node = filled_list_.pop_front();
    if (!node)
        return false;
    --filled_count_;
    *record = node->record;
    last_buffer_ = node->record.buffer;
    free_list_.push_back(node);
    ++free_count_;
    WakeProducer();
    return true;
}

std::uint8_t* FrameBufferQueue::GetLast()
{
    CAutoLock lock(list_lock_);
    return initialised_ ? last_buffer_ : nullptr;
}

void FrameBufferQueue::SetLast(std::uint8_t* buffer)
{
    CAutoLock lock(list_lock_);
    if (initialised_)
        last_buffer_ = buffer;
}

} // namespace engine
