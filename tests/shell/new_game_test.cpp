// A new game and the start of a level: the tick and the seeds, what is
// cleared and what the local hospital keeps, the hospital records, the
// insurers, the level kinds and the first command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game/core/interaction.h"
#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/session.h"
#include "game/files/level_settings.h"
#include "game/frontend/new_game.h"
#include "game/session/commands.h"
#include "game/session/game_clock.h"
#include "game/settings/language.h"
#include "game/settings/options.h"
#include "game/settings/player_details.h"
#include "game/sim/level_tables.h"
#include "game/sim/money.h"
#include "game/sim/outcome.h"
#include "game/sim/sim_state.h"
#include "game/sim/staff.h"
#include "game/sound/announcer.h"
#include "game/sound/music.h"
#include "game/ui/screens/level_end.h"
#include "game/world/cell_markers.h"
#include "game/world/footprint_extents.h"
#include "game/world/objects.h"
#include "game/world/parcels.h"
#include "game/world/rooms.h"
#include "game/world/things.h"
#include "level_fixture.h"
#include "library/clock.h"
#include "library/rnc.h"
#include "platform/files.h"
#include "tests/packed_value.h"
#include "tools/datakit/binary_file.h"
#include "tools/datakit/language_file.h"

namespace {

struct NewGameTest : LevelTest {
    // Every test starts from a written level 1 map. It also has a common FULL00.sam that sets
    // gbv.Tired to 700, and a FULL01.sam whose town rows 1 and 2 start with 42000 and 43000 in
    // cash.
    void SetUp() override
    {
        LevelTest::SetUp();
        new_game_state_reset();
        object_types_reset();
        write_level(1, *one_player_map());
        write_settings("FULL00.sam", {datakit::level_setting("gbv", -1, {"Tired"}, {700})});
        write_settings("FULL01.sam",
                       {datakit::level_setting("towns", 1, {"StartCash"}, {42000}),
                        datakit::level_setting("towns", 2, {"StartCash"}, {43000})});
    }

    void TearDown() override
    {
        // The level tables and object types are reset, so values read or changed by one test don't
        // reach the next.
        level_tables_reset();
        object_types_reset();
        LevelTest::TearDown();
    }

    static Rodadezi& hospital(int p) { return *rodadezi_record(p); }

    // This marks the first `players` session slots active, makes slot 0 the host and sets which
    // slot is local. It makes a start take the network paths.
    static void network(int players, int local)
    {
        player_state().player_count = static_cast<uint8_t>(players);
        SessionState& s = session_state();
        for (int p = 0; p < MAX_PLAYERS; ++p)
            s.players[p].active = p < players;
        s.host_index = 0;
        player_state().local_player = local;
    }

