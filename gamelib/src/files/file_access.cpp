// The file layer's record, its settings, the table in force, the plain table
// and the current directory.
#include "files/file_access.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "core/alloc.h"
#include "core/text_choice.h"
#include "files/archive_access.h"
#include "files/files_state.h"
#include "files/host_path.h"
#include "files/plain_file.h"
#include "workers.h"

namespace gamelib {
namespace {

// The single FilesState of the library; constinit makes it ready before any static constructor can
// reach it through Files().
constinit FilesState g_files;

PlainFile* AsPlain(FileHandle file) { return reinterpret_cast<PlainFile*>(file); }

// The plain table's handle is the address of its PlainFile record; mode and the third argument are
// ignored.
FileHandle PlainTableOpen(const char* path, int, int) {
  auto* record = static_cast<PlainFile*>(GL_ALLOC(sizeof(PlainFile)));
  if (record == nullptr) return 0;
  *record = PlainFile{};
  if (!PlainOpen(path, record)) {
    GL_FREE(record);
    return 0;
  }
  return reinterpret_cast<FileHandle>(record);
}

int PlainTableClose(FileHandle file) {
  // A 0 handle gives -1; any other handle is taken as a record from PlainTableOpen and freed.
  if (file == 0) return -1;
  PlainClose(AsPlain(file));
  GL_FREE(AsPlain(file));
  return 0;
}

int64_t PlainTableTell(FileHandle file) { return file ? AsPlain(file)->position : -1; }

int PlainTableSeek(FileHandle file, int64_t offset, int origin) {
  return file ? PlainSeek(AsPlain(file), offset, origin) : -1;
}

size_t PlainTableRead(void* buffer, size_t itemSize, size_t itemCount, FileHandle file) {
  return file ? PlainRead(buffer, itemSize, itemCount, AsPlain(file)) : 0;
}

int PlainTableEof(FileHandle file) { return file && AsPlain(file)->atEnd ? -1 : 0; }

int AlwaysIdle(FileHandle) { return 1; }

const FileAccessTable kPlainTable = {
    PlainTableOpen, PlainTableClose,     PlainTableTell,     PlainTableSeek,     PlainTableRead,
    PlainTableEof,  AlwaysIdle,          SetHostCurrentDirectory, GetHostCurrentDirectory,
};

}  // namespace

int SetHostCurrentDirectory(const char* path) {
  if (path == nullptr || *path == '\0') return -1;
  // The Windows path is mapped to a host path before chdir.
  return chdir(HostPathFromWindows(path).c_str()) == 0 ? 0 : -1;
}

int GetHostCurrentDirectory(char* buffer, size_t bufferSize) {
  char host[4096];
  if (buffer == nullptr || getcwd(host, sizeof host) == nullptr) return -1;
  std::string own = host;
  // Unless UTF-8 is chosen the directory is converted to Shift-JIS; if the conversion fails, the
  // host bytes are passed on as they are.
  if (!Utf8Chosen() && !Utf8ToShiftJis(host, &own)) own = host;
  // The NUL is counted, so a 10-byte directory needs a buffer of 11.
  if (own.size() + 1 > bufferSize) return -1;
  std::memcpy(buffer, own.c_str(), own.size() + 1);
  return 0;
}

FilesState& Files() { return g_files; }

// Archives that still have open members survive. With installed cleared, FileAccess returns the
// archive-aware table again.
void ResetFiles() {
  ResetArchiveTable();
  g_files.archiveEnabled = true;
  g_files.extension[0] = '\0';
  g_files.installed = nullptr;
  g_files.streamTable = nullptr;
}

const FileAccessTable& PlainFileAccessTable() { return kPlainTable; }

const PlainFile* PlainTableFile(FileHandle file) { return AsPlain(file); }

const FileAccessTable& FileAccess() { return g_files.installed ? *g_files.installed : ArchiveFileAccessTable(); }

bool ArchiveEnabled() { return g_files.archiveEnabled; }

// An empty stored extension means the default.
const char* ArchiveExtension() { return g_files.extension[0] ? g_files.extension : kDefaultArchiveExtension; }

void InstallFileAccessTable(bool archivesEnabled) {
  g_files.installed = archivesEnabled ? &ArchiveFileAccessTable() : &kPlainTable;
}

int DoSetArchiveEnabled(int enabled) {
  g_files.archiveEnabled = enabled != 0;
  return 0;
}

int DoSetArchiveExtension(const char* extension) {
  // A null, empty or too long extension restores the default. Otherwise length + 1 also copies the
  // NUL that strnlen found within the bound.
  const size_t length = extension ? strnlen(extension, kMaxArchiveExtension) : 0;
  if (length == 0 || length >= kMaxArchiveExtension) {
    g_files.extension[0] = '\0';
  } else {
    std::memcpy(g_files.extension, extension, length + 1);
  }
  // The cached archive name carries the old extension, so it is dropped.
  ForgetArchiveCache();
  return 0;
}

}  // namespace gamelib
