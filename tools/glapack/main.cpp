// glapack: packs a data folder into a GLA archive, lists one, extracts one.
#include <cstdio>
#include <cstring>
#include <string>

#include "files/file_access.h"
#include "files/files_state.h"
#include "files/host_path.h"
#include "glapack/gla_writer.h"

namespace {

// Prints the command summary and returns 2, the exit status every bad command line ends with;
// operation failures return 1 instead.
int Usage() {
  std::fprintf(stderr,
               "usage:\n"
               "  glapack pack [-v VERSION] [--store] [-e EXTENSION] FOLDER [ARCHIVE]\n"
               "      packs FOLDER's contents; ARCHIVE defaults to FOLDER.EXTENSION,\n"
               "      the archive a GameLib game looks for, EXTENSION being %s unless\n"
               "      the game sets another (SetArchiveExtension);\n"
               "      VERSION 0 to 3 (3 by default; 2 and 3 compress where it helps)\n"
               "  glapack list ARCHIVE\n"
               "  glapack extract ARCHIVE FOLDER\n",
               gamelib::kDefaultArchiveExtension);
  return 2;
}

// Archive paths are Shift JIS bytes, converted to UTF-8 for the terminal; if conversion fails the
// raw bytes are printed unchanged.
std::string ForDisplay(const std::string& sjis) {
  std::string utf8;
  return gamelib::ShiftJisToUtf8(sjis, &utf8) ? utf8 : sjis;
}

// An extension as SetArchiveExtension takes it: 1 to 63 characters, and no
// folder separator, which would put the archive in another folder.
bool UsableExtension(const std::string& extension) {
  return !extension.empty() && extension.size() < gamelib::kMaxArchiveExtension &&
         extension.find_first_of("/\\") == std::string::npos;
}

int Pack(int argc, char** argv) {
  glapack::PackOptions options;
  std::string extension = gamelib::kDefaultArchiveExtension;
  // Options start after the command word; the loop consumes leading dash arguments, and the first
  // one without a dash is taken as the folder.
  int i = 2;
  for (; i < argc && argv[i][0] == '-'; i++) {
    if (std::strcmp(argv[i], "--store") == 0) {
      options.compress = false;
    } else if (std::strcmp(argv[i], "-v") == 0 && i + 1 < argc) {
      char* end = nullptr;
      // The end pointer rejects trailing text such as "3x"; the number's range is not checked
      // here.
      options.version = static_cast<int>(std::strtol(argv[++i], &end, 10));
      if (*end != '\0') return Usage();
    } else if ((std::strcmp(argv[i], "-e") == 0 || std::strcmp(argv[i], "--extension") == 0) && i + 1 < argc) {
      extension = argv[++i];
      if (!UsableExtension(extension)) {
        std::fprintf(stderr, "glapack: the extension \"%s\" is not 1 to %zu characters without / or \\\n",
                     extension.c_str(), gamelib::kMaxArchiveExtension - 1);
        return 2;
      }
    } else {
      return Usage();
    }
  }
  // Exactly one or two positional arguments may remain: FOLDER and an optional ARCHIVE.
  if (argc - i < 1 || argc - i > 2) return Usage();
  std::string folder = argv[i];
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // With no ARCHIVE given, folder "data" and extension "xyz" give "data.xyz" beside the folder.
  const std::string archive = argc - i == 2 ? argv[i + 1] : folder + "." + extension;
  std::string error;
  if (!glapack::PackFolder(folder, archive, options, &error)) {
    std::fprintf(stderr, "glapack: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

int List(const char* archive) {
  std::vector<glapack::ListedEntry> entries;
  int version = 0;
  std::string error;
  if (!glapack::ListArchive(archive, &entries, &version, &error)) {
    std::fprintf(stderr, "glapack: %s\n", error.c_str());
    return 1;
  }
  std::printf("version %d, %zu entries\n", version, entries.size());
  for (const auto& e : entries) {
    // Folder entries have no sizes, so they print the word "folder" and their path with a trailing
    // backslash.
    if (e.folder) {
      std::printf("%10s %10s   %s\\\n", "folder", "", ForDisplay(e.path).c_str());
    } else {
      // Columns are original size, then stored size, then 'z' for compressed entries.
      std::printf("%10u %10u %c %s\n", e.size, e.storedSize, e.compressed ? 'z' : ' ', ForDisplay(e.path).c_str());
    }
  }
  return 0;
}

}  // namespace

// Returns 0 on success, 1 when the operation fails, and 2 for an unknown command or a wrong
// argument count.
int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "pack") return Pack(argc, argv);
  if (command == "list" && argc == 3) return List(argv[2]);
  if (command == "extract" && argc == 4) {
    std::string error;
    if (!glapack::ExtractArchive(argv[2], argv[3], &error)) {
      std::fprintf(stderr, "glapack: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  return Usage();
}
