// Money: every change of a hospital's balance goes through book_transaction,
// which also keeps the local player's books in the ControlBlock.
#pragma once
#include <cstdint>

#include "game/core/books.h"
#include "game/core/rodadezi.h"

constexpr int32_t MAX_BALANCE = 9999999;
constexpr int LEVEL_INSURERS = 3;

// The level's three insurance companies (numbers 1..8, chosen at level
// start), the insurer indexes 0-2 of the books; a saved word of the
// interaction block (game/sim/saved_words.h).
#pragma pack(push, 1)
struct LevelInsurers {
    uint16_t company[LEVEL_INSURERS];
};
#pragma pack(pop)
static_assert(sizeof(LevelInsurers) == 6);

LevelInsurers& level_insurers();
void level_insurers_reset();

// The price level (hospital +3214) from the charges of the conditions the
// hospital treats.
void average_disease_value(int player);

// The disease's value for the player's hospital; the charge commands take
// the price factor / 10,000 of it.
int32_t disease_value(int disease, int player);

// Books a signed amount for a player and returns the player's record (null
// when the records are not loaded or the player is not 0-3). The balance is
// then held at most MAX_BALANCE (game/sim/money.h); there is no lower bound. For the local
// player a statement row is added or merged and the month's totals move.
Rodadezi* book_transaction(uint8_t category, int32_t amount, uint16_t argument, uint16_t player);

// The charge of the condition in the player's hospital brought up to date
// from its price factor and the condition's value.
void recompute_charge(int disease, int player);
// 1 when the patient accepts the charge of its current step.
int accepts_charge(uint16_t patient);
// Records the charge of the patient's current step for the next payment.
void charge_patient(uint16_t patient, int kind);