    // Standard output is captured and thrown away, so the start's log doesn't clutter the test
    // output. The result is whether the level file loaded.
    static bool start(int level, bool read = true)
    {
        testing::internal::CaptureStdout();
        const bool loaded = start_level(level, read);
        testing::internal::GetCapturedStdout();
        return loaded;
    }
};

TEST_F(NewGameTest, ANewLevelStartsAtTickOneWithBothSeedsSetAlike)
{
    // Nonzero clock values and seeds are set first, so that resetting them can be seen.
    game_clock().tick = 5555;
    game_clock().call_count = 77;
    random_state().main_seed = 1;
    random_state().second_seed = 2;
    ASSERT_TRUE(start(1));
    EXPECT_EQ(val(game_clock().tick), 1u);
    EXPECT_EQ(val(game_clock().call_count), 0u);
    EXPECT_EQ(val(random_state().second_seed), RANDOM_LEVEL_SEED);
    // In a single-player game only the rivals' personalities are drawn from
    // the world's stream at level start, which begins at the level's seed.
    const uint32_t after = random_state().main_seed;
    random_state().main_seed = RANDOM_LEVEL_SEED;
    // The world's stream is replayed from the level seed until it reaches the seed left by the
    // start. The cap of 1000 ends the loop if the two streams never meet.
    int draws = 0;
    while (random_state().main_seed != after && draws < 1000) {
        game_random();
        ++draws;
    }
    EXPECT_EQ(val(random_state().main_seed), after);
    EXPECT_GE(draws, 3) << "a personality for each of the three rivals";
    // The start also sets the control block's day to 1.
    EXPECT_EQ(val(control_block()->day), 1);
    // The level file was loaded, set up and given back.
    EXPECT_EQ(level_map(), nullptr);
    // Room 1 is an entrance, which only the level map could have put there.
    EXPECT_EQ(val(shared_pool().pool.used_count), 0u);
    EXPECT_EQ(val(room_record(1)->kind), ROOM_ENTRANCE);
}

TEST_F(NewGameTest, TheWorldIsClearedAndTheLocalHospitalKeepsItsNameLevelTypeAndScore)
{
    // Each of these values is set to something a start must clear or replace. The local player's
    // name and score, and a rival record's score and loan, are set to show what is kept.
    map_cell(500)->floor = 9;
    room_record(30)->kind = 12;
    thing_record(40)->kind = THING_PATIENT;
    interaction_block().tertiary_seed = 99;
    sim_state().quake_strength = 3;
    level_tables().net_criteria[4].used = 1;
    control_block()->year = 3;
    control_block()->income = 5;
    player_details().level_start_count = 10;
    std::snprintf(player_details().name, sizeof player_details().name, "%s", "HOLLY");
    hospital(0).score = 23456;
    hospital(0).loan = 5000;
    hospital(2).score = 777;
    hospital(2).loan = 5000;
    write_level(2, *one_player_map());
    ASSERT_TRUE(start(2));

    // Cell 500's floor is 1 from the level map, and the 9 written before the start is gone.
    EXPECT_EQ(val(map_cell(500)->floor), 1) << "the level map's, not what was left";
    EXPECT_EQ(val(room_record(30)->kind), 0);
    EXPECT_EQ(val(thing_record(40)->kind), 0);
    EXPECT_EQ(val(interaction_block().tertiary_seed), 0u);
    EXPECT_EQ(val(sim_state().quake_strength), 0);
    EXPECT_EQ(val(level_tables().net_criteria[4].used), 0);
    EXPECT_EQ(val(control_block()->income), 0);
    // The level start count goes from 10 to 13.
    EXPECT_EQ(val(player_details().level_start_count), 13);

    // Record 0 is the local hospital. It takes the player's name, the new level number and player
    // type 1, and keeps its score of 23456, since this is level 2 in a single-player game. Its
    // loan is cleared.
    EXPECT_STREQ(hospital(0).name, "HOLLY");
    EXPECT_EQ(val(hospital(0).level), 2);
    EXPECT_EQ(val(hospital(0).player_type), 1);
    EXPECT_EQ(val(hospital(0).score), 23456);
    EXPECT_EQ(val(hospital(0).loan), 0);
    // Record 2's score of 777 is replaced by the start value of 10000, and the record becomes a
    // rival with player type 2.
    EXPECT_EQ(val(hospital(2).score), 10000);
    EXPECT_EQ(val(hospital(2).loan), 0);
    EXPECT_EQ(val(hospital(2).player_type), 2) << "a rival takes the empty record";
    // The save base name is "save/" plus the player's name plus ".h".
    EXPECT_STREQ(new_game_state().save_base_name, "save/HOLLY.h");
}

TEST_F(NewGameTest, EveryHospitalStartsFromTheLevelsValues)
{
    // Level 1 reads town row 1 of FULL01.sam, so every hospital starts with 42000 in cash, both as
    // its balance and as its balance at the start of the year.
    ASSERT_TRUE(start(1));
    const LevelTables& t = level_tables();
    EXPECT_EQ(val(t.start_cash), 42000);
    // Every record gets the same start values, whatever player type it has.
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        SCOPED_TRACE(p);
        const Rodadezi& h = hospital(p);
        EXPECT_EQ(val(h.in_game), 2);
        EXPECT_EQ(val(h.balance), 42000);
        EXPECT_EQ(val(h.balance_year_start), 42000);
        EXPECT_EQ(val(h.rating), 15000);
        EXPECT_EQ(val(h.score), 10000);
        EXPECT_EQ(val(h.score_at_level_start), 10000);
        EXPECT_EQ(val(h.heating_level), 5);
        EXPECT_EQ(val(h.diseases[0].treatable), 1);
        EXPECT_EQ(val(h.market_share), 25);
        EXPECT_EQ(val(h.policy_certainty), 1000);
        EXPECT_EQ(val(h.policy_guess_threshold), 90);
        EXPECT_EQ(val(h.policy_send_home_threshold), 10);
        EXPECT_EQ(val(h.policy_rest_threshold), 700); // gbv.Tired of the common file
        EXPECT_EQ(val(h.policy_flag), 1);
        EXPECT_EQ(val(h.accepted_insurers), 7);
        EXPECT_EQ(val(h.set_at_level_start), 1);
        EXPECT_EQ(val(h.reputation), 500);
        // Research starts split evenly, 20 for each of the five areas.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(val(h.research_allocation[i]), 20);
        // A single-player hospital opens after the delay.
        EXPECT_EQ(val(h.open), 0);
        EXPECT_EQ(val(h.opening_countdown), OPENING_DELAY_TICKS);
    }
    const Rodadezi& h = hospital(1);
    // Row 0 is no condition: its reputation index is the overall one.
    for (int d = 1; d < DISEASE_COUNT; ++d) {
        SCOPED_TRACE(d);
        const RodadeziDisease& row = h.diseases[d];
        EXPECT_EQ(val(row.charge), val(t.expertise[d].StartPrice));
        EXPECT_EQ(val(row.price_factor), 10000);
        EXPECT_EQ(val(row.known), val(t.expertise[d].Known));
        EXPECT_EQ(val(row.reputation), 500);
        // Conditions cured by a drug start at the gbv StartRating for their cure rate and the gbv
        // StartCost for their drug cost. Every other condition starts at a cure rate of 0.
        if (t.expertise[d].object_kind == CURED_BY_DRUG) {
            EXPECT_EQ(val(row.cure_percentage), val(t.gbv.StartRating));
            EXPECT_EQ(val(row.drug_cost), val(t.gbv.StartCost));
        } else {
            EXPECT_EQ(val(row.cure_percentage), 0);
        }
    }
    // Objects: prices and strengths of every kind; availability only of the
    // kinds this level has.
    EXPECT_EQ(val(h.object_kinds[9].price), 3000);
    EXPECT_EQ(val(h.object_kinds[9].strength), 12);
    EXPECT_EQ(val(h.object_kinds[9].available), 0);
    EXPECT_EQ(val(h.object_kinds[9].available_month), 24);
    EXPECT_EQ(val(h.object_kinds[2].available), 1);
}

