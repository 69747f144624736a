// What a program asks of a font besides drawing with it: how wide a string
// draws, how tall a line is, and deleting it.
#include "core/log.h"
#include "font_text.h"
#include "text/font_record.h"
#include "text/text_layout.h"
#include "workers.h"

namespace gamelib {
namespace {

// The font of a handle while graphics run; null (the refusal logged for a
// bad handle) otherwise.
FontRecord* QueriedFont(FontHandle font) {
  if (!TextGfx().Running()) return nullptr;
  FontRecord* f = FontFromHandle(font);
  if (!f) LogFailure(font_text::kBadFontHandle);
  return f;
}

}  // namespace

// The walk that draws, without a target: the pen's end is the width.
int DoGetTextWidthWithFont(const char* text, FontHandle font) {
  FontRecord* f = QueriedFont(font);
  if (!f) return -1;
  TextLayoutRequest r;
  r.font = f;
  r.text = text;
  TextExtent extent;
  return LayoutText(r, &extent);
}

int DoGetFontLineHeight(FontHandle font) {
  const FontRecord* f = QueriedFont(font);
  return f ? f->cellHeight : -1;
}

int DoDeleteFontToHandle(FontHandle font) { return QueriedFont(font) ? DeleteFontHandle(font) : -1; }

}  // namespace gamelib
