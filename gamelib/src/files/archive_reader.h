// One open GLA archive: its file, key, header and directory block, and the
// look-up of members in it. Everything read from the file is checked against
// what the file holds; a malformed archive fails to open or yields no member.
#pragma once

#include <cstddef>
#include <cstdint>

#include "files/archive_format.h"
#include "files/plain_file.h"

namespace gamelib {

struct Archive {
  PlainFile file;
  gla::Key key{};
  gla::Header header;
  uint8_t* directory = nullptr;  // deciphered directory block (GL_ALLOC)
  uint32_t currentFolder = 0;    // folder record offset in the folder table
};

struct MemberEntry {
  uint32_t dataOffset = 0;  // from the data area
  uint32_t size = 0;        // uncompressed
  uint32_t compressedSize = gla::kStored;
};

// path is a Windows path opened as a plain file. False (everything released)
// when the file is missing or is not a readable archive.
bool OpenArchive(const char* path, Archive* archive);
void CloseArchive(Archive* archive);

// memberPath is relative to the archive root, backslash separated; a leading
// backslash starts at the root. False when no file answers to it.
bool FindMember(Archive* archive, const char* memberPath, MemberEntry* entry);

// Reads and deciphers size bytes at an absolute file offset.
bool ReadArchive(Archive* archive, uint64_t offset, void* buffer, size_t size);

// A compressed member's whole content, decompressed into a GL_ALLOC block of
// entry.size bytes (at least one byte is allocated). nullptr when it is malformed.
uint8_t* LoadCompressedMember(Archive* archive, const MemberEntry& entry);

// The absolute file offset of a stored member's byte at position.
inline uint64_t MemberFileOffset(const Archive& archive, const MemberEntry& entry, uint32_t position) {
  return uint64_t{archive.header.dataOffset} + entry.dataOffset + position;
}

}  // namespace gamelib
