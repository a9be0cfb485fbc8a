// The year end's screens in process: the high-score file and its update
// rule, the hall of fame's glide, table switch and idle close, the awards'
// slots, values, leaving and waiting for the other players, and the way
// into the level end.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/session/commands.h"
#include "game/sim/awards.h"
#include "game/ui/click_regions.h"
#include "game/ui/high_scores.h"
#include "game/ui/panels.h"
#include "game/ui/screens/awards_screen.h"
#include "game/ui/screens/hall_of_fame.h"
#include "game/ui/screens/level_end.h"
#include "game/ui/window_rects.h"
#include "game/world/sounds.h"
#include "library/files.h"
#include "tests/shell/front_end_fixture.h"
#include "tests/ui/ui_fixture.h"
#include "tools/datakit/binary_file.h"
#include "tools/datakit/high_score_file.h"

namespace {

namespace fs = std::filesystem;
using datakit::HighScoreEntry;

// Key code that AwardsRun::space() passes to key() as a press.
constexpr uint8_t KEY_SPACE = 57;
// Relative to the test host's data folder; YearEndTest::path() turns it into the full path through
// test_host_path.
constexpr const char* FILE_NAME = "save/hiscore.dat";

// Flattens the tables in order, the first table's rows and then the second's, so index 19 is the
// second table's last row.
std::vector<HighScoreEntry> rows_of(const HighScoreState& s)
{
    std::vector<HighScoreEntry> out;
    for (const auto& table : s.tables)
        for (const HighScoreRow& r : table)
            out.push_back({r.name, r.score});
    return out;
}

// Twenty rows: the first table descending from `top` by `step`, the second
// ascending from `bottom` by `step`.
std::vector<HighScoreEntry> ladder(int32_t top, int32_t bottom, int32_t step)
{
    // For example, ladder(100000, 1000, 5000) gives a first table of 100000, 95000 … 55000 and a
    // second of 1000, 6000 … 46000; each name is unique, so a row can be traced after an update.
    std::vector<HighScoreEntry> rows;
    for (int i = 0; i < 10; ++i)
        rows.push_back({"First " + std::to_string(i), top - i * step});
    for (int i = 0; i < 10; ++i)
        rows.push_back({"Second " + std::to_string(i), bottom + i * step});
    return rows;
}

// Every test starts with the high-score state reset, no file on disk, and the local hospital named
// "Our Hospital" with score 0.
struct YearEndTest : UiTest {
    std::string path() const { return test_host_path(FILE_NAME); }

    void SetUp() override
    {
        UiTest::SetUp();
        // Reset before the file is removed, so nothing loaded by an earlier test leaks into this
        // one's tables.
        high_score_state_reset();
        fs::create_directories(fs::path(path()).parent_path());
        // Without a file, the update starts from the defaults; fs::remove returns false rather
        // than throwing when the file is already absent.
        fs::remove(path());
        set_hospital("Our Hospital", 0);
    }

    static void set_hospital(const char* name, int32_t score)
    {
        // An ASSERT in a void helper returns only from the helper; the calling test still records
        // the failure.
        Rodadezi* h = rodadezi_record(local_player());
        ASSERT_NE(h, nullptr);
        // Zeroing the whole field first makes every byte after the terminator zero; snprintf cuts
        // a longer name to the field size minus one.
        std::memset(h->name, 0, sizeof h->name);
        std::snprintf(h->name, sizeof h->name, "%s", name);
        h->score = score;
        h->player_type = 1;
        h->in_game = IN_GAME;
    }

    void write_rows(const std::vector<HighScoreEntry>& rows) const
    {
        ASSERT_TRUE(datakit::write_high_score_file(path(), rows));
    }

    std::vector<uint8_t> file_bytes() const
    {
        // A missing or unreadable file reads as zero bytes, so size checks fail instead of
        // throwing.
        return datakit::read_binary_file(path()).value_or(std::vector<uint8_t>{});
    }

