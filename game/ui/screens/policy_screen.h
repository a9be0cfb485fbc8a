// The policy screen (dialog 2, panel row 5): four sliders and a switch over
// the local hospital's policy values. Every change is posted as
// CMD_SET_POLICY; leaving posts CMD_LEAVE_PANEL_SCREEN.
#pragma once
#include <cstdint>

// policy_state.
enum PolicyStep : uint8_t {
    POLICY_ENTER = 0,
    POLICY_RUNNING = 1,
    POLICY_LEAVING = 2,
    POLICY_LEFT = 3,
};
// policy_drag: the slider held (1 to 4), none hit, or none.
constexpr uint8_t POLICY_DRAG_NONE = 0;
constexpr uint8_t POLICY_DRAG_MISSED = 99;

struct PolicyScreenState {
    uint8_t state; // PolicyStep
    uint8_t drag;
};
PolicyScreenState& policy_screen_state();
void policy_screen_state_reset();

// The panel row and tool mode the screen enters with.
constexpr int POLICY_PANEL = 5;
constexpr int POLICY_TOOL_MODE = 28;
// Sprites of the policy sheet ("qdata/pol02v").
constexpr int POLICY_SPRITE_KNOB = 1;
constexpr int POLICY_SPRITE_SWITCH_NO = 2;
constexpr int POLICY_SPRITE_SWITCH_YES = 3;
constexpr int POLICY_SPRITE_CLOSE_PRESSED = 4;
constexpr int POLICY_SLIDERS = 4;
constexpr int POLICY_SWITCH = 5;

// The value slider (1 to 4) takes with the pointer `d` pixels right of the
// knob's place at the track's left end: the minimum left of the track, the
// maximum right of its travel.
int policy_value_at(int slider, int d);
// Where the knob of a slider with the value sits, from the track's left
// end; values outside the drawable range sit at the track's end.
int policy_knob_offset(int slider, int value);
// The slider's knob travel (299, or 251 for slider 4).
int policy_track_travel(int slider);

void policy_screen_step();
// The click regions' callback: 0 and 1 set the switch on and off, 2
// leaves.
void policy_button(int index);
void draw_policy_screen();
