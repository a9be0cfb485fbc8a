// The thing loop: once a tick every thing, in index order, is handed to
// the handler of its kind and state. The handler table is the world's
// dispatch: the world puts its own handlers in it, and the simulation and
// the objects add theirs when the program starts (a state without a
// handler leaves the thing as it is). The loop also runs the census, the
// status icons, the staff's needs and the frame stepping of animated
// objects, and counts what it updated.
#pragma once
#include <cstdint>

using ThingHandler = void (*)(uint16_t thing);

// The table: one row per kind (kind / 2 for the even kinds 0..24), one entry
// per state.
constexpr int THING_HANDLER_KINDS = 13;
struct ThingHandlers {
    ThingHandler table[THING_HANDLER_KINDS][256];
};
ThingHandlers& thing_handlers();

struct ThingLoopState {
    uint16_t things_updated; // in the current call
    uint16_t debris;         // debris particles in the current call
    uint16_t debris_most;    // the largest such count seen
};
ThingLoopState& thing_loop_state();
void thing_loop_state_reset();

// Updates the things from record `first` up to, not including, `end`;
// a handler may run it for a single thing (thing, thing + 1).
void update_things(int first, int end);

// The handler of a kind (even, 0..24) and state; null when there is none.
ThingHandler thing_handler(int kind, int state);
// Puts a handler in the table (null takes it out); another kind does nothing.
void set_thing_handler(int kind, int state, ThingHandler handler);
// The table with the world's own handlers, then the simulation's (its hook
// install_state_handlers, game/world/simulation_hooks.h).
void thing_handlers_reset();

// Staff states that the loop handles by itself.
constexpr uint8_t STATE_STAFF_ON_HIRE_LIST = 46;
constexpr uint8_t STATE_STAFF_NEW_ARRIVAL = 56;
void hire_list_state(uint16_t applicant);
void new_arrival_state(uint16_t staff);
