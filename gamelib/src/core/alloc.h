// Tracked allocation: every block the library allocates for itself carries an
// 80-byte header (size, source file and line, serial number, links), so that
// the blocks never freed can be listed at shutdown.
#pragma once

#include <cstddef>

namespace gamelib {

void* TrackedAlloc(size_t size, const char* file, int line);
void* TrackedAllocZeroed(size_t size, const char* file, int line);
int TrackedFree(void* pointer);
// Writes the list of live blocks to the log.
void DumpTrackedAllocations();

}  // namespace gamelib

#define GL_ALLOC(size) ::gamelib::TrackedAlloc((size), __FILE__, __LINE__)
#define GL_ALLOC_ZEROED(size) ::gamelib::TrackedAllocZeroed((size), __FILE__, __LINE__)
#define GL_FREE(pointer) ::gamelib::TrackedFree(pointer)
