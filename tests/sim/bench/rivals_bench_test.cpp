// The rival hospitals, research and the year end in a running game: rivals
// open, hire from the hire list and take patients without putting anyone
// on the map; research gathers and spends points; a year end gives its
// trophies, awards and league tables the same way every time; eleven months
// of the sample level; a save and load in December.
#include <cstring>
#include <vector>

#include "game/core/books.h"
#include "game/core/ticks.h"
#include "game/sim/awards.h"
#include "game/sim/computer_buckets.h"
#include "game/sim/disasters.h"
#include "game/sim/research.h"
#include "game/sim/rivals.h"
#include "game/sim/sim_state.h"
#include "game/world/object_types.h"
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

TEST_F(RivalsBench, ALoadedGameKeepsTheRivalsBucketsAndTheRivalsGoOn)
{
    start(rivals_level());
    const auto buckets = [] {
        const auto* b = reinterpret_cast<const uint8_t*>(computer_bucket(0, 0));
        return std::vector<uint8_t>(b, b + sizeof(ComputerBucket) * COMPUTER_BUCKET_MONTHS * MAX_PLAYERS);
    };
    while (game_clock().tick < 400)
        frame();
    // What a rival took since its last booking, as its patients put it there.
    computer_bucket(2, (sim_state().month_index + 1) % COMPUTER_BUCKET_MONTHS)->money += 640;
    computer_bucket(2, (sim_state().month_index + 1) % COMPUTER_BUCKET_MONTHS)->patients += 2;
    const std::vector<uint8_t> held = buckets();
    ASSERT_TRUE(save(3));
    computer_bucket(1, 0)->money = 12345;
    ASSERT_TRUE(load(3));
    EXPECT_EQ(buckets(), held);
    const Rodadezi rival = hospital(2);
    const uint32_t loaded = game_clock().tick;
    while (game_clock().tick < loaded + 400)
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
        if (t.kind == THING_PATIENT) {
            EXPECT_EQ(+t.owner, 0) << "thing " << i;
        }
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
struct YearEndTables {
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
        YearEndTables y{award_rows(), league_tables()};
        return y;
    };
    const YearEndTables first = year_end();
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
    const YearEndTables second = year_end();
    EXPECT_EQ(std::memcmp(&first.rows, &second.rows, sizeof first.rows), 0);
    EXPECT_EQ(std::memcmp(&first.tables, &second.tables, sizeof first.tables), 0);
}

// Eleven months of the sample data set's first level as it ships, with no
// one playing: checked at every month end, the rivals open, hire from the
// hire list and change their books and names without ever putting a patient
// on the map; objects come with their months; the year's statistics gather
// only what happened; and a second run from the start ends alike.
TEST_F(RivalsBench, ElevenMonthsOfTheSampleLevelKeepRivalsResearchAndAwardsInOrder)
{
    const auto eleven_months = [this](std::vector<uint8_t>& image) {
        constexpr int MONTHS = 11;
        // A single-player game draws its insurers from the clock: both runs
        // start at the same reading.
        restart_clock();
        start_sample(1);
        Rodadezi start[MAX_PLAYERS];
        for (int p = 0; p < MAX_PLAYERS; ++p)
            start[p] = hospital(p);
        for (int p = 1; p < MAX_PLAYERS; ++p)
            EXPECT_EQ(hospital(p).player_type, PLAYER_TYPE_COMPUTER) << "rival " << p;
        int month = books().month;
        int ends = 0;
        while (ends < MONTHS) {
            frame();
            for (int i = 1; i < MAX_THINGS; ++i) {
                const Thing* t = thing_record(i);
                if (t->kind == THING_PATIENT) {
                    ASSERT_EQ(+t->owner, 0) << "thing " << i << " at tick " << game_clock().tick;
                }
            }
            if (books().month == month)
                continue;
            month = books().month;
            ++ends;
            const uint16_t index = sim_state().month_index;
            EXPECT_EQ(+index, ends) << "the month index follows the calendar";
            for (int p = 0; p < MAX_PLAYERS; ++p) {
                const Rodadezi& h = hospital(p);
                EXPECT_GE(+h.reputation, 0) << p;
                EXPECT_LE(+h.reputation, 1000) << p;
                int counted = 0;
                for (int k = 0; k < 4; ++k)
                    counted += h.staff_per_kind[k];
                EXPECT_LE(counted, +h.staff_employed) << p;
                EXPECT_TRUE(research_allocations_valid(h)) << p;
                EXPECT_GE(+h.research_points_waiting, 0) << p;
                // What the level brings by its month has come.
                for (int kind = 0; kind < OBJECT_KIND_COUNT; ++kind) {
                    const RodadeziObjectKind& k = h.object_kinds[kind];
                    if (k.available_month > 0 && k.available_month <= index && object_available_for_level(kind)) {
                        EXPECT_EQ(+k.available, 1) << p << " " << kind;
                    }
                }
            }
            // The year's statistics hold only what happened: no one shot,
            // researched or blew anything up.
            const YearlyStatistics& y = awards_state().statistics;
            EXPECT_EQ(+y.shots_fired, 0);
            EXPECT_EQ(+y.rats_shot, 0);
            EXPECT_EQ(+y.research_gathered, 0);
            EXPECT_EQ(+y.machine_exploded, 0);
        }
        for (int p = 1; p < MAX_PLAYERS; ++p) {
            const Rodadezi& h = hospital(p);
            EXPECT_EQ(h.open, 1) << "rival " << p;
            EXPECT_GT(+h.staff_employed, 0) << "rival " << p;
            EXPECT_NE(+h.balance, +start[p].balance) << "rival " << p;
            EXPECT_NE(+h.reputation, +start[p].reputation) << "rival " << p;
        }
        EXPECT_EQ(books().month, MONTHS);
        // The level's quake came and went within the months.
        EXPECT_TRUE(disaster_state().rows_used & 1);
        EXPECT_EQ(+disaster_state().phase, DISASTER_WAITING);
        EXPECT_EQ(+sim_state().last_quake_strength, QUAKE_STRONG_STRENGTH);
        EXPECT_EQ(+sim_state().quake_strength, 0);
        image = saved_image();
    };
    std::vector<uint8_t> first;
    eleven_months(first);
    std::vector<uint8_t> second;
    eleven_months(second);
    EXPECT_TRUE(second == first) << "a second run ends alike";
}

