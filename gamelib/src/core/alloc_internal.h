// The tracked block header and what a test may inspect of the allocator.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gamelib {

// The same layout with 4-byte pointers (WebAssembly): each pointer has a slot of 8.
struct BlockHeader {
  char file[16];         // whole name up to 14 characters, else its last 15
  uint16_t serial;       // wraps
  uint16_t line;
  uint32_t size;         // user bytes
  alignas(8) BlockHeader* older;  // the sentinel after the oldest block
  alignas(8) BlockHeader* newer;  // null for the newest
  alignas(8) unsigned char copy[40];  // bytes 0-39 as they were last written
};
static_assert(offsetof(BlockHeader, serial) == 16 && offsetof(BlockHeader, line) == 18);
static_assert(offsetof(BlockHeader, size) == 20 && offsetof(BlockHeader, older) == 24);
static_assert(offsetof(BlockHeader, newer) == 32 && offsetof(BlockHeader, copy) == 40);
static_assert(sizeof(BlockHeader) == 80 && sizeof(BlockHeader) % 16 == 0);

struct TrackedTotals {
  uint64_t bytes;
  int count;
  const BlockHeader* newest;  // null when no block is live
};
TrackedTotals InspectTrackedAllocations();

inline const BlockHeader* HeaderOf(const void* user) { return static_cast<const BlockHeader*>(user) - 1; }

}  // namespace gamelib