TEST_F(NewGameTest, AKindNotOnTheLevelStaysUnavailableWhateverItsStartFlag)
{
    // Kind 2's AvailableForLevel is cleared, so it stays unavailable at the start. Its price is
    // still set, to 200.
    object_types()[2].AvailableForLevel = 0;
    ASSERT_TRUE(start(1));
    EXPECT_EQ(val(hospital(0).object_kinds[2].available), 0);
    EXPECT_EQ(val(hospital(0).object_kinds[2].price), 200);
}

TEST_F(NewGameTest, TheScoreStartsAtTenThousandOnLevelOneInNetworkGamesOrFromNothing)
{
    struct Case {
        int level;
        int32_t score;
        bool network;
        int32_t expected;
    };
    // On level 1 the score is 10000. A level 2 single-player game keeps the earlier score, unless
    // that score is 0, in which case it becomes 10000. A level 2 network game starts again at
    // 10000. The start score is set to the same value as the score.
    for (const Case c : {Case{1, 23456, false, 10000}, Case{2, 23456, false, 23456}, Case{2, 0, false, 10000},
                         Case{2, 23456, true, 10000}}) {
        // The trace value is the level times 10 plus the network flag, so 21 is level 2 in a
        // network game.
        SCOPED_TRACE(c.level * 10 + c.network);
        // The session and player state are reset, so the network case doesn't carry over into
        // later cases.
        session_state_reset();
        player_state_reset();
        if (c.network)
            network(2, 0);
        hospital(0).score = c.score;
        start(c.level);
        EXPECT_EQ(val(hospital(0).score), val(c.expected));
        EXPECT_EQ(val(hospital(0).score_at_level_start), val(c.expected));
    }
}

TEST_F(NewGameTest, ANetworkGameSharesTheMarketAndRunsNoOpeningCountdown)
{
    // With four players, each hospital's market share is 100 / 4 = 25. No slot gets an opening
    // countdown.
    network(4, 1);
    ASSERT_TRUE(start(1));
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        EXPECT_EQ(val(hospital(p).market_share), 25);
        EXPECT_EQ(val(hospital(p).opening_countdown), 0);
    }
    // With three players, the share is 100 / 3 = 33, rounded down.
    network(3, 1);
    start(1);
    EXPECT_EQ(val(hospital(0).market_share), 33);
}

TEST_F(NewGameTest, TwoMachinesStartingTheSameNetworkLevelDrawTheSameInsurersAndNumbers)
{
    uint16_t insurers[2][3];
    uint32_t next[2][3];
    for (int machine = 0; machine < 2; ++machine) {
        // Each machine starts with a different main seed and a different clock reading. The same
        // insurers and the same next three draws must come out anyway.
        network(2, machine);
        random_state().main_seed = 1000 + machine; // whatever each had before
        clock->advance_ms(1234 * (machine + 1));
        start(1);
        for (int i = 0; i < 3; ++i)
            insurers[machine][i] = level_insurers().company[i];
        for (uint32_t& n : next[machine])
            n = game_random();
    }
    EXPECT_TRUE(std::equal(insurers[0], insurers[0] + 3, insurers[1]));
    EXPECT_TRUE(std::equal(next[0], next[0] + 3, next[1]));
}

