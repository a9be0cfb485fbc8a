// The status report (dialog 7, panel row 20): the year, the hospitals of
// the game with their market shares as a turning pie, a comment on the
// local patients' mood, and one column per goal of the level showing how
// far the viewed hospital has come. Any hospital of the game can be
// viewed; leaving posts CMD_LEAVE_PANEL_SCREEN.
#pragma once
#include <cstdint>

#include "game/core/players.h"
#include "game/ui/window_tables.h"

struct Hotspot;

constexpr int STATUS_PANEL = 20;
constexpr int STATUS_TOOL_MODE = 38;
// Sprites of the report's sheet ("qdata/rep02v").
constexpr int STATUS_SPRITE_WIN_BODY = 1;
constexpr int STATUS_SPRITE_WIN_TOP = 2;
constexpr int STATUS_SPRITE_LOSE_BODY = 3;
constexpr int STATUS_SPRITE_LOSE_TOP = 4;
constexpr int STATUS_SPRITE_MARKER = 5;
constexpr int STATUS_SPRITE_PLAYER_PRESSED = 6;
constexpr int STATUS_SPRITE_COMMENT = 7;
constexpr int STATUS_SPRITE_CLOSE_PRESSED = 8;
constexpr int STATUS_SPRITE_FIRST_ICON = 9; // + the goal's code 0..6
constexpr int STATUS_SPRITES = 16;

// The pie: a full turn is 2048 steps.
constexpr int32_t PIE_TURN = 2048;
constexpr int32_t STATUS_PIE_SLIVER = 21; // what a share of 100 leaves open
constexpr int32_t STATUS_PIE_SPIN = 4;    // steps a frame
constexpr int32_t STATUS_LIFT_STEP = 2;
constexpr int32_t STATUS_LIFT_MOST = 80;
constexpr int STATUS_GOAL_COLUMNS = 5;

enum StatusStep : uint8_t { STATUS_SETUP = 0, STATUS_RUNNING = 1, STATUS_LEAVING = 2 };

struct StatusReportState {
    uint8_t step;    // StatusStep
    uint16_t viewed; // the player whose figures show
    int32_t turn;    // how far the pie has turned
    int32_t lift[MAX_PLAYERS];
    int32_t label_x[MAX_PLAYERS], label_y[MAX_PLAYERS];
    UiRect label_box[MAX_PLAYERS]; // where each name was written
};
StatusReportState& status_report_state();
void status_report_state_reset();

// The pie's segments before turning: per player a start and an end angle
// (0..2047) for the players `shown`; the others get none (start = end = 0).
// With `by_share` false every shown player gets an equal part of 100 / n
// percent; otherwise segment i starts where the last shown one ended and
// runs share x 2048 / 100 on, a share of 100 ending STATUS_PIE_SLIVER
// steps before its start.
struct PieAngles {
    int32_t start[MAX_PLAYERS], end[MAX_PLAYERS];
};
PieAngles status_pie_angles(const uint16_t shares[MAX_PLAYERS], const bool shown[MAX_PLAYERS]);

// The players the report shows: all four in a single-player game, the
// active slots of a network game.
void status_shown_players(bool shown[MAX_PLAYERS]);
// The player a viewed word stands for: the local player in place of one
// who is not shown.
int status_viewed_player(int viewed);
// One frame of the segments' lifts: the viewed one's rises by 2 to 80,
// the others' fall by 2 to 0.
void status_lift_step(int viewed);

// The mood comment from the local patients' sums, joined from section 59's
// strings into `out`; false (and `out` empty) when there are not more than
// one patient. The averages (each at most 100) go to `averages` when given.
bool status_mood_comment(char* out, int size, int patients, int happiness_sum, int refreshment_sum, int warmth_sum,
                         int averages[3]);

// A goal column: the criterion's code, its progress (0..200), and whether
// it is a losing row's.
struct StatusGoal {
    uint16_t code;
    uint16_t progress;
    bool losing;
    int32_t value; // the row's goal
};
// The columns in the order they are drawn (at most STATUS_GOAL_COLUMNS),
// from the rows as the last evaluation left them and the winning group in
// force: per code 1 to 6, a losing row with progress, else a winning row of
// the group. Their number.
int status_goal_columns(StatusGoal out[STATUS_GOAL_COLUMNS], int group);
// The viewed hospital's figure for a goal code, as its tooltip shows it.
int32_t status_goal_figure(int player, int code);

void status_report_step();
// The click regions' callback: 0 to 3 view the player button's hospital,
// 4 closes.
void status_report_click(int index);
// Tooltip providers: a player button's hospital name, the goal column
// under the pointer.
void status_player_tip(const Hotspot* row);
void status_goal_tip(const Hotspot* row);
