/*
 * Packs a host folder into one enciphered archive. Scan builds a tree of Nodes with Shift-JIS
 * names, each folder's children sorted by those bytes. Builder::LayOut gives every node a
 * file-table entry and every folder a folder record, breadth-first; Fill then walks the tree
 * depth-first and writes names, attributes, times and member data into the offsets LayOut chose,
 * so LayOut must run first. PackFolder joins header, name area, file table, folder table and data
 * into one buffer, enciphers it from offset 0 and writes it to a temporary file that is then
 * renamed over the archive.
 */
#include "glapack/gla_writer.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/utf8.h"
#include "files/archive_format.h"
#include "files/host_path.h"
#include "glapack/lz_encode.h"

namespace glapack {
namespace fs = std::filesystem;
namespace gla = gamelib::gla;

namespace {

// One host file or folder in the tree that Scan builds and Builder lays out.
struct Node {
  std::string name;  // Shift-JIS
  fs::path host;
  bool folder = false;
  std::vector<Node> children;
  // Byte offset into Builder::files, relative to the file table's start.
  uint32_t entryOffset = 0;   // of its file-table entry
  // Byte offset into Builder::folders; it stays 0 for the root.
  uint32_t folderRecord = 0;  // of its folder record (folders)
};

bool Fail(std::string* error, const std::string& text) {
  *error = text;
  return false;
}

// The first character of a UTF-8 name that Shift-JIS lacks, quoted, or
// "such bytes" when the name is not UTF-8 at all.
std::string FirstUnstorable(const std::string& name) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(name.data());
  for (size_t i = 0; i < name.size();) {
    // Decodes one character at a time and tries to convert it alone, so the message can name the
    // first one that fails.
    const gamelib::Utf8Char c = gamelib::DecodeUtf8(bytes + i, name.size() - i);
    const std::string character = name.substr(i, c.length);
    std::string sjis;
    if (!c.valid) return "such bytes";
    if (!gamelib::Utf8ToShiftJis(character, &sjis)) {
      std::string quoted = "\"";
      quoted.append(character).push_back('"');
      return quoted;
    }
    i += c.length;
  }
  // Reached when every single character converts on its own even though the whole name did not.
  return "such bytes";
}

bool Scan(const fs::path& folder, Node* node, std::string* error) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    Node child;
    child.host = it->path();
    if (!gamelib::Utf8ToShiftJis(child.host.filename().string(), &child.name)) {
      return Fail(error, "cannot store the name of " + child.host.string() +
                             ": an archive keeps names in Shift-JIS, which has no " +
                             FirstUnstorable(child.host.filename().string()) + "; rename it");
    }
    gla::SearchForm form;
    // A name whose search form length differs from its own is refused. The stored search form and
    // the given name therefore have equal length, which the listing's Name check relies on.
    if (!gla::MakeSearchForm(child.name.data(), child.name.size(), &form) || form.length != child.name.size()) {
      return Fail(error, "name too long or holds a backslash: " + child.host.string());
    }
    // is_regular_file also follows links, so a link to a folder is neither descended nor stored,
    // while a link to a file is packed as a file.
    child.folder = it->is_directory(ec) && !it->is_symlink(ec);  // no loops through links
    if (child.folder && !Scan(child.host, &child, error)) return false;
    if (!child.folder && !it->is_regular_file(ec)) continue;
    node->children.push_back(std::move(child));
  }
  if (ec) return Fail(error, "cannot read folder " + folder.string() + ": " + ec.message());
  // Sorting by Shift-JIS bytes makes the layout independent of the order in which the host lists a
  // folder.
  std::sort(node->children.begin(), node->children.end(),
            [](const Node& a, const Node& b) { return a.name < b.name; });
  return true;
}

