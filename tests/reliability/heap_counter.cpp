// Replaces the global operators new and delete to count live blocks, so a
// long run can show that its heap does not grow.
#include "heap_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Atomic, so allocations on several threads are all counted. Its constant initialisation means it
// is ready before any static constructor allocates.
std::atomic<long> live{0};

// A request for 0 bytes becomes 1, because malloc(0) may return null, which the callers would take
// for exhausted memory. Only successful allocations are counted.
void* allocate(std::size_t size) noexcept {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block != nullptr) ++live;
  return block;
}

void release(void* block) noexcept {
  // Deleting null is legal and was never counted, so it must leave before the decrement.
  if (block == nullptr) return;
  --live;
  std::free(block);
}
}  // namespace

long reliability::liveHeapBlocks() {
  return live.load();
}

void* operator new(std::size_t size) {
  void* block = allocate(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
}
void operator delete(void* block) noexcept {
  release(block);
}
void operator delete[](void* block) noexcept {
  release(block);
}
// The size is ignored, since blocks are counted and not bytes.
void operator delete(void* block, std::size_t) noexcept {
  release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
  release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  release(block);
}
