// A file on the host opened for reading, with the position and end flag the
// file tables report.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gamelib {

struct PlainFile {
  int fd = -1;
  int64_t size = 0;
  int64_t position = 0;
  bool atEnd = false;
};

// Opens a Windows path (mapped onto the host) for reading. Only regular files
// open; false, without a log line, for anything else.
bool PlainOpen(const char* path, PlainFile* file);
void PlainClose(PlainFile* file);
// Whole items only: the count is cut so that the read stays inside the file.
size_t PlainRead(void* buffer, size_t itemSize, size_t itemCount, PlainFile* file);
int PlainSeek(PlainFile* file, int64_t offset, int origin);
// Reads exactly size bytes at offset; false on a short read. Leaves the
// position after them.
bool PlainReadAt(PlainFile* file, int64_t offset, void* buffer, size_t size);

}  // namespace gamelib
