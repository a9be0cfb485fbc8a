// The high-score tables and their file "<save folder>save/hiscore.dat":
// 720 bytes, no header, little-endian: the first table's ten rows (highest
// score first), then the second table's ten rows (lowest score first; it
// continues the first downwards). A row is a 32-byte zero-ended name and a
// signed 32-bit score.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int HIGH_SCORE_ROWS = 10;
constexpr int HIGH_SCORE_NAME_SIZE = 32;
constexpr int HIGH_SCORE_ROW_SIZE = HIGH_SCORE_NAME_SIZE + 4;
constexpr size_t HIGH_SCORE_FILE_SIZE = 2 * HIGH_SCORE_ROWS * HIGH_SCORE_ROW_SIZE;
constexpr int HIGH_SCORE_FIRST = 0;  // table index of the first (upper) table
constexpr int HIGH_SCORE_SECOND = 1; // and of the second

struct HighScoreRow {
    char name[HIGH_SCORE_NAME_SIZE]; // zero-ended within the field
    int32_t score;
};

struct HighScoreState {
    HighScoreRow tables[2][HIGH_SCORE_ROWS];
    uint8_t shown_first; // 1: the hall of fame shows the first table, 0 the second
};

HighScoreState& high_score_state();
// The built-in tables (used while no file has been read) and the first
// table shown.
void high_score_state_reset();

// The 720 bytes of the tables.
void encode_high_scores(const HighScoreState& s, uint8_t out[HIGH_SCORE_FILE_SIZE]);
// Reads the tables from a file's bytes: only exactly 720 bytes are taken,
// and every name is ended within its field. False (the tables untouched)
// for any other length.
bool decode_high_scores(const uint8_t* bytes, size_t size, HighScoreState& s);

// The file's path; false when it does not fit.
bool high_score_path(char* out, size_t size);
// Reads the file into the tables; -1 (the tables as they were) when it is
// missing, unreadable or not 720 bytes long, else 0.
int load_high_scores();
// Writes the tables; in a network game only player 0's machine writes.
// -1 when the file cannot be written (or is not ours to write), else 0.
int save_high_scores();

// Enters {name, score} into the tables by the update rule; the shown table
// becomes the one the score reached (the second when it reached neither).
// True when a row changed (the tables are then sorted again).
bool enter_high_score(HighScoreState& s, const char* name, int32_t score);
// The year end's and the letter's update: loads the file, enters the local
// hospital's name and score, and saves the file when a row changed.
void update_high_scores();
