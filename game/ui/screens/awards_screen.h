// The awards (panel rows 16 and 15): at each year's end the league table
// of the hospitals, then the awards, poor marks and trophies the local
// hospital received; also dialog 13. The year-end sequence goes on when
// every player watching has left the screen.
#pragma once
#include <cstdint>

#include "game/sim/awards.h"

constexpr int AWARDS_PANEL = 15;
constexpr int LEAGUE_PANEL = 16;
constexpr int AWARDS_TOOL_MODE = 22;
constexpr uint16_t AWARDS_IDLE_FRAMES = 1200;
constexpr int AWARD_SLOTS = 6;
constexpr int TROPHY_SLOTS = 3;
constexpr int LEAGUE_SHOWN = 6;

// Sprites of the sheet ("qdata/award03v").
constexpr int AWARDS_SPRITE_LEAVE_PRESSED = 1;
constexpr int AWARDS_SPRITE_SWITCH_PRESSED = 2;
constexpr int AWARDS_SPRITE_TROPHY = 12;        // + slot
constexpr int AWARDS_SPRITE_MARKER = 13;        // the second trophy's marker
constexpr int AWARDS_SPRITE_POOR_BADGE = 15;    // the poor mark's detail
constexpr int AWARDS_SPRITE_AWARD_DETAIL = 16;  // 16 to 18
constexpr int AWARDS_SPRITE_TROPHY_DETAIL = 19; // 19 to 22
constexpr int AWARDS_SPRITE_FRAME = 23;
constexpr int AWARDS_SPRITE_SLOT = 24; // + slot
constexpr int AWARDS_SPRITE_MEDAL = 60;
constexpr int AWARDS_SPRITE_POOR_MEDAL = 66;
constexpr int AWARDS_SPRITES = 67;

enum AwardsStep : uint8_t {
    AWARDS_LEAGUE_SETUP = 0,
    AWARDS_ITEMS_SETUP = 1,
    AWARDS_LEAGUE_SHOWN = 2,
    AWARDS_ITEMS_SHOWN = 3,
    AWARDS_DONE = 4,
};
enum AwardsDetail : uint8_t { DETAIL_NONE = 0, DETAIL_AWARD = 1, DETAIL_POOR_MARK = 2, DETAIL_TROPHY = 3 };

struct AwardsScreenState {
    uint8_t step;  // AwardsStep
    uint8_t sent;  // the local player has asked to go on
    uint16_t idle; // frames left before the screen leaves by itself
    AwardRow awards[AWARD_SLOTS];
    uint8_t award_count;
    TrophyRow trophies[TROPHY_SLOTS];
    uint8_t trophy_count;
    uint8_t detail_kind; // AwardsDetail
    uint8_t detail_index;
    int32_t pointer_x, pointer_y;
};
AwardsScreenState& awards_screen_state();
void awards_screen_state_reset();

// The shown slots from the year's rows: the first trophies and awards
// with a text, in order.
void fill_award_slots(const AwardRows& rows, AwardsScreenState& s);
// A league entry's figure: the 27-bit value, sign-extended from bit 26.
int32_t league_figure(uint32_t entry);
// The detail's value line: "<effect>\n+<value>", or without the plus for
// a value of 0 or below.
void award_value_text(char* out, int size, const char* effect, int value);
// The local player leaves the screen (once per visit): at the level's end
// it posts CMD_TOGGLE_PAUSE and waits for the other players; with `sound`
// the leaving sound plays.
void leave_awards_screen(bool sound);

void awards_screen();
// The click regions' callback: 0 leaves, 1 switches between the league
// table and the awards, 2 and 3 hide the detail, 4 to 9 show an award
// slot's detail, 10 to 12 a trophy slot's.
void awards_buttons(int index);
