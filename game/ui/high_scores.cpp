/*
 * Keeps two ten-row high score tables in one shared state and moves them to and from a fixed-size
 * file under the save folder. The first table is sorted descending and the second ascending. A new
 * score goes into the first table when it beats that table's last row, otherwise into the second
 * when it beats that table's first row. update_high_scores reloads the file, offers the local
 * player's record and saves only when a row changed. Rows are stored as name bytes followed by a
 * little-endian 32-bit score.
 */
#include "game/ui/high_scores.h"

#include <cstdio>
#include <cstring>

#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/ui/ui_hooks.h"
#include "library/files.h"

namespace {

struct DefaultRow {
    const char* name;
    int32_t score;
};

// The tables a new installation starts with: the first table above the
// second, each score of the first above every score of the second.
constexpr DefaultRow DEFAULT_FIRST[HIGH_SCORE_ROWS] = {
    {"Matron Moss", 250000},  {"Dr Quill", 210000},  {"Nurse Bramble", 200000}, {"Prof. Lint", 190000},
    {"Sister Clove", 175000}, {"Dr Wobble", 165000}, {"Porter Pike", 145000},   {"Dr Fennel", 99000},
    {"Nurse Tansy", 79000},   {"Dr Pebble", 40000},
};
constexpr DefaultRow DEFAULT_SECOND[HIGH_SCORE_ROWS] = {
    {"Intern Nib", 8000},  {"Orderly Bun", 10000},  {"Dr Muddle", 11000}, {"Nurse Thimble", 12500},
    {"Dr Crumpet", 16000}, {"Sister Birch", 16500}, {"Dr Hazel", 17000},  {"Nurse Juniper", 18000},
    {"Dr Marrow", 19000},  {"Surgeon Rook", 25000},
};

void set_row(HighScoreRow& row, const char* name, int32_t score)
{
    // Zeroing first leaves every byte after the name's terminator at 0, so the file bytes do not
    // depend on earlier contents.
    std::memset(row.name, 0, sizeof row.name);
    std::snprintf(row.name, sizeof row.name, "%s", name ? name : "");
    row.score = score;
}

void put_le32(uint8_t* p, int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}

int32_t get_le32(const uint8_t* p)
{
    // Little-endian, matching put_le32: bytes 01 00 00 00 read as 1.
    const uint32_t u = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    return static_cast<int32_t>(u);
}

// Stable bubble sort: rows with equal scores keep their order.
void sort_table(HighScoreRow* rows, bool descending)
{
    for (int pass = 0; pass < HIGH_SCORE_ROWS - 1; ++pass)
        for (int i = 0; i + 1 < HIGH_SCORE_ROWS - pass; ++i) {
            // Equal scores never swap, so earlier rows stay ahead.
            const bool swap = descending ? rows[i].score < rows[i + 1].score : rows[i].score > rows[i + 1].score;
            if (swap) {
                const HighScoreRow t = rows[i];
                rows[i] = rows[i + 1];
                rows[i + 1] = t;
            }
        }
}

// The update rule on one table: `lowest` is the row that gives way.
bool enter_into(HighScoreRow* rows, int lowest, bool descending, const char* name, int32_t score)
{
    char n[HIGH_SCORE_NAME_SIZE];
    // The name is truncated to the field first, so the match and the stored name use the same
    // form.
    std::snprintf(n, sizeof n, "%s", name ? name : "");
    HighScoreRow* target = &rows[lowest];
    for (int i = 0; i < HIGH_SCORE_ROWS; ++i)
        if (std::strncmp(rows[i].name, n, sizeof n) == 0) {
            // A name already in the table keeps a single row: a score no higher than its own is
            // refused, and a higher one overwrites that row instead of the row that gives way.
            if (score <= rows[i].score)
                return false;
            target = &rows[i];
            break;
        }
    set_row(*target, n, score);
    // Re-sorting puts the row that gives way back at the same index for the next entry.
    sort_table(rows, descending);
    return true;
}

} // namespace

HighScoreState& high_score_state()
{
    static HighScoreState state;
    return state;
}

void high_score_state_reset()
{
    HighScoreState& s = high_score_state();
    for (int i = 0; i < HIGH_SCORE_ROWS; ++i) {
        set_row(s.tables[HIGH_SCORE_FIRST][i], DEFAULT_FIRST[i].name, DEFAULT_FIRST[i].score);
        set_row(s.tables[HIGH_SCORE_SECOND][i], DEFAULT_SECOND[i].name, DEFAULT_SECOND[i].score);
    }
    // Starts by showing the first table.
    s.shown_first = 1;
}

