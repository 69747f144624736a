/*
 * Implements the screen fixture's frame driving and the file helpers the screen tests use to
 * prepare and inspect score files. Frame follows the loop's order: the double moves to a new
 * frame, the held count and Pad update, the step runs, then PadPrevious takes this frame's Pad.
 */
#include "screen_fixture.h"

#include <fstream>
#include <iterator>

void ScreenTest::SetUp() {
  lib = &ResetDouble();
  ResetGameState();
}

void ScreenTest::Frame(void (*step)(), int pad) {
  lib->NextFrame();
  // The held count reads Pad before it is replaced, so it grows while the previous frame's pad was
  // non-zero. Three frames with pad 1 give 0, 1, 2.
  Game.PadHeldFrames = Game.Pad != 0 ? Game.PadHeldFrames + 1 : 0;
  Game.Pad = pad;
  step();
  Game.PadPrevious = Game.Pad;
}

void ScreenTest::Frames(void (*step)(), int count, int pad) {
  for (int i = 0; i < count; ++i) Frame(step, pad);
}

std::vector<uint8_t> ReadBytes(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const char* name, const std::vector<uint8_t>& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ScoreFile(const std::vector<ScoreRecord>& records) {
  std::vector<uint8_t> bytes;
  for (const ScoreRecord& record : records) {
    // The score goes out lowest byte first, so 200 becomes C8 00 00 00, and a negative score as
    // its two's-complement bits. Exactly three name bytes follow, seven bytes a row.
    const uint32_t bits = static_cast<uint32_t>(record.score);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    for (int i = 0; i < 3; ++i) bytes.push_back(static_cast<uint8_t>(record.name[i]));
  }
  return bytes;
}

std::vector<uint8_t> DefaultScoreFile() {
  return ScoreFile({{200, "BAX"}, {400, "FEL"}, {600, "JOR"}, {800, "MIV"}, {1000, "PUD"}});
}

std::vector<std::string> CallSequence(const GameDouble& lib, int frame,
                                      const std::set<std::string>& names) {
  std::vector<std::string> sequence;
  for (const Call* call : lib.FindAny(names, frame)) {
    const std::string text = call->Describe();
    // Drops everything up to and including the first "] ", so sequences from different frames
    // compare equal.
    sequence.push_back(text.substr(text.find("] ") + 2));
  }
  return sequence;
}
