// The game clock's record: its switches, the tick counters that are saved
// and compared between machines, and the values drawn once a tick for the
// world and the simulation. The session's game clock (game/session/game_clock.h)
// decides when a tick happens and runs the schedule.
#pragma once
#include <cstdint>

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
    uint8_t step_due;         // a tick came this frame and the world's step of it is still to run
    // A loaded game: the world's step that the saved game's frame still
    // owed, taken before the first tick; and the time that had passed since
    // the saved game's last tick, from which its first game_tick counts.
    uint8_t step_after_load;
    uint8_t resuming;
    uint16_t resume_since_tick; // ms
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
// The per-tick values that follow from the tick counter: its low word, the
// sixteenth and thirty-second marks, and the tick plus the level's
// modification frequency.
void mark_tick(GameClock& g, int32_t modify_freq);
// The state hash's part: the call count, then the tick counter.
uint32_t hash_tick_counts(uint32_t hash);
