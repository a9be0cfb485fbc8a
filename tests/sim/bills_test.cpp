/*
 * Checks the money the simulation books for a hospital: loan and overdraft interest, the heating
 * bill, the insurance company rows, and the hospital value and rating. BillsTest builds on
 * HospitalTest's record h and control block c. It fixes the level at 3 and the heating price at
 * 750, so most cases only set the row of level_tables().towns that they read. Each looped case
 * zeroes statement_rows and the balance before one booking call, and expect_only_row then checks
 * the statement. ValueTest adds own_cells, which marks map cells as a player's land before
 * compute_rodadezi_value counts them.
 */
#include <gtest/gtest.h>

#include "game/core/players.h"
#include "game/core/session.h"
#include "game/sim/level_tables.h"
#include "game/sim/money.h"
#include "tests/sim/hospital_fixture.h"

namespace {

// The local hospital (player 0) on a level whose interest rate the case
// sets, with day 31 of month 0 as today.
struct BillsTest : HospitalTest {
    void SetUp() override
    {
        HospitalTest::SetUp();
        // Level 3 picks towns[3], the row whose InterestRate the interest cases overwrite.
        h->level = 3;
        c->day = 31;
        c->month = 0;
        // HeatingBillIsRadiatorsTimesLevelTimesPrice overwrites this per case;
        // OtherPlayersPayTooButKeepNoBooks relies on it, booking 8 x 5 x 750 / 100 = 300.
        c->heating_price = 750;
    }
    // The statement holds one row of the amount and category, or none when
    // nothing was to be booked.
    void expect_only_row(int32_t booked, int category, int32_t label) const
    {
        if (booked == 0) {
            EXPECT_EQ(c->statement_rows, 0) << label;
            return;
        }
        // ASSERT leaves the helper at once, so statement[0] is never read when the row count is
        // wrong; the label streamed after each check names the failing case.
        ASSERT_EQ(c->statement_rows, 1) << label;
        // Unary plus hands gtest a promoted value rather than the field itself.
        EXPECT_EQ(+c->statement[0].amount, booked) << label;
        EXPECT_EQ(c->statement[0].category, category) << label;
    }
};

TEST_F(BillsTest, LoanInterestIsAMonthOfTheYearlyRate)
{
    struct Case {
        uint16_t rate;
        int32_t loan;
        int32_t booked;
    };
    // Interest is rate x loan / 10000 / 12. For example, 600 x 10000 / 10000 = 600, and a twelfth
    // of that books -50. 10000 x 5000000 is past 32 bits before the divisions bring it to 416666.
    const Case cases[] = {
        {600, 10000, -50}, {10000, 5000000, -416666}, // the product needs 64 bits
        {525, 5000, -21},                             // 262 / 12: each division truncates
        {100, 5000, -4},   {10, 5000, 0},             // 5 / 12: nothing to book
        {600, 0, 0},
    };
    for (const Case& k : cases) {
        // Each case starts with an empty statement and a zero balance, so the balance after the
        // call equals the amount booked.
        c->statement_rows = 0;
        h->balance = 0;
        h->loan = k.loan;
        level_tables().towns[3].InterestRate = k.rate;
        book_loan_interest(0);
        expect_only_row(k.booked, MONEY_LOAN_INTEREST, k.loan);
        EXPECT_EQ(val(h->balance), k.booked);
        EXPECT_EQ(val(h->loan), k.loan) << "interest does not change the loan";
    }
}

TEST_F(BillsTest, OverdraftInterestIsTwiceTheRateOnANegativeBalance)
{
    struct Case {
        uint16_t rate;
        int32_t balance;
        int32_t booked;
    };
    // The overdraft charge doubles the rate: 525 x -12000 x 2 / 10000 = -1260, and / 12 = -105. On
    // -100 it is -10 / 12, which truncates to 0. A zero or positive balance books nothing.
    const Case cases[] = {
        {525, -12000, -105}, {10000, -1000000000, -166666666}, // the product needs 64 bits
        {525, -100, 0},                                        // -10 / 12
        {525, 0, 0},         {525, 50000, 0},
    };
    for (const Case& k : cases) {
        c->statement_rows = 0;
        h->balance = k.balance;
        level_tables().towns[3].InterestRate = k.rate;
        book_overdraft_interest(0);
        expect_only_row(k.booked, MONEY_OVERDRAFT_INTEREST, k.balance);
        EXPECT_EQ(val(h->balance), k.balance + k.booked);
    }
}

TEST_F(BillsTest, InterestUsesThePlayersLevelRow)
{
    level_tables().towns[3].InterestRate = 600;
    level_tables().towns[4].InterestRate = 1200;
    h->loan = 10000;
    // Row 4's rate of 1200 on a loan of 10000 gives 1200 / 12 = 100, twice what row 3 would give,
    // so the balance shows which row was read.
    h->level = 4;
    book_loan_interest(0);
    EXPECT_EQ(val(h->balance), -100);
    // A level byte past the table reads no row past it.
    h->level = 200;
    h->balance = 0;
    book_loan_interest(0);
    // The expected figure is computed from towns[0], the row this level byte falls back to.
    EXPECT_EQ(val(h->balance), -(level_tables().towns[0].InterestRate * 10000 / 10000 / 12));
}

// In a network game each machine sets the level byte of its own hospital
// only. Seen from either machine of a game of two, each hospital's loan
// and overdraft cost the same, at the row of the level being played.
TEST_F(BillsTest, InANetworkGameEveryMachineChargesEachHospitalAtTheLevelsRow)
{
    player_state().player_count = 2;
    session_state().players[0].active = 1;
    session_state().players[1].active = 1;
    level_tables().towns[0].InterestRate = 2400;
    level_tables().towns[3].InterestRate = 600;
    int32_t seen[2][2] = {};
    for (int machine = 0; machine < 2; ++machine) {
        player_state().local_player = machine;
        for (int p = 0; p < 2; ++p) {
            Rodadezi* r = rodadezi_record(p);
            // Each machine sets the level only on its own record and leaves the other at 0. Row 0
            // charges 2400, four times row 3, so charging at the record's own level would show as
            // a different balance.
            r->level = p == machine ? 3 : 0;
            r->loan = 10000;
            r->balance = -12000;
        }
        for (int p = 0; p < 2; ++p) {
            book_loan_interest(p);
            book_overdraft_interest(p);
            seen[machine][p] = rodadezi_record(p)->balance;
        }
    }
    // Loan interest comes first at -50, then overdraft on -12050: 600 x -12050 x 2 / 10000 =
    // -1446, and / 12 = -120, giving -12170.
    const int32_t at_row_3 = -12000 - 50 + (600 * (-12000 - 50) * 2 / 10000) / 12;
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(seen[0][p], at_row_3) << "player " << p << " seen from machine 0";
        EXPECT_EQ(seen[1][p], at_row_3) << "player " << p << " seen from machine 1";
    }
}

