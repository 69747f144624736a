// A program in UTF-8 with English messages: frame 1 shows the text given, each
// of the next frames one of its characters alone, then U+0378 (which no face
// has: the box), an invalid byte (U+FFFD) and nothing. Prints the number of
// frames.
#include <gamelib/gamelib.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The text's characters, each as its bytes (well-formed UTF-8 expected).
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> characters;
  for (unsigned char c : text) {
    if ((c & 0xC0) == 0x80 && !characters.empty()) {
      characters.back() += static_cast<char>(c);
    } else {
      characters.emplace_back(1, static_cast<char>(c));
    }
  }
  return characters;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string text = argv[2];
  SetTextEncoding(TEXT_ENCODING_UTF8);
  SetMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
  SetMainWindowTitle(text.c_str());
  SetScreenMode(640, 80, 32, 60);
  ChangeWindowMode(1);
  if (LibInit() == -1) return 1;
  const FontHandle font = CreateFontToHandle(argv[1][0] ? argv[1] : nullptr, 24, 4, 0, -1, -1, 0, -1, -1);
  if (font == -1) return 1;
  std::vector<std::string> frames = {text};
  for (const std::string& c : Characters(text)) frames.push_back(c);
  frames.insert(frames.end(), {"\xCD\xB8", "\xFF", ""});
  std::printf("%zu\n", frames.size());
  SetDrawTarget(DRAW_TARGET_BACK);
  const unsigned int white = MakeColor(255, 255, 255);
  for (const std::string& shown : frames) {
    if (ProcessMessage() != 0) break;
    ClearDrawTarget();
    DrawTextWithFont(8, 24, shown.c_str(), white, font, 0, 0);
    PresentScreen();
  }
  LibEnd();
  return 0;
}