    // Row `i` (0-19) of the file as the format lays it out.
    HighScoreEntry file_row(int i) const
    {
        const std::vector<uint8_t> b = file_bytes();
        // Each row is 36 bytes: a 32-byte name field, which may lack a terminator (hence strnlen
        // capped at 32), then a little-endian int32 score at offset 32.
        const uint8_t* row = b.data() + i * 36;
        const std::string name(reinterpret_cast<const char*>(row), strnlen(reinterpret_cast<const char*>(row), 32));
        // The top byte is widened to uint32 before the 24-bit shift so it cannot shift into an
        // int's sign bit; bytes 18 73 04 00 (hex) give 0x047318, which is 291608.
        const int32_t score =
            static_cast<int32_t>(row[32] | row[33] << 8 | row[34] << 16 | static_cast<uint32_t>(row[35]) << 24);
        return {name, score};
    }
};

// ---- the high-score file

TEST_F(YearEndTest, WithNoFileTheFirstQualifyingUpdateWritesAll20Rows)
{
    set_hospital("Our Hospital", 300000);
    update_high_scores();
    const std::vector<uint8_t> bytes = file_bytes();
    ASSERT_EQ(bytes.size(), 720u);
    EXPECT_EQ(file_row(0).name, "Our Hospital");
    EXPECT_EQ(file_row(0).score, 300000);
    // 1 here goes with the new row standing in the first table, as the cases in
    // TheUpdateRuleOverFixtureFiles also show.
    EXPECT_EQ(high_score_state().shown_first, 1);
    // The first table stays descending, the second ascending, every row named.
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(file_row(i).name.empty()) << i;
        // Rows 9 and 19 end their tables; comparing row 9 with row 10 would cross from the
        // descending table to the ascending one.
        if (i != 9 && i != 19) {
            EXPECT_TRUE(i < 10 ? file_row(i).score >= file_row(i + 1).score
                               : file_row(i).score <= file_row(i + 1).score)
                << i;
        }
    }
    // The defaults' lowest of the first table gave way; the second is untouched.
    EXPECT_EQ(file_row(9).score, 79000);
    EXPECT_EQ(file_row(10).score, 8000);
    EXPECT_EQ(file_row(19).score, 25000);
}

