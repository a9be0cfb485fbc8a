// The thing windows: the handyman's priorities and their command at both
// resolutions, dismissing through the confirmation box, stepping to the
// next thing of a class, the patient window's covered buttons, switch and
// send-home rule, the person windows' views kept on their person, and the
// machine window's repair list, strength bar and replace rule.
#include <vector>

#include "game/core/memory_areas.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/sim/staff.h"
#include "game/ui/confirm_box.h"
#include "game/ui/screens/staff_management.h"
#include "game/ui/staff_card.h"
#include "game/ui/thing_windows.h"
#include "game/ui/window_rects.h"
#include "game/ui/windows/machine_window.h"
#include "game/ui/windows/patient_window.h"
#include "game/ui/windows/staff_window.h"
#include "game/world/jobs.h"
#include "game/world/object_types.h"
#include "game/world/sounds.h"
#include "game/world/things.h"
#include "tests/ui/ui_fixture.h"

namespace {


// Collects every disease number the open_casebook hook receives, so a test can see whether the
// patient window's casebook button acted and for which disease.
struct Casebook {
    std::vector<int> opened;
};

// A function-local static lets the captureless hook lambda installed in SetUp reach it. SetUp
// resets it before each test, so one test's calls never show up in the next.
Casebook& casebook()
{
    static Casebook c;
    return c;
}

struct ThingWindowTest : UiTest {
    void SetUp() override
    {
        UiTest::SetUp();
        // A fatal failure inside SetUp stops gtest from running the test body, so no test runs
        // without its memory areas.
        ASSERT_TRUE(allocate_memory_areas());
        casebook() = Casebook{};
        // Every cell counts as inside the scroll limits, so next_visible_patient can find patients
        // at any position. A test that needs the opposite replaces the hook itself.
        ui_hooks().cell_in_scroll_limits = [](int, int) { return true; };
        ui_hooks().open_casebook = [](int disease) { casebook().opened.push_back(disease); };
    }

