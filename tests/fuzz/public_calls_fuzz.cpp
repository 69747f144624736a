// The public operations as a hostile program would call them: after LibInit on
// the fake platform, a byte stream chooses calls and their arguments (sizes,
// coordinates, doubles and strings of any value; handles that earlier calls
// returned, altered ones and ones made up from bytes). Nothing may crash, hang
// or trip a sanitizer. Every input starts from the same library state.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/lock.h"
#include "core/runtime.h"
#include "core/window_state.h"
#include "gamelib/gamelib.h"
#include "graphics/graph/graph.h"
#include "graphics/screen_state.h"
#include "lib/bmp_file.h"
#include "lib/fake_platform.h"
#include "sound/sound_device.h"
#include "temp_dir.h"
#include "text/font_record.h"

namespace {

// The screen mode that StartLibrary sets and Restore returns to. It lies within the fake desktop,
// so window mode stays allowed.
constexpr int kScreenWidth = 320, kScreenHeight = 240;
// The fake desktop: a window-mode screen larger than it is a fatal stop.
constexpr int kDesktopWidth = 1920, kDesktopHeight = 1080;

// Paths for loads: the bitmap that SetUpOnce writes, files under the symlinked zumbat folder, a
// missing file, a folder, and the empty string.
const char* const kPaths[] = {
    "pic.bmp", "zumbat\\graphic\\shadow.png", "zumbat\\graphic\\kemuri.png", "zumbat\\wav\\asioto.wav",
    "zumbat\\wav\\brake.wav", "missing.png", "zumbat\\graphic\\", "",
};

// One value per fuzzed operation. Run picks from 0 to kCount-1, so kCount must stay last. Values
// that One does not handle fall through to Draw.
enum class Call {
  ProcessMessage, GetTickCountMs, ChangeWindowMode, SetMainWindowTitle, SetWindowIconId, SetWindowScale,
  SetArchiveEnabled, SetArchiveExtension, IsKeyPressed, GetPadState, SetVSyncWait, GetScreenSize,
  GetScreenPixelFormat, PresentScreen, SetScreenMode, MakeColor, PureHelpers, LoadImageFile, ClearDrawTarget,
  DrawImage, DrawImageRotated, DrawImageRect, DrawImageRectScaled, DrawRectangle, SetBlendMode, SetBrightness,
  SetDrawTarget, SetTransparentColor, DeriveImage, CreateFontToHandle, DrawTextWithFont, LoadSound,
  PlaySoundHandle, StopSoundHandle, IsSoundPlaying, SetSoundVolume, LibEnd, LibInit, MakeImage, GetImageSize,
  DeleteImage, DrawLine, DrawPixel, DrawCircle, DrawEllipse, DrawTriangle, InputEdges, MouseReads,
  SetMouseCursorVisible, DeleteSound, SetSoundPan, SetSoundRate, kCount
};

// What the calls of one input created, deleted again at its end.
struct Created {
  // Handles from creating calls that did not return -1. They are reused by Handle and deleted by
  // Restore.
  std::vector<int> graphs, fonts, sounds;
};

// Turns the input bytes into a sequence of calls. Every choice and argument comes from the one
// provider, so the same bytes always replay the same calls.
class Caller {
 public:
  Caller(const uint8_t* data, size_t size) : in_(data, size) {}

  // Each call consumes at least one byte for its choice. Once the bytes run out, the provider
  // returns defaults, so the last call still completes.
  void Run() {
    while (in_.remaining_bytes() > 0) One(static_cast<Call>(in_.ConsumeIntegralInRange<int>(0, int(Call::kCount) - 1)));
  }
  const Created& Made() const { return made_; }

