#include "sdl/sdl_display.h"

#include <cstdlib>
#include <cstring>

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

// The monitor's rate. ZUMBAT_MONITOR_HZ stands in for a monitor of another
// rate where the host cannot have one (a virtual X server reports none).
int MonitorRate(int reported) {
  const char* forced = std::getenv("ZUMBAT_MONITOR_HZ");
  const int rate = forced ? std::atoi(forced) : 0;
  return rate > 0 ? rate : reported;
}

}  // namespace

SdlDisplay::~SdlDisplay() { Close(); }

bool SdlDisplay::Open() {
  if (!VideoReady()) return false;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  open_ = true;
  return true;
}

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
  SDL_DisplayMode d;
  if (!VideoReady() || SDL_GetDesktopDisplayMode(0, &d) != 0) return m;
  m.width = d.w;
  m.height = d.h;
  m.bitsPerPixel = SDL_BYTESPERPIXEL(d.format) * 8;
  m.refreshRate = MonitorRate(d.refresh_rate);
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
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  texture_ = nullptr;
  renderer_ = nullptr;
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

bool SdlDisplay::Present(const Picture& p, int destX, int destY, int destWidth, int destHeight) {
  if (!open_ || !p.pixels || p.width <= 0 || p.height <= 0) return false;
  if (!EnsureRenderer(p)) return false;
  if (p.bitsPerPixel == 8) {
    if (!staging_ || !p.palette) return false;
    for (int y = 0; y < p.height; ++y) {
      const uint8_t* row = static_cast<const uint8_t*>(p.pixels) + static_cast<intptr_t>(y) * p.pitch;
      for (int x = 0; x < p.width; ++x) staging_[y * p.width + x] = p.palette[row[x]];
    }
    SDL_UpdateTexture(texture_, nullptr, staging_, p.width * 4);
  } else if (p.bitsPerPixel == 16 && TextureFormat() == SDL_PIXELFORMAT_RGB888) {
    if (!UploadExpanded(p)) return false;
  } else {
    SDL_UpdateTexture(texture_, nullptr, p.pixels, p.pitch);
  }
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  // A window of the size asked for shows the picture at that size; a full
  // screen, or a window the player resized, shows it crisp and centred.
  SDL_Rect dst{destX, destY, destWidth, destHeight};
  if (fullScreen_ || outW != destX + destWidth || outH != destY + destHeight) {
    const PlacedPicture fit = FitPicture(p.width, p.height, outW, outH);
    dst = SDL_Rect{fit.x, fit.y, fit.width, fit.height};
  }
  // Black around the picture only: a full screen is mostly picture.
  const SDL_Rect bars[4] = {{0, 0, outW, dst.y},
                            {0, dst.y + dst.h, outW, outH - dst.y - dst.h},
                            {0, dst.y, dst.x, dst.h},
                            {dst.x + dst.w, dst.y, outW - dst.x - dst.w, dst.h}};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderFillRects(renderer_, bars, 4);
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
  return true;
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
