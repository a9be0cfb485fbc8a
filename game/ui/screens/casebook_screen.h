// The casebook (dialog 1, panel row 2): per condition the local hospital
// knows, its reputation, charge, earnings and counts, why it cannot be
// treated, its charge raised or lowered (CMD_RAISE_CHARGE,
// CMD_LOWER_CHARGE) and the research focus (CMD_TOGGLE_FOCUS_DISEASE).
#pragma once
#include <cstdint>

struct Rodadezi;
struct Hotspot;

enum CasebookStep : uint8_t {
    CASEBOOK_SETUP = 0,
    CASEBOOK_LEAVING = 1,
    CASEBOOK_RUNNING = 2,
};
struct CasebookState {
    uint8_t step;               // CasebookStep
    uint16_t selected;          // the condition shown; kept between visits
    uint16_t percent_countdown; // frames the charge shows as a percentage
};
CasebookState& casebook_state();
void casebook_state_reset();

constexpr int CASEBOOK_PANEL = 2;
constexpr int CASEBOOK_TOOL_MODE = 27;
constexpr int CASEBOOK_ROWS = 17;
constexpr int CASEBOOK_SELECTED_ROW = 8;
constexpr int CASEBOOK_NONE = 250;
constexpr int CASEBOOK_PERCENT_FRAMES = 50;
// The language section of the casebook's headings (0-5), its research
// label (6) and its title (7).
constexpr int CASEBOOK_TEXT_SECTION = 30;
// Sprites of the casebook sheet ("qdata/drugn02v").
constexpr int CASEBOOK_SPRITE_RAISE_PRESSED = 1;
constexpr int CASEBOOK_SPRITE_LOWER_PRESSED = 2;
constexpr int CASEBOOK_SPRITE_PREV_PRESSED = 3;
constexpr int CASEBOOK_SPRITE_NEXT_PRESSED = 4;
constexpr int CASEBOOK_SPRITE_CLOSE_PRESSED = 5;
constexpr int CASEBOOK_SPRITE_TREATMENT = 6;
constexpr int CASEBOOK_SPRITE_DRUG = 7;
constexpr int CASEBOOK_SPRITE_THEATRE = 8;
constexpr int CASEBOOK_SPRITE_UNAVAILABLE = 9;
constexpr int CASEBOOK_SPRITE_PSYCHIATRY = 10;
constexpr int CASEBOOK_SPRITE_TREATABLE = 11;
constexpr int CASEBOOK_SPRITE_UNTREATABLE = 12;
constexpr int CASEBOOK_SPRITE_RESEARCH_ROW_DONE = 66;
constexpr int CASEBOOK_SPRITE_RESEARCH_ROW_OPEN = 72;
constexpr int CASEBOOK_SPRITES = 72;

// Whether the local casebook lists the condition for the hospital.
bool casebook_lists(int player, int condition);
// The next listed condition after `current` (direction 1, up to 45) or
// before it (direction 0, down to 1); CASEBOOK_NONE when there is none.
int next_casebook_entry(int direction, int current);
// The 17 rows' conditions around the selected one (0 for an empty row).
void casebook_rows(int selected, int out[CASEBOOK_ROWS]);
// The treatment icons of a condition for the hospital: up to four sprites
// (0 ends), and the cure percentage text ("" none, "?" unknown).
struct CasebookIcons {
    int sprites[4];
    char cure[8];
};
CasebookIcons casebook_icons(int player, int condition);
// The tooltip texts' numbers (language section 31) of the treatment icon
// (0 none) and of the treatable icon; for 157 the missing room kind.
int casebook_treatment_text(int player, int condition);
int casebook_treatable_text(int player, int condition, int* room_kind);
// The selected condition becomes the first listed one (level start, load).
void reset_casebook_cursor();
// Opens at a condition: it is selected when the casebook lists it.
void select_casebook_condition(int condition);

void draw_casebook();
// The click regions' callback: 0 raise, 1 lower, 2 previous, 3 next, 4
// close, 5 research focus.
void casebook_click(int index);
void casebook_treatment_tip(const Hotspot* row);
void casebook_treatable_tip(const Hotspot* row);