 private:
  int Int() {
    // A quarter of values fall in a range around screen coordinates (-40 to 400), a quarter are
    // edge values near sizes and integer limits, and half (cases 2 and 3) are any int.
    static const int kEdges[] = {0, 1, -1, 2, 7, 16, 255, 256, 320, 65535, 65536, 1 << 29, INT_MAX, INT_MIN,
                                 INT_MAX - 1, INT_MIN + 1, -65536};
    switch (in_.ConsumeIntegralInRange(0, 3)) {
      case 0: return in_.ConsumeIntegralInRange(-40, 400);
      case 1: return kEdges[in_.ConsumeIntegralInRange<size_t>(0, std::size(kEdges) - 1)];
      default: return in_.ConsumeIntegral<int>();
    }
  }
  // Half the values are edge values (NaN, the infinities, tiny and huge values); the rest are any
  // double.
  double Double() {
    static const double kEdges[] = {0.0, 1.0, -1.0, 0.5, 2.0, 1e-300, 1e300, -1e300,
                                    std::numeric_limits<double>::quiet_NaN(),
                                    std::numeric_limits<double>::infinity(),
                                    -std::numeric_limits<double>::infinity(), 3.14159265358979};
    if (in_.ConsumeBool()) return kEdges[in_.ConsumeIntegralInRange<size_t>(0, std::size(kEdges) - 1)];
    return in_.ConsumeFloatingPoint<double>();
  }
  // A string, null, or text of any bytes (cut at the first zero).
  const char* Text() {
    // One in eight is null. The pointer aims into text_, so it holds only until the next Text or
    // Path call overwrites it.
    if (in_.ConsumeIntegralInRange(0, 7) == 0) return nullptr;
    text_ = in_.ConsumeRandomLengthString(300);
    return text_.c_str();
  }
  const char* Path() {
    // In one case out of six a made-up name is used; with '.' replaced, no name can contain "..".
    if (in_.ConsumeIntegralInRange(0, 5) == 0) {
      // Made-up names stay inside the scratch folder.
      text_ = in_.ConsumeRandomLengthString(80);
      for (char& c : text_) {
        if (c == '/' || c == '.') c = '_';
      }
      return text_.c_str();
    }
    return kPaths[in_.ConsumeIntegralInRange<size_t>(0, std::size(kPaths) - 1)];
  }
  // One in five is a raw int and one in five comes from Int(). The other three in five reuse a
  // known handle, or -1 while none exist, with half of those reused handles changed by one flipped
  // bit.
  int Handle(const std::vector<int>& known) {
    switch (in_.ConsumeIntegralInRange(0, 4)) {
      case 0: return in_.ConsumeIntegral<int>();
      case 1: return Int();
      default:
        if (known.empty()) return -1;
        const int h = known[in_.ConsumeIntegralInRange<size_t>(0, known.size() - 1)];
        return in_.ConsumeBool() ? h : h ^ (1 << in_.ConsumeIntegralInRange(0, 31));  // a stale or foreign one
    }
  }
  int Graph() { return Handle(made_.graphs); }
  int Font() { return Handle(made_.fonts); }
  int Sound() { return Handle(made_.sounds); }
  // -1 is the value the creating calls return on failure; any other value is kept, whether or not
  // it is valid.
  void Keep(std::vector<int>* list, int handle) {
    if (handle != -1) list->push_back(handle);
  }

  void One(Call call);
  void Draw(Call call);

