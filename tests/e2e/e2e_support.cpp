/*
 * Support for end-to-end tests that run the game binary and inspect what it leaves behind. Picture
 * reads and writes 8-bit RGB PNGs through libpng's simplified API, and can copy out rectangles of
 * them. GameRun owns a temporary working directory that links to the game data. Callers set a
 * tape, screenshot frames, extra environment and arguments before Run. Run then launches the
 * binary through the shell, and afterwards the output and files left in the directory can be read.
 */
#include "e2e_support.h"

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace e2e {

bool Picture::Load(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Setting the format after begin_read makes finish_read convert any PNG to 3 bytes per pixel,
  // and PNG_IMAGE_SIZE sizes the buffer for that.
  image.format = PNG_FORMAT_RGB;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

bool Picture::Save(const std::string& path) const {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

Picture Picture::Crop(int x1, int y1, int x2, int y2) const {
  Picture part;
  part.width = x2 - x1;
  part.height = y2 - y1;
  for (int y = y1; y < y2; ++y) {
    // Row start in bytes: with width 320, y 2 and x1 10 it is (640 + 10) * 3 = 1950. The box must
    // lie inside the picture.
    const auto row = rgb.begin() + (static_cast<size_t>(y) * width + x1) * 3;
    part.rgb.insert(part.rgb.end(), row, row + static_cast<size_t>(part.width) * 3);
  }
  return part;
}

std::string ReadTape(const std::string& name) {
  std::ifstream in(std::string(TAPE_DIR) + "/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

GameRun::GameRun() {
  if (std::getenv("E2E_KEEP")) dir_.Keep();
  // The game reads its data relative to the working directory.
  if (symlink(ZUMBAT_DATA_DIR, dir_.File("zumbat").c_str()) != 0) std::perror("symlink");
}

void GameRun::UseTape(const std::string& name) { tape_ = std::string(TAPE_DIR) + "/" + name; }

void GameRun::UseTapeText(const std::string& text) {
  tape_ = dir_.File("tape.txt");
  // The temporary stream closes at the end of this statement, so the tape is complete before Run
  // reads it.
  std::ofstream(tape_) << text;
}

void GameRun::Shots(const std::vector<int>& frames) {
  std::ostringstream list;
  // Joined with commas, so {2, 3} becomes "2,3".
  for (size_t i = 0; i < frames.size(); ++i) list << (i ? "," : "") << frames[i];
  shots_ = list.str();
}

int GameRun::Run(int maxFrames) {
  std::ostringstream cmd;
  // The locale variables are removed so the game starts with no locale. The dummy drivers need no
  // display or sound card.
  cmd << "cd '" << Dir() << "' && env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR='" << Dir() << "'";
  if (!tape_.empty()) cmd << " ZUMBAT_REPLAY='" << tape_ << "'";
  if (!shots_.empty()) cmd << " ZUMBAT_SHOTS=" << shots_ << " ZUMBAT_SHOT_DIR='" << Dir() << "'";
  cmd << " ZUMBAT_MAX_FRAMES=" << maxFrames;
  // These come after the fixed assignments, so env applies them last and a test can override one,
  // such as SDL_AUDIODRIVER.
  for (const std::string& e : env_) cmd << " " << e;
  cmd << " '" << ZUMBAT_BINARY << "'";
  for (const std::string& arg : args_) cmd << " '" << arg << "'";
  cmd << " > output.txt 2>&1";
  const int status = std::system(cmd.str().c_str());
  std::ifstream out(dir_.File("output.txt"));
  std::stringstream s;
  s << out.rdbuf();
  output_ = s.str();
  // -1000 marks death by a signal; it lies outside the range of the exit codes returned below.
  if (!WIFEXITED(status)) return -1000;
  // Read as a signed byte, so exit status 255 comes back as -1.
  return static_cast<int8_t>(WEXITSTATUS(status));
}

std::vector<uint8_t> GameRun::ReadFile(const std::string& name) const {
  std::ifstream in(dir_.File(name), std::ios::binary);
  // A missing file yields an empty vector.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void GameRun::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
  std::ofstream(dir_.File(name), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace e2e
