#include "saved_file.h"

#include <cstdio>
#include <string>

#include <unistd.h>

namespace {

// Pushes the temporary file's bytes from the runtime's buffer to the disk,
// so that the rename below never exposes a file whose contents are still
// only in memory.
bool FlushToDisk(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
  return fsync(fileno(file)) == 0;
}

bool WriteWhole(const std::string& path, const void* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
  ok = ok && FlushToDisk(file);
  ok = (std::fclose(file) == 0) && ok;
  return ok;
}

}  // namespace

bool ReplaceFileContents(const char* path, const void* data, std::size_t size) {
  const std::string temporary = std::string(path) + ".tmp";
  if (!WriteWhole(temporary, data, size) || std::rename(temporary.c_str(), path) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

long ReadFileInto(const char* path, void* data, std::size_t size) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return -1;
  // Byte-sized items: every byte read is stored, and the bytes past a short
  // file's end keep their earlier contents.
  const std::size_t got = std::fread(data, 1, size, file);
  std::fclose(file);
  return static_cast<long>(got);
}

void StoreLittleEndian32(uint8_t* out, int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(bits >> (8 * i));
}

int32_t LoadLittleEndian32(const uint8_t* in) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(in[i]) << (8 * i);
  return static_cast<int32_t>(bits);
}
