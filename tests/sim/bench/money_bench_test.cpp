// Money through the real paths: the charge commands, the dialogs that
// refresh the hospital value, the level's settings files as the tables
// take them, and the insurers across a save and a load.
#include <cstring>

#include "game/sim/charges.h"
#include "game/sim/level_tables.h"
#include "game/sim/money.h"
#include "game/sim/saved_words.h"
#include "sim_bench.h"

namespace {

constexpr int MONEY_CONDITION = 11; // StartPrice 900

using MoneyBench = SimBench;

TEST_F(MoneyBench, ChargeCommandsMoveThePriceFactorWithinItsRange)
{
    start();
    Rodadezi& h = *rodadezi_record(0);
    ASSERT_EQ(+h.diseases[MONEY_CONDITION].price_factor, FULL_PRICE);
    struct Step {
        uint8_t code;
        uint16_t percent;
        int32_t factor;
    };
    const Step steps[] = {
        {CMD_RAISE_CHARGE, 5, 10500},   {CMD_RAISE_CHARGE, 10, 11500}, {CMD_LOWER_CHARGE, 1, 11400},
        {CMD_RAISE_CHARGE, 255, 20000}, {CMD_RAISE_CHARGE, 1, 20000},  {CMD_LOWER_CHARGE, 255, 5000},
        {CMD_LOWER_CHARGE, 10, 5000},   {CMD_RAISE_CHARGE, 2, 5200},
    };
    for (const Step& s : steps) {
        post(0, s.code, s.percent, MONEY_CONDITION);
        run(1);
        EXPECT_EQ(+h.diseases[MONEY_CONDITION].price_factor, s.factor) << int(s.code) << " " << s.percent;
        // The charge follows the factor of the value (900 at reputation 500).
        EXPECT_EQ(+h.diseases[MONEY_CONDITION].charge, s.factor * disease_value(MONEY_CONDITION, 0) / FULL_PRICE);
    }
    // A condition past the table, as a replay or a peer may send it.
    const Rodadezi before = h;
    post(0, CMD_RAISE_CHARGE, 5, DISEASE_COUNT);
    run(1);
    EXPECT_EQ(std::memcmp(&before.diseases, &h.diseases, sizeof h.diseases), 0);
}

TEST_F(MoneyBench, OpeningTheBankManagerOrTheStatusReportRefreshesTheValue)
{
    start();
    struct Case {
        uint16_t dialog;
        bool refreshed;
    };
    const Case cases[] = {{0, false}, {1, false}, {6, true}, {7, true}, {13, false}};
    for (const Case& k : cases) {
        main_loop_state().mode = MODE_GAME;
        Rodadezi& h = *rodadezi_record(0);
        h.hospital_value = -1;
        h.rating = -1;
        h.diseases[1].charge = 1; // every dialog recomputes the charges
        post(0, CMD_OPEN_DIALOG, k.dialog);
        frame();
        EXPECT_EQ(+h.diseases[1].charge, disease_value(1, 0)) << k.dialog;
        if (!k.refreshed) {
            EXPECT_EQ(+h.hospital_value, -1) << k.dialog;
            continue;
        }
        const int32_t value = h.hospital_value;
        EXPECT_GT(value, 0) << k.dialog;
        EXPECT_EQ(+h.rating, value / 3 + 10000) << k.dialog;
        compute_rodadezi_value(0);
        EXPECT_EQ(+h.hospital_value, value) << k.dialog;
    }
}

TEST_F(MoneyBench, TheLevelsFileWinsOverTheCommonFile)
{
    start({.common = {"#gbv.LeaveMax 300", "#towns[1].InterestRate 600", "#expertise[11].StartPrice 1200",
                      "#staff[1].MinSalary 99"},
           .level = {"#gbv.LeaveMax 250", "#expertise[11].StartPrice 70000", "#towns[11].StartCash 123",
                     "#towns[12].StartCash 1"}});
    const LevelTables& t = level_tables();
    EXPECT_EQ(+t.gbv.LeaveMax, 250);
    EXPECT_EQ(+t.towns[1].InterestRate, 600);
    EXPECT_EQ(+t.staff[1].MinSalary, 99);
    // A StartPrice past its field is held at the field's largest.
    EXPECT_EQ(+t.expertise[MONEY_CONDITION].StartPrice, 65535);
    // The keys reach rows 0 to 11: row 12 keeps the program's value.
    EXPECT_EQ(+t.towns[11].StartCash, 123u);
    EXPECT_EQ(+t.towns[12].StartCash, 50110u);
    // No key sets a level's kind: 13 and 14 stay rat hunts, 5 a staff level.
    EXPECT_EQ(t.towns[13].level_kind, LEVEL_KIND_RAT_HUNT);
    EXPECT_EQ(t.towns[14].level_kind, LEVEL_KIND_RAT_HUNT);
    EXPECT_EQ(t.towns[5].level_kind, LEVEL_KIND_STAFF);
    // The hospital starts from the level's values.
    EXPECT_EQ(+rodadezi_record(0)->diseases[MONEY_CONDITION].charge, 65535);
}

TEST_F(MoneyBench, ALoadedGameBillsTheSameInsurers)
{
    start();
    level_insurers() = LevelInsurers{{3, 7, 5}};
    ASSERT_TRUE(save(3));
    level_insurers() = LevelInsurers{{1, 2, 4}};
    level_tables().start_cash = 0;
    ASSERT_TRUE(load(3));
    ControlBlock& c = *control_block();
    c.statement_rows = 0;
    for (uint16_t insurer = 0; insurer < LEVEL_INSURERS; ++insurer) {
        c.day = static_cast<uint8_t>(1 + insurer); // a row each
        book_transaction(MONEY_INSURANCE, 100, insurer, 0);
    }
    ASSERT_EQ(c.statement_rows, 3);
    EXPECT_EQ(c.statement[0].argument, 3);
    EXPECT_EQ(c.statement[1].argument, 7);
    EXPECT_EQ(c.statement[2].argument, 5);
    // The books weigh the balance against the loaded level's starting cash.
    EXPECT_EQ(+level_tables().start_cash, static_cast<int32_t>(level_tables().towns[1].StartCash));
}

} // namespace
