// The hospital records and the books as a level start leaves them, before
// any tick: the values every record starts with, what the local record
// carries from the level before, the level's own settings, and the same
// values read from outside in the autosave of a headless run.
#include <cstring>

#include "game/sim/census.h"
#include "game/sim/disasters.h"
#include "game/sim/emergencies.h"
#include "game/sim/event_state.h"
#include "game/sim/level_tables.h"
#include "platform/byte_order.h"
#include "sim_bench.h"

namespace {

using LevelStart = SimBench;

// The condition the level's table cures with a drug.
int drug_condition()
{
    for (int d = 1; d < DISEASE_COUNT; ++d)
        if (level_tables().expertise[d].object_kind == CURED_BY_DRUG)
            return d;
    return 0;
}

// The values of every record at the start of level 1 of the bench, a
// single-player game; `countdown_below` for a record read later (the
// countdown has run since).
void expect_start_values(const Rodadezi& h, int player, int drug, bool countdown_below = false)
{
    SCOPED_TRACE(player);
    EXPECT_EQ(h.in_game, 2);
    EXPECT_EQ(+h.balance, 50000);
    EXPECT_EQ(+h.balance_year_start, 50000);
    EXPECT_EQ(h.heating_level, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(+h.research_allocation[i], 20) << i;
    EXPECT_EQ(+h.policy_certainty, 1000);
    EXPECT_EQ(+h.policy_guess_threshold, 90);
    EXPECT_EQ(+h.policy_send_home_threshold, 10);
    EXPECT_EQ(+h.policy_rest_threshold, 800); // gbv.Tired
    EXPECT_EQ(h.policy_flag, 1);
    EXPECT_EQ(h.accepted_insurers, 7);
    EXPECT_EQ(h.set_at_level_start, 1);
    EXPECT_EQ(+h.rating, 15000);
    EXPECT_EQ(+h.reputation, 500);
    EXPECT_EQ(+h.reputation_sum, 20);
    EXPECT_EQ(+h.reputation_count, 20);
    EXPECT_EQ(+h.price_level, 100);
    for (int d = 1; d < DISEASE_COUNT; ++d) {
        EXPECT_EQ(+h.diseases[d].reputation, 500) << d;
        EXPECT_EQ(+h.diseases[d].reputation_sum, 20) << d;
        EXPECT_EQ(+h.diseases[d].reputation_count, 20) << d;
        EXPECT_EQ(+h.diseases[d].price_factor, 10000) << d;
    }
    EXPECT_EQ(h.diseases[0].treatable, 1);
    EXPECT_EQ(h.diseases[1].treatable, 0);
    EXPECT_EQ(+h.diseases[1].charge, 200);
    EXPECT_EQ(h.diseases[drug].cure_percentage, 25);
    EXPECT_EQ(+h.diseases[drug].drug_cost, 100);
    EXPECT_EQ(+h.object_kinds[1].price, 2000);
    EXPECT_EQ(+h.object_kinds[1].strength, 12);
    EXPECT_EQ(+h.market_share, 25);
    EXPECT_EQ(+h.score, 10000);
    EXPECT_EQ(+h.score_at_level_start, 10000);
    EXPECT_EQ(h.open, 0) << "closed";
    if (countdown_below) {
        EXPECT_LT(+h.opening_countdown, 5000);
        EXPECT_GT(+h.opening_countdown, 0);
    } else {
        EXPECT_EQ(+h.opening_countdown, 5000);
    }
}

TEST_F(LevelStart, EveryRecordStartsWithTheLevelsValues)
{
    start(BenchLevel::hospitals(2)); // a network game first, to leave its traces
    session_state_reset();
    player_state_reset();
    start();
    const int drug = drug_condition();
    ASSERT_NE(drug, 0);
    for (int p = 0; p < MAX_PLAYERS; ++p)
        expect_start_values(*rodadezi_record(p), p, drug);
    // Only the local player's parcel is taken on a one-hospital map; the
    // rivals in the other records count as owning as much land.
    EXPECT_GT(+rodadezi_record(0)->owned_cells, BUILDING_SIZE * BUILDING_SIZE);
    for (int p = 1; p < MAX_PLAYERS; ++p) {
        EXPECT_EQ(rodadezi_record(p)->player_type, 2) << p;
        EXPECT_EQ(+rodadezi_record(p)->owned_cells, +rodadezi_record(0)->owned_cells) << p;
    }
    // The level start's schedule has considered every row (the bench's
    // level has no quake rows) and scheduled nothing.
    EXPECT_EQ(+disaster_state().rows_used, 0xFFFF);
    EXPECT_EQ(+disaster_state().scheduled, 0);
    // The level start cleared the rows, then looked for the first emergency:
    // the bench level has none open, so every row is used up, none armed.
    EXPECT_EQ(+emergency_schedule().rows_used, (1u << EMERGENCY_CONTROL_ROWS) - 1);
    EXPECT_EQ(event_state().pending.armed, 0);
    EXPECT_EQ(+control_block()->brought_forward, 50000);
    EXPECT_EQ(+control_block()->heating_price, 750);
    EXPECT_EQ(control_block()->day, 1);
}

TEST_F(LevelStart, ANetworkGameSharesTheMarketAndLeavesTheFocusByteForResearch)
{
    start(BenchLevel::hospitals(3));
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        EXPECT_EQ(+rodadezi_record(p)->market_share, 33) << p;
        EXPECT_EQ(rodadezi_record(p)->open, 0) << p;
        EXPECT_EQ(+rodadezi_record(p)->opening_countdown, 0) << p;
    }
    EXPECT_GT(+rodadezi_record(2)->owned_cells, 0);
}

TEST_F(LevelStart, TheLocalRecordCarriesItsNameLevelTypeAndScore)
{
    const struct {
        int level;
        int32_t score;
        int players;
        int32_t expected;
    } cases[] = {
        {2, 12345, 1, 12345},
        {1, 12345, 1, 10000},
        {2, 0, 1, 10000},
        {2, 12345, 2, 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.score << " " << c.players);
        session_state_reset();
        player_state_reset();
        rodadezi_record(0)->score = c.score;
        rodadezi_record(1)->score = 777; // another player's score is not kept
        BenchLevel level = BenchLevel::hospitals(c.players);
        start(level, c.level);
        const Rodadezi& h = *rodadezi_record(0);
        EXPECT_STREQ(h.name, PLAYER_NAME);
        EXPECT_EQ(h.level, c.level);
        EXPECT_EQ(h.player_type, 1);
        EXPECT_EQ(+h.score, c.expected);
        EXPECT_EQ(+h.score_at_level_start, c.expected);
        EXPECT_EQ(+rodadezi_record(1)->score, 10000);
    }
}

// Whatever the areas held before, a level start leaves every byte of the
// four records (but the local one's name, level, type and score), the books
// and the event state as a start from nothing does.
TEST_F(LevelStart, EveryOtherFieldStartsFromTheDefaultsWhateverWasThere)
{
    start();
    std::vector<uint8_t> records(area_data(AREA_RODADEZI), area_data(AREA_RODADEZI) + SAVE_ROW_LENGTH[ROW_RODADEZI]);
    std::vector<uint8_t> books(area_data(AREA_CONTROL), area_data(AREA_CONTROL) + sizeof(ControlBlock));
    const EventState events = event_state();

    std::memset(area_data(AREA_RODADEZI), 0xA5, SAVE_ROW_LENGTH[ROW_RODADEZI]);
    std::memset(area_data(AREA_CONTROL), 0x5A, sizeof(ControlBlock));
    std::memset(&event_state(), 0xC3, sizeof(EventState));
    std::memset(&census_stats(), 0x3C, sizeof(CensusStats));
    Rodadezi& local = *rodadezi_record(0);
    std::snprintf(local.name, sizeof local.name, "%s", PLAYER_NAME);
    local.score = 10000;
    start();
    EXPECT_EQ(std::vector<uint8_t>(area_data(AREA_RODADEZI), area_data(AREA_RODADEZI) + records.size()), records);
    EXPECT_EQ(std::vector<uint8_t>(area_data(AREA_CONTROL), area_data(AREA_CONTROL) + books.size()), books);
    EXPECT_EQ(std::memcmp(&event_state(), &events, sizeof events), 0);
    const CensusStats cleared{};
    EXPECT_EQ(std::memcmp(&census_stats(), &cleared, sizeof cleared), 0);
}

TEST_F(LevelStart, TheLevelsSettingsGiveTheStartingBalance)
{
    start(BenchLevel::with_level_lines({"#towns[1].StartCash 60000"}));
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        EXPECT_EQ(+rodadezi_record(p)->balance, 60000) << p;
        EXPECT_EQ(+rodadezi_record(p)->balance_year_start, 60000) << p;
    }
    EXPECT_EQ(+control_block()->brought_forward, 60000);
}

// From outside: `HOSPITAL_HEADLESS=1 HOSPITAL_FRAMES=N hospital -BBENCH -L1`
// writes the autosave of day 28, whose first hospital record shows the
// level start's values, its countdown run down since (the hospital still
// closed). Level 1 opens with its briefing box, which holds the game until
// Space closes it.
TEST_F(LevelStart, TheProgramsDay28AutosaveShowsTheStartValues)
{
    write_level_set(BenchLevel{});
    const std::filesystem::path folder = program_folder();
    const ProgramRun r = run_program(folder, {"-L1"}, 1400, CLOSE_BRIEFING);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const std::vector<uint8_t> autosave = program_file(folder, "save/BENCH.h8");
    ASSERT_EQ(autosave.size(), SAVED_GAME_SIZE);
    EXPECT_EQ(autosave[in_region(ROW_CONTROL, offsetof(ControlBlock, day))], 28);
    Rodadezi h;
    std::memcpy(&h, autosave.data() + in_region(ROW_RODADEZI, 0), sizeof h);
    EXPECT_STREQ(h.name, PLAYER_NAME);
    start(); // for the level's tables
    expect_start_values(h, 0, drug_condition(), true);
}

} // namespace
