#include "ranking.h"

#include <cstring>

#include "saved_file.h"
#include "state.h"

namespace {

constexpr int DefaultScores[RankRows] = {200, 400, 600, 800, 1000};
constexpr char DefaultNames[RankRows][RankNameLength + 1] = {"BAX", "FEL", "JOR", "MIV", "PUD"};

void SetRow(int row, int score, const char* name) {
  Game.RankScore[row] = score;
  std::memcpy(Game.RankName[row], name, RankNameLength);
}

// Moves rows `from` to 3 (zero-based) down by one; the old last row drops out.
void OpenRow(int from) {
  for (int row = RankRows - 1; row > from; --row) {
    Game.RankScore[row] = Game.RankScore[row - 1];
    for (int letter = 0; letter < RankNameLength; ++letter) {
      Game.RankName[row][letter] = Game.RankName[row - 1][letter];
    }
  }
}

// The zero-based row a score belongs in, or -1 when it does not enter. The
// range tests run from the bottom up and the first that matches wins, so an
// edited table that is out of order still places a score somewhere sensible.
int RowFor(int score) {
  const int* r = Game.RankScore;
  for (int row = RankRows - 1; row >= 1; --row) {
    if (score < r[row] && score >= r[row - 1]) return row;
  }
  return score < r[0] ? 0 : -1;
}

}  // namespace

void ResetRanking() {
  for (int row = 0; row < RankRows; ++row) SetRow(row, DefaultScores[row], DefaultNames[row]);
}

void EnterRanking() {
  const int row = RowFor(Game.Score);
  if (row < 0) return;
  OpenRow(row);
  SetRow(row, Game.Score, "AAA");
  Game.EntryRow = row + 1;
}

void EncodeRanking(uint8_t out[ScoreFileSize]) {
  for (int row = 0; row < RankRows; ++row) {
    uint8_t* record = out + row * ScoreRecordSize;
    StoreLittleEndian32(record, Game.RankScore[row]);
    std::memcpy(record + 4, Game.RankName[row], RankNameLength);
  }
}

void DecodeRanking(const uint8_t in[ScoreFileSize]) {
  for (int row = 0; row < RankRows; ++row) {
    const uint8_t* record = in + row * ScoreRecordSize;
    Game.RankScore[row] = LoadLittleEndian32(record);
    std::memcpy(Game.RankName[row], record + 4, RankNameLength);
  }
}

void LoadRanking() {
  // Start from the table in memory so that a short file changes only the
  // bytes it holds; bytes past the 35th are ignored.
  uint8_t bytes[ScoreFileSize];
  EncodeRanking(bytes);
  if (ReadFileInto(ScoreFileName, bytes, sizeof bytes) < 0) {
    ResetRanking();
    return;
  }
  DecodeRanking(bytes);
}

bool SaveRanking() {
  uint8_t bytes[ScoreFileSize];
  EncodeRanking(bytes);
  return ReplaceFileContents(ScoreFileName, bytes, sizeof bytes);
}
