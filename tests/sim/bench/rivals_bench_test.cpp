// The rival hospitals, research and the year end in a running game: rivals
// open, hire from the hire list and take patients without putting anyone
// on the map; research gathers and spends points; a year end gives its
// trophies, awards and league tables the same way every time.
#include <cstring>
#include <vector>

#include "game/core/books.h"
#include "game/core/ticks.h"
#include "game/sim/awards.h"
#include "game/sim/computer_buckets.h"
#include "game/sim/research.h"
#include "game/sim/rivals.h"
#include "game/sim/sim_state.h"
#include "sim_bench.h"

namespace {

constexpr int SERIES_PATIENTS = 4;

struct RivalsBench : SimBench {
    static ControlBlock& books() { return *control_block(); }
    static Rodadezi& hospital(int p) { return *rodadezi_record(p); }
    // Three quick rivals placed first, a hire list and patients arriving.
    static BenchLevel rivals_level()
    {
        BenchLevel l = BenchLevel::staffed(8, 8, 4, 4);
        for (const char* line : {"#computer[2].Skill.StaffLevels.Luck.Speed.Comfort.GuessAt.Playing 2 4 2 5 5 50 1",
                                 "#computer[5].Skill.StaffLevels.Luck.Speed.Comfort.GuessAt.Playing 3 5 2 8 4 60 1",
                                 "#computer[9].Skill.StaffLevels.Luck.Speed.Comfort.GuessAt.Playing 1 3 3 3 6 40 1"})
            l.common.push_back(line);
        return l;
    }
    static int patients_owned_by(int owner)
    {
        int n = 0;
        for (int i = 1; i < MAX_THINGS; ++i) {
            const Thing* t = thing_record(i);
            n += t->kind == THING_PATIENT && t->owner == owner;
        }
        return n;
    }
};

TEST_F(RivalsBench, RivalsOpenHireAndTakePatientsWithoutPuttingAnyoneOnTheMap)
{
    start(rivals_level());
    const int personalities[] = {2, 5, 9};
    int32_t balances[MAX_PLAYERS];
    for (int p = 1; p < MAX_PLAYERS; ++p) {
        EXPECT_EQ(hospital(p).player_type, PLAYER_TYPE_COMPUTER);
        EXPECT_EQ(hospital(p).cp_personality, personalities[p - 1]) << "the marked personalities in row order";
        EXPECT_EQ(hospital(p).open, 0);
        balances[p] = hospital(p).balance;
    }
    const int applicants = hire_list().applicants;
    int hired = 0;
    // Most of January: the hire list gets no new applicants before its end.
    while (game_clock().tick < 1500) {
        frame();
        for (int p = 1; p < MAX_PLAYERS; ++p)
            ASSERT_EQ(patients_owned_by(p), 0) << "tick " << game_clock().tick;
    }
    for (int p = 1; p < MAX_PLAYERS; ++p) {
        EXPECT_EQ(hospital(p).open, 1) << "rival " << p;
        EXPECT_NE(+hospital(p).balance, balances[p]) << "rival " << p;
        hired += hospital(p).staff_employed;
        EXPECT_GE(+hospital(p).staff_per_kind[STAFF_RECEPTIONIST], 1) << "the list hires a receptionist first";
    }
    EXPECT_GE(hired, 3);
    EXPECT_LE(+hire_list().applicants, applicants - hired) << "hires leave the hire list";
    EXPECT_EQ(hospital(0).player_type, 1);
}

TEST_F(RivalsBench, ResearchersPointsAreSpentDayByDay)
{
    start();
    Rodadezi& h = hospital(0);
    for (int c = 0; c < RESEARCH_CATEGORIES; ++c)
        h.research_allocation[c] = 0;
    h.research_allocation[RESEARCH_FOCUS] = 50;
    sim_state().focus_disease = 5;
    h.research_points_waiting = 4000;
    while (game_clock().tick < TICKS_PER_DAY)
        frame();
    EXPECT_EQ(+h.research_points_waiting, 2000) << "half the day's pool to the focus";
    EXPECT_EQ(+awards_state().statistics.research_spent, 2000);
}

TEST_F(RivalsBench, ALoadedGameStartsWithEmptyBucketsAndTheRivalsGoOn)
{
    start(rivals_level());
    while (game_clock().tick < 400)
        frame();
    ASSERT_TRUE(save(3));
    computer_bucket(1, 0)->money = 12345; // what a bucket held is not saved
    ASSERT_TRUE(load(3));
    const ComputerBucket empty{};
    for (int p = 0; p < MAX_PLAYERS; ++p)
        for (int m = 0; m < COMPUTER_BUCKET_MONTHS; ++m)
            EXPECT_EQ(std::memcmp(computer_bucket(p, m), &empty, sizeof empty), 0) << p << " " << m;
    const Rodadezi rival = hospital(2);
    while (game_clock().tick < 800)
        frame();
    EXPECT_NE(std::memcmp(&rival, &hospital(2), sizeof rival), 0) << "the rival goes on after the load";
}

// The program run headless from the rivals' level: its autosave of day 28
// holds open rivals with staff and no patient of theirs, and two runs end
// alike.
TEST_F(RivalsBench, HeadlessRunsOfTheRivalsLevelAreAlike)
{
    start(rivals_level());
    int32_t balances[MAX_PLAYERS];
    for (int p = 0; p < MAX_PLAYERS; ++p)
        balances[p] = hospital(p).balance;
    ASSERT_TRUE(save(3));
    const std::filesystem::path folder = program_folder();
    const ProgramRun a = run_program(folder, {"-S", "-G3"}, 1400);
    const ProgramRun b = run_program(program_folder(), {"-S", "-G3"}, 1400);
    ASSERT_EQ(a.exit_code, 0) << a.output;
    ASSERT_EQ(a.hash.size(), 8u) << a.output;
    EXPECT_EQ(a.hash, b.hash);
    const std::vector<uint8_t> autosave = program_file(folder, "save/BENCH.h8");
    ASSERT_EQ(autosave.size(), SAVED_GAME_SIZE);
    for (int p = 1; p < MAX_PLAYERS; ++p) {
        Rodadezi h;
        std::memcpy(&h, autosave.data() + in_region(ROW_RODADEZI, sizeof h * static_cast<size_t>(p)), sizeof h);
        EXPECT_EQ(h.player_type, PLAYER_TYPE_COMPUTER);
        EXPECT_EQ(h.open, 1) << "rival " << p;
        EXPECT_GT(+h.staff_employed, 0) << "rival " << p;
        EXPECT_NE(+h.balance, balances[p]) << "rival " << p;
    }
    for (int i = 1; i < MAX_THINGS; ++i) {
        Thing t;
        std::memcpy(&t, autosave.data() + in_region(ROW_THING, sizeof t * static_cast<size_t>(i)), sizeof t);
        if (t.kind == THING_PATIENT)
            EXPECT_EQ(+t.owner, 0) << "thing " << i;
    }
}

TEST_F(RivalsBench, TheAwardsPutAHeldPersonBackWhereHeWasPickedUp)
{
    start(BenchLevel::staffed(0, 1, 0, 0));
    without_rivals();
    const uint16_t doctor = hire(0, STAFF_DOCTOR, start_cell(0));
    ASSERT_NE(doctor, 0);
    const uint16_t cell = thing_cell(*thing_record(doctor));
    post(0, CMD_PICK_UP_STAFF, doctor);
    frame();
    ASSERT_EQ(+hospital(0).held_thing, doctor);
    open_awards_screen();
    EXPECT_EQ(+hospital(0).held_thing, 0);
    EXPECT_NE(thing_record(doctor)->state, STAFF_STATE_CARRIED);
    EXPECT_EQ(thing_cell(*thing_record(doctor)), cell);
}

// The year end on the bench's level: its trophies, awards and tables, and
// what two runs give.
struct YearEnd {
    AwardRows rows;
    LeagueTables tables;
};

TEST_F(RivalsBench, AYearEndGivesItsAwardsTheSameWayEveryTime)
{
    auto year_end = [this] {
        start(BenchLevel::with_level_lines({"#awards_trophies.CansofCoke.CansofCokeBonus 3 1500",
                                            "#awards_trophies.Reputation.TrophyReputationBonus 400 2000"}));
        // A year's graph and drinks as the census and the drinks machine
        // would have left them.
        for (int m = 0; m < 12; ++m) {
            books().graphs[SERIES_PATIENTS][0][m] = 4;
            books().graphs[7][0][m] = 500;
        }
        awards_state().statistics.drinks_sold = 10;
        hospital(0).patients = 48;
        hospital(0).cures = 20;
        books().month = 11;
        books().day = 31;
        const int32_t balance = hospital(0).balance;
        while (books().month != 0)
            frame();
        EXPECT_EQ(+books().year, 1);
        EXPECT_GE(hospital(0).balance - balance, 1500 + 2000) << "two trophies paid";
        YearEnd y{award_rows(), league_tables()};
        return y;
    };
    const YearEnd first = year_end();
    ASSERT_GE(first.rows.trophy_count, 2);
    bool drinks = false;
    for (int i = 0; i < first.rows.trophy_count; ++i)
        drinks = drinks || first.rows.trophies[i].kind == 8;
    EXPECT_TRUE(drinks);
    EXPECT_EQ(+awards_state().statistics.drinks_sold, 0) << "the year's statistics are cleared";
    for (int t = 0; t < LEAGUE_TABLES; ++t)
        for (int i = 0; i + 1 < LEAGUE_ENTRIES; ++i) {
            const uint32_t a = league_value(first.tables.entries[t][i]);
            const uint32_t b = league_value(first.tables.entries[t][i + 1]);
            EXPECT_TRUE(t == LEAGUE_DEATHS ? a <= b : a >= b) << "table " << t << " entry " << i;
        }
    const YearEnd second = year_end();
    EXPECT_EQ(std::memcmp(&first.rows, &second.rows, sizeof first.rows), 0);
    EXPECT_EQ(std::memcmp(&first.tables, &second.tables, sizeof first.tables), 0);
}

} // namespace
