#include "sdl/sdl_display.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/picture_fit.h"
#include "sdl/present_renderer.h"
#include "sdl/sdl_window.h"

namespace platform {
namespace {

bool VideoReady() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

DisplayMode WithMasks(DisplayMode m) {
  m.redMask = m.greenMask = m.blueMask = m.alphaMask = 0;
  if (m.bitsPerPixel == 16) {
    m.redMask = 0xF800, m.greenMask = 0x07E0, m.blueMask = 0x001F;
  } else if (m.bitsPerPixel == 32) {
    m.redMask = 0xFF0000, m.greenMask = 0xFF00, m.blueMask = 0xFF;
  }
  return m;
}

// The monitor's rate. GAMELIB_MONITOR_HZ stands in for a monitor of another
// rate where the host cannot have one (a virtual X server reports none).
int MonitorRate(int reported) {
  const char* forced = std::getenv("GAMELIB_MONITOR_HZ");
  const int rate = forced ? std::atoi(forced) : 0;
  return rate > 0 ? rate : reported;
}

// Whether rect lies in the surface and shows the picture at a whole-number
// scale (the same across and down); that scale, else 0.
int WholeScaleInside(const Picture& p, const SDL_Surface* screen, const SDL_Rect& rect) {
  const int scale = rect.w / p.width;
  const bool whole = scale >= 1 && rect.w == scale * p.width && rect.h == scale * p.height;
  const bool inside = rect.x >= 0 && rect.y >= 0 && rect.x + rect.w <= screen->w && rect.y + rect.h <= screen->h;
  return whole && inside ? scale : 0;
}

// A 5:6:5 picture widened straight into the surface, each pixel scale times
// across and down: the pixels of widening it into a texture and stretching
// that to the nearest pixel, without the texture's copy.
void Write565AtScale(const Picture& p, SDL_Surface* screen, const SDL_Rect& rect, int scale) {
  const size_t rowBytes = static_cast<size_t>(rect.w) * 4;
  for (int y = 0; y < p.height; ++y) {
    const auto* src = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(p.pixels) +
                                                        static_cast<intptr_t>(y) * p.pitch);
    uint8_t* first = static_cast<uint8_t*>(screen->pixels) + static_cast<intptr_t>(rect.y + y * scale) * screen->pitch +
                     static_cast<intptr_t>(rect.x) * 4;
    auto* dst = reinterpret_cast<uint32_t*>(first);
    if (scale == 1) {
      Expand565(dst, src, p.width);
      continue;
    }
    for (int x = 0; x < p.width; ++x) {
      const uint32_t v = Expand565Pixel(src[x]);
      for (int i = 0; i < scale; ++i) dst[x * scale + i] = v;
    }
    for (int i = 1; i < scale; ++i) std::memcpy(first + static_cast<intptr_t>(i) * screen->pitch, first, rowBytes);
  }
}

}  // namespace

SdlDisplay::~SdlDisplay() { Close(); }

bool SdlDisplay::Open() {
  if (!VideoReady()) return false;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  open_ = true;
  return true;
}

bool SdlDisplay::IsOpen() { return open_; }

void SdlDisplay::Close() {
  DropRenderer();
  clock_.visibleLines = 0;
  open_ = false;
  fullScreen_ = false;
}

DisplayDriverInfo SdlDisplay::DriverInfo() {
  DisplayDriverInfo info;
  const char* driver = SDL_GetCurrentVideoDriver();
  info.driver = driver ? driver : "none";
  SDL_version v;
  SDL_GetVersion(&v);
  info.version[0] = v.major;
  info.version[1] = v.minor;
  info.version[2] = v.patch;
  info.version[3] = 0;
  const char* name = SDL_GetDisplayName(0);
  info.description = name ? name : "SDL display";
  // The picture lives in system memory: report it as the display's memory.
  info.totalMemory = static_cast<uint64_t>(SDL_GetSystemRAM()) << 20;
  info.freeMemory = info.totalMemory / 2;
  return info;
}

