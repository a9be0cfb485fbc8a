#include <gtest/gtest.h>

#include "game/core/players.h"
#include "game/sim/level_tables.h"
#include "game/sim/money.h"
#include "game/sim/sim_topics.h"
#include "tests/world/world_fixture.h"

namespace {

struct BookTransactionTest : WorldTest {
    ControlBlock* c = nullptr;
    Rodadezi* local = nullptr;

    void SetUp() override
    {
        WorldTest::SetUp();
        reset_every_sim_topic();
        c = control_block();
        local = rodadezi_record(0);
        ASSERT_NE(c, nullptr);
        ASSERT_NE(local, nullptr);
        c->day = 3;
        c->month = 4;
    }
    int32_t row_amount(int i) { return c->statement[i].amount; }
};

TEST_F(BookTransactionTest, SameCategoryOnTheSameDayMakesOneRow)
{
    EXPECT_EQ(book_transaction(MONEY_OBJECTS, -100, 0, 0), local);
    book_transaction(MONEY_OBJECTS, -50, 0, 0);
    EXPECT_EQ(c->statement_rows, 1);
    EXPECT_EQ(row_amount(0), -150);
    EXPECT_EQ(c->statement[0].category, MONEY_OBJECTS);
    EXPECT_EQ(c->statement[0].day, 3);
    EXPECT_EQ(c->statement[0].month, 4);

    // Another category in between starts a new row, and so does the first
    // category again after it.
    book_transaction(MONEY_ROOMS, -1000, 0, 0);
    book_transaction(MONEY_OBJECTS, -7, 0, 0);
    EXPECT_EQ(c->statement_rows, 3);
    EXPECT_EQ(row_amount(2), -7);

    // The next day starts a new row too.
    c->day = 4;
    book_transaction(MONEY_OBJECTS, -1, 0, 0);
    EXPECT_EQ(c->statement_rows, 4);
    EXPECT_EQ(+local->balance, -1158);
    EXPECT_EQ(+c->expenses, 1158);
    EXPECT_EQ(+c->income, 0);
}

TEST_F(BookTransactionTest, FiftiethRowFoldsTheTenOldest)
{
    int32_t folded = 0;
    for (int i = 0; i < 50; ++i) {
        const int32_t amount = i + 1;
        if (i < 10)
            folded += amount;
        // Alternate categories so that no two rows merge.
        book_transaction(i % 2 ? MONEY_LAND : MONEY_OBJECTS, amount, 0, 0);
        if (i < 49) {
            EXPECT_EQ(c->statement_rows, i + 1);
        }
    }
    EXPECT_EQ(c->statement_rows, 40);
    EXPECT_EQ(+c->brought_forward, folded);
    EXPECT_EQ(row_amount(0), 11);
    EXPECT_EQ(row_amount(39), 50);
    int32_t sum = c->brought_forward;
    for (int i = 0; i < c->statement_rows; ++i)
        sum += row_amount(i);
    EXPECT_EQ(sum, local->balance);
    EXPECT_EQ(+local->balance, 50 * 51 / 2);
}

TEST_F(BookTransactionTest, OtherPlayersKeepNoBooks)
{
    level_tables().start_cash = 100000;
    Rodadezi* other = book_transaction(MONEY_LAND, -5000, 0, 2);
    EXPECT_EQ(other, rodadezi_record(2));
    EXPECT_EQ(+other->balance, -5000);
    EXPECT_EQ(c->statement_rows, 0);
    EXPECT_EQ(+c->expenses, 0);
    EXPECT_FALSE(interface_record().low_balance_advised);

    // The local player need not be player 0.
    player_state().local_player = 2;
    book_transaction(MONEY_LAND, -5000, 0, 2);
    EXPECT_EQ(c->statement_rows, 1);
    EXPECT_EQ(+rodadezi_record(2)->balance, -10000);
}

TEST_F(BookTransactionTest, BonusCodeMovesOnlyTheBalance)
{
    book_transaction(MONEY_BONUS_CODE, 1000, 0, 0);
    book_transaction(MONEY_BONUS_CODE, -1000, 0, 0);
    book_transaction(MONEY_BONUS_CODE, -1000, 0, 0);
    EXPECT_EQ(+local->balance, -1000);
    EXPECT_EQ(+c->income, 0);
    EXPECT_EQ(+c->expenses, 0);
    EXPECT_EQ(c->statement_rows, 1);
}

TEST_F(BookTransactionTest, BalanceIsCappedAboveOnly)
{
    for (uint16_t player : {0, 1}) {
        Rodadezi* r = rodadezi_record(player);
        r->balance = MAX_BALANCE - 10;
        book_transaction(MONEY_LOAN_TAKEN, 100, 0, player);
        EXPECT_EQ(+r->balance, MAX_BALANCE) << player;
        r->balance = -9000000;
        book_transaction(MONEY_LOAN_REPAID, -5000000, 0, player);
        EXPECT_EQ(+r->balance, -14000000) << player;
    }
    // Income counts the whole amount, also the part above the cap.
    EXPECT_EQ(+c->income, 100);
}

TEST_F(BookTransactionTest, WagesAndHireFeesCountAsStaffCosts)
{
    book_transaction(MONEY_WAGES, -3000, 0, 0);
    book_transaction(MONEY_HIRE_FEE, -600, 0, 0);
    book_transaction(MONEY_OBJECTS, -20, 0, 0);
    EXPECT_EQ(+c->staff_costs, 3600);
    EXPECT_EQ(+c->expenses, 3620);
}

TEST_F(BookTransactionTest, RowArgumentByCategory)
{
    level_insurers().company[1] = 0x0106;
    c->statement[0].argument = 0xEE;
    c->statement[1].argument = 0xEE;
    c->statement[2].argument = 0xEE;
    book_transaction(MONEY_PATIENT_PAYS, 200, 0x0123, 0);
    book_transaction(MONEY_INSURANCE, 300, 1, 0);
    book_transaction(MONEY_OBJECTS, -5, 9, 0);
    EXPECT_EQ(c->statement[0].argument, 0x23); // the condition's low byte
    EXPECT_EQ(c->statement[1].argument, 0x06); // the insurer's company
    EXPECT_EQ(c->statement[2].argument, 0xEE); // not written
}

TEST_F(BookTransactionTest, LowBalanceFlagFarFromTheStartingCash)
{
    level_tables().start_cash = 10000;
    struct Case {
        int32_t balance_after;
        bool flagged;
    };
    // Set when 8 x (start - balance), as an unsigned number, exceeds the start:
    // below seven eighths of it, or above it.
    const Case cases[] = {{10000, false}, {8750, false}, {8749, true}, {10001, true}, {-5, true}};
    for (const Case& k : cases) {
        interface_record().low_balance_advised = false;
        local->balance = 0;
        c->statement_rows = 0;
        book_transaction(MONEY_BONUS_CODE, k.balance_after, 0, 0);
        EXPECT_EQ(interface_record().low_balance_advised, k.flagged) << k.balance_after;
    }
    // It is never cleared here.
    book_transaction(MONEY_BONUS_CODE, 10000 - local->balance, 0, 0);
    EXPECT_TRUE(interface_record().low_balance_advised);
}

TEST_F(BookTransactionTest, BadPlayerOrRowCountChangesNothingOutside)
{
    EXPECT_EQ(book_transaction(MONEY_OBJECTS, -1, 0, 4), nullptr);
    EXPECT_EQ(c->statement_rows, 0);
    // A row count past the table (from a damaged saved game) is taken as the
    // last row, which then folds.
    c->statement_rows = 200;
    book_transaction(MONEY_OBJECTS, -1, 0, 0);
    EXPECT_EQ(c->statement_rows, 40);
}

} // namespace
