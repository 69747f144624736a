// The GLA archive format, shared by the reader in the library and the packer.
//
// Every byte of an archive file is stored enciphered: byte i of the file is
// XORed with ArchiveKey[i % 12]. The key is 12 copies of kKeyFillByte (there
// is no password), each passed through the fixed operation of its position in
// TransformKeyByte. Archives that do not show the "GL" signature under that key
// are tried once more under the fallback key, 12 plain copies of
// kFallbackKeyByte. These constants are ours: archives written by other
// producers are readable only if they used the same ones.
//
// Layout (little-endian): a 24-byte header, a directory block (name table at
// its start, then the file table, then the folder table) and a data area. See
// docs/archive-format.md.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/le_bytes.h"

namespace gamelib::gla {

constexpr size_t kKeySize = 12;
using Key = std::array<uint8_t, kKeySize>;

constexpr uint8_t kKeyFillByte = 0xB7;
constexpr uint8_t kFallbackKeyByte = 0x5E;

constexpr uint8_t Rotl(uint8_t value, int bits) {
  return static_cast<uint8_t>((value << bits) | (value >> (8 - bits)));
}
constexpr uint8_t SwapNibbles(uint8_t value) { return Rotl(value, 4); }
constexpr uint8_t Not(uint8_t value) { return static_cast<uint8_t>(~value); }

// The fixed operation applied to each position of the key.
constexpr uint8_t TransformKeyByte(size_t position, uint8_t b) {
  switch (position) {
    case 0: return Not(b);
    case 1: return SwapNibbles(b);
    case 2: return Rotl(b, 3);
    case 3: return b ^ 0x6C;
    case 4: return Not(Rotl(b, 1));
    case 5: return SwapNibbles(b) ^ 0x3A;
    case 6: return Rotl(b, 5) ^ 0xC9;
    case 7: return Not(b ^ 0x17);
    case 8: return Rotl(SwapNibbles(b), 2);
    case 9: return b ^ 0xA3;
    case 10: return Not(SwapNibbles(b));
    default: return Rotl(b, 7) ^ 0x5D;
  }
}

// The key from a password repeated to 12 bytes; without one, from the fill byte.
constexpr Key MakeKey(const uint8_t* password = nullptr, size_t length = 0) {
  Key key{};
  for (size_t i = 0; i < kKeySize; i++) {
    const uint8_t b = length ? password[i % length] : kKeyFillByte;
    key[i] = TransformKeyByte(i, b);
  }
  return key;
}

constexpr Key MakeFallbackKey() {
  Key key{};
  for (auto& b : key) b = kFallbackKeyByte;
  return key;
}

// Enciphering and deciphering are the same XOR; fileOffset is the absolute
// position of data[0] in the archive file.
inline void Cipher(const Key& key, uint64_t fileOffset, uint8_t* data, size_t size) {
  size_t k = static_cast<size_t>(fileOffset % kKeySize);
  for (size_t i = 0; i < size; i++) {
    data[i] ^= key[k];
    if (++k == kKeySize) k = 0;
  }
}

constexpr uint32_t kHeaderSize = 24;
constexpr uint16_t kMaxVersion = 3;
constexpr uint32_t kFolderRecordSize = 16;
constexpr uint32_t kFolderAttribute = 0x10;
constexpr uint32_t kStored = 0xFFFFFFFFu;     // compressed size of a stored member
constexpr uint32_t kNoParent = 0xFFFFFFFFu;   // parent of the root folder record
constexpr uint32_t kCompressedHeaderSize = 9;  // output size, input size, escape

constexpr uint32_t FileEntrySize(uint32_t version) { return version >= 2 ? 44 : 40; }
constexpr bool HasCompression(uint32_t version) { return version >= 2; }

struct Header {
  uint16_t version = 0;
  uint32_t directorySize = 0;
  uint32_t dataOffset = 0;
  uint32_t directoryOffset = 0;
  uint32_t fileTable = 0;
  uint32_t folderTable = 0;
};

// From 24 deciphered bytes; false without the "GL" signature.
inline bool ParseHeader(const uint8_t* bytes, Header* header) {
  if (bytes[0] != 'G' || bytes[1] != 'L') return false;
  header->version = LoadLe16(bytes + 2);
  header->directorySize = LoadLe32(bytes + 4);
  header->dataOffset = LoadLe32(bytes + 8);
  header->directoryOffset = LoadLe32(bytes + 12);
  header->fileTable = LoadLe32(bytes + 16);
  header->folderTable = LoadLe32(bytes + 20);
  return true;
}

inline void WriteHeader(const Header& header, uint8_t* bytes) {
  bytes[0] = 'G';
  bytes[1] = 'L';
  StoreLe16(bytes + 2, header.version);
  StoreLe32(bytes + 4, header.directorySize);
  StoreLe32(bytes + 8, header.dataOffset);
  StoreLe32(bytes + 12, header.directoryOffset);
  StoreLe32(bytes + 16, header.fileTable);
  StoreLe32(bytes + 20, header.folderTable);
}

inline bool IsLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The form names are stored and compared in: the name up to its end or the
// first backslash, ASCII letters upper-cased, Shift-JIS pairs kept, padded
// with zero bytes to the next multiple of 4 above its length.
constexpr size_t kMaxNameBytes = 1024;
struct SearchForm {
  uint8_t bytes[kMaxNameBytes + 4];
  uint32_t length = 0;  // without the padding
  uint16_t units = 0;   // padded length / 4
  uint16_t checksum = 0;
};

// Reads at most textLength bytes of text; false for a name too long to store.
// *consumed receives the bytes of text the name took (not the backslash).
inline bool MakeSearchForm(const char* text, size_t textLength, SearchForm* form, size_t* consumed = nullptr) {
  size_t i = 0;
  uint32_t n = 0;
  uint16_t sum = 0;
  while (i < textLength && text[i] != '\0' && text[i] != '\\') {
    uint8_t c = static_cast<uint8_t>(text[i++]);
    const bool pair = IsLeadByte(c) && i < textLength && text[i] != '\0';
    if (!pair && c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
    if (n + 2 > kMaxNameBytes) return false;
    form->bytes[n++] = c;
    sum = static_cast<uint16_t>(sum + c);
    if (pair) {
      const uint8_t trail = static_cast<uint8_t>(text[i++]);
      form->bytes[n++] = trail;
      sum = static_cast<uint16_t>(sum + trail);
    }
  }
  form->length = n;
  form->units = static_cast<uint16_t>(n / 4 + 1);
  for (uint32_t p = n; p < form->units * 4u; p++) form->bytes[p] = 0;
  form->checksum = sum;
  if (consumed) *consumed = i;
  return true;
}

}  // namespace gamelib::gla