TEST_F(NewGameTest, TheInsurersAreThreeDifferentCompaniesDrawnWithoutRepetition)
{
    // Single player: the millisecond clock; each draw removes its company.
    for (uint32_t step : {0u, 1u, 5u, 13u, 999u}) {
        SCOPED_TRACE(step);
        clock->advance_ms(step);
        // Each pass reads the clock after advancing it, so every step gives a different r.
        const uint32_t r = GaTimerMilliseconds();
        choose_insurers();
        std::vector<uint16_t> left = {1, 2, 3, 4, 5, 6, 7, 8};
        for (int i = 0; i < 3; ++i) {
            const size_t at = r % left.size();
            EXPECT_EQ(val(level_insurers().company[i]), left[at]);
            left.erase(left.begin() + static_cast<long>(at));
        }
    }
    // Network: three draws of the world's stream, in order.
    network(2, 0);
    random_state().main_seed = 4242;
    // A copy of the random state predicts both the three draws and the seed that should be left
    // once they are taken.
    RandomState copy = random_state();
    uint32_t draws[3];
    for (uint32_t& d : draws)
        d = random_step(copy.main_seed);
    choose_insurers();
    // The main seed ends where the copy's seed does, so choose_insurers took exactly three steps
    // of the world's stream.
    EXPECT_EQ(val(random_state().main_seed), val(copy.main_seed));
    std::vector<uint16_t> left = {1, 2, 3, 4, 5, 6, 7, 8};
    std::set<uint16_t> chosen;
    for (int i = 0; i < 3; ++i) {
        const size_t at = draws[i] % left.size();
        EXPECT_EQ(val(level_insurers().company[i]), left[at]);
        chosen.insert(left[at]);
        left.erase(left.begin() + static_cast<long>(at));
    }
    EXPECT_EQ(val(chosen.size()), 3u);
}

// A level asks for its music when the list holds tracks (the sound layer
// here has no music to play them with).
TEST_F(NewGameTest, ALevelWithTracksOnTheListWantsItsMusic)
{
    // A list with 0 tracks leaves music_wanted at 0, and a list with 2 tracks sets it to 1.
    for (const uint8_t tracks : {0, 2}) {
        music_state_reset();
        music_state().track_count = tracks;
        ASSERT_TRUE(start(1));
        EXPECT_EQ(music_state().music_wanted, tracks ? 1 : 0);
    }
}

TEST_F(NewGameTest, ALevelWhoseOwnSettingsAreMissingStartsWithTheCommonOnes)
{
    // Level 3 has a map but no FULL03.sam. The start still succeeds, logs one line about the
    // missing file, and keeps the common file's values, such as Tired = 700.
    write_level(3, *one_player_map());
    testing::internal::CaptureStdout();
    EXPECT_TRUE(start_level(3, true));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "rvf failed to read levels/FULL03.sam\n");
    EXPECT_EQ(val(level_tables().gbv.Tired), 700);
    EXPECT_EQ(val(hospital(0).balance), 50020); // the program's own cash for level 3
}

TEST_F(NewGameTest, WithTheSettingsFlagClearTheSettingsAlreadyReadAreKept)
{
    // With the read flag clear, the start reads no settings, so the 950 set here becomes every
    // hospital's rest threshold.
    level_tables().gbv.Tired = 950;
    ASSERT_TRUE(start(1, false));
    EXPECT_EQ(val(hospital(0).policy_rest_threshold), 950);
}

TEST_F(NewGameTest, ALevelWithoutItsFileStillStarts)
{
    // Level 7 has no map file, so the start returns false. The clock, the level number and the
    // in-game state are still set. Room 1 stays empty, because no map put an entrance there.
    EXPECT_FALSE(start(7));
    EXPECT_EQ(val(game_clock().tick), 1u);
    EXPECT_EQ(val(hospital(0).level), 7);
    EXPECT_EQ(val(hospital(0).in_game), 2);
    EXPECT_EQ(val(room_record(1)->kind), 0);
}

