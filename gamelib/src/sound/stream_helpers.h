// Small reads over a decoder's stream, shared by the format probes.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/le_bytes.h"
#include "files/file_access.h"

namespace gamelib {

// At the end either by the stream's own flag or by position: a chunk that
// ends the file exactly leaves nothing after it.
inline bool StreamAtEnd(const Stream& s, int64_t length) { return s.Eof() != 0 || s.Tell() >= length; }

inline bool IdIs(const uint8_t* bytes, const char* id) { return std::memcmp(bytes, id, 4) == 0; }

}  // namespace gamelib
