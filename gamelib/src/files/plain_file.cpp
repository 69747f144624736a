/*
 * Opens host files for the Windows paths the program gives. The path is mapped onto the host and
 * opened read-only; where a component is missing, it is looked up again ignoring case, and only
 * regular files are kept. Reads and seeks keep a position and an end flag beside the descriptor.
 * PlainReadAt is a checked seek followed by one whole-item read.
 */
#include "files/plain_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "files/host_path.h"

namespace gamelib {
namespace {

bool ReadFully(int fd, void* buffer, size_t size) {
  auto* out = static_cast<uint8_t*>(buffer);
  while (size > 0) {
    const ssize_t got = ::read(fd, out, size);
    if (got < 0 && errno == EINTR) continue;
    // Zero bytes before the count is met is an early end of file and fails.
    if (got <= 0) return false;
    out += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

// Windows finds "Car.PNG" as "car.png": where the exact name is missing, each
// missing component is matched against its folder ignoring ASCII case.
std::string ResolveCase(const std::string& host) {
  // Each component that exists is kept. A missing one takes the first name readdir yields that
  // matches ignoring ASCII case. If any component has no match, the input comes back unchanged.
  std::string resolved = host[0] == '/' ? "/" : "";
  size_t i = host[0] == '/' ? 1 : 0;
  while (i <= host.size()) {
    size_t end = host.find('/', i);
    if (end == std::string::npos) end = host.size();
    const std::string part = host.substr(i, end - i);
    i = end + 1;
    if (part.empty()) continue;
    const std::string exact = resolved + part;
    struct stat info;
    if (lstat(exact.c_str(), &info) != 0) {
      DIR* folder = opendir(resolved.empty() ? "." : resolved.c_str());
      if (folder == nullptr) return host;
      std::string match;
      while (const dirent* entry = readdir(folder)) {
        if (strcasecmp(entry->d_name, part.c_str()) == 0) {
          match = entry->d_name;
          break;
        }
      }
      closedir(folder);
      if (match.empty()) return host;
      resolved += match;
    } else {
      resolved += part;
    }
    // After the last component i is past the end, so no trailing slash is added.
    if (i <= host.size()) resolved += '/';
  }
  return resolved;
}

int OpenHost(const std::string& host) {
  const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  // Only a missing name is retried; other errors, such as a refused permission, come back as they
  // are.
  if (fd >= 0 || errno != ENOENT || host.empty()) return fd;
  const std::string resolved = ResolveCase(host);
  // An unchanged path means no case match was found, so it is not opened again.
  return resolved == host ? -1 : ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
}

}  // namespace

bool PlainOpen(const char* path, PlainFile* file) {
  if (path == nullptr || *path == '\0') return false;
  const std::string host = HostPathFromWindows(path);
  const int fd = OpenHost(host);
  if (fd < 0) return false;
  struct stat info;
  // A directory can open read-only on the host, so the type is checked.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  file->fd = fd;
  file->size = info.st_size;
  file->position = 0;
  file->atEnd = false;
  return true;
}

void PlainClose(PlainFile* file) {
  if (file->fd >= 0) ::close(file->fd);
  file->fd = -1;
}

size_t PlainRead(void* buffer, size_t itemSize, size_t itemCount, PlainFile* file) {
  if (itemSize == 0) return 0;
  if (file->position >= file->size) {
    file->atEnd = true;
    return 0;
  }
  const uint64_t left = static_cast<uint64_t>(file->size - file->position);
  // Whole items only: size 10, position 4, 4-byte items and a count of 3 leave 6 bytes, so one
  // item is read.
  if (itemCount > left / itemSize) itemCount = left / itemSize;
  if (itemCount == 0) {
    file->atEnd = true;
    return 0;
  }
  const size_t bytes = itemSize * itemCount;
  if (!ReadFully(file->fd, buffer, bytes)) {
    // Keep the position in step with the host's file pointer.
    const off_t where = lseek(file->fd, 0, SEEK_CUR);
    if (where >= 0) file->position = where;
    return 0;
  }
  file->position += static_cast<int64_t>(bytes);
  return itemCount;
}

int PlainSeek(PlainFile* file, int64_t offset, int origin) {
  const int64_t base = origin == 1 ? file->position : origin == 2 ? file->size : 0;
  // An unknown origin seeks to byte 0.
  if (origin != 0 && origin != 1 && origin != 2) offset = 0;
  if (__builtin_add_overflow(offset, base, &offset)) return -1;
  // A target past the end is allowed; the next read then sets the end flag.
  if (offset < 0 || lseek(file->fd, static_cast<off_t>(offset), SEEK_SET) < 0) return -1;
  file->position = offset;
  file->atEnd = false;
  return 0;
}

bool PlainReadAt(PlainFile* file, int64_t offset, void* buffer, size_t size) {
  if (offset < 0 || offset > file->size || static_cast<uint64_t>(file->size - offset) < size) return false;
  if (file->position != offset && PlainSeek(file, offset, 0) != 0) return false;
  // PlainRead returns 0 for a zero item size, so an empty read succeeds here.
  if (size == 0) return true;
  return PlainRead(buffer, size, 1, file) == 1;
}

}  // namespace gamelib
