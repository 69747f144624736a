// The one door through which the library reads files. Two tables exist: the
// archive-aware one (a path may resolve to a member of a GLA archive named after
// one of its folders) and the plain one. LibInit installs one of them; every
// loader reads through FileAccess() or through a Stream over it.
//
// Paths are Windows paths in Shift-JIS ("data\gfx\back.png"); backslash and
// slash both separate, and the file layer maps them onto host paths.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gamelib {

// Non-zero for an open file; 0 is the failure result of open.
using FileHandle = uintptr_t;

struct FileAccessTable {
  // mode 0 reads synchronously (the only mode the library uses); the third
  // argument is ignored.
  FileHandle (*open)(const char* path, int mode, int unused);
  int (*close)(FileHandle file);  // 0, or -1 for a handle that is not open
  int64_t (*tell)(FileHandle file);
  // origin 0 from the start, 1 from the position, 2 from the end.
  int (*seek)(FileHandle file, int64_t offset, int origin);
  // fread-like: returns the number of whole items read.
  size_t (*read)(void* buffer, size_t itemSize, size_t itemCount, FileHandle file);
  int (*eof)(FileHandle file);   // -1 at end of file, else 0
  int (*idle)(FileHandle file);  // 1 when nothing of the file is pending
  int (*setCurrentDirectory)(const char* path);  // 0 or -1
  // Writes the current directory (Shift-JIS, NUL-terminated) into buffer;
  // 0, or -1 when it does not fit or cannot be read.
  int (*getCurrentDirectory)(char* buffer, size_t bufferSize);
};

// Where a seek lands in something that cannot be left (an archive member, a
// buffer in memory): from the start, the position or the end, held to 0..size
// also where the sum would overflow.
inline int64_t ClampedSeekTarget(int64_t position, int64_t size, int64_t offset, int origin) {
  const int64_t base = origin == 1 ? position : origin == 2 ? size : 0;
  int64_t target;
  if (__builtin_add_overflow(base, offset, &target)) target = offset < 0 ? 0 : size;
  return target < 0 ? 0 : target > size ? size : target;
}

// The table in force (the archive-aware one until LibInit chooses).
const FileAccessTable& FileAccess();
const FileAccessTable& ArchiveFileAccessTable();
const FileAccessTable& PlainFileAccessTable();
struct PlainFile;
// The file behind a handle of the plain table.
const PlainFile* PlainTableFile(FileHandle file);
// LibInit's choice of the table.
void InstallFileAccessTable(bool archivesEnabled);

// Settings kept across LibInit: whether LibInit installs the archive-aware
// table, and the extension of archive files (kDefaultArchiveExtension unless
// set; the packer names its archives with it too).
inline constexpr char kDefaultArchiveExtension[] = "GLA";
bool ArchiveEnabled();
const char* ArchiveExtension();

// ---- Stream view ---------------------------------------------------------
// What the decoders read through: a function table plus its data. For a file
// stream the data is the FileHandle; a memory stream reads from a buffer
// (tests and fuzz targets feed decoders this way).
struct StreamFunctions {
  int64_t (*tell)(void* data);
  int (*seek)(void* data, int64_t offset, int origin);
  size_t (*read)(void* buffer, size_t itemSize, size_t itemCount, void* data);
  int (*eof)(void* data);
  int (*idle)(void* data);
  int (*close)(void* data);
};

struct Stream {
  const StreamFunctions* functions = nullptr;
  void* data = nullptr;

  bool IsOpen() const { return functions != nullptr; }
  int64_t Tell() const { return functions->tell(data); }
  int Seek(int64_t offset, int origin) const { return functions->seek(data, offset, origin); }
  size_t Read(void* buffer, size_t itemSize, size_t itemCount) const {
    return functions->read(buffer, itemSize, itemCount, data);
  }
  int Eof() const { return functions->eof(data); }
  int Idle() const { return functions->idle(data); }
};

// The forwarding tables; InstallStreamTables (LibInit) fills them.
void InstallStreamTables();
const StreamFunctions& FileStreamFunctions();
const StreamFunctions& MemoryStreamFunctions();

// Opens path through FileAccess() (mode 0). Returns a stream that is not open
// when the file cannot be opened.
Stream OpenFileStream(const char* path);
// Closes the stream's file (a memory stream has nothing to close) and empties it.
void CloseStream(Stream& stream);

// A memory stream's state; it must outlive the stream. The bytes are not copied.
struct MemoryStreamData {
  const uint8_t* bytes = nullptr;
  size_t size = 0;
  size_t position = 0;
  bool atEnd = false;
};
Stream OpenMemoryStream(MemoryStreamData& data, const void* bytes, size_t size);

// A stream that closes itself: over a file opened through FileAccess(), or
// over bytes in memory (not copied; they must outlive it).
class OwnedStream {
 public:
  explicit OwnedStream(const char* path);
  OwnedStream(const void* bytes, size_t size);
  ~OwnedStream() { CloseStream(stream_); }
  OwnedStream(const OwnedStream&) = delete;
  OwnedStream& operator=(const OwnedStream&) = delete;

  bool IsOpen() const { return stream_.IsOpen(); }
  operator const Stream&() const { return stream_; }
  const Stream* operator->() const { return &stream_; }

 private:
  MemoryStreamData memory_;
  Stream stream_;
};

// Reads exactly n bytes; false when fewer were there.
bool ReadBytes(const Stream& stream, void* buffer, size_t n);
// Reads up to n bytes; returns how many arrived.
size_t ReadUpTo(const Stream& stream, void* buffer, size_t n);
// The stream's length, the position kept; -1 when it cannot be told.
int64_t StreamLength(const Stream& stream);

// Reads a whole file through FileAccess() into a GL_ALLOC block (free it with
// GL_FREE); *size is what arrived. Returns nullptr (and *size = 0) when it
// cannot be opened (*opened false) or its length told or allocated.
uint8_t* ReadWholeFile(const char* path, size_t* size, bool* opened = nullptr);

}  // namespace gamelib
