// The pending transactions and deadlines, ordered by time.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "time.hpp"

namespace sim {

// A priority queue on time (never negative). Small queues are kept as an
// array sorted from the latest to the earliest: taking the earliest is a
// decrement, and adding the near-future event of a clock moves nothing. A
// queue that grows past kSmall becomes a binary heap until it empties. The
// array is preceded by an entry whose time, read unsigned, is later than
// any: it ends the search of a push and never falls due.
class TimeQueue {
 public:
  struct Entry {
    Time time;
    uintptr_t item;
  };
  static constexpr size_t kSmall = 32;

  TimeQueue() = default;
  TimeQueue(const TimeQueue &) = delete;
  TimeQueue &operator=(const TimeQueue &) = delete;
  TimeQueue &operator=(TimeQueue &&o) noexcept {
    std::swap(e_, o.e_);
    std::swap(n_, o.n_);
    std::swap(cap_, o.cap_);
    std::swap(heap_, o.heap_);
    std::swap(small_room_, o.small_room_);
    return *this;
  }
  ~TimeQueue() {
    if (cap_) std::free(e_ - 1);
  }

  bool empty() const { return n_ == 0; }
  size_t size() const { return n_; }
  Time top_time() const { return heap_ ? e_[0].time : e_[n_ - 1].time; }

  // Takes the earliest entry when it is due no later than limit; false
  // when it is later or the queue is empty.
  bool pop_until(Time limit, Entry &e) {
    if (!heap_) [[likely]] {
      Entry top = e_[n_ - 1];  // the first entry when empty
      if (static_cast<uint64_t>(top.time) > static_cast<uint64_t>(limit)) return false;
      --n_;
      e = top;
      return true;
    }
    if (e_[0].time > limit) return false;
    e = heap_pop();
    return true;
  }

  void push(Time t, uintptr_t item) {
    if (!push_small(t, item)) push_slow(t, item);
  }

  // The push of a small queue with room; false when that is not the case.
  bool push_small(Time t, uintptr_t item) {
    if (n_ >= small_room_) [[unlikely]]
      return false;
    // Entries due no later than t stay behind the new one (taken first).
    size_t i = n_++;
    while (static_cast<uint64_t>(e_[i - 1].time) <= static_cast<uint64_t>(t)) {
      e_[i] = e_[i - 1];
      --i;
    }
    e_[i] = Entry{t, item};
    return true;
  }

  Entry pop() {
    if (!heap_) [[likely]]
      return e_[--n_];
    return heap_pop();
  }

  // Takes the earliest entry's item when it is due at t; false otherwise.
  bool pop_due(Time t, uintptr_t &item) {
    if (!heap_) [[likely]] {
      if (e_[n_ - 1].time != t) return false;  // the first entry when empty
      item = e_[--n_].item;
      return true;
    }
    if (n_ == 0 || e_[0].time != t) return false;
    item = heap_pop().item;
    return true;
  }

 private:
  void heap_push(Time t, uintptr_t item) {
    size_t i = n_++;
    while (i > 0) {
      size_t parent = (i - 1) / 2;
      if (e_[parent].time <= t) break;
      e_[i] = e_[parent];
      i = parent;
    }
    e_[i] = Entry{t, item};
  }

  Entry heap_pop() {
    Entry top = e_[0];
    Entry last = e_[--n_];
    size_t i = 0;
    for (;;) {
      size_t c = 2 * i + 1;
      if (c >= n_) break;
      if (c + 1 < n_ && e_[c + 1].time < e_[c].time) ++c;
      if (last.time <= e_[c].time) break;
      e_[i] = e_[c];
      i = c;
    }
    if (n_ > 0) {
      e_[i] = last;
    } else {  // empty: small again
      heap_ = false;
      small_room_ = cap_ < kSmall ? cap_ : kSmall;
    }
    return top;
  }

  // The array sorted from latest to earliest, reversed, is a min-heap.
  void to_heap() {
    for (size_t i = 0, j = n_ - 1; i < j; ++i, --j) std::swap(e_[i], e_[j]);
    heap_ = true;
    small_room_ = 0;
  }

  [[gnu::noinline]] void push_slow(Time t, uintptr_t item) {
    if (n_ == cap_) grow();
    if (!heap_ && n_ == kSmall) to_heap();
    if (heap_) heap_push(t, item);
    else push_small(t, item);
  }

  void grow() {
    size_t cap = cap_ ? 2 * cap_ : 64;
    auto *e = static_cast<Entry *>(std::realloc(cap_ ? e_ - 1 : nullptr, (cap + 1) * sizeof(Entry)));
    if (!e) std::abort();
    e[0] = kFirst;
    e_ = e + 1;
    cap_ = cap;
    if (!heap_) small_room_ = cap_ < kSmall ? cap_ : kSmall;
  }

  static constexpr Entry kFirst{-1, 0};
  static inline const Entry kNoEntries[1] = {kFirst};
  Entry *e_ = const_cast<Entry *>(kNoEntries + 1);
  size_t n_ = 0, cap_ = 0;
  bool heap_ = false;
  size_t small_room_ = 0;  // pushes below this size take the small path
};

}  // namespace sim
