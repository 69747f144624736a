// The game's two small files (settings and ranking) live in the working
// directory and are read and written with the C runtime, never through the
// library's archive access.
#pragma once

#include <cstddef>
#include <cstdint>

// Replaces the file at `path` with `size` bytes. The bytes go to a temporary
// file in the same folder first, which is flushed to disk and then renamed
// over the old file, so a crash or a full disk mid-write leaves the previous
// file whole. Returns false (and leaves the old file as it was) on any failure.
bool ReplaceFileContents(const char* path, const void* data, std::size_t size);

// Reads up to `size` bytes of the file at `path` into `data`; bytes past the
// end of a short file keep what `data` held. Returns -1 when the file cannot
// be opened, else the number of bytes read (0 for a file that opens but
// cannot be read).
long ReadFileInto(const char* path, void* data, std::size_t size);

// Little-endian 32-bit integers, the byte order of both files.
void StoreLittleEndian32(uint8_t* out, int32_t value);
int32_t LoadLittleEndian32(const uint8_t* in);