uint64_t FileTime(const struct timespec& t) {
  // Converts to 100-nanosecond ticks counted from a fixed number of seconds before the host epoch;
  // {1 s, 250 ns} gives (1 + 11644473600) * 10^7 + 2.
  return (static_cast<uint64_t>(t.tv_sec) + 11644473600ull) * 10000000ull + static_cast<uint64_t>(t.tv_nsec) / 100;
}

struct Builder {
  const PackOptions& options;
  // names, files and folders hold directory areas, each addressed from its own start until
  // PackFolder joins them; data holds member bytes.
  std::vector<uint8_t> names, files, folders, data;
  uint32_t entrySize;

  // Folder records in breadth-first order; entries of one folder are contiguous.
  void LayOut(Node& root) {
    std::vector<Node*> queue{&root};
    root.folderRecord = 0;
    // The root's record at offset 0 is reserved before any child record is appended.
    folders.resize(gla::kFolderRecordSize);
    for (size_t q = 0; q < queue.size(); q++) {
      Node* folder = queue[q];
      const uint32_t first = static_cast<uint32_t>(files.size());
      for (Node& child : folder->children) {
        child.entryOffset = static_cast<uint32_t>(files.size());
        files.resize(files.size() + entrySize);
        if (child.folder) {
          child.folderRecord = static_cast<uint32_t>(folders.size());
          folders.resize(folders.size() + gla::kFolderRecordSize);
          queue.push_back(&child);
        }
      }
      uint8_t* record = folders.data() + folder->folderRecord;
      // +0 holds the folder's own file-table entry, or kNoParent for the root, which has no entry.
      gamelib::StoreLe32(record, folder == &root ? gla::kNoParent : folder->entryOffset);
      gamelib::StoreLe32(record + 8, static_cast<uint32_t>(folder->children.size()));
      gamelib::StoreLe32(record + 12, first);
      for (Node& child : folder->children) {
        // +4 of each child folder's record points back at this folder's record.
        if (child.folder) gamelib::StoreLe32(folders.data() + child.folderRecord + 4, folder->folderRecord);
      }
    }
    // The loop never sets the root's +4 because the root is no folder's child.
    gamelib::StoreLe32(folders.data() + 4, gla::kNoParent);
  }

  // The stored name: length, check sum, search form, then the name as given
  // (same length) so that extraction restores its case.
  uint32_t AddName(const std::string& name) {
    gla::SearchForm form;
    gla::MakeSearchForm(name.data(), name.size(), &form);
    const uint32_t at = static_cast<uint32_t>(names.size());
    // Both the search form and the given name take form.units * 4 bytes, zero filled, so a form of
    // 2 units takes 4 + 8 + 8 = 20 bytes.
    names.resize(at + 4 + form.units * 8u, 0);
    gamelib::StoreLe16(names.data() + at, form.units);
    gamelib::StoreLe16(names.data() + at + 2, form.checksum);
    std::copy(form.bytes, form.bytes + form.units * 4, names.data() + at + 4);
    std::copy(name.begin(), name.end(), names.data() + at + 4 + form.units * 4);
    return at;
  }