// Each case writes its own file, then updates once. The cases show that a score must be strictly
// above a table's lowest to enter, that a hospital already standing higher in the first table is
// not added again, and that an entry into the first table sets shown_first to 1.
TEST_F(YearEndTest, TheUpdateRuleOverFixtureFiles)
{
    // First table 100000 down to 55000, second 1000 up to 46000.
    const std::vector<HighScoreEntry> base = ladder(100000, 1000, 5000);
    std::vector<HighScoreEntry> ours_high = base;
    // Row 2 holds 90000, above the 55001 the third case offers.
    ours_high[2].name = "Our Hospital";
    struct Case {
        const char* what;
        std::vector<HighScoreEntry> file;
        int32_t score;
        bool saved;
        uint8_t shown_first;
        int table; // where the new row stands: 0 the first, 1 the second, -1 neither
    };
    const Case cases[] = {
        {"equal to the first table's lowest", base, 55000, true, 0, 1},
        {"equal to the second table's lowest", base, 1000, false, 0, -1},
        {"already in the first table, higher", ours_high, 55001, false, 1, -1},
        {"below both tables", base, -5, false, 0, -1},
        {"into the first table", base, 100001, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_rows(c.file);
        const std::vector<uint8_t> before = file_bytes();
        // Reset per case, so shown_first and the tables come only from this case's file.
        high_score_state_reset();
        set_hospital("Our Hospital", c.score);
        update_high_scores();
        // Comparing the whole file before and after is how the case tells a write from no write.
        EXPECT_EQ(file_bytes() != before, c.saved);
        EXPECT_EQ(high_score_state().shown_first, c.shown_first);
        // Matching the score as well as the name keeps ours_high's existing 90000 row from
        // counting as the new one.
        int table = -1;
        for (int t = 0; t < 2; ++t)
            for (const HighScoreRow& r : high_score_state().tables[t])
                if (r.score == c.score && std::string(r.name) == "Our Hospital")
                    table = t;
        EXPECT_EQ(table, c.table);
    }
}

TEST_F(YearEndTest, AScoreInsideTheSecondTableReplacesItsLowestAndKeepsItsHighest)
{
    // The second table here is 1000, 1500 … 5500 in ascending order, so its lowest is row 10.
    write_rows(ladder(100000, 1000, 500));
    set_hospital("Our Hospital", 3100); // between 1000 and 5500
    update_high_scores();
    // With 1000 dropped, the old second row, 1500, moves up to row 10.
    EXPECT_EQ(file_row(10).score, 1500); // the lowest (1000) gave way
    EXPECT_EQ(file_row(19).name, "Second 9");
    EXPECT_EQ(file_row(19).score, 5500);
    bool found = false;
    for (int i = 10; i < 20; ++i)
        found |= file_row(i).name == "Our Hospital" && file_row(i).score == 3100;
    EXPECT_TRUE(found);
    for (int i = 10; i < 19; ++i)
        EXPECT_LE(file_row(i).score, file_row(i + 1).score);
}

TEST_F(YearEndTest, EqualScoresKeepTheirOrder)
{
    // Rows 0 to 5 stay at 100000 down to 97500, all above the tied 90000s.
    std::vector<HighScoreEntry> rows = ladder(100000, 1000, 500);
    rows[6] = {"Alpha", 90000};
    rows[7] = {"Beta", 90000};
    rows[8] = {"Gamma", 90000};
    // 80000 is now the first table's lowest, so it is the row Delta's 90000 pushes out.
    rows[9] = {"Last", 80000};
    write_rows(rows);
    set_hospital("Delta", 90000);
    update_high_scores();
    const char* order[] = {"Alpha", "Beta", "Gamma", "Delta"};
    int at = 0;
    for (int i = 0; i < 10 && at < 4; ++i)
        if (file_row(i).score == 90000) {
            EXPECT_EQ(file_row(i).name, order[at]) << i;
            ++at;
        }
    EXPECT_EQ(at, 4);
}

TEST_F(YearEndTest, InANetworkGameOnlyPlayer0sMachineWrites)
{
    PlayerState& p = player_state();
    // Two players, with this machine as player 1.
    p.player_count = 2;
    p.local_player = 1;
    set_hospital("Our Hospital", 300000);
    update_high_scores();
    // The update neither creates the file nor fails; it only holds back the write.
    EXPECT_FALSE(fs::exists(path()));
    EXPECT_EQ(save_high_scores(), -1);
    p.local_player = 0;
    // The tables the update built stay in memory, so the same call now writes all 720 bytes.
    EXPECT_EQ(save_high_scores(), 0);
    EXPECT_EQ(file_bytes().size(), 720u);
}

TEST_F(YearEndTest, OnlyAWhole720ByteFileIsReadAndNamesEndInTheirField)
{
    const std::vector<uint8_t> good = datakit::high_score_bytes(ladder(100000, 1000, 500));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int result;
    };
    std::vector<uint8_t> shorter(good.begin(), good.end() - 1);
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    std::vector<uint8_t> unended = good;
    // Fills 32 bytes: row 0's whole name field, leaving its score bytes (100000) intact.
    std::memset(unended.data(), 'X', 36 - 4); // row 0's name fills its field
    const Case cases[] = {
        {"one byte short", shorter, -1},
        {"one byte long", longer, -1},
        {"empty", {}, -1},
        {"a name without its end", unended, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset per case, so `before` is a known state for the byte comparison on rejected files.
        high_score_state_reset();
        const HighScoreState before = high_score_state();
        ASSERT_TRUE(datakit::write_binary_file(path(), c.bytes));
        EXPECT_EQ(load_high_scores(), c.result);
        if (c.result < 0) {
            // A rejected file leaves the state byte for byte as it was.
            EXPECT_EQ(std::memcmp(&before, &high_score_state(), sizeof before), 0);
        } else {
            // The 32-byte name is read as 31 characters: the field's last byte is given up to end
            // the string.
            EXPECT_EQ(std::strlen(high_score_state().tables[0][0].name), 31u);
            EXPECT_EQ(high_score_state().tables[0][0].score, 100000);
        }
    }
    fs::remove(path());
    // A missing file is rejected like a malformed one.
    EXPECT_EQ(load_high_scores(), -1);
}

TEST_F(YearEndTest, TheTablesRoundTripThroughTheirBytes)
{
    // Negative scores down to -2000000000 must survive the int32 encoding; row 19 is -2000000000 +
    // 9 * 7.
    const std::vector<HighScoreEntry> rows = ladder(-5, -2000000000, 7);
    const std::vector<uint8_t> bytes = datakit::high_score_bytes(rows);
    HighScoreState s{};
    ASSERT_TRUE(decode_high_scores(bytes.data(), bytes.size(), s));
    uint8_t again[HIGH_SCORE_FILE_SIZE];
    encode_high_scores(s, again);
    // Decoding then encoding must give back the exact bytes, padding included.
    EXPECT_EQ(std::vector<uint8_t>(again, again + HIGH_SCORE_FILE_SIZE), bytes);
    EXPECT_EQ(rows_of(s)[19].score, -2000000000 + 63);
}

// ---- the hall of fame

TEST_F(YearEndTest, PositionsGlideAnEighthAtATimeAndSnapWithinA32ndOfAPixel)
{
    struct Case {
        int32_t from, to;
    };
    // Positions are 16.16 fixed point: 100 << 16 is 100 pixels, and 2047 is just under 2048, a
    // 32nd of a pixel.
    const Case cases[] = {{0, 100 << 16}, {300 << 16, 12 << 16}, {5 << 16, (5 << 16) + 2047}, {0, -4096}, {7, 7}};
    for (const Case& c : cases) {
        int32_t x = c.from;
        int frames = 0;
        // The 500-step cap turns a glide that never arrives into a failure rather than a hang.
        while (x != c.to && frames < 500) {
            const int64_t before = int64_t{c.to} - x;
            x = glide_towards(x, c.to);
            const int64_t after = int64_t{c.to} - x;
            // Every step comes nearer and never passes the target.
            EXPECT_LT(after < 0 ? -after : after, before < 0 ? -before : before);
            EXPECT_TRUE(after == 0 || (after < 0) == (before < 0));
            ++frames;
        }
        EXPECT_EQ(x, c.to) << c.from << " -> " << c.to;
        // Each step keeps 7/8 of the distance, so 100 pixels (6553600) falls under 2048 after
        // about 61 steps.
        EXPECT_LT(frames, 100);
    }
    // A distance below 2048 is covered in one step.
    EXPECT_EQ(glide_towards(0, 2047), 2047);
    // Otherwise the step is an eighth: 2048 / 8 = 256.
    EXPECT_EQ(glide_towards(0, 2048), 256);
}

TEST_F(YearEndTest, TheShownTableAndTitleChangeWhenRow0PassesRow5)
{
    // The title is drawn from the fifth and sixth of these texts.
    set_texts({{24, {"Hall", "P", "N", "S", "TOP TITLE", "LOW TITLE"}}});
    aim_hall_rows(1, true);
    HallOfFameState& s = hall_of_fame_state();
    EXPECT_STREQ(s.title, "TOP TITLE");
    EXPECT_EQ(s.shown_first, 1);
    aim_hall_rows(0, false);
    int frames = 0;
    // shown_first must hold at 1 while row 0 is still above row 5, and flip on the frame row 0
    // reaches or passes it; the cap keeps the loop finite.
    while (s.shown_first == 1 && frames < 200) {
        const bool above = s.row_y[0] < s.row_y[5];
        EXPECT_TRUE(above);
        glide_hall_rows();
        ++frames;
    }
    EXPECT_EQ(s.shown_first, 0);
    EXPECT_GE(s.row_y[0], s.row_y[5]);
    EXPECT_STREQ(s.title, "LOW TITLE");
    // 200 frames is far above the roughly 61 steps a 100-pixel glide needs.
    for (int i = 0; i < 200; ++i)
        glide_hall_rows();
    // At rest the rows stand at the layout's places in reverse.
    EXPECT_EQ(s.row_y[0], WINDOW_LAYOUT_HIGH.rects[UI_RECT_FAME_ROW_9].y1 << 16);
    EXPECT_EQ(s.row_y[9], WINDOW_LAYOUT_HIGH.rects[UI_RECT_FAME_ROW_0].y1 << 16);
}

struct PanelYearEndTest : YearEndTest {
    void SetUp() override
    {
        YearEndTest::SetUp();
        using front_end_files::write_fill_sheet;
        using front_end_files::write_picture;
        // The third argument is the fill value;
        // AYearWithoutAwardsShowsOnlyTheFrameAndTheTwoButtons expects every pixel to be 42,
        // award01v's fill.
        ASSERT_TRUE(write_picture("qdata/fame01v", 640, 480, 41) && write_picture("qdata/award01v", 640, 480, 42) &&
                    write_picture("qdata/award02v", 640, 480, 43));
        ASSERT_TRUE(write_fill_sheet("qdata/fame02v", 4, 20) && write_fill_sheet("qdata/award03v", 40, 20) &&
                    write_fill_sheet("qdata/spointer", 41, 8));
    }
};

TEST_F(PanelYearEndTest, WithThePointerStillTheHallOfFameClosesAfter1200Frames)
{
    MainLoopState& m = main_loop_state();
    m.level_end_state = 1;
    hall_of_fame_screen();
    ASSERT_EQ(hall_of_fame_state().step, HALL_RUNNING);
    ASSERT_TRUE(panel_screen_shown());
    // A movement half-way starts the count again.
    for (int i = 0; i < 600; ++i)
        hall_of_fame_screen();
    // The movement starts the count again from the frame that sees it.
    point(5, 5);
    hall_of_fame_screen(); // the movement is seen
    for (int i = 0; i < 1199; ++i)
        hall_of_fame_screen();
    EXPECT_EQ(hall_of_fame_state().step, HALL_RUNNING);
    // The 1200th still frame after the movement closes the screen.
    hall_of_fame_screen();
    EXPECT_EQ(hall_of_fame_state().step, HALL_LEAVING);
    EXPECT_EQ(m.level_end_state, 1);
    // The hand-over to the next level-end state happens one frame after leaving, and the screen's
    // step returns to HALL_SETUP, ready for a later visit.
    hall_of_fame_screen();
    EXPECT_EQ(m.level_end_state, 2);
    EXPECT_EQ(hall_of_fame_state().step, HALL_SETUP);
}

TEST_F(PanelYearEndTest, TheHallOfFamesButtonsSwitchTheTableAndClose)
{
    hall_of_fame_screen();
    const uint8_t first = hall_of_fame_state().target_first;
    const ClickRegion* list = click_list(CLICK_LIST_HALL_OF_FAME);
    ASSERT_NE(list, nullptr);
    for (int button : {0, 1}) {
        // The +2 offset puts the pointer inside the button's region.
        point(list[button].x + 2, list[button].y + 2);
        hold_left();
        hall_of_fame_screen();
        release_left();
        // The press and release happen on separate frames, with the release recorded at the
        // pointer as a real click would be.
        ga_screen().last_release_x = ga_screen().pointer_x;
        ga_screen().last_release_y = ga_screen().pointer_y;
        hall_of_fame_screen();
        // Each click swaps the target table from where it stands, so two clicks end back at
        // `first`.
        EXPECT_EQ(hall_of_fame_state().target_first, button == 0 ? !first : first);
        EXPECT_EQ(sounds.back(), Sound::TABLES_SWAP);
    }
    point(list[2].x + 2, list[2].y + 2);
    ga_screen().last_release_x = ga_screen().pointer_x;
    ga_screen().last_release_y = ga_screen().pointer_y;
    // Sets the release flag directly, so the close button is handled on a single frame.
    ga_screen().release_left = 1;
    hall_of_fame_screen();
    EXPECT_EQ(hall_of_fame_state().step, HALL_LEAVING);
    EXPECT_EQ(sounds.back(), Sound::CLOSE);
}

// ---- the awards

TEST_F(YearEndTest, TheSlotsTakeTheRowsWithATextInOrder)
{
    AwardRows rows{};
    for (int i = 0; i < 9; ++i)
        rows.awards[i] = AwardRow{static_cast<uint8_t>(i % 2 ? POOR_MARK : AWARD_GIVEN), 0,
                                  static_cast<uint8_t>(i == 1 ? 0 : i + 1), static_cast<int16_t>(i * 100), 0};
    rows.trophies[0] = TrophyRow{1, 0, 10, 0};
    rows.trophies[1] = TrophyRow{2, 7, 20, 1};
    AwardsScreenState s{};
    fill_award_slots(rows, s);
    // The 8 rows with a text fill every slot.
    ASSERT_EQ(s.award_count, AWARD_SLOTS);
    EXPECT_EQ(s.awards[0].text, 1);
    EXPECT_EQ(s.awards[1].text, 3); // the row without a text is skipped
    EXPECT_EQ(s.awards[5].text, 7);
    ASSERT_EQ(s.trophy_count, 1);
    // Only the trophy whose second field, its text, is nonzero is taken.
    EXPECT_EQ(s.trophies[0].text, 7);
}

TEST_F(YearEndTest, ValuesAndLeagueFigures)
{
    char text[64];
    const struct {
        int value;
        const char* shown;
    } values[] = {{-2500, "Money\n-2500"}, {0, "Money\n0"}, {2500, "Money\n+2500"}};
    for (const auto& v : values) {
        award_value_text(text, sizeof text, "Money", v.value);
        EXPECT_STREQ(text, v.shown);
    }
    const struct {
        uint32_t value;
        int32_t figure;
    } figures[] = {{5, 5}, {LEAGUE_VALUE_MAX, -1}, {1u << 26, -(1 << 26)}, {(1u << 26) - 1, (1 << 26) - 1}};
    for (const auto& f : figures)
        EXPECT_EQ(league_figure(f.value << LEAGUE_PLAYER_BITS | 3u), f.figure) << f.value;
}

// The league's worth as the screen shows it, from the tables the year end
// fills: a hospital in debt shows its debt with its minus sign, and a
// fortune beyond the figures' bits the highest figure, never one below 0.
TEST_F(YearEndTest, TheLeagueShowsEachHospitalsWorthWithItsSign)
{
    // 1 << 28 is beyond the figure's bits and shows as LEAGUE_VALUE_HIGHEST.
    const int32_t balances[MAX_PLAYERS] = {-5000, 70000, 0, 1 << 28};
    const int32_t shown[MAX_PLAYERS] = {-5000, 70000, 0, LEAGUE_VALUE_HIGHEST};
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        Rodadezi* h = rodadezi_record(p);
        ASSERT_NE(h, nullptr);
        h->balance = balances[p];
        // Loan and insurance are zeroed, so, as the expected figures show, each worth equals its
        // balance.
        h->loan = 0;
        std::memset(h->insurance_owed, 0, sizeof h->insurance_owed);
    }
    sum_yearly_values();
    int seen = 0;
    const LeagueTables& t = league_tables();
    for (int i = 0; i < MAX_PLAYERS; ++i) {
        const uint32_t entry = t.entries[LEAGUE_WORTH][i]; // by value: the tables are packed
        const int p = league_player(entry);
        EXPECT_EQ(league_figure(entry), shown[p]) << "player " << p;
        seen |= 1 << p;
    }
    // Each of the four players must appear exactly once among the entries.
    EXPECT_EQ(seen, 0xF);
}

