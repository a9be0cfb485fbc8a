// The calendar through the real frame path: when months and years end, what
// the month and year ends book and copy, the emergency's countdown and
// settlement, the quarterly win, the census's yearly arrays, and the same
// game after a save and load or in a headless run of the program.
#include <algorithm>
#include <cstring>
#include <vector>

#include "game/core/books.h"
#include "game/core/ticks.h"
#include "game/files/save_game.h"
#include "game/sim/awards.h"
#include "game/sim/calendar.h"
#include "game/sim/census.h"
#include "game/sim/outcome.h"
#include "game/sim/sim_state.h"
#include "game/world/player_calls.h"
#include "sim_bench.h"

namespace {

struct Calendar : SimBench {
    static ControlBlock& books() { return *control_block(); }
    static Rodadezi& hospital(int p = 0) { return *rodadezi_record(p); }
    void run_to_tick(uint32_t tick)
    {
        while (game_clock().tick < tick)
            frame();
    }
    // The statement row of a category, or null.
    static const BankStatementRow* row_of(uint8_t category)
    {
        const ControlBlock& c = books();
        for (int i = 0; i < c.statement_rows; ++i)
            if (c.statement[i].category == category)
                return &c.statement[i];
        return nullptr;
    }
};

// The calendar steps the clock runs, as they are called.
struct Steps {
    static inline std::vector<std::string> called;
    static inline uint16_t month_index_before_month_end = 0;
    static inline uint16_t month_index_after_month_end = 0;
};

void watch_steps()
{
    Steps::called.clear();
    CalendarSteps& s = calendar_steps();
    s.half_day_update = [] { half_day_update(); };
    s.new_day = [] {
        Steps::called.push_back("day");
        new_day();
    };
    s.end_of_month = [] {
        Steps::called.push_back("month");
        Steps::month_index_before_month_end = sim_state().month_index;
        end_of_month();
        Steps::month_index_after_month_end = sim_state().month_index;
    };
    s.end_of_year = [] {
        Steps::called.push_back("year");
        end_of_year();
    };
    s.check_level_won = [] {
        Steps::called.push_back("quarter");
        check_level_won();
    };
}

TEST_F(Calendar, MonthsEndOnTheDayStepAfterTheirLength)
{
    start();
    struct When {
        uint32_t tick;
        int month, day;
        uint16_t month_index;
    };
    const When table[] = {
        {1549, 0, 31, 0}, {1550, 1, 1, 1},     {2949, 1, 28, 1},  {2950, 2, 1, 2},
        {4500, 3, 1, 3},  {18249, 11, 31, 11}, {18250, 0, 1, 12},
    };
    for (const When& w : table) {
        run_to_tick(w.tick);
        SCOPED_TRACE(w.tick);
        EXPECT_EQ(+books().month, +w.month);
        EXPECT_EQ(+books().day, +w.day);
        EXPECT_EQ(+sim_state().month_index, +w.month_index);
    }
    EXPECT_EQ(+books().year, 1);
    calendar_steps_reset();
}

TEST_F(Calendar, TheSkipCommandsEndTheMonthAndTheYearSoon)
{
    start();
    watch_steps();
    post(0, CMD_SKIP_TO_MONTH_END);
    run(1);
    EXPECT_EQ(+books().day, 30);
    run_to_tick(99);
    EXPECT_EQ(+books().month, 0) << "the first day step";
    EXPECT_EQ(+books().day, 31);
    run_to_tick(100);
    EXPECT_EQ(+books().month, 1) << "the second ends the month";
    EXPECT_EQ(+books().day, 1);

    // The twelfth month end: the month end, then the year end, no quarter.
    books().year = 999;
    post(0, CMD_SKIP_TO_YEAR_END);
    run(1);
    EXPECT_EQ(+books().month, 11);
    EXPECT_EQ(+books().day, 29);
    EXPECT_EQ(+sim_state().month_index, 999 * 12 + 11) << "the month index follows the date";
    Steps::called.clear();
    run_to_tick(250);
    EXPECT_EQ((std::vector<std::string>{"day", "day", "day", "month", "year"}), Steps::called);
    EXPECT_EQ(+books().year, 0) << "999 is followed by 0";
    EXPECT_EQ(+books().month, 0);
    EXPECT_EQ(+books().day, 1);
    // The arrival rate saw month 11, the hire list the next year's month 0
    // (the year still 999 then).
    EXPECT_EQ(Steps::month_index_before_month_end, 999 * 12 + 11);
    EXPECT_EQ(Steps::month_index_after_month_end, 999 * 12 + 12);
    EXPECT_EQ(+sim_state().month_index, 0);

    // The quarter's check comes after the third month end.
    post(0, CMD_SKIP_TO_MONTH_END);
    run_to_tick(500);
    post(0, CMD_SKIP_TO_MONTH_END);
    run_to_tick(700);
    Steps::called.clear();
    post(0, CMD_SKIP_TO_MONTH_END);
    run_to_tick(800);
    EXPECT_EQ(+books().month, 3);
    EXPECT_EQ((std::vector<std::string>{"day", "day", "month", "quarter"}), Steps::called);
    calendar_steps_reset();
}

TEST_F(Calendar, TheMonthEndBooksOnItsLastDayAndMovesTheGraphs)
{
    start();
    Rodadezi& h = hospital();
    h.radiators_bought = 8;
    h.drinks_takings = 120;
    h.insurance_owed[1][0] = 70;
    h.insurance_owed[1][1] = 5; // next month's stays
    h.arrivals_this_month = 0;
    hospital(1).arrivals_this_month = 0;
    books().graphs[1][2][11] = 33;
    run_to_tick(1550);
    const BankStatementRow* heating = row_of(MONEY_HEATING);
    ASSERT_NE(heating, nullptr);
    EXPECT_EQ(+heating->amount, -300); // 8 x 5 x 750 / 100
    EXPECT_EQ(+heating->day, 31);
    EXPECT_EQ(+heating->month, 0);
    const BankStatementRow* drinks = row_of(MONEY_DRINK_SALES);
    ASSERT_NE(drinks, nullptr);
    EXPECT_EQ(+drinks->amount, 120);
    EXPECT_EQ(+drinks->day, 31);
    EXPECT_EQ(+h.drinks_takings, 0);
    const BankStatementRow* insurance = row_of(MONEY_INSURANCE);
    ASSERT_NE(insurance, nullptr);
    EXPECT_EQ(+insurance->amount, 70);
    EXPECT_EQ(+h.insurance_owed[1][0], 0);
    EXPECT_EQ(+h.insurance_owed[1][1], 5);
    EXPECT_EQ(+h.market_share, 0) << "no arrivals: no share";
    // The graphs moved one month on: January's income is the newest, the
    // month's totals start again.
    EXPECT_EQ(+books().graphs[1][2][10], 33);
    EXPECT_EQ(+books().graphs[1][0][11], 190);
    EXPECT_EQ(+books().graphs[3][0][11], +h.balance);
    EXPECT_EQ(+books().income, 0);
    EXPECT_EQ(+books().expenses, 0);
}

TEST_F(Calendar, MarketSharesFollowTheMonthsArrivals)
{
    start(BenchLevel::hospitals(2));
    hospital(0).arrivals_this_month = 3;
    hospital(1).arrivals_this_month = 1;
    books().day = 31;
    run_to_tick(50);
    EXPECT_EQ(+books().month, 1);
    EXPECT_EQ(+hospital(0).market_share, 75);
    EXPECT_EQ(+hospital(1).market_share, 25);
    EXPECT_EQ(+hospital(0).arrivals_this_month, 0);
}

TEST_F(Calendar, TheYearEndCopiesTheYearsStart)
{
    start(BenchLevel::hospitals(2));
    hospital(0).balance = 61000;
    hospital(0).patients = 12;
    hospital(1).balance = 7000;
    hospital(0).cures = 9;
    for (int m = 0; m < 12; ++m)
        books().graphs[1][0][m] = 100;
    books().month = 11;
    books().day = 31;
    run_to_tick(50);
    EXPECT_EQ(+books().year, 1);
    EXPECT_EQ(+books().statement_rows, 0) << "the statement starts empty";
    EXPECT_EQ(+hospital(0).balance_year_start, +hospital(0).balance);
    EXPECT_EQ(+hospital(1).balance_year_start, +hospital(1).balance);
    EXPECT_EQ(+hospital(0).patients_year_start, 12);
    EXPECT_EQ(+books().brought_forward, +hospital(0).balance);
    EXPECT_EQ(+books().cures_year_start, 9);
    EXPECT_EQ(+books().reputation_year_start, +hospital(0).reputation);
    // January of the old year left the graph at the month end: eleven
    // hundreds and the December's income.
    EXPECT_EQ(+books().income_last_year, 1100 + books().graphs[1][0][11]);
}

TEST_F(Calendar, TheYearEndGrowsTheScore)
{
    start(BenchLevel::with_level_lines({"#win_criteria[0].Criteria.MaxMin.Value.Bound.Group 1 1 1000 0 1"}));
    hospital().score = 10000;
    hospital().score_at_level_start = 10000;
    books().month = 11;
    books().day = 31;
    run_to_tick(50);
    EXPECT_EQ(+hospital().win_progress, 50);
    EXPECT_EQ(+hospital().score, 10500);
}

TEST_F(Calendar, EmergenciesCountDownAndSettle)
{
    start();
    Rodadezi& h = hospital();
    h.emergency_time_left = 1;
    h.emergency_state = 3;
    run_to_tick(25);
    EXPECT_EQ(+h.emergency_time_left, 0);
    EXPECT_EQ(+h.emergency_state, 2) << "time up";

    struct Case {
        const char* what;
        uint8_t inside, saved, total, percent;
        int8_t state;
        int32_t paid;
        int calls;
        // The year's emergencies for the awards so far and their average
        // share saved.
        int emergencies;
        int32_t score;
    };
    const Case cases[] = {
        {"won", 0, 3, 4, 75, 1, 300, 1, 1, 75},
        {"lost", 0, 2, 4, 75, 1, 0, 1, 2, 62},
        {"a patient still inside", 1, 4, 4, 75, 2, 0, 0, 2, 62},
        {"no patients at all", 0, 0, 0, 0, 1, 0, 1, 3, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.emergency_state = 2;
        h.emergency_time_left = 0;
        h.emergency_inside = c.inside;
        h.emergency_saved = c.saved;
        h.emergency_total = c.total;
        h.emergency_win_percent = c.percent;
        h.emergency_bonus = 100;
        const int32_t balance = h.balance;
        const int calls = count_player_calls(5, 1, 0);
        // The census of the day counts the patients inside afresh: keep
        // the case's count by settling before it.
        new_day();
        EXPECT_EQ(+h.emergency_state, +c.state);
        EXPECT_EQ(+h.balance - balance, +c.paid);
        EXPECT_EQ(count_player_calls(5, 1, 0) - calls, +c.calls);
        EXPECT_EQ(+awards_state().statistics.emergencies, c.emergencies);
        EXPECT_EQ(+awards_state().statistics.emergency_score, c.score);
    }
}

TEST_F(Calendar, AQuarterWinsWhenTheWinningRowsAreMet)
{
    start(BenchLevel::with_level_lines(
        {"#win_criteria[0].Criteria.MaxMin.Value.Bound.Group 2 1 40000 0 1", "#towns[1].StartCash 50000"}));
    run_to_tick(4499);
    EXPECT_EQ(+level_outcome().outcome, LEVEL_UNDECIDED);
    EXPECT_EQ(+main_loop_state().mode, MODE_GAME);
    run_to_tick(4500);
    EXPECT_EQ(+hospital().win_progress, 100);
    EXPECT_EQ(+main_loop_state().level_end_state, LEVEL_END_WON);
    EXPECT_EQ(+level_outcome().outcome, LEVEL_WON);
    EXPECT_EQ(+main_loop_state().mode, MODE_WIN_WAIT);
    EXPECT_GE(+level_outcome().win_bonus, 10500);
    EXPECT_LE(+level_outcome().win_bonus, 10900);
}

TEST_F(Calendar, Level12IsDecidedAtTheYearEndOnly)
{
    start(BenchLevel::with_level_lines({"#win_criteria[0].Criteria.MaxMin.Value.Bound.Group 2 1 40000 0 1"}));
    hospital().level = 12;
    watch_steps();
    for (int quarter = 0; quarter < 12; ++quarter) {
        post(0, CMD_SKIP_TO_MONTH_END);
        run(100);
    }
    EXPECT_EQ(+books().year, 1);
    EXPECT_EQ(std::count(Steps::called.begin(), Steps::called.end(), "quarter"), 3);
    EXPECT_EQ(+level_outcome().outcome, LEVEL_UNDECIDED);
    EXPECT_EQ(+main_loop_state().mode, MODE_GAME);
    run(32);               // a census
    check_level_outcome(); // as the end-of-level sequence runs it
    EXPECT_EQ(+level_outcome().outcome, LEVEL_WON);
    EXPECT_EQ(+main_loop_state().level_end_state, LEVEL_END_WON);
    calendar_steps_reset();
}

TEST_F(Calendar, TheMonthEndWritesTheYearlyArraysSlot)
{
    start();
    run_to_tick(1550);
    const YearlyArrays& y = awards_state().yearly;
    EXPECT_EQ(+y.waiting_time[1], +static_cast<uint32_t>(level_tables().gbv.LeaveMax) * 256) << "few patients";
    awards_state().yearly.machines[1] = 4; // a value to keep
    ASSERT_TRUE(save(3));
    awards_state().yearly.machines[1] = 0;
    ASSERT_TRUE(load(3));
    EXPECT_EQ(+awards_state().yearly.machines[1], 4u);
}

TEST_F(Calendar, ALevelStartClearsTheCensusBlock)
{
    std::memset(&census_stats(), 0xA5, sizeof(CensusStats));
    start();
    const auto* bytes = reinterpret_cast<const uint8_t*>(&census_stats());
    for (size_t i = 0; i < sizeof(CensusStats); ++i)
        ASSERT_EQ(bytes[i], 0) << i;
}

// A save and load at a frame boundary just before a month end and before a
// year end changes nothing that follows.
TEST_F(Calendar, ASaveAndLoadBeforeTheMonthAndYearEndsChangesNothing)
{
    start();
    books().month = 11;
    books().day = 30;
    run_to_tick(40);
    ASSERT_TRUE(save(4));
    run_to_tick(120);
    const std::vector<uint8_t> straight = saved_image();
    EXPECT_EQ(+books().year, 1);
    ASSERT_TRUE(load(4));
    ASSERT_TRUE(save(5));
    ASSERT_TRUE(load(5));
    run_to_tick(120);
    EXPECT_EQ(saved_image(), straight);
}

// The machines of a network game pass a month end and a year end alike.
TEST_F(Calendar, MachinesPassTheMonthAndYearEndsAlike)
{
    start(BenchLevel::hospitals(3));
    books().month = 11;
    books().day = 30;
    hospital(1).arrivals_this_month = 2;
    hospital(2).radiators_bought = 4;
    start_machines(3);
    run_machines(120, [](int, int) { return CommandRecord{}; });
    expect_machines_alike();
    machine_state(2, [] {
        EXPECT_EQ(+books().year, 1);
        EXPECT_EQ(+books().month, 0);
        EXPECT_EQ(+hospital(1).market_share, 100);
    });
}

// From outside: the program run headless from a save of the level start
// writes February's day-28 autosave with the January month end's bills.
TEST_F(Calendar, TheProgramsFebruaryAutosaveHoldsTheMonthEnd)
{
    start();
    hospital().radiators_bought = 8;
    ASSERT_TRUE(save(3));
    const std::filesystem::path folder = program_folder();
    const ProgramRun r = run_program(folder, {"-S", "-G3"}, 2950);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const std::vector<uint8_t> autosave = program_file(folder, "save/BENCH.h8");
    ASSERT_EQ(autosave.size(), SAVED_GAME_SIZE);
    ControlBlock c;
    std::memcpy(&c, autosave.data() + in_region(ROW_CONTROL, 0), sizeof c);
    EXPECT_EQ(+c.month, 1);
    EXPECT_EQ(+c.day, 28);
    uint32_t tick = 0;
    std::memcpy(&tick, autosave.data() + in_region(ROW_TICK, 0), sizeof tick);
    EXPECT_EQ(tick, 2900u);
    bool heating = false;
    for (int i = 0; i < c.statement_rows; ++i)
        if (c.statement[i].category == MONEY_HEATING) {
            heating = true;
            EXPECT_EQ(+c.statement[i].amount, -300);
            EXPECT_EQ(+c.statement[i].day, 31);
            EXPECT_EQ(+c.statement[i].month, 0);
        }
    EXPECT_TRUE(heating);
}

// Two headless runs of a year from the same save end in the same state.
TEST_F(Calendar, TwoRunsOfAYearAreAlike)
{
    start();
    ASSERT_TRUE(save(3));
    const ProgramRun a = run_program(program_folder(), {"-S", "-G3"}, 18300);
    const ProgramRun b = run_program(program_folder(), {"-S", "-G3"}, 18300);
    ASSERT_EQ(a.exit_code, 0) << a.output;
    ASSERT_EQ(a.hash.size(), 8u) << a.output;
    EXPECT_EQ(a.hash, b.hash);
}

} // namespace
