// Small reads over a decoder's stream, shared by the format probes.
#pragma once

#include <cstdint>
#include <cstring>

#include "files/file_access.h"

namespace gamelib {

inline uint16_t LoadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t LoadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// The stream's length; the position is kept.
inline int64_t StreamLength(const Stream& s) {
  const int64_t position = s.Tell();
  s.Seek(0, 2);
  const int64_t size = s.Tell();
  s.Seek(position, 0);
  return size;
}

// At the end either by the stream's own flag or by position: a chunk that
// ends the file exactly leaves nothing after it.
inline bool StreamAtEnd(const Stream& s, int64_t length) { return s.Eof() != 0 || s.Tell() >= length; }

inline bool ReadExactly(const Stream& s, void* buffer, size_t bytes) { return s.Read(buffer, 1, bytes) == bytes; }

inline bool IdIs(const uint8_t* bytes, const char* id) { return std::memcmp(bytes, id, 4) == 0; }

}  // namespace gamelib
