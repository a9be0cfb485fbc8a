// The staff hire window: finding applicants, what its buttons post and
// refuse, what it draws each frame (the applicant replaced when he leaves
// the list, the empty area, the skill bar's columns) and the face read from
// the bank once per part and drawn blank for a variant past the bank.
#include <algorithm>
#include <cstring>
#include <vector>

#include "game/core/memory_areas.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/shell/hooks.h"
#include "game/sim/rivals.h"
#include "game/sim/staff.h"
#include "game/ui/staff_card.h"
#include "game/ui/staff_face.h"
#include "game/ui/windows/hire_window.h"
#include "game/world/sounds.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"
#include "tests/ui/ui_fixture.h"

namespace {


// Records each offset the face-bank hook is asked for; fail makes every read return 0 bytes.
struct FaceReads {
    std::vector<int32_t> offsets;
    bool fail = false;
};

// A function-local static lets the hook's lambda reach it without captures; SetUp resets it
// because it outlives each test.
FaceReads& face_reads()
{
    static FaceReads reads;
    return reads;
}

struct HireWindowTest : UiTest {
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(allocate_memory_areas());
        face_reads() = FaceReads{};
        // The bank's byte at an offset is the offset's low byte: every strip
        // read is known by its bytes.
        ui_hooks().read_face_bank = [](int32_t offset, uint8_t* out, int size) {
            face_reads().offsets.push_back(offset);
            // Returning 0 is the short read that must leave a blank face.
            if (face_reads().fail)
                return 0;
            // With the 0x7F mask a drawn pixel's value is (offset + i) & 0x7F, which the face
            // tests use to tell which byte landed where.
            for (int i = 0; i < size; ++i)
                out[i] = static_cast<uint8_t>((offset + i) & 0x7F);
            return size;
        };
    }

    // Rebuilds the record at index from scratch as a staff member on the hire list; the returned
    // reference lets a test change it afterwards, as with the doctor made idle below.
    static Thing& applicant(int index, int kind, int32_t wage = 100, uint16_t skill = 500)
    {
        Thing& t = *thing_record(index);
        t = Thing{};
        t.kind = THING_STAFF;
        t.state = STAFF_STATE_ON_HIRE_LIST;
        t.sub_kind = static_cast<uint8_t>(kind);
        t.owner = HIRE_LIST_OWNER;
        t.staff.wage = wage;
        t.staff.skill = skill;
        return t;
    }
    // The balance the hire button checks is the local player's.
    static void set_balance(int32_t balance) { rodadezi_record(local_player())->balance = balance; }

    Window* open_hire()
    {
        select_hire_window();
        return open(WINDOW_HIRE);
    }
    // The command of a kind button executed locally, as its handler does.
    static void choose(int kind)
    {
        WindowState& w = window_state();
        // Stage 2 and the chosen kind, with item set to the first applicant of that kind searched
        // forward from 0, or 0 when there is none.
        w.stage = 2;
        w.choice = static_cast<uint16_t>(kind);
        w.item = find_next_applicant(1, 0, kind);
    }
};

// One call of find_next_applicant: direction 1 searches upward and 0 downward from index from, and
// expected is the result.
struct FindCase {
    int direction;
    uint16_t from;
    int kind;
    uint16_t expected;
};

