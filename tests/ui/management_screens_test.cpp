// The casebook, the research screen and the bank manager in process: the
// casebook's listing, its neighbours, its charge buttons under the repeat
// and refusal rules; the research shares' raises and lowerings and the
// progress bar; the bank's loan rules, interest and claims graph.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/command_codes.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/display/main_loop_state.h"
#include "game/sim/charges.h"
#include "game/sim/level_tables.h"
#include "game/sim/research.h"
#include "game/ui/button_repeat.h"
#include "game/ui/click_regions.h"
#include "game/ui/panels.h"
#include "game/ui/screens/bank_manager_screen.h"
#include "game/ui/screens/casebook_screen.h"
#include "game/ui/screens/research_screen.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_rects.h"
#include "game/ui/window_tables.h"
#include "game/world/object_types.h"
#include "game/world/sounds.h"
#include "game/world/staff_calls.h"
#include "game/world/treatable_diseases.h"
#include "tests/shell/front_end_fixture.h"
#include "tests/ui/ui_fixture.h"

namespace {

// The colour each fake backdrop is written with, so that pixel (2, 2) after a draw tells which of
// the three screens drew last.
constexpr uint8_t RESEARCH_PICTURE = 43;
constexpr uint8_t BANK_PICTURE = 44;
constexpr uint8_t CASEBOOK_PICTURE = 45;
constexpr uint8_t KEY_ESC = 1;

// Each test starts with the backdrops and sprite sheets of all three screens on disk, the button
// repeat's clock tied to the frame clock, and h pointing at the local player's hospital record.
struct ManagementScreenTest : UiTest {
    void SetUp() override
    {
        UiTest::SetUp();
        using front_end_files::write_fill_sheet;
        using front_end_files::write_picture;
        // An assertion failing inside SetUp stops the test before its body, so no test runs
        // against screens whose files could not be written.
        ASSERT_TRUE(write_picture("qdata/res01v", 640, 480, RESEARCH_PICTURE) &&
                    write_picture("qdata/bank01v", 640, 480, BANK_PICTURE) &&
                    write_picture("qdata/drugn01v", 640, 480, CASEBOOK_PICTURE));
        // The research bar test reads its bar piece's colour from the research sheet written here,
        // so its sprite count must cover RESEARCH_SPRITE_BAR.
        ASSERT_TRUE(write_fill_sheet("qdata/res02v", 20, 8) && write_fill_sheet("qdata/bank02v", 12, 8) &&
                    write_fill_sheet("qdata/drugn02v", CASEBOOK_SPRITES, 8) &&
                    write_fill_sheet("qdata/spointer", 41, 8));
        // The repeat and refusal rules read time through this hook; tying it to main_loop_state's
        // frame_time lets at() step the clock frame by frame.
        ui_hooks().frame_time = [] { return main_loop_state().frame_time; };
        // Tests set the record's fields directly (conditions, shares, balance, loan, rating) and
        // then call the screen code that reads them.
        h = rodadezi_record(local_player());
        ASSERT_NE(h, nullptr);
    }

    Rodadezi* h = nullptr;