    // Wipes the record at index to a default Thing before setting kind, sub kind, the local player
    // as owner and a fixed position. Each call therefore discards whatever an earlier call or case
    // left there. The reference lets callers set further fields.
    static Thing& thing(int index, int kind, int sub_kind)
    {
        Thing& t = *thing_record(index);
        t = Thing{};
        t.kind = static_cast<uint8_t>(kind);
        t.sub_kind = static_cast<uint8_t>(sub_kind);
        t.owner = static_cast<uint8_t>(local_player());
        t.x = 0x1080;
        t.y = 0x2080;
        return t;
    }
    // Priorities are stored in the order cleaning, watering, repairs. The job counters start
    // nonzero so tests can see that setting a priority clears them.
    static Thing& handyman(int index, uint8_t cleaning, uint8_t watering, uint8_t repairs)
    {
        Thing& t = thing(index, THING_STAFF, STAFF_HANDYMAN);
        t.staff.handyman_priority[0] = cleaning;
        t.staff.handyman_priority[1] = watering;
        t.staff.handyman_priority[2] = repairs;
        t.staff.jobs_swept = 4;
        t.staff.jobs_watered = 5;
        t.staff.jobs_repaired = 6;
        return t;
    }
    static Thing& patient(int index)
    {
        // Health starts nonzero because a patient with health 0 cannot be sent home (see
        // SendHomeAndQueueFollowThePatient).
        Thing& t = thing(index, THING_PATIENT, 1);
        t.patient.health = 500;
        return t;
    }
    Window* show(int slot, uint16_t index)
    {
        int x = 0, y = 0, w = 0, h = 0;
        // The rectangle out-parameters are not used. The test relies on the opened window becoming
        // the front one.
        open_person_window(slot, index, x, y, w, h);
        return front_window();
    }
    void right_click_picture(Window* w, int rect)
    {
        // Sounds are cleared first, so the caller's assertions see only what this right click and
        // its frame played.
        sounds.clear();
        const UiRect r = window_area(w, rect);
        point((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
        click_right();
        // One frame runs after the click so the window handles it.
        frame();
    }
    static std::array<int, 3> priorities(uint16_t index)
    {
        const uint8_t* p = thing_record(index)->staff.handyman_priority;
        // Copied into a std::array so EXPECT_EQ can compare all three priorities at once and print
        // them on failure.
        return {p[0], p[1], p[2]};
    }
};

// The three priorities keep summing to 100. The raised one gains 6, and the others lose 6 between
// them one unit at a time, always from the larger. For example, {33,33,34} with watering raised:
// cleaning 33 and repairs 34 give way 31 and 30 as watering reaches 39. Out-of-range buttons 0 and
// 4 leave the priorities as they were.
TEST_F(ThingWindowTest, APriorityRisesBySixAndTheLargerOfTheOthersGivesWay)
{
    const struct {
        uint8_t start[3];
        int button;
        std::array<int, 3> expected;
    } cases[] = {
        {{90, 5, 5}, 1, {96, 2, 2}},     // each step from the larger, the second when equal
        {{33, 33, 34}, 3, {30, 30, 40}}, // repairs: watering then cleaning give way
        {{33, 33, 34}, 2, {31, 39, 30}}, // watering: repairs first, the larger
        {{94, 3, 3}, 1, {100, 0, 0}},    // above 93: all of it
        {{10, 0, 0}, 1, {16, 0, 0}},     // room to spare: nothing gives way
        {{50, 25, 25}, 4, {50, 25, 25}}, // no such priority
        {{50, 25, 25}, 0, {50, 25, 25}},
    };
    // handyman() rewrites record 7 on every pass, so each case starts from its own priorities and
    // nonzero counters.
    for (const auto& c : cases) {
        handyman(7, c.start[0], c.start[1], c.start[2]);
        set_handyman_priority(7, c.button);
        EXPECT_EQ(priorities(7), c.expected) << c.button;
        const Thing& t = *thing_record(7);
        // This check also runs for buttons 0 and 4, so the counters are cleared even when no
        // priority moves.
        EXPECT_EQ(t.staff.jobs_swept + t.staff.jobs_watered + t.staff.jobs_repaired, 0) << "counters cleared";
    }
    // Not a handyman: nothing of his record changes.
    Thing& nurse = thing(8, THING_STAFF, STAFF_NURSE);
    // A sentinel value: any write by set_handyman_priority to a nurse's record would be likely to
    // disturb it.
    nurse.staff.last_spot = 1234;
    set_handyman_priority(8, 1);
    EXPECT_EQ(+thing_record(8)->staff.last_spot, 1234);
}

// Each frame with the button held posts CMD_HANDYMAN_PRIORITY for thing 7 and button 1. The frame
// does not apply the command, so the test runs it by hand. From 33 it climbs 39, 45 … 93, 99, then
// 100 once it is above 93: twelve frames, well inside the bound of 20.
TEST_F(ThingWindowTest, HoldingAPriorityRaisesItEveryFrameToAllOfIt)
{
    handyman(7, 33, 33, 34);
    Window* w = show(SLOT_STAFF, 7);
    ASSERT_EQ(w, window_of_kind(WINDOW_HANDYMAN));
    point_at(w, window_button(w, STAFF_CLEANING));
    hold_left();
    int previous = 33;
    for (int i = 0; i < 20 && priorities(7)[0] < 100; ++i) {
        frame();
        ASSERT_FALSE(posted.empty());
        EXPECT_EQ(posted.back(), (PostedCommand{CMD_HANDYMAN_PRIORITY, 7, 1}));
        set_handyman_priority(posted.back().arg1, posted.back().arg2); // the command, executed
        posted.clear();
        const int now = priorities(7)[0];
        // Every frame adds exactly one step, except the last, which jumps straight to 100.
        EXPECT_TRUE(now == previous + PRIORITY_STEP || now == 100) << now;
        previous = now;
    }
    EXPECT_EQ(priorities(7), (std::array<int, 3>{100, 0, 0}));
}

// The first pass uses the default resolution. Before the second, the window is closed so the
// reopened one is laid out at low resolution. Both passes must post identical commands, with arg2
// of 1, 2 and 3 for cleaning, watering and repairs, the numbering set_handyman_priority takes.
TEST_F(ThingWindowTest, ThePriorityCommandIsTheSameAtBothResolutions)
{
    handyman(7, 33, 33, 34);
    std::vector<PostedCommand> commands;
    for (const bool low : {false, true}) {
        if (low) {
            close_person_window(SLOT_STAFF);
            use_low_resolution();
        }
        Window* w = show(SLOT_STAFF, 7);
        ASSERT_NE(w, nullptr);
        for (int button : {STAFF_CLEANING, STAFF_WATERING, STAFF_REPAIRS}) {
            click_button(w, button);
            ASSERT_FALSE(posted.empty());
            commands.push_back(posted.front());
        }
    }
    ASSERT_EQ(commands.size(), 6u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(commands[i], commands[i + 3]);
        EXPECT_EQ(commands[i].arg2, i + 1);
    }
}

TEST_F(ThingWindowTest, DismissAsksWithFireForYesAndCancelForNo)
{
    thing(9, THING_STAFF, STAFF_NURSE);
    // List 34's sixth string is the question the confirmation box shows. The first five are
    // fillers.
    set_texts({{34, {"q0", "q1", "q2", "q3", "q4", "Dismiss?"}}});
    Window* w = show(SLOT_STAFF, 9);
    ASSERT_EQ(w, window_of_kind(WINDOW_STAFF));
    click_button(w, STAFF_DISMISS);
    // The click only posts the box's opening. Its yes and no commands are set up in the box state,
    // both carrying the member's index.
    EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_OPEN_CONFIRM_BOX, 0, 0}}));
    EXPECT_EQ(sounds, std::vector<Sound>{Sound::CLICK});
    EXPECT_STREQ(confirm_box_state().text, "Dismiss?");
    const ConfirmBoxState& box = confirm_box_state();
    EXPECT_EQ(box.yes.code, CMD_FIRE_STAFF);
    EXPECT_EQ(box.yes.arg1, 9);
    EXPECT_EQ(box.no.code, CMD_FIRE_CANCELLED);
    EXPECT_EQ(box.no.arg1, 9);
    // The staff window has already closed once the box is set up, so its slot holds 0.
    EXPECT_EQ(window_slot_thing(SLOT_STAFF), 0) << "the window closed meanwhile";
}

