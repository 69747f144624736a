// An arbitrary file named like an archive: opening it, listing it and
// reading every member it claims, through the archive-aware table, must never
// crash or read out of bounds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/archive_access.h"
#include "files/file_access.h"
#include "glapack/gla_writer.h"
#include "temp_dir.h"
#include "workers.h"

namespace {

void ReadMember(const gamelib::FileAccessTable& table, const std::string& path) {
  const gamelib::FileHandle file = table.open(path.c_str(), 0, 0);
  if (file == 0) return;
  uint8_t buffer[4096];
  while (table.read(buffer, 1, sizeof buffer, file) > 0) {
  }
  table.seek(file, -3, 2);
  table.read(buffer, 2, 4, file);
  table.seek(file, 1, 0);
  table.read(buffer, 1, 10, file);
  table.close(file);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // In memory where the host offers it: a disk file rewritten per input is slow.
  const std::filesystem::path shm = "/dev/shm";
  static testsupport::TempWorkingDir folder(
      "zumbat-archive-fuzz", access(shm.c_str(), W_OK) == 0 ? shm : std::filesystem::temp_directory_path());
  gamelib::DoSetArchiveExtension("data");
  gamelib::InstallFileAccessTable(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* out = std::fopen("fz.data", "wb");
  if (out == nullptr) std::abort();
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  gamelib::ResetArchiveTable();  // forget the previous input's archive

  const gamelib::FileAccessTable& table = gamelib::ArchiveFileAccessTable();
  std::vector<glapack::ListedEntry> entries;
  int version = 0;
  std::string error;
  glapack::ListArchive("fz.data", &entries, &version, &error);
  for (const auto& entry : entries) ReadMember(table, "fz\\" + entry.path);
  for (const char* path : {"fz\\a", "fz\\\\A", "fz\\sub\\x.txt", "fz\\graphic\\car.png"}) ReadMember(table, path);
  return 0;
}