DisplayMode SdlDisplay::DesktopMode() {
  DisplayMode m;
  if (!VideoReady() || !ReadDesktopMode(&m)) return {};
  m.refreshRate = MonitorRate(m.refreshRate);
  return WithMasks(m);
}

bool SdlDisplay::SetFullScreenMode(int width, int height, int bits, int refresh) {
  if (!open_ || (bits != 8 && bits != 16 && bits != 32) || width <= 0 || height <= 0) return false;
  // The monitor keeps its own mode and rate; the blank keeps to the rate
  // asked for (SetBlankRate), so any rate is accepted.
  const DisplayMode desktop = DesktopMode();
  if (width > desktop.width || height > desktop.height) return false;
  mode_.width = width;
  mode_.height = height;
  mode_.bitsPerPixel = bits;
  mode_.refreshRate = refresh;
  mode_ = WithMasks(mode_);
  fullScreen_ = true;
  hadFocus_ = true;
  return true;
}

void SdlDisplay::RestoreMode() { fullScreen_ = false; }

DisplayMode SdlDisplay::CurrentMode() { return fullScreen_ ? mode_ : DesktopMode(); }

void SdlDisplay::DropRenderer() {
  if (renderer_) OnMainWindowGoing(nullptr);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(frame_);
  frame_ = nullptr;
  texture_ = nullptr;
  renderer_ = nullptr;
  softwareRenderer_ = false;
  staged_ = Staged{};
  window_ = nullptr;
  std::free(staging_);
  staging_ = nullptr;
  textureW_ = textureH_ = textureBits_ = 0;
}

bool SdlDisplay::EnsureRenderer(const Picture& p) {
  SDL_Window* window = MainSdlWindow();
  if (!window) return false;
  if (window != window_) {
    DropRenderer();
    window_ = window;
    renderer_ = CreatePresentRenderer(window);
    if (!renderer_) return false;
    SDL_RendererInfo info;
    softwareRenderer_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    OnMainWindowGoing([this] { DropRenderer(); });
    SDL_RenderSetVSync(renderer_, presentSync_ ? 1 : 0);
  }
  if (!texture_ || textureW_ != p.width || textureH_ != p.height || textureBits_ != p.bitsPerPixel) {
    if (texture_) SDL_DestroyTexture(texture_);
    std::free(staging_);
    staging_ = nullptr;
    const Uint32 format = PresentTextureFormat(renderer_, window, p.bitsPerPixel);
    texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, p.width, p.height);
    if (!texture_) return false;
    if (p.bitsPerPixel == 8) staging_ = static_cast<uint32_t*>(std::malloc(static_cast<size_t>(p.width) * p.height * 4));
    textureW_ = p.width;
    textureH_ = p.height;
    textureBits_ = p.bitsPerPixel;
  }
  return true;
}

Uint32 SdlDisplay::TextureFormat() {
  Uint32 format = 0;
  return SDL_QueryTexture(texture_, &format, nullptr, nullptr, nullptr) == 0 ? format : 0;
}

// A 16-bit picture on a 32-bit texture: expanded straight into it.
bool SdlDisplay::UploadExpanded(const Picture& p) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return false;
  for (int y = 0; y < p.height; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(p.pixels) + static_cast<intptr_t>(y) * p.pitch;
    Expand565(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<intptr_t>(y) * pitch),
              reinterpret_cast<const uint16_t*>(row), p.width);
  }
  SDL_UnlockTexture(texture_);
  return true;
}

