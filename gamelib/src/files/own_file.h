// A file opened through the table in force (a plain file or an archive
// member) whose reads touch nothing of the file layer's tables: it keeps a
// descriptor of its own and reads at positions (an archive member deciphered
// as it is read, a compressed one from its content in memory), so that a
// thread other than the caller's can read it while the library goes on
// opening and reading other files. Opening and closing run in the call lock;
// reading needs no lock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "files/archive_format.h"
#include "files/file_access.h"

namespace gamelib {

struct OwnFile {
  int fd = -1;
  uint64_t start = 0;  // where the file's bytes begin in fd
  uint64_t size = 0;
  bool ciphered = false;
  gla::Key key{};
  uint8_t* content = nullptr;  // a compressed member's, decompressed (GL_ALLOC)
  uint64_t position = 0;
  bool atEnd = false;
};

// false when the path cannot be opened through FileAccess(), as for a load.
bool OpenOwnFile(const char* path, OwnFile* file);
void CloseOwnFile(OwnFile* file);
// A stream over the file (closing it does not close the file).
Stream OwnFileStream(OwnFile* file);

}  // namespace gamelib