    // The frame clock at t milliseconds.
    static void at(uint32_t t) { main_loop_state().frame_time = t; }
};

// ---- casebook

TEST_F(ManagementScreenTest, TheCasebookListsKnownConditionsTreatableResearchRowsAndTheBenchRowWithItsRoom)
{
    // Known conditions are listed; a treatable flag lists a condition only when it is exactly 1,
    // as condition 38 at 2 shows.
    h->diseases[5].known = 1;
    h->diseases[40].treatable = 1;
    h->diseases[38].treatable = 2; // only 1 counts
    EXPECT_TRUE(casebook_lists(local_player(), 5));
    EXPECT_FALSE(casebook_lists(local_player(), 6));
    EXPECT_TRUE(casebook_lists(local_player(), 40));
    EXPECT_FALSE(casebook_lists(local_player(), 38));
    EXPECT_FALSE(casebook_lists(local_player(), 0)) << "row 0 is never listed";
    // DISEASE_COUNT is one past the last condition and is not listed.
    EXPECT_FALSE(casebook_lists(local_player(), DISEASE_COUNT));

    // Row 44: the research object available to the hospital and the level,
    // and a research room.
    struct Case {
        bool available, for_level, room, listed;
    };
    // Row 44 is listed only when all three hold; each later case drops exactly one of them and
    // expects no listing.
    const Case cases[] = {
        {true, true, true, true}, {false, true, true, false}, {true, false, true, false}, {true, true, false, false}};
    for (const Case& c : cases) {
        h->object_kinds[OBJECT_RESEARCH].available = c.available;
        object_types()[OBJECT_RESEARCH].AvailableForLevel = c.for_level;
        // A non-zero head of the research room list (7 here) stands for a built research room; 0
        // for none.
        set_list_head(local_player(), LIST_FIRST_ROOM + ROOM_RESEARCH, c.room ? 7 : 0);
        // The unary plus turns the bool into an int, so the comparison and its failure message are
        // numeric.
        EXPECT_EQ(casebook_lists(local_player(), 44), +c.listed) << c.available << c.for_level << c.room;
    }
}

// Known rows 3, 9 and 20 and treatable rows 45 and 46; searching upwards stops before 46, so from
// 45 nothing is next, while searching downwards from 46 still finds 45. Below row 1 only row 0
// lies, which is never listed.
TEST_F(ManagementScreenTest, NextCasebookEntryFindsTheNeighboursAndGives250ForNone)
{
    for (int c : {3, 9, 20})
        h->diseases[c].known = 1;
    h->diseases[45].treatable = 1;
    h->diseases[46].treatable = 1; // past the last row searched upwards
    struct Case {
        int direction, current, expected;
    };
    const Case cases[] = {{1, 0, 3},   {1, 3, 9},
                          {1, 20, 45}, {1, 45, CASEBOOK_NONE},
                          {0, 9, 3},   {0, 3, CASEBOOK_NONE},
                          {0, 46, 45}, {0, 1, CASEBOOK_NONE}};
    for (const Case& c : cases)
        EXPECT_EQ(+next_casebook_entry(c.direction, c.current), +c.expected) << c.direction << " " << c.current;

    // casebook_rows puts the selection at CASEBOOK_SELECTED_ROW, the following entries after it
    // and the preceding ones before it, and fills every other slot with 0: with 9 selected, 20 and
    // 45 follow, 3 precedes, and the rest of the 17 or more slots are empty.
    int rows[CASEBOOK_ROWS];
    casebook_rows(9, rows);
    EXPECT_EQ(rows[CASEBOOK_SELECTED_ROW], 9);
    EXPECT_EQ(rows[CASEBOOK_SELECTED_ROW + 1], 20);
    EXPECT_EQ(rows[CASEBOOK_SELECTED_ROW + 2], 45);
    EXPECT_EQ(rows[CASEBOOK_SELECTED_ROW + 3], 0);
    EXPECT_EQ(rows[CASEBOOK_SELECTED_ROW - 1], 3);
    EXPECT_EQ(rows[CASEBOOK_SELECTED_ROW - 2], 0);
    EXPECT_EQ(rows[0], 0);
    EXPECT_EQ(rows[16], 0);
}

// Buttons 2 and 3 step backwards and forwards through the listed rows; a step with nowhere to go
// plays the refusal and leaves the selection where it was.
TEST_F(ManagementScreenTest, NextWithNothingAfterTheSelectionRefusesAndKeepsIt)
{
    h->diseases[4].known = 1;
    h->diseases[7].known = 1;
    casebook_state().selected = 7;
    casebook_click(3); // next
    EXPECT_EQ(+casebook_state().selected, 7);
    EXPECT_EQ(sounds, std::vector<Sound>{Sound::REFUSED});
    sounds.clear();
    casebook_click(2); // previous
    EXPECT_EQ(+casebook_state().selected, 4);
    EXPECT_EQ(sounds, std::vector<Sound>{Sound::NEXT});
    // A successful step also restarts the percentage countdown at CASEBOOK_PERCENT_FRAMES.
    EXPECT_EQ(+casebook_state().percent_countdown, CASEBOOK_PERCENT_FRAMES);
}

TEST_F(ManagementScreenTest, TheCursorGoesToTheFirstListedConditionAndTheWindowOpensAtItsCondition)
{
    h->diseases[6].known = 1;
    h->diseases[12].known = 1;
    casebook_state().selected = 30;
    // Row 30 is not listed; resetting the cursor moves the selection to the lowest listed row, 6.
    reset_casebook_cursor();
    EXPECT_EQ(+casebook_state().selected, 6);
    select_casebook_condition(12);
    EXPECT_EQ(+casebook_state().selected, 12);
    select_casebook_condition(13); // not listed: the selection stays
    EXPECT_EQ(+casebook_state().selected, 12);
}

// Button 0 raises the selected row's charge. Held over 2000 ms of 40 ms frames, with repeats at
// least 250 ms apart, the raise fires roughly 2000 / 250 = 8 times, hence the 7 to 9 bounds. Each
// post carries the step in arg1 and the condition in arg2.
TEST_F(ManagementScreenTest, HoldingRaiseRepeatsEvery250MsWithAGrowingStepAndRefusesOnceAtTheLimit)
{
    h->diseases[5].known = 1;
    h->diseases[5].price_factor = 10000;
    casebook_state().selected = 5;
    button_repeat_state_reset();
    // Two seconds of frames of 40 ms with the button held.
    for (uint32_t t = 0; t <= 2000; t += 40) {
        at(t);
        casebook_click(0);
    }
    ASSERT_GE(posted.size(), 7u);
    EXPECT_LE(posted.size(), 9u);
    // The first raise moves by 1 for condition 5; later steps never shrink, never pass 10 and
    // reach at least 2.
    EXPECT_EQ(posted[0], (PostedCommand{CMD_RAISE_CHARGE, 1, 5}));
    for (size_t k = 1; k < posted.size(); ++k) {
        EXPECT_EQ(+posted[k].code, CMD_RAISE_CHARGE);
        EXPECT_GE(+posted[k].arg1, +posted[k - 1].arg1);
        EXPECT_LE(+posted[k].arg1, 10);
    }
    EXPECT_GE(+posted.back().arg1, 2);

    // At a factor of 20000 a raise is refused, with the sound once a press.
    posted.clear();
    sounds.clear();
    // At a price factor of 20000 raising is refused: a second of holding posts nothing and sounds
    // the refusal once, and only a click after refusal_cleared sounds it again.
    h->diseases[5].price_factor = 20000;
    for (uint32_t t = 3000; t < 4000; t += 40) {
        at(t);
        casebook_click(0);
    }
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(sounds, std::vector<Sound>{Sound::REFUSED});
    refusal_cleared(); // the next click
    casebook_click(0);
    EXPECT_EQ(sounds, (std::vector<Sound>{Sound::REFUSED, Sound::REFUSED}));
    // Lowering from there is allowed.
    repeat_rest(5000);
    casebook_click(1);
    EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_LOWER_CHARGE, 1, 5}}));
}

