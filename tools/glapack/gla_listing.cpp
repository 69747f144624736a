// Listing and extraction, over the library's own archive reader.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/alloc.h"
#include "files/archive_reader.h"
#include "files/host_path.h"
#include "glapack/gla_writer.h"

namespace glapack {
namespace fs = std::filesystem;
namespace gla = gamelib::gla;

namespace {

// Deepest folder nesting Folder follows before it gives up, which bounds its recursion on a
// damaged archive.
constexpr int kMaxDepth = 64;

// Walks the folder tree from the root record. It appends one ListedEntry per file-table entry in
// depth-first order and, when contents is set, one byte vector per non-folder entry in that same
// order.
struct Walker {
  gamelib::Archive& archive;
  std::vector<ListedEntry>* entries;
  std::vector<std::vector<uint8_t>>* contents;  // filled when extracting
  std::set<uint32_t> visited;

  // True when [offset, offset + size) lies inside the directory; comparing size against total -
  // offset avoids the overflow that offset + size could cause.
  bool Has(uint64_t offset, uint64_t size) const {
    const uint64_t total = archive.header.directorySize;
    return offset <= total && size <= total - offset;
  }

  // The name as packed (its case kept) when the record carries it, else the search form.
  bool Name(uint32_t offset, std::string* name) const {
    if (!Has(offset, 4)) return false;
    const uint8_t* record = archive.directory + offset;
    // A name record starts with a 16-bit count of four-byte units, so a count of 3 means 12 bytes
    // of search form after the 4-byte head.
    const uint32_t bytes = gamelib::LoadLe16(record) * 4u;
    if (!Has(uint64_t{offset} + 4, bytes)) return false;
    std::string form(reinterpret_cast<const char*>(record + 4), bytes);
    // The search form is zero padded to whole units, so it ends at its first zero byte.
    form.resize(form.find('\0') == std::string::npos ? form.size() : form.find('\0'));
    *name = form;
    // The name as given follows in as many bytes. It is used only if those bytes are present and
    // their own search form equals the stored one; otherwise the search form stands.
    if (Has(uint64_t{offset} + 4 + bytes, bytes)) {
      std::string given(reinterpret_cast<const char*>(record + 4 + bytes), form.size());
      gla::SearchForm check;
      if (gla::MakeSearchForm(given.data(), given.size(), &check) && check.length == form.size() &&
          std::memcmp(form.data(), check.bytes, form.size()) == 0) {
        *name = given;
      }
    }
    return true;
  }

  bool Folder(uint32_t folder, const std::string& prefix, int depth, std::string* error) {
    if (depth > kMaxDepth) return (*error = "folders nested too deep"), false;
    // Each folder once: a damaged archive may point folders back at each other.
    if (!visited.insert(folder).second) return (*error = "folder listed twice"), false;
    // Folder offsets count from the folder table and entry offsets from the file table. A record
    // holds its child count at +8 and the offset of its first entry at +12.
    const uint64_t at = uint64_t{archive.header.folderTable} + folder;
    if (!Has(at, gla::kFolderRecordSize)) return (*error = "folder record outside the directory"), false;
    const uint32_t count = gamelib::LoadLe32(archive.directory + at + 8);
    const uint64_t first = uint64_t{archive.header.fileTable} + gamelib::LoadLe32(archive.directory + at + 12);
    const uint32_t size = gla::FileEntrySize(archive.header.version);
    // The product is computed in 64 bits, so a huge count cannot wrap past this check.
    if (!Has(first, uint64_t{count} * size)) return (*error = "file table outside the directory"), false;
    for (uint32_t i = 0; i < count; i++) {
      const uint8_t* e = archive.directory + first + uint64_t{i} * size;
      ListedEntry entry;
      std::string name;
      if (!Name(gamelib::LoadLe32(e), &name)) return (*error = "name outside the directory"), false;
      entry.path = prefix + name;
      entry.folder = (gamelib::LoadLe32(e + 4) & gla::kFolderAttribute) != 0;
      if (entry.folder) {
        entries->push_back(entry);
        // A folder entry's +32 field holds its folder record. Children get the path plus a
        // backslash, so paths read a\b\c.
        if (!Folder(gamelib::LoadLe32(e + 32), entry.path + "\\", depth + 1, error)) return false;
        continue;
      }
      // Files keep their data offset at +32 and their size at +36; versions without compression
      // have no +40 field and count as stored.
      gamelib::MemberEntry member{gamelib::LoadLe32(e + 32), gamelib::LoadLe32(e + 36),
                                  gla::HasCompression(archive.header.version) ? gamelib::LoadLe32(e + 40) : gla::kStored};
      entry.size = member.size;
      entry.compressed = member.compressedSize != gla::kStored;
      entry.storedSize = entry.compressed ? member.compressedSize : member.size;
      entries->push_back(entry);
      if (contents && !Load(member, error)) return false;
    }
    return true;
  }