// A window of the size asked for shows the picture at that size; a full
// screen, or a window the player resized, shows it crisp and centred. Black
// goes around the picture only: a full screen is mostly picture.
SdlDisplay::Placement SdlDisplay::Place(int outW, int outH, const Picture& p, int destX, int destY, int destWidth,
                                        int destHeight) const {
  Placement at;
  at.picture = SDL_Rect{destX, destY, destWidth, destHeight};
  if (fullScreen_ || outW != destX + destWidth || outH != destY + destHeight) {
    const PlacedPicture fit = FitPicture(p.width, p.height, outW, outH);
    at.picture = SDL_Rect{fit.x, fit.y, fit.width, fit.height};
  }
  const SDL_Rect& d = at.picture;
  at.bars[0] = {0, 0, outW, d.y};
  at.bars[1] = {0, d.y + d.h, outW, outH - d.y - d.h};
  at.bars[2] = {0, d.y, d.x, d.h};
  at.bars[3] = {d.x + d.w, d.y, outW - d.x - d.w, d.h};
  return at;
}

// The frame's picture is drawn before the wait for the blank, while the
// program's freshly drawn pixels are still in the processor's cache (read
// after a sleep they come from memory), and shown after it.
void SdlDisplay::Stage(const Picture& p, int destX, int destY, int destWidth, int destHeight) {
  staged_ = Staged{};
  const ShowBy by = Draw(p, destX, destY, destWidth, destHeight);
  if (by != ShowBy::Nothing) staged_ = Staged{by, p.pixels, p.pitch, p.width, p.height, p.bitsPerPixel, {destX, destY, destWidth, destHeight}};
}

bool SdlDisplay::Present(const Picture& p, int destX, int destY, int destWidth, int destHeight) {
  const Staged staged = std::exchange(staged_, Staged{});
  const bool same = staged.pixels == p.pixels && staged.pitch == p.pitch && staged.width == p.width &&
                    staged.height == p.height && staged.bits == p.bitsPerPixel && staged.dest.x == destX &&
                    staged.dest.y == destY && staged.dest.w == destWidth && staged.dest.h == destHeight;
  return Show(same ? staged.by : Draw(p, destX, destY, destWidth, destHeight));
}

bool SdlDisplay::Show(ShowBy by) {
  if (by == ShowBy::Surface) return SDL_UpdateWindowSurface(window_) == 0;
  if (by == ShowBy::Renderer) SDL_RenderPresent(renderer_);
  return by == ShowBy::Renderer;
}

// Puts the picture where the window system will read it: the window's
// surface or the renderer's back buffer. Nothing on failure.
SdlDisplay::ShowBy SdlDisplay::Draw(const Picture& p, int destX, int destY, int destWidth, int destHeight) {
  if (!open_ || !p.pixels || p.width <= 0 || p.height <= 0) return ShowBy::Nothing;
  if (!EnsureRenderer(p)) return ShowBy::Nothing;
  if (DrawOnSurface(p, destX, destY, destWidth, destHeight)) return ShowBy::Surface;
  if (p.bitsPerPixel == 8) {
    if (!staging_ || !p.palette) return ShowBy::Nothing;
    for (int y = 0; y < p.height; ++y) {
      const uint8_t* row = static_cast<const uint8_t*>(p.pixels) + static_cast<intptr_t>(y) * p.pitch;
      for (int x = 0; x < p.width; ++x) staging_[y * p.width + x] = p.palette[row[x]];
    }
    SDL_UpdateTexture(texture_, nullptr, staging_, p.width * 4);
  } else if (p.bitsPerPixel == 16 && TextureFormat() == SDL_PIXELFORMAT_RGB888) {
    if (!UploadExpanded(p)) return ShowBy::Nothing;
  } else {
    SDL_UpdateTexture(texture_, nullptr, p.pixels, p.pitch);
  }
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  const Placement at = Place(outW, outH, p, destX, destY, destWidth, destHeight);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderFillRects(renderer_, at.bars, 4);
  SDL_RenderCopy(renderer_, texture_, nullptr, &at.picture);
  return ShowBy::Renderer;
}

