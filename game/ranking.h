// The TOP 5 table: five scores (lower is better) with three-letter initials,
// kept in GameState and stored in score.dat.
#pragma once

#include <cstddef>
#include <cstdint>

// score.dat: five 7-byte records in row order, each a little-endian 32-bit
// score followed by the three initials.
constexpr std::size_t ScoreRecordSize = 7;
constexpr std::size_t ScoreFileSize = 35;
constexpr const char* ScoreFileName = "score.dat";

// Reads score.dat into the table; a missing file gives the default table, a
// short one leaves the bytes it lacks as they were.
void LoadRanking();
// Writes the table to score.dat; a failed write keeps the old file.
bool SaveRanking();
// Puts the default table into memory (the caller saves it).
void ResetRanking();
// Inserts Game.Score into the table and marks its row for the initials entry.
void EnterRanking();

// The table as the 35 bytes of score.dat, and back.
void EncodeRanking(uint8_t out[ScoreFileSize]);
void DecodeRanking(const uint8_t in[ScoreFileSize]);
