// The order of the recording list against a plain walk of the list from its
// head, which is how the order is defined.
#include "app/core/record_order.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <list>
#include <random>

namespace {

struct Entry
{
    std::int64_t start;
    int channel;
    std::size_t item;
};

std::vector<std::size_t> WalkFromHead(const std::vector<Entry>& entries)
{
    std::list<Entry> list;
    for (const Entry& e : entries) {
        bool together = false;
        auto at = list.begin();
        for (; at != list.end(); ++at) {
            const std::int64_t s = e.start - at->start;
            if (std::llabs(s) <= 2) {
                together = true;
                if (at->channel > e.channel)
                    break;
            } else if (together || s < 0) {
                break;
            }
        }
        list.insert(at, e);
    }
    std::vector<std::size_t> items;
    for (const Entry& e : list)
        items.push_back(e.item);
    return items;
}

std::vector<std::size_t> Ordered(const std::vector<Entry>& entries)
{
    kestrin::RecordOrder order;
    for (const Entry& e : entries)
        order.Insert(e.start, e.channel, e.item);
    return order.Items();
}

TEST(RecordOrder, GroupsByChannelAndOrdersByTime)
{
    // channel 3 then channel 1 two seconds later: one group, channel 1 first;
    // three seconds apart they stay in time order.
    EXPECT_EQ(Ordered({{100, 2, 0}, {102, 0, 1}}), (std::vector<std::size_t>{1, 0}));
    EXPECT_EQ(Ordered({{100, 2, 0}, {103, 0, 1}}), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(Ordered({{103, 0, 0}, {100, 2, 1}}), (std::vector<std::size_t>{1, 0}));
    // A record joins its group behind the ones of a smaller or equal channel.
    EXPECT_EQ(Ordered({{100, 1, 0}, {100, 3, 1}, {101, 1, 2}, {50, 5, 3}, {200, 0, 4}}),
              (std::vector<std::size_t>{3, 0, 2, 1, 4}));
}

TEST(RecordOrder, MatchesTheWalkOnRandomRecords)
{
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        const int count = 1 + static_cast<int>(random() % 200);
        const int spread = 1 + static_cast<int>(random() % 400); // dense rounds chain groups
        std::vector<Entry> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back({static_cast<std::int64_t>(random() % spread), static_cast<int>(random() % 16),
                               static_cast<std::size_t>(i)});
        ASSERT_EQ(Ordered(entries), WalkFromHead(entries)) << "round " << round;
    }
}

TEST(RecordOrder, MatchesTheWalkOnADiskSearchOrder)
{
    // Day by day, channel by channel, each channel's files in time order.
    std::vector<Entry> entries;
    std::mt19937 random(11);
    for (int day = 0; day < 3; ++day)
        for (int channel = 0; channel < 16; ++channel)
            for (int file = 0; file < 20; ++file)
                entries.push_back({day * 86400 + file * 600 + static_cast<std::int64_t>(random() % 5), channel,
                                   entries.size()});
    EXPECT_EQ(Ordered(entries), WalkFromHead(entries));
}

TEST(RecordOrder, ClearEmpties)
{
    kestrin::RecordOrder order;
    order.Insert(5, 1, 0);
    order.Clear();
    EXPECT_EQ(order.Size(), 0u);
    order.Insert(5, 1, 9);
    EXPECT_EQ(order.Items(), (std::vector<std::size_t>{9}));
}

} // namespace