// The software renderer draws into the window's own surface and hands that
// to the window system; pictures are written there directly instead of
// through the renderer's texture, one whole copy fewer, to the same pixels.
// A 32-bit picture in the surface's format is copied (or stretched) with
// SDL's blits; a 5:6:5 one at a whole-number scale is widened in place (at
// other scales it goes through the texture). Not while the renderer's present
// sync is asked for: that wait is the renderer's.
bool SdlDisplay::DrawOnSurface(const Picture& p, int destX, int destY, int destWidth, int destHeight) {
  if (!softwareRenderer_ || presentSync_ || (p.bitsPerPixel != 32 && p.bitsPerPixel != 16)) return false;
  SDL_Surface* screen = SDL_GetWindowSurface(window_);
  if (!screen || screen->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(screen)) return false;
  Placement at = Place(screen->w, screen->h, p, destX, destY, destWidth, destHeight);
  const int scale = WholeScaleInside(p, screen, at.picture);
  if (p.bitsPerPixel == 16 && scale == 0) return false;
  if (p.bitsPerPixel == 32 && !WrapFrame(p)) return false;
  SDL_FillRects(screen, at.bars, 4, SDL_MapRGB(screen->format, 0, 0, 0));
  if (p.bitsPerPixel == 16) {
    Write565AtScale(p, screen, at.picture, scale);
    return true;
  }
  const bool unscaled = at.picture.w == p.width && at.picture.h == p.height;
  const int blitted = unscaled ? SDL_BlitSurface(frame_, nullptr, screen, &at.picture)
                               : SDL_BlitScaled(frame_, nullptr, screen, &at.picture);
  return blitted == 0;
}

// frame_ shows the 32-bit picture's own pixels as a surface (no copy).
bool SdlDisplay::WrapFrame(const Picture& p) {
  if (frame_ && frame_->pixels == p.pixels && frame_->pitch == p.pitch && frame_->w == p.width &&
      frame_->h == p.height) {
    return true;
  }
  SDL_FreeSurface(frame_);
  frame_ = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(p.pixels), p.width, p.height, 32, p.pitch,
                                              SDL_PIXELFORMAT_RGB888);
  return frame_ != nullptr;
}

bool SdlDisplay::ReadWindow(std::vector<uint32_t>* pixels, int* width, int* height) {
  if (!renderer_ || SDL_GetRendererOutputSize(renderer_, width, height) != 0 || *width <= 0 || *height <= 0) return false;
  pixels->assign(static_cast<size_t>(*width) * *height, 0);
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, pixels->data(), *width * 4) == 0;
}

uint64_t SdlDisplay::NowUs() {
  return SDL_GetPerformanceCounter() * 1000000ull / SDL_GetPerformanceFrequency();
}

VBlankClock SdlDisplay::Clock() {
  if (clock_.visibleLines == 0) {
    const DisplayMode d = DesktopMode();
    const int rate = blankRate_ > 0 ? blankRate_ : d.refreshRate;
    clock_.refresh = rate > 0 ? rate : 60;
    clock_.visibleLines = d.height > 0 ? d.height : 480;
  }
  return clock_;
}

void SdlDisplay::SetBlankRate(int refresh) {
  blankRate_ = refresh;
  clock_.visibleLines = 0;
}

int64_t SdlDisplay::UsUntilBlankAfter(int64_t delayUs) {
  const int64_t now = static_cast<int64_t>(NowUs());
  const int64_t t = now + delayUs;
  return static_cast<int64_t>(Clock().NextBlankAfter(static_cast<uint64_t>(t < 0 ? 0 : t))) - now;
}

// Before the first present the choice waits for the renderer.
bool SdlDisplay::SetPresentSync(bool on) {
  presentSync_ = on;
  return !renderer_ || SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0;
}

bool SdlDisplay::InVerticalBlank() { return Clock().BlankAt(NowUs()); }

int SdlDisplay::ScanLine() { return Clock().LineAt(NowUs()); }

bool SdlDisplay::TakeDeviceLost() {
  if (!fullScreen_) return false;
  SDL_Window* window = MainSdlWindow();
  if (!window) return false;
  const bool focus = (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
  const bool lost = hadFocus_ && !focus;
  hadFocus_ = focus;
  return lost;
}

}  // namespace platform
