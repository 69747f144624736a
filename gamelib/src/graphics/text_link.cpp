// The graph layer's side of the text layer's graphics interface: font screens
// are graphs, the draw target is locked for the CPU, keyed draws go through
// the ordinary draw path.
#include "graphics/display_link.h"
#include "graphics/draw/draw_ops.h"
#include "graphics/graph/graph.h"
#include "text/text_graphics.h"

namespace gamelib {
namespace {

// Front and back buffers are the only targets locked through the screen buffer; any other number
// is taken as a graph handle.
bool IsScreen(int target) { return target == DRAW_TARGET_FRONT || target == DRAW_TARGET_BACK; }

// The text layer reaches this through one static instance. lockedRect_ carries the locked
// rectangle from Lock to the matching Unlock, so only one lock may be open at a time.
class GraphTextGraphics : public TextGraphics {
 public:
  bool Running() override { return GraphManagerRunning(); }
  // Reports 0 bits while no display object exists, instead of asking for the screen's format.
  int ScreenBits() override { return DisplayObjectExists() ? ScreenColorFormat().ColorBitDepth : 0; }
  void ScreenSize(int* width, int* height) override { Screen().Size(width, height); }
  ColorFormat ScreenFormat() override { return ScreenColorFormat(); }

  // Brightness is packed as 0xRRGGBB and unpacked byte by byte, e.g. 0x80FF40 gives R 128, G 255,
  // B 64.
  TextDrawState DrawState() override {
    const gamelib::DrawState& d = Draw();
    TextDrawState s;
    s.brightR = static_cast<int>(d.brightness >> 16 & 0xFF);
    s.brightG = static_cast<int>(d.brightness >> 8 & 0xFF);
    s.brightB = static_cast<int>(d.brightness & 0xFF);
    s.blendMode = d.blendMode;
    s.blendParam = d.blendParam;
    s.drawArea = d.area;
    return s;
  }

  // colorBits is a shared creation option, so it is swapped for the requested depth only around
  // CreateGraph and restored at once. Other graphs keep their depth. A negative handle is returned
  // as is, and then no record is marked.
  int CreateFontScreen(int width, int height, int bits, bool alpha) override {
    GraphOptions& o = GraphCreationOptions();
    const int savedBits = o.colorBits;
    o.colorBits = bits;
    const int graph = CreateGraph(width, height, alpha ? 1 : 0, 0);
    o.colorBits = savedBits;
    if (GraphRecord* g = GraphFromHandle(graph)) g->fontScreen = 1;
    // Each string rewrites and draws only its own box of the screen.
    Image2DRecord* part = nullptr;
    ImageSurface* s = nullptr;
    if (graph >= 0 && GraphStore(graph, &part, &s) && HasImage(*s)) MemImgDropTables(&s->image);
    return graph;
  }

  void DeleteGraph(int graph) override { gamelib::DeleteGraph(graph, 0); }

  // A negative graph means the current draw target. The surface's rectangle is always the one
  // asked for. Screens shift it by the draw offset, e.g. rect (10,5), offset (2,3), pitch 2560,
  // 4-byte pixels: pixels start 8*2560 + 12*4 bytes in.
  bool Lock(int graph, const LibRect& rect, TextSurface* surface) override {
    const int target = graph < 0 ? Draw().target : graph;
    surface->left = rect.left, surface->top = rect.top, surface->right = rect.right, surface->bottom = rect.bottom;
    lockedRect_ = rect;
    if (IsScreen(target)) {
      ScreenBuffer sb;
      // A partial lock is undone with a null rectangle before failing, so the buffer is not left
      // locked.
      if (!LockScreenBuffer(target, &sb) || !sb.pixels || !sb.format) {
        UnlockScreenBuffer(target, nullptr);
        return false;
      }
      const gamelib::DrawState& d = Draw();
      lockedRect_ = {rect.left + d.offsetX, rect.top + d.offsetY, rect.right + d.offsetX, rect.bottom + d.offsetY};
      surface->pitch = sb.pitch;
      surface->pixels = sb.pixels + static_cast<size_t>(lockedRect_.top) * sb.pitch +
                        static_cast<size_t>(lockedRect_.left) * sb.format->PixelByte;
      surface->format = *sb.format;
      return true;
    }
    const ColorFormat* format = nullptr;
    // Graphs are locked with the unshifted rectangle; the draw offset applies to screens only.
    if (LockGraph(target, &rect, 0, &surface->pitch, &surface->pixels, &format) == -1) return false;
    surface->format = *format;
    return true;
  }

  // The target is resolved as in Lock, so a negative graph must meet the same draw target that was
  // current at Lock.
  void Unlock(int graph) override {
    const int target = graph < 0 ? Draw().target : graph;
    if (IsScreen(target)) {
      UnlockScreenBuffer(target, &lockedRect_);
    } else {
      UnlockGraph(target);
    }
  }

  // Gives 0 when the graph has no store. Otherwise the key comes from the image or the surface,
  // whichever the store uses.
  uint32_t ColorKey(int graph) override {
    Image2DRecord* part = nullptr;
    ImageSurface* s = nullptr;
    if (!GraphStore(graph, &part, &s)) return 0;
    return s->useMemImg ? s->image.transColor : s->surface.colorKey;
  }

  // The surface key is written only for surface-based stores. Any existing image gets the key and
  // rebuilt tables as well.
  void SetColorKey(int graph, uint32_t key) override {
    Image2DRecord* part = nullptr;
    ImageSurface* s = nullptr;
    if (!GraphStore(graph, &part, &s)) return;
    if (!s->useMemImg) s->surface.colorKey = key;
    if (HasImage(*s)) {
      s->image.transColor = key;
      MemImgUpdateTables(&s->image);
    }
  }

  // Draws at full brightness, clipped to the given area within the current one. Brightness, area
  // and its empty flag are then restored, so the caller's draw state is unchanged. DrawGraph's
  // result is passed through.
  int DrawKeyed(int graph, int x, int y, const LibRect& area) override {
    gamelib::DrawState& d = Draw();
    const uint32_t brightness = d.brightness;
    const LibRect savedArea = d.area;
    const int savedEmpty = d.areaEmpty;
    d.brightness = 0xFFFFFF;
    d.area = Intersect(area, savedArea);
    d.areaEmpty = IsEmpty(d.area) ? 1 : 0;
    const int result = DrawGraph(x, y, graph, 1);
    d.brightness = brightness;
    d.area = savedArea;
    d.areaEmpty = savedEmpty;
    return result;
  }

 private:
  LibRect lockedRect_{0, 0, 0, 0};
};

}  // namespace

// Built on the first call and shared by every later one.
TextGraphics& GraphTextLink() {
  static GraphTextGraphics graphics;
  return graphics;
}

}  // namespace gamelib
