// The emergency schedule's records: the pending emergency (saved in the
// game-wide event state, game/sim/event_state.h) and, as saved words of the
// interaction block (game/sim/saved_words.h), the used flags of the level's
// emergency_control rows and the offers each player has outstanding.
#pragma once
#include <cstdint>

#include "game/core/players.h"

constexpr int EMERGENCY_CONTROL_ROWS = 20;
constexpr int EMERGENCY_OFFER_SLOTS = 4; // offers outstanding per player at most

#pragma pack(push, 1)
// The next emergency of the schedule, armed until it is offered.
struct PendingEmergency {
    uint32_t due_tick;
    uint16_t bonus; // per patient saved
    uint8_t armed;
    uint8_t illness; // an Expertise row
    uint8_t patients;
    uint8_t percentage; // to save to win
};
static_assert(sizeof(PendingEmergency) == 10);

// An offer a player has been sent and not yet answered.
struct EmergencyOffer {
    uint16_t call; // the sequence number of the offer's player call
    uint16_t bonus;
    uint8_t in_use;
    uint8_t illness;
    uint8_t patients;
    uint8_t percentage;
};
static_assert(sizeof(EmergencyOffer) == 8);

struct EmergencySchedule {
    uint32_t rows_used; // bit r: emergency_control row r has been considered
    EmergencyOffer offers[MAX_PLAYERS][EMERGENCY_OFFER_SLOTS];
    uint8_t offers_outstanding[MAX_PLAYERS]; // 0..4
};
static_assert(sizeof(EmergencySchedule) == 136);
#pragma pack(pop)

EmergencySchedule& emergency_schedule();
void emergency_schedule_reset();

// The helicopter's states and what it flies.
constexpr uint8_t HELICOPTER_DESCENDING = 2;
constexpr uint8_t HELICOPTER_LANDED = 4;
constexpr uint8_t HELICOPTER_CLIMBING = 6;
constexpr int16_t HELICOPTER_HEIGHT = 400;
constexpr uint8_t HELICOPTER_SPEED = 8;
constexpr int ANIMATION_HELICOPTER = 1228;
constexpr int ANIMATION_HELICOPTER_SHADOW = 1959;
// An emergency's state once its helicopter is due to set off.
constexpr int8_t EMERGENCY_LAUNCH = 5;
constexpr int8_t EMERGENCY_UNDER_WAY = 3;
// Half-days an accepted emergency runs.
constexpr uint16_t EMERGENCY_HALF_DAYS = 100;
// Days an offer's call waits for its answer.
constexpr uint16_t EMERGENCY_OFFER_DAYS = 20;

// The pending emergency may be offered now.
bool emergency_due();
// Once a day: offers whose call is gone are forgotten; then the
// emergencies' launch, offer and countdown.
void update_emergencies();
// Player `player` was sent the pending emergency under the call of that
// sequence number: its first free slot keeps a copy. Every machine keeps
// every player's slots, so the acceptance copies the same on each.
void record_emergency_offer(uint16_t sequence, int player);
// Answer 30: in a game of one player the declined offer is forgotten (a
// network game posts it again).
void decline_emergency(uint16_t sequence, int player);
// The player's offer under that call (0 when it has none).
EmergencyOffer* find_emergency_offer(uint16_t sequence, int player);
// CMD_ACCEPT_EMERGENCY: the offer accept_emergency copied starts (its
// time, nobody saved yet); false, and nothing changes, when none was copied.
bool start_accepted_emergency(int player);
// A helicopter of the player over the cell, its shadow below it; 0 when no
// record is free.
uint16_t create_helicopter(int player, int sub_kind, uint16_t cell, int animation, int shadow_animation);
// The helicopter's states: coming down, and climbing away.
void helicopter_arrive_state(uint16_t helicopter);
void helicopter_leave_state(uint16_t helicopter);
