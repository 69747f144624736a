/*
 * Each table pairs a GameState handle field, held as a pointer to member, with a file path or a
 * font size, and each loader walks its table writing every new handle into the shared Game object.
 * LoadGameAssets sets the colour key, loads every image, then cuts the needle from the meter
 * picture and makes the fonts in the Japanese face. LoadGameSounds fills the sound fields the same
 * way, with a fixed buffer count for each.
 */
#include "assets.h"

#include "game_text.h"
#include "gamelib/gamelib.h"
#include "state.h"

namespace {

// A file and the GameState field that keeps its handle.
struct AssetFile {
  // A pointer to member lets one loop assign any field through Game.*handle.
  int GameState::*handle;
  const char* path;
};

constexpr AssetFile imageFiles[] = {
    {&GameState::TitleImage, "zumbat\\graphic\\titlebg.png"},
    {&GameState::LogoImage, "zumbat\\graphic\\rogo.png"},
    {&GameState::SpriteSheet, "zumbat\\graphic\\car.png"},
    {&GameState::InstructionImage, "zumbat\\graphic\\setume.png"},
    {&GameState::BackImage1, "zumbat\\graphic\\back_1.png"},
    {&GameState::BackImage2, "zumbat\\graphic\\back_2.png"},
    {&GameState::BackImage3, "zumbat\\graphic\\back_3.png"},
    {&GameState::RoadImage, "zumbat\\graphic\\stage.png"},
    {&GameState::MeterImage, "zumbat\\graphic\\memeta.png"},
    {&GameState::ShadowImage, "zumbat\\graphic\\shadow.png"},
    {&GameState::SmokeImage, "zumbat\\graphic\\kemuri.png"},
};

struct FontSize {
  int GameState::*handle;
  int size;
};

constexpr FontSize fontSizes[] = {
    {&GameState::Font20, 20},
    {&GameState::Font10, 10},
    {&GameState::Font8, 8},
    {&GameState::Font40, 40},
};

// asioto.wav is loaded twice; the second handle is never played.
constexpr AssetFile soundFiles[] = {
    {&GameState::MusicSound, "zumbat\\wav\\bgm.wav"},
    {&GameState::StepSound, "zumbat\\wav\\asioto.wav"},
    {&GameState::FallSound, "zumbat\\wav\\rakka.wav"},
    {&GameState::BrakeSound, "zumbat\\wav\\brake.wav"},
    {&GameState::BoomSound, "zumbat\\wav\\bom35.wav"},
    {&GameState::CrashSound, "zumbat\\wav\\mecha11_b.wav"},
    {&GameState::DecideSound, "zumbat\\wav\\A1_17270.wav"},
    {&GameState::FairResultSound, "zumbat\\wav\\A4_07104.wav"},
    {&GameState::GoodResultSound, "zumbat\\wav\\A4_07107.wav"},
    {&GameState::SpareStepSound, "zumbat\\wav\\asioto.wav"},
    {&GameState::TitleMusic, "zumbat\\wav\\dada.wav"},
};

// Sound buffers per file, so up to three copies of one sound may play at once.
constexpr int SoundBuffers = 3;

}  // namespace

void LoadGameAssets() {
  // Must come before the loads, since the key is taken when each picture is loaded.
  SetTransparentColor(0, 255, 0);
  for (const AssetFile& image : imageFiles) Game.*image.handle = LoadImageFile(image.path);
  // Runs after the image loop so MeterImage already holds its new handle; takes the 7 x 41 area at
  // (80, 31).
  Game.NeedleImage = DeriveImage(80, 31, 7, 41, Game.MeterImage);
  for (const FontSize& font : fontSizes) {
    Game.*font.handle = CreateFontToHandle(game_text::ja::kFontFace, font.size, 0, 0, -1, -1, 0, -1, -1);
  }
}

void LoadGameSounds() {
  for (const AssetFile& sound : soundFiles) {
    Game.*sound.handle = LoadSound(sound.path, SoundBuffers);
  }
}