// Starts in the level end's awards state with the clock paused, as the hall of fame leaves it.
struct AwardsRun : PanelYearEndTest {
    void SetUp() override
    {
        PanelYearEndTest::SetUp();
        award_rows_reset();
        awards_screen_state_reset();
        MainLoopState& m = main_loop_state();
        m.mode = MODE_LEVEL_END;
        m.level_end_state = 2;
        game_clock().paused = 1;
    }
    // The local command the screen posted, run as the session runs it.
    void run_posted(int player)
    {
        // The screen only posts the command; this runs it on the given player's record, as the
        // session would.
        CommandRecord& r = command_state().records[player];
        r.code = CMD_TOGGLE_PAUSE;
        execute_command(player);
    }
    void space() { key(KEY_SPACE, true); }
    int toggles() const
    {
        int n = 0;
        // Counts posted toggles, showing whether the screen posted once or more.
        for (const PostedCommand& c : posted)
            n += c.code == CMD_TOGGLE_PAUSE;
        return n;
    }
};

TEST_F(AwardsRun, ASinglePlayerLeavesOnceTheCountFallsTo0AndTheNextFrameMovesOn)
{
    main_loop_state().level_end_players = 1;
    awards_screen();
    ASSERT_EQ(awards_screen_state().step, AWARDS_LEAGUE_SHOWN);
    space();
    awards_screen();
    EXPECT_EQ(toggles(), 1);
    EXPECT_EQ(sounds.back(), Sound::CLOSE);
    space();
    // A second Space in the same visit posts nothing.
    awards_screen();
    EXPECT_EQ(toggles(), 1); // once per visit
    run_posted(local_player());
    // Running the command counts this player out, 1 to 0, and restarts the clock.
    EXPECT_EQ(main_loop_state().level_end_players, 0);
    EXPECT_EQ(game_clock().paused, 0);
    // The screen notices the count only on its next frame.
    EXPECT_EQ(main_loop_state().level_end_state, 2);
    awards_screen();
    EXPECT_EQ(main_loop_state().level_end_state, 3);
    EXPECT_EQ(main_loop_state().mode, MODE_LEVEL_END);
    EXPECT_EQ(awards_screen_state().step, AWARDS_LEAGUE_SETUP);
    EXPECT_FALSE(panel_screen_shown());
}

