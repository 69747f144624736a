/*
 * Implements the archive-aware file table. ArchiveOpen normalizes a path against the host current
 * directory. LocateArchive then looks for the first leading folder of the path whose name plus the
 * archive extension opens as an archive, and the handle reads either a member of that archive or a
 * plain file. Open archives live in a shared slot table with use counts, and each open member
 * holds one use until ArchiveClose releases it. Slots with no uses are closed when the table fills
 * or on reset, and a one-entry cache remembers the archive found last so later paths under it skip
 * the walk.
 */
#include "files/archive_access.h"

#include <cstring>
#include <string>

#include "core/alloc.h"
#include "core/log.h"
#include "files/archive_reader.h"
#include "files/file_access.h"
#include "files/files_state.h"
#include "files/host_path.h"
#include "files/path_normalize.h"
#include "files_text.h"

namespace gamelib {
namespace {

ArchiveSlot* Archives() { return Files().archives; }
ArchiveCache& Cache() { return Files().cache; }
OpenFile** OpenFiles() { return Files().files; }

// Heap copy including the NUL; nullptr when GL_ALLOC fails, which callers treat as a failed open.
char* CopyText(const std::string& text) {
  auto* copy = static_cast<char*>(GL_ALLOC(text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// Closes and frees the slot's archive and name, then zeroes the slot so a null archive marks it
// free for the searches and for OpenArchiveByName.
void CloseArchiveSlot(int index) {
  ArchiveSlot& slot = Archives()[index];
  CloseArchive(slot.archive);
  GL_FREE(slot.archive);
  GL_FREE(slot.name);
  slot = ArchiveSlot{};
  Files().archiveCount--;
}

// Only archives with a use count of zero are closed, so an open member keeps its archive's slot
// and index valid.
void CloseUnused() {
  for (int i = 0; i < kMaxOpenArchives; i++) {
    if (Archives()[i].archive && Archives()[i].useCount == 0) CloseArchiveSlot(i);
  }
}

// Tries the hinted slot first (the cached index), then scans every slot; -1 when no open archive
// has this name.
int FindArchiveByName(const std::string& name, int hint) {
  if (hint >= 0 && hint < kMaxOpenArchives && Archives()[hint].archive && name == Archives()[hint].name) return hint;
  for (int i = 0; i < kMaxOpenArchives; i++) {
    if (Archives()[i].archive && name == Archives()[i].name) return i;
  }
  return -1;
}

// Opens (or takes one more use of) the archive known as name, whose file on
// the host is hostPath. -1 when it is missing or not an archive.
int OpenArchiveByName(const std::string& name, const std::string& hostPath, int hint) {
  // An archive already open only gains a use, so each successful call must be paired with one
  // ReleaseArchive.
  int index = FindArchiveByName(name, hint);
  if (index >= 0) {
    Archives()[index].useCount++;
    return index;
  }
  // With the table full, unused archives are dropped to make room; if all of them still have uses
  // the open fails.
  if (Files().archiveCount >= kMaxOpenArchives) CloseUnused();
  if (Files().archiveCount >= kMaxOpenArchives) return -1;
  auto* archive = static_cast<Archive*>(GL_ALLOC(sizeof(Archive)));
  char* copy = CopyText(name);
  // On any failure both allocations are freed and nothing is added to the table.
  if (archive == nullptr || copy == nullptr || !OpenArchive(hostPath.c_str(), archive)) {
    if (archive) GL_FREE(archive);
    if (copy) GL_FREE(copy);
    return -1;
  }
  // archiveCount below kMaxOpenArchives means an empty slot exists, so this scan stops inside the
  // table.
  for (index = 0; Archives()[index].archive; index++) {
  }
  // The new slot starts with one use, held by the caller.
  Archives()[index] = ArchiveSlot{1, archive, copy};
  Files().archiveCount++;
  return index;
}

void ReleaseArchive(int index) {
  // Out-of-range indices are ignored, and the count never goes below zero.
  if (index >= 0 && index < kMaxOpenArchives && Archives()[index].useCount > 0) Archives()[index].useCount--;
}

// ASCII-only upper-casing of the extension, used for the key-form names of archives; for example
// "gla" gives "GLA".
std::string UpperExtension() {
  std::string ext = ArchiveExtension();
  for (char& c : ext) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return ext;
}

void RememberArchive(size_t prefixLength, int index) {
  if (Cache().name) GL_FREE(Cache().name);
  // If the name cannot be copied, the cache is left empty rather than half set.
  Cache() = ArchiveCache{prefixLength, CopyText(Archives()[index].name), index};
  if (Cache().name == nullptr) Cache() = ArchiveCache{};
}

// The archive the path lies in, and where its member path starts; -1 when
// the path is to be opened as a plain file.
int LocateArchive(const NormalizedPath& path, size_t* memberStart) {
  // The host path gets the extension as set, and the key-form archive name gets the upper-cased
  // one.
  std::string dotExt = ".";
  dotExt += ArchiveExtension();
  std::string dotKeyExt = ".";
  dotKeyExt += UpperExtension();
  const size_t cached = Cache().prefixLength;
  // Cache hit: the path's key starts with the cached prefix followed by a backslash. The first
  // prefixLength characters of the cached name are that prefix, because the name is the prefix
  // plus the extension, and the member path begins after the backslash.
  if (Cache().name && path.key.size() > cached && path.key[cached] == '\\' &&
      path.key.compare(0, cached, Cache().name, cached) == 0) {
    *memberStart = cached + 1;
    return OpenArchiveByName(Cache().name, path.original.substr(0, cached) + dotExt, Cache().index);
  }
  const size_t count = path.componentEnds.size();
  // Walks leading components from firstOwnComponent but never the last one, which is the file
  // itself. For "data\gfx\back.png" with extension GLA it tries data.GLA (member gfx\back.png),
  // then data\gfx.GLA (member back.png); the first that opens wins and is cached.
  for (size_t k = path.firstOwnComponent; k + 1 < count; k++) {
    const size_t end = path.componentEnds[k];
    const int index = OpenArchiveByName(path.key.substr(0, end) + dotKeyExt, path.original.substr(0, end) + dotExt, -1);
    if (index >= 0) {
      RememberArchive(end, index);
      *memberStart = end + 1;
      return index;
    }
  }
  return -1;
}

bool OpenMember(OpenFile* file, int index, const std::string& memberPath) {
  Archive* archive = Archives()[index].archive;
  MemberStream& m = file->member;
  std::string name;
  if (!ArchiveMemberName(memberPath, &name) || !FindMember(archive, name.c_str(), &m.entry)) return false;
  // Compressed members are decompressed whole into m.data at open; stored ones leave m.data null
  // and are read from the archive on each read.
  if (m.entry.compressedSize != gla::kStored) {
    m.data = LoadCompressedMember(archive, m.entry);
    if (m.data == nullptr) return false;
  }
  file->inArchive = true;
  file->archiveIndex = index;
  return true;
}

FileHandle ArchiveOpen(const char* path, int, int) {
  // This count check makes the slot scan below certain to find a free slot.
  if (Files().fileCount >= kMaxOpenFiles) return LogFailure(files_text::kTooManyOpenFiles), 0;
  if (path == nullptr) return 0;
  int slot = 0;
  while (OpenFiles()[slot]) slot++;
  auto* file = static_cast<OpenFile*>(GL_ALLOC(sizeof(OpenFile)));
  if (file == nullptr) return LogFailure(files_text::kNoFileRecord), 0;
  *file = OpenFile{};
  // If the current directory cannot be read, cwd stays empty and the path is normalized without
  // it.
  char cwd[4096] = "";
  GetHostCurrentDirectory(cwd, sizeof cwd);
  const NormalizedPath normalized = NormalizePath(path, cwd);
  size_t memberStart = 0;
  const int index = LocateArchive(normalized, &memberStart);
  bool opened;
  if (index >= 0) {
    opened = OpenMember(file, index, normalized.original.substr(memberStart));
    // A failed member open gives back the use that LocateArchive took.
    if (!opened) ReleaseArchive(index);
  } else {
    opened = PlainOpen(path, &file->plain);
  }
  if (!opened) {
    GL_FREE(file);
    return 0;
  }
  OpenFiles()[slot] = file;
  Files().fileCount++;
  // The handle carries the slot index in its low 9 bits under fixed high bits: slot 5 gives
  // 0xF0000005.
  return static_cast<FileHandle>(slot) | kOpenFileHandleBits;
}

OpenFile* Lookup(FileHandle handle) {
  // Rejects any handle whose bits above the slot index differ from kOpenFileHandleBits; an empty
  // slot yields nullptr.
  if ((handle & ~FileHandle{0x1FF}) != kOpenFileHandleBits) return nullptr;
  return OpenFiles()[handle & 0x1FF];
}

int ArchiveClose(FileHandle handle) {
  OpenFile* file = Lookup(handle);
  if (file == nullptr) return -1;
  // Gives back the archive use taken at open and frees the decompressed copy, if there is one.
  if (file->inArchive) {
    ReleaseArchive(file->archiveIndex);
    if (file->member.data) GL_FREE(file->member.data);
  } else {
    PlainClose(&file->plain);
  }
  GL_FREE(file);
  OpenFiles()[handle & 0x1FF] = nullptr;
  Files().fileCount--;
  return 0;
}

int64_t ArchiveTell(FileHandle handle) {
  OpenFile* file = Lookup(handle);
  if (file == nullptr) return -1;
  return file->inArchive ? file->member.position : file->plain.position;
}

int ArchiveSeek(FileHandle handle, int64_t offset, int origin) {
  OpenFile* file = Lookup(handle);
  if (file == nullptr) return -1;
  if (!file->inArchive) return PlainSeek(&file->plain, offset, origin);
  MemberStream& m = file->member;
  // A member cannot be left: the target is held to 0..entry.size, and a seek always clears
  // end-of-file.
  m.position = static_cast<uint32_t>(ClampedSeekTarget(m.position, m.entry.size, offset, origin));
  m.atEnd = false;
  return 0;
}

size_t ReadMember(void* buffer, size_t itemSize, size_t itemCount, OpenFile* file) {
  MemberStream& m = file->member;
  // End-of-file is sticky. Only a read that starts at the member's end sets it, and a successful
  // read or a seek clears it.
  if (m.atEnd) return 0;
  if (m.position == m.entry.size) {
    m.atEnd = true;
    return 0;
  }
  // A zero item size reads nothing and avoids the division below.
  if (itemSize == 0) return 0;
  const size_t left = m.entry.size - m.position;
  // When the request exceeds what is left, all remaining bytes are copied, a partial item
  // included, but only whole items are counted. With size 10, position 7 and 2 items of 4 bytes,
  // it copies 3 bytes, moves to 10 and returns 0.
  const size_t n = itemCount > left / itemSize ? left : itemSize * itemCount;
  if (m.data) {
    std::memcpy(buffer, m.data + m.position, n);
  } else {
    Archive* archive = Archives()[file->archiveIndex].archive;
    // A failed read returns 0 without moving the position or setting end-of-file.
    if (!ReadArchive(archive, MemberFileOffset(*archive, m.entry, m.position), buffer, n)) return 0;
  }
  m.atEnd = false;
  m.position += static_cast<uint32_t>(n);
  return n / itemSize;
}

size_t ArchiveRead(void* buffer, size_t itemSize, size_t itemCount, FileHandle handle) {
  OpenFile* file = Lookup(handle);
  if (file == nullptr) return 0;
  if (!file->inArchive) return PlainRead(buffer, itemSize, itemCount, &file->plain);
  return ReadMember(buffer, itemSize, itemCount, file);
}

int ArchiveEof(FileHandle handle) {
  OpenFile* file = Lookup(handle);
  if (file == nullptr) return 0;
  return (file->inArchive ? file->member.atEnd : file->plain.atEnd) ? -1 : 0;
}

// Reads are synchronous, so nothing is ever pending.
int ArchiveIdle(FileHandle) { return 1; }

const FileAccessTable kArchiveTable = {
    ArchiveOpen, ArchiveClose, ArchiveTell, ArchiveSeek, ArchiveRead,
    ArchiveEof,  ArchiveIdle,  SetHostCurrentDirectory, GetHostCurrentDirectory,
};

}  // namespace

const FileAccessTable& ArchiveFileAccessTable() { return kArchiveTable; }

void ForgetArchiveCache() {
  // Only the cached name is freed; the archive slots stay open.
  if (Cache().name) GL_FREE(Cache().name);
  Cache() = ArchiveCache{};
}

const OpenFile* ArchiveTableFile(FileHandle handle, const Archive** archive) {
  // *archive is set only for a member; it is nullptr for a plain file or for a handle that is not
  // open.
  const OpenFile* file = Lookup(handle);
  *archive = file && file->inArchive ? Archives()[file->archiveIndex].archive : nullptr;
  return file;
}

int OpenArchiveCount() { return Files().archiveCount; }

// Archives with open members stay: their members still read from them.
void ResetArchiveTable() {
  CloseUnused();
  ForgetArchiveCache();
}

void CloseUnusedArchives() { CloseUnused(); }

}  // namespace gamelib
