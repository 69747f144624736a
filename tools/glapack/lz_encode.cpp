/*
 * Compresses one member into a block whose header holds the original size, the block's total size
 * and an escape byte, followed by literals and back-references. The escape is the input's least
 * frequent byte; a literal equal to it is doubled. A match is the escape, a code byte, an optional
 * high length byte and a one- to three-byte distance. Matches are chosen greedily through hash
 * chains over four-byte prefixes.
 */
#include "glapack/lz_encode.h"

#include <algorithm>
#include <array>

#include "files/archive_format.h"

namespace glapack {
namespace {

constexpr size_t kMinMatch = 4;
// Largest length that one code byte plus one high byte can carry: extra = 31 + 255 * 32 = 8191.
constexpr size_t kMaxMatch = 4 + 31 + (255u << 5);
// distance - 1 must fit in three bytes.
constexpr size_t kMaxDistance = size_t{1} << 24;
constexpr int kChainLimit = 96;
constexpr size_t kMaxHashBits = 16;

uint32_t Hash(const uint8_t* p, size_t bits) {
  const uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
  return (v * 2654435761u) >> (32 - bits);
}

uint8_t LeastFrequentByte(const uint8_t* data, size_t size) {
  std::array<size_t, 256> counts{};
  for (size_t i = 0; i < size; i++) counts[data[i]]++;
  return static_cast<uint8_t>(std::min_element(counts.begin(), counts.end()) - counts.begin());
}

size_t DistanceBytes(size_t distance) {
  const size_t field = distance - 1;
  return field < 0x100 ? 1 : field < 0x10000 ? 2 : 3;
}

size_t MatchCost(size_t length, size_t distance) {
  return 2 + (length - kMinMatch >= 32 ? 1 : 0) + DistanceBytes(distance);
}

struct Encoder {
  std::vector<uint8_t>& out;
  uint8_t escape;

  void Literal(uint8_t b) {
    out.push_back(b);
    if (b == escape) out.push_back(escape);
  }

  void Match(size_t length, size_t distance) {
    const size_t extra = length - kMinMatch;
    const size_t bytes = DistanceBytes(distance);
    // For length 40 at distance 300: extra 36 and field 299 (two bytes) give code 37, high byte 1,
    // then 0x2B 0x01.
    uint32_t e = static_cast<uint32_t>(((extra & 31) << 3) | (bytes - 1));
    if (extra >= 32) e |= 4;
    out.push_back(static_cast<uint8_t>(escape));
    // The largest code is 254, and codes at or above the escape are stored one higher, so the
    // stored code never equals the escape that marks a doubled literal.
    out.push_back(static_cast<uint8_t>(e >= escape ? e + 1 : e));
    if (extra >= 32) out.push_back(static_cast<uint8_t>(extra >> 5));
    const size_t field = distance - 1;
    for (size_t i = 0; i < bytes; i++) out.push_back(static_cast<uint8_t>(field >> (8 * i)));
  }
};

}  // namespace

std::vector<uint8_t> LzCompress(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out(gamelib::gla::kCompressedHeaderSize);
  const uint8_t escape = LeastFrequentByte(data, size);
  Encoder encoder{out, escape};
  // A table about the input's size: small members are the common case.
  size_t bits = 8;
  while (bits < kMaxHashBits && (size_t{1} << bits) < size) bits++;
  std::vector<int64_t> head(size_t{1} << bits, -1);
  std::vector<int64_t> previous(size, -1);
  auto insert = [&](size_t at) {
    if (at + kMinMatch > size) return;
    const uint32_t h = Hash(data + at, bits);
    previous[at] = head[h];
    head[h] = static_cast<int64_t>(at);
  };
  size_t i = 0;
  while (i < size) {
    size_t bestLength = 0, bestDistance = 0;
    if (i + kMinMatch <= size) {
      const size_t limit = std::min(kMaxMatch, size - i);
      int64_t candidate = head[Hash(data + i, bits)];
      for (int steps = 0; candidate >= 0 && steps < kChainLimit; steps++) {
        const size_t distance = i - static_cast<size_t>(candidate);
        if (distance > kMaxDistance) break;
        size_t length = 0;
        while (length < limit && data[candidate + length] == data[i + length]) length++;
        if (length > bestLength) {
          bestLength = length;
          bestDistance = distance;
          if (length == limit) break;
        }
        candidate = previous[candidate];
      }
    }
    // A match is taken only if it is shorter than its raw bytes: length 4 at distance 1 costs 3
    // bytes and is taken, while at distance 300 it costs 4 and is not.
    if (bestLength >= kMinMatch && bestLength > MatchCost(bestLength, bestDistance)) {
      encoder.Match(bestLength, bestDistance);
      for (size_t k = 0; k < bestLength; k++) insert(i + k);
      i += bestLength;
    } else {
      encoder.Literal(data[i]);
      insert(i);
      i++;
    }
  }
  gamelib::StoreLe32(out.data(), static_cast<uint32_t>(size));
  gamelib::StoreLe32(out.data() + 4, static_cast<uint32_t>(out.size()));
  out[8] = escape;
  return out;
}

}  // namespace glapack
