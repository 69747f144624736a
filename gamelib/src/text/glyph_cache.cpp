#include "text/glyph_cache.h"

#include <cstring>
#include <vector>

#include "core/log.h"
#include "core/utf8.h"
#include "font_text.h"
#include "platform/services.h"
#include "text/code_map.h"

namespace gamelib {
namespace {

// Round brushes for edge sizes 2 to 4; rows of the (2 x edge + 1) square.
const char* const kBrush2[] = {".###.", "#####", "#####", "#####", ".###."};
const char* const kBrush3[] = {"...#...", ".#####.", ".#####.", "#######", ".#####.", ".#####.", "...#..."};
const char* const kBrush4[] = {"..#####..", ".#######.", "#########", "#########", "#########",
                               "#########", "#########", ".#######.", "..#####.."};

bool BrushCovers(int edge, int dx, int dy) {
  if (edge == 1) return (dx == 0) != (dy == 0);  // the four direct neighbours
  const char* const* brush = edge == 2 ? kBrush2 : (edge == 3 ? kBrush3 : kBrush4);
  return brush[dy + edge][dx + edge] == '#';
}

// Where a glyph's body lands in its slot, clipped to the slot.
struct Placement {
  int x0, y0, width, height;
};

Placement Place(const FontRecord* f, const platform::GlyphBitmap& g, int edge) {
  Placement p{edge, edge, g.blackBoxX, g.blackBoxY};
  if (p.x0 + p.width > f->cellWidth) p.width = f->cellWidth - p.x0;
  if (p.y0 + p.height > f->slotHeight) p.height = f->slotHeight - p.y0;
  if (p.width < 0) p.width = 0;
  if (p.height < 0) p.height = 0;
  return p;
}

void CopyMonoRows(FontRecord* f, uint8_t* image, const platform::GlyphBitmap& g, const Placement& p) {
  const int bytes = g.pitch < f->cachePitch ? g.pitch : f->cachePitch;
  for (int y = 0; y < p.height; ++y) {
    std::memcpy(image + static_cast<size_t>(y) * f->cachePitch, &g.bits[static_cast<size_t>(y) * g.pitch], bytes);
  }
}

// One byte a pixel: 1 for body pixels (mono) or level - 1 (grey).
void CopyBytes(FontRecord* f, uint8_t* image, const platform::GlyphBitmap& g, const Placement& p, bool grey) {
  for (int y = 0; y < p.height; ++y) {
    uint8_t* row = image + static_cast<size_t>(y + p.y0) * f->cachePitch + p.x0;
    const uint8_t* src = &g.bits[static_cast<size_t>(y) * g.pitch];
    for (int x = 0; x < p.width; ++x) {
      if (grey) {
        row[x] = src[x] ? static_cast<uint8_t>(src[x] - 1) : 0;
      } else {
        row[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 1 : 0;
      }
    }
  }
}

// The body level of a cache byte: 1 for a mono body pixel, the low nibble
// for grey ones, else 0.
int BodyLevel(uint8_t pixel, bool grey) { return grey ? pixel & 0x0F : pixel == 1; }

// Marks one target pixel as edge of a body of the given level: mono sets 2
// where no body pixel is, grey raises the high nibble to the level.
void MarkEdgePixel(uint8_t& pixel, int level, bool grey) {
  if (grey) {
    if ((pixel >> 4) < level) pixel = static_cast<uint8_t>((pixel & 0x0F) | (level << 4));
  } else if (pixel != 1) {
    pixel = 2;
  }
}

// out[i] := the largest of in[j] for |i - j| <= radius, along a line of n
// values (levels 0 to 15) spaced step bytes apart.
void LineMax(const uint8_t* in, uint8_t* out, int n, size_t step, int radius) {
  int counts[16] = {};
  for (int i = 0; i < n + radius; ++i) {
    if (i < n) counts[in[i * step]]++;
    if (i - 2 * radius - 1 >= 0) counts[in[(i - 2 * radius - 1) * step]]--;
    if (i - radius < 0) continue;
    int level = 15;
    while (level > 0 && counts[level] == 0) --level;
    out[(i - radius) * step] = static_cast<uint8_t>(level);
  }
}

// The full square brush of edges above 4, as two passes of a running
// maximum: the work does not grow with the edge size.
void MarkSquareEdges(FontRecord* f, uint8_t* image, int edge, bool grey) {
  const int w = f->cellWidth, h = f->slotHeight;
  std::vector<uint8_t> levels(static_cast<size_t>(w) * h), rows(levels.size()), square(levels.size());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) levels[y * w + x] = static_cast<uint8_t>(BodyLevel(image[y * f->cachePitch + x], grey));
  }
  for (int y = 0; y < h; ++y) LineMax(&levels[y * w], &rows[y * w], w, 1, edge);
  for (int x = 0; x < w; ++x) LineMax(&rows[x], &square[x], h, w, edge);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (square[y * w + x]) MarkEdgePixel(image[y * f->cachePitch + x], square[y * w + x], grey);
    }
  }
}

// Marks the edge around every body pixel with the edge's brush.
void MarkEdges(FontRecord* f, uint8_t* image, const Placement& p, int edge, bool grey) {
  if (edge > 4) return MarkSquareEdges(f, image, edge, grey);
  for (int y = p.y0; y < p.y0 + p.height; ++y) {
    for (int x = p.x0; x < p.x0 + p.width; ++x) {
      const int body = BodyLevel(image[static_cast<size_t>(y) * f->cachePitch + x], grey);
      if (body == 0) continue;
      for (int dy = -edge; dy <= edge; ++dy) {
        for (int dx = -edge; dx <= edge; ++dx) {
          const int tx = x + dx, ty = y + dy;
          if (tx < 0 || ty < 0 || tx >= f->cellWidth || ty >= f->slotHeight) continue;
          if (BrushCovers(edge, dx, dy)) MarkEdgePixel(image[static_cast<size_t>(ty) * f->cachePitch + tx], body, grey);
        }
      }
    }
  }
}

