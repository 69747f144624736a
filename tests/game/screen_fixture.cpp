#include "screen_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

TemporaryWorkingDirectory::TemporaryWorkingDirectory() {
  oldDirectory_ = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "zumbat-game-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "no temporary directory";
    return;
  }
  directory_ = pattern;
  std::filesystem::current_path(directory_);
}

TemporaryWorkingDirectory::~TemporaryWorkingDirectory() {
  std::filesystem::current_path(oldDirectory_);
  std::error_code ignored;
  if (!directory_.empty()) std::filesystem::remove_all(directory_, ignored);
}

void ScreenTest::SetUp() {
  lib = &ResetDouble();
  ResetGameState();
  directory_ = std::make_unique<TemporaryWorkingDirectory>();
}

void ScreenTest::TearDown() { directory_.reset(); }

void ScreenTest::Frame(void (*step)(), int pad) {
  lib->NextFrame();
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

void AppendRecord(std::vector<uint8_t>& bytes, int32_t score, const char* name) {
  const uint32_t bits = static_cast<uint32_t>(score);
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
  for (int i = 0; i < 3; ++i) bytes.push_back(static_cast<uint8_t>(name[i]));
}

std::vector<uint8_t> DefaultScoreFile() {
  std::vector<uint8_t> bytes;
  AppendRecord(bytes, 200, "BAX");
  AppendRecord(bytes, 400, "FEL");
  AppendRecord(bytes, 600, "JOR");
  AppendRecord(bytes, 800, "MIV");
  AppendRecord(bytes, 1000, "PUD");
  return bytes;
}

std::vector<std::string> CallSequence(const GameDouble& lib, int frame,
                                      const std::set<std::string>& names) {
  std::vector<std::string> sequence;
  for (const Call* call : lib.FindAny(names, frame)) {
    const std::string text = call->Describe();
    sequence.push_back(text.substr(text.find("] ") + 2));
  }
  return sequence;
}
