// The stream view the decoders read through: over a file of the table in
// force, or over a buffer in memory.
#include <cstring>

#include "core/alloc.h"
#include "files/file_access.h"
#include "files/files_state.h"

namespace gamelib {
namespace {

// The table the file streams forward to, bound at LibInit; before that the
// table in force.
const FileAccessTable& Table() {
  // Looked up on every call, so a stream opened before InstallStreamTables reads through the bound
  // table afterwards.
  const FileAccessTable* bound = Files().streamTable;
  return bound ? *bound : FileAccess();
}
// The handle itself is the stream's data; nothing is allocated.
FileHandle AsFile(void* data) { return reinterpret_cast<FileHandle>(data); }

int64_t FileTell(void* data) { return Table().tell(AsFile(data)); }
int FileSeek(void* data, int64_t offset, int origin) { return Table().seek(AsFile(data), offset, origin); }
size_t FileRead(void* buffer, size_t itemSize, size_t itemCount, void* data) {
  return Table().read(buffer, itemSize, itemCount, AsFile(data));
}
int FileEof(void* data) { return Table().eof(AsFile(data)); }
int FileIdle(void* data) { return Table().idle(AsFile(data)); }
int FileClose(void* data) { return Table().close(AsFile(data)); }

// In the field order of StreamFunctions: tell, seek, read, eof, idle, close.
const StreamFunctions kFileStream = {FileTell, FileSeek, FileRead, FileEof, FileIdle, FileClose};

MemoryStreamData* AsMemory(void* data) { return static_cast<MemoryStreamData*>(data); }

int64_t MemoryTell(void* data) { return static_cast<int64_t>(AsMemory(data)->position); }

// Clamped to the buffer, as an archive member is.
int MemorySeek(void* data, int64_t offset, int origin) {
  MemoryStreamData& m = *AsMemory(data);
  const int64_t target =
      ClampedSeekTarget(static_cast<int64_t>(m.position), static_cast<int64_t>(m.size), offset, origin);
  m.position = static_cast<size_t>(target);
  // A seek always succeeds and clears the end flag.
  m.atEnd = false;
  return 0;
}

size_t MemoryRead(void* buffer, size_t itemSize, size_t itemCount, void* data) {
  MemoryStreamData& m = *AsMemory(data);
  if (itemSize == 0) return 0;
  // Seeks are clamped and reads stay inside the buffer, so position never passes size and this
  // does not wrap.
  const size_t left = m.size - m.position;
  if (left == 0) {
    m.atEnd = true;
    return 0;
  }
  // Whole items only: 3 bytes left with 4-byte items read nothing and set the end flag, though
  // bytes remain.
  if (itemCount > left / itemSize) itemCount = left / itemSize;
  if (itemCount == 0) {
    m.atEnd = true;
    return 0;
  }
  std::memcpy(buffer, m.bytes + m.position, itemSize * itemCount);
  m.position += itemSize * itemCount;
  return itemCount;
}

// Nonzero only after a read met the end; a seek clears it.
int MemoryEof(void* data) { return AsMemory(data)->atEnd ? -1 : 0; }
int MemoryIdle(void*) { return 1; }
// The buffer belongs to the caller, so closing frees nothing.
int MemoryClose(void*) { return 0; }

const StreamFunctions kMemoryStream = {MemoryTell, MemorySeek, MemoryRead, MemoryEof, MemoryIdle, MemoryClose};

}  // namespace

// The table FileAccess() gives at this call is kept and used by every file stream from then on.
void InstallStreamTables() { Files().streamTable = &FileAccess(); }

const StreamFunctions& FileStreamFunctions() { return kFileStream; }
const StreamFunctions& MemoryStreamFunctions() { return kMemoryStream; }

Stream OpenFileStream(const char* path) {
  Stream stream;
  // A null path and a handle of 0 both give a stream with no functions.
  const FileHandle file = path ? Table().open(path, 0, 0) : 0;
  if (file == 0) return stream;
  stream.functions = &kFileStream;
  stream.data = reinterpret_cast<void*>(file);
  return stream;
}

void CloseStream(Stream& stream) {
  if (stream.functions) stream.functions->close(stream.data);
  // Reset, so a second CloseStream, or one on a stream that never opened, does nothing.
  stream = Stream{};
}

OwnedStream::OwnedStream(const char* path) : stream_(OpenFileStream(path)) {}

// The stream points at memory_, so it is valid only while this object lives.
OwnedStream::OwnedStream(const void* bytes, size_t size) : stream_(OpenMemoryStream(memory_, bytes, size)) {}

bool ReadBytes(const Stream& stream, void* buffer, size_t n) {
  return n == 0 || ReadUpTo(stream, buffer, n) == n;
}

// Reads in byte items so that a short read still delivers what was there.
size_t ReadUpTo(const Stream& stream, void* buffer, size_t n) {
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < n) {
    // Items of one byte, so a short read still returns what it got; the loop stops at the first
    // read that returns 0.
    const size_t got = stream.Read(out + done, 1, n - done);
    if (got == 0) break;
    done += got;
  }
  return done;
}

int64_t StreamLength(const Stream& stream) {
  const int64_t here = stream.Tell();
  if (here < 0 || stream.Seek(0, 2) != 0) return -1;
  const int64_t size = stream.Tell();
  // The old position is restored; a failure there is not reported.
  stream.Seek(here, 0);
  return size;
}

Stream OpenMemoryStream(MemoryStreamData& data, const void* bytes, size_t size) {
  // A null buffer gets size 0, so no read touches it.
  data = MemoryStreamData{static_cast<const uint8_t*>(bytes), bytes ? size : 0, 0, false};
  return Stream{&kMemoryStream, &data};
}

uint8_t* ReadWholeFile(const char* path, size_t* size, bool* opened) {
  *size = 0;
  OwnedStream file(path);
  if (opened) *opened = file.IsOpen();
  if (!file.IsOpen()) return nullptr;
  const int64_t length = StreamLength(file);
  // One byte more than the length, so an empty file still gets a buffer. *size is what was
  // actually read and may be short. A failed allocation returns nullptr with *opened still true.
  auto* bytes = length >= 0 ? static_cast<uint8_t*>(GL_ALLOC(static_cast<size_t>(length) + 1)) : nullptr;
  if (bytes) *size = ReadUpTo(file, bytes, static_cast<size_t>(length));
  return bytes;
}

}  // namespace gamelib
