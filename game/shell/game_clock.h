// The game clock: whether a tick happens in this frame, and the per-tick,
// half-day, day, month and year schedule. The speed, in ticks a second, is
// kept in the player details.
#pragma once
#include <cstdint>

constexpr int16_t SPEED_MAX = 32000;
constexpr int16_t SPEED_DEFAULT = 25;
constexpr int TICKS_PER_HALF_DAY = 25;
constexpr int TICKS_PER_DAY = 50;

struct GameClock {
    uint8_t force_max_speed;  // every game_tick sets the speed back to SPEED_MAX
    uint8_t repeat_steps;     // each frame runs the world step two extra times
    uint8_t single_extra_tick; // the next tick fires regardless of time; one frame of extra steps
    uint8_t paused;
    uint8_t tick_skipped;     // the last game_tick did not advance the clock
    uint32_t call_count;      // game_tick calls (saved)
    uint32_t tick;            // the tick counter (saved)
    uint32_t last_tick_time;  // ms
    // Per-tick values for the world and simulation code.
    uint16_t random_percent;  // 0..99
    uint8_t random_six;       // 0..5
    uint8_t random_one_to_four;
    uint16_t tick_low;
    uint16_t tick_plus_modify;
    uint8_t tick_div16;
    uint8_t tick_div32;
};

GameClock& game_clock();
void game_clock_reset();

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