TEST_F(HireWindowTest, FindNextApplicantStepsWithinItsKindWithoutWrapping)
{
    // Doctors at 3, 7 and 9, a nurse at 5, a hired doctor at 11.
    applicant(3, STAFF_DOCTOR);
    applicant(5, STAFF_NURSE);
    applicant(7, STAFF_DOCTOR);
    applicant(9, STAFF_DOCTOR);
    // State IDLE takes him off the hire list, so the search forward from 9 stays at 9 and the
    // doctor count below is 3.
    applicant(11, STAFF_DOCTOR).state = STAFF_STATE_IDLE;
    const FindCase cases[] = {
        {1, 0, STAFF_DOCTOR, 3},       {0, 0, STAFF_DOCTOR, 3},   // from 0: the first, either way
        {1, 3, STAFF_DOCTOR, 7},       {0, 9, STAFF_DOCTOR, 7},   // the neighbours
        {1, 9, STAFF_DOCTOR, 9},       {0, 3, STAFF_DOCTOR, 3},   // none beyond: where it was
        {1, 5, STAFF_DOCTOR, 7},       {0, 5, STAFF_DOCTOR, 3},   // from another kind's place
        {1, 0, STAFF_NURSE, 5},        {1, 5, STAFF_NURSE, 5},    // a kind of one
        {1, 0, STAFF_HANDYMAN, 0},     {0, 0, STAFF_HANDYMAN, 0}, // none at all
        {1, 4000, STAFF_DOCTOR, 4000},                            // not in the array
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(find_next_applicant(c.direction, c.from, c.kind), c.expected)
            << c.direction << " from " << c.from << " kind " << c.kind;
    EXPECT_EQ(count_applicants(STAFF_DOCTOR), 3);
    EXPECT_EQ(count_applicants(STAFF_NURSE), 1);
}

TEST_F(HireWindowTest, AComputerPlayerPassesOverTheApplicantTheOpenWindowShows)
{
    // With the interface hooks installed, hire_window_applicant reports the item the open window
    // shows.
    install_interface_hooks();
    constexpr int RIVAL = 1;
    Rodadezi& r = *rodadezi_record(RIVAL);
    // A computer rival with a balance far above the default wage.
    r.player_type = PLAYER_TYPE_COMPUTER;
    r.balance = 100000;
    applicant(4, STAFF_DOCTOR);
    applicant(7, STAFF_DOCTOR);
    const auto on_list = [](int i) {
        const Thing* t = thing_record(i);
        return t->kind == THING_STAFF && t->state == STAFF_STATE_ON_HIRE_LIST && t->owner == HIRE_LIST_OWNER;
    };

    Window* w = open_hire();
    choose(STAFF_DOCTOR);
    ASSERT_EQ(window_state().item, 4);
    EXPECT_EQ(interface_hooks().hire_window_applicant(), 4);
    // With applicant 4 shown, the rival takes 7, the only other doctor.
    ASSERT_TRUE(computer_hire_staff(STAFF_DOCTOR, 0, RIVAL));
    EXPECT_TRUE(on_list(4)) << "the shown applicant stays";
    EXPECT_FALSE(on_list(7));

    // Closed, the window shows nobody: the rival may take him.
    ASSERT_TRUE(close_window(w));
    // Once the window is closed the hook reports 0, and the next hire takes applicant 4.
    EXPECT_EQ(interface_hooks().hire_window_applicant(), 0);
    ASSERT_TRUE(computer_hire_staff(STAFF_DOCTOR, 0, RIVAL));
    EXPECT_FALSE(on_list(4));
}

TEST_F(HireWindowTest, KindButtonsPostTheirKindAndClickUnlessTheKindIsShown)
{
    applicant(4, STAFF_DOCTOR);
    Window* w = open_hire();
    ASSERT_EQ(front_window(), w);
    // Each kind button's command argument: doctors 1, nurses 0, handymen 2, receptionists 3.
    const struct {
        int button, kind;
    } kinds[] = {{HIRE_DOCTORS, 1}, {HIRE_NURSES, 0}, {HIRE_HANDYMEN, 2}, {HIRE_RECEPTIONISTS, 3}};
    for (const auto& k : kinds) {
        click_button(w, k.button);
        // The posted and sounds lists hold only the latest click's effects, so each pass sees just
        // its own command and click.
        EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_HIRE_CATEGORY, static_cast<uint16_t>(k.kind), 0}}));
        EXPECT_EQ(sounds, std::vector<Sound>{Sound::CLICK});
    }
    choose(STAFF_DOCTOR);
    click_button(w, HIRE_DOCTORS);
    // With the doctors already shown, the button still posts its command but the click sound is
    // left out.
    EXPECT_EQ(posted.size(), 1u);
    EXPECT_TRUE(sounds.empty()) << "the doctors are shown already";
}

TEST_F(HireWindowTest, HireNeedsABalanceOfTheWageAndAtLeastOne)
{
    // Traced: a balance equal to the wage hires, one less refuses, and a wage of 0 still needs a
    // balance of at least 1.
    const struct {
        int32_t wage, balance;
        bool hired;
    } cases[] = {{100, 100, true}, {100, 99, false}, {100, 5000, true}, {0, 0, false}, {0, 1, true}};
    Window* w = open_hire();
    for (const auto& c : cases) {
        // The same record 6 is rebuilt with each case's wage before it is chosen.
        applicant(6, STAFF_NURSE, c.wage);
        choose(STAFF_NURSE);
        set_balance(c.balance);
        click_button(w, HIRE_HIRE);
        if (c.hired) {
            // The hire command carries the kind and the applicant's record index.
            EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_HIRE_STAFF, STAFF_NURSE, 6}})) << c.balance;
            EXPECT_EQ(sounds, std::vector<Sound>{Sound::CONFIRM});
        } else {
            // A refused hire posts nothing and sounds REFUSED instead of CONFIRM.
            EXPECT_TRUE(posted.empty()) << c.balance;
            EXPECT_EQ(sounds, std::vector<Sound>{Sound::REFUSED});
        }
    }
}

