// The tutorial: a walk through the first moves of a level (a reception desk
// in the corridor, a receptionist, a room of kind 7 from blueprint to
// furniture, a doctor) as a machine of 24 states. Each state shows an
// advisor text, names a button that flashes (WindowState::tutorial_button)
// and may force a tooltip, then watches what the local player does: the
// command just executed for him, the one he has just posted, and a few
// counts of his hospital. It decides nothing in the world.
#pragma once
#include <cstdint>

// The tutorial's state when a level starts.
constexpr uint8_t TUTORIAL_LEVEL_START = 29;
constexpr uint8_t TUTORIAL_LAST_STATE = 58;
// Mark s - 29 belongs to state s (texts up to 61 have states' numbers).
constexpr int TUTORIAL_MARKS = 38;
constexpr uint8_t MARK_UNSHOWN = 0;
constexpr uint8_t MARK_SHOWN = 1;
constexpr uint8_t MARK_DONE = 2;

struct TutorialState {
    uint8_t running; // the tutorial switch (set by the game set-up)
    uint8_t step;    // the tutorial's state, 29 to 58
    uint8_t marks[TUTORIAL_MARKS];
    uint8_t text; // the string of language section 10 shown last; 0 none
};

TutorialState& tutorial_state();
void tutorial_state_reset();
// A level starts: every mark back to 0.
void clear_tutorial_marks();
// The tutorial stops where it stands: the switch off, no button named, no
// tooltip forced. A saved game holds nothing of the tutorial, so a loaded
// game plays as an ordinary one.
void stop_tutorial();

// What the rules read of the game each frame.
struct TutorialView {
    uint8_t last_code; // the command the last pass executed for the local player; 0 none
    uint16_t last_arg1;
    uint8_t pending_code; // the command the local player has posted and not yet executed
    bool receptionist;    // the hospital has one
    bool doctor;
    bool reception;         // the first-room entry of room kind 4 (also set by the first desk)
    bool room_7;            // the first-room entry of room kind 7
    uint8_t desks_to_place; // the placement counter of the reception desk
    bool may_drop;          // a carried person may be put down at the pointer
    bool door_refused;      // the last door search found a cell where a door may not go
    bool build_refused;     // the panel's build entry refuses: a room is being planned or built
    bool high;              // 640 x 480
};
// The view of the running game; the blueprint tests' refusals of the
// command just executed go into the window flags byte.
TutorialView tutorial_view();

// Once a frame while the tutorial runs and the advisor may speak: the
// current state's rules on the running game. 1 when it set a text, 0 when
// it emptied the advisor's text, 255 otherwise.
uint8_t tutorial_step();
// The same on a given view.
uint8_t tutorial_rules(const TutorialView& v);

// The tooltip of the control panel's build entry that the tutorial forces.
struct Hotspot;
void tutorial_build_tip(const Hotspot* row);
