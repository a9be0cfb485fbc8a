// The game clock: whether a tick happens in this frame, and the per-tick,
// half-day, day, month and year schedule. The speed, in ticks a second, is
// kept in the player details; the clock's record is in game/core/ticks.h.
#pragma once
#include <cstdint>

#include "game/core/ticks.h"
#include "game/settings/player_details.h" // SPEED_MAX, SPEED_DEFAULT

// The calendar steps game_tick runs, in one table so that tests can watch
// the schedule; by default the simulation's own.
struct CalendarSteps {
    void (*half_day_update)();
    void (*new_day)();
    void (*end_of_month)();
    void (*end_of_year)();
    void (*check_level_won)();
};
CalendarSteps& calendar_steps();
void calendar_steps_reset();

// Called by the loop in simulating frames (and by the network wait step).
void game_tick();

// CMD_SET_SPEED: -1 and 1 step the speed, 10..50 pick a preset (50 the
// maximum speed with both maximum flags); any code clears the speed marks.
void change_game_speed(int code);