// The management area opens the staff management screen on the member the
// window shows, a handyman's as well as a nurse's.
TEST_F(ThingWindowTest, TheManagementAreaOpensTheStaffScreenOnTheShownMember)
{
    thing(9, THING_STAFF, STAFF_NURSE);
    handyman(12, 30, 30, 40);
    const struct {
        uint16_t member;
        int area;
    } cases[] = {{9, UI_RECT_STAFF_MANAGE}, {12, UI_RECT_HANDYMAN_MANAGE}};
    for (const auto& c : cases) {
        // State and posted commands are reset on every pass, so the second member's checks are not
        // satisfied by the first's.
        staff_management_state_reset();
        posted.clear();
        Window* w = show(SLOT_STAFF, c.member);
        ASSERT_NE(w, nullptr);
        frame();
        // A plain frame with the pointer elsewhere must leave pending at 0.
        EXPECT_EQ(staff_management_state().pending, 0) << "only the area sets it";
        const UiRect r = window_area(w, c.area);
        point((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
        hold_left();
        frame();
        EXPECT_EQ(staff_management_state().pending, c.member);
        ASSERT_FALSE(posted.empty());
        // Pressing the area posts CMD_OPEN_DIALOG with 5 as its first argument.
        EXPECT_EQ(posted[0], (PostedCommand{CMD_OPEN_DIALOG, 5, 0}));
        // The release and close leave no held button or open window for the next case.
        release_left();
        frame();
        close_person_window(SLOT_STAFF);
    }
}

TEST_F(ThingWindowTest, ANursesRightClicksStepThroughNursesOnly)
{
    thing(3, THING_STAFF, STAFF_NURSE);
    thing(5, THING_STAFF, STAFF_DOCTOR);
    // Owned by another player, so the step skips this nurse even though she is of the right sub
    // kind.
    thing(6, THING_STAFF, STAFF_NURSE).owner = static_cast<uint8_t>(local_player() + 1); // another hospital's
    thing(8, THING_STAFF, STAFF_NURSE);
    Window* w = show(SLOT_STAFF, 3);
    std::vector<uint16_t> seen;
    for (int i = 0; i < 4; ++i) {
        right_click_picture(w, UI_RECT_STAFF_PICTURE);
        seen.push_back(window_slot_thing(SLOT_STAFF));
        EXPECT_EQ(sounds, std::vector<Sound>{Sound::NEXT_THING});
    }
    // From nurse 3 the steps skip doctor 5 and the foreign nurse 6, reach 8 and wrap back to 3.
    // Every step plays NEXT_THING once.
    EXPECT_EQ(seen, (std::vector<uint16_t>{8, 3, 8, 3}));
    // A doctor steps to doctors and kind 4.
    thing(11, THING_STAFF, STAFF_FIFTH);
    // next_thing_of_class takes two accepted sub kinds and wraps: from 5 it reaches 11, and from
    // 11 back to 5.
    EXPECT_EQ(next_thing_of_class(5, THING_STAFF, STAFF_DOCTOR, STAFF_FIFTH), 11);
    EXPECT_EQ(next_thing_of_class(11, THING_STAFF, STAFF_DOCTOR, STAFF_FIFTH), 5);
}

TEST_F(ThingWindowTest, WithASinglePatientARightClickKeepsItQuietly)
{
    patient(12);
    Window* w = show(SLOT_PATIENT, 12);
    ASSERT_EQ(w, window_of_kind(WINDOW_PATIENT));
    // With no other patient the step finds only the shown one. The window keeps it and no sound
    // plays.
    right_click_picture(w, UI_RECT_PATIENT_PICTURE);
    EXPECT_EQ(window_slot_thing(SLOT_PATIENT), 12);
    EXPECT_TRUE(sounds.empty());
    // Another thing leaves the world: the window stays; the patient: it
    // closes.
    thing_leaves_world(13);
    EXPECT_EQ(window_slot_thing(SLOT_PATIENT), 12);
    thing_leaves_world(12);
    EXPECT_EQ(window_slot_thing(SLOT_PATIENT), 0);
}

// Records the slots passed to the view-follow hook. It is not reset in SetUp, so every test using
// it clears it itself.
std::vector<int>& followed()
{
    static std::vector<int> slots;
    return slots;
}

// A person walks on while his window is open: every frame the window asks
// for its own view to be moved onto him again; a machine stands still.
TEST_F(ThingWindowTest, APersonsWindowKeepsItsViewOnHimEveryFrame)
{
    ui_hooks().follow_in_window_view = [](int slot) { followed().push_back(slot); };
    const struct {
        int slot;
        int kind, sub_kind;
        int window;
        bool follows;
    } cases[] = {{SLOT_PATIENT, THING_PATIENT, 1, WINDOW_PATIENT, true},
                 {SLOT_STAFF, THING_STAFF, STAFF_NURSE, WINDOW_STAFF, true},
                 {SLOT_STAFF, THING_STAFF, STAFF_HANDYMAN, WINDOW_HANDYMAN, true},
                 {SLOT_MACHINE, THING_OBJECT, 9, WINDOW_MACHINE, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        close_game_windows();
        thing(20, c.kind, c.sub_kind);
        ASSERT_EQ(show(c.slot, 20), window_of_kind(c.window));
        // Cleared after the window opens, so only the three frames' calls count. Each person
        // window asks once per frame with its own slot, giving three entries; the machine window
        // asks for nothing.
        followed().clear();
        for (int f = 0; f < 3; ++f)
            frame();
        EXPECT_EQ(followed(), c.follows ? std::vector<int>(3, c.slot) : std::vector<int>{});
    }
}

// The machine window's picture is a view of its machine: a right click on
// it steps to the next machine, and both the main view and the picture go
// there.
TEST_F(ThingWindowTest, ARightClickStepsTheMachineWindowAndBothViewsToTheNextMachine)
{
    // Static because the captureless hook lambda cannot capture it. It is cleared explicitly
    // because statics outlive each test.
    static std::vector<int> main_followed;
    main_followed.clear();
    ui_hooks().follow_in_window_view = [](int slot) { followed().push_back(slot); };
    ui_hooks().follow_in_main_view = [](int slot) { main_followed.push_back(slot); };
    ASSERT_NE(object_types(), nullptr);
    object_types()[9].machine_flag = 1;
    thing(30, THING_OBJECT, 9);
    thing(34, THING_OBJECT, 9);
    Window* w = show(SLOT_MACHINE, 30);
    ASSERT_EQ(w, window_of_kind(WINDOW_MACHINE));
    // Opening the window may already call the follow hook, so the record is cleared before the
    // frame that must add nothing.
    followed().clear();
    frame();
    EXPECT_TRUE(followed().empty()) << "a machine stands still";
    right_click_picture(w, UI_RECT_MACHINE_PICTURE);
    EXPECT_EQ(window_slot_thing(SLOT_MACHINE), 34);
    EXPECT_EQ(sounds, std::vector<Sound>{Sound::NEXT_THING});
    // The step moves the window's view and the main view once each, both for the machine slot.
    EXPECT_EQ(followed(), std::vector<int>{SLOT_MACHINE});
    EXPECT_EQ(main_followed, std::vector<int>{SLOT_MACHINE});
}

TEST_F(ThingWindowTest, NextVisiblePatientWrapsAndWantsAFlagOfTheMask)
{
    // Patient 15 carries both flags, so it matches either mask. A flag of the mask is enough.
    patient(4).patient.care_flags = CARE_EMERGENCY;
    patient(9).patient.care_flags = CARE_CONTAGIOUS;
    patient(15).patient.care_flags = CARE_EMERGENCY | CARE_CONTAGIOUS;
    patient(20).patient.care_flags = CARE_EMERGENCY;
    // Patient 20 is another player's, so from 15 the emergency search wraps to 4 instead of
    // stopping at 20.
    thing_record(20)->owner = static_cast<uint8_t>(local_player() + 1);
    const struct {
        uint16_t after;
        uint8_t mask;
        uint16_t expected;
    } cases[] = {
        {0, CARE_EMERGENCY, 4},  {4, CARE_EMERGENCY, 15},  {15, CARE_EMERGENCY, 4}, // wraps; not another's
        {4, CARE_CONTAGIOUS, 9}, {15, CARE_CONTAGIOUS, 9}, {9, CARE_WAITING, 0},    // none
    };
    // An after of 0 searches from the start. A result of 0 means no patient matched, as with
    // CARE_WAITING, which no patient carries.
    for (const auto& c : cases)
        EXPECT_EQ(next_visible_patient(c.after, c.mask), c.expected) << c.after << " " << int(c.mask);
    // Outside the scroll limits nobody is found.
    ui_hooks().cell_in_scroll_limits = [](int, int) { return false; };
    EXPECT_EQ(next_visible_patient(0, CARE_EMERGENCY), 0);
}

TEST_F(ThingWindowTest, APatientNotFullyDiagnosedHasCasebookAndChooseAgainCoveredAndInert)
{
    Thing& p = patient(12);
    // Any progress other than FULLY_DIAGNOSED counts as not fully diagnosed here. Both buttons are
    // drawn in COVER_COLOUR and their clicks post, play and open nothing.
    p.patient.diagnosis_progress = 999;
    p.patient.step = 3;
    p.patient.disease = 5;
    p.patient.known_disease = 2;
    Window* w = show(SLOT_PATIENT, 12);
    for (int button : {PATIENT_CASEBOOK, PATIENT_REPLAN}) {
        click_button(w, button);
        EXPECT_EQ(pixel_at(w, window_button(w, button)), COVER_COLOUR) << button;
        EXPECT_TRUE(posted.empty()) << button;
        EXPECT_TRUE(sounds.empty()) << button;
    }
    EXPECT_TRUE(casebook().opened.empty());
    // Fully diagnosed, both act.
    p.patient.diagnosis_progress = FULLY_DIAGNOSED;
    click_button(w, PATIENT_CASEBOOK);
    // The casebook opens on the patient's actual disease, 5, not on known_disease, 2.
    EXPECT_EQ(casebook().opened, std::vector<int>{5});
    click_button(w, PATIENT_REPLAN);
    EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_REPLAN_PATIENT, 12, 0}}));
    EXPECT_NE(pixel_at(w, window_button(w, PATIENT_REPLAN)), COVER_COLOUR);
}

