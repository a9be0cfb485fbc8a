// Visitors on a bench hospital: the VIP's invitation, answers and refusals,
// his tour and verdict; the health inspector's visit after a cover-up and
// his verdicts; the same game after a save and load, and on two machines.
#include <vector>

#include "game/core/books.h"
#include "game/core/command_codes.h"
#include "game/core/random.h"
#include "game/core/ticks.h"
#include "game/sim/arrivals.h"
#include "game/sim/awards.h"
#include "game/sim/epidemics.h"
#include "game/sim/events.h"
#include "game/sim/level_tables.h"
#include "game/sim/patients.h"
#include "game/sim/reputation.h"
#include "game/sim/visitors.h"
#include "game/ui/screens/fax.h"
#include "game/world/object_types.h"
#include "game/world/person_animations.h"
#include "game/world/player_calls.h"
#include "game/world/things.h"
#include "game/world/walk_states.h"
#include "sim_bench.h"

namespace {

// Condition number used both as the epidemic condition and for the marked cases; the bystander
// gets the next number, so it never matches the epidemic.
constexpr int VISITOR_ILLNESS = 16;
// Passed as the level's MayorLaunch key, so the invitation is due this many days after a reception
// desk exists.
constexpr int INVITE_DAYS = 3;
constexpr int GP_OFFICE = 7;

// Bench fixture for one or two hospitals; every helper reads or drives player 0 unless given
// another player.
struct Visitors : SimBench {
    static Rodadezi& hospital(int p = 0) { return *rodadezi_record(p); }
    // Whole days since the start: the integer division drops the part of the current day, so tick
    // 1.5 days in gives day 1.
    static int day() { return static_cast<int>(game_clock().tick / TICKS_PER_DAY); }
    static BenchLevel level(int players = 1)
    {
        BenchLevel l = BenchLevel::hospitals(players);
        // Level keys: the invitation delay, the per-case epidemic fine of 100 that the fine test
        // doubles, and the 300 to 900 compensation bounds that the no-case test checks.
        l.level = {"#gbv.MayorLaunch " + std::to_string(INVITE_DAYS), "#gbv.EpidemicFine 100",
                   "#gbv.EpidemicCompLo 300", "#gbv.EpidemicCompHi 900"};
        return l;
    }
    static uint16_t place_desk(int p = 0)
    {
        // Scans a 10 by 10 block of cells and all four orientations, and places the desk at the
        // first spot that fits; 0 means no spot fitted.
        for (int dy = 6; dy < 16; ++dy)
            for (int dx = 6; dx < 16; ++dx)
                for (int o = 0; o < 4; ++o)
                    if (can_place_object(room_cell(p, dx, dy), OBJECT_RECEPTION_DESK, o, p))
                        return place_object(room_cell(p, dx, dy), OBJECT_RECEPTION_DESK, o, p);
        return 0;
    }
    void run_days(int days)
    {
        // The target is fixed before the loop, so starting mid-day makes the first counted day a
        // partial one.
        const int until = day() + days;
        while (day() < until)
            frame();
    }
    // Player 0's calls of the kind, whatever their argument.
    static int calls(int kind)
    {
        int n = 0;
        // Slot 0 is skipped, as in the thing scan below; empty slots return null and are passed
        // over.
        for (int i = 1; i < PLAYER_CALLS; ++i)
            if (const PlayerCall* c = player_call(i); c && c->kind == kind && c->player == 0)
                ++n;
        return n;
    }
    static int things_of_kind(int kind)
    {
        int n = 0;
        for (int i = 1; i < MAX_THINGS; ++i)
            if (const Thing* t = thing_record(i); t && t->kind == kind)
                ++n;
        return n;
    }
    // Frames until the condition holds, at most `limit`; true when it did.
    template <typename Done>
    bool run_until(Done done, int limit)
    {
        // Runs no frame when the condition already holds; the check after the loop reports a
        // condition that became true on the last allowed frame.
        for (int f = 0; f < limit && !done(); ++f)
            frame();
        return done();
    }
    // A patient of player 0 on the lawn dx, dy from the helipad.
    static uint16_t patient_at(int dx, int dy, int illness, int contagion)
    {
        // Cells are one index with a row stride of 128, so a negative dy places the patient rows
        // above the helipad's row.
        const uint16_t p = create_patient(static_cast<uint16_t>(helipad(0) + dx + dy * 128), illness, 0);
        if (Thing* t = thing_record(p)) {
            t->patient.contagion = static_cast<int8_t>(contagion);
            // Cleared so a new patient starts neither marked as a case nor told to leave; callers
            // set the flags they need afterwards.
            t->patient.care_flags = 0;
            t->patient.diagnosis_flags = 0;
        }
        return p;
    }
};

TEST_F(Visitors, TheRatingTableTakesTheFirstRowTheScoreDoesNotPass)
{
    struct Case {
        int score;
        int row;
    };
    // The rows follow score + 5, clamped to 0..14: -4 gives 1, 3 gives 8, and 9 or any higher
    // score stays at row 14.
    const Case cases[] = {{-20, 0}, {-5, 0}, {-4, 1}, {-1, 4}, {0, 5}, {3, 8}, {8, 13}, {9, 14}, {30, 14}, {31, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(vip_rating_for_score(c.score), c.row);
    }
    // Row 0 is the best rating, with the largest donation and the good reputation event; row 14
    // gives nothing.
    EXPECT_EQ(vip_rating_row(0).donation, 4000);
    EXPECT_EQ(vip_rating_row(0).event, REPUTATION_VISITOR_GOOD);
    EXPECT_EQ(vip_rating_row(5).event, REPUTATION_VISITOR_FAIR);
    EXPECT_EQ(vip_rating_row(14).event, REPUTATION_VISITOR_BAD);
    EXPECT_EQ(vip_rating_row(14).donation, 0);
    // The donations fall with the rows.
    for (int r = 1; r < VIP_RATING_ROWS; ++r)
        EXPECT_LE(vip_rating_row(r).donation, vip_rating_row(r - 1).donation) << r;
}

TEST_F(Visitors, AnEmptyHospitalScoresBadlyAndTheLocalScoreIsCounted)
{
    start(level());
    without_rivals();
    // No staff (+4), no doctor (+4), no rooms (+4), no litter (-1), and
    // 2 - (0..5) from the draw: 8 to 13.
    for (int seed = 1; seed <= 30; ++seed) {
        // Reseeding changes only the draw term of the score, so each seed checks the 8..13 range
        // from another point of the stream.
        random_state().main_seed = static_cast<uint32_t>(seed * 7919);
        const int s = vip_score(0);
        EXPECT_GE(s, 8);
        EXPECT_LE(s, 13);
    }
    const YearlyStatistics before = awards_state().statistics;
    // The worst possible score of 8 already lands on row 13 (8 + 5), so any result must be row 13
    // or 14.
    const int row = rate_rodadezi_for_vip(0);
    EXPECT_GE(row, 13);
    // Rating a hospital counts one visit and adds the score to the yearly sum; the sum grows by at
    // least the minimum score of 8.
    EXPECT_EQ(+awards_state().statistics.visits, before.visits + 1);
    EXPECT_GE(+awards_state().statistics.visitor_rating_sum, before.visitor_rating_sum + 8);
}

TEST_F(Visitors, OnlyAHospitalWithADeskIsInvitedAfterTheDaysOfTheLevel)
{
    start(level());
    without_rivals();
    // Without a desk the days are not even counted: days_since_visit stays 0 after more days than
    // the delay.
    run_days(INVITE_DAYS + 3);
    EXPECT_EQ(calls(CALL_VIP_INVITATION), 0) << "no reception desk";
    EXPECT_EQ(+hospital().visitor_state, 0);
    EXPECT_EQ(+hospital().days_since_visit, 0);

    ASSERT_NE(place_desk(), 0);
    // One day short of the delay counted from the desk's placement; the next day brings exactly
    // one invitation.
    run_days(INVITE_DAYS - 1);
    EXPECT_EQ(calls(CALL_VIP_INVITATION), 0) << "not yet";
    run_days(1);
    ASSERT_EQ(calls(CALL_VIP_INVITATION), 1);
    EXPECT_EQ(+hospital().visitor_state, VIP_INVITED);
    // The invitation also picks which VIP comes, always below VIP_KINDS.
    EXPECT_LT(+hospital().visitor_kind, VIP_KINDS);
    EXPECT_EQ(+hospital().days_since_visit, 0);
    // While it is open no day is counted and no second one comes.
    run_days(INVITE_DAYS + 1);
    EXPECT_EQ(calls(CALL_VIP_INVITATION), 1);
    EXPECT_EQ(+hospital().days_since_visit, 0);
}

// Each case forces an open invitation and a refusal count, then runs the reply through
// process_commands, which is where the count changes.
TEST_F(Visitors, AnswersAndRefusalsAreCountedWhereTheAnswerExecutes)
{
    start(level());
    without_rivals();
    struct Case {
        const char* what;
        uint16_t refused_before;
        uint16_t percent;
        int answer;
        uint8_t state;
        uint16_t refused_after;
    };
    const Case cases[] = {
        {"an acceptance clears the count", 4, 50, FAX_ACCEPT_VIP, VIP_ACCEPTED, 0},
        {"a first refusal", 0, 0, FAX_DECLINE_VIP, 0, 1},
        {"a fifth refusal stands", 4, 0, FAX_DECLINE_VIP, 0, 5},
        {"a sixth refusal with a low draw accepts", 5, 9, FAX_DECLINE_VIP, VIP_ACCEPTED, 0},
        {"a sixth refusal with a high draw stands", 5, 10, FAX_DECLINE_VIP, 0, 6},
        {"a tenth refusal with a low draw accepts", 9, 3, FAX_DECLINE_VIP, VIP_ACCEPTED, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hospital().visitor_state = VIP_INVITED;
        hospital().invitations_refused = c.refused_before;
        // The draw for a sixth or later refusal: 9 turns it into an acceptance while 10 lets it
        // stand, and a count below five ignores the draw.
        game_clock().random_percent = c.percent;
        post(0, CMD_FAX_REPLY, static_cast<uint16_t>(c.answer), 3);
        process_commands();
        EXPECT_EQ(+hospital().visitor_state, c.state);
        EXPECT_EQ(+hospital().invitations_refused, c.refused_after);
        if (c.state == VIP_ACCEPTED) {
            // An accepted invitation sets the VIP's arrival 1500 ticks after the tick the reply
            // executes.
            EXPECT_EQ(+hospital().visitor_due_tick, static_cast<int32_t>(game_clock().tick + 1500));
        }
    }
    // An answer with no open invitation changes nothing.
    hospital().visitor_state = 0;
    // With visitor_state 0 a decline must leave the count of 2 alone.
    hospital().invitations_refused = 2;
    post(0, CMD_FAX_REPLY, FAX_DECLINE_VIP, 3);
    process_commands();
    EXPECT_EQ(+hospital().invitations_refused, 2);

    // An invitation left unanswered is an acceptance, and clears the count.
    hospital().visitor_state = VIP_INVITED;
    // Puts the invitation's fax call back so it can expire unanswered; after three days it is gone
    // and the invitation counts as accepted.
    post_player_call(CALL_VIP_INVITATION, 3, 1, 0);
    run_days(3);
    EXPECT_EQ(calls(CALL_VIP_INVITATION), 0);
    EXPECT_EQ(+hospital().visitor_state, VIP_ACCEPTED);
    EXPECT_EQ(+hospital().invitations_refused, 0);
}

TEST_F(Visitors, AVipToursTheRoomsRatesTheHospitalAndLeaves)
{
    start(level());
    without_rivals();
    const uint16_t desk = place_desk();
    ASSERT_NE(desk, 0);
    // One GP office, so the tour after the desk has a single room door to reach.
    const uint16_t office = build_room(0, GP_OFFICE, 1, 1, 4, 4);
    hospital().visitor_state = VIP_ACCEPTED;
    hospital().visitor_kind = 2;
    // Due now, so he should appear within the 60 frames allowed below.
    hospital().visitor_due_tick = static_cast<int32_t>(game_clock().tick);
    ASSERT_TRUE(run_until([] { return hospital().visitor_state == VIP_VISITING; }, 60));
    const uint16_t vip = hospital().visitor_thing;
    ASSERT_NE(thing_record(vip), nullptr);
    EXPECT_EQ(+thing_record(vip)->kind, THING_VIP);
    EXPECT_EQ(+thing_record(vip)->state, STATE_VISITOR_WALK);
    EXPECT_EQ(+thing_record(vip)->layers[VISITOR_LAYER_CLASS], VISITOR_LAYER_VIP) << "his own figure";

    // He reaches the desk, then the office's door, then leaves.
    const uint16_t desk_cell = thing_record(desk)->object.use_cells[USE_PATIENT];
    // Touring first at the desk's patient cell, with no room yet; room_counter then takes the
    // office's number as he heads for its door.
    ASSERT_TRUE(run_until([&] { return thing_record(vip)->state == VISITOR_TOURING; }, 3000));
    EXPECT_EQ(thing_cell(*thing_record(vip)), desk_cell);
    EXPECT_EQ(+thing_record(vip)->visitor.room_counter, 0);
    ASSERT_TRUE(run_until([&] { return +thing_record(vip)->visitor.room_counter != 0; }, 100));
    EXPECT_EQ(+thing_record(vip)->visitor.room_counter, office);
    ASSERT_TRUE(run_until([&] { return thing_record(vip)->state == VISITOR_TOURING; }, 3000));
    EXPECT_EQ(thing_cell(*thing_record(vip)), +room_record(office)->door_cell);

    // Balance taken at the office door: the rating and its donation come when he stops touring
    // there.
    const int32_t balance = hospital().balance;
    ASSERT_TRUE(run_until([&] { return thing_record(vip)->state != VISITOR_TOURING; }, 100));
    const int row = hospital().visitor_rating;
    ASSERT_LT(row, VIP_RATING_ROWS);
    // The balance changes by exactly the donation of the rating's row, so row 14 leaves it
    // unchanged.
    EXPECT_EQ(+hospital().balance - balance, vip_rating_row(row).donation) << "row " << row;
    ASSERT_TRUE(run_until([] { return hospital().visitor_state == VIP_VERDICT; }, 3000));
    // His record is freed on leaving, so no VIP thing is left and one verdict call is posted.
    EXPECT_EQ(+thing_record(vip)->kind, THING_FREE) << "gone out through the entrance";
    EXPECT_EQ(calls(CALL_VERDICT), 1);
    EXPECT_EQ(things_of_kind(THING_VIP), 0);
}

TEST_F(Visitors, AVipWhoFindsNoDeskLeavesAtOnceWithTheWorstRating)
{
    start(level());
    without_rivals();
    hospital().visitor_state = VIP_ACCEPTED;
    // A due tick of 0 is already past, so he comes on the first frames.
    hospital().visitor_due_tick = 0;
    const int32_t balance = hospital().balance;
    const int32_t reputation = hospital().rating;
    ASSERT_TRUE(run_until([] { return hospital().visitor_state == VIP_VISITING; }, 60));
    // With no desk to walk to he is rated at once on the worst row, and neither the balance nor
    // the rating moves.
    EXPECT_EQ(+hospital().visitor_rating, VIP_WORST_ROW);
    ASSERT_TRUE(run_until([] { return hospital().visitor_state == VIP_VERDICT; }, 3000));
    EXPECT_EQ(things_of_kind(THING_VIP), 0);
    EXPECT_EQ(+hospital().balance, balance) << "no donation";
    EXPECT_EQ(+hospital().rating, reputation);
    // The verdict read (or left unread) ends the visit.
    ASSERT_TRUE(run_until([] { return hospital().visitor_state == 0; }, 50 * 25));
}

TEST_F(Visitors, TheVerdictsFollowTheDrawsForTheNumberOfCases)
{
    start(level());
    // The draws as the rule gives them, on a copy of the stream.
    const auto expected = [](int cases) {
        // Nested draws: a second number is drawn only when the first test fails, so the order of
        // the calls must match the rule's.
        if (cases == 0)
            return 0;
        if (cases <= 2)
            return game_random() % 5 == 0 ? 0 : 1;
        if (cases <= 5)
            return game_random() % 20 == 0 ? 0 : game_random() % 10 == 0 ? 1 : 2;
        if (cases <= 9)
            return game_random() % 50 == 0 ? 0 : game_random() % 25 == 0 ? 1 : 2;
        return game_random() % 50 == 0 ? 0 : 3;
    };
    const int counts[] = {0, 1, 2, 3, 5, 6, 9, 10, 40};
    for (const int cases : counts) {
        SCOPED_TRACE(cases);
        int seen[4] = {};
        for (int seed = 1; seed <= 300; ++seed) {
            // The same seed is set before the expected and before the real verdict, so both read
            // the same numbers.
            random_state().main_seed = static_cast<uint32_t>(seed * 104729);
            const int want = expected(cases);
            random_state().main_seed = static_cast<uint32_t>(seed * 104729);
            const int verdict = inspector_verdict_for(cases);
            EXPECT_EQ(verdict, want);
            ++seen[verdict];
        }
        // The usual verdict of each band.
        const int usual = cases == 0 ? 0 : cases <= 2 ? 1 : cases <= 9 ? 2 : 3;
        // More than 200 of 300 seeds give the band's usual verdict; for 1..2 cases about four in
        // five, around 240, give verdict 1.
        EXPECT_GT(seen[usual], 200);
        if (cases == 0) {
            EXPECT_EQ(seen[0], 300);
        }
        if (cases >= 10) {
            EXPECT_EQ(seen[1] + seen[2], 0);
        }
        if (cases >= 1 && cases <= 2) {
            EXPECT_EQ(seen[2] + seen[3], 0);
        }
    }
}

// The inspector at the desk with `cases` marked epidemic cases on the lawn
// and one unmarked patient: the verdict is made when his stay ends.
struct Inspection : Visitors {
    // Set by set_up from the hospital's inspector_thing after the launch.
    uint16_t inspector = 0;
    std::vector<uint16_t> cases;
    uint16_t bystander = 0;
    void set_up(int marked)
    {
        start(level());
        without_rivals();
        ASSERT_NE(place_desk(), 0);
        for (int i = 0; i < marked; ++i) {
            // Eight cases to a row above the helipad: ten cases fill one row of eight and two
            // cells of the next.
            cases.push_back(patient_at(i % 8, -(i / 8) - 1, VISITOR_ILLNESS, 3));
            Thing& t = *thing_record(cases.back());
            t.patient.care_flags = CARE_CONTAGIOUS;
        }
        // Another condition and no contagion, placed away from the case rows, so nothing should
        // mark it.
        bystander = patient_at(3, 3, VISITOR_ILLNESS + 1, 0);
        hospital().epidemic_condition = VISITOR_ILLNESS;
        // The epidemic and a due inspection have to be set before the launch for him to come.
        hospital().inspection_due = 1;
        launch_health_inspector(0);
        inspector = hospital().inspector_thing;
    }
    // Seeds until the inspection gives the verdict, from a save of the
    // moment before; false when no seed of the first 200 does.
    bool inspect_with_verdict(int verdict)
    {
        // Each seed starts from this save, so a failed seed leaves no trace on the next one; the
        // first matching seed's state stays loaded.
        EXPECT_TRUE(save(6));
        for (int seed = 1; seed <= 200; ++seed) {
            EXPECT_TRUE(load(6));
            random_state().main_seed = static_cast<uint32_t>(seed * 7919);
            Thing& t = *thing_record(inspector);
            // Forces the last tick of his stay at the desk, so this single update makes the
            // verdict.
            t.state = VISITOR_INSPECTING;
            t.wait = 1;
            inspector_update_state(inspector);
            if (hospital().inspector_verdict == verdict)
                return true;
        }
        return false;
    }
    // The flag the verdicts set on the patients they send out.
    static bool must_leave(uint16_t p) { return thing_record(p)->patient.diagnosis_flags & DIAGNOSIS_MUST_LEAVE; }
};

TEST_F(Inspection, TheInspectorIsLaunchedOnceAndWalksToTheDesk)
{
    set_up(0);
    ASSERT_NE(thing_record(inspector), nullptr);
    EXPECT_EQ(+thing_record(inspector)->kind, THING_INSPECTOR);
    // His walking speed, and below the figure layer that tells him apart from the VIP.
    EXPECT_EQ(+thing_record(inspector)->speed, 32);
    EXPECT_EQ(+thing_record(inspector)->layers[VISITOR_LAYER_CLASS], VISITOR_LAYER_INSPECTOR) << "his own figure";
    EXPECT_EQ(+hospital().inspector_present, INSPECTOR_PRESENT);
    // A second launch while he is present adds no inspector.
    launch_health_inspector(0);
    EXPECT_EQ(things_of_kind(THING_INSPECTOR), 1) << "one at a time";
    ASSERT_TRUE(run_until([&] { return thing_record(inspector)->state == VISITOR_INSPECTING; }, 3000));
    // Fifty ticks at the desk, then the verdict and the way out.
    ASSERT_TRUE(run_until([&] { return thing_record(inspector)->state != VISITOR_INSPECTING; }, 60));
    // After the verdict the inspection and epidemic are cleared; the condition is kept as the last
    // one.
    EXPECT_EQ(+hospital().inspection_due, 0);
    EXPECT_EQ(+hospital().epidemic_condition, 0);
    EXPECT_EQ(+hospital().last_epidemic_condition, VISITOR_ILLNESS);
    EXPECT_EQ(calls(CALL_VERDICT), 1);
    ASSERT_TRUE(run_until([&] { return things_of_kind(THING_INSPECTOR) == 0; }, 3000));
    EXPECT_EQ(+hospital().inspector_present, 0);
}

TEST_F(Inspection, NoMarkedCasePaysACompensationWithinTheLevelsBounds)
{
    set_up(0);
    const int32_t balance = hospital().balance;
    ASSERT_TRUE(inspect_with_verdict(0));
    const int32_t paid = hospital().balance - balance;
    // Verdict 0 pays the hospital, and the amount is also kept in epidemic_fine, inside the
    // level's bounds of 300 to 900.
    EXPECT_EQ(paid, +hospital().epidemic_fine);
    EXPECT_GE(paid, 300);
    EXPECT_LE(paid, 900);
}

TEST_F(Inspection, AFineIsTwiceTheCasesFineAndTheFoundCasesLeave)
{
    struct Case {
        int marked;
        int verdict;
        bool named;
    };
    set_up(7);
    // Slot 7 holds the seven-case start for every case; inspect_with_verdict then saves its own
    // slot 6 from each loaded state.
    ASSERT_TRUE(save(7));
    // With 7 marked, verdict 1 is the rare draw, which the 200 seeds still have to reach; only
    // verdict 2 brings the reputation event.
    for (const Case& c : {Case{2, 1, false}, Case{4, 2, true}, Case{7, 1, false}}) {
        SCOPED_TRACE(c.marked);
        ASSERT_TRUE(load(7));
        // The cases past the first `marked` are contagious but unmarked.
        for (size_t i = static_cast<size_t>(c.marked); i < cases.size(); ++i)
            thing_record(cases[i])->patient.care_flags = 0;
        const int32_t balance = hospital().balance;
        const int32_t reputation_sum = hospital().reputation_sum;
        ASSERT_TRUE(inspect_with_verdict(c.verdict));
        // Both fining verdicts take the marked count times the fine of 100 times 2: 4 cases take
        // 800.
        EXPECT_EQ(+hospital().balance - balance, -c.marked * 100 * 2);
        EXPECT_EQ(+hospital().epidemic_fine, c.marked * 100 * 2);
        if (c.named) {
            EXPECT_LT(+hospital().reputation_sum, reputation_sum) << "the inspection's event";
        } else {
            EXPECT_EQ(+hospital().reputation_sum, reputation_sum);
        }
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(must_leave(cases[i]), i < static_cast<size_t>(c.marked)) << "the found cases leave";
            // The inspection cures every contagious case, the unmarked ones too, but only the
            // marked ones leave.
            EXPECT_EQ(+thing_record(cases[i])->patient.contagion, 0) << "every case is cured";
        }
        EXPECT_FALSE(must_leave(bystander));
    }
}

TEST_F(Inspection, TenCasesCloseTheDoorsWithoutAFine)
{
    set_up(10);
    const int32_t balance = hospital().balance;
    // Verdict 3 closes the hospital with no money change, and sends out every patient outside a
    // room, bystander included.
    ASSERT_TRUE(inspect_with_verdict(3));
    EXPECT_EQ(+hospital().balance, balance);
    for (uint16_t p : cases)
        EXPECT_TRUE(must_leave(p));
    EXPECT_TRUE(must_leave(bystander)) << "every patient outside rooms leaves";
}

TEST_F(Visitors, ASaveAndLoadDuringAVisitChangesNothing)
{
    start(level());
    without_rivals();
    ASSERT_NE(place_desk(), 0);
    build_room(0, GP_OFFICE, 1, 1, 4, 4);
    hospital().visitor_state = VIP_ACCEPTED;
    hospital().visitor_due_tick = 0;
    ASSERT_TRUE(run_until([] { return hospital().visitor_state == VIP_VISITING; }, 60));
    // Forty frames put the save in the middle of his walk, not at the moment he appears.
    run(40); // on his way
    expect_save_plays_alike(4, 600);
}

TEST_F(Visitors, TwoMachinesOfWhichOneRefusesStayAlike)
{
    start(level(2));
    for (int p = 0; p < 2; ++p) {
        hospital(p).visitor_state = VIP_INVITED;
        // Five refusals make a decline the sixth, so the draw can turn it into an acceptance:
        // player 0 ends at 6 or 0, never 5.
        hospital(p).invitations_refused = 5;
    }
    start_machines(2);
    run_machines(6, [](int player, int f) {
        CommandRecord r{};
        // Each player replies on its own frame, player 0 on frame 1 and player 1 on frame 2.
        if (f == 1 + player) {
            r.code = CMD_FAX_REPLY;
            r.arg1 = player == 0 ? FAX_DECLINE_VIP : FAX_ACCEPT_VIP;
            r.arg2 = 4;
        }
        return r;
    });
    expect_machines_alike();
    // The counts are checked in each machine's own state, so both must have executed both replies.
    for (int k = 0; k < 2; ++k)
        machine_state(k, [] {
            EXPECT_NE(+hospital(0).invitations_refused, 5) << "counted on every machine";
            EXPECT_EQ(+hospital(1).invitations_refused, 0);
            EXPECT_EQ(+hospital(1).visitor_state, VIP_ACCEPTED);
        });
}

} // namespace
