// A recording stand-in for the library's public operations, for game tests.
//
// Every operation of gamelib.h is defined here: it records its name and
// arguments under the current frame and returns a configurable result. A frame
// begins with each GetPadState call (the frame loop reads the pad once per
// frame), so frame 0 is the loop's first pass and the start-up calls fall in
// frame -1. Tests that run step routines by hand call NextFrame() instead.
//
// Typical use:
//   GameDouble& lib = ResetDouble();
//   lib.ScriptPads({0, 0x10, 0, 0x10});     // pad mask of frames 0, 1, 2, 3
//   lib.PressKey(1, 5);                      // Escape from frame 5 on
//   ... run the game ...
//   for (const Call* c : lib.Find("DrawRectangle", 0)) ...
#pragma once

#include <climits>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// One argument: an integer (also handles, colours and booleans), a double, a
// string (the bytes as passed, so Shift-JIS for game texts) or a null pointer.
using CallArg = std::variant<int64_t, double, std::string, std::monostate>;

struct Call {
  int frame = 0;
  std::string name;
  std::vector<CallArg> args;

  int64_t Int(size_t i) const;
  double Real(size_t i) const;
  const std::string& Text(size_t i) const;
  bool IsNull(size_t i) const;
  // "[3] DrawRectangle(0, 0, 320, 20, 44775, 1)": frame, name, arguments, strings quoted.
  std::string Describe() const;
  // The same without the frame: "DrawRectangle(0, 0, 320, 20, 44775, 1)".
  std::string Signature() const;
};

// The signature of a call with integer arguments, to compare with Call::Signature:
// EXPECT_EQ(call->Signature(), Signature("DrawRectangle", {0, 0, 320, 20, Rgb(0, 174, 231), 1})).
std::string Signature(const std::string& name, std::vector<int64_t> ints);
// The signatures of several calls, for comparing a whole sequence at once.
std::vector<std::string> Signatures(const std::vector<const Call*>& calls);

// The colour value MakeColor returns in the double: 0xRRGGBB.
constexpr unsigned int Rgb(int r, int g, int b) {
  return (static_cast<unsigned>(r & 0xFF) << 16) | (static_cast<unsigned>(g & 0xFF) << 8) |
         static_cast<unsigned>(b & 0xFF);
}

class GameDouble {
 public:
  // --- Results the operations give -------------------------------------------
  int libInitResult = 0;
  // ProcessMessage returns -1 from this frame on (-1: never); it also returns -1
  // once LibEnd has been called, as the real library does after the window is gone.
  int closeWindowFromFrame = -1;
  // GetTickCountMs advances the clock by this much on every call.
  unsigned int tickStep = 11;
  // Paths whose LoadImageFile or LoadSound fails (returns -1).
  std::set<std::string> failingPaths;
  // Paths whose LoadImageFile or LoadSound gives this handle instead of a new one.
  std::map<std::string, int> forcedHandles;
  // Results of the next ProcessMessage calls, one per call, before the rules above.
  std::vector<int> processMessageScript;
  // Result of every operation not otherwise configured (drawing, setters...).
  int defaultResult = 0;

  // Pad mask by frame: frames past the script give padAfterScript.
  void ScriptPads(std::vector<int> masks, int padAfterScript = 0);
  // Adds a run of `count` frames with `mask` to the end of the pad script.
  void AppendPad(int mask, int count = 1);
  // IsKeyPressed(code) gives 1 in frames first..last (inclusive); WasKeyPressed
  // gives 1 in frame first, WasKeyReleased in frame last + 1, and GetPadPressed
  // and GetPadReleased tell the script's changes from the frame before likewise.
  void PressKey(int code, int first = INT_MIN, int last = INT_MAX);

  // --- State ---------------------------------------------------------------
  int frame = -1;
  unsigned int clock = 0;
  bool initialised = false;
  int libEndCalls = 0;
  std::vector<Call> calls;
  std::set<int> playing;  // sound handles started and not stopped or deleted since
  std::string music;      // the path PlayMusic played last, until StopMusic
  // The handle given out for each loaded path (the last one for a path loaded twice).
  std::map<std::string, int> handleOfPath;
  // The size GetImageSize gives for a graph: every MakeImage's, and any a test
  // sets for a loaded one; other graphs give -1. DeleteImage forgets it.
  std::map<int, std::pair<int, int>> imageSizes;

  // Starts the next frame by hand (for tests that call step routines directly).
  void NextFrame() { ++frame; }

  // --- Queries -------------------------------------------------------------
  // Calls of one operation, in order; frame INT_MIN means every frame.
  std::vector<const Call*> Find(const std::string& name, int inFrame = INT_MIN) const;
  // Every call of one frame.
  std::vector<const Call*> InFrame(int inFrame) const;
  // Calls of one operation whose first integer arguments equal `prefix`.
  std::vector<const Call*> FindWith(const std::string& name, std::vector<int64_t> prefix,
                                    int inFrame = INT_MIN) const;
  // Calls of DrawTextWithFont showing exactly `text`.
  std::vector<const Call*> FindText(const std::string& text, int inFrame = INT_MIN) const;
  // Calls whose name is in `names`, in order (e.g. the start-up sequence).
  std::vector<const Call*> FindAny(const std::set<std::string>& names,
                                   int inFrame = INT_MIN) const;
  int Count(const std::string& name, int inFrame = INT_MIN) const;
  // A readable listing of one frame's calls (or all, with INT_MIN) for failure messages.
  std::string Dump(int inFrame = INT_MIN) const;
  std::string Dump(const std::vector<const Call*>& some) const;

  // --- Used by the operations ------------------------------------------------
  Call& Record(const char* name, std::vector<CallArg> args);
  // In the current frame, or in another.
  int PadMask() const { return PadMask(frame); }
  int PadMask(int inFrame) const;
  bool KeyDown(int code) const { return KeyDown(code, frame); }
  bool KeyDown(int code, int inFrame) const;
  int NewHandle(int kind);

 private:
  std::vector<int> padScript_;
  int padAfterScript_ = 0;
  std::multimap<int, std::pair<int, int>> keyRanges_;
  int nextIndex_[8] = {};
};

// The one double every operation records into.
GameDouble& Double();
// Replaces it with a fresh one (no calls, default results) and returns it.
GameDouble& ResetDouble();
