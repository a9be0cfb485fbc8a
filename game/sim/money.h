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

// The month end's bills (the calendar calls them in its order): the loan's
// interest and that of a negative balance at towns.InterestRate (hundredths
// of a percent a year) of the player's level, and the heating (radiators x
// heating level x the heating price / 100). Each books nothing when it
// comes to 0.
void book_loan_interest(int player);
void book_overdraft_interest(int player);
void book_heating_bill(int player);

// The hospital value (+443) and the rating (+65).
void compute_rodadezi_value(int player);
