/*
 * Opens GLA archives and finds members in them. OpenArchive reads the 24-byte header under the
 * main key or else the fallback key, checks its offsets against the file size, and loads the
 * deciphered directory block into memory. Every later look-up reads only that block, with each
 * access checked by DirectoryHas. FindMember walks a backslash path folder by folder through
 * folder records, file entries and name records, then checks that the member's bytes lie in the
 * file; ReadArchive is where file bytes are deciphered.
 */
#include "files/archive_reader.h"

#include <cstring>

#include "core/alloc.h"
#include "files/lz_decode.h"

namespace gamelib {
namespace {

bool ReadHeaderWith(Archive* archive, const gla::Key& key) {
  uint8_t bytes[gla::kHeaderSize];
  // The key is set before reading because ReadArchive deciphers with archive->key; a second
  // attempt overwrites it with the other key.
  archive->key = key;
  return ReadArchive(archive, 0, bytes, sizeof bytes) && gla::ParseHeader(bytes, &archive->header);
}

// The header's offsets must lie inside the file and the directory block, and
// the block must hold at least the root folder record.
bool HeaderFits(const gla::Header& h, int64_t fileSize) {
  const uint64_t size = static_cast<uint64_t>(fileSize);
  if (h.version > gla::kMaxVersion || h.directorySize == 0) return false;
  // Offsets are widened to 64 bits so a sum near 4 GiB cannot wrap and pass.
  if (uint64_t{h.directoryOffset} + h.directorySize > size) return false;
  if (h.dataOffset > size || h.fileTable > h.directorySize) return false;
  return uint64_t{h.folderTable} + gla::kFolderRecordSize <= h.directorySize;
}

// Bounds-checked views into the directory block.
bool DirectoryHas(const Archive& a, uint64_t offset, uint64_t size) {
  // Written as a subtraction once offset is known to lie within the block, so offset plus size
  // cannot overflow.
  return offset <= a.header.directorySize && size <= a.header.directorySize - offset;
}

struct FolderRecord {
  uint32_t count = 0;
  uint32_t firstEntry = 0;
};

// folder is a byte offset into the folder table. A record keeps its entry count at +8 and the
// offset of its first entry in the file table at +12.
bool ReadFolder(const Archive& a, uint32_t folder, FolderRecord* record) {
  const uint64_t at = uint64_t{a.header.folderTable} + folder;
  if (!DirectoryHas(a, at, gla::kFolderRecordSize)) return false;
  record->count = LoadLe32(a.directory + at + 8);
  record->firstEntry = LoadLe32(a.directory + at + 12);
  return true;
}

// A name record is a 16-bit length in 4-byte units, then a 16-bit checksum, then the padded name;
// the two cheap fields are compared before the bytes.
bool NameMatches(const Archive& a, uint32_t nameOffset, const gla::SearchForm& form) {
  if (!DirectoryHas(a, nameOffset, 4)) return false;
  const uint8_t* record = a.directory + nameOffset;
  if (LoadLe16(record) != form.units || LoadLe16(record + 2) != form.checksum) return false;
  if (!DirectoryHas(a, uint64_t{nameOffset} + 4, uint64_t{form.units} * 4)) return false;
  return std::memcmp(record + 4, form.bytes, form.units * 4u) == 0;
}

// The entry offset (in the file table) of the entry of folder that answers to
// form and has (or lacks) the folder bit; false when there is none.
bool FindEntry(const Archive& a, uint32_t folder, const gla::SearchForm& form, bool wantFolder,
               const uint8_t** entry) {
  FolderRecord record;
  if (!ReadFolder(a, folder, &record)) return false;
  const uint32_t entrySize = gla::FileEntrySize(a.header.version);
  const uint64_t first = uint64_t{a.header.fileTable} + record.firstEntry;
  if (!DirectoryHas(a, first, uint64_t{record.count} * entrySize)) return false;
  for (uint32_t i = 0; i < record.count; i++) {
    const uint8_t* e = a.directory + first + uint64_t{i} * entrySize;
    // Name offset at +0 and attributes at +4; a folder and a file of the same name are told apart
    // by the folder bit.
    const bool isFolder = (LoadLe32(e + 4) & gla::kFolderAttribute) != 0;
    if (isFolder == wantFolder && NameMatches(a, LoadLe32(e), form)) {
      *entry = e;
      return true;
    }
  }
  return false;
}

bool Resolve(Archive* a, const char* path, MemberEntry* member) {
  size_t length = std::strlen(path);
  // A leading backslash restarts from the root record at offset 0; otherwise the walk starts from
  // currentFolder.
  if (length > 0 && path[0] == '\\') {
    a->currentFolder = 0;
    path++;
    length--;
  }
  for (;;) {
    gla::SearchForm form;
    size_t used = 0;
    if (!gla::MakeSearchForm(path, length, &form, &used)) return false;
    // A component is last when it ran to the end of the path; earlier ones must be folders and the
    // last must be a file. For "gfx\back.png" (12 bytes), GFX takes 3 and so is a folder; the path
    // moves past the backslash to 8 bytes, and BACK.PNG takes all 8.
    const bool last = used == length;
    const uint8_t* entry = nullptr;
    if (!FindEntry(*a, a->currentFolder, form, !last, &entry)) return false;
    if (last) {
      member->dataOffset = LoadLe32(entry + 32);
      member->size = LoadLe32(entry + 36);
      // From version 2 the compressed size is at +40; older archives hold only stored members.
      member->compressedSize = gla::HasCompression(a->header.version) ? LoadLe32(entry + 40) : gla::kStored;
      return true;
    }
    // For a folder entry, +32 holds the offset of its folder record.
    a->currentFolder = LoadLe32(entry + 32);
    path += used + 1;
    length -= used + 1;
  }
}

// The member's bytes must lie inside the file.
bool MemberFits(const Archive& a, const MemberEntry& m) {
  // A compressed member occupies compressedSize bytes in the file, a stored one size bytes.
  const uint64_t stored = m.compressedSize == gla::kStored ? m.size : m.compressedSize;
  return MemberFileOffset(a, m, 0) + stored <= static_cast<uint64_t>(a.file.size);
}

}  // namespace

bool ReadArchive(Archive* archive, uint64_t offset, void* buffer, size_t size) {
  if (!PlainReadAt(&archive->file, static_cast<int64_t>(offset), buffer, size)) return false;
  // The absolute offset sets the key phase: data read from offset 14 starts with key byte 2.
  gla::Cipher(archive->key, offset, static_cast<uint8_t*>(buffer), size);
  return true;
}

bool OpenArchive(const char* path, Archive* archive) {
  *archive = Archive{};
  if (!PlainOpen(path, &archive->file)) return false;
  if (!ReadHeaderWith(archive, gla::MakeKey()) && !ReadHeaderWith(archive, gla::MakeFallbackKey())) {
    CloseArchive(archive);
    return false;
  }
  const gla::Header& h = archive->header;
  // directory stays null when the header does not fit, and the next test turns that into a
  // failure.
  if (HeaderFits(h, archive->file.size)) archive->directory = static_cast<uint8_t*>(GL_ALLOC(h.directorySize));
  if (archive->directory == nullptr ||
      !ReadArchive(archive, h.directoryOffset, archive->directory, h.directorySize)) {
    CloseArchive(archive);
    return false;
  }
  archive->currentFolder = 0;
  return true;
}

void CloseArchive(Archive* archive) {
  if (archive->directory) GL_FREE(archive->directory);
  archive->directory = nullptr;
  PlainClose(&archive->file);
}

bool FindMember(Archive* archive, const char* memberPath, MemberEntry* entry) {
  // currentFolder is restored so that a look-up never changes where the next relative one starts.
  const uint32_t saved = archive->currentFolder;
  const bool found = Resolve(archive, memberPath, entry) && MemberFits(*archive, *entry);
  archive->currentFolder = saved;
  return found;
}

uint8_t* LoadCompressedMember(Archive* archive, const MemberEntry& entry) {
  if (entry.compressedSize < gla::kCompressedHeaderSize) return nullptr;
  const uint64_t codeBytes = entry.compressedSize - gla::kCompressedHeaderSize;
  // The claimed size is bounded by what the code bytes can expand to, before a block of that size
  // is allocated.
  if (entry.size > codeBytes * kMaxLzExpansion) return nullptr;
  auto* packed = static_cast<uint8_t*>(GL_ALLOC(entry.compressedSize));
  if (packed == nullptr) return nullptr;
  // At least one byte is allocated, so a zero-size member still gets a non-null block and nullptr
  // keeps meaning failure.
  auto* data = static_cast<uint8_t*>(GL_ALLOC(entry.size ? entry.size : 1));
  const bool ok = data && ReadArchive(archive, MemberFileOffset(*archive, entry, 0), packed, entry.compressedSize) &&
                  LzDecompress(packed, entry.compressedSize, data, entry.size);
  // The packed copy is always freed; the output block is freed too on any failure.
  GL_FREE(packed);
  if (!ok && data) {
    GL_FREE(data);
    data = nullptr;
  }
  return data;
}

}  // namespace gamelib
