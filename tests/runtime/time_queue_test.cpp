// The time queue against a reference ordering, across its switch from the
// small sorted form to a heap and back.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "time_queue.hpp"

using namespace sim;

TEST(TimeQueue, TakesEntriesInTimeOrderWhateverItsSize) {
  std::mt19937_64 rng(7);
  for (size_t peak : {3u, 31u, 32u, 33u, 200u}) {
    SCOPED_TRACE(peak);
    TimeQueue q;
    std::multimap<Time, uintptr_t> ref;
    uintptr_t next_item = 2;
    Time now = 0;
    for (int round = 0; round < 2000; ++round) {
      // Grow towards the peak, then drain; times never lie in the past.
      bool grow = ref.size() < peak && (ref.empty() || rng() % 3 != 0);
      if (grow) {
        Time t = now + static_cast<Time>(rng() % 50);
        q.push(t, next_item);
        ref.emplace(t, next_item);
        next_item += 2;
      } else {
        ASSERT_FALSE(q.empty());
        ASSERT_EQ(q.top_time(), ref.begin()->first);
        TimeQueue::Entry e{};
        if (round % 2) {  // the same through pop_due, which takes nothing not yet due
          uintptr_t item = 0;
          ASSERT_FALSE(q.pop_due(ref.begin()->first - 1, item));
          ASSERT_TRUE(q.pop_due(ref.begin()->first, item));
          e = TimeQueue::Entry{ref.begin()->first, item};
        } else {
          e = q.pop();
        }
        auto range = ref.equal_range(e.time);
        ASSERT_EQ(e.time, ref.begin()->first);
        auto it = range.first;
        while (it != range.second && it->second != e.item) ++it;
        ASSERT_NE(it, range.second) << "entry not pending";
        ref.erase(it);
        now = e.time;
      }
      ASSERT_EQ(q.size(), ref.size());
    }
  }
}

TEST(TimeQueue, PopDueOnAnEmptyQueueTakesNothing) {
  TimeQueue q;
  uintptr_t item = 5;
  EXPECT_FALSE(q.pop_due(0, item));
  q.push(3, 8);
  EXPECT_TRUE(q.pop_due(3, item));
  EXPECT_EQ(item, 8u);
  EXPECT_FALSE(q.pop_due(3, item));
}

TEST(TimeQueue, EqualTimesLeaveInArrivalOrderWhileSmall) {
  TimeQueue q;
  for (uintptr_t i = 0; i < 5; ++i) q.push(10, i);
  q.push(5, 99);
  EXPECT_EQ(q.pop().item, 99u);
  for (uintptr_t i = 0; i < 5; ++i) EXPECT_EQ(q.pop().item, i);
  EXPECT_TRUE(q.empty());
}