  FuzzedDataProvider in_;
  std::string text_;
  Created made_;
};

// Where a call needs two values from the stream, one is read into a local first, as with the
// volume before Sound(). This keeps the stream order fixed.
void Caller::One(Call call) {
  switch (call) {
    case Call::ProcessMessage: ProcessMessage(); break;
    case Call::GetTickCountMs: GetTickCountMs(Int()); break;
    case Call::ChangeWindowMode: {
      // Half the time this is 0 or 1, and otherwise any int, so any nonzero value counts as
      // windowed in the check below.
      const int windowed = in_.ConsumeBool() ? in_.ConsumeIntegralInRange(0, 1) : Int();
      int w = 0, h = 0;
      GetScreenSize(&w, &h);
      // The size is checked before switching, because a window-mode screen larger than the fake
      // desktop stops the program.
      if (windowed && (w > kDesktopWidth || h > kDesktopHeight)) break;  // fatal by design
      ChangeWindowMode(windowed);
      break;
    }
    case Call::SetMainWindowTitle: SetMainWindowTitle(Text()); break;
    case Call::SetWindowIconId: SetWindowIconId(Int()); break;
    case Call::SetWindowScale: SetWindowScale(Double()); break;
    case Call::SetArchiveEnabled: SetArchiveEnabled(Int()); break;
    case Call::SetArchiveExtension: SetArchiveExtension(Text()); break;
    case Call::IsKeyPressed: IsKeyPressed(Int()); break;
    case Call::GetPadState: GetPadState(Int()); break;
    case Call::InputEdges:
      WasKeyPressed(Int());
      WasKeyReleased(Int());
      GetPadPressed(Int());
      GetPadReleased(Int());
      break;
    case Call::MouseReads: {
      int x = 0, y = 0, steps = 0;
      GetMousePosition(in_.ConsumeBool() ? &x : nullptr, in_.ConsumeBool() ? &y : nullptr);
      GetMouseButtons();
      GetMousePressed();
      GetMouseReleased();
      GetMouseWheel(in_.ConsumeBool() ? &steps : nullptr);
      break;
    }
    case Call::SetMouseCursorVisible: SetMouseCursorVisible(Int()); break;
    case Call::SetVSyncWait: SetVSyncWait(Int()); break;
    case Call::GetScreenSize: {
      int w = 0, h = 0;
      GetScreenSize(in_.ConsumeBool() ? &w : nullptr, in_.ConsumeBool() ? &h : nullptr);
      break;
    }
    case Call::GetScreenPixelFormat: GetScreenPixelFormat(); break;
    case Call::PresentScreen: PresentScreen(); break;
    case Call::SetScreenMode: {
      const int w = Int(), h = Int(), bits = Int(), rate = Int();
      // The same limit applies when a new mode is set while already windowed.
      if (gamelib::Runtime().windowMode && (w > kDesktopWidth || h > kDesktopHeight)) break;  // fatal by design
      SetScreenMode(w, h, bits, rate);
      break;
    }
    case Call::MakeColor: MakeColor(Int(), Int(), Int()); break;
    case Call::PureHelpers: {
      ColorFormat format;
      PixelFormatRecord record;
      // The output pointers are null half the time.
      MakeColorFormat(in_.ConsumeBool() ? &format : nullptr, Int(), in_.ConsumeIntegral<unsigned>(),
                      in_.ConsumeIntegral<unsigned>(), in_.ConsumeIntegral<unsigned>(), in_.ConsumeIntegral<unsigned>());
      // The masks are fixed at a 5-6-5 layout; only the second argument varies.
      MakePixelFormatRecord(in_.ConsumeBool() ? &record : nullptr, Int(), 0xF800, 0x07E0, 0x001F, 0);
      LibRect r{Int(), Int(), Int(), Int()};
      const LibRect bounds{Int(), Int(), Int(), Int()};
      ClipRect(in_.ConsumeBool() ? &r : nullptr, &bounds);
      break;
    }
    case Call::LoadImageFile: Keep(&made_.graphs, LoadImageFile(Path())); break;
    case Call::ClearDrawTarget: ClearDrawTarget(); break;
    case Call::SetBlendMode: SetBlendMode(in_.ConsumeBool() ? in_.ConsumeIntegralInRange(0, 5) : Int(), Int()); break;
    case Call::SetBrightness: SetBrightness(Int(), Int(), Int()); break;
    case Call::SetDrawTarget: {
      // Besides the back and front targets, three fixed small values are used, as well as handles.
      const int special[] = {DRAW_TARGET_BACK, DRAW_TARGET_FRONT, -1, -3, 0};
      SetDrawTarget(in_.ConsumeBool() ? special[in_.ConsumeIntegralInRange(0, 4)] : Graph());
      break;
    }
    case Call::SetTransparentColor: SetTransparentColor(Int(), Int(), Int()); break;
    case Call::DeriveImage: {
      const int x = Int(), y = Int(), w = Int(), h = Int();
      Keep(&made_.graphs, DeriveImage(x, y, w, h, Graph()));
      break;
    }
    case Call::CreateFontToHandle: {
      const char* face = in_.ConsumeBool() ? nullptr : Text();
      const int size = Int(), thickness = Int(), type = Int(), charSet = Int(), edge = Int(), italic = Int();
      // Slot and check are -1 half the time, and otherwise come from Int().
      const int slot = in_.ConsumeBool() ? -1 : Int(), check = in_.ConsumeBool() ? -1 : Int();
      Keep(&made_.fonts, CreateFontToHandle(face, size, thickness, type, charSet, edge, italic, slot, check));
      break;
    }
    case Call::LoadSound: {
      const char* path = Path();
      Keep(&made_.sounds, LoadSound(path, Int()));
      break;
    }
    case Call::PlaySoundHandle: {
      const int sound = Sound();
      PlaySoundHandle(sound, Int(), Int());
      break;
    }
    case Call::StopSoundHandle: StopSoundHandle(Sound()); break;
    case Call::IsSoundPlaying: IsSoundPlaying(Sound()); break;
    case Call::SetSoundVolume: {
      const int volume = Int();
      SetSoundVolume(volume, Sound());
      break;
    }
    // After LibEnd the calls that follow run on an ended library until LibInit; if the input ends
    // first, Restore starts the library again.
    case Call::LibEnd: LibEnd(); break;
    case Call::LibInit: LibInit(); break;
    case Call::MakeImage: {
      const int w = Int(), h = Int();
      Keep(&made_.graphs, MakeImage(w, h, Int()));
      break;
    }
    case Call::GetImageSize: {
      int w = 0, h = 0;
      const int graph = Graph();
      GetImageSize(graph, in_.ConsumeBool() ? &w : nullptr, in_.ConsumeBool() ? &h : nullptr);
      break;
    }
    case Call::DeleteImage: DeleteImage(Graph()); break;
    case Call::DeleteSound: DeleteSound(Sound()); break;
    case Call::SetSoundPan: {
      const int pan = Int();
      SetSoundPan(pan, Sound());
      break;
    }
    case Call::SetSoundRate: {
      const double rate = Double();
      SetSoundRate(rate, Sound());
      break;
    }
    default: Draw(call); break;
  }
}

// Arguments are read into locals first: their order of evaluation is then the
// order in the stream, whatever the compiler does with a call's arguments.
void Caller::Draw(Call call) {
  // All eight ints are read for every draw call, whatever it uses, so each call has the same
  // layout of bytes.
  int a[8];
  for (int& v : a) v = Int();
  switch (call) {
    case Call::DrawImage: DrawImage(a[0], a[1], Graph(), a[2]); break;
    case Call::DrawImageRotated: {
      const double scale = Double(), angle = Double();
      DrawImageRotated(a[0], a[1], a[2], a[3], scale, angle, Graph(), a[4], a[5]);
      break;
    }
    case Call::DrawImageRect: DrawImageRect(a[0], a[1], a[2], a[3], a[4], a[5], Graph(), a[6], a[7]); break;
    case Call::DrawImageRectScaled: {
      // Read into a local, because the Int() in the same call also reads from the stream.
      const int graph = Graph();
      DrawImageRectScaled(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], graph, Int());
      break;
    }
    // Colours are ints cast to unsigned, so negative values become large colour words.
    case Call::DrawRectangle: DrawRectangle(a[0], a[1], a[2], a[3], static_cast<unsigned>(a[4]), a[5]); break;
    case Call::DrawLine: DrawLine(a[0], a[1], a[2], a[3], static_cast<unsigned>(a[4])); break;
    case Call::DrawPixel: DrawPixel(a[0], a[1], static_cast<unsigned>(a[2])); break;
    case Call::DrawCircle: DrawCircle(a[0], a[1], a[2], static_cast<unsigned>(a[3]), a[4]); break;
    case Call::DrawEllipse: DrawEllipse(a[0], a[1], a[2], a[3], static_cast<unsigned>(a[4]), a[5]); break;
    case Call::DrawTriangle: DrawTriangle(a[0], a[1], a[2], a[3], a[4], a[5], static_cast<unsigned>(a[6])); break;
    case Call::DrawTextWithFont: {
      const char* text = Text();
      const int font = Font();
      DrawTextWithFont(a[0], a[1], text, static_cast<unsigned>(a[2]), font, static_cast<unsigned>(a[3]), a[4]);
      break;
    }
    default: break;
  }
}

