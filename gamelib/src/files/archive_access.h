// The archive-aware file table: its open-file table, the table of open
// archives and the cache of the last archive found.
#pragma once

#include <cstddef>

#include "files/file_access.h"

namespace gamelib {

constexpr int kMaxOpenFiles = 512;
constexpr int kMaxOpenArchives = 512;
constexpr unsigned kOpenFileHandleBits = 0xF0000000u;

// Forgets the archive last found, so that the next open walks its path again
// (after the archive extension changes).
void ForgetArchiveCache();
// Closes every archive none of whose members is open: the others stay, their
// members still read from them.
void CloseUnusedArchives();
// The same, and the archive found last is forgotten.
void ResetArchiveTable();

struct OpenFile;
struct Archive;
// The record of a file the archive-aware table opened, and the archive a
// member is read from (nullptr for a plain file); nullptr for a handle that
// is not open.
const OpenFile* ArchiveTableFile(FileHandle handle, const Archive** archive);

// How many archives are open (any use count); for tests and diagnostics.
int OpenArchiveCount();

}  // namespace gamelib
