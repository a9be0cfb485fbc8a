// The money categories of the hospitals' books, as every room of the game
// names them. The simulation keeps the books (book_transaction,
// game/sim/money.h); the world books its purchases, refunds and
// replacements through its simulation hooks (game/world/simulation_hooks.h).
#pragma once
#include <cstdint>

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