TEST_F(BillsTest, HeatingBillIsRadiatorsTimesLevelTimesPrice)
{
    struct Case {
        uint16_t radiators;
        uint8_t level;
        uint16_t price;
        int32_t booked;
    };
    // 8 x 5 x 750 = 30000, which / 100 books -300, while 1 x 1 x 99 / 100 truncates to 0. The
    // largest inputs stay far past 32 bits even after the division, and the booking is held at
    // INT32_MIN. It is written as -2147483647 - 1 because 2147483648 is no int literal.
    const Case cases[] = {
        {8, 5, 750, -300}, {1, 1, 750, -7}, {0, 5, 750, 0},
        {8, 0, 750, 0},    {1, 1, 99, 0},   {65535, 255, 65535, -2147483647 - 1},
    };
    for (const Case& k : cases) {
        c->statement_rows = 0;
        h->balance = 0;
        h->radiators_bought = k.radiators;
        h->heating_level = k.level;
        c->heating_price = k.price;
        book_heating_bill(0);
        expect_only_row(k.booked, MONEY_HEATING, k.radiators);
    }
}

TEST_F(BillsTest, OtherPlayersPayTooButKeepNoBooks)
{
    Rodadezi* other = rodadezi_record(2);
    other->loan = 10000;
    other->level = 3;
    other->balance = 0;
    other->radiators_bought = 8;
    other->heating_level = 5;
    level_tables().towns[3].InterestRate = 600;
    // Order matters: the overdraft is charged on the -350 that loan interest (-50) and heating
    // (-300) leave. That gives 600 x -350 x 2 / 10000 = -42, and / 12 = -3.
    book_loan_interest(2);
    book_heating_bill(2);
    book_overdraft_interest(2);
    EXPECT_EQ(val(other->balance), -350 + (600 * -350 * 2 / 10000) / 12);
    // Player 2 is not the local hospital, so its balance moves but no statement row is written.
    EXPECT_EQ(c->statement_rows, 0);
}

