/*
 * Reads the replay switches from the environment and, when any is set, loads a tape for playback
 * or opens one for recording. It then puts replay wrappers in place of the host's services, all
 * sharing the one Session. The wrappers are function-local statics, made on the first call and
 * kept to the program's end.
 */
#include "replay/replay.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "posix/host_notices.h"
#include "replay/replay_audio.h"
#include "replay/replay_session.h"
#include "replay/replay_wrappers.h"
#include "replay/calendar_clock.h"

namespace platform {
namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Empty items, as in "3,,5", are skipped; a non-number becomes 0 through atoi, and a repeated
// frame is kept once.
std::set<int> ParseFrames(const std::string& list) {
  std::set<int> frames;
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    if (!item.empty()) frames.insert(std::atoi(item.c_str()));
  }
  return frames;
}

}  // namespace

ReplayOptions ReplayOptionsFromEnvironment() {
  ReplayOptions o;
  o.recordPath = Env("GAMELIB_RECORD");
  o.replayPath = Env("GAMELIB_REPLAY");
  o.shots = Env("GAMELIB_SHOTS");
  o.shotDir = Env("GAMELIB_SHOT_DIR");
  // Unset or not a number gives 0, which means no frame limit.
  o.maxFrames = std::atoi(Env("GAMELIB_MAX_FRAMES").c_str());
  o.audioOut = Env("GAMELIB_AUDIO_OUT");
  o.paced = Env("GAMELIB_PACED") == "1";
  return o;
}

bool ReplayWanted(const ReplayOptions& o) {
  return !o.recordPath.empty() || !o.replayPath.empty() || !o.shots.empty() || o.maxFrames > 0;
}

bool WrapForReplay(const ReplayOptions& o, ServiceSet* set, std::string* error) {
  ReplaySession& s = Session();
  // With both paths set the tape is played back and nothing is recorded.
  if (!o.replayPath.empty()) {
    std::ifstream in(o.replayPath, std::ios::binary);
    if (!in) {
      *error = "cannot open the tape " + o.replayPath;
      return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!s.tape.Parse(text.str(), error)) return false;
    s.replaying = true;
    // The host's clock is taken here, before set->system is replaced below.
    if (o.paced) s.realClock = set->system;
  } else if (!o.recordPath.empty()) {
    s.out = std::fopen(o.recordPath.c_str(), "w");
    if (!s.out) {
      *error = "cannot write the tape " + o.recordPath;
      return false;
    }
    std::fputs("# gamelib tape: frame k=<key codes> p=<x>,<y>,<buttons>\n", s.out);
    s.tape.SetStart(RealCalendarSeconds());
    std::fprintf(s.out, "start=%lld\n", s.tape.Start());
    s.recording = true;
    // At exit the last frame's line is written and the tape closed.
    std::atexit([] { Session().EndRecording(); });
  }
  s.shots = ParseFrames(o.shots);
  s.shotDir = o.shotDir.empty() ? "." : o.shotDir;
  s.maxFrames = o.maxFrames;
  s.window = set->window;
  // s.window keeps the unwrapped window, which EndFrame posts the close to; only a recording wraps
  // it.
  if (s.recording && set->window) {
    static ReplayWindow window(set->window);
    set->window = &window;
  }
  static ReplaySystem system(set->system);
  static ReplayInput input(set->input);
  set->system = &system;
  set->input = &input;
  if (s.replaying && !o.audioOut.empty()) {
    static ReplayAudio audio(o.audioOut);
    set->audio = &audio;
  }
  if (set->display) {
    static ReplayDisplay display(set->display);
    set->display = &display;
  }
  return true;
}

int ReplayFrame() { return Session().frame; }

namespace {

ServiceSet WrappedAsAsked(ServiceSet set) {
  const ReplayOptions options = ReplayOptionsFromEnvironment();
  if (!ReplayWanted(options)) return set;
  std::string error;
  if (!WrapForReplay(options, &set, &error)) {
    SayOnStderr(error);
    std::exit(2);
  }
  return set;
}

}  // namespace

ServiceSet WrapForEnvironment(ServiceSet set) {
  // The static makes only the first call wrap; sets passed in later are ignored.
  static const ServiceSet wrapped = WrappedAsAsked(set);
  return wrapped;
}

}  // namespace platform