TEST_F(NewGameTest, ALevelNumberAboveTheLastIsStoredAsLevelOne)
{
    // Level 15 is above the last level, so the start stores it as level 1.
    write_level(15, *one_player_map());
    ASSERT_TRUE(start(15));
    EXPECT_EQ(val(hospital(0).level), 1);
    // Level 1's town row, as the program has it: level 15 reads no FULL01.sam.
    EXPECT_EQ(val(hospital(0).balance), 50000);
}

TEST_F(NewGameTest, ARatShootingLevelSetsItsFlagAndOpensAtOnce)
{
    write_level(13, *one_player_map());
    // Level 13 sets the rat hunt flag and opens the hospital at once, with no countdown. A later
    // start of level 1 clears the flag.
    ASSERT_TRUE(start(13));
    EXPECT_EQ(val(sim_state().rat_hunt), 1);
    EXPECT_EQ(val(hospital(0).open), 1);
    EXPECT_EQ(val(hospital(0).opening_countdown), 0);
    ASSERT_TRUE(start(1));
    EXPECT_EQ(val(sim_state().rat_hunt), 0);
}

TEST_F(NewGameTest, AnEmptyPlayerNameTakesTheDefaultForTheHospitalAndTheSaveFiles)
{
    std::filesystem::create_directories(std::filesystem::path(platform::files().root()) / "data");
    // The language file written here holds "DR WHO" as its last string. With the name emptied, the
    // start uses it as the player's name, the hospital's name and the save base name.
    ASSERT_TRUE(datakit::write_language_file(
        (std::filesystem::path(platform::files().root()) / "data" / "lang-0.dat").string(),
        {{"a"}, {"b"}, {"c", "DR WHO"}}));
    ASSERT_EQ(load_language_file(), 1);
    player_details().name[0] = '\0';
    ASSERT_TRUE(start(1));
    EXPECT_STREQ(player_details().name, "DR WHO");
    EXPECT_STREQ(hospital(0).name, "DR WHO");
    EXPECT_STREQ(new_game_state().save_base_name, "save/DR WHO.h");
    // The language file is freed, so its strings don't reach later tests.
    free_language_file();
}

TEST_F(NewGameTest, TheFirstCommandShowsTheStartOrLoadsTheQuickSlot)
{
    struct Case {
        uint8_t direct_start, start_at_level;
        uint8_t command;
        bool level_started;
    };
    // With no direct start, the command shows the start screen and no level starts. With a direct
    // start that starts at a level, the command also shows the start screen, but level 1 starts.
    // With a direct start only, the game loads quick slot 6.
    for (const Case c : {Case{0, 0, CMD_SHOW_START, false}, Case{1, 1, CMD_SHOW_START, true},
                         Case{1, 0, CMD_LOAD_START_GAME, true}}) {
        SCOPED_TRACE(c.direct_start * 10 + c.start_at_level);
        // The tick is set to 999 before each case, so a tick of 1 afterwards shows that a level
        // started in that case.
        game_clock().tick = 999;
        ShellOptions& o = shell_options();
        o.direct_start = c.direct_start;
        o.start_at_level = c.start_at_level;
        o.level_number = 1;
        o.quick_slot = 6;
        player_details().game_speed = 3;
        local_command().code = CMD_NONE;
        testing::internal::CaptureStdout();
        start_new_game();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(val(local_command().code), val(c.command));
        if (c.command == CMD_LOAD_START_GAME) {
            EXPECT_EQ(val(local_command().arg1), 6);
        }
        EXPECT_EQ(val(game_clock().tick == 1u), val(c.level_started));
        // Every case resets the game speed from 3 to SPEED_DEFAULT, and every case sets this
        // footprint extent to EXTENT_NONE_LOW.
        EXPECT_EQ(val(player_details().game_speed), SPEED_DEFAULT);
        EXPECT_EQ(val(footprint_extents().rows[5][2].min_x), EXTENT_NONE_LOW);
    }
}

