/*
 * Opens a path through the table that file streams use, takes over what its handle reads from and
 * closes the handle at once. A stored member or plain file becomes a duplicate descriptor plus a
 * byte span, read with pread at absolute offsets so that no shared file pointer moves. A
 * compressed member becomes a private copy of its decompressed bytes. The stream functions read
 * only from that.
 */
#include "files/own_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/alloc.h"
#include "files/archive_access.h"
#include "files/files_state.h"

namespace gamelib {
namespace {

bool TakeSpan(int fd, uint64_t start, uint64_t size, OwnFile* file) {
  // A descriptor of its own stays valid after the table's handle is closed.
  file->fd = dup(fd);
  file->start = start;
  file->size = size;
  return file->fd >= 0;
}

bool TakeMember(const Archive& archive, const MemberStream& member, OwnFile* file) {
  // A stored member is read straight from the archive's descriptor and deciphered with a copy of
  // the archive's key.
  if (!member.data) {
    file->ciphered = true;
    file->key = archive.key;
    return TakeSpan(archive.file.fd, MemberFileOffset(archive, member.entry, 0), member.entry.size, file);
  }
  // At least one byte, so an empty member still gets non-null content and ReadAt takes the memory
  // path, not the descriptor.
  file->content = static_cast<uint8_t*>(GL_ALLOC(member.entry.size ? member.entry.size : 1));
  if (!file->content) return false;
  std::memcpy(file->content, member.data, member.entry.size);
  file->size = member.entry.size;
  return true;
}

// What the table's open file reads from, taken over by the file.
bool TakeOver(const FileAccessTable& table, FileHandle handle, OwnFile* file) {
  if (&table == &PlainFileAccessTable()) {
    const PlainFile* plain = PlainTableFile(handle);
    return TakeSpan(plain->fd, 0, static_cast<uint64_t>(plain->size), file);
  }
  const Archive* archive = nullptr;
  const OpenFile* open = ArchiveTableFile(handle, &archive);
  if (!open) return false;
  // An open file of the archive table with no archive is a plain host file.
  if (!archive) return TakeSpan(open->plain.fd, 0, static_cast<uint64_t>(open->plain.size), file);
  return TakeMember(*archive, open->member, file);
}

bool ReadAt(const OwnFile& file, uint64_t offset, uint8_t* out, size_t n) {
  if (file.content) {
    std::memcpy(out, file.content + offset, n);
    return true;
  }
  for (size_t done = 0; done < n;) {
    const ssize_t got = pread(file.fd, out + done, n - done, static_cast<off_t>(file.start + offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  // The cipher is given the byte's position in the archive's descriptor, not its position in the
  // member.
  if (file.ciphered) gla::Cipher(file.key, file.start + offset, out, n);
  return true;
}

OwnFile* AsOwn(void* data) { return static_cast<OwnFile*>(data); }

int64_t OwnTell(void* data) { return static_cast<int64_t>(AsOwn(data)->position); }

int OwnSeek(void* data, int64_t offset, int origin) {
  OwnFile& f = *AsOwn(data);
  f.position = static_cast<uint64_t>(
      ClampedSeekTarget(static_cast<int64_t>(f.position), static_cast<int64_t>(f.size), offset, origin));
  f.atEnd = false;
  return 0;
}

// Whole items, as the tables read.
size_t OwnRead(void* buffer, size_t itemSize, size_t itemCount, void* data) {
  OwnFile& f = *AsOwn(data);
  if (itemSize == 0) return 0;
  const uint64_t left = f.size - f.position;
  // Only whole items: with size 10, position 7 and 4-byte items, 3 bytes are left, no item fits,
  // and the end flag is set.
  const size_t items = static_cast<size_t>(std::min<uint64_t>(itemCount, left / itemSize));
  if (items == 0) {
    f.atEnd = true;
    return 0;
  }
  if (!ReadAt(f, f.position, static_cast<uint8_t*>(buffer), items * itemSize)) {
    f.atEnd = true;
    return 0;
  }
  f.position += items * itemSize;
  return items;
}

int OwnEof(void* data) { return AsOwn(data)->atEnd ? -1 : 0; }
int OwnIdle(void*) { return 1; }
int OwnClose(void*) { return 0; }

const StreamFunctions kOwnStream = {OwnTell, OwnSeek, OwnRead, OwnEof, OwnIdle, OwnClose};

}  // namespace

bool OpenOwnFile(const char* path, OwnFile* file) {
  *file = OwnFile{};
  // The table file streams read through, as a load reads.
  const FileAccessTable& table = Files().streamTable ? *Files().streamTable : FileAccess();
  const FileHandle handle = path ? table.open(path, 0, 0) : 0;
  if (handle == 0) return false;
  const bool taken = TakeOver(table, handle, file);
  // The handle is closed whether or not taking over worked; CloseOwnFile then releases a
  // descriptor or copy taken part way.
  table.close(handle);
  if (!taken) CloseOwnFile(file);
  return taken;
}

void CloseOwnFile(OwnFile* file) {
  if (file->fd >= 0) close(file->fd);
  if (file->content) GL_FREE(file->content);
  *file = OwnFile{};
}

Stream OwnFileStream(OwnFile* file) { return Stream{&kOwnStream, file}; }

}  // namespace gamelib