// The slot at the ring's next place, cleared and linked to the cell's key;
// null when the key cannot be linked.
GlyphSlot* TakeSlot(FontRecord* f, const CharCell& cell) {
  GlyphSlot* slot = &f->slots[f->nextSlot];
  if (slot->inUse) UnlinkSlot(f, slot);
  if (!LinkSlot(f, cell.key, slot)) return nullptr;
  std::memset(SlotImage(f, slot), 0, static_cast<size_t>(f->slotHeight) * f->cachePitch);
  return slot;
}

// The characters that only advance: the space, and the full-width space of
// the font's characters (Shift-JIS 0x8140, U+3000).
bool IsBlank(const FontRecord* f, uint32_t code) {
  constexpr uint32_t kFullWidthSpaceShiftJis = 0x8140, kIdeographicSpace = 0x3000;
  return code == 0x20 || code == (f->unicode ? kIdeographicSpace : kFullWidthSpaceShiftJis);
}

bool RenderInto(FontRecord* f, GlyphSlot* slot, const CharCell& cell) {
  const uint32_t code = cell.code;
  const bool grey = (f->fontType & kFontTypeSmooth) != 0;
  const bool edged = (f->fontType & kFontTypeEdge) != 0;
  const int edge = edged ? f->edgeSize : 0;
  platform::GlyphBitmap g;
  const auto format = grey ? platform::GlyphFormat::Gray16 : platform::GlyphFormat::Mono;
  if (!platform::GlyphsService().Glyph(f->glyphFont, code, format, &g)) {
    LogText(font_text::kGlyphOutlineFailed);
    return false;
  }
  slot->advance = static_cast<int16_t>(g.cellIncX);
  slot->width = slot->height = 0;
  slot->xOffset = slot->yOffset = 0;
  if (!IsBlank(f, code) && g.blackBoxX > 0 && g.blackBoxY > 0) {
    slot->xOffset = static_cast<int16_t>(g.originX);
    slot->yOffset = static_cast<int16_t>(f->ascent - g.originY);
    slot->width = static_cast<int16_t>(g.blackBoxX);
    slot->height = static_cast<int16_t>(g.blackBoxY);
    uint8_t* image = SlotImage(f, slot);
    const Placement p = Place(f, g, edge);
    if (f->fontType == 0) {
      CopyMonoRows(f, image, g, p);
    } else {
      CopyBytes(f, image, g, p, grey);
      if (edged) MarkEdges(f, image, p, edge, grey);
    }
  }
  slot->advance = static_cast<int16_t>(slot->advance + 2 * edge);
  if (slot->width || slot->height) {
    slot->width = static_cast<int16_t>(slot->width + 2 * edge);
    slot->height = static_cast<int16_t>(slot->height + 2 * edge);
  }
  return true;
}

// The character at bytes[i] of a text of n bytes, and how many bytes it takes.
CharCell ReadCharacter(const FontRecord* f, const uint8_t* bytes, int i, int n, int* length) {
  if (f->unicode) {
    const Utf8Char c = DecodeUtf8(bytes + i, static_cast<size_t>(n - i));
    *length = static_cast<int>(c.length);
    return CharCell{c.codePoint, c.codePoint};
  }
  // A lead byte at the very end stays a one-byte character.
  if (IsLeadByte(bytes[i], f->charSetIndex) && i + 1 < n) {
    *length = 2;
    const uint32_t lead = bytes[i], trail = bytes[i + 1];
    return CharCell{lead | trail << 8, lead << 8 | trail};
  }
  *length = 1;
  return CharCell{bytes[i], bytes[i]};
}

}  // namespace

GlyphSlot* RasterizeGlyphs(int count, const CharCell* cells, FontRecord* font) {
  GlyphSlot* last = nullptr;
  for (int i = 0; i < count; ++i) {
    GlyphSlot* slot = TakeSlot(font, cells[i]);
    if (!slot) return nullptr;
    if (!RenderInto(font, slot, cells[i])) {
      UnlinkSlot(font, slot);
      return nullptr;
    }
    last = slot;
    font->nextSlot = font->nextSlot + 1 >= font->slotCount ? 0 : font->nextSlot + 1;
  }
  return last;
}

int PrepareTextGlyphs(FontRecord* font, const char* text, int length, CharCell* cells) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text);
  const int n = length < 0 ? static_cast<int>(std::strlen(text)) : length;
  int count = 0;
  CharCell batch[256];
  int batched = 0;
  const int batchLimit = font->slotCount < 256 ? font->slotCount : 256;
  for (int i = 0, step = 0; i < n; i += step, ++count) {
    const CharCell cell = cells[count] = ReadCharacter(font, bytes, i, n, &step);
    if (CachedSlot(font, cell.key)) continue;
    bool queued = false;
    for (int b = 0; b < batched && !queued; ++b) queued = batch[b].key == cell.key;
    if (!queued && batched < batchLimit) batch[batched++] = cell;
  }
  if (batched > 0) RasterizeGlyphs(batched, batch, font);
  return count;
}

}  // namespace gamelib