// With reputation 500 and factor 10000 the new charge is the start price itself, as the taken
// cases show. The cases fit a threshold of the new value divided by 100, rounded down: 991 gives 9
// and the move of 9 is taken; 992 gives 9 and the move of 8 is not; below 100 the threshold is 0,
// so 50 to 51 and 99 to 98 are both taken.
TEST_F(ManagementScreenTest, ChargesFollowTheirValueOnlyByAHundredthOrMore)
{
    struct Case {
        int32_t charge, value, shown;
    };
    const Case cases[] = {{1000, 1009, 1000}, {1000, 1010, 1010}, {1000, 992, 1000},
                          {1000, 991, 991},   {50, 51, 51},       {99, 98, 98}};
    for (const Case& c : cases) {
        level_tables().expertise[5].StartPrice = static_cast<uint16_t>(c.value);
        h->diseases[5].reputation = 500;
        h->diseases[5].price_factor = 10000;
        h->diseases[5].charge = c.charge;
        recompute_all_charges();
        EXPECT_EQ(+h->diseases[5].charge, +c.shown) << c.charge << " " << c.value;
    }
}

TEST_F(ManagementScreenTest, TheCasebookEntersItsPanelAndLeavesByEscWithItsCommand)
{
    h->diseases[5].known = 1;
    // Starting in SETUP, the first draw only moves the screen to RUNNING; the second draws the
    // backdrop.
    casebook_state() = CasebookState{CASEBOOK_SETUP, 5, 0};
    draw_casebook();
    ASSERT_EQ(+casebook_state().step, CASEBOOK_RUNNING);
    draw_casebook();
    EXPECT_EQ(pixel(2, 2), CASEBOOK_PICTURE);
    EXPECT_TRUE(posted.empty());
    // Esc moves the screen to LEAVING on the next draw, and the draw after that posts the command
    // to leave the panel screen.
    key(KEY_ESC, true);
    draw_casebook();
    EXPECT_EQ(+casebook_state().step, CASEBOOK_LEAVING);
    draw_casebook();
    EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_LEAVE_PANEL_SCREEN, 0, 0}}));
}

