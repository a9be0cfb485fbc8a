// The staff salary window: the reason chosen in its order over staff
// fixtures, the amounts drawn from the presentation stream only, and the
// commands of accept and refuse for each reason.
#include <vector>

#include "game/core/memory_areas.h"
#include "game/core/players.h"
#include "game/core/random.h"
#include "game/sim/level_tables.h"
#include "game/sim/staff.h"
#include "game/ui/windows/salary_window.h"
#include "game/view/dirty_cells.h"
#include "game/world/sounds.h"
#include "game/world/things.h"
#include "tests/ui/ui_fixture.h"

namespace {

constexpr int16_t VERY_TIRED = 700;
constexpr int16_t UNHAPPY = 25;

struct SalaryWindowTest : UiTest {
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(allocate_memory_areas());
        level_tables().gbv.VeryTired = VERY_TIRED;
        level_tables().gbv.Unhappy = UNHAPPY;
    }
    // A content doctor paid what he expects.
    static Thing& staff(int index)
    {
        Thing& t = *thing_record(index);
        t = Thing{};
        t.kind = THING_STAFF;
        t.sub_kind = STAFF_DOCTOR;
        t.owner = static_cast<uint8_t>(local_player());
        t.happiness = 80;
        t.staff.wage = 200;
        t.staff.wage_asked = 200;
        return t;
    }
};

TEST_F(SalaryWindowTest, TheReasonFollowsTheOrderOfItsTests)
{
    const struct {
        const char* name;
        uint8_t poach;
        uint8_t claims;
        int32_t asked;
        SalaryRequest expected;
    } cases[] = {
        {"poached by player 0", 1, 9, 300, {REASON_POACHED, 0}},
        {"a mark of player 1 in a single-player game", 2, 0, 200, {0, 0}},
        {"asked to leave six times", 0, 6, 300, {REASON_RESIGNS, 0}},
        {"underpaid", 0, 5, 250, {REASON_UNDERPAID, 250 - 200 + 25}},
        {"expects exactly his wage", 0, 0, 200, {0, 0}},
    };
    for (const auto& c : cases) {
        Thing& t = staff(5);
        t.staff.poach_marks = c.poach;
        t.staff.claims_made = c.claims;
        t.staff.wage_asked = c.asked;
        const SalaryRequest r = choose_salary_request(t);
        if (c.expected.reason != 0) {
            EXPECT_EQ(r.reason, c.expected.reason) << c.name;
            EXPECT_EQ(r.amount, c.expected.amount) << c.name;
        } else {
            // Neither tired nor unhappy: a bonus of 10 to 30 percent.
            EXPECT_EQ(r.reason, REASON_BONUS) << c.name;
            EXPECT_GE(r.amount, 200 * 10 / 100) << c.name;
            EXPECT_LE(r.amount, 200 * 30 / 100) << c.name;
        }
    }
}

TEST_F(SalaryWindowTest, TiredOrUnhappyStaffAskForARaiseOrABonusOfTheirWagesShare)
{
    for (const bool tired : {true, false}) {
        bool saw[10] = {};
        for (int i = 0; i < 200; ++i) {
            Thing& t = staff(5);
            if (tired)
                t.staff.tiredness = VERY_TIRED + 1;
            else
                t.happiness = UNHAPPY - 1;
            const SalaryRequest r = choose_salary_request(t);
            saw[r.reason] = true;
            EXPECT_GE(r.amount, 20);
            EXPECT_LE(r.amount, 60);
        }
        // Half the time the toss passes, then either wording; else a bonus.
        EXPECT_TRUE(saw[tired ? REASON_RAISE_TIRED : REASON_RAISE_UNHAPPY]);
        EXPECT_TRUE(saw[tired ? REASON_BONUS_TIRED : REASON_BONUS_UNHAPPY]);
        EXPECT_TRUE(saw[REASON_BONUS]);
        EXPECT_FALSE(saw[tired ? REASON_RAISE_UNHAPPY : REASON_RAISE_TIRED]);
    }
}