void encode_high_scores(const HighScoreState& s, uint8_t out[HIGH_SCORE_FILE_SIZE])
{
    uint8_t* p = out;
    for (const auto& table : s.tables)
        for (const HighScoreRow& row : table) {
            std::memcpy(p, row.name, HIGH_SCORE_NAME_SIZE);
            put_le32(p + HIGH_SCORE_NAME_SIZE, row.score);
            p += HIGH_SCORE_ROW_SIZE;
        }
}

bool decode_high_scores(const uint8_t* bytes, size_t size, HighScoreState& s)
{
    // Any size but the exact file size is refused before anything is written, so the state is left
    // untouched.
    if (!bytes || size != HIGH_SCORE_FILE_SIZE)
        return false;
    const uint8_t* p = bytes;
    for (auto& table : s.tables)
        for (HighScoreRow& row : table) {
            std::memcpy(row.name, p, HIGH_SCORE_NAME_SIZE);
            // Forces a terminator whatever the file holds.
            row.name[HIGH_SCORE_NAME_SIZE - 1] = '\0';
            row.score = get_le32(p + HIGH_SCORE_NAME_SIZE);
            p += HIGH_SCORE_ROW_SIZE;
        }
    return true;
}

bool high_score_path(char* out, size_t size)
{
    const int n = std::snprintf(out, size, "%ssave/hiscore.dat", ui_hooks().save_folder());
    // A path cut short by the buffer counts as failure.
    return n > 0 && static_cast<size_t>(n) < size;
}

int load_high_scores()
{
    char path[512];
    if (!high_score_path(path, sizeof path) || GaFileExists(path) != 1)
        return -1;
    const int handle = GaFileOpen(path, GA_FILE_READ_ONLY);
    if (handle < 0)
        return -1;
    // One byte more than the file may hold tells a long file from a whole one.
    uint8_t bytes[HIGH_SCORE_FILE_SIZE + 1];
    const int got = GaFileRead(handle, bytes, sizeof bytes);
    GaFileClose(handle);
    // A short or long file, or a failed read, gives -1.
    if (got < 0 || !decode_high_scores(bytes, static_cast<size_t>(got), high_score_state()))
        return -1;
    return 0;
}

int save_high_scores()
{
    // In a network game only player 0 writes the file.
    if (is_network_game() && local_player() != 0)
        return -1;
    char path[512];
    if (!high_score_path(path, sizeof path))
        return -1;
    ui_hooks().make_folder_for_file(path);
    uint8_t bytes[HIGH_SCORE_FILE_SIZE];
    encode_high_scores(high_score_state(), bytes);
    const int handle = GaFileOpen(path, GA_FILE_CREATE);
    if (handle < 0)
        return -1;
    const int written = GaFileWrite(handle, bytes, sizeof bytes);
    const bool closed = GaFileClose(handle) == 1;
    // Success needs every byte written and a close that returns 1.
    return written == static_cast<int>(sizeof bytes) && closed ? 0 : -1;
}

bool enter_high_score(HighScoreState& s, const char* name, int32_t score)
{
    HighScoreRow* first = s.tables[HIGH_SCORE_FIRST];
    HighScoreRow* second = s.tables[HIGH_SCORE_SECOND];
    // The first table is sorted descending, so its last row is its lowest; 50000 beats 40000 there
    // and replaces that row.
    if (score > first[HIGH_SCORE_ROWS - 1].score) {
        s.shown_first = 1;
        return enter_into(first, HIGH_SCORE_ROWS - 1, true, name, score);
    }
    // Set even when the score enters neither table.
    s.shown_first = 0;
    // The second table is sorted ascending, so row 0 is its lowest: 9000 replaces 8000 and
    // re-sorts to 9000, 10000 and so on.
    if (score > second[0].score)
        return enter_into(second, 0, false, name, score);
    return false;
}

void update_high_scores()
{
    // A failed load is ignored; the tables already in memory are used.
    load_high_scores();
    const Rodadezi* h = rodadezi_record(local_player());
    if (!h)
        return;
    char name[sizeof h->name + 1];
    // The precision bounds the read, so a name field that fills its bytes without a terminator
    // still copies safely.
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof h->name), h->name);
    if (enter_high_score(high_score_state(), name, h->score))
        save_high_scores();
}
