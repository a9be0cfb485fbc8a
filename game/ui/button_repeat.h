// The repeat of the casebook's and the research screen's held buttons and
// keys: the first press acts at once, later ones at most every 250 ms, each
// by a step that grows while the button stays down; a refusal sounds once a
// press.
#pragma once
#include <cstdint>

constexpr uint16_t REPEAT_STEP_REST = 256;  // one whole percent (step / 256)
constexpr uint16_t REPEAT_STEP_MOST = 2560; // ten percent
constexpr uint16_t REPEAT_STEP_GROWTH = 16;
constexpr uint32_t REPEAT_INTERVAL_MS = 250;

struct ButtonRepeatState {
    uint16_t step;      // REPEAT_STEP_REST at rest
    uint32_t last_time; // ms of the last repeat
    uint16_t refused;   // the refusal sound played this press
    uint16_t amount;    // whole percent of the action last found due
};
ButtonRepeatState& button_repeat_state();
void button_repeat_state_reset();

// A call made while the button or key is held: true when the action is due
// now (the first press, or more than 250 ms since the last one; the time is
// then taken). The step grows by 16 with every call, up to 2560, so that a
// button held for a second moves by about two percent a repeat.
bool repeat_due(uint32_t now);
// The whole percent the due action moves by (the step before it grew).
int repeat_amount();
// Nothing held, or a click taken: the step back to rest, the time to now.
void repeat_rest(uint32_t now);
// A refusal: true (play the sound) once a press, until refusal_cleared.
bool refusal_sounds();
void refusal_cleared();
