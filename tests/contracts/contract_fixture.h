// The public operations as a program calls them, on the fake platform: every
// area as a fresh process has it, a scratch folder that is both the working
// directory and the log's, and the small files the loads read.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../core/library_fixture.h"
#include "fake_audio.h"
#include "fake_display.h"
#include "fake_glyphs.h"
#include "files/files_state.h"
#include "glapack/gla_writer.h"
#include "graphics/graphics_state.h"
#include "input/input_state.h"
#include "lib/bmp_file.h"
#include "platform/services.h"
#include "sound/sound_device.h"
#include "text/font_record.h"

// A call that is refused: its result and the whole log it writes ("" for none).
struct Refusal {
  const char* call;
  std::function<int()> run;
  int result;
  std::string logged;
};

class ContractTest : public LibraryTest {
 protected:
  void SetUp() override {
    gamelib::ResetGraphics();
    gamelib::ResetFiles();
    gamelib::ResetInput();
    gamelib::ResetSound();
    gamelib::ResetText();
    LibraryTest::SetUp();
    display = static_cast<platform::FakeDisplay*>(platform::Installed<platform::Display>());
    audio = static_cast<platform::FakeAudio*>(platform::Installed<platform::Audio>());
    glyphs = static_cast<platform::FakeGlyphs*>(platform::Installed<platform::Glyphs>());
    ASSERT_EQ(0, chdir(dir.path().c_str()));
  }
  void TearDown() override {
    LibraryTest::TearDown();
    gamelib::ResetGraphics();
    gamelib::ResetFiles();
    if (chdir(home_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << home_;
  }

  // LibInit in a 320 x 240 window (32 bits: the fake desktop's depth), then
  // the back buffer as the draw target, as a program's frame loop wants it.
  void Start() {
    ASSERT_EQ(0, ChangeWindowMode(1));
    ASSERT_EQ(0, SetScreenMode(320, 240, 32, 60));
    ASSERT_EQ(0, LibInit()) << Log();
    ASSERT_EQ(0, SetDrawTarget(DRAW_TARGET_BACK));
  }

  // The log from here on holds only what comes next.
  void ForgetLog() { testsupport::PrepareTestLog(dir.path()); }

  // Makes each call on an empty log; then runs afterEach, when given.
  void ExpectRefusals(const std::vector<Refusal>& rows, const std::function<void()>& afterEach = {}) {
    for (const Refusal& row : rows) {
      SCOPED_TRACE(row.call);
      ForgetLog();
      EXPECT_EQ(row.run(), row.result);
      EXPECT_EQ(Log(), row.logged);
      if (afterEach) afterEach();
    }
  }

  // A 24-bit BMP of w x h pixels of one colour in the working directory.
  void WritePicture(const std::string& name, int w, int h, testsupport::Rgb8 colour) {
    ASSERT_TRUE(testsupport::WriteBmp24(dir.File(name), w, h, [colour](int, int) { return colour; })) << name;
  }

  // A mono 16-bit PCM WAVE of `frames` samples of a quiet ramp.
  void WriteSound(const std::string& name, int frames) {
    std::string bytes = "RIFF????WAVEfmt ";
    auto put = [&bytes](uint32_t v, int size) {
      for (int i = 0; i < size; ++i) bytes += static_cast<char>(v >> (8 * i));
    };
    put(16, 4), put(1, 2), put(1, 2), put(22050, 4), put(44100, 4), put(2, 2), put(16, 2);
    bytes += "data";
    put(static_cast<uint32_t>(frames) * 2, 4);
    for (int i = 0; i < frames; ++i) put(static_cast<uint32_t>(i * 16 + 16), 2);
    const uint32_t riff = static_cast<uint32_t>(bytes.size() - 8);
    std::memcpy(bytes.data() + 4, &riff, 4);
    WriteBytes(name, bytes);
  }

  void WriteBytes(const std::string& name, const std::string& bytes) {
    FILE* f = std::fopen(dir.File(name).c_str(), "wb");
    ASSERT_NE(f, nullptr) << name;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

  // Packs the folder `folder` of the working directory into `archive`.
  void Pack(const std::string& folder, const std::string& archive) {
    std::string error;
    ASSERT_TRUE(glapack::PackFolder(dir.File(folder), dir.File(archive), {}, &error)) << error;
  }

  // A pixel of the back buffer (a 32-bit screen).
  uint32_t BackPixel(int x, int y) {
    const gamelib::MEMIMG& back = gamelib::Device().back;
    uint32_t v = 0;
    std::memcpy(&v, back.pixels + static_cast<size_t>(y) * back.pitch + static_cast<size_t>(x) * 4, 4);
    return v & 0xFFFFFF;
  }

  platform::FakeDisplay* display = nullptr;
  platform::FakeAudio* audio = nullptr;
  platform::FakeGlyphs* glyphs = nullptr;

 private:
  std::string home_ = std::filesystem::current_path().string();
};
