// Packs a host folder into a GLA archive, lists one, extracts one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace glapack {

struct PackOptions {
  int version = 3;         // 0 to 3; compression exists from version 2 on
  bool compress = true;    // compress members where it makes them smaller
  bool fallbackKey = false;  // encipher with the fallback key instead of the main one
};

// folder and archive are host paths (UTF-8). The folder's contents become the
// archive's root. False with a message in *error when a name does not convert
// to Shift-JIS (naming the file and the character), a file cannot be read or
// the archive would pass 4 GiB.
bool PackFolder(const std::string& folder, const std::string& archive, const PackOptions& options,
                std::string* error);

struct ListedEntry {
  std::string path;  // Shift-JIS, backslash separated, as stored
  bool folder = false;
  uint32_t size = 0;
  uint32_t storedSize = 0;  // bytes in the archive (compressed or not)
  bool compressed = false;
};

bool ListArchive(const std::string& archive, std::vector<ListedEntry>* entries, int* version,
                 std::string* error);

// Writes every member under folder (created as needed), names converted to UTF-8.
bool ExtractArchive(const std::string& archive, const std::string& folder, std::string* error);

}  // namespace glapack