TEST_F(HireWindowTest, PreviousAndNextPostOnlyWhenAnotherApplicantIsThere)
{
    applicant(2, STAFF_HANDYMAN);
    applicant(8, STAFF_HANDYMAN);
    set_balance(100000);
    Window* w = open_hire();
    choose(STAFF_HANDYMAN);
    click_button(w, HIRE_NEXT);
    // Next's command carries direction 1 and previous's below carries 0, the same directions
    // find_next_applicant takes.
    EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_NEXT_APPLICANT, 1, 0}}));
    EXPECT_EQ(sounds, std::vector<Sound>{Sound::NEXT});
    window_state().item = 8; // the command's local side
    // From 8 no handyman lies further on, so next refuses; backward from 8 there is 2, so previous
    // posts.
    click_button(w, HIRE_NEXT);
    EXPECT_TRUE(posted.empty()) << "the last handyman";
    EXPECT_EQ(sounds, std::vector<Sound>{Sound::REFUSED});
    click_button(w, HIRE_PREVIOUS);
    EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_NEXT_APPLICANT, 0, 0}}));

    // A kind without applicants: only refusals.
    choose(STAFF_RECEPTIONIST);
    // With item 0 and no receptionists, every one of these buttons refuses.
    for (int button : {HIRE_PREVIOUS, HIRE_NEXT, HIRE_HIRE}) {
        click_button(w, button);
        EXPECT_TRUE(posted.empty()) << button;
        EXPECT_EQ(sounds, std::vector<Sound>{Sound::REFUSED}) << button;
    }
}

TEST_F(HireWindowTest, AnApplicantWhoLeavesIsReplacedByTheFirstOfHisKindNextFrame)
{
    applicant(3, STAFF_DOCTOR);
    applicant(6, STAFF_DOCTOR);
    Window* w = open_hire();
    choose(STAFF_DOCTOR);
    // The second doctor is shown, so a replacement can be told from keeping him.
    window_state().item = 6;
    point(0, 0);
    frame();
    EXPECT_EQ(window_state().item, 6);
    thing_record(6)->state = STAFF_STATE_CARRIED; // hired by someone
    frame();
    // After 6 leaves the list, 3, the one doctor still on it, is shown.
    EXPECT_EQ(window_state().item, 3);
    thing_record(3)->state = STAFF_STATE_CARRIED;
    frame();
    // With no doctor left the item becomes 0 and the area is drawn empty.
    EXPECT_EQ(window_state().item, 0);
    // Nobody shown: the applicant area is cleared.
    const UiRect area = window_area(w, UI_RECT_HIRE_APPLICANT);
    // The area's centre pixel is checked, clear of its edges.
    EXPECT_EQ(pixel((area.x1 + area.x2) / 2, (area.y1 + area.y2) / 2), STAFF_AREA_COLOUR);
}

TEST_F(HireWindowTest, TheSkillBarStartsAtThirtyAndNeverPassesItsWidth)
{
    constexpr int WIDTH = 140;
    // The fourth argument acts as a floor: a skill of 10 draws as many columns as 30.
    EXPECT_EQ(meter_bar_columns(10, WIDTH, 1000, 30, 970, true), meter_bar_columns(30, WIDTH, 1000, 30, 970, true));
    // The expectations fit skill × width / 970 with the skill raised to 30: 30 gives 4200 / 970 =
    // 4 columns, and 485 gives exactly 70.
    EXPECT_EQ(meter_bar_columns(30, WIDTH, 1000, 30, 970, true), 30 * WIDTH / 970);
    EXPECT_EQ(meter_bar_columns(485, WIDTH, 1000, 30, 970, true), 70);
    for (int skill = 0; skill <= 1000; skill += 10) {
        const int columns = meter_bar_columns(skill, WIDTH, 1000, 30, 970, true);
        EXPECT_GE(columns, 0);
        EXPECT_LE(columns, WIDTH) << skill;
    }
    // 1000 would give 1000 × 140 / 970 = 144, held to the width of 140.
    EXPECT_EQ(meter_bar_columns(1000, WIDTH, 1000, 30, 970, true), WIDTH);
    // Backward (the staff window's energy), and a divisor of 0.
    EXPECT_EQ(meter_bar_columns(250, 100, 1000, 0, 1000, false), 75);
    EXPECT_EQ(meter_bar_columns(50, 100, 100, 0, 0, true), 0);
}

