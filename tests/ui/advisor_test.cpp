// The advisor: its queues, the scheduling of hints on a virtual tick
// counter, conditions over fixture records, the bubble's layout and the
// figure's states.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/sim/census.h"
#include "game/sim/level_tables.h"
#include "game/ui/panel/advisor.h"
#include "game/ui/panel/tutorial.h"
#include "game/world/staff_calls.h"
#include "ui_fixture.h"

namespace {

// Row numbers index both advisor_hint() and advisor_state().rows, and are what
// advisor_state().current holds while that row's hint is up; the trailing notes give each row's
// message code and back-off.
constexpr int ROW_PRICE_HIGH = 29;     // code 118, back-off 20
constexpr int ROW_TOO_MANY_STAFF = 64; // code 73, back-off 20
constexpr int ROW_LOW_BALANCE = 10;    // code 72
constexpr int ROW_DIRECT_2 = 18;       // code 5

// Each message resolves to "<section>/<index> %d", so a test can tell from text() alone which
// section and message a hint chose; for example, code 118 of section 10 reads "10/118 %d".
struct Advisor : UiTest {
    Rodadezi* h = nullptr;
    void SetUp() override
    {
        UiTest::SetUp();
        // Every message of the sections the codes read: "<section>/<index>".
        std::map<int, std::vector<std::string>> texts;
        // Sections 10, 20, 21, 27 and 61 get 142 entries each, so every index from 0 to 141
        // resolves, including code 141, the highest the tests reach.
        for (int section : {10, 20, 21, 27, 61}) {
            for (int i = 0; i < 142; ++i)
                texts[section].push_back(std::to_string(section) + "/" + std::to_string(i) + " %d");
        }
        set_texts(texts);
        // The advisor state is reset before the player record is changed, so queues, counters and
        // the current row from an earlier test do not carry over.
        advisor_state_reset();
        h = rodadezi_record(local_player());
        ASSERT_NE(h, nullptr);
        h->level = 1;
        // A large balance keeps the low-balance row from holding unless a test lowers it;
        // NegativeBalanceCountsAsLow shows that -20 holds and 5000 does not.
        h->balance = 100000;
        level_tables().start_cash = 1000;
        census_stats_reset();
        census_stats().patients = 1;
    }
    std::string text() const { return advisor_state().text; }
    // Runs frames from tick `from` to `to` and gives the ticks at which
    // the row became current.
    std::vector<uint32_t> showings(int row, uint32_t from, uint32_t to)
    {
        // A tick counts only when the row is current and its last_shown equals that tick, so a
        // hint that stays current over many frames is recorded once per showing, not once per
        // frame.
        std::vector<uint32_t> at;
        for (uint32_t now = from; now <= to; ++now) {
            run_advisor_at(now);
            const AdvisorState& a = advisor_state();
            if (a.current == row && a.rows[row].last_shown == now)
                at.push_back(now);
        }
        return at;
    }
};

// Duplicates are ignored and each queue has four slots: the second 7 adds nothing and 11 is
// dropped. Popping shifts the values left and fills the last slot with 0. Posting also sets
// new_message to 1.
TEST_F(Advisor, QueueHoldsEachValueOnceAndDropsAFifth)
{
    post_advisor_event(ADVISOR_DRUG_FOUND, 7);
    post_advisor_event(ADVISOR_DRUG_FOUND, 7);
    post_advisor_event(ADVISOR_DRUG_FOUND, 8);
    post_advisor_event(ADVISOR_DRUG_FOUND, 9);
    post_advisor_event(ADVISOR_DRUG_FOUND, 10);
    post_advisor_event(ADVISOR_DRUG_FOUND, 11);
    const uint16_t* q = advisor_state().queues[ADVISOR_DRUG_FOUND];
    EXPECT_EQ(std::vector<int>(q, q + 4), (std::vector<int>{7, 8, 9, 10}));
    pop_advisor_event(ADVISOR_DRUG_FOUND);
    EXPECT_EQ(std::vector<int>(q, q + 4), (std::vector<int>{8, 9, 10, 0}));
    EXPECT_EQ(advisor_state().new_message, 1);
    // Out of range: nothing.
    post_advisor_event(ADVISOR_QUEUES, 1);
    post_advisor_event(-1, 1);
    pop_advisor_event(ADVISOR_QUEUES);
}

TEST_F(Advisor, AnotherPlayersOpeningPutsThatPlayerInQueue12)
{
    // The hook is the path other players' events take; player 2's opening lands in slot 0 of queue
    // 12.
    interface_hooks().post_advisor_event(ADVISOR_HOSPITAL_OPENS, 2);
    EXPECT_EQ(advisor_state().queues[12][0], 2);
}

TEST_F(Advisor, BackOffTwentyShownTwiceWaitsMoreThan4096Ticks)
{
    // A price level of 200 makes row 29 hold on every tick, so its showings are spaced only by the
    // back-off. The gaps grow after each showing: more than 2048 ticks after the first, and
    // between 4096 and 4347 after the second.
    h->price_level = 200;
    const std::vector<uint32_t> at = showings(ROW_PRICE_HIGH, 1, 7000);
    ASSERT_GE(at.size(), 3u);
    EXPECT_EQ(at[0], 1u);
    EXPECT_GT(at[1] - at[0], 2048u);
    EXPECT_GT(at[2] - at[1], 4096u);
    EXPECT_LE(at[2] - at[1], 4097u + 250u);
    // Running the third showing's tick again checks that the row still formats message 118 of
    // section 10.
    run_advisor_at(at[2]);
    EXPECT_EQ(text(), "10/118 %d");
}

TEST_F(Advisor, BackOffZeroNeverWaits)
{
    // Code 105 (row 80, back-off 30) and code 4 (row 17, back-off 0): the
    // direct message shows again as soon as it is asked for.
    for (int round = 0; round < 3; ++round) {
        // set_advisor_message(9) asks for message 9 of section 20 through row 17, which has no
        // back-off, so each request shows at once.
        set_advisor_message(9);
        // Rounds start at ticks 1, 301 and 601. showings() is used here only to move the advisor
        // through the 299 ticks between requests.
        const uint32_t base = 1 + static_cast<uint32_t>(round) * 300;
        run_advisor_at(base);
        EXPECT_EQ(advisor_state().current, 17) << round;
        EXPECT_EQ(text(), "20/9 %d");
        showings(17, base + 1, base + 299);
    }
    EXPECT_EQ(advisor_state().rows[17].shown, 3);
}

TEST_F(Advisor, TwoHintsShowInTableOrder)
{
    // Both the price row and the staff row hold at the same time. Row 29 wins because it comes
    // first in the table, and row 64 only appears after tick 101, once the first hint may be
    // replaced.
    h->price_level = 200;
    h->staff_employed = 10;
    run_advisor_at(1);
    EXPECT_EQ(advisor_state().current, ROW_PRICE_HIGH);
    const std::vector<uint32_t> second = showings(ROW_TOO_MANY_STAFF, 2, 600);
    ASSERT_FALSE(second.empty());
    EXPECT_GT(second[0], 1u + 100u) << "not before the first may be replaced";
}

TEST_F(Advisor, MonthEndRearmsCodes111And114)
{
    AdvisorState& a = advisor_state();
    a.rows[14].shown = 5;
    a.rows[15].shown = 3;
    a.rows[16].shown = 2;
    // The hook is installed before it is called, so the test checks both the wiring and the
    // effect. Rows 14 and 15, codes 111 and 114, go back to zero showings, while row 16 keeps its
    // count.
    interface_hooks().rearm_monthly_hints = rearm_monthly_hints;
    interface_hooks().rearm_monthly_hints();
    EXPECT_EQ(a.rows[14].shown, 0);
    EXPECT_EQ(a.rows[15].shown, 0);
    EXPECT_EQ(a.rows[16].shown, 2);
    EXPECT_EQ(advisor_hint(14).code, 111);
    EXPECT_EQ(advisor_hint(15).code, 114);
}

TEST_F(Advisor, PendingSection21MessageIsDroppedWhenAnotherHintComesFirst)
{
    h->balance = -500; // code 72 holds: row 10 comes before row 18
    // A pending section-21 message is held in second_message. When row 10 is chosen first, the
    // pending value is cleared to 0 and is never shown.
    advisor_state().second_message = 3;
    run_advisor_at(1);
    EXPECT_EQ(advisor_state().current, ROW_LOW_BALANCE);
    EXPECT_EQ(advisor_state().second_message, 0);
    // On its own it shows.
    advisor_state_reset();
    h->balance = 100000;
    advisor_state().second_message = 3;
    run_advisor_at(1);
    EXPECT_EQ(advisor_state().current, ROW_DIRECT_2);
    EXPECT_EQ(text(), "21/3 %d");
}

TEST_F(Advisor, SwitchedOffKeepsQueuesUntilShiftAEmptiesThem)
{
    // While switched off, the advisor runs for 499 ticks and each of queues 1 to ADVISOR_QUEUES-1
    // keeps its posted 3. Switching back on empties every queue, including queue 0.
    toggle_advisor_switch();
    ASSERT_EQ(advisor_state().advisor_switch, 0);
    for (int q = 1; q < ADVISOR_QUEUES; ++q)
        post_advisor_event(q, 3);
    for (uint32_t now = 1; now < 500; ++now)
        run_advisor_at(now);
    for (int q = 1; q < ADVISOR_QUEUES; ++q)
        EXPECT_EQ(advisor_state().queues[q][0], 3) << q;
    toggle_advisor_switch();
    EXPECT_EQ(advisor_state().advisor_switch, 1);
    for (int q = 0; q < ADVISOR_QUEUES; ++q)
        EXPECT_EQ(advisor_state().queues[q][0], 0) << q;
}

TEST_F(Advisor, NegativeBalanceCountsAsLow)
{
    h->balance = -20;
    ASSERT_TRUE(evaluate_advisor_hint(ROW_LOW_BALANCE));
    EXPECT_EQ(text(), "10/72 %d");
    h->balance = 5000;
    EXPECT_FALSE(evaluate_advisor_hint(ROW_LOW_BALANCE));
}

TEST_F(Advisor, Code66FormatsReputationMinusGoal)
{
    LevelTables& t = level_tables();
    // Win criterion 3 sets a reputation goal of 600. At a reputation of 300, code 66 formats 300 -
    // 600 = -300. At 580 the gap of 20 is within a tenth of 600, which is 60, so message 60 of
    // section 27 shows instead, with the goal of 600.
    t.win_criteria[3].Criteria = 1;
    t.win_criteria[3].Value = 600;
    h->reputation = 300;
    h->open = 1;
    control_block()->month = 7;
    int row = 0;
    // The loop keeps overwriting row, so it ends on the last row whose code is 66; the test then
    // asserts that it holds.
    for (int r = 1; r <= ADVISOR_ROWS; ++r)
        if (advisor_hint(r).code == 66)
            row = r;
    ASSERT_TRUE(evaluate_advisor_hint(row));
    EXPECT_EQ(text(), "10/66 -300");
    h->reputation = 580; // within a tenth of the goal
    ASSERT_TRUE(evaluate_advisor_hint(row));
    EXPECT_EQ(text(), "27/60 600");
}

TEST_F(Advisor, NeverCodesAndZeroDivisorsHoldNothingAndDrawNoGameRandom)
{
    LevelTables& t = level_tables();
    // LeaveMax and every criterion value are set to 0, so any condition that divides by them meets
    // a zero divisor. Codes 6, 16, 99 and 110 must report false under these settings.
    t.gbv.LeaveMax = 0;
    for (int i = 1; i < CRITERIA_ROWS; ++i) {
        t.win_criteria[i] = CriteriaRow{static_cast<uint16_t>(i % 7), 0, 0, 0, 0, 0, 0, 0};
        t.lose_criteria[i] = t.win_criteria[i];
    }
    CensusStats& c = census_stats();
    c.patients = 40;
    c.visit_time = 100000;
    c.waiting_time = 50000;
    c.patient_count_copies[0] = c.patient_count_copies[1] = 10;
    c.visit_time_copies[0] = c.visit_time_copies[1] = 100000;
    advisor_state().patients_present = 1;
    h->open = 1;
    h->patients = 5;
    control_block()->month = 8;
    // The main seed is recorded before all rows are evaluated and 1000 ticks are run. Seeing it
    // unchanged afterwards shows the advisor drew nothing from the game's main random stream.
    const uint32_t seed = random_state().main_seed;
    for (int r = 1; r <= ADVISOR_ROWS; ++r) {
        const int code = advisor_hint(r).code;
        const bool held = evaluate_advisor_hint(r);
        if (code == 6 || code == 16 || code == 99 || code == 110)
            EXPECT_FALSE(held) << code;
    }
    for (uint32_t now = 1; now <= 1000; ++now)
        run_advisor_at(now);
    EXPECT_EQ(random_state().main_seed, seed);
}

TEST_F(Advisor, CodesClearWhatTheyAnswer)
{
    struct Case {
        int code;
        int queue;    // popped, -1 none
        uint32_t bit; // cleared, 0 none
    };
    // Each case names the queue that its code pops, or the saved flag bit it clears; -1 and 0 mean
    // none.
    const Case cases[] = {
        {12, ADVISOR_WAY_BLOCKED, 0},
        {22, ADVISOR_PROMOTED_DOCTOR, 0},
        {23, ADVISOR_OBJECT_RESEARCHED, 0},
        {24, ADVISOR_DRUG_FOUND, 0},
        {25, ADVISOR_DRUG_IMPROVED, 0},
        {26, ADVISOR_MACHINE_IMPROVED, 0},
        {27, ADVISOR_OBJECT_AVAILABLE, 0},
        {89, ADVISOR_STAFF_POACHED, 0},
        {121, ADVISOR_RESEARCH_DONE, 0},
        {122, ADVISOR_AUTOPSY_FOUND_OUT, 0},
        {134, ADVISOR_HOSPITAL_OPENS, 0},
        {137, ADVISOR_PROMOTED_CONSULTANT, 0},
        {28, -1, ADVISOR_FLAG_PAY_CLAIM},
        {135, -1, ADVISOR_FLAG_PATIENT_QUESTION},
        {138, -1, ADVISOR_FLAG_COVER_UP},
        {141, -1, ADVISOR_FLAG_EPIDEMIC},
        {117, -1, ADVISOR_FLAG_CHARGES_TOO_HIGH},
    };
    for (const Case& k : cases) {
        advisor_state_reset();
        std::memset(ui_hooks().advisor_one_shots(), 0, ADVISOR_ONE_SHOTS);
        int row = 0;
        // Scanning downward leaves row at the lowest-numbered row with the code, the same row
        // row_of() returns.
        for (int r = ADVISOR_ROWS; r >= 1; --r) {
            if (advisor_hint(r).code == k.code)
                row = r;
        }
        ASSERT_NE(row, 0) << k.code;
        advisor_state().last_priced_condition = 2;
        // Every flag bit is set and the values 1 and 2 are posted to every queue. After
        // evaluation, a popped queue shows 2 at its front and a cleared bit shows as a 0 in
        // saved_flags, so any extra pop or cleared bit fails the checks.
        advisor_state().saved_flags = 0xFFFF;
        for (int q = 1; q < ADVISOR_QUEUES; ++q) {
            post_advisor_event(q, 1);
            post_advisor_event(q, 2);
        }
        EXPECT_TRUE(evaluate_advisor_hint(row)) << k.code;
        for (int q = 1; q < ADVISOR_QUEUES; ++q)
            EXPECT_EQ(advisor_state().queues[q][0], q == k.queue ? 2 : 1) << k.code << " queue " << q;
        EXPECT_EQ(advisor_state().saved_flags, 0xFFFFu & ~k.bit) << k.code;
    }
}

// Rows of the codes that follow one another on a finished operating room.
int row_of(int code)
{
    // Returns the lowest row whose hint has the given code, or 0 when no row has it; the tests
    // assert the result is non-zero before using it.
    for (int r = 1; r <= ADVISOR_ROWS; ++r)
        if (advisor_hint(r).code == code)
            return r;
    return 0;
}

TEST_F(Advisor, AFinishedTheatreWithoutSurgeonsOrWardShowsCode102Alone)
{
    constexpr int DISEASE = 19;
    constexpr int THEATRE = 10;
    constexpr int WARD = 9;
    ExpertiseRow& e = level_tables().expertise[DISEASE];
    // Disease 19 needs a qualified surgeon in room kind 10 and has the ward-first flag. With the
    // theatre listed and no ward or staff count, code 102 is the only one of the five codes that
    // holds, and it sets last_room to 1.
    e.staff_mask = QUALIFIED_SURGEON;
    e.room_kind = THEATRE;
    e.flags = EXPERTISE_WARD_FIRST;
    h->diseases[DISEASE].treatable = 0;
    // The theatre stands; no surgeon and no ward.
    set_list_head(local_player(), LIST_FIRST_ROOM + THEATRE, 3);
    set_list_head(local_player(), LIST_FIRST_ROOM + WARD, 0);
    set_list_head(local_player(), LIST_STAFF_COUNT + 5, 0);
    set_last_finished_room(THEATRE);
    std::memset(ui_hooks().advisor_one_shots(), 0xFF, ADVISOR_ONE_SHOTS);
    ASSERT_NE(row_of(102), 0);
    EXPECT_TRUE(evaluate_advisor_hint(row_of(102)));
    EXPECT_EQ(text(), "10/102 %d");
    EXPECT_EQ(advisor_state().last_room, 1);
    for (const int code : {84, 103, 85, 86})
        EXPECT_FALSE(evaluate_advisor_hint(row_of(code))) << code;

    // With a ward built, the same theatre gives code 84 instead (two
    // surgeons still missing), and code 102 does not hold.
    set_list_head(local_player(), LIST_FIRST_ROOM + WARD, 4);
    // The theatre is marked as just finished again, so the second set of checks starts from the
    // same finished room, this time with a ward in place.
    set_last_finished_room(THEATRE);
    EXPECT_FALSE(evaluate_advisor_hint(row_of(102)));
    EXPECT_TRUE(evaluate_advisor_hint(row_of(84)));
    EXPECT_EQ(text(), "10/84 %d");
}

// Gives a fixed width of 4 pixels per character, so a line of n characters measures 4n pixels.
int box_width(const char* s) { return static_cast<int>(std::strlen(s)) * 4; }

TEST_F(Advisor, BubbleTakesTheSmallestWidthThatHoldsThreeLines)
{
    AdvisorBubble b{};
    // The arguments are at most 3 lines, at most step 32, and a width of step * 10 + 8 pixels. At
    // step 3 that is 38 pixels; "Hello" is 20 pixels and fits on one line.
    ASSERT_TRUE(layout_advisor_bubble("Hello", 3, 32, 10, 8, box_width, b));
    EXPECT_EQ(b.lines, 1);
    EXPECT_EQ(b.step, 3);
    EXPECT_EQ(b.extra_tiles, 0);
    EXPECT_STREQ(b.text, "Hello");

    const char* longer = "Patients are waiting far too long, build another consulting room; hire a doctor for it.";
    ASSERT_TRUE(layout_advisor_bubble(longer, 3, 32, 10, 8, box_width, b));
    EXPECT_EQ(b.lines, 3);
    EXPECT_GT(b.step, 3);
    // One step less does not hold it in three lines.
    AdvisorBubble smaller{};
    // Laying out the longer text again at one step less must fail, which shows the chosen step is
    // the smallest that fits.
    EXPECT_FALSE(layout_advisor_bubble(longer, 3, b.step - 1, 10, 8, box_width, smaller));
    for (const char* line = b.text; *line;) {
        const char* end = std::strchr(line, '\n');
        const std::string piece(line, end ? static_cast<size_t>(end - line) : std::strlen(line));
        EXPECT_LE(box_width(piece.c_str()), b.step * 10 + 8) << piece;
        line = end ? end + 1 : line + piece.size();
    }
    // A word wider than the widest bubble is not drawn.
    EXPECT_FALSE(layout_advisor_bubble(std::string(200, 'x').c_str(), 3, 32, 10, 8, box_width, b));
    EXPECT_EQ(b.lines, 0);
}

TEST_F(Advisor, BubbleKeepsTheStopThatEndsTheMessage)
{
    // At the smallest step (38 pixels, nine letters) the last word fits
    // only without its stop: the bubble grows instead of dropping it. A
    // stop inside the message still breaks the line there, and goes.
    struct Case {
        const char* text;
        const char* laid_out;
        int step;
    };
    // In the first case "ccccccccc." measures 40 pixels and does not fit the 38 pixels of step 3,
    // so the step grows to 4 (48 pixels). In the third case, eight letters plus a stop make 36
    // pixels and fit at step 3. In the fourth, the stop inside the message breaks the line and is
    // dropped.
    const Case cases[] = {
        {"aaaaaaaaa bbbbbbbbb ccccccccc.", "aaaaaaaaa\nbbbbbbbbb\nccccccccc.", 4},
        {"aaaaaaaaa bbbbbbbbb ccccccccc. ", "aaaaaaaaa\nbbbbbbbbb\nccccccccc. ", 4},
        {"aaaaaaaa. bbbbbbbb. cccccccc.", "aaaaaaaa.\nbbbbbbbb.\ncccccccc.", 3},
        {"aaaaaaaaa.bbbbbbbbb. cc", "aaaaaaaaa\nbbbbbbbbb\ncc", 3},
    };
    for (const Case& c : cases) {
        AdvisorBubble b{};
        ASSERT_TRUE(layout_advisor_bubble(c.text, 3, 32, 10, 8, box_width, b)) << c.text;
        EXPECT_STREQ(b.text, c.laid_out);
        EXPECT_EQ(b.step, c.step) << c.text;
    }
}

// A right click on the bubble while the tutorial speaks dismisses nothing
// (the tutorial's steps decide her text), and leaves no trace: the hints
// after the tutorial come and go as they would without the click.
TEST_F(Advisor, ARightClickDuringTheTutorialLeavesTheHintsAfterItAlone)
{
    struct Frame {
        uint8_t current, dismissed, figure, new_message;
        int16_t countdown;
        // The defaulted == compares all five fields, so any divergence in row, dismissal, figure
        // state, new-message flag or countdown fails the comparison.
        bool operator==(const Frame&) const = default;
    };
    const auto play = [&](bool click) {
        advisor_state_reset();
        tutorial_state_reset();
        // Both plays start from the same second seed, so the figure's idle moves match and any
        // difference in the frames comes from the click alone.
        random_state().second_seed = RANDOM_LEVEL_SEED; // her idle moves alike
        tutorial_state().running = 1;
        // With the price at 100, the price row does not hold, and the text comes from tutorial
        // step 29 as "10/29 %d".
        tutorial_state().step = 29;
        h->price_level = 100;
        std::vector<Frame> frames;
        uint32_t now = 5000; // well into the level
        run_advisor_at(now);
        EXPECT_EQ(text(), "10/29 %d");
        advisor_state().figure.state = 2; // she has arrived and talks
        if (click)
            request_advisor_click();
        for (; now < 5020; ++now)
            run_advisor_at(now);
        // The tutorial ends; a hint holds.
        tutorial_state().running = 0;
        h->price_level = 200;
        // Raising the price level lets row 29 hold once the tutorial stops, and the 580 frames
        // from tick 5020 are recorded for comparison.
        for (; now < 5600; ++now) {
            run_advisor_at(now);
            const AdvisorState& a = advisor_state();
            frames.push_back({a.current, a.dismissed, a.figure.state, a.new_message, a.countdown});
        }
        return frames;
    };
    const std::vector<Frame> plain = play(false);
    const std::vector<Frame> clicked = play(true);
    ASSERT_EQ(plain.front().current, ROW_PRICE_HIGH);
    EXPECT_EQ(plain.front().figure, 2) << "the hint's bubble shows at once";
    ASSERT_EQ(clicked.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(clicked[i], plain[i]) << "frame " << i << " after the tutorial";
    tutorial_state_reset();
}

TEST_F(Advisor, FigureArrivesShowsTheBubbleOnlyWhileTalkingAndStandsWhilePaused)
{
    for (int s = 0; s < ADVISOR_FIGURE_STATES; ++s)
        EXPECT_EQ(advisor_state_shows_bubble(s), s == 2 || s == 3 || s == 7 || s == 9 || s == 10) << s;
    h->price_level = 200;
    run_advisor_at(2);
    EXPECT_EQ(advisor_state().figure.state, 1);
    // On arrival the figure enters state 1, and the countdown starts at half the hint's interval.
    EXPECT_EQ(advisor_state().countdown, advisor_hint(ROW_PRICE_HIGH).interval / 2);
    AdvisorFigure& f = advisor_state().figure;
    f.state = 2;
    f.frame = 0;
    // While the clock is paused, an animation step leaves the frame unchanged.
    game_clock().paused = 1;
    const uint32_t frame = f.frame;
    advisor_anim_step_at(4);
    EXPECT_EQ(f.frame, frame);
    game_clock().paused = 0;
    // The hint ends: the figure moves on once, then leaves when the
    // countdown is spent.
    h->price_level = 100;
    uint32_t now = 3;
    // The loop stops at tick 1000 at most, so a hint that never clears fails the assertion that
    // follows rather than hanging the test.
    while (advisor_state().current != 0 && now < 1000)
        run_advisor_at(++now);
    ASSERT_EQ(advisor_state().current, 0);
    EXPECT_NE(f.state, 2) << "moved on once";
    const int half = advisor_hint(ROW_PRICE_HIGH).interval / 2;
    int frames = 0;
    // The frames are counted until the figure leaves (state 4) or is gone (state 0), with a limit
    // of half the interval plus 10. Leaving earlier than half the interval minus 2 fails.
    while (f.state != 4 && f.state != 0 && frames < half + 10) {
        run_advisor_at(++now);
        ++frames;
    }
    EXPECT_TRUE(f.state == 4 || f.state == 0) << "leaving";
    EXPECT_GE(frames, half - 2) << "not before the countdown is spent";
}

} // namespace