TEST_F(ThingWindowTest, SendHomeAndQueueFollowThePatient)
{
    Thing& p = patient(12);
    Window* w = show(SLOT_PATIENT, 12);
    const struct {
        uint8_t flags;
        int16_t health;
        bool sent;
    } cases[] = {{0, 500, true}, {DIAGNOSIS_CURED, 500, false}, {DIAGNOSIS_SENT_HOME, 500, false}, {0, 0, false}};
    for (const auto& c : cases) {
        p.patient.diagnosis_flags = c.flags;
        p.patient.health = c.health;
        click_button(w, PATIENT_SEND_HOME);
        EXPECT_EQ(posted.size(), c.sent ? 1u : 0u) << int(c.flags) << " " << c.health;
        if (c.sent) {
            EXPECT_EQ(posted.front(), (PostedCommand{CMD_SEND_HOME, 12, 0}));
        }
    }
    click_button(w, PATIENT_QUEUE);
    EXPECT_TRUE(posted.empty());
    // With queue_room 0 the queue button posts nothing. Once set, it opens the queue window for
    // that room.
    p.patient.queue_room = 6;
    click_button(w, PATIENT_QUEUE);
    EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_OPEN_QUEUE_WINDOW, 6, 0}}));
}

TEST_F(ThingWindowTest, TheGraphSwitchFlipsAtMostOnceEveryFiveFrames)
{
    patient(12);
    Window* w = show(SLOT_PATIENT, 12);
    // The patient window opens in panel mode 1.
    EXPECT_EQ(thing_window_state().patient_panel_mode, 1);
    point_at(w, window_button(w, PATIENT_SWITCH));
    hold_left();
    int flips = 0;
    int mode = thing_window_state().patient_panel_mode;
    for (int i = 0; i < 12; ++i) {
        frame();
        if (thing_window_state().patient_panel_mode != mode) {
            ++flips;
            mode = thing_window_state().patient_panel_mode;
        }
    }
    // Holding the switch flips it at the first frame and then once every five frames while held,
    // so twelve frames give three flips.
    EXPECT_EQ(flips, 3); // frames 1, 6 and 11
}