// The numbers compared are the text entries the functions return. A treatable row gives 152 and
// room 0, a drug-cured row 147 or 148 by its treatable flag, and row 1 no treatment text at all.
TEST_F(ManagementScreenTest, TheTreatableTipNamesTheNeedsInOrder)
{
    h->diseases[5].treatable = 1;
    int room = -1;
    EXPECT_EQ(casebook_treatable_text(local_player(), 5, &room), 152);
    EXPECT_EQ(room, 0);
    level_tables().expertise[6].object_kind = CURED_BY_DRUG;
    h->diseases[6].treatable = 0;
    EXPECT_EQ(casebook_treatment_text(local_player(), 6), 147);
    h->diseases[6].treatable = 1;
    EXPECT_EQ(casebook_treatment_text(local_player(), 6), 148);
    EXPECT_EQ(casebook_treatment_text(local_player(), 1), 0) << "no treatment icon for the general row";
}

// ---- research

TEST_F(ManagementScreenTest, ResearchSharesRiseAndFallWithinTheirLimits)
{
    // An expected -1 means the change is refused; any other value is the new share.
    struct Case {
        const char* name;
        uint16_t shares[5];
        int category, amount;
        bool raise;
        int expected;
    };
    const uint16_t X = RESEARCH_EXHAUSTED;
    // Exhausted shares do not count towards the 100 total: with four exhausted, 95 + 10 is cut to
    // 100. In the fourth case the five shares sum to 95, so a step of 10 on the share of 5 is cut
    // to 10. Lowering below 0 is cut to 0, and lowering at 0 is refused.
    const Case cases[] = {
        {"five at 20: refused", {20, 20, 20, 20, 20}, 0, 1, true, -1},
        {"four exhausted: to 100", {X, X, X, X, 95}, 4, 10, true, 100},
        {"four exhausted: 99 up", {X, X, X, X, 99}, 4, 1, true, 100},
        {"room for less than the step", {20, 20, 20, 30, 5}, 4, 10, true, 10},
        {"exhausted: nothing", {X, 20, 20, 20, 20}, 0, 1, true, -1},
        {"lower 3 by 1", {3, 0, 0, 0, 0}, 0, 1, false, 2},
        {"lower 3 by 5: 0", {3, 0, 0, 0, 0}, 0, 5, false, 0},
        {"lower at 0: refused", {0, 0, 0, 0, 0}, 0, 1, false, -1},
    };
    for (const Case& c : cases) {
        for (int q = 0; q < 5; ++q)
            h->research_allocation[q] = c.shares[q];
        const int got = c.raise ? research_raised_share(*h, c.category, c.amount)
                                : research_lowered_share(*h, c.category, c.amount);
        EXPECT_EQ(got, +c.expected) << c.name;
    }
}

// The command's handler runs on a later pass, so the loop applies each posted share itself;
// without that the share would stay at 3 and every repeat would post 2.
TEST_F(ManagementScreenTest, HoldingLowerOnThreePercentPostsTwoOneZeroAndThenRefuses)
{
    for (int q = 0; q < 5; ++q)
        h->research_allocation[q] = 0;
    h->research_allocation[2] = 3;
    button_repeat_state_reset();
    for (uint32_t t = 0; t < 3000; t += 40) {
        at(t);
        const size_t before = posted.size();
        research_screen_click(1 + 2); // lower category 2
        // The command's handler changes the share on the next pass.
        if (posted.size() > before)
            set_research_share(posted.back().arg1, posted.back().arg2, local_player());
    }
    EXPECT_EQ(posted,
              (std::vector<PostedCommand>{
                  {CMD_SET_RESEARCH_SHARE, 2, 2}, {CMD_SET_RESEARCH_SHARE, 2, 1}, {CMD_SET_RESEARCH_SHARE, 2, 0}}));
    int refusals = 0;
    for (Sound s : sounds)
        refusals += s == Sound::REFUSED;
    // Across the rest of the three-second hold after reaching 0, the refusal sounds only once.
    EXPECT_EQ(refusals, 1) << "once a press";
}