TEST_F(SalaryWindowTest, OpeningTheWindowDrawsNothingFromTheGameStream)
{
    staff(5).staff.tiredness = VERY_TIRED + 1;
    const uint32_t seed = random_state().main_seed;
    open_staff_manage_window(5);
    EXPECT_EQ(random_state().main_seed, seed);
    EXPECT_EQ(window_state().open_kind, WINDOW_STAFF_MANAGE);
    EXPECT_EQ(front_window(), window_of_kind(WINDOW_STAFF_MANAGE));
    EXPECT_EQ(window_state().choice, 5);
    EXPECT_EQ(sounds, std::vector<Sound>{Sound::PAY_CLAIM});
}

TEST_F(SalaryWindowTest, AcceptAndRefusePostTheReasonsCommands)
{
    Thing& t = staff(5);
    t.staff.wage = 30000;
    open_staff_manage_window(5);
    Window* w = front_window();
    ASSERT_EQ(w, window_of_kind(WINDOW_STAFF_MANAGE));
    const struct {
        uint8_t reason;
        uint16_t item;
        PostedCommand accepted, refused;
    } cases[] = {
        {REASON_RESIGNS, 0, {CMD_REFUSE_RAISE, 5, 0}, {CMD_REFUSE_RAISE, 5, 0}},
        {REASON_BONUS_TIRED, 40, {CMD_GRANT_BONUS, 5, 40}, {CMD_REFUSE_RAISE, 5, 0}},
        {REASON_RAISE_TIRED, 41, {CMD_GRANT_RAISE, 5, 41}, {CMD_REFUSE_RAISE, 5, 0}},
        {REASON_BONUS_UNHAPPY, 42, {CMD_GRANT_BONUS, 5, 42}, {CMD_REFUSE_RAISE, 5, 0}},
        {REASON_RAISE_UNHAPPY, 43, {CMD_GRANT_RAISE, 5, 43}, {CMD_REFUSE_RAISE, 5, 0}},
        {REASON_UNDERPAID, 44, {CMD_GRANT_RAISE, 5, 44}, {CMD_REFUSE_RAISE, 5, 0}},
        {REASON_BONUS, 45, {CMD_GRANT_BONUS, 5, 45}, {CMD_REFUSE_RAISE, 5, 0}},
        // Twice the wage in 16 bits; refused, he leaves for the poacher.
        {REASON_POACHED, 2, {CMD_GRANT_RAISE, 5, static_cast<uint16_t>(60000)}, {CMD_STAFF_LEAVES, 5, 2}},
    };
    for (const auto& c : cases) {
        window_state().chosen_room_kind = c.reason;
        window_state().item = c.item;
        click_button(w, SALARY_ACCEPT);
        EXPECT_EQ(posted, std::vector<PostedCommand>{c.accepted}) << int(c.reason);
        EXPECT_EQ(sounds, std::vector<Sound>{Sound::PAY_AGREED});
        click_button(w, SALARY_REFUSE);
        EXPECT_EQ(posted, std::vector<PostedCommand>{c.refused}) << int(c.reason);
        EXPECT_EQ(sounds, std::vector<Sound>{Sound::SEND_AWAY});
    }
    // A reason outside 2 to 9: accept only sounds.
    window_state().chosen_room_kind = 1;
    click_button(w, SALARY_ACCEPT);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(sounds, std::vector<Sound>{Sound::PAY_AGREED});
}

// Each frame the window marks the whole screen for redrawing, and never
// lowers what the world view marked: a person who walked on since the last
// frame is redrawn where he stood, not left behind as a trail.
TEST_F(SalaryWindowTest, ItsFramesKeepTheWorldViewsRedrawMarks)
{
    constexpr int PLAY_MARK = 3; // what drawing a moving person marks
    staff(5);
    open_staff_manage_window(5);
    Window* w = front_window();
    ASSERT_EQ(w, window_of_kind(WINDOW_STAFF_MANAGE));
    ui_hooks().mark_screen_dirty = [](int x1, int y1, int x2, int y2, int count) {
        mark_screen_dirty(x1, y1, x2, y2, count);
    };
    dirty_grid_reset();
    dirty_count(6, 4) = PLAY_MARK;
    draw_salary_window(w);
    EXPECT_GT(dirty_count(0, 0), 0) << "the whole screen";
    EXPECT_GE(dirty_count(6, 4), PLAY_MARK) << "the person's cell";
}

} // namespace
