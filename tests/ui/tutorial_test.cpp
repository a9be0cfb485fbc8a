// The tutorial's machine: the normal path from state 29 to the end, the
// moves back, the marks that let a state pass, the refusals reported once,
// the large texts at 320 x 200, and the values that are no state.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/core/players.h"
#include "game/ui/panel/advisor.h"
#include "game/ui/panel/control_panel.h"
#include "game/ui/panel/tutorial.h"
#include "game/ui/windows/room_edit_window.h"
#include "game/world/blueprints.h"
#include "ui_fixture.h"

namespace {

// Records one call of the info-box hook; the defaulted equality lets a whole list of calls be
// checked in one EXPECT_EQ.
struct InfoBox {
    int kind, value;
    bool operator==(const InfoBox&) const = default;
};
// The boxes live in a function-local static because the hook below is a lambda with no capture and
// can reach them only this way; SetUp empties the list, so each test sees only its own boxes.
std::vector<InfoBox>& info_boxes()
{
    static std::vector<InfoBox> boxes;
    return boxes;
}

// Each test begins with the tutorial reset, then marked running at its first state, with info
// boxes captured instead of shown.
struct Tutorial : UiTest {
    void SetUp() override
    {
        UiTest::SetUp();
        info_boxes().clear();
        interface_hooks().show_info_box = [](int kind, int value) { info_boxes().push_back({kind, value}); };
        // The running flag and the step are set after the reset, so each test starts at the
        // level's first state whatever the reset leaves in them.
        tutorial_state_reset();
        tutorial_state().running = 1;
        tutorial_state().step = TUTORIAL_LEVEL_START;
    }
    // A frame in which nothing happens: high resolution, may_drop set, every other field zero or
    // false, so no command and no window state moves the machine.
    static TutorialView quiet()
    {
        TutorialView v{};
        v.high = true;
        v.may_drop = true;
        return v;
    }
    // A quiet frame whose last command was code with its first argument arg1; it is the trigger
    // for the states that wait on a command.
    static TutorialView after(uint8_t code, uint16_t arg1 = 0)
    {
        TutorialView v = quiet();
        v.last_code = code;
        v.last_arg1 = arg1;
        return v;
    }
    static uint8_t step() { return tutorial_state().step; }
    // Marks are indexed from the first state, which the normal path below shows is 29, so mark(40)
    // reads marks[11].
    static uint8_t mark(int s) { return tutorial_state().marks[s - TUTORIAL_LEVEL_START]; }
    static void set_mark(int s, uint8_t m) { tutorial_state().marks[s - TUTORIAL_LEVEL_START] = m; }
};

TEST_F(Tutorial, TheNormalPathEndsWithTheInformationBox)
{
    // One state on the path: the view that moves it on, the text its first frame sets and the
    // panel or window button it names.
    struct Step {
        int state;
        TutorialView trigger;
        int shown; // the text its first frame shows
        uint16_t button;
    };
    TutorialView reception = quiet();
    reception.reception = true;
    TutorialView receptionist = quiet();
    receptionist.receptionist = true;
    TutorialView doctor = quiet();
    doctor.doctor = true;
    // The states follow the play order, not the numeric order; most move on after a command, while
    // 41, 36 and 39 wait for a reception desk, a receptionist or a doctor in the view.
    const std::vector<Step> path = {
        {29, after(CMD_OPEN_CORRIDOR_FURNISH), 29, 19},
        {40, after(CMD_ORDER_OBJECT, 11), 40, 10},
        {42, after(CMD_PLACE_ORDERED_OBJECTS), 42, 9},
        {41, reception, 41, 0},
        {30, after(CMD_OPEN_HIRE_WINDOW), 30, 21},
        {33, after(CMD_HIRE_CATEGORY, 3), 33, 3},
        {37, after(CMD_NEXT_APPLICANT, 1), 37, 7},
        {38, after(CMD_NEXT_APPLICANT, 0), 38, 6},
        {34, after(CMD_HIRE_STAFF, 3), 34, 5},
        {36, receptionist, 36, 0},
        {32, after(CMD_OPEN_BUILD_WINDOW), 32, 18},
        {43, after(CMD_SELECT_ROOM_CATEGORY, 3), 43, 8},
        {44, after(CMD_NEW_BLUEPRINT, 7), 44, 11},
        {57, after(CMD_BLUEPRINT_PRESS), 47, 0},
        {47, quiet(), 52, 0}, // sized; a blueprint still too small passes on
        {56, after(CMD_CONFIRM_BLUEPRINT), 56, 12},
        {48, after(CMD_PLACE_DOOR), 48, 0},
        {49, after(CMD_BUILD_WALLS), 49, 12},
        {50, quiet(), 50, 0},
        {58, after(CMD_FINISH_ROOM), 58, 12},
        {31, after(CMD_OPEN_HIRE_WINDOW), 31, 21},
        {35, after(CMD_HIRE_CATEGORY, 1), 35, 4},
        {45, after(CMD_HIRE_STAFF, 1), 45, 5},
        {39, doctor, 39, 0},
    };
    // The assert stops the walk at the first state the machine did not reach, so one wrong
    // transition does not flood the output with failures.
    for (const Step& s : path) {
        SCOPED_TRACE(s.state);
        ASSERT_EQ(step(), s.state);
        // Its first frame shows its text and names its button.
        tutorial_rules(quiet());
        EXPECT_EQ(tutorial_state().text, s.shown);
        EXPECT_EQ(window_state().tutorial_button, s.button);
        // States 47 and 50 move on from a window flag set here, with only a quiet frame as their
        // trigger.
        if (s.state == 47)
            window_state().flags |= WINDOW_FLAG_BLUEPRINT_TOO_SMALL;
        if (s.state == 50)
            window_state().flags |= WINDOW_FLAG_ROOM_COMPLETE;
        tutorial_rules(s.trigger);
    }
    // After 39 the machine stops, clears the flashing button and shows exactly one box, of kind 1
    // with value 15.
    EXPECT_EQ(tutorial_state().running, 0);
    EXPECT_EQ(window_state().tutorial_button, 0);
    EXPECT_EQ(info_boxes(), (std::vector<InfoBox>{{1, 15}}));
}

TEST_F(Tutorial, WrongMovesGoBack)
{
    struct Case {
        const char* what;
        int state;
        TutorialView view;
        uint8_t desks;
        int next;
    };
    // Closing is read from the pending command, not the last one.
    TutorialView closing = quiet();
    closing.pending_code = CMD_CLOSE_FURNISH_WINDOW;
    TutorialView unordered = after(CMD_UNORDER_OBJECT, 11);
    const Case cases[] = {
        {"close the furnish window in 40", 40, closing, 0, 29},
        {"close the furnish window in 42", 42, closing, 0, 29},
        {"the last desk taken back in 42", 42, unordered, 0, 40},
        {"a desk still ordered in 42", 42, unordered, 1, 42},
        {"another room kind in 44", 44, after(CMD_NEW_BLUEPRINT, 8), 0, 32},
        {"close the build window in 44", 44, after(CMD_CLOSE_BUILD_WINDOW), 0, 32},
        {"close the build window in 43", 43, after(CMD_CLOSE_BUILD_WINDOW), 0, 43},
        {"end the build in 43", 43, after(CMD_END_BUILD), 0, 32},
        {"end the build in 57", 57, after(CMD_END_BUILD), 0, 32},
        {"end the build in 47", 47, after(CMD_END_BUILD), 0, 32},
        {"end the build in 56", 56, after(CMD_END_BUILD), 0, 32},
        {"rebuild in 48", 48, after(CMD_CLEAR_ROOM_FOR_REBUILD), 0, 56},
        {"rebuild in 49", 49, after(CMD_CLEAR_ROOM_FOR_REBUILD), 0, 56},
        {"rebuild in 50", 50, after(CMD_CLEAR_ROOM_FOR_REBUILD), 0, 56},
        {"rebuild in 58", 58, after(CMD_CLEAR_ROOM_FOR_REBUILD), 0, 56},
        {"a nurse hired in 33", 33, after(CMD_HIRE_STAFF, 2), 0, 30},
        {"end the build in 39", 39, after(CMD_END_BUILD), 0, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tutorial_state().step = static_cast<uint8_t>(c.state);
        // Every mark is set to shown first, so a move back shows up as the earlier state's mark
        // going back to unshown.
        std::memset(tutorial_state().marks, MARK_SHOWN, TUTORIAL_MARKS);
        TutorialView v = c.view;
        // Only the desks still to place separate two of the cases: with none left, taking a desk
        // back in 42 returns to 40, and with one left 42 stays.
        v.desks_to_place = c.desks;
        tutorial_rules(v);
        EXPECT_EQ(step(), c.next);
        if (c.next != c.state) {
            EXPECT_EQ(mark(c.next), MARK_UNSHOWN) << "the earlier state shows its text again";
            // The text is zeroed before the quiet frame, so the check sees a text the machine
            // writes on that frame.
            tutorial_state().text = 0;
            tutorial_rules(quiet());
            EXPECT_EQ(tutorial_state().text, c.next);
        }
    }
}

// Another room kind chosen in state 44 goes back to state 32 with that
// room's plan under way, and the panel's build entry refuses until the plan
// is given up: the advisor says so, and once the plan is gone she asks for
// the build entry again, which flashes.
TEST_F(Tutorial, AnotherRoomsPlanIsToBeGivenUpBeforeTheBuildEntry)
{
    tutorial_state().step = 44;
    std::memset(tutorial_state().marks, MARK_SHOWN, TUTORIAL_MARKS);
    TutorialView planning = after(CMD_NEW_BLUEPRINT, 8);
    planning.build_refused = true;
    // The refusal arrives with the command itself, so state 32 already knows on arrival that
    // another room's plan is under way.
    tutorial_rules(planning);
    ASSERT_EQ(step(), 32);
    // From here on the frames carry no command, only the refusal.
    planning.last_code = 0;
    // Unlike a placement refusal, this one is repeated on every frame it lasts: each of the three
    // frames returns 1 and sets text 62.
    for (int frame = 0; frame < 3; ++frame) {
        tutorial_state().text = 0;
        EXPECT_EQ(tutorial_rules(planning), 1) << frame;
        EXPECT_EQ(tutorial_state().text, 62) << frame;
        EXPECT_EQ(window_state().tutorial_button, 0) << "the build entry refuses: it does not flash";
    }
    // Once the plan is gone the view has no refusal, and 32 shows its own text, flashes button 18
    // and forces the control panel's tooltip.
    tutorial_rules(quiet());
    EXPECT_EQ(tutorial_state().text, 32);
    EXPECT_EQ(window_state().tutorial_button, 18);
    EXPECT_EQ(tooltip_state().forced_screen, HOTSPOT_SCREEN_CONTROL_PANEL);
    tutorial_rules(after(CMD_OPEN_BUILD_WINDOW));
    EXPECT_EQ(step(), 43);
}

// The view reads the refusal from the tool mode: a plan marked out, its
// door and windows placed, its walls going up, a room's door awaited.
TEST_F(Tutorial, TheViewSeesTheBuildEntryRefusedWhileARoomIsPlanned)
{
    const struct {
        uint16_t tool;
        bool refused;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, true}, {14, true}, {16, true}, {12, false}, {20, false}};
    // Tool modes 1, 2, 3, 14 and 16 count as a plan under way; 0, 12 and 20 do not.
    for (const auto& c : cases) {
        cursor_state().tool_mode = c.tool;
        EXPECT_EQ(tutorial_view().build_refused, c.refused) << c.tool;
    }
    // The tool mode goes back to 0 so the cursor state does not carry into later tests.
    cursor_state().tool_mode = 0;
}

TEST_F(Tutorial, ADoneMarkPassesAStateStraightOn)
{
    // On a second pass through the hire window 37 and 38 are skipped.
    tutorial_state().step = 37;
    set_mark(37, MARK_DONE);
    set_mark(38, MARK_DONE);
    tutorial_rules(quiet());
    EXPECT_EQ(step(), 38);
    tutorial_rules(quiet());
    // Both states are passed on two frames in a row, and text 0 shows that passing on a done mark
    // sets no text.
    EXPECT_EQ(step(), 34);
    EXPECT_EQ(tutorial_state().text, 0);
}

TEST_F(Tutorial, WithADoctorHiredState31EndsWithoutTheBox)
{
    // A doctor already hired in 31 ends the tutorial at once, and unlike the end after 39 no box
    // is shown.
    tutorial_state().step = 31;
    TutorialView v = quiet();
    v.doctor = true;
    tutorial_rules(v);
    EXPECT_EQ(tutorial_state().running, 0);
    EXPECT_TRUE(info_boxes().empty());
}

TEST_F(Tutorial, ARefusalIsReportedOnce)
{
    tutorial_state().step = 56;
    window_state().flags |= WINDOW_FLAG_PLACEMENT_INVALID;
    // A frame that sets a text returns 1, and one that changes nothing returns 255.
    EXPECT_EQ(tutorial_rules(quiet()), 1);
    EXPECT_EQ(tutorial_state().text, 51);
    // The rules clear the flag they report, so the same refusal is not told again on the next
    // frame.
    EXPECT_EQ(window_state().flags & WINDOW_FLAG_PLACEMENT_INVALID, 0);
    // The next frame is the state's own text again, then it stands.
    EXPECT_EQ(tutorial_rules(quiet()), 1);
    EXPECT_EQ(tutorial_state().text, 56);
    EXPECT_EQ(tutorial_rules(quiet()), 255);
    // Both refusals at once, and the size alone.
    window_state().flags |= WINDOW_FLAG_PLACEMENT_INVALID | WINDOW_FLAG_BLUEPRINT_TOO_SMALL;
    tutorial_rules(quiet());
    EXPECT_EQ(tutorial_state().text, 61);
    window_state().flags |= WINDOW_FLAG_BLUEPRINT_TOO_SMALL;
    tutorial_rules(quiet());
    EXPECT_EQ(tutorial_state().text, 52);
    EXPECT_EQ(window_state().flags & (WINDOW_FLAG_PLACEMENT_INVALID | WINDOW_FLAG_BLUEPRINT_TOO_SMALL), 0);
    EXPECT_EQ(step(), 56);
}

// While the plan is being marked out its problems are read again on every frame, so a text stays
// for as long as its problem does; each case runs three frames to show that.
TEST_F(Tutorial, APlanBeingMarkedOutHasItsProblemsToldWhileTheyLast)
{
    // No command in these frames: the plan is drawn, its tests run, and
    // the player reads what is wrong until it is put right.
    Blueprint* plan = player_blueprint(local_player());
    ASSERT_NE(plan, nullptr);
    plan->show = SHOW_MARKING_OUT;
    struct Case {
        uint8_t problems;
        int text;
    };
    const Case cases[] = {
        {BP_TOO_SMALL, 52}, {BP_BAD_CELL, 51}, {BP_TOO_SMALL | BP_BAD_CELL, 61}, {0, 56}, {BP_TOO_SMALL, 52}};
    tutorial_state().step = 56;
    set_mark(56, MARK_SHOWN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (int frame = 0; frame < 3; ++frame) {
            blueprint_state().problems = c.problems;
            tutorial_step();
            EXPECT_EQ(tutorial_state().text, c.text) << "frame " << frame;
        }
        EXPECT_EQ(step(), 56);
    }
    // A plan no longer marked out tells nothing.
    plan->show = SHOW_HIDDEN;
    blueprint_state().problems = BP_TOO_SMALL;
    tutorial_step();
    EXPECT_EQ(tutorial_state().text, 56);
}

TEST_F(Tutorial, AtLowResolutionTheLargeTextsAreEmptiedButTheirButtonsAndTooltipsStay)
{
    use_low_resolution();
    index_hotspot_lists();
    tutorial_state().step = 40;
    TutorialView v = quiet();
    v.high = false;
    // A large text returns 0 at low resolution and leaves the text empty, yet the button still
    // flashes, the tooltip is still forced and the mark is set, so the state does not try again.
    EXPECT_EQ(tutorial_rules(v), 0);
    EXPECT_EQ(tutorial_state().text, 0);
    EXPECT_EQ(window_state().tutorial_button, 10);
    EXPECT_EQ(tooltip_state().forced_screen, HOTSPOT_SCREEN_FURNISH);
    EXPECT_EQ(mark(40), MARK_SHOWN);
    // A text that is not large shows at either resolution.
    tutorial_state().step = 29;
    EXPECT_EQ(tutorial_rules(v), 1);
    EXPECT_EQ(tutorial_state().text, 29);
}

TEST_F(Tutorial, TheForcedTooltipsNameRowsOfTheirLists)
{
    struct Case {
        int state;
        int screen;
    };
    // Every state checked here forces a tooltip screen even though no command arrives.
    for (const Case c : {Case{40, 5}, Case{42, 5}, Case{32, 3}, Case{43, 2}, Case{44, 2}, Case{56, 13}}) {
        tutorial_state().step = static_cast<uint8_t>(c.state);
        tooltip_state().forced_screen = 0;
        tutorial_rules(quiet());
        EXPECT_EQ(tooltip_state().forced_screen, c.screen) << c.state;
    }
}

TEST_F(Tutorial, TheHireWindowsForcedTooltipsNameTheButtonsAtBothResolutions)
{
    std::vector<std::string> interface;
    for (int n = 0; n <= 46; ++n)
        interface.push_back("tip " + std::to_string(n));
    // Bank 31 is filled with numbered tips, so the text shown names the row it came from.
    set_texts({{31, interface}});
    struct Case {
        int state;
        const char* text; // the receptionists, previous, next and hire buttons
    };
    const Case cases[] = {{33, "tip 46"}, {38, "tip 39"}, {37, "tip 38"}, {34, "tip 37"}};
    for (const bool low : {false, true}) {
        if (low) {
            use_low_resolution();
            index_hotspot_lists();
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.state);
            tutorial_state().step = static_cast<uint8_t>(c.state);
            // The marks go back to unshown and the forced hotspot is cleared, so each state runs
            // its first frame again with nothing left from the case before.
            std::memset(tutorial_state().marks, MARK_UNSHOWN, TUTORIAL_MARKS);
            clear_forced_hotspot();
            TutorialView v = quiet();
            v.high = !low;
            tutorial_rules(v);
            ASSERT_EQ(tooltip_state().forced_screen, HOTSPOT_SCREEN_HIRE);
            // The check is at the same point for every state, yet each expects a different tip, so
            // the text comes from the forced row and not from where the point lies.
            check_hotspot_tooltip(0, 0, HOTSPOT_SCREEN_HIRE);
            EXPECT_STREQ(tooltip_state().text, c.text);
        }
    }
}

TEST_F(Tutorial, ValuesThatAreNoStateDoNothing)
{
    // The list holds 51 and 55, which are numbers of texts but not of states; for them, as for the
    // others, the rules return 255.
    for (const int s : {0, 28, 46, 51, 55, 59, 255}) {
        tutorial_state().step = static_cast<uint8_t>(s);
        // Marks filled with 7 reveal any write, and the step must stay as it was.
        std::memset(tutorial_state().marks, 7, TUTORIAL_MARKS);
        EXPECT_EQ(tutorial_rules(after(CMD_OPEN_CORRIDOR_FURNISH)), 255) << s;
        EXPECT_EQ(step(), s);
        for (int m = 0; m < TUTORIAL_MARKS; ++m)
            EXPECT_EQ(tutorial_state().marks[m], 7);
    }
}

} // namespace
