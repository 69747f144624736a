/*
 * Keeps one process-wide GameDouble that the operations record into and that tests configure and
 * query. Each recorded call is appended to `calls` stamped with the current frame. As long as
 * frame only grows, through GetPadState or NextFrame, the vector stays sorted by frame, so the
 * queries binary-search one frame's slice through FrameRange. Pad masks come from a script indexed
 * by frame, key state from inclusive frame ranges per code, and handles from per-kind counters.
 * Call's typed accessors report a non-fatal gtest failure on a wrong type and return a fallback,
 * so the test keeps running.
 */
#include "gamelib_double.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <utility>

namespace {

// A function-local static, so every caller and every reset work on the same object, and references
// already handed out stay valid.
GameDouble& Instance() {
  static GameDouble instance;
  return instance;
}

// Prints one argument in Signature's form: integers and doubles by stream formatting, strings in
// double quotes without escaping, and a null pointer as null.
void DescribeArg(std::ostringstream& out, const CallArg& arg) {
  if (const auto* i = std::get_if<int64_t>(&arg)) {
    out << *i;
  } else if (const auto* d = std::get_if<double>(&arg)) {
    out << *d;
  } else if (const auto* s = std::get_if<std::string>(&arg)) {
    out << '"' << *s << '"';
  } else {
    out << "null";
  }
}

// Calls are recorded in frame order, so one frame's calls are a contiguous range.
std::pair<const Call*, const Call*> FrameRange(const std::vector<Call>& calls, int inFrame) {
  const Call* begin = calls.data();
  const Call* end = begin + calls.size();
  // INT_MIN selects the whole vector. Otherwise lower_bound finds the first call with frame >=
  // inFrame, and upper_bound, searching on from there, finds the first with a greater frame. A
  // frame with no calls gives an empty range: with frames 0, 0, 2 and inFrame 1, both ends land on
  // the call of frame 2.
  if (inFrame == INT_MIN) return {begin, end};
  auto first = std::lower_bound(begin, end, inFrame,
                                [](const Call& c, int frame) { return c.frame < frame; });
  auto last = std::upper_bound(first, end, inFrame,
                               [](int frame, const Call& c) { return frame < c.frame; });
  return {first, last};
}

}  // namespace

GameDouble& Double() { return Instance(); }

GameDouble& ResetDouble() {
  // Assigning a fresh object resets every field, including the private pad script, key ranges and
  // handle counters, while keeping the address Double() returns.
  Instance() = GameDouble{};
  return Instance();
}

int64_t Call::Int(size_t i) const {
  if (i < args.size()) {
    if (const auto* v = std::get_if<int64_t>(&args[i])) return *v;
  }
  // ADD_FAILURE does not stop the test, and a missing index is reported the same way as a wrong
  // type.
  ADD_FAILURE() << "argument " << i << " of " << Describe() << " is not an integer";
  return INT64_MIN;
}

double Call::Real(size_t i) const {
  if (i < args.size()) {
    if (const auto* v = std::get_if<double>(&args[i])) return *v;
  }
  ADD_FAILURE() << "argument " << i << " of " << Describe() << " is not a double";
  return 0.0;
}

const std::string& Call::Text(size_t i) const {
  // Static, so the fallback reference outlives the call.
  static const std::string none;
  if (i < args.size()) {
    if (const auto* v = std::get_if<std::string>(&args[i])) return *v;
  }
  ADD_FAILURE() << "argument " << i << " of " << Describe() << " is not a string";
  return none;
}

bool Call::IsNull(size_t i) const {
  // An index past the end gives false without a failure, unlike the typed accessors.
  return i < args.size() && std::holds_alternative<std::monostate>(args[i]);
}

std::string Call::Describe() const {
  std::ostringstream out;
  out << '[' << frame << "] " << Signature();
  return out.str();
}

// Integers print the way DescribeArg prints an int64_t argument, so a call recorded with only
// integers gives an identical string; a colour from Rgb becomes its decimal value, e.g. Rgb(0,
// 174, 231) prints 44775.
std::string Signature(const std::string& name, std::vector<int64_t> ints) {
  std::ostringstream out;
  out << name << '(';
  for (size_t i = 0; i < ints.size(); ++i) {
    if (i) out << ", ";
    out << ints[i];
  }
  out << ')';
  return out.str();
}

std::vector<std::string> Signatures(const std::vector<const Call*>& calls) {
  std::vector<std::string> out;
  for (const Call* call : calls) out.push_back(call->Signature());
  return out;
}

std::string Call::Signature() const {
  std::ostringstream out;
  out << name << '(';
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) out << ", ";
    DescribeArg(out, args[i]);
  }
  out << ')';
  return out.str();
}