// A new game reads the music list afresh with every track enabled and the
// current one 8 (so the first step plays 9), and no announcement of an
// earlier game is left to be spoken.
TEST_F(NewGameTest, ANewGameReadsTheMusicListWithEveryTrackOnAndEmptiesTheAnnouncersQueue)
{
    namespace fs = std::filesystem;
    const fs::path midi = platform::files().host_path("Sound/midi");
    fs::create_directories(midi);
    ASSERT_TRUE(datakit::write_binary_file((midi / "a.xmi").string(), std::vector<uint8_t>{1, 2, 3}));
    // The list alternates file and title lines. missing.xmi has no file on disk and no title line,
    // so only a.xmi becomes a track.
    const std::string list = "a.xmi\r\nFirst tune\r\nmissing.xmi\r\n";
    ASSERT_TRUE(
        datakit::write_binary_file((midi / "midi.txt").string(), std::vector<uint8_t>(list.begin(), list.end())));
    MusicState& m = music_state();
    // Every track is disabled and the current track, the wanted flag, the count and the announcer
    // queue are set to nonzero values, so the new game's reset of each can be seen.
    std::fill(std::begin(m.enabled), std::end(m.enabled), uint8_t{0});
    m.current = 2;
    m.music_wanted = 0;
    m.track_count = 5;
    AnnouncerState& a = announcer_state();
    for (AnnouncementSlot& slot : a.queue)
        slot = AnnouncementSlot{9, 10};
    shell_options().direct_start = 0;
    testing::internal::CaptureStdout();
    start_new_game();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(val(m.track_count), 1);
    EXPECT_STREQ(m.tracks[0].file, "a.xmi");
    EXPECT_STREQ(m.tracks[0].title, "First tune");
    EXPECT_EQ(val(m.current), MUSIC_FIRST_CURRENT);
    EXPECT_EQ(val(m.music_wanted), 1);
    for (const uint8_t e : m.enabled)
        EXPECT_EQ(val(e), 1);
    for (const AnnouncementSlot& slot : a.queue)
        EXPECT_EQ(val(slot.offset), 0);
}

// Every level of the sample campaign starts with its own map and its own
// settings read to their end, and the town grows from level to level: land
// dearer, more cures wanted, at least as many conditions arriving.
TEST_F(NewGameTest, EverySampleLevelStartsWithItsOwnSettingsAndEntrances)
{
    // The sample levels come from the build's data directory. Each one is copied into the test's
    // levels directory before it is started.
    const std::filesystem::path data = std::filesystem::path(HOSPITAL_BUILD_DIR) / "data" / "levels";
    std::filesystem::copy_file(data / "FULL00.sam", levels() / "FULL00.sam",
                               std::filesystem::copy_options::overwrite_existing);
    // These hold the previous level's values. They are only compared from level 2 onwards, so
    // their starting zeros are never tested.
    int last_land_cost = 0, last_cures = 0, last_conditions = 0;
    for (int level = 1; level <= LETTER_LAST_LEVEL; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        char own[32];
        // %2.2d pads the level number to two digits, so level 1 reads FULL01.sam.
        std::snprintf(own, sizeof own, "FULL%2.2d.sam", level);
        const std::string map = "level.l" + std::to_string(level);
        for (const std::string& name : {map, std::string(own)})
            std::filesystem::copy_file(data / name, levels() / name, std::filesystem::copy_options::overwrite_existing);
        // The tables are reset before each level, so a value that a level's file fails to set
        // doesn't carry over from the level before.
        level_tables_reset();
        testing::internal::CaptureStdout();
        ASSERT_TRUE(start_level(level, true));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "no file missing";
        const LevelTables& t = level_tables();
        // The last settings line of the common file and of the level's own
        // were read, so nothing was refused; only the level's own file sets
        // an earthquake, on its last line.
        EXPECT_EQ(val(t.computer[4].Skill), 5);
        EXPECT_EQ(val(t.computer[19].Skill), 2);
        EXPECT_GT(val(t.quake_control[0].Severity), 0);
        EXPECT_LT(val(t.lose_criteria[0].Value), 0);
        // Every rival personality is filled in.
        for (const ComputerRow& row : t.computer)
            EXPECT_GT(val(row.Skill), 0);
        EXPECT_GT(val(t.staff_levels[0].Nurses), 0);
        EXPECT_GT(val(t.staff_levels[0].Doctors), 0);
        EXPECT_GT(val(t.staff_levels[0].Handymen), 0);
        EXPECT_GT(val(t.staff_levels[0].Receptionists), 0);
        EXPECT_EQ(val(t.popn[0].Month), 0);
        EXPECT_GT(val(t.popn[0].Change), 0);
        // The local hospital's cash is the StartCash of the town row numbered after the level.
        EXPECT_EQ(val(hospital(0).balance), val(static_cast<int32_t>(t.towns[level].StartCash)));
        // Each entrance room the hospital records must be a room of kind ROOM_ENTRANCE.
        for (int e = 0; e < LEVEL_ENTRANCES; ++e)
            EXPECT_EQ(val(room_record(val(hospital(0).entrance_rooms[e]))->kind), ROOM_ENTRANCE);
        EXPECT_NE(val(hospital(0).helipad_cell), 0);
        EXPECT_NE(level_start_cell(0), 0);

        int cures = 0, conditions = 0;
        // If more than one win criterion counts cures, the last such row gives the target.
        for (const CriteriaRow& row : t.win_criteria)
            if (row.Criteria == CRITERION_CURES)
                cures = val(row.Value);
        // The conditions counted are the nonzero entries in both the visual and the non-visual
        // tables.
        for (const uint16_t w : t.visuals)
            conditions += w != 0;
        for (const uint16_t w : t.non_visuals)
            conditions += w != 0;
        EXPECT_GT(cures, 0);
        if (level > 1) {
            EXPECT_GT(val(t.gbv.LandCostPerTile), last_land_cost);
            EXPECT_GT(cures, last_cures);
            EXPECT_GE(conditions, last_conditions);
        }
        last_land_cost = val(t.gbv.LandCostPerTile);
        last_cures = cures;
        last_conditions = conditions;
    }
}