TEST_F(BillsTest, InsuranceCompaniesAndTheLevelsList)
{
    // These are the delays and bonuses of companies 1 to 8, in order; row numbers outside 1..8
    // give a row whose delay is 0.
    const uint8_t delays[] = {3, 6, 8, 2, 9, 10, 4, 3};
    const uint8_t bonuses[] = {15, 10, 5, 8, 9, 40, 12, 3};
    for (int row = 1; row <= 8; ++row) {
        EXPECT_EQ(insurance_company(row).number, row);
        EXPECT_EQ(insurance_company(row).delay, delays[row - 1]);
        EXPECT_EQ(insurance_company(row).bonus, bonuses[row - 1]);
    }
    for (int row : {0, 9, -1, 1000})
        EXPECT_EQ(insurance_company(row).delay, 0) << row;

    struct Case {
        LevelInsurers list;
        bool valid;
    };
    // Entries 0 to 8 are accepted, 0 among them; a 9 or 65535 in any slot makes the list invalid.
    const Case cases[] = {
        {{{1, 2, 3}}, true}, {{{8, 7, 6}}, true}, {{{0, 0, 0}}, true}, {{{1, 9, 3}}, false}, {{{1, 2, 65535}}, false}};
    for (const Case& k : cases)
        EXPECT_EQ(level_insurers_valid(k.list), k.valid) << k.list.company[0] << k.list.company[1] << k.list.company[2];

    // Slot 0 names company 6, whose delay is 10. Slot 1 names company 9 and slot 3 is past the
    // three slots, and both read delay 0.
    level_insurers() = LevelInsurers{{6, 9, 2}};
    EXPECT_EQ(level_insurer(0).delay, 10);
    EXPECT_EQ(level_insurer(1).delay, 0) << "a bad entry reads the unused row";
    EXPECT_EQ(level_insurer(3).delay, 0);
}

// The hospital value: objects bought, the reputation in steps of 50, the
// rooms owned and the land, on a base of 10,000; the rating a third of it
// on a base of 10,000.
struct ValueTest : BillsTest {
    // Sets bit player of owner_bits on the first count map cells; calls for different players over
    // the same cells leave both bits set.
    void own_cells(int count, int player = 0)
    {
        for (int i = 0; i < count; ++i)
            map_cells()[i].owner_bits |= static_cast<uint8_t>(1u << player);
    }
};

TEST_F(ValueTest, ReputationAndLandMakeTheValueOfAnEmptyHospital)
{
    h->reputation = 500;
    own_cells(100);
    compute_rodadezi_value(0);
    EXPECT_EQ(val(h->owned_cells), 100);
    // The base of 10000 plus 10000 for reputation 500 leaves 10000 for the 100 cells. The rating
    // is 10000 + 30000 / 3 = 20000.
    EXPECT_EQ(val(h->hospital_value), 30000);
    EXPECT_EQ(val(h->rating), 20000);
}

TEST_F(ValueTest, ObjectsRoomsAndLandAddUp)
{
    struct Case {
        int32_t objects;
        int32_t reputation;
        uint16_t land_cost;
        int32_t value;
        int32_t rating;
    };
    // Rooms owned: kind 7 (2000) and kind 10 (20000); a room of player 1 and
    // a free record do not count. 10 tiles.
    make_room(1, 7, 0, 10, 10, 3, 3);
    // The third argument is 1 only for record 3, the room of player 1; records 1 and 2 give player
    // 0 2000 + 20000 = 22000.
    make_room(2, 10, 0, 20, 10, 3, 3);
    make_room(3, 10, 1, 30, 10, 3, 3);
    own_cells(10);
    // The first 10 cells now carry both players' bits, and player 0 still owns 10.
    own_cells(50, 1);
    // The first case adds up to 43000, with a rating of 10000 + 43000 / 3 = 24333. Reputation 549
    // still adds 10000, since it counts in whole steps of 50. A value below zero reads 0, and a
    // rating of 10000 + 452000 / 3 is held at 100000.
    const Case cases[] = {
        {0, 500, 100, 10000 + 22000 + 1000 + 10000, 24333},
        {5000, 549, 100, 5000 + 10000 + 22000 + 1000 + 10000, 26000},
        {0, 0, 0, 32000, 20666},
        {-100000, 0, 0, 0, 10000},                                              // never negative
        {300000, 1000, 10000, 300000 + 20000 + 22000 + 100000 + 10000, 100000}, // rating held at 100,000
    };
    for (const Case& k : cases) {
        h->objects_value = k.objects;
        h->reputation = k.reputation;
        level_tables().gbv.LandCostPerTile = k.land_cost;
        compute_rodadezi_value(0);
        EXPECT_EQ(val(h->hospital_value), k.value) << k.objects;
        EXPECT_EQ(val(h->rating), k.rating) << k.objects;
    }
}

TEST_F(ValueTest, AComputerPlayerKeepsItsOwnTileCount)
{
    Rodadezi* rival = rodadezi_record(1);
    rival->player_type = 2;
    rival->owned_cells = 100;
    rival->reputation = 500;
    own_cells(7, 1);
    // The computer player's owned_cells stays at 100 rather than the 7 marked cells, so the value
    // comes out as for the empty hospital, 30000.
    compute_rodadezi_value(1);
    EXPECT_EQ(val(rival->owned_cells), 100);
    EXPECT_EQ(val(rival->hospital_value), 30000);
}

} // namespace
