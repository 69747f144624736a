/*
 * Reads and writes the tape's text form and keeps its frames as non-overlapping runs in a map
 * keyed by each run's first frame. `Parse` strips comments and blank lines and hands each line to
 * `ParseLine`, which sets the pads and start values or reads a frame range and its fields.
 * `Assign` then stores the range, cutting into any runs it overlaps through `Erase`. `At` finds a
 * frame's run by one map lookup. `Format` writes the runs back as one line each, and `Set` changes
 * a single frame.
 */
#include "replay/tape.h"

#include <cstdio>
#include <iterator>
#include <sstream>

namespace platform {
namespace {

// Empty items are skipped, so "2c,,2d" reads as two codes; codes are appended, so a second k= on
// one line adds to the first.
bool ParseKeys(const std::string& list, std::vector<uint8_t>* keys) {
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    if (item.empty()) continue;
    unsigned code = 0;
    if (std::sscanf(item.c_str(), "%x", &code) != 1 || code > 0xFF) return false;
    keys->push_back(static_cast<uint8_t>(code));
  }
  return true;
}

bool ParsePad(const std::string& text, TapeFrame* frame) {
  unsigned buttons = 0;
  // Position is decimal and buttons are hex, as `FormatState` writes them.
  if (std::sscanf(text.c_str(), "%d,%d,%x", &frame->padX, &frame->padY, &buttons) != 3) return false;
  frame->buttons = buttons;
  frame->hasPad = true;
  return true;
}

bool ParseMouse(const std::string& text, TapeFrame* frame) {
  TapeMouse& m = frame->mouse;
  unsigned held = 0, taps = 0;
  char end = 0;
  // A character left after the wheel makes `sscanf` return 8, so trailing text after the seven
  // values is rejected.
  if (std::sscanf(text.c_str(), "%d,%d,%d,%d,%x,%x,%d%c", &m.x, &m.y, &m.areaWidth, &m.areaHeight, &held, &taps,
                  &m.wheel, &end) != 7) {
    return false;
  }
  m.held = held;
  m.taps = taps;
  frame->hasMouse = true;
  return true;
}

// {2c,01} is written as " k=2c,01"; an empty list writes nothing, not even the field.
void FormatKeys(std::ostringstream& out, const char* field, const std::vector<uint8_t>& keys) {
  if (keys.empty()) return;
  out << field;
  for (size_t i = 0; i < keys.size(); ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x", keys[i]);
    out << (i ? "," : "") << hex;
  }
}

// The frames all lines of a tape may describe together, ranges counted out:
// more than four hours at 60 frames a second, and a bound on what reading a
// tape costs, however its ranges are written.
constexpr long long kMaxFramesDescribed = 1000000;

// One line of text: a frame or a range of frames with its state, or a setting.
struct Line {
  int first = -1, last = -1;  // -1: a setting, no frames
  TapeFrame state;
};

bool ParseLine(const std::string& line, Line* parsed, int* pads, long long* start, long long* described) {
  std::stringstream in(line);
  std::string range;
  in >> range;
  // For a setting line only its first word is read, and the rest of the line is ignored.
  if (range.rfind("pads=", 0) == 0) return std::sscanf(range.c_str() + 5, "%d", pads) == 1;
  if (range.rfind("start=", 0) == 0) return std::sscanf(range.c_str() + 6, "%lld", start) == 1;
  int first = 0, last = 0;
  // "12-40" gives n=2; "12" gives n=1 and a range of that one frame.
  const int n = std::sscanf(range.c_str(), "%d-%d", &first, &last);
  if (n < 1 || first < 0) return false;
  if (n == 1) last = first;
  if (last < first) return false;
  *described += static_cast<long long>(last) - first + 1;
  if (*described > kMaxFramesDescribed) return false;
  TapeFrame frame;
  std::string field;
  // An unknown field fails the whole line; a range with no fields yields an empty state.
  while (in >> field) {
    if (field.rfind("k=", 0) == 0) {
      if (!ParseKeys(field.substr(2), &frame.keys)) return false;
    } else if (field.rfind("t=", 0) == 0) {
      if (!ParseKeys(field.substr(2), &frame.taps)) return false;
    } else if (field.rfind("p=", 0) == 0) {
      if (!ParsePad(field.substr(2), &frame)) return false;
    } else if (field.rfind("m=", 0) == 0) {
      if (!ParseMouse(field.substr(2), &frame)) return false;
    } else {
      return false;
    }
  }
  *parsed = Line{first, last, std::move(frame)};
  return true;
}

// A frame's line after its number: " k=2c p=0,0,1" (nothing for an empty state).
std::string FormatState(const TapeFrame& state) {
  std::ostringstream out;
  FormatKeys(out, " k=", state.keys);
  FormatKeys(out, " t=", state.taps);
  if (state.hasPad) {
    char pad[48];
    std::snprintf(pad, sizeof pad, " p=%d,%d,%x", state.padX, state.padY, state.buttons);
    out << pad;
  }
  if (state.hasMouse) {
    const TapeMouse& m = state.mouse;
    char mouse[96];
    std::snprintf(mouse, sizeof mouse, " m=%d,%d,%d,%d,%x,%x,%d", m.x, m.y, m.areaWidth, m.areaHeight, m.held, m.taps,
                  m.wheel);
    out << mouse;
  }
  return out.str();
}

}  // namespace