TEST_F(AwardsRun, ANetworkPlayerWhoLeftWaitsWithTheLeaveButtonMarked)
{
    PlayerState& p = player_state();
    p.player_count = 2;
    main_loop_state().level_end_players = 2;
    awards_screen();
    space();
    awards_screen();
    ASSERT_EQ(toggles(), 1);
    run_posted(local_player());
    const ClickRegion* list = click_list(CLICK_LIST_AWARDS);
    // While player 1 has not left, the count stays at 1, so every frame holds state 2.
    for (int i = 0; i < 5; ++i) {
        awards_screen();
        EXPECT_EQ(main_loop_state().level_end_state, 2);
        // The leave button's pressed sprite (colour 201 in the fixture's sheet).
        EXPECT_EQ(pixel(list[0].x + 2, list[0].y + 2), 201);
    }
    EXPECT_EQ(game_clock().paused, 1);
    // Only the last player's command restarts the clock.
    run_posted(1);
    EXPECT_EQ(game_clock().paused, 0);
    awards_screen();
    EXPECT_EQ(main_loop_state().level_end_state, 3);
}

TEST_F(AwardsRun, AYearWithoutAwardsShowsOnlyTheFrameAndTheTwoButtons)
{
    awards_screen();
    // Button 1 moves the screen on from the league to the items.
    awards_buttons(1);
    awards_screen();
    awards_screen();
    ASSERT_EQ(awards_screen_state().step, AWARDS_ITEMS_SHOWN);
    int drawn = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (pixel(x, y) != 42 && drawn++ < 3)
                ADD_FAILURE() << x << "," << y << " " << int(pixel(x, y));
    EXPECT_EQ(drawn, 0);
    sounds.clear();
    for (int i = 2; i <= 12; ++i)
        awards_buttons(i);
    EXPECT_EQ(awards_screen_state().detail_kind, DETAIL_NONE);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(AwardsRun, AnAwardSlotShowsItsDetailAndTheHideRegionTakesItAway)
{
    AwardRows& rows = award_rows();
    rows.awards[0] = AwardRow{POOR_MARK, 2, 7, -2500, PRIZE_MONEY};
    rows.trophies[0] = TrophyRow{5, 16, 300, PRIZE_REPUTATION};
    awards_screen();
    awards_buttons(1);
    awards_screen();
    // Region 4 is the first award slot; its row is a poor mark.
    awards_buttons(4);
    EXPECT_EQ(awards_screen_state().detail_kind, DETAIL_POOR_MARK);
    awards_buttons(3); // the trophy's hiding region: not this detail's
    EXPECT_EQ(awards_screen_state().detail_kind, DETAIL_POOR_MARK);
    awards_buttons(2);
    EXPECT_EQ(awards_screen_state().detail_kind, DETAIL_NONE);
    // Region 10 is the first trophy slot.
    awards_buttons(10);
    EXPECT_EQ(awards_screen_state().detail_kind, DETAIL_TROPHY);
    awards_buttons(11); // an empty trophy slot
    // The empty slot leaves the shown detail as it was.
    EXPECT_EQ(awards_screen_state().detail_index, 0);
    // Six button calls give four CONFIRM sounds.
    EXPECT_EQ(sounds, (std::vector<Sound>{Sound::CONFIRM, Sound::CONFIRM, Sound::CONFIRM, Sound::CONFIRM}));
}

TEST_F(YearEndTest, TheYearEndEntersTheLevelEndAndKeepsTheModeInPlay)
{
    MainLoopState& m = main_loop_state();
    m.mode = MODE_GAME;
    m.level_end_state = 9;
    // Leaving the game for the year end switches the mode, starts the level end from 0 whatever
    // state it held (9 here), and keeps the previous mode in saved_mode.
    enter_awards_screen();
    EXPECT_EQ(m.mode, MODE_LEVEL_END);
    EXPECT_EQ(m.level_end_state, 0);
    EXPECT_EQ(panel_screen_state().saved_mode, MODE_GAME);
    set_end_of_level_letter_state(6);
    EXPECT_EQ(letter_state().step, 6);
}

} // namespace