// A needed count of zero or less gives -1, no bar. Otherwise the length is 290 scaled by gathered
// over needed, held between 0 and 290: 50 of 100 gives 145, 500 of 100 gives 290, -20 gives 0.
TEST_F(ManagementScreenTest, TheProgressBarIsCutTo290AndAbsentForAnItemOfNoPoints)
{
    struct Case {
        int32_t gathered, needed;
        int length;
    };
    const Case cases[] = {{0, 0, -1},     {50, 0, -1},     {50, -4, -1},    {0, 100, 0},
                          {50, 100, 145}, {100, 100, 290}, {500, 100, 290}, {-20, 100, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(+research_bar_length(c.gathered, c.needed), +c.length) << c.gathered << "/" << c.needed;
}

// A machine named by several rows keeps its points on the first of them,
// while the cheapest item of equal cost is the last: the bar shows what the
// machine has gathered whichever row names it.
TEST_F(ManagementScreenTest, TheBarOfAMachineShowsThePointsItsFirstRowKeeps)
{
    constexpr int KIND = 30, FIRST_ROW = 14, LAST_ROW = 35, NEEDED = 1000;
    LevelTables& t = level_tables();
    // Clearing every row's requirement leaves only the two machine rows for pick_cheapest_research
    // to choose from.
    for (ExpertiseRow& r : t.expertise)
        r.RschReqd = 0;
    for (int row : {FIRST_ROW, LAST_ROW}) {
        t.expertise[row].object_kind = KIND;
        t.expertise[row].research_type = RESEARCH_TYPE_CURE_MACHINE;
        t.expertise[row].RschReqd = NEEDED;
    }
    object_types()[KIND].AvailableForLevel = 1;
    h->object_kinds[KIND].available = 0;
    for (int q = 0; q < 5; ++q)
        h->research_allocation[q] = 0;
    h->research_allocation[RESEARCH_CURE_MACHINES] = 100;
    ASSERT_EQ(pick_cheapest_research(local_player(), RESEARCH_CURE_MACHINES), LAST_ROW);
    // Points advanced through the last row land on the first row of the same machine, as the next
    // assertion checks.
    advance_research(local_player(), LAST_ROW, NEEDED / 2, RESEARCH_CURE_MACHINES);
    ASSERT_EQ(+h->research_points[FIRST_ROW], NEEDED / 2);

    // Two steps: setup, then the first drawn frame with the bar.
    research_screen_state().step = RESEARCH_SETUP;
    research_screen_step();
    research_screen_step();
    const UiRect& bar = WINDOW_LAYOUT_HIGH.rects[UI_RECT_RES_BAR_0];
    constexpr uint8_t PIECE = 200 + RESEARCH_SPRITE_BAR; // the fill sheet's colour of the bar piece
    const int half = RESEARCH_BAR_LENGTH / 2;
    // The probes keep a few pixels of margin on each side of the half point.
    EXPECT_EQ(pixel(bar.x1 + 1, bar.y1 + 1), PIECE) << "the bar starts";
    EXPECT_EQ(pixel(bar.x1 + half - 3, bar.y1 + 1), PIECE) << "half the points: half the bar";
    EXPECT_NE(pixel(bar.x1 + half + 12, bar.y1 + 1), PIECE) << "and no more";
}

TEST_F(ManagementScreenTest, TheResearchScreenHumsClearsTheFlagAndLeavesByItsCloseButton)
{
    research_screen_state().step = RESEARCH_SETUP;
    research_screen_step();
    ASSERT_EQ(+research_screen_state().step, RESEARCH_RUNNING);
    research_screen_step();
    EXPECT_EQ(pixel(2, 2), RESEARCH_PICTURE);
    const UiRect& close = WINDOW_LAYOUT_HIGH.rects[UI_RECT_RES_CLOSE];
    // A left-button release 2 pixels inside the close rectangle stands for the click that moves
    // the screen to LEAVING.
    GaScreen& s = ga_screen();
    s.release_left = 1;
    s.last_release_x = close.x1 + 2;
    s.last_release_y = close.y1 + 2;
    research_screen_step();
    EXPECT_EQ(+research_screen_state().step, RESEARCH_LEAVING);
    research_screen_step();
    EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_LEAVE_PANEL_SCREEN, 0, 0}}));
}

// ---- bank manager