// The network level of the data set reads its own settings file to the
// end: the applicants of its first month, its goals, and the town row that a
// level numbered above the last reads (row 1).
TEST_F(NewGameTest, TheSampleNetworkLevelStartsWithItsOwnSettingsAndApplicants)
{
    const std::filesystem::path data = std::filesystem::path(HOSPITAL_BUILD_DIR) / "data" / "levels";
    for (const char* name : {"level.l15", "NET00.sam", "NET15.sam"})
        std::filesystem::copy_file(data / name, levels() / name, std::filesystem::copy_options::overwrite_existing);
    // The level set name NET makes the start read NET00.sam and NET15.sam, not the FULL files.
    std::snprintf(shell_options().level_set_name, sizeof shell_options().level_set_name, "NET");
    level_tables_reset();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(start_level(15, true));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "no file missing";
    const LevelTables& t = level_tables();
    // The file's last settings line was read.
    EXPECT_EQ(val(t.lose_criteria[0].Value), -20000);
    EXPECT_EQ(val(t.win_criteria[2].Value), 50);
    EXPECT_EQ(val(hospital(0).level), 1);
    // Level 15 is stored as level 1, so it starts with town row 1's cash.
    EXPECT_EQ(val(hospital(0).balance), val(static_cast<int32_t>(t.towns[1].StartCash)));
    const HireListState& list = hire_list();
    // Every kind of staff has a target number of applicants, and the first month's list holds
    // exactly that many of each kind.
    for (int kind = 0; kind < HIRE_LIST_KINDS; ++kind) {
        EXPECT_GT(val(list.targets[kind]), 0) << "kind " << kind;
        EXPECT_EQ(val(list.applicants_of_kind[kind]), val(list.targets[kind])) << "kind " << kind;
    }
}

// The sample level's designed map, read from the file the start reads.
std::unique_ptr<LevelMap> sample_level_design(const std::filesystem::path& file)
{
    // There is no design if the file can't be read.
    const auto bytes = datakit::read_binary_file(file.string());
    if (!bytes)
        return nullptr;
    auto m = datakit::make_empty_level_map();
    const uint32_t size = static_cast<uint32_t>(bytes->size());
    // A packed file is unpacked into a buffer 256 bytes larger than a LevelMap, and it is accepted
    // only if it unpacks to exactly sizeof(LevelMap) bytes. An unpacked file must be exactly that
    // size. Any other file gives null.
    if (GaRncIsPacked(bytes->data(), size)) {
        std::vector<uint8_t> out(sizeof(LevelMap) + 256);
        if (GaRncUnpackChecked(bytes->data(), size, out.data(), static_cast<uint32_t>(out.size())) !=
            static_cast<int32_t>(sizeof(LevelMap)))
            return nullptr;
        std::memcpy(m.get(), out.data(), sizeof(LevelMap));
    } else if (size == sizeof(LevelMap)) {
        std::memcpy(m.get(), bytes->data(), sizeof(LevelMap));
    } else {
        return nullptr;
    }
    return m;
}

// This is true when the edge code is either the once mark or the twice mark.
bool is_edge_mark(uint8_t code, uint8_t once, uint8_t twice) { return code == once || code == twice; }

