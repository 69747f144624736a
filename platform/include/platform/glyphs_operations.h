// The glyph service's operations, each written once: the Glyphs interface
// declares them from this list, and each host, fake and wrapper declares its
// overrides from it (platform/operations.h), so that an operation is added in
// one place. A file that includes the list defines
// PLATFORM_OPERATION(Ret, Name, (parameters), (arguments)) first. No include
// guard: each inclusion expands the list again.

// A font for the request; -1 on failure.
PLATFORM_OPERATION(FontId, CreateFont, (const FontRequest& request), (request))
PLATFORM_OPERATION(void, DeleteFont, (FontId font), (font))
PLATFORM_OPERATION(FontMetrics, Metrics, (FontId font), (font))
// code: one byte, or lead x 256 + trail in the font's character set; a
// code point with kCharSetUnicode.
// A blank glyph has a zero black box and no bits.
PLATFORM_OPERATION(bool, Glyph, (FontId font, unsigned int code, GlyphFormat format, GlyphBitmap* out),
                   (font, code, format, out))
