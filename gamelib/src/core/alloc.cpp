// Tracked allocation. The header keeps the classic field order; the links are
// widened to 64-bit pointers, which makes the header 80 bytes (a multiple of
// 16, so the user data keeps the heap's alignment) and its copy 40 bytes.
#include "core/alloc.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/alloc_internal.h"
#include "core/log.h"
#include "core_text.h"

namespace gamelib {
namespace {

struct Allocator {
  BlockHeader sentinel{};
  BlockHeader* newest = &sentinel;
  uint64_t totalBytes = 0;
  int count = 0;
  uint16_t nextSerial = 0;
  uint32_t watchedSize = 0;
};

Allocator g_alloc;

void RefreshCopy(BlockHeader* block) { std::memcpy(block->copy, block, sizeof block->copy); }

void StoreFileName(BlockHeader* block, const char* file) {
  std::memset(block->file, 0, sizeof block->file);
  if (!file) return;
  const size_t length = std::strlen(file);
  const char* from = length <= 14 ? file : file + length - 15;
  std::memcpy(block->file, from, std::strlen(from));
}

void WriteBlockLine(const Message* prefix, const BlockHeader* block) {
  if (prefix) LogText(*prefix);
  const unsigned char* data = reinterpret_cast<const unsigned char*>(block + 1);
  const uint32_t shown = block->size < 16 ? block->size : 16;
  char line[256];
  // Room is kept for the bytes shown after the block's description.
  FormatText(line, sizeof line - 72, core_text::kDumpBlock, block->size, block->size / 1024.0, block->file, block->line,
             block->serial);
  int n = static_cast<int>(std::strlen(line));
  for (uint32_t i = 0; i < shown; ++i) {
    line[n++] = static_cast<signed char>(data[i]) < 0x20 ? '.' : static_cast<char>(data[i]);
  }
  n += std::snprintf(line + n, sizeof line - n, "> [");
  for (uint32_t i = 0; i < shown; ++i) n += std::snprintf(line + n, sizeof line - n, "%02x ", data[i]);
  if (line[n - 1] == ' ') n--;
  std::snprintf(line + n, sizeof line - n, "]\n");
  LogData(line);
}

}  // namespace

namespace {

// Links a fresh block (or a failed one, null) into the list.
void* Track(void* raw, size_t size, const char* file, int line) {
  if (!raw) {
    DumpTrackedAllocations();
    return nullptr;
  }
  BlockHeader* block = static_cast<BlockHeader*>(raw);
  StoreFileName(block, file);
  block->size = static_cast<uint32_t>(size);
  block->line = static_cast<uint16_t>(line);
  block->serial = g_alloc.nextSerial++;
  block->older = g_alloc.newest;
  block->newer = nullptr;
  g_alloc.newest->newer = block;
  RefreshCopy(g_alloc.newest);
  g_alloc.newest = block;
  RefreshCopy(block);
  g_alloc.totalBytes += size;
  g_alloc.count++;
  if (block->size == g_alloc.watchedSize) WriteBlockLine(&core_text::kBlockAllocated, block);
  return block + 1;
}

}  // namespace

// The header stores the size in 32 bits: larger requests fail like an
// exhausted heap instead of being recorded wrongly.
void* TrackedAlloc(size_t size, const char* file, int line) {
  return Track(size <= UINT32_MAX ? std::malloc(size + sizeof(BlockHeader)) : nullptr, size, file, line);
}

// calloc leaves pages fresh from the system as they are (already zero), so
// the large zeroed tables that are mostly never touched cost no memory.
void* TrackedAllocZeroed(size_t size, const char* file, int line) {
  return Track(size <= UINT32_MAX ? std::calloc(1, size + sizeof(BlockHeader)) : nullptr, size, file, line);
}

int TrackedFree(void* pointer) {
  if (!pointer) return 0;
  BlockHeader* block = static_cast<BlockHeader*>(pointer) - 1;
  g_alloc.totalBytes -= block->size;
  g_alloc.count--;
  BlockHeader* older = block->older;
  BlockHeader* newer = block->newer;
  older->newer = newer;
  if (newer) {
    newer->older = older;
    RefreshCopy(newer);
  }
  RefreshCopy(older);
  if (g_alloc.newest == block) g_alloc.newest = older;
  if (block->size == g_alloc.watchedSize) WriteBlockLine(&core_text::kBlockFreed, block);
  std::free(block);
  return 0;
}

void DumpTrackedAllocations() {
  LogData("\n");
  LogFormat(core_text::kDumpTitle);
  for (const BlockHeader* b = g_alloc.newest; b != &g_alloc.sentinel; b = b->older) WriteBlockLine(nullptr, b);
  LogFormat(core_text::kDumpTotal, static_cast<long long>(g_alloc.totalBytes), g_alloc.totalBytes / 1024.0,
            g_alloc.count);
  LogData("\n");
}

TrackedTotals InspectTrackedAllocations() { return {g_alloc.totalBytes, g_alloc.count, g_alloc.newest != &g_alloc.sentinel ? g_alloc.newest : nullptr}; }

}  // namespace gamelib