// Turns logging off and sets the screen mode before LibInit, then starts drawing to the back
// buffer.
void StartLibrary() {
  SetAppLogEnabled(0);
  SetScreenMode(kScreenWidth, kScreenHeight, 16, 60);
  if (LibInit() != 0) std::abort();
  SetDrawTarget(DRAW_TARGET_BACK);
}

// Runs on the first input only. The fake platform goes in before anything else. The static folder
// lives for the whole run, and the relative symlink and bitmap are made inside it.
void SetUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  testsupport::InstallFakePlatform();
  static testsupport::TempWorkingDir folder("zumbat-calls-fuzz");
  // Links the source tree's zumbat folder, so the zumbat paths in kPaths reach real files.
  std::filesystem::create_directory_symlink(SOURCE_ROOT "/zumbat", "zumbat");
  // A 7x5 bitmap whose colour depends on the pixel, so loads and draws read real data.
  testsupport::WriteBmp24("pic.bmp", 7, 5, [](int x, int y) {
    return testsupport::Rgb8{uint8_t(x * 30), uint8_t(y * 50), uint8_t(x == y ? 0 : 200)};
  });
  StartLibrary();
}

// Back to the state every input starts from.
void Restore(const Created& made) {
  // If an input called LibEnd, the library is started again before its handles are deleted.
  if (!gamelib::Runtime().libraryInitialised) StartLibrary();
  {
    // Every recorded handle is passed here, including ones the input already deleted and
    // bit-flipped ones that did not come from a creator.
    gamelib::LockScope lock;
    for (int h : made.graphs) gamelib::DeleteGraph(h, 0);
    for (int h : made.fonts) gamelib::DeleteFontHandle(h);
    for (int h : made.sounds) gamelib::DeleteSoundHandle(h);
  }
  // Leaves window mode before the mode check, so the mode is compared and reset in full-screen.
  if (gamelib::Runtime().windowMode) ChangeWindowMode(0);
  const gamelib::ScreenMode& mode = gamelib::CurrentScreenMode();
  if (mode.width != kScreenWidth || mode.height != kScreenHeight || mode.colorBits != 16) {
    SetScreenMode(kScreenWidth, kScreenHeight, 16, 60);
  }
  // Undoes each setting that a Call can change, so the next input starts from the defaults set
  // here.
  SetDrawTarget(DRAW_TARGET_BACK);
  SetBlendMode(0, 0);
  SetBrightness(255, 255, 255);
  SetTransparentColor(0, 0, 0);
  SetArchiveEnabled(1);
  SetArchiveExtension(nullptr);
  SetWindowScale(1.0);
  gamelib::Options().cursorChoice = -1;  // no choice of pointer made
}

}  // namespace

// Setup once, then the input's calls, then Restore, so every input starts from the same library
// state.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetUpOnce();
  Caller caller(data, size);
  caller.Run();
  Restore(caller.Made());
  return 0;
}
