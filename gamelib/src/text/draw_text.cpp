// Drawing a string: straight into the locked draw target, or through the
// font's own screen when blending or smoothing has to mix it with what is
// there.
#include <cstddef>
#include <cstring>

#include "core/log.h"
#include "font_text.h"
#include "text/font_record.h"
#include "text/text_layout.h"
#include "workers.h"

namespace gamelib {
namespace {

// Positions far off every target are pulled in, so that adding a text's
// size (at most 4096 characters of at most 32767 pixels) cannot overflow.
int OnPlane(int v) {
  constexpr int kLimit = 1 << 29;
  return v < -kLimit ? -kLimit : v > kLimit ? kLimit : v;
}

bool NeedsFontScreen(const FontRecord* f, const TextDrawState& state, int screenBits) {
  if (screenBits == 8) return false;
  const bool blending =
      state.blendMode != BlendNone && !(state.blendMode == BlendAlpha && state.blendParam == 255);
  return (f->fontType & kFontTypeSmooth) || blending;
}

int DrawDirect(TextLayoutRequest r, const PreparedText& text, const TextExtent& size) {
  TextGraphics& gfx = TextGfx();
  const LibRect area = gfx.DrawState().drawArea;
  LibRect rect{r.x, r.y, r.x + size.width, r.y + size.height};
  ClipRect(&rect, &area);
  if (rect.right <= rect.left || rect.bottom <= rect.top) return 0;
  TextSurface surface;
  if (!gfx.Lock(-1, rect, &surface)) return -1;
  r.target = &surface;
  r.clip = rect;
  TextExtent drawn;
  const int result = LayoutText(r, text, &drawn);
  gfx.Unlock(-1);
  return result < 0 ? -1 : 0;
}

// The box filled with the key: row by row with memset where the key is one
// byte repeated (the zero of a screen with alpha), else its first row pixel
// by pixel and the others copied from it.
void FillWithKey(const TextSurface& s, const LibRect& rect, uint32_t key) {
  const int bytes = s.format.PixelByte;
  const size_t rowBytes = static_cast<size_t>(rect.right - rect.left) * bytes;
  auto row = [&s, &rect, bytes](int y) {
    return s.pixels + static_cast<std::ptrdiff_t>(y - s.top) * s.pitch + static_cast<std::ptrdiff_t>(rect.left) * bytes;
  };
  bool repeated = true;
  for (int b = 1; b < bytes; ++b) repeated = repeated && (key >> (8 * b) & 0xFF) == (key & 0xFF);
  if (repeated) {
    for (int y = rect.top; y < rect.bottom; ++y) std::memset(row(y), static_cast<int>(key & 0xFF), rowBytes);
    return;
  }
  uint8_t* first = row(rect.top);
  for (size_t i = 0; i < rowBytes; ++i) first[i] = static_cast<uint8_t>(key >> (8 * (i % bytes)));
  for (int y = rect.top + 1; y < rect.bottom; ++y) std::memcpy(row(y), first, rowBytes);
}

int DrawThroughFontScreen(TextLayoutRequest r, const PreparedText& text, const TextExtent& size) {
  TextGraphics& gfx = TextGfx();
  const int screen = r.font->fontScreen;
  int screenW = 640, screenH = 480;
  gfx.ScreenSize(&screenW, &screenH);
  LibRect rect{0, 0, size.width, size.height};
  const LibRect bounds{0, 0, screenW, screenH};
  ClipRect(&rect, &bounds);
  if (rect.right <= rect.left || rect.bottom <= rect.top) return 0;
  TextSurface surface;
  if (!gfx.Lock(screen, rect, &surface)) return -1;
  uint32_t key = 0;
  if (!surface.format.AlphaWidth) {
    key = gfx.ColorKey(screen);
    while (key == r.color || key == r.edgeColor) ++key;
  }
  FillWithKey(surface, rect, key);
  const int x = r.x, y = r.y;
  r.x = 0;
  r.y = 0;
  r.target = &surface;
  r.clip = rect;
  TextExtent drawn;
  const int result = LayoutText(r, text, &drawn);
  gfx.Unlock(screen);
  if (result < 0) return -1;
  gfx.SetColorKey(screen, key);
  return gfx.DrawKeyed(screen, x, y, LibRect{x, y, x + size.width, y + size.height}) < 0 ? -1 : 0;
}

}  // namespace

int DoDrawTextWithFont(int x, int y, const char* text, unsigned int color, FontHandle font, unsigned int edgeColor,
                       int vertical) {
  TextGraphics& gfx = TextGfx();
  if (!text || !text[0] || !gfx.Running()) return 0;
  FontRecord* f = FontFromHandle(font);
  if (!f) return LogFailure(font_text::kBadFontHandle);
  const TextDrawState state = gfx.DrawState();
  const ColorFormat format = gfx.ScreenFormat();
  TextLayoutRequest r;
  r.font = f;
  r.x = OnPlane(x);
  r.y = OnPlane(y);
  r.text = text;
  r.vertical = vertical == 1;
  r.color = ApplyBrightness(color, format, state.brightR, state.brightG, state.brightB);
  r.edgeColor = ApplyBrightness(edgeColor, format, state.brightR, state.brightG, state.brightB);
  // Split and rendered once; measured, then drawn.
  const PreparedText prepared = PrepareText(f, text);
  TextExtent size;
  if (LayoutText(r, prepared, &size) < 0) return -1;
  if (NeedsFontScreen(f, state, gfx.ScreenBits())) return DrawThroughFontScreen(r, prepared, size);
  return DrawDirect(r, prepared, size);
}

}  // namespace gamelib