  bool Fill(const Node& folder, std::string* error) {
    for (const Node& child : folder.children) {
      uint8_t* e = files.data() + child.entryOffset;
      gamelib::StoreLe32(e, AddName(child.name));
      gamelib::StoreLe32(e + 4, child.folder ? gla::kFolderAttribute : 0x20);
      struct stat info {};
      // If stat fails, info stays zeroed and the times come from zero.
      stat(child.host.c_str(), &info);
      const uint64_t times[3] = {FileTime(info.st_ctim), FileTime(info.st_atim), FileTime(info.st_mtim)};
      for (int t = 0; t < 3; t++) {
        // Each 64-bit time is stored as its low 32 bits, then its high 32 bits.
        gamelib::StoreLe32(e + 8 + 8 * t, static_cast<uint32_t>(times[t]));
        gamelib::StoreLe32(e + 12 + 8 * t, static_cast<uint32_t>(times[t] >> 32));
      }
      // Every entry that has the field starts as stored; only a smaller compressed copy overwrites
      // it below.
      if (entrySize > 40) gamelib::StoreLe32(e + 40, gla::kStored);
      if (child.folder) {
        gamelib::StoreLe32(e + 32, child.folderRecord);
        if (!Fill(child, error)) return false;
        continue;
      }
      std::ifstream in(child.host, std::ios::binary);
      std::vector<uint8_t> content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (!in.good() && !in.eof()) return Fail(error, "cannot read " + child.host.string());
      // Keeps member offsets and sizes within 32 bits.
      if (content.size() > 0xFFFFFFF0u || data.size() > 0xFFFFFFF0u) return Fail(error, "archive too large");
      // The offset counts from the start of the data area, not the file.
      gamelib::StoreLe32(e + 32, static_cast<uint32_t>(data.size()));
      gamelib::StoreLe32(e + 36, static_cast<uint32_t>(content.size()));
      std::vector<uint8_t> packed;
      if (gla::HasCompression(options.version) && options.compress && !content.empty()) {
        packed = LzCompress(content.data(), content.size());
      }
      // The compressed copy is kept only when it is strictly smaller, so a member never grows.
      if (!packed.empty() && packed.size() < content.size()) {
        gamelib::StoreLe32(e + 40, static_cast<uint32_t>(packed.size()));
        data.insert(data.end(), packed.begin(), packed.end());
      } else {
        data.insert(data.end(), content.begin(), content.end());
      }
    }
    return true;
  }
};

}  // namespace

bool PackFolder(const std::string& folder, const std::string& archive, const PackOptions& options,
                std::string* error) {
  if (options.version < 0 || options.version > gla::kMaxVersion) return Fail(error, "version must be 0 to 3");
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return Fail(error, "not a folder: " + folder);
  Node root;
  root.folder = true;
  if (!Scan(folder, &root, error)) return false;
  Builder b{options, {}, {}, {}, {}, gla::FileEntrySize(static_cast<uint32_t>(options.version))};
  b.LayOut(root);
  if (!b.Fill(root, error)) return false;

  gla::Header h;
  h.version = static_cast<uint16_t>(options.version);
  h.fileTable = static_cast<uint32_t>(b.names.size());
  // Both table offsets count from the directory's start: names come first, then the file table,
  // then the folder table.
  h.folderTable = static_cast<uint32_t>(b.names.size() + b.files.size());
  const uint64_t directorySize = uint64_t{h.folderTable} + b.folders.size();
  // The whole file must stay addressable with 32-bit offsets.
  if (gla::kHeaderSize + directorySize + b.data.size() > 0xFFFFFFFFu) return Fail(error, "archive too large");
  h.directorySize = static_cast<uint32_t>(directorySize);
  h.directoryOffset = gla::kHeaderSize;
  h.dataOffset = gla::kHeaderSize + h.directorySize;

  std::vector<uint8_t> bytes(gla::kHeaderSize);
  gla::WriteHeader(h, bytes.data());
  bytes.insert(bytes.end(), b.names.begin(), b.names.end());
  bytes.insert(bytes.end(), b.files.begin(), b.files.end());
  bytes.insert(bytes.end(), b.folders.begin(), b.folders.end());
  bytes.insert(bytes.end(), b.data.begin(), b.data.end());
  // The entire buffer, header included, is enciphered as one stream starting at offset 0.
  gla::Cipher(options.fallbackKey ? gla::MakeFallbackKey() : gla::MakeKey(), 0, bytes.data(), bytes.size());

  // A write failure returns before the rename, so an existing archive at the target path is left
  // untouched.
  const std::string temporary = archive + ".tmp";
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) return Fail(error, "cannot write " + temporary);
  fs::rename(temporary, archive, ec);
  if (ec) return Fail(error, "cannot write " + archive + ": " + ec.message());
  return true;
}

}  // namespace glapack