TEST_F(HireWindowTest, TheFaceLayoutMatchesTheBank)
{
    const FaceGeometry g = face_geometry();
    EXPECT_EQ(g.width, 65);
    EXPECT_EQ(g.height(), 75);
    // The whole face, the width by the summed strip heights, must fit in the face buffer.
    EXPECT_LE(g.width * g.height(), static_cast<int>(memory_areas().areas[AREA_FACEBUFFER].size));
    EXPECT_GT(g.frame, 0);
}

TEST_F(HireWindowTest, AFaceIsReadOncePerPartAndAgainAfterTheBankIsForgotten)
{
    const FaceGeometry g = face_geometry();
    const uint8_t parts[FACE_PARTS] = {2, 5, 17};
    draw_staff_face(parts, 100, 200);
    // Each part reads one strip: part 0's variant 2 at w × h0 × 2, part 1's past 18 variants of
    // strip 0, part 2's past 18 of each earlier strip, so the bank holds 18 variants a part.
    const std::vector<int32_t> expected = {g.width * g.heights[0] * 2,
                                           g.width * g.heights[0] * 18 + g.width * g.heights[1] * 5,
                                           g.width * (g.heights[0] + g.heights[1]) * 18 + g.width * g.heights[2] * 17};
    EXPECT_EQ(face_reads().offsets, expected);
    // Drawn where asked: the strips' bottom row at y - frame, their left at
    // x + frame, the frame round them.
    const int left = 100 + g.frame;
    const int bottom = 200 - g.frame - 1;
    // The top-left pixel is the first strip's first byte and the bottom-right the third strip's
    // last byte, each masked with 0x7F by the hook.
    EXPECT_EQ(pixel(left, bottom - g.height() + 1), expected[0] & 0x7F);
    EXPECT_EQ(pixel(left + g.width - 1, bottom), (expected[2] + g.width * g.heights[2] - 1) & 0x7F);
    // (100, 199) is the corner given to the call, on the frame.
    EXPECT_EQ(pixel(100, 199), FACE_FRAME_COLOUR);
    EXPECT_EQ(pixel(left + g.width, bottom), FACE_FRAME_COLOUR);

    face_reads().offsets.clear();
    draw_staff_face(parts, 100, 200);
    // The same parts again read nothing, since each part's strip is kept.
    EXPECT_TRUE(face_reads().offsets.empty());
    const uint8_t other[FACE_PARTS] = {2, 6, 17};
    draw_staff_face(other, 100, 200);
    // Changing part 1 from 5 to 6 reads only that strip.
    EXPECT_EQ(face_reads().offsets.size(), 1u) << "only the part that changed";
    // Forgetting the parts makes the next draw read all three strips again.
    forget_face_parts();
    face_reads().offsets.clear();
    draw_staff_face(other, 100, 200);
    EXPECT_EQ(face_reads().offsets.size(), 3u);
}

TEST_F(HireWindowTest, AVariantPastTheBankOrAShortReadDrawsABlankFace)
{
    const FaceGeometry g = face_geometry();
    uint8_t* buffer = memory_areas().areas[AREA_FACEBUFFER].data;
    ASSERT_NE(buffer, nullptr);
    // A copy of the whole buffer, to show below that no blank face wrote past width × height.
    const std::vector<uint8_t> before(buffer, buffer + memory_areas().areas[AREA_FACEBUFFER].size);
    // 18 is the first variant past the bank; 200 and FACE_PART_NONE are tried beside it.
    for (const uint8_t bad : {uint8_t{18}, uint8_t{200}, FACE_PART_NONE}) {
        const uint8_t parts[FACE_PARTS] = {1, bad, 1};
        draw_staff_face(parts, 100, 200);
        EXPECT_EQ(pixel(100 + g.frame + g.width / 2, 200 - g.frame - g.height() / 2), FACE_BLANK_COLOUR) << int(bad);
    }
    // Every read now returns 0 bytes.
    face_reads().fail = true;
    const uint8_t parts[FACE_PARTS] = {3, 3, 3};
    draw_staff_face(parts, 100, 200);
    EXPECT_EQ(pixel(100 + g.frame + 1, 200 - g.frame - 1), FACE_BLANK_COLOUR);
    // Nothing past the strips was written.
    const size_t used = static_cast<size_t>(g.width * g.height());
    // The bytes from width × height to the buffer's end still match the copy taken before the
    // draws.
    EXPECT_TRUE(std::equal(buffer + used, buffer + before.size(), before.begin() + static_cast<long>(used)));
}

