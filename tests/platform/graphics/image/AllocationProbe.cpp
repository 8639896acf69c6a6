/*
 * Records the largest single request made through operator new while a probe is alive: the
 * constructor zeroes the maximum before arming the hook, and the destructor disarms it.
 */
#include "tests/platform/graphics/image/AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_armed{false};
std::atomic<size_t> g_largest{0};

}  // namespace

// Replaces the program's allocation functions; the array and nothrow forms reach these.
void* operator new(size_t size) {
  if (g_armed.load(std::memory_order_relaxed)) {
    size_t seen = g_largest.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends once this size is stored or another thread
    // has stored one at least as large.
    while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {}
  }
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }

namespace zant::test {

AllocationProbe::AllocationProbe() {
  g_largest = 0;
  g_armed = true;
}

AllocationProbe::~AllocationProbe() { g_armed = false; }

size_t AllocationProbe::Largest() const { return g_largest.load(); }

}  // namespace zant::test
