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

// The insurance companies, a table of the program: rows 1..8 (row 0 is
// not used). The company number names it in the language file.
#pragma pack(push, 1)
struct InsuranceCompany {
    uint8_t number;
    uint8_t delay; // months until it pays
    uint8_t bonus; // percent added to a condition's value for its patients
};
#pragma pack(pop)
constexpr int INSURANCE_COMPANIES = 9;
// Row `row`, or the unused row 0 (all zero) outside 1..8.
const InsuranceCompany& insurance_company(int row);
// The company of the level's insurer 0-2 (row 0 outside).
const InsuranceCompany& level_insurer(int insurer);
// True when every entry of the level's insurer list names a row of the
// table: 1..8, or 0 (the unused row, which pays nothing and adds nothing)
// in a list that no level start has drawn.
bool level_insurers_valid(const LevelInsurers& insurers);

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
// The month's heating bill of the player as the month end books it (and
// the town map shows it), before the booking's 32-bit limit; 0 when the
// records are not loaded.
int64_t heating_bill(int player);

// The hospital value (+443) from the objects bought, the reputation, the
// rooms and the land, and the rating (+65) from it, within 0..100,000. A
// human player's owned tiles are counted afresh first.
void compute_rodadezi_value(int player);