TEST_F(ThingWindowTest, TheMachineWindowsBarAndReplaceRule)
{
    // Only the first count entries are searched. With count 3 the thing in entry 2 is found; with
    // count 1 it is not.
    JobList list{};
    list.count = 3;
    list.entries[0].thing = 40;
    list.entries[2].thing = 41;
    EXPECT_TRUE(job_list_contains(list, 41));
    EXPECT_TRUE(job_list_contains(list, 40));
    EXPECT_FALSE(job_list_contains(list, 42));
    list.count = 1;
    EXPECT_FALSE(job_list_contains(list, 41));

    const struct {
        int32_t strength, uses;
        int left;
    } bars[] = {{10, 0, 100}, {10, 5, 50}, {10, 10, 0}, {10, 12, 0}, {0, 0, 0}, {3, 1, 66}};
    for (const auto& b : bars) {
        EXPECT_EQ(machine_strength_left(b.strength, b.uses), b.left) << b.strength << " " << b.uses;
        const int columns = strength_bar_columns(machine_strength_left(b.strength, b.uses), 100, 140);
        EXPECT_GE(columns, 0);
        EXPECT_LE(columns, 140);
    }
    // The bar scales value over maximum onto the width. A maximum of 0 draws no columns.
    EXPECT_EQ(strength_bar_columns(0, 100, 140), 0);
    EXPECT_EQ(strength_bar_columns(100, 100, 140), 140);
    EXPECT_EQ(strength_bar_columns(50, 0, 140), 0);

    Thing& m = thing(30, THING_OBJECT, 1);
    // The bar follows the machine's own wear: research raised the kind's
    // strength for new and replaced machines, and repairs lowered this
    // one's, but it breaks down at its own strength.
    m.object.strength = 12;
    m.object.uses = 11;
    rodadezi_record(local_player())->object_kinds[1].strength = 47;
    // The figure uses the machine's own strength 12, not the kind's 47: (12 − 11) × 100 / 12 = 8,
    // and with 3 uses (12 − 3) × 100 / 12 = 75.
    EXPECT_EQ(machine_bar_figure(m), 8);
    m.object.uses = 3;
    EXPECT_EQ(machine_bar_figure(m), 75);
    m.object.uses = 12;
    EXPECT_EQ(machine_bar_figure(m), 0) << "worn out";
    Rodadezi* h = rodadezi_record(local_player());
    h->object_kinds[1].price = 500;
    Window* w = show(SLOT_MACHINE, 30);
    ASSERT_EQ(w, window_of_kind(WINDOW_MACHINE));
    // A balance below the kind's price, including zero and a negative one, makes the replace
    // button do nothing: no command and no sound.
    for (const int32_t balance : {499, 0, -10}) {
        h->balance = balance;
        click_button(w, MACHINE_REPLACE);
        EXPECT_TRUE(posted.empty()) << balance;
        EXPECT_TRUE(sounds.empty()) << balance;
    }
    // A balance exactly equal to the price is enough. The confirmation box then holds
    // CMD_REPLACE_MACHINE for machine 30 as yes and CMD_CONFIRM_NO as no.
    h->balance = 500;
    click_button(w, MACHINE_REPLACE);
    EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_OPEN_CONFIRM_BOX, 0, 0}}));
    EXPECT_EQ(confirm_box_state().yes.code, CMD_REPLACE_MACHINE);
    EXPECT_EQ(confirm_box_state().yes.arg1, 30);
    EXPECT_EQ(confirm_box_state().no.code, CMD_CONFIRM_NO);
}

} // namespace
