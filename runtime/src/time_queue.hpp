// The pending transactions and deadlines, ordered by time.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "time.hpp"

namespace sim {

// The latest time a run may advance to. A signal handler may lower it while
// the cycle runs, so it is a lock-free atomic, read relaxed. Compilers give
// an atomic load an instruction of its own; on x86-64 the read is folded
// into the compare instead, so that testing it at every time step costs
// what testing a constant kept in memory does.
class TimeLimit {
 public:
  TimeLimit() = default;
  TimeLimit(const TimeLimit &o) : t_(o.get()) {}
  TimeLimit &operator=(const TimeLimit &o) {
    set(o.get());
    return *this;
  }

  void set(Time t) { t_.store(t, std::memory_order_relaxed); }
  Time get() const { return t_.load(std::memory_order_relaxed); }

  // t is no later than the limit, both read unsigned. The limit is read
  // by the compare itself; volatile, so that the compiler never takes the
  // result of an earlier compare for this one (a signal handler may have
  // lowered the limit in between).
  bool admits(Time t) const {
#if defined(__x86_64__) && defined(__GCC_ASM_FLAG_OUTPUTS__)
    bool admitted;
    asm volatile("cmpq %[limit], %[t]" : "=@ccbe"(admitted) : [t] "r"(t), [limit] "m"(t_));
    return admitted;
#else
    return static_cast<uint64_t>(t) <= static_cast<uint64_t>(get());
#endif
  }

 private:
  static_assert(std::atomic<Time>::is_always_lock_free, "a signal handler writes it");
  std::atomic<Time> t_{kTimeMax};
};

// A priority queue on time (never negative). Small queues are kept as an
// array sorted from the latest to the earliest, with a pointer to the
// earliest: taking it is a decrement, and adding the near-future event of a
// clock moves nothing. A queue that grows past kSmall becomes a binary heap
// until it empties. The array is preceded by an entry whose time, read
// unsigned, is later than any: it ends the search of a push, and as the
// earliest entry of an empty queue it is never due.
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
    std::swap(top_, o.top_);
    std::swap(room_, o.room_);
    std::swap(n_, o.n_);
    std::swap(cap_, o.cap_);
    std::swap(heap_, o.heap_);
    return *this;
  }
  ~TimeQueue() {
    if (cap_) std::free(e_ - 1);
  }

  bool empty() const { return heap_ ? n_ == 0 : top_ < e_; }
  size_t size() const { return heap_ ? n_ : static_cast<size_t>(top_ + 1 - e_); }
  Time top_time() const { return heap_ ? e_[0].time : top_->time; }
  Entry top() const { return heap_ ? e_[0] : *top_; }  // of a queue that is not empty

  // Takes the earliest entry when it is due no later than limit; false
  // when it is later or the queue is empty.
  [[gnu::always_inline]] bool pop_until(const TimeLimit &limit, Entry &e) {
    Entry top = *top_;  // a heap leaves top_ at the first entry
    if (limit.admits(top.time)) [[likely]] {
      --top_;
      e = top;
      return true;
    }
    if (!heap_ || e_[0].time > limit.get()) return false;
    e = heap_pop();
    return true;
  }

  void push(Time t, uintptr_t item) {
    if (!push_small(t, item)) push_slow(t, item);
  }

  // The push of a small queue with room; false when that is not the case.
  bool push_small(Time t, uintptr_t item) {
    if (top_ >= room_) [[unlikely]]
      return false;
    // Entries due no later than t stay behind the new one (taken first).
    Entry *p = ++top_;
    while (static_cast<uint64_t>(p[-1].time) <= static_cast<uint64_t>(t)) {
      *p = p[-1];
      --p;
    }
    *p = Entry{t, item};
    return true;
  }

  Entry pop() {
    if (!heap_) [[likely]]
      return *top_--;
    return heap_pop();
  }

  // Takes the earliest entry's item when it is due at t; false otherwise.
  [[gnu::always_inline]] bool pop_due(Time t, uintptr_t &item) {
    if (top_->time == t) {
      item = top_->item;
      --top_;
      return true;
    }
    if (!heap_ || e_[0].time != t) return false;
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
    if (n_ > 0) e_[i] = last;
    else to_small();  // empty: small again
    return top;
  }

  // Pushes take the small path while the array has fewer than kSmall
  // entries and room for one more.
  void to_small() {
    heap_ = false;
    top_ = e_ - 1;
    room_ = e_ + (cap_ < kSmall ? cap_ : kSmall) - 1;
  }

  // The array sorted from latest to earliest, reversed, is a min-heap.
  void to_heap() {
    n_ = size();
    for (size_t i = 0, j = n_ - 1; i < j; ++i, --j) std::swap(e_[i], e_[j]);
    heap_ = true;
    top_ = room_ = e_ - 1;  // no small pushes
  }

  [[gnu::noinline]] void push_slow(Time t, uintptr_t item) {
    if (size() == cap_) grow();
    if (!heap_ && size() == kSmall) to_heap();
    if (heap_) heap_push(t, item);
    else push_small(t, item);
  }

  void grow() {
    size_t cap = cap_ ? 2 * cap_ : 64;
    ptrdiff_t top = top_ - e_;  // kept across the move; -1 when empty
    auto *e = static_cast<Entry *>(std::realloc(cap_ ? e_ - 1 : nullptr, (cap + 1) * sizeof(Entry)));
    if (!e) std::abort();
    e[0] = kFirst;
    e_ = e + 1;
    cap_ = cap;
    if (heap_) {
      top_ = room_ = e_ - 1;
    } else {
      top_ = e_ + top;
      room_ = e_ + (cap_ < kSmall ? cap_ : kSmall) - 1;
    }
  }

  static constexpr Entry kFirst{-1, 0};
  static inline const Entry kNoEntries[1] = {kFirst};
  Entry *e_ = const_cast<Entry *>(kNoEntries + 1);
  Entry *top_ = const_cast<Entry *>(kNoEntries);   // small: the earliest entry
  Entry *room_ = const_cast<Entry *>(kNoEntries);  // small pushes while top_ is below it
  size_t n_ = 0;                                   // heap: the size
  size_t cap_ = 0;
  bool heap_ = false;
};

}  // namespace sim
