// The public operations of the library, recorded into the double. Every
// operation of the list records its name and arguments (pointers other than
// strings are left out), then answers: by its own rule below where it has one,
// else with the double's default result.
#include <cstring>
#include <type_traits>

#include "gamelib/gamelib.h"
#include "gamelib_double.h"

namespace {

// Converts one argument into the recorded variant. A C string is copied, or stored as null for
// nullptr; floats widen to double; every integral type, bool and unsigned colours included,
// becomes int64_t; any other type adds nothing.
template <class T>
void AddArg(std::vector<CallArg>& args, T value) {
  if constexpr (std::is_same_v<T, const char*>) {
    if (value == nullptr) {
      args.emplace_back(std::monostate{});
    } else {
      args.emplace_back(std::string(value));
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    args.emplace_back(static_cast<double>(value));
  } else if constexpr (std::is_integral_v<T>) {
    args.emplace_back(static_cast<int64_t>(value));
  }
}

// Records one call: Recorder{"Name"}(arguments...).
struct Recorder {
  const char* name;
  template <class... T>
  void operator()(T... values) const {
    std::vector<CallArg> args;
    (AddArg(args, values), ...);
    Double().Record(name, std::move(args));
  }
};

int LoadFrom(const char* path, int kind) {
  GameDouble& lib = Double();
  // A null path is keyed as the empty string. A failing path takes priority over a forced handle
  // and leaves handleOfPath untouched; otherwise the handle, forced or new, replaces any earlier
  // one for the same path.
  std::string key = path ? path : "";
  if (lib.failingPaths.count(key)) return -1;
  auto forced = lib.forcedHandles.find(key);
  int handle = forced != lib.forcedHandles.end() ? forced->second : lib.NewHandle(kind);
  lib.handleOfPath[key] = handle;
  return handle;
}

// Passed to NewHandle as the kind, so graphs, sounds and fonts each draw indices from their own
// counter and carry their kind in the top bits.
constexpr int GraphKind = 1, SoundKind = 2, FontKind = 4;

template <class Ret>
Ret DefaultResult() {
  // Pointer results get nullptr. Any other type takes defaultResult converted to it, so a
  // defaultResult of -1 reaches an unsigned result as its all-ones value.
  if constexpr (std::is_pointer_v<Ret>) {
    return nullptr;
  } else {
    return static_cast<Ret>(Double().defaultResult);
  }
}

// The answer of every operation without a rule of its own.
struct DefaultAnswers {
// Expanding the operation list once gives each operation, whatever its category, a static default
// that Answers can hide.
#define GAMELIB_LOCKED(Ret, Name, Params, Args) \
  static Ret Name Params { return DefaultResult<Ret>(); }
#define GAMELIB_CLOSING GAMELIB_LOCKED
#define GAMELIB_PURE GAMELIB_LOCKED
#include "gamelib/operation_list.h"
#undef GAMELIB_LOCKED
#undef GAMELIB_CLOSING
#undef GAMELIB_PURE
};

// The operations with a rule of their own; each hides its default.
struct Answers : DefaultAnswers {
  // Only a zero result marks the library as initialised, which PresentScreen checks.
  static int LibInit() {
    GameDouble& lib = Double();
    if (lib.libInitResult == 0) lib.initialised = true;
    return lib.libInitResult;
  }

  static int LibEnd() {
    GameDouble& lib = Double();
    lib.initialised = false;
    ++lib.libEndCalls;
    // Ending clears every playing sound, so IsSoundPlaying gives 0 afterwards; music is left as it
    // was.
    lib.playing.clear();
    return 0;
  }

  static int ProcessMessage() {
    GameDouble& lib = Double();
    // Scripted results are consumed one per call from the front and come before every other rule.
    // Next, any LibEnd call gives -1, and after that closeWindowFromFrame applies: set to 3,
    // frames up to 2 give 0 and frame 3 on gives -1.
    if (!lib.processMessageScript.empty()) {
      int result = lib.processMessageScript.front();
      lib.processMessageScript.erase(lib.processMessageScript.begin());
      return result;
    }
    if (lib.libEndCalls > 0) return -1;
    if (lib.closeWindowFromFrame >= 0 && lib.frame >= lib.closeWindowFromFrame) return -1;
    return 0;
  }

  static unsigned int GetTickCountMs(int) {
    GameDouble& lib = Double();
    // The clock advances before it is read, so with the default step of 11 the first call returns
    // 11 and the second 22.
    lib.clock += lib.tickStep;
    return lib.clock;
  }

  static int IsKeyPressed(int code) { return Double().KeyDown(code) ? 1 : 0; }

  static int WasKeyPressed(int code) {
    const GameDouble& lib = Double();
    // True only on the first frame of a range: after PressKey(1, 5, 7), frame 5 gives 1 and frames
    // 6 and 7 give 0, while WasKeyReleased gives 1 in frame 8.
    return lib.KeyDown(code) && !lib.KeyDown(code, lib.frame - 1) ? 1 : 0;
  }

  static int WasKeyReleased(int code) {
    const GameDouble& lib = Double();
    return !lib.KeyDown(code) && lib.KeyDown(code, lib.frame - 1) ? 1 : 0;
  }

  static int GetPadPressed(int) {
    const GameDouble& lib = Double();
    // Bits set now and clear in the frame before: masks 0 then 0x10 in frames 0 and 1 give 0x10 at
    // frame 1. Frame 0 compares with frame -1, which gives the after-script mask.
    return lib.PadMask() & ~lib.PadMask(lib.frame - 1);
  }

  static int GetPadReleased(int) {
    const GameDouble& lib = Double();
    return ~lib.PadMask() & lib.PadMask(lib.frame - 1);
  }

  // A frame begins with the pad read, and the read belongs to the new frame.
  static int GetPadState(int) {
    GameDouble& lib = Double();
    // The macro has already recorded this call under the old frame; restamping the last record
    // moves it into the new frame, and since frame only grows, the calls stay sorted for the frame
    // queries.
    lib.NextFrame();
    lib.calls.back().frame = lib.frame;
    return lib.PadMask();
  }

  static int GetScreenSize(int* width, int* height) {
    // A fixed 320 x 240 screen; a null output is skipped.
    if (width) *width = 320;
    if (height) *height = 240;
    return 0;
  }

  static const PixelFormatRecord* GetScreenPixelFormat() {
    // Static, so every call returns the same record.
    static PixelFormatRecord record{32, 0x40, 0, 16, 0xF800, 0x07E0, 0x001F, 0};
    return &record;
  }

  static int PresentScreen() {
    GameDouble& lib = Double();
    // Fails with -1 outside the span from a successful LibInit to the next LibEnd.
    return lib.initialised ? lib.defaultResult : -1;
  }

  // MakeColor(0, 174, 231) gives 0x00AEE7, which is 44775.
  static unsigned int MakeColor(int r, int g, int b) { return Rgb(r, g, b); }

  // Nothing fails in the double that a text could tell.
  static const char* GetLastErrorText() { return ""; }

  static int MakePixelFormatRecord(PixelFormatRecord* out, int bits, unsigned int red,
                                   unsigned int green, unsigned int blue, unsigned int alpha) {
    // When out is not null, writes the given bits and masks, with the leading fields as in the
    // screen format record; the result does not depend on out.
    if (out) *out = PixelFormatRecord{32, 0x40, 0, static_cast<uint32_t>(bits), red, green, blue, alpha};
    return Double().defaultResult;
  }

  static GraphHandle LoadImageFile(const char* path) { return LoadFrom(path, GraphKind); }

  static GraphHandle DeriveImage(int, int, int, int, GraphHandle source) {
    // A derived graph gets a new handle but no entry in imageSizes, so GetImageSize gives -1 for
    // it.
    return source < 0 ? -1 : Double().NewHandle(GraphKind);
  }

  static GraphHandle MakeImage(int width, int height, int) {
    // A width or height below 1 fails before a handle is used up.
    if (width < 1 || height < 1) return -1;
    const int handle = Double().NewHandle(GraphKind);
    Double().imageSizes[handle] = {width, height};
    return handle;
  }

  static int GetImageSize(GraphHandle graph, int* width, int* height) {
    const auto known = Double().imageSizes.find(graph);
    // An unknown graph gives -1 and leaves the outputs unwritten.
    if (known == Double().imageSizes.end()) return -1;
    if (width) *width = known->second.first;
    if (height) *height = known->second.second;
    return 0;
  }

  static int DeleteImage(GraphHandle graph) {
    if (graph < 0) return -1;
    Double().imageSizes.erase(graph);
    return Double().defaultResult;
  }

  // A negative radius fails, while zero is accepted.
  static int DrawCircle(int, int, int radius, unsigned int, int) { return radius < 0 ? -1 : Double().defaultResult; }

  static int DrawEllipse(int, int, int radiusX, int radiusY, unsigned int, int) {
    return radiusX < 0 || radiusY < 0 ? -1 : Double().defaultResult;
  }

  static FontHandle CreateFontToHandle(const char*, int, int, int, int, int, int, int, int) {
    return Double().NewHandle(FontKind);
  }

  // Text as a fixed-width font of 8 x 16 pixels a byte would draw it.
  static int GetTextWidthWithFont(const char* text, FontHandle font) {
    // Counts bytes, so a two-byte character is 16 pixels wide. "ABC" gives 24 and a null text
    // gives 0, while a negative font gives -1 before the text is looked at.
    return font < 0 ? -1 : text ? 8 * static_cast<int>(std::strlen(text)) : 0;
  }
  static int GetFontLineHeight(FontHandle font) { return font < 0 ? -1 : 16; }

  static SoundHandle LoadSound(const char* path, int) { return LoadFrom(path, SoundKind); }

  static int PlaySoundHandle(SoundHandle sound, int, int) {
    if (sound < 0) return -1;
    Double().playing.insert(sound);
    return 0;
  }

  static int StopSoundHandle(SoundHandle sound) {
    // A negative handle is never in the set, so erasing first changes nothing for it, and it only
    // gets -1.
    Double().playing.erase(sound);
    return sound < 0 ? -1 : 0;
  }

  static int IsSoundPlaying(SoundHandle sound) {
    if (sound < 0) return -1;
    return Double().playing.count(sound) ? 1 : 0;
  }

  static int DeleteSound(SoundHandle sound) {
    Double().playing.erase(sound);
    return sound < 0 ? -1 : 0;
  }

  // One music at a time: another play replaces it; a failing path stops it.
  static int PlayMusic(const char* path, int) {
    GameDouble& lib = Double();
    // A null or failing path clears the current music and returns -1; any other path replaces it.
    lib.music = path && !lib.failingPaths.count(path) ? path : "";
    return lib.music.empty() ? -1 : 0;
  }

  static int StopMusic() {
    Double().music.clear();
    return 0;
  }

  static int IsMusicPlaying() { return Double().music.empty() ? 0 : 1; }
};

}  // namespace

// Defines each listed operation with its library signature. It records the name and arguments
// first and then calls Answers, which resolves to the operation's own rule or else the inherited
// default. Recording first is what lets GetPadState restamp its own record.
#define GAMELIB_LOCKED(Ret, Name, Params, Args) \
  Ret Name Params {                              \
    Recorder{#Name} Args;                        \
    return Answers::Name Args;                   \
  }
#define GAMELIB_CLOSING GAMELIB_LOCKED
#define GAMELIB_PURE GAMELIB_LOCKED
#include "gamelib/operation_list.h"
