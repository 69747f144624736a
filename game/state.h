// The game's one global record and its scene numbers. Every step routine reads
// and writes this record only; nothing is allocated while the game runs.
#pragma once

// Scene numbers. 5 has no name: it is never entered and would show an empty
// frame, as would any number above 8.
constexpr int SceneTitle = 0;
constexpr int SceneRanking = 1;
constexpr int SceneRun = 2;
constexpr int SceneCrash = 3;
constexpr int SceneResult = 4;
constexpr int SceneMenu = 6;
constexpr int SceneInstructions = 7;
constexpr int SceneOptions = 8;

constexpr int RankRows = 5;
constexpr int RankNameLength = 3;

struct GameState {
  int Scene = SceneTitle;
  int DisplaySetting = 0;  // 0 full screen, 1 window 320x240, 2 window 640x480
  int LastWindowSetting = 1;  // the window the full-screen key returns to
  int ToggleKeyHeld = 0;      // the full-screen key was down last frame

  // Input: this frame's pad mask, last frame's, and how many frames in a row
  // before this one had any input.
  int Pad = 0;
  int PadPrevious = 0;
  int PadHeldFrames = 0;

  float CarX = 8.0f;  // top-left of the character sprite on screen
  float CarY = 108.0f;
  float Speed = 0.0f;   // pixels per frame
  float Scroll = 0.0f;  // how far the road has scrolled
  int RoadEnd = 0;      // world x of the road's end, recomputed while drawing it
  int EdgeX = 0;        // screen x of the road's end
  int SegmentCount = 0;  // road length in 640-pixel segments
  int BackShift = 0;
  int Layer1X = 0, Layer2X = 0, Layer3X = 0;
  int LayerTick = 0;

  int Score = 0;  // cp; after the results the final score
  float StartScore = 0.0f;
  int ScoreShift = 0;
  float MaxSpeed10 = 0.0f;  // the "km" figure
  int SpeedBonus = 0;
  int BrakeGauge = 128;
  int BrakeUsed = 0;

  int BoostState = 0;  // 0 none yet, 1-49 frames since a boost plus one, 50 closed
  int TapCount = 0;
  int BoostWindow = 0;
  int StrideCounter = 0, StrideFrame = 0, StepSoundState = 0;
  int SmokeX = 0, SmokeY = 240, SmokeFrame = 0;

  int RunTimer = 0;
  int SceneTimer = 0;
  int ResultTimer = 0;
  int MenuTimer = 0;
  int FadeTimer = 0;
  int Cursor = 0;

  int Crashed = 0;
  int FallFrames = 0;
  int CrashDy = 0;
  int CrashKind = 0;
  float Zoom = 1.0f;

  int RankScore[RankRows] = {};
  char RankName[RankRows][RankNameLength] = {};
  int EntryRow = 0;
  int EntryPos = 0;
  char TextBuffer[32] = {};

  // Images.
  int TitleImage = 0, LogoImage = 0, SpriteSheet = 0, InstructionImage = 0;
  int BackImage1 = 0, BackImage2 = 0, BackImage3 = 0;
  int RoadImage = 0, MeterImage = 0, ShadowImage = 0, SmokeImage = 0;
  int NeedleImage = 0;
  // Fonts.
  int Font20 = 0, Font10 = 0, Font8 = 0, Font40 = 0;
  // Sounds.
  int MusicSound = 0, StepSound = 0, FallSound = 0, BrakeSound = 0, BoomSound = 0;
  int CrashSound = 0, DecideSound = 0, FairResultSound = 0, GoodResultSound = 0;
  int SpareStepSound = 0, TitleMusic = 0;
};

extern GameState Game;

// Puts every field back to its value at program start (tests start from here).
void ResetGameState();

// A new road: its length in segments and the three layers' own offsets, drawn
// from the game's random numbers in this order.
void DrawNewRoad();

// The menu timer back at 0, the brake gauge refilled and unused, and a new
// road: what a new game from the title and RETRY both prepare.
void PrepareNextRoad();

// The car back at the start line, standing, with the run's scroll, timer and
// top speed cleared: what the end of the results, RETRY and END all do.
// Nothing clears the taps counted toward a boost, the boost window, the
// stride, footstep and smoke counters, the layers' drift counter or the speed
// bonus: they go on into the next run, so taps left over from one run count
// toward the next run's first boost.
void ReturnCarToStart();

// What RETRY and END clear besides: the crash's own values.
void ClearCrash();