TEST_F(ManagementScreenTest, LoansAreRepaidFrom5000AndBorrowedUpToTheRatingLess5000)
{
    // Button 0 repays and needs a loan and a balance of at least 5000; button 1 borrows while the
    // loan stays at or below the rating less 5000: 15000 against 20000 is allowed, 20000 is not.
    // An accepted click plays CLICK, a refused one REFUSED.
    struct Case {
        int32_t balance, loan, rating;
        int button;
        std::vector<PostedCommand> expected;
        std::vector<Sound> sound;
    };
    const Case cases[] = {
        {5000, 5000, 0, 0, {{CMD_REPAY_LOAN, 0, 0}}, {Sound::CLICK}},
        {4999, 5000, 0, 0, {}, {Sound::REFUSED}},
        {9000, 0, 0, 0, {}, {Sound::REFUSED}},
        {0, 15000, 20000, 1, {{CMD_TAKE_LOAN, 0, 0}}, {Sound::CLICK}},
        {0, 20000, 20000, 1, {}, {Sound::REFUSED}},
    };
    for (const Case& c : cases) {
        posted.clear();
        sounds.clear();
        h->balance = c.balance;
        h->loan = c.loan;
        h->rating = c.rating;
        bank_loan_button(c.button);
        EXPECT_EQ(posted, c.expected) << c.balance << " " << c.loan << " " << c.rating;
        EXPECT_EQ(sounds, c.sound);
    }
    // 10000 × 600 / 120000 = 50 fits this result; a zero loan pays nothing.
    EXPECT_EQ(bank_monthly_interest(10000, 600), 50);
    EXPECT_EQ(bank_monthly_interest(0, 600), 0);
}

TEST_F(ManagementScreenTest, TheCompanyButtonsSelectAndTheBackButtonReturnsToTheList)
{
    // From the list, button 3 shows company 2, and button 4 shows company 3. While a company is
    // shown, button 4 goes back to the list and buttons 2 and 3 do nothing. Button 5 leaves the
    // screen.
    bank_screen_state().company = 0;
    bank_loan_button(3);
    EXPECT_EQ(+bank_screen_state().company, 2);
    bank_loan_button(2); // a company is shown: the list's buttons do nothing
    EXPECT_EQ(+bank_screen_state().company, 2);
    bank_loan_button(4);
    EXPECT_EQ(+bank_screen_state().company, 0);
    bank_loan_button(4);
    EXPECT_EQ(+bank_screen_state().company, 3);
    bank_loan_button(5);
    EXPECT_EQ(+bank_screen_state().step, BANK_LEAVING);
}

TEST_F(ManagementScreenTest, TheClaimsGraphStartsAtTheCurrentMonthAndLiesFlatWithoutClaims)
{
    // With no claims the scale is 1 even though 200 is passed, and all 13 points lie at 0.
    const int32_t none[12] = {};
    const ClaimsGraph flat = bank_claims_graph(none, 5, 200);
    EXPECT_EQ(+flat.scale, 1) << "no scale figure";
    for (int k = 0; k <= 12; ++k)
        EXPECT_EQ(+flat.rise[k], 0);

    int32_t months[12];
    for (int m = 0; m < 12; ++m)
        months[m] = (m + 1) * 10; // 10 in January .. 120 in December
    // With current month 3, point 0 and point 1 both take month 3, and each later point k takes
    // month (3 + k − 1) mod 12: point 10 wraps to January, point 12 reaches March. The scale here
    // is 120.
    const ClaimsGraph g = bank_claims_graph(months, 3, 120);
    EXPECT_EQ(+g.scale, 120);
    EXPECT_EQ(+g.rise[0], 40) << "April's";
    EXPECT_EQ(+g.rise[1], 40);
    EXPECT_EQ(+g.rise[9], 120) << "December's";
    EXPECT_EQ(+g.rise[10], 10) << "then January's";
    EXPECT_EQ(+g.rise[12], 30) << "up to March's";
}

// A company's graph is drawn from the hospital's own claims, which lie in
// the packed hospital records at every alignment: the four records are 4697
// bytes apart, so each local player's claims start at another one.
TEST_F(ManagementScreenTest, TheBankManagerDrawsEachCompanysGraphFromTheHospitalsClaims)
{
    // Every local player and every company is drawn in turn, each company with its own claims of
    // 100 × (month + company).
    for (int player = 0; player < MAX_PLAYERS; ++player) {
        player_state().local_player = player;
        Rodadezi& r = *rodadezi_record(player);
        for (int company = 1; company <= 3; ++company) {
            for (int m = 0; m < 12; ++m)
                r.insurance_owed[company - 1][m] = 100 * (m + company);
            // Each company is drawn after a fresh setup, so the panel screen is shown again before
            // the company is picked.
            bank_screen_state().step = BANK_SETUP;
            bank_manager_screen();
            ASSERT_TRUE(panel_screen_shown());
            bank_screen_state().company = static_cast<uint16_t>(company);
            bank_manager_screen();
            EXPECT_EQ(pixel(2, 2), BANK_PICTURE) << "player " << player << ", company " << company;
        }
    }
}

} // namespace