TEST_F(NewGameTest, EverySampleLevelStartsWithItsHospitalOnTheMapTheSameEveryRun)
{
    const std::filesystem::path data = std::filesystem::path(HOSPITAL_BUILD_DIR) / "data" / "levels";
    // The common settings file is copied once, and each level's map and own settings are copied in
    // the loop.
    std::filesystem::copy_file(data / "FULL00.sam", levels() / "FULL00.sam",
                               std::filesystem::copy_options::overwrite_existing);
    for (int level = 1; level <= LETTER_LAST_LEVEL; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        char settings[32];
        std::snprintf(settings, sizeof settings, "FULL%2.2d.sam", level);
        const std::string map = "level.l" + std::to_string(level);
        for (const std::string& name : {map, std::string(settings)})
            std::filesystem::copy_file(data / name, levels() / name, std::filesystem::copy_options::overwrite_existing);
        const auto design = sample_level_design(data / map);
        ASSERT_NE(design, nullptr) << "makedata all writes the sample level";
        level_tables_reset();
        ASSERT_TRUE(start(level));

        // The hospital's own parcel and the common ground are the design's;
        // the land for sale is blank, blocked land.
        using Placed = std::tuple<int, int, int>; // cell, kind, orientation
        std::vector<Placed> designed;
        int own = 0, for_sale = 0;
        // Parcel 0 is common ground and parcel 1 is the player's own. Any higher parcel is land
        // for sale.
        for (int i = 0; i < MAP_CELLS; ++i) {
            const MapCell& want = design->cells[i];
            const MapCell& got = *map_cell(i);
            const int parcel = val(design->parcels[i]);
            SCOPED_TRACE(i);
            if (parcel <= 1) {
                own += parcel == 1;
                EXPECT_EQ(got.floor, want.floor);
                // An open edge may carry the mark of an object's use position.
                EXPECT_TRUE(got.north_edge == want.north_edge ||
                            (want.north_edge == 0 && is_edge_mark(got.north_edge, EDGE_MARK_NORTH, EDGE_MARK_NORTH_TWICE)))
                    << +got.north_edge;
                EXPECT_TRUE(got.west_edge == want.west_edge ||
                            (want.west_edge == 0 && is_edge_mark(got.west_edge, EDGE_MARK_WEST, EDGE_MARK_WEST_TWICE)))
                    << +got.west_edge;
                // Cells on the player's parcel gain owner bit 1. Cells on common ground keep only
                // the high four bits of the design's owner bits.
                EXPECT_EQ(got.owner_bits, parcel == 1 ? (want.owner_bits | 1) : (want.owner_bits & 0xF0));
                if (want.first_thing != 0)
                    designed.emplace_back(i, level_cell_object_kind(val(want.first_thing)),
                                          level_cell_object_orientation(val(want.first_thing)));
            } else {
                ++for_sale;
                EXPECT_EQ(got.flags, 1);
                EXPECT_EQ(got.owner_bits, OWNER_OUTSIDE);
                // Land for sale is blocked (flags 1) and owned by OWNER_OUTSIDE. Its floor
                // alternates by column, with 2 on odd columns and 0 on even ones. Its north edge
                // is either empty or a decoration.
                EXPECT_EQ(got.floor, cell_column(i) % 2 ? 2 : 0);
                EXPECT_EQ(got.west_edge, 0);
                EXPECT_TRUE(got.north_edge == 0 || got.north_edge >= FIRST_DECORATION_EDGE) << +got.north_edge;
            }
        }
        EXPECT_GT(own, 0);
        EXPECT_GT(for_sale, 0);
        const MapCell& start_cell = *map_cell(level_start_cell(0));
        EXPECT_EQ(start_cell.owner_bits, 1) << "the view opens inside the player's own building";

        // Every object the design sets out stands on the map, the player's.
        std::vector<Placed> placed;
        // Every thing from record 1 upwards is checked. Only objects count, and each one must
        // belong to player 0.
        for (int i = 1; i < THING_COUNT; ++i) {
            const Thing& t = *thing_record(i);
            if (t.kind != THING_OBJECT)
                continue;
            // Coordinates are 256 per cell, so dividing by 256 gives the cell that an object
            // stands on.
            placed.emplace_back(cell_index(val(t.x) / 256, val(t.y) / 256), t.sub_kind, t.facing);
            EXPECT_EQ(t.owner, 0);
        }
        ASSERT_FALSE(designed.empty()) << "the sample level sets out objects";
        // The designed list is already in cell order, because the map loop runs through the cells
        // in ascending order. The placed list is sorted so that the two lists can be compared
        // directly.
        std::sort(placed.begin(), placed.end());
        EXPECT_EQ(placed, designed);

        // A second start gives the same map.
        const std::vector<uint8_t> first(reinterpret_cast<const uint8_t*>(map_cells()),
                                         reinterpret_cast<const uint8_t*>(map_cells() + MAP_CELLS));
        ASSERT_TRUE(start(level));
        EXPECT_EQ(std::memcmp(first.data(), map_cells(), first.size()), 0);
    }
}

} // namespace
