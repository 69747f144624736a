#include "core/failure.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "core/log.h"
#include "core/terminal.h"
#include "core/text_choice.h"
#include "core_text.h"

namespace gamelib {
namespace {

// A failure's text is cut beyond this many bytes.
constexpr size_t kTextBytes = 2048;

// The failures of the public call running on this thread.
struct CallFailures {
  int depth = 0;  // public calls entered on this thread (the lock is recursive)
  const char* operation = nullptr;
  std::string first;  // the reason...
  std::string last;   // ...and what failed
  int count = 0;
  // The last failure's text, for GetLastErrorText: an array, so that a pointer
  // to it stays valid while the thread lives.
  char told[kTextBytes] = {};
};

thread_local CallFailures t_call;

// A failure repeated (a draw with a bad handle in every frame) is said on
// stderr once a LibInit; its text is kept all the same.
struct SaidLines {
  std::mutex guard;
  std::set<std::string> lines;
};

SaidLines& Said() {
  static SaidLines said;
  return said;
}

bool FirstTimeSaid(const std::string& line) {
  constexpr size_t kRemembered = 256;
  SaidLines& said = Said();
  std::lock_guard<std::mutex> lock(said.guard);
  if (said.lines.count(line)) return false;
  if (said.lines.size() < kRemembered) said.lines.insert(line);
  return true;
}

std::string WithReason(const CallFailures& c) {
  if (c.count < 2 || c.first == c.last) return c.last;
  char text[kTextBytes];
  return FormatText(text, sizeof text, core_text::kFailureReason, c.last.c_str(), c.first.c_str());
}

void Tell(CallFailures& c) {
  const std::string what = WithReason(c);
  const std::string told = c.operation ? std::string(c.operation) + ": " + what : what;
  const size_t length = std::min(told.size(), sizeof c.told - 1);
  std::memcpy(c.told, told.data(), length);
  c.told[length] = '\0';
  TrimToCharacter(c.told, length);
  c.first.clear();
  c.last.clear();
  c.count = 0;
  if (EnglishChosen() && FirstTimeSaid(c.told)) SayOnTerminal(c.told);
}

}  // namespace

CallScope::CallScope(const char* operation) {
  if (t_call.depth++ == 0) t_call.operation = operation;
}

CallScope::~CallScope() {
  if (--t_call.depth > 0) return;
  if (t_call.count > 0) Tell(t_call);
  t_call.operation = nullptr;
}

const char* OperationUnderWay() { return t_call.operation; }

void NoteFailureText(const char* text) {
  std::string line = text;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
  if (t_call.count++ == 0) t_call.first = line;
  t_call.last = line;
  if (t_call.depth == 0) Tell(t_call);
}

int NoteFailure(const Message& text) {
  NoteFailureText(Chosen(text));
  return -1;
}

void TellFailuresNow() {
  if (t_call.count > 0) Tell(t_call);
}

void ForgetFailuresSaid() {
  SaidLines& said = Said();
  std::lock_guard<std::mutex> lock(said.guard);
  said.lines.clear();
}

const char* LastFailureText() { return t_call.told; }

}  // namespace gamelib