// The same months from outside: the program plays the sample level headless
// at its highest speed past November's end; its autosave then holds the
// rivals open with staff and their balances and names moved, and no patient
// of theirs among its things; two runs print one state hash.
TEST_F(RivalsBench, TheProgramPlaysElevenMonthsOfTheSampleLevelAlikeAndItsAutosaveHoldsTheRivals)
{
    start_sample(1);
    Rodadezi start[MAX_PLAYERS];
    for (int p = 0; p < MAX_PLAYERS; ++p)
        start[p] = hospital(p);
    const std::string script = std::string(CLOSE_BRIEFING) + "2500 press 5\n+100 release 5\n";
    constexpr int FRAMES = 17000; // November ends at tick 16,700
    const std::filesystem::path folder = sample_data_folder();
    const ProgramRun a = run_program(folder, {"-L1"}, FRAMES, script, "FULL");
    const ProgramRun b = run_program(sample_data_folder(), {"-L1"}, FRAMES, script, "FULL");
    ASSERT_EQ(a.exit_code, 0) << a.output;
    ASSERT_EQ(a.hash.size(), 8u) << a.output;
    EXPECT_EQ(a.hash, b.hash);
    const std::vector<uint8_t> autosave = program_file(folder, std::string("save/") + PLAYER_NAME + ".h8");
    ASSERT_EQ(autosave.size(), SAVED_GAME_SIZE);
    ControlBlock books_saved;
    std::memcpy(&books_saved, autosave.data() + in_region(ROW_CONTROL, 0), sizeof books_saved);
    EXPECT_EQ(books_saved.month, 11) << "saved at November's end";
    for (int p = 1; p < MAX_PLAYERS; ++p) {
        Rodadezi h;
        std::memcpy(&h, autosave.data() + in_region(ROW_RODADEZI, sizeof h * static_cast<size_t>(p)), sizeof h);
        EXPECT_EQ(h.player_type, PLAYER_TYPE_COMPUTER) << "rival " << p;
        EXPECT_EQ(h.open, 1) << "rival " << p;
        EXPECT_GT(+h.staff_employed, 0) << "rival " << p;
        EXPECT_NE(+h.balance, +start[p].balance) << "rival " << p;
        EXPECT_NE(+h.reputation, +start[p].reputation) << "rival " << p;
    }
    for (int i = 1; i < MAX_THINGS; ++i) {
        Thing t;
        std::memcpy(&t, autosave.data() + in_region(ROW_THING, sizeof t * static_cast<size_t>(i)), sizeof t);
        if (t.kind == THING_PATIENT) {
            EXPECT_EQ(+t.owner, 0) << "thing " << i;
        }
    }
}

// A save in December with research under way, a rival's task list filled
// and the year end ahead, taken at a frame where the rivals' buckets (which
// a save does not hold) are empty, and loaded again: the same frames on
// through the year end into January give the same saved game and state
// hash as the run without the save and load.
TEST_F(RivalsBench, ASaveAndLoadInDecemberRunsThroughTheYearEndAsTheUnbrokenRun)
{
    start(rivals_level());
    while (books().month != 11)
        frame();
    Rodadezi& h = hospital(0);
    for (int c = 0; c < RESEARCH_CATEGORIES; ++c)
        h.research_allocation[c] = 0;
    h.research_allocation[RESEARCH_FOCUS] = 50;
    sim_state().focus_disease = 5;
    h.research_points_waiting = 4000;
    bool tasks = false;
    for (int p = 1; p < MAX_PLAYERS; ++p)
        for (int i = 0; i < COMPUTER_TASKS; ++i)
            tasks = tasks || hospital(p).cp_tasks[i][0] != 0;
    if (!tasks)
        add_computer_task(OP_LOAN, 1, 1, 2);
    const auto buckets_empty = [] {
        const ComputerBucket empty{};
        for (int p = 0; p < MAX_PLAYERS; ++p)
            for (int m = 0; m < COMPUTER_BUCKET_MONTHS; ++m)
                if (std::memcmp(computer_bucket(p, m), &empty, sizeof empty) != 0)
                    return false;
        return true;
    };
    int waited = 0;
    while (!buckets_empty() && waited++ < 1000)
        frame();
    ASSERT_TRUE(buckets_empty());
    ASSERT_EQ(books().month, 11);
    ASSERT_GT(+h.research_points_waiting, 0) << "research under way";

    Machine kept;
    kept.take();
    int frames = 0;
    while (!(books().month == 0 && books().day >= 10)) {
        frame();
        ++frames;
    }
    ASSERT_EQ(+books().year, 1) << "past the year end";
    const std::vector<uint8_t> straight = saved_image();
    const uint32_t hash = state_hash();

    kept.load();
    ASSERT_TRUE(save(3));
    ASSERT_TRUE(load(3));
    command_state().records[0] = CommandRecord{};
    run(frames);
    EXPECT_TRUE(saved_image() == straight);
    EXPECT_EQ(state_hash(), hash);
    for (int i = 0; i < AREA_COUNT; ++i)
        memory_areas().areas[i].data = own_areas[i];
}

} // namespace