void GameDouble::ScriptPads(std::vector<int> masks, int padAfterScript) {
  padScript_ = std::move(masks);
  padAfterScript_ = padAfterScript;
}

void GameDouble::AppendPad(int mask, int count) {
  // A count of zero or less appends nothing.
  for (int i = 0; i < count; ++i) padScript_.push_back(mask);
}

void GameDouble::PressKey(int code, int first, int last) {
  // A multimap, so a second call for the same code adds another range instead of replacing the
  // first.
  keyRanges_.emplace(code, std::make_pair(first, last));
}

int GameDouble::PadMask(int inFrame) const {
  // Negative frames, such as the start-up frame -1, and frames past the script both give
  // padAfterScript_; with ScriptPads({0, 0x10}, 4), frame 1 gives 0x10 while frames -1 and 2 give
  // 4.
  if (inFrame >= 0 && static_cast<size_t>(inFrame) < padScript_.size()) return padScript_[inFrame];
  return padAfterScript_;
}

bool GameDouble::KeyDown(int code, int inFrame) const {
  auto [begin, end] = keyRanges_.equal_range(code);
  for (auto it = begin; it != end; ++it) {
    // Both ends are inclusive, and any one matching range is enough.
    if (inFrame >= it->second.first && inFrame <= it->second.second) return true;
  }
  return false;
}

int GameDouble::NewHandle(int kind) {
  // Each kind, masked to its low three bits, has its own counter starting at 0, and the check
  // field is index + 1 kept to 11 bits. The first handle of kind 1 has index 0 and check 1, giving
  // (1 << 27) | (1 << 16) = 134283264; the next is 134348801.
  int index = nextIndex_[kind & 7]++;
  int check = (index + 1) & 0x7FF;
  return (kind << 27) | (check << 16) | index;
}

Call& GameDouble::Record(const char* name, std::vector<CallArg> args) {
  // Stamped with the frame current at the call; the returned reference holds only until the next
  // Record grows the vector.
  calls.push_back(Call{frame, name, std::move(args)});
  return calls.back();
}

std::vector<const Call*> GameDouble::Find(const std::string& name, int inFrame) const {
  std::vector<const Call*> found;
  auto [begin, end] = FrameRange(calls, inFrame);
  for (const Call* call = begin; call != end; ++call) {
    if (call->name == name) found.push_back(call);
  }
  return found;
}

std::vector<const Call*> GameDouble::InFrame(int inFrame) const {
  std::vector<const Call*> found;
  auto [begin, end] = FrameRange(calls, inFrame);
  for (const Call* call = begin; call != end; ++call) found.push_back(call);
  return found;
}

std::vector<const Call*> GameDouble::FindWith(const std::string& name, std::vector<int64_t> prefix,
                                              int inFrame) const {
  std::vector<const Call*> found;
  for (const Call* call : Find(name, inFrame)) {
    // A call with fewer arguments than the prefix never matches, and each compared argument must
    // be an integer: prefix {0, 0} matches DrawRectangle(0, 0, 320, 20, ...) but not
    // DrawRectangle(0, 1, ...).
    bool same = call->args.size() >= prefix.size();
    for (size_t i = 0; same && i < prefix.size(); ++i) {
      const auto* v = std::get_if<int64_t>(&call->args[i]);
      same = v && *v == prefix[i];
    }
    if (same) found.push_back(call);
  }
  return found;
}

std::vector<const Call*> GameDouble::FindText(const std::string& text, int inFrame) const {
  std::vector<const Call*> found;
  for (const Call* call : Find("DrawTextWithFont", inFrame)) {
    // The shown text is read from the third argument.
    const auto* s = std::get_if<std::string>(&call->args[2]);
    if (s && *s == text) found.push_back(call);
  }
  return found;
}

std::vector<const Call*> GameDouble::FindAny(const std::set<std::string>& names,
                                             int inFrame) const {
  std::vector<const Call*> found;
  auto [begin, end] = FrameRange(calls, inFrame);
  for (const Call* call = begin; call != end; ++call) {
    if (names.count(call->name)) found.push_back(call);
  }
  return found;
}

int GameDouble::Count(const std::string& name, int inFrame) const {
  return static_cast<int>(Find(name, inFrame).size());
}

std::string GameDouble::Dump(int inFrame) const {
  std::vector<const Call*> some;
  auto [begin, end] = FrameRange(calls, inFrame);
  for (const Call* call = begin; call != end; ++call) some.push_back(call);
  return Dump(some);
}

std::string GameDouble::Dump(const std::vector<const Call*>& some) const {
  std::string text;
  for (const Call* call : some) {
    text += "  ";
    text += call->Describe();
    text += '\n';
  }
  // An empty selection gives a placeholder line, so a failure message never ends blank.
  return text.empty() ? "  (no calls)\n" : text;
}