// Runs are added to what the tape already holds and are not cleared first, and `pads_` and
// `start_` are overwritten only by lines that set them.
bool Tape::Parse(const std::string& text, std::string* error) {
  std::stringstream in(text);
  std::string line;
  int number = 0;
  long long described = 0;
  while (std::getline(in, line)) {
    // Counts every line, comments and blanks included, so the error names the line's place in the
    // text.
    ++number;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    // Whitespace-only lines, or lines left empty once the comment is cut, are skipped.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    Line parsed;
    if (!ParseLine(line, &parsed, &pads_, &start_, &described)) {
      *error = "tape line " + std::to_string(number) + " cannot be read: " + line;
      return false;
    }
    // A later line wins where ranges overlap; a frame listed with nothing
    // pressed still counts towards the tape's length.
    if (parsed.first >= 0) Assign(parsed.first, parsed.last, parsed.state);
  }
  return true;
}

std::string Tape::Format() const {
  std::ostringstream out;
  out << "# gamelib tape: frame k=<key codes> p=<x>,<y>,<buttons>\n";
  out << "pads=" << pads_ << "\n";
  // A start of 0 writes no line.
  if (start_) out << "start=" << start_ << "\n";
  for (const auto& [first, run] : runs_) {
    // Runs with empty states from parsed lines are left out, so after a reparse `LastFrame` can be
    // shorter than it was.
    if (run.state.Empty()) continue;
    out << first;
    if (run.last > first) out << "-" << run.last;
    out << FormatState(run.state) << "\n";
  }
  return out.str();
}

const TapeFrame& Tape::At(int frame) const {
  static const TapeFrame kNothing;
  // The run that starts before or at the frame is the only one that can cover it: with runs 1-5
  // and 10-12, frame 7 falls past 5 and reads as nothing, while frame 11 falls within 10-12.
  auto it = runs_.upper_bound(frame);
  if (it == runs_.begin()) return kNothing;
  --it;
  return frame <= it->second.last ? it->second.state : kNothing;
}

void Tape::Set(int frame, const TapeFrame& state) {
  // An empty state is erased rather than stored, so `Format` never meets a single empty frame set
  // this way.
  if (state.Empty()) {
    Erase(frame, frame);
  } else {
    Assign(frame, frame, state);
  }
}

void Tape::Erase(int first, int last) {
  // Steps back to a run that starts before `first` when it reaches into the range.
  auto it = runs_.upper_bound(first);
  if (it != runs_.begin() && std::prev(it)->second.last >= first) --it;
  while (it != runs_.end() && it->first <= last) {
    const int runFirst = it->first;
    Run run = std::move(it->second);
    it = runs_.erase(it);
    // The part before `first` is kept: erasing 4-6 from run 1-10 leaves 1-3.
    if (runFirst < first) runs_.emplace(runFirst, Run{first - 1, run.state});
    // The part after `last` is put back and the loop moves to it; its key is above `last`, so the
    // loop ends there, leaving 7-10 in the example.
    if (run.last > last) it = runs_.emplace(last + 1, Run{run.last, std::move(run.state)}).first;
  }
}

void Tape::Assign(int first, int last, const TapeFrame& state) {
  // The range is cleared first, so the key is free and the new run overlaps none.
  Erase(first, last);
  runs_.emplace(first, Run{last, state});
}

std::vector<uint8_t> PressedKeys(const uint8_t state[256]) {
  std::vector<uint8_t> keys;
  for (int i = 0; i < 256; ++i) {
    if (state[i] & 0x80) keys.push_back(static_cast<uint8_t>(i));
  }
  return keys;
}

uint32_t PressedButtons(const PadState& state) {
  uint32_t mask = 0;
  for (int i = 0; i < 32; ++i) {
    // Button i sets bit i when its byte has bit 7 set.
    if (state.buttons[i] & 0x80) mask |= 1u << i;
  }
  return mask;
}

}  // namespace platform
