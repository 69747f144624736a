// The log and allocator until the core lands: plain heap, no file.
#include <cstdlib>

#include "core/alloc.h"
#include "core/log.h"

namespace gamelib {

int LogText(const char*) { return -1; }
int LogFormat(const char*, ...) { return -1; }
void LogIndent() {}
void LogUnindent() {}
void FatalExit(const char*) { std::exit(-1); }
void FatalExitFormat(const char*, ...) { std::exit(-1); }
void* TrackedAlloc(size_t size, const char*, int) { return std::malloc(size); }
void* TrackedAllocZeroed(size_t size, const char*, int) { return std::calloc(1, size); }
int TrackedFree(void* p) {
  std::free(p);
  return 0;
}
void DumpTrackedAllocations() {}

}  // namespace gamelib
