// The file layer's state in one record: the settings, the tables in force, the
// open-file table, the open archives and the archive found last.
#pragma once

#include <cstddef>
#include <cstdint>

#include "files/archive_access.h"
#include "files/archive_reader.h"
#include "files/file_access.h"
#include "files/plain_file.h"

namespace gamelib {

constexpr size_t kMaxArchiveExtension = 64;

struct MemberStream {
  MemberEntry entry;
  uint8_t* data = nullptr;  // decompressed content, or nullptr for a stored member
  bool atEnd = false;
  uint32_t position = 0;
};

struct OpenFile {
  bool inArchive = false;
  PlainFile plain;
  int archiveIndex = -1;
  MemberStream member;
};

struct ArchiveSlot {
  int useCount = 0;
  Archive* archive = nullptr;  // nullptr: the slot is free
  char* name = nullptr;        // normalised file name, extension included
};

struct ArchiveCache {
  size_t prefixLength = 0;
  char* name = nullptr;
  int index = -1;
};

struct FilesState {
  // The settings: they survive every LibInit.
  bool archiveEnabled = true;
  char extension[kMaxArchiveExtension] = "";  // empty: kDefaultArchiveExtension
  const FileAccessTable* installed = nullptr;    // the table in force; none: the archive table
  const FileAccessTable* streamTable = nullptr;  // what file streams forward to, bound at LibInit
  OpenFile* files[kMaxOpenFiles] = {};
  int fileCount = 0;
  ArchiveSlot archives[kMaxOpenArchives];
  int archiveCount = 0;
  ArchiveCache cache;
};

FilesState& Files();

// Closes the archives no open file reads from, forgets the archive found last
// and puts the settings and tables back as a fresh process has them. Archives
// with open members stay, as they do at LibInit.
void ResetFiles();

}  // namespace gamelib
