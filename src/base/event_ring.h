// A small ordered queue that hands input events from Allegro's event thread (the one
// producer) to the emulation thread (the one consumer) without a lock: each side owns one
// index, and the release/acquire pair on the indices publishes the slot between them.
#pragma once
#include <atomic>

namespace ostra {

template <typename T, unsigned N>
class EventRing {
    static_assert((N & (N - 1)) == 0, "the ring size is a power of two");

public:
    // Producer side. A full ring keeps the events it holds and drops the new one.
    bool push(const T &event) {
        const unsigned head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) >= N) return false;
        slots_[head % N] = event;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

    // Consumer side: the oldest event, if any.
    bool pop(T *event) {
        const unsigned tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) return false;
        *event = slots_[tail % N];
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer side: forgets every pending event.
    void clear() { tail_.store(head_.load(std::memory_order_acquire), std::memory_order_release); }

private:
    T slots_[N] = {};
    std::atomic<unsigned> head_{0};
    std::atomic<unsigned> tail_{0};
};

}  // namespace ostra
