// Pool of frame records in two first-in first-out lists, free and filled,
// each behind its own lock. Records live until the pool dies; an empty free
// list makes a new record, so the pool grows to the largest backlog.
#pragma once

#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

// The fuzz build makes a parser for every small input and starts it with a
// few records; the pool grows on demand either way.
#ifndef KESTRIN_FRAME_LIST_INITIAL_RECORDS
#define KESTRIN_FRAME_LIST_INITIAL_RECORDS 100
#endif

namespace engine {

template <typename Record> class CFrameList
{
  public:
    static constexpr std::size_t kInitialRecords = KESTRIN_FRAME_LIST_INITIAL_RECORDS;

    CFrameList()
    {
        for (std::size_t i = 0; i < kInitialRecords; ++i)
            free_.push_back(MakeRecord());
    }
    CFrameList(const CFrameList&) = delete;
    CFrameList& operator=(const CFrameList&) = delete;

    // The oldest free record, cleared.
    Record* TakeFree()
    {
        Record* record = nullptr;
        {
            std::lock_guard<std::mutex> lock(free_lock_);
            if (!free_.empty()) {
                record = free_.front();
                free_.pop_front();
            }
        }
        if (!record)
            record = MakeRecord();
        std::memset(static_cast<void*>(record), 0, sizeof(Record));
        return record;
    }

    void PutFree(Record* record)
    {
        std::lock_guard<std::mutex> lock(free_lock_);
        free_.push_back(record);
    }

    void PutFilled(Record* record)
    {
        std::lock_guard<std::mutex> lock(filled_lock_);
        filled_.push_back(record);
    }

    Record* TakeFilled()
    {
        std::lock_guard<std::mutex> lock(filled_lock_);
        if (filled_.empty())
            return nullptr;
        Record* record = filled_.front();
        filled_.pop_front();
        return record;
    }

    // Every filled record back to the free list; filled lock before free lock.
    void RecycleAll()
    {
        std::lock_guard<std::mutex> filled_lock(filled_lock_);
        while (!filled_.empty()) {
            std::lock_guard<std::mutex> free_lock(free_lock_);
            free_.push_back(filled_.front());
            filled_.pop_front();
        }
    }

  private:
    Record* MakeRecord()
    {
        std::lock_guard<std::mutex> lock(store_lock_);
        store_.push_back(std::make_unique<Record>());
        return store_.back().get();
    }

    std::mutex free_lock_;
    std::mutex filled_lock_;
    std::mutex store_lock_;
    std::deque<Record*> free_;
    std::deque<Record*> filled_;
    std::vector<std::unique_ptr<Record>> store_;
};

} // namespace engine
