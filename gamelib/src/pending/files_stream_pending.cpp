// Streams until the file layer lands: plain host files and memory buffers.
#include <cstdio>
#include <cstring>

#include "core/alloc.h"
#include "files/file_access.h"

namespace gamelib {
namespace {

std::FILE* AsFile(void* data) { return static_cast<std::FILE*>(data); }
int64_t FileTell(void* d) { return std::ftell(AsFile(d)); }
int FileSeek(void* d, int64_t offset, int origin) {
  // An origin of 1 means the current position, 2 means the end, and anything else means the start.
  // The 64-bit offset is narrowed to long.
  return std::fseek(AsFile(d), static_cast<long>(offset), origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET);
}
size_t FileRead(void* b, size_t s, size_t c, void* d) { return std::fread(b, s, c, AsFile(d)); }
int FileEof(void* d) { return std::feof(AsFile(d)) ? -1 : 0; }
// The file is always reported as idle.
int FileIdle(void*) { return 1; }
int FileClose(void* d) { return std::fclose(AsFile(d)); }
const StreamFunctions kFile = {FileTell, FileSeek, FileRead, FileEof, FileIdle, FileClose};

MemoryStreamData* AsMemory(void* data) { return static_cast<MemoryStreamData*>(data); }
int64_t MemoryTell(void* data) { return static_cast<int64_t>(AsMemory(data)->position); }
// The target is clamped to the range 0 to size instead of failing. For example, with size 100 and
// position 90, seeking +20 from the current position gives 100. The seek always returns 0 and
// clears atEnd.
int MemorySeek(void* data, int64_t offset, int origin) {
  MemoryStreamData& m = *AsMemory(data);
  const int64_t size = static_cast<int64_t>(m.size);
  int64_t base = origin == 1 ? static_cast<int64_t>(m.position) : origin == 2 ? size : 0;
  int64_t target;
  // If base plus offset overflows, the target saturates to 0 or size according to the offset's
  // sign.
  if (__builtin_add_overflow(base, offset, &target)) target = offset < 0 ? 0 : size;
  m.position = static_cast<size_t>(target < 0 ? 0 : target > size ? size : target);
  m.atEnd = false;
  return 0;
}
// Only whole items are read. For example, with size 10, position 7, item size 2 and count 5, three
// bytes are left, so one item (2 bytes) is copied and the position becomes 9. The atEnd flag is
// set only when no whole item fits.
size_t MemoryRead(void* buffer, size_t itemSize, size_t itemCount, void* data) {
  MemoryStreamData& m = *AsMemory(data);
  // A zero item size returns 0 without setting atEnd.
  if (itemSize == 0) return 0;
  const size_t left = m.size - m.position;
  if (itemCount > left / itemSize) itemCount = left / itemSize;
  if (itemCount == 0) {
    m.atEnd = true;
    return 0;
  }
  std::memcpy(buffer, m.bytes + m.position, itemSize * itemCount);
  m.position += itemSize * itemCount;
  return itemCount;
}
int MemoryEof(void* data) { return AsMemory(data)->atEnd ? -1 : 0; }
int MemoryIdle(void*) { return 1; }
// Close does nothing, because the bytes and the MemoryStreamData belong to the caller.
int MemoryClose(void*) { return 0; }
const StreamFunctions kMemory = {MemoryTell, MemorySeek, MemoryRead, MemoryEof, MemoryIdle, MemoryClose};

}  // namespace

// If the open fails, the default Stream comes back with no functions.
Stream OpenFileStream(const char* path) {
  Stream s;
  std::FILE* f = std::fopen(path, "rb");
  if (f) {
    s.functions = &kFile;
    s.data = f;
  }
  return s;
}

void CloseStream(Stream& stream) {
  if (stream.functions) stream.functions->close(stream.data);
  // The stream is reset, so a second CloseStream does nothing.
  stream = Stream{};
}

// The stream keeps a pointer to data and to bytes, so both must outlive it.
Stream OpenMemoryStream(MemoryStreamData& data, const void* bytes, size_t size) {
  data = MemoryStreamData{static_cast<const uint8_t*>(bytes), size, 0, false};
  Stream s;
  s.functions = &kMemory;
  s.data = &data;
  return s;
}

}  // namespace gamelib
