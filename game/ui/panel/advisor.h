// The advisor: hints and events shown to the local player.
#pragma once
#include <cstdint>

// The advisor's flag for a balance far from the starting cash.
constexpr uint32_t ADVISOR_FLAG_LOW_BALANCE = 0x20;
// ... and for patients who find the charges too high.
constexpr uint32_t ADVISOR_FLAG_CHARGES_TOO_HIGH = 0x02;

struct AdvisorState {
    uint32_t saved_flags;     // saved with the game; the books set the low-balance bit
    uint16_t pending_message; // the message to show next; the world writes some (game/world/interface_hooks.h)
    uint8_t finished_rooms;   // rooms finished and not taken down since, for the advice
    uint16_t last_priced_condition; // the condition whose charge a patient weighed last
    uint8_t advisor_switch = 1; // 0: the advisor is switched off (Shift+A)
};

AdvisorState& advisor_state();
void advisor_state_reset();

// Clears the advisor's run-time state.
void reset_advisor();
// The advisor switched off (from 1) or on (from anything else), its
// queues and message state cleared.
void toggle_advisor_switch();
// Once a frame in the world-view modes.
void run_advisor();
// Queues an advisor event.
constexpr int ADVISOR_COUNTDOWN_ENDED = 12; // another player's opening countdown ended
void post_advisor_event(int event, int player);

// The local player's balance has gone far from the level's starting cash.
void advise_low_balance();
// The local player's patients find the charges too high.
void advise_charges_too_high();
// The condition whose charge a patient weighed last.
void set_last_priced_condition(int condition);
// The pending message for the local player (ADVISOR_ in
// game/world/interface_hooks.h).
void set_advisor_message(int message);
// The count of finished rooms moves by delta (not below 0).
void count_finished_rooms(int delta);

// The advisor's text: shown in its bubble with the new-message flag set,
// or emptied.
void show_advisor_text(const char* text);
void clear_advisor_text();
