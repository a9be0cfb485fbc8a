// The hall of fame (panel row 14): one of the two high-score tables, its
// rows and its title's letters gliding to their places when the player
// switches tables; the year end's screen before the awards.
#pragma once
#include <cstdint>

constexpr int HALL_PANEL = 14;
constexpr int HALL_TOOL_MODE = 22;
constexpr uint16_t HALL_IDLE_FRAMES = 1200;
constexpr int HALL_TITLE_LETTERS = 20;
// Positions are 16.16 fixed point; a glide ends within 1/32 of a pixel.
constexpr int32_t HALL_SNAP = 2048;
// Sprites of the sheet ("qdata/fame02v"): the three buttons pressed.
constexpr int HALL_SPRITE_FIRST_PRESSED = 1;
constexpr int HALL_SPRITE_SECOND_PRESSED = 2;
constexpr int HALL_SPRITE_CLOSE_PRESSED = 3;

enum HallStep : uint8_t { HALL_SETUP = 0, HALL_RUNNING = 1, HALL_LEAVING = 2 };

struct HallOfFameState {
    uint8_t step;         // HallStep
    uint16_t idle;        // frames left before the screen closes by itself
    uint8_t target_first; // the table the rows glide towards: 1 first, 0 second
    uint8_t shown_first;  // the table the rows show now
    int32_t row_y[10], row_target[10];
    int32_t letter_x[HALL_TITLE_LETTERS], letter_target[HALL_TITLE_LETTERS];
    char title[HALL_TITLE_LETTERS + 1];
    uint8_t title_length;
    int32_t pointer_x, pointer_y; // where the pointer stood last frame
};
HallOfFameState& hall_of_fame_state();
void hall_of_fame_state_reset();

// One glide step of a 16.16 position towards its target: an eighth of the
// way, and the target itself once it is closer than HALL_SNAP.
int32_t glide_towards(int32_t current, int32_t target);
// Gives the rows and the title's letters the targets of a table (1 the
// first, 0 the second); with `at_once` they stand there at once.
void aim_hall_rows(int first, bool at_once);
// Moves the rows and letters one step and switches the shown table (and
// its title) when row 0 passes row 5.
void glide_hall_rows();

void hall_of_fame_screen();
// The click regions' callback: 0 and 1 switch the table, 2 closes.
void hall_of_fame_buttons(int index);
