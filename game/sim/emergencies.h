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

// Once a day: the emergencies' launch, offer and countdown.
void update_emergencies();