TEST_F(HireWindowTest, QualificationSlotsAndTooltipsFollowTheBits)
{
    const struct {
        uint16_t q;
        bool slots[6];
    } cases[] = {
        {QUALIFIED_DOCTOR, {false, true, false, false, false, false}},
        {QUALIFIED_DOCTOR | QUALIFIED_JUNIOR, {true, false, false, false, false, false}},
        {QUALIFIED_DOCTOR | QUALIFIED_CONSULTANT | QUALIFIED_JUNIOR, {false, false, true, false, false, false}},
        {QUALIFIED_DOCTOR | QUALIFIED_SURGEON | QUALIFIED_RESEARCHER, {false, true, false, true, false, true}},
        {QUALIFIED_PSYCHIATRIST, {false, false, false, false, true, false}},
    };
    // Traced: the doctor bit alone shows slot 1, adding junior moves it to slot 0, and consultant
    // with both shows only slot 2; surgeon and researcher add slots 3 and 5, and the psychiatrist
    // bit alone shows slot 4.
    for (const auto& c : cases)
        for (int slot = 0; slot < 6; ++slot)
            EXPECT_EQ(qualification_slot_shown(c.q, slot), c.slots[slot]) << c.q << " slot " << slot;

    // Sixty filler entries, so any text the tooltip picks exists and is not empty.
    set_texts({{31, std::vector<std::string>(60, "x")}});
    Thing& a = applicant(4, STAFF_DOCTOR);
    // The surgeon bit without the doctor bit, to see which row masks still give a tooltip.
    a.staff.qualifications = QUALIFIED_SURGEON; // without the doctor bit
    const struct {
        uint16_t mask;
        bool shown;
    } rows[] = {{0x30, false}, {0x20, true}, {0x10, false}};
    // Traced: at row 48 only mask 0x20 gives text, while 0x30 and 0x10 leave the tooltip empty.
    for (const auto& r : rows) {
        set_tooltip_text("");
        qualification_tooltip(&a, 48, r.mask);
        EXPECT_EQ(tooltip_state().text[0] != '\0', r.shown) << r.mask;
    }
}

TEST_F(HireWindowTest, TheDescriptionListsEndAtTheirFirstDotEntry)
{
    set_texts({{45, {"Keen. ", "Calm. ", ".", "Never read. "}},
               {46, {"Skilled.", "."}},
               {47, {"Learning.", "Slow.", "Clumsy.", "."}}});
    // Counts each list's entries before its first ".": 2, 1 and 3, so the entry after the dot in
    // the first list is never used.
    find_name_list_entries();
    EXPECT_EQ(staff_text_state().descriptions[0], 2);
    EXPECT_EQ(staff_text_state().descriptions[1], 1);
    EXPECT_EQ(staff_text_state().descriptions[2], 3);
    Thing& a = applicant(4, STAFF_NURSE, 100, 501);
    char text[64];
    // Thirty values of the first name part are tried against the counted lengths, and none may
    // reach an entry after a dot.
    for (uint8_t part = 0; part < 30; ++part) {
        a.staff.name_parts[0] = part;
        a.staff.skill = 501;
        // At skill 501 with false, one of the two first-list entries is followed by "Skilled.".
        applicant_description(a, false, text, sizeof text);
        EXPECT_TRUE(std::strcmp(text, "Keen. Skilled.") == 0 || std::strcmp(text, "Calm. Skilled.") == 0) << text;
        a.staff.skill = 500;
        // At skill 500 with true the text is one third-list entry alone.
        applicant_description(a, true, text, sizeof text);
        EXPECT_TRUE(std::strcmp(text, "Learning.") == 0 || std::strcmp(text, "Slow.") == 0 ||
                    std::strcmp(text, "Clumsy.") == 0)
            << text;
    }
}

TEST_F(HireWindowTest, TheWindowDrawsAtLowResolutionToo)
{
    applicant(3, STAFF_DOCTOR);
    use_low_resolution();
    Window* w = open_hire();
    ASSERT_EQ(front_window(), w);
    // Receptionists have no applicant, so the frame draws the area empty at this resolution too.
    choose(STAFF_RECEPTIONIST);
    frame();
    const UiRect area = window_area(w, UI_RECT_HIRE_APPLICANT);
    EXPECT_EQ(pixel(area.x1 + 1, area.y1 + 1), STAFF_AREA_COLOUR);
    click_button(w, HIRE_DOCTORS);
    // The kind buttons still post their commands in the low-resolution layout.
    EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_HIRE_CATEGORY, STAFF_DOCTOR, 0}}));
}

} // namespace
