// The hospitals' books as every layer of the game calls them: the money
// categories and book_transaction, the one function that changes a
// hospital's balance. The simulation keeps the books (game/sim/money.cpp);
// the world books its purchases, refunds and replacements through here.
#pragma once
#include <cstdint>

#include "game/core/rodadezi.h"

enum MoneyCategory : uint8_t {
    MONEY_WAGES = 1,
    MONEY_HIRE_FEE = 2,
    MONEY_OBJECTS = 3,
    MONEY_ROOMS = 4,
    MONEY_LAND = 6,
    MONEY_PATIENT_PAYS = 7,
    MONEY_DRINK_SALES = 13,
    MONEY_OTHER_SALES = 14,
    MONEY_BONUS_CODE = 15,
    MONEY_HEATING = 16,
    MONEY_INSURANCE = 17,
    MONEY_LOAN_TAKEN = 18,
    MONEY_LOAN_REPAID = 19,
    MONEY_LOAN_INTEREST = 20,
    MONEY_RESEARCH_REWARD = 21,
    MONEY_TREATMENT = 22,
    MONEY_OVERDRAFT_INTEREST = 23,
    MONEY_SEVERANCE = 24,
    MONEY_BONUS_ALL = 25,
    MONEY_BONUS_ONE = 27,
    MONEY_EMERGENCY_BONUS = 28,
    MONEY_VACCINATION = 29,
    MONEY_EPIDEMIC_FINE = 30,
    MONEY_COMPENSATION = 31,
    MONEY_VIP_DONATION = 32,
    MONEY_EPIDEMIC_DECLARED = 33,
    MONEY_AWARD = 34,
    MONEY_TROPHY = 35,
    MONEY_REPLACEMENT = 36,
};

// Books a signed amount for a player and returns the player's record (null
// when the records are not loaded or the player is not 0-3). The balance is
// then held at most MAX_BALANCE (game/sim/money.h); there is no lower bound. For the local
// player a statement row is added or merged and the month's totals move.
Rodadezi* book_transaction(uint8_t category, int32_t amount, uint16_t argument, uint16_t player);
