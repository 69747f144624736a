// Loading the game's pictures, fonts and sounds.
#pragma once

// Images (green is their colour key), the needle cut from the meter picture, and
// the four fonts. Run at start and again after every display change, which may
// have deleted them; the new handles replace the old ones.
void LoadGameAssets();

// The eleven sounds, once at start (display changes leave sounds alone).
void LoadGameSounds();