  bool Load(const gamelib::MemberEntry& member, std::string* error) {
    std::vector<uint8_t> bytes(member.size);
    // Compressed members are inflated by the library into a buffer released with GL_FREE. Stored
    // ones are read straight from their offset in the data area.
    if (member.compressedSize != gla::kStored) {
      uint8_t* data = gamelib::LoadCompressedMember(&archive, member);
      if (data == nullptr) return (*error = "damaged compressed member"), false;
      std::copy(data, data + member.size, bytes.begin());
      GL_FREE(data);
    } else if (!gamelib::ReadArchive(&archive, gamelib::MemberFileOffset(archive, member, 0), bytes.data(),
                                     bytes.size())) {
      return (*error = "member outside the archive"), false;
    }
    contents->push_back(std::move(bytes));
    return true;
  }
};

bool Walk(const std::string& path, std::vector<ListedEntry>* entries, std::vector<std::vector<uint8_t>>* contents,
          int* version, std::string* error) {
  gamelib::Archive archive;
  if (!gamelib::OpenArchive(path.c_str(), &archive)) return (*error = "not a readable archive: " + path), false;
  if (version) *version = archive.header.version;
  // The archive stays open for the whole walk because Load reads member data through it;
  // CloseArchive runs on success and on failure alike.
  Walker walker{archive, entries, contents, {}};
  const bool ok = walker.Folder(0, "", 0, error);
  gamelib::CloseArchive(&archive);
  return ok;
}

}  // namespace

bool ListArchive(const std::string& archive, std::vector<ListedEntry>* entries, int* version, std::string* error) {
  return Walk(archive, entries, nullptr, version, error);
}

bool ExtractArchive(const std::string& archive, const std::string& folder, std::string* error) {
  std::vector<ListedEntry> entries;
  std::vector<std::vector<uint8_t>> contents;
  if (!Walk(archive, &entries, &contents, nullptr, error)) return false;
  // Index into contents, which holds vectors only for non-folder entries, so it advances for files
  // alone.
  size_t next = 0;
  for (const ListedEntry& entry : entries) {
    // Shift-JIS aware split, so that a trail byte 0x5C stays in its name.
    fs::path target = folder;
    std::string part;
    for (size_t i = 0; i <= entry.path.size(); i++) {
      if (i == entry.path.size() || entry.path[i] == '\\') {
        std::string host;
        // Parts that do not convert from Shift-JIS are used as their raw bytes.
        if (!gamelib::ShiftJisToUtf8(part, &host)) host = part;
        // Each part becomes one path component under folder, so a part that is empty, a dot, two
        // dots or holds a slash is refused rather than joined.
        if (host.empty() || host == "." || host == ".." || host.find('/') != std::string::npos) {
          return (*error = "unsafe name in archive: " + entry.path), false;
        }
        target /= host;
        part.clear();
        continue;
      }
      if (gamelib::IsShiftJisLead(static_cast<uint8_t>(entry.path[i])) && i + 1 < entry.path.size()) {
        part += entry.path[i++];
      }
      part += entry.path[i];
    }
    std::error_code ec;
    if (entry.folder) {
      fs::create_directories(target, ec);
      continue;
    }
    // Parent folders are made before the file is opened; if that fails, opening fails and the
    // write check below reports it.
    fs::create_directories(target.parent_path(), ec);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    const std::vector<uint8_t>& bytes = contents[next++];
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return (*error = "cannot write " + target.string()), false;
  }
  return true;
}

}  // namespace glapack
