// The control panel's buttons, call icons and clock: what a left and a right
// click on each entry posts or refuses by tool mode, the nine icon places
// with the tenth call left without one, and the alarm clock's hand kept
// within its gauge table.
#include <algorithm>
#include <cstdio>
#include <string>

#include "game/core/memory_areas.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/sim/sim_state.h"
#include "game/ui/panel/control_panel.h"
#include "game/ui/layout_names.h"
#include "game/ui/panel/panel_info.h"
#include "game/ui/tooltips.h"
#include "game/ui/window_rects.h"
#include "game/ui/window_tables.h"
#include "game/view/screen_layout.h"
#include "game/world/player_calls.h"
#include "game/world/rooms.h"
#include "game/world/sounds.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"
#include "tests/ui/ui_fixture.h"

namespace {


// Fixture for the panel tests. Each test starts with memory areas allocated and the panel state
// reset. The click helpers empty the UI record before each click, so every check sees only what
// that one click posted or sounded.
struct ControlPanelTest : UiTest {
    void SetUp() override
    {
        UiTest::SetUp();
        // A fatal assertion inside SetUp makes gtest skip the test body, so no test runs on
        // unallocated areas.
        ASSERT_TRUE(allocate_memory_areas());
        // Slots, blind, roll and message state are reset here, so nothing from an earlier test
        // carries into the next one.
        control_panel_state_reset();
    }
    // The panel's rows as the layout places them at 640 x 480 (the fixture
    // loads no panel sheet): every table's first row at the panel's top.
    static void place_panel()
    {
        ControlPanelState& s = control_panel_state();
        // Each of the three tables gets the same first row, from (0, 432) to (50, 480), pressable,
        // so whichever table the panel picks has a row under the pointer.
        for (PanelButton* rows : {s.buttons, s.messages, s.rat_row})
            rows[0] = PanelButton{0, 432, 50, 480, 1, PANEL_PRESSABLE, 2};
        // The top matches the rows' upper edge. A pointer at y 460 is then on the panel, and one
        // at y 200 or 300 is above it.
        s.top = 432;
    }
    // Narrowed to the cursor's 16-bit field; the tests only pass small modes.
    void tool(int mode) { cursor_state().tool_mode = static_cast<uint16_t>(mode); }
    void left(int entry)
    {
        // Cleared before the click, so a command or sound left by an earlier call cannot satisfy
        // this click's checks.
        ui_record().posted.clear();
        ui_record().sounds.clear();
        panel_button_action(entry);
    }
    void right(int entry)
    {
        ui_record().posted.clear();
        ui_record().sounds.clear();
        // Same as left(), but through the alternate-button handler.
        panel_button_alt_action(entry);
    }
};

struct EntryCase {
    int entry;
    PostedCommand command; // code 0: nothing posted
};

// Expected left-click result for each entry in tool mode 0. PANEL_MONEY and PANEL_RESEARCH post
// nothing here; the next test shows research posting once a research room is listed.
constexpr EntryCase LEFT_IN_SELECT[] = {
    {PANEL_BANK, {CMD_OPEN_DIALOG, 6, 0}},        {PANEL_MONEY, {0, 0, 0}},
    {PANEL_BUILD, {CMD_OPEN_BUILD_WINDOW, 0, 0}}, {PANEL_FURNISH, {CMD_OPEN_CORRIDOR_FURNISH, 0, 0}},
    {PANEL_HIRE, {CMD_OPEN_HIRE_WINDOW, 0, 0}},   {PANEL_STAFF, {CMD_OPEN_DIALOG, 5, 0}},
    {PANEL_CASEBOOK, {CMD_OPEN_DIALOG, 1, 0}},    {PANEL_RESEARCH, {0, 0, 0}},
    {PANEL_STATUS, {CMD_OPEN_DIALOG, 7, 0}},      {PANEL_GRAPHS, {CMD_OPEN_DIALOG, 4, 0}},
    {PANEL_POLICY, {CMD_OPEN_DIALOG, 2, 0}},
};

// An entry that posts must give exactly one command and a single CLICK. A refused entry must give
// no command and a single REFUSED.
TEST_F(ControlPanelTest, LeftClicksPostTheEntrysCommandOrAreRefused)
{
    tool(0);
    for (const EntryCase& c : LEFT_IN_SELECT) {
        left(c.entry);
        if (c.command.code) {
            // ASSERT rather than EXPECT, so an empty record ends the test before posted[0] is
            // read.
            ASSERT_EQ(ui_record().posted.size(), 1u) << "entry " << c.entry;
            EXPECT_EQ(ui_record().posted[0], c.command) << "entry " << c.entry;
            EXPECT_EQ(ui_record().sounds, std::vector<Sound>{Sound::CLICK}) << "entry " << c.entry;
        } else {
            EXPECT_TRUE(ui_record().posted.empty()) << "entry " << c.entry;
            EXPECT_EQ(ui_record().sounds, std::vector<Sound>{Sound::REFUSED}) << "entry " << c.entry;
        }
    }
}

TEST_F(ControlPanelTest, ResearchOpensOnceTheHospitalHasAResearchRoom)
{
    tool(0);
    // Giving the local player's room list at LIST_FIRST_ROOM + 28 a head of 3 is what turns
    // research's refusal from the table above into dialog 3.
    set_list_head(local_player(), LIST_FIRST_ROOM + 28, 3);
    left(PANEL_RESEARCH);
    ASSERT_EQ(ui_record().posted.size(), 1u);
    EXPECT_EQ(ui_record().posted[0], (PostedCommand{CMD_OPEN_DIALOG, 3, 0}));
}

TEST_F(ControlPanelTest, BuildButtonsAreRefusedWhileABlueprintIsLaidOut)
{
    // Five tool modes are crossed with the three building entries: every pair must be refused with
    // a REFUSED sound.
    for (const int mode : {1, 2, 3, 14, 16})
        for (const int entry : {PANEL_BUILD, PANEL_FURNISH, PANEL_HIRE}) {
            // The mode is set again before each click because a click can change it, as PANEL_EDIT
            // does in mode 0.
            tool(mode);
            left(entry);
            EXPECT_TRUE(ui_record().posted.empty()) << "tool " << mode << " entry " << entry;
            EXPECT_EQ(ui_record().sounds, std::vector<Sound>{Sound::REFUSED});
        }
}

TEST_F(ControlPanelTest, EveryEntryIsRefusedWhileARoomEditAwaitsConfirmation)
{
    // Every entry from 0 to PANEL_BUTTON_ROWS - 1 is tried with both buttons while mode 14 is
    // held.
    for (int entry = 0; entry < PANEL_BUTTON_ROWS; ++entry) {
        tool(14);
        left(entry);
        EXPECT_TRUE(ui_record().posted.empty()) << entry;
        right(entry);
        EXPECT_TRUE(ui_record().posted.empty()) << entry;
        // No click leaves mode 14, not even PANEL_EDIT, which toggles the mode when in mode 0.
        EXPECT_EQ(cursor_state().tool_mode, 14);
    }
}

TEST_F(ControlPanelTest, EditRoomSwitchesBetweenSelectAndChoosingARoom)
{
    tool(0);
    // From mode 0 the first click sets mode 12 and the second returns to 0. Since left() clears
    // the record, the final check covers only the second click.
    left(PANEL_EDIT);
    EXPECT_EQ(cursor_state().tool_mode, 12);
    left(PANEL_EDIT);
    EXPECT_EQ(cursor_state().tool_mode, 0);
    EXPECT_TRUE(ui_record().posted.empty());
}

// Only two right clicks post: bank posts dialog 0, and hire posts dialog 5, the same number a left
// click on staff posts. The others sampled are refused.
TEST_F(ControlPanelTest, RightClicksOpenTheStatementAndStaffManagementOnly)
{
    tool(0);
    right(PANEL_BANK);
    EXPECT_EQ(ui_record().posted, (std::vector<PostedCommand>{{CMD_OPEN_DIALOG, 0, 0}}));
    right(PANEL_HIRE);
    EXPECT_EQ(ui_record().posted, (std::vector<PostedCommand>{{CMD_OPEN_DIALOG, 5, 0}}));
    for (const int entry : {PANEL_MONEY, PANEL_BUILD, PANEL_STATUS}) {
        right(entry);
        EXPECT_TRUE(ui_record().posted.empty()) << entry;
        EXPECT_EQ(ui_record().sounds, std::vector<Sound>{Sound::REFUSED});
    }
}

// Ten pay claims with values 100 to 109 are posted. After each post, calls 1 to PLAYER_CALLS - 1
// are scanned and any newly occupied index is appended, so `indices` holds the calls in posting
// order.
TEST_F(ControlPanelTest, NineCallsTakeTheNinePlacesAndATenthNone)
{
    std::vector<int> indices;
    for (int i = 0; i < 10; ++i) {
        // A non-zero return is taken as a successful post.
        ASSERT_NE(post_player_call(CALL_PAY_CLAIM, static_cast<uint16_t>(100 + i), 0, local_player()), 0);
        for (int c = 1; c < PLAYER_CALLS; ++c)
            if (player_call(c)->kind && std::find(indices.begin(), indices.end(), c) == indices.end())
                indices.push_back(c);
    }
    // Ten distinct indices, so each post took a fresh call.
    ASSERT_EQ(indices.size(), 10u);
    const ControlPanelState& s = control_panel_state();
    // The first CALL_ICON_SLOTS calls fill the places in posting order, and each call's panel[0]
    // names its own place.
    for (int slot = 0; slot < CALL_ICON_SLOTS; ++slot) {
        EXPECT_EQ(s.slots[slot], indices[static_cast<size_t>(slot)]);
        EXPECT_EQ(player_call(indices[static_cast<size_t>(slot)])->panel[0], slot);
    }
    // The tenth call gets no place. The next check shows it still played NEW_CALL, giving ten
    // sounds for ten calls.
    EXPECT_EQ(player_call(indices[9])->panel[0], CALL_ICON_NONE);
    EXPECT_EQ(std::count(ui_record().sounds.begin(), ui_record().sounds.end(), Sound::NEW_CALL), 10);
    // Posting a call starts the blind opening.
    EXPECT_EQ(s.blind_state, BLIND_OPENING);

    // The call in place 2 goes: the later icons move one place left.
    ASSERT_NE(remove_player_call(CALL_PAY_CLAIM, player_call(indices[2])->sequence, local_player()), 0);
    // Each later icon shifts down one place, with its place byte updated. With nine places, place
    // 2 now holds indices[3] and place 7 holds indices[8].
    for (int slot = 2; slot < CALL_ICON_SLOTS - 1; ++slot) {
        EXPECT_EQ(s.slots[slot], indices[static_cast<size_t>(slot + 1)]);
        EXPECT_EQ(player_call(s.slots[slot])->panel[0], slot);
    }
    // The freed last place stays empty, marked by 0; the tenth call is not moved into it.
    EXPECT_EQ(s.slots[CALL_ICON_SLOTS - 1], 0);
}

TEST_F(ControlPanelTest, AnotherPlayersCallTakesNoPlace)
{
    // The modulo wraps the index, so this is a different player whenever MAX_PLAYERS is above 1.
    const int other = (local_player() + 1) % MAX_PLAYERS;
    ASSERT_NE(post_player_call(CALL_PAY_CLAIM, 1, 0, other), 0);
    // A call for another player fills no place and plays no sound.
    EXPECT_EQ(control_panel_state().slots[0], 0);
    EXPECT_TRUE(ui_record().sounds.empty());
}

TEST_F(ControlPanelTest, ADropInStepFromASavedGameBeyondThePathCountsAsResting)
{
    ASSERT_NE(post_player_call(CALL_PAY_CLAIM, 1, 0, local_player()), 0);
    PlayerCall* c = player_call(control_panel_state().slots[0]);
    ASSERT_NE(c, nullptr);
    // Both bytes are set beyond anything posting gives. The step must survive a draw, while the
    // place byte is rebuilt.
    c->panel[1] = 250;
    c->panel[0] = 200;
    draw_call_icons();
    EXPECT_EQ(c->panel[1], 250); // read as resting, left as it was
    EXPECT_EQ(c->panel[0], 0);   // the place byte written back from the panel's own places
}

// The panel message (the pause text among them) is written across the
// strip: a waiting call's icon is not drawn over it, nor found under the
// pointer, until the message ends.
TEST_F(ControlPanelTest, ThePanelMessageHidesTheCallIconsWhileItShows)
{
    // Two distinct colours, so a single pixel read tells an icon from the panel behind it.
    constexpr uint8_t PANEL_COLOUR = 60, ICON_COLOUR = 90;
    // The strip (sprites 12 to 14) rises 24 rows above the panel's top: the
    // icons rest on that ledge.
    std::vector<datakit::SheetSprite> sheet(57);
    // Sprites 1 to 56 become 8-wide boxes, with sprite 0 left default. Sprites 43 to 55 are
    // painted in the icon colour.
    for (size_t n = 1; n < sheet.size(); ++n)
        sheet[n] = box(8, n >= 12 && n <= 14 ? 72 : 48, n >= 43 && n <= 55 ? ICON_COLOUR : PANEL_COLOUR);
    set_cells(sprite_sets().panel, sheet);
    // Lays the panel out from this sheet; the calls rect must then lie above the panel's top, as
    // asserted below.
    layout_control_panel(13);
    ASSERT_NE(post_player_call(CALL_PAY_CLAIM, 1, 0, local_player()), 0);
    ControlPanelState& s = control_panel_state();
    player_call(s.slots[0])->panel[1] = 0; // resting in its place
    const UiRect& calls = ui_rect(UI_RECT_PANEL_CALLS);
    ASSERT_LT(calls.y1, s.top);
    // Two pixels inside the calls rect's top-left corner, which is within the first place.
    const int icon_x = calls.x1 + 2, icon_y = calls.y1 + 2;
    // The pointer rests on the icon, so hovering can be checked along with drawing.
    point(icon_x, icon_y);
    struct Step {
        const char* what;
        uint8_t paused;
        int message;
        bool icon_shown;
    };
    // The steps run in order and share state: pausing hides the icon and resuming shows it again.
    // The message comes last because nothing ends it here.
    const Step steps[] = {
        {"playing", 0, 0, true},
        {"paused", 1, 0, false},
        {"going on", 0, 0, true},
        {"a message", 0, 29, false},
    };
    for (const Step& step : steps) {
        game_clock().paused = step.paused;
        if (step.message) {
            show_panel_message(step.message);
            point(300, 200); // above the panel, so the message stays
        }
        // Each step runs two frames, clearing the screen before each, so the pixel read reflects
        // only the last frame's drawing.
        for (int frame = 0; frame < 2; ++frame) {
            clear_screen();
            update_control_panel();
            draw_call_icons();
        }
        EXPECT_EQ(pixel(icon_x, icon_y) == ICON_COLOUR, step.icon_shown) << step.what;
        // Hover is checked only without a message, because the message step moved the pointer away
        // from the icon.
        if (!step.message)
            EXPECT_EQ(s.hovered_call_kind != 0, step.icon_shown) << step.what;
    }
    // Restored so later tests do not start paused.
    game_clock().paused = 0;
}

TEST_F(ControlPanelTest, TheBlindOpensTwoTilesAFrameWaitsFortyFramesAndCloses)
{
    ControlPanelState& s = control_panel_state();
    s.blind_state = BLIND_OPENING;
    int frames = 0;
    // Counts the frames spent opening, capped at 100 so a stuck state cannot loop forever. The
    // position must never pass BLIND_TILES.
    while (s.blind_state == BLIND_OPENING && frames < 100) {
        draw_call_icons();
        ++frames;
        EXPECT_LE(s.blind_position, BLIND_TILES);
    }
    // Two tiles a frame, rounded up: with 9 tiles, for example, (9 + 1) / 2 gives 5 frames, and
    // the last frame stops at 9, not 10.
    EXPECT_EQ(frames, (BLIND_TILES + 1) / 2);
    EXPECT_EQ(s.blind_position, BLIND_TILES);
    int waited = 0;
    while (s.blind_state == BLIND_WAITING && waited < 100) {
        draw_call_icons();
        ++waited;
    }
    // The wait lasts exactly BLIND_WAIT_FRAMES draws before closing begins.
    EXPECT_EQ(waited, BLIND_WAIT_FRAMES);
    // `frames` keeps counting from the opening, so the cap of 200 covers opening and closing
    // together.
    while (s.blind_state == BLIND_CLOSING && frames < 200) {
        draw_call_icons();
        ++frames;
    }
    // Closing runs the position back to 0 and ends in BLIND_CLOSED.
    EXPECT_EQ(s.blind_state, BLIND_CLOSED);
    EXPECT_EQ(s.blind_position, 0);
}

TEST(ClockHand, TheRemainingEighthsPickFromTheGaugeTableAndStayWithinIt)
{
    // Zero remaining gives sprite 0; 1 and 11 pick entries 12 and 2 from the table.
    EXPECT_EQ(clock_hand_sprite(0), 0);
    EXPECT_EQ(clock_hand_sprite(1), 12);
    EXPECT_EQ(clock_hand_sprite(11), 2);
    // An emergency of 100 half-days is 12 eighths, a countdown of 10,000
    // ticks 25: past the table, kept at its last entry.
    EXPECT_EQ(clock_hand_sprite(12), 2);
    EXPECT_EQ(clock_hand_sprite(25), 2);
    // A negative count gives the same sprite as none remaining.
    EXPECT_EQ(clock_hand_sprite(-3), 0);
}

} // namespace

namespace {

// The shown balance starts equal to the real balance, so the first update starts no roll.
TEST_F(ControlPanelTest, ABalanceChangeRollsTheMoneyForFourFramesThenShowsIt)
{
    Rodadezi* h = rodadezi_record(local_player());
    ASSERT_NE(h, nullptr);
    ControlPanelState& s = control_panel_state();
    h->balance = 1200;
    s.shown_balance = 1200;
    place_panel();
    // At y 200 the pointer is above the panel's top of 432, so it is not on the panel.
    point(300, 200);
    update_control_panel();
    EXPECT_EQ(s.roll_step, 0);
    h->balance = 800;
    // Once the balance drops to 800, updates 1 to ROLL_FRAMES - 1 advance roll_step, while the old
    // 1200 stays shown.
    for (int frame = 1; frame < ROLL_FRAMES; ++frame) {
        update_control_panel();
        EXPECT_EQ(s.roll_step, frame);
        EXPECT_EQ(s.shown_balance, 1200);
    }
    // The ROLL_FRAMES-th update shows 800 and resets the step.
    update_control_panel();
    EXPECT_EQ(s.shown_balance, 800);
    EXPECT_EQ(s.roll_step, 0);
    // A further update starts no new roll, because the shown and real balances now agree.
    update_control_panel();
    EXPECT_EQ(s.roll_step, 0);
}

TEST_F(ControlPanelTest, ThePointerOnThePanelShowsTheButtonRowAndAboveItTheMessageRow)
{
    ControlPanelState& s = control_panel_state();
    place_panel();
    // At y 460, below the top of 432, the pointer is on the panel: state 2 picks the button table.
    point(300, 460);
    update_control_panel();
    EXPECT_EQ(s.state, 2);
    EXPECT_EQ(s.table, PANEL_TABLE_BUTTONS);
    // At y 300, above the panel, state 1 picks the message table.
    point(300, 300);
    update_control_panel();
    EXPECT_EQ(s.state, 1);
    EXPECT_EQ(s.table, PANEL_TABLE_MESSAGES);
    // Paused, the message row stays with the pointer on the panel.
    game_clock().paused = 1;
    point(300, 460);
    update_control_panel();
    EXPECT_EQ(s.state, 1);
    // Restored so later tests do not start paused.
    game_clock().paused = 0;
}

TEST_F(ControlPanelTest, APanelMessageEndsWhenThePointerComesOntoThePanelAfterItsDelay)
{
    ControlPanelState& s = control_panel_state();
    place_panel();
    // Message 29 is shown, and the pointer then moves onto the panel.
    show_panel_message(29);
    point(300, 460);
    update_control_panel();
    EXPECT_EQ(s.message, 29); // the start delay still runs
    // Updates until the start delay runs out. The loop relies on each update lowering the delay.
    while (s.message_delay > 0)
        update_control_panel();
    // Only the first update after the delay, with the pointer on the panel, ends the message.
    update_control_panel();
    EXPECT_EQ(s.message, 0);
}

} // namespace

namespace {

TEST_F(ControlPanelTest, TheReputationAndClockTooltipsTellTheirValues)
{
    // Only section 31 is answered: index 36 for reputation, and indices 237 to 239 for the clock's
    // three timers.
    ui_hooks().language_text = [](int section, int index) -> const char* {
        if (section != 31)
            return "";
        switch (index) {
        case 36:
            return "Reputation";
        case 237:
            return "Countdown";
        case 238:
            return "Emergency";
        case 239:
            return "Cover-up";
        default:
            return "";
        }
    };
    Rodadezi* h = rodadezi_record(local_player());
    ASSERT_NE(h, nullptr);
    h->reputation = 350;
    // Both providers are called with a null row, so they read the hospital record rather than a
    // hotspot.
    reputation_tooltip(nullptr);
    EXPECT_STREQ(tooltip_state().text, "Reputation (350)");
    clock_tooltip(nullptr);
    // With no timer running, the clock tooltip is empty.
    EXPECT_STREQ(tooltip_state().text, "");
    h->opening_countdown = 40;
    clock_tooltip(nullptr);
    EXPECT_STREQ(tooltip_state().text, "Countdown");
    // A running cover-up with time left takes precedence over the countdown.
    h->coverup_running = 1;
    h->coverup_time_left = 9;
    clock_tooltip(nullptr);
    EXPECT_STREQ(tooltip_state().text, "Cover-up");
    // An emergency takes precedence over both the cover-up and the countdown.
    h->emergency_time_left = 20;
    clock_tooltip(nullptr);
    EXPECT_STREQ(tooltip_state().text, "Emergency");
}

// A call icon's place tells the call's own kind (texts 240 to 247 of
// section 31, by call kind); an empty place, or a strip the panel message
// or the screen buttons hide, tells nothing.
TEST_F(ControlPanelTest, ACallIconsPlaceTellsTheKindOfItsCall)
{
    // Echoes the requested index, so each tooltip shows which text was picked.
    ui_hooks().language_text = [](int section, int index) -> const char* {
        static char text[16];
        std::snprintf(text, sizeof text, "text %d", index);
        return section == 31 ? text : "";
    };
    // Posted first, the invitation takes place 0; the pay claim takes place 1.
    ASSERT_NE(post_player_call(CALL_VIP_INVITATION, 3, 0, local_player()), 0);
    ASSERT_NE(post_player_call(CALL_PAY_CLAIM, 1, 0, local_player()), 0);
    ControlPanelState& s = control_panel_state();
    // State 1 is the message-row state, in which call tips are given; state 2 hides them, as
    // checked at the end.
    s.state = 1;
    // Builds a hotspot row whose argument is the place number, as the layout rows do in the next
    // test.
    const auto tip = [](int slot) {
        Hotspot row{};
        row.argument = static_cast<uint16_t>(slot);
        call_icon_tooltip(&row);
        return std::string(tooltip_state().text);
    };
    EXPECT_EQ(tip(0), "text 245") << "a visitor's invitation, kind 6";
    EXPECT_EQ(tip(1), "text 240") << "a pay claim, kind 1";
    EXPECT_EQ(tip(2), "");
    EXPECT_EQ(tip(CALL_ICON_SLOTS), "") << "outside the places";
    // A panel message being shown also hides the tip.
    s.message_shown = 1;
    EXPECT_EQ(tip(0), "");
    s.message_shown = 0;
    s.state = 2;
    EXPECT_EQ(tip(0), "");
}

// At both resolutions the icons' places lie on the strip's ledge above the
// panel's top, where the pointer keeps the strip, and the information text
// lies below them; each place's tooltip row lies on the place its icon is
// drawn at.
TEST(ControlPanelLayout, TheCallIconsLieAboveThePanelTopAndClearOfTheInformation)
{
    const struct {
        const WindowLayout& windows;
        const WindowLayoutNames& names;
        int panel_top;
    } layouts[] = {{WINDOW_LAYOUT_HIGH, WINDOW_LAYOUT_HIGH_NAMES, LAYOUT_SET_HIGH.panel_top},
                   {WINDOW_LAYOUT_LOW, WINDOW_LAYOUT_LOW_NAMES, LAYOUT_SET_LOW.panel_top}};
    // Checked at both resolutions against each layout's own panel top.
    for (const auto& l : layouts) {
        const UiRect& calls = l.windows.rects[UI_RECT_PANEL_CALLS];
        const UiRect& info = l.windows.rects[UI_RECT_PANEL_INFO];
        EXPECT_LT(calls.y2, l.panel_top);
        EXPECT_GE(info.y1, l.panel_top);
        // Integer width of one place. For example, a 180-pixel strip gives 20, so place 3 starts
        // at x1 + 60 and must end before x1 + 80.
        const int slot_width = (calls.x2 - calls.x1 + 1) / CALL_ICON_SLOTS;
        int rows = 0;
        for (int row = 0; row < l.windows.hotspot_rows; ++row) {
            const Hotspot& h = l.windows.hotspots[row];
            // Call rows are found by their provider, not by their position in the hotspot table.
            if (h.provider != call_icon_tooltip)
                continue;
            ++rows;
            EXPECT_EQ(h.x1, calls.x1 + h.argument * slot_width) << h.argument;
            EXPECT_LT(h.x2, calls.x1 + (h.argument + 1) * slot_width) << h.argument;
            EXPECT_EQ(h.y1, calls.y1);
            EXPECT_LE(h.y2, calls.y2);
            // Names run from panel.call_1 upward, one above each row's argument.
            const std::string name = "panel.call_" + std::to_string(h.argument + 1);
            EXPECT_STREQ(l.names.hotspots[row], name.c_str());
        }
        // Exactly one tooltip row per place.
        EXPECT_EQ(rows, CALL_ICON_SLOTS);
    }
}

TEST_F(ControlPanelTest, TheClockOverTheViewIsFoundWhereItIsDrawnAndOnlyWhileItShows)
{
    Rodadezi* h = rodadezi_record(local_player());
    ASSERT_NE(h, nullptr);
    const UiRect& clock = ui_rect(UI_RECT_PANEL_CLOCK);
    // Integer middle of the clock rect.
    const int cx = (clock.x1 + clock.x2) / 2, cy = (clock.y1 + clock.y2) / 2;
    EXPECT_EQ(panel_icon_at(cx, cy), PANEL_ICON_NONE) << "nothing counts down";
    struct Case {
        uint16_t countdown, emergency;
        uint8_t rat_hunt;
        int x, y, icon;
    };
    // A countdown or an emergency makes the clock findable. Its top-left corner counts as inside,
    // one pixel past x2 or y2 does not, and a rat hunt hides it even with a countdown running.
    const Case cases[] = {
        {40, 0, 0, cx, cy, PANEL_ICON_CLOCK},          {0, 30, 0, clock.x1, clock.y1, PANEL_ICON_CLOCK},
        {40, 0, 0, clock.x2 + 1, cy, PANEL_ICON_NONE}, {40, 0, 0, cx, clock.y2 + 1, PANEL_ICON_NONE},
        {40, 0, 1, cx, cy, PANEL_ICON_NONE},
    };
    for (const Case& c : cases) {
        h->opening_countdown = c.countdown;
        h->emergency_time_left = c.emergency;
        sim_state().rat_hunt = c.rat_hunt;
        EXPECT_EQ(panel_icon_at(c.x, c.y), c.icon) << c.countdown << " " << c.emergency << " at " << c.x << "," << c.y;
    }
    // Restored so later tests do not start in a rat hunt.
    sim_state().rat_hunt = 0;
}

// The information area's lines for a person: which texts it looks up, in
// the order it does (a format's argument before the format), the rest of
// each text's drawing aside.
struct PanelInfoTest : ControlPanelTest {
    // A function-local static, because the text hook is a captureless lambda and cannot reach the
    // fixture's members.
    static std::vector<std::pair<int, int>>& asked()
    {
        static std::vector<std::pair<int, int>> texts;
        return texts;
    }
    void SetUp() override
    {
        ControlPanelTest::SetUp();
        // Every lookup is recorded in order, and "%s" is returned, so each format takes its
        // argument and the argument's lookup appears before the format's.
        ui_hooks().language_text = [](int section, int index) -> const char* {
            asked().push_back({section, index});
            return "%s";
        };
        // The screen is set to 640 x 480 to match the full-screen rect the info area is drawn
        // into.
        ga_screen().screen_width = ga_screen().buffer_width = 640;
        ga_screen().screen_height = ga_screen().buffer_height = 480;
    }
    // Copies the given person into record PERSON, then returns only the lookups made by this one
    // draw.
    std::vector<std::pair<int, int>> lines(int kind, const Thing& t)
    {
        *thing_record(PERSON) = t;
        asked().clear();
        draw_panel_info(kind, PERSON, UiRect{0, 0, 639, 479});
        return asked();
    }
    static constexpr uint16_t PERSON = 30;
};

TEST_F(PanelInfoTest, APatientsEndStandsAloneAndOtherwiseItsPlaceAndDiagnosisShow)
{
    // Room 4 is given a kind, so a patient queuing for room 4 names that kind through section 13.
    room_record(4)->kind = 9;
    using Texts = std::vector<std::pair<int, int>>;
    struct Case {
        uint8_t outcome, diagnosis;
        uint16_t queue_room;
        uint8_t disease;
        int16_t progress;
        Texts texts;
    };
    // Outcome flags give a single line on their own; the pairs show died over sent home, and sent
    // home over refused charge. Without one, the room or the disease comes first, followed by a
    // text that varies with progress and diagnosis flags.
    const Case cases[] = {
        {OUTCOME_DIED | OUTCOME_SENT_HOME, 0, 4, 3, 0, {{58, 4}}},
        {OUTCOME_SENT_HOME | OUTCOME_REFUSED_CHARGE, 0, 0, 0, 0, {{58, 15}}},
        {OUTCOME_GAVE_UP, 0, 0, 0, 0, {{58, 16}}},
        {OUTCOME_REFUSED_CHARGE, 0, 0, 0, 0, {{58, 19}}},
        {0, DIAGNOSIS_CURED, 0, 0, 0, {{58, 17}, {58, 8}}},
        {0, DIAGNOSIS_GAVE_UP, 4, 0, 0, {{58, 18}}},
        {0, 0, 4, 0, 0, {{13, 0}, {58, 6}}},
        {0, 0, 0, 3, 500, {{58, 5}, {3, 3}, {58, 14}}},
        {0, DIAGNOSIS_UNDER_WAY, 0, 3, 1000, {{58, 5}, {3, 3}, {58, 22}}},
        {0, DIAGNOSIS_INCOMPLETE, 0, 3, 600, {{58, 5}, {3, 3}, {58, 13}}},
        {0, 0, 0, 3, 1000, {{58, 5}, {3, 3}, {58, 12}}},
    };
    for (const Case& c : cases) {
        Thing t{};
        t.kind = THING_PATIENT;
        t.patient.outcome_flags = c.outcome;
        t.patient.diagnosis_flags = c.diagnosis;
        t.patient.queue_room = c.queue_room;
        t.patient.disease = c.disease;
        t.patient.diagnosis_progress = c.progress;
        Texts got = lines(PANEL_INFO_PATIENT, t);
        // The room kind's name comes through the room table's text number.
        for (auto& [section, index] : got)
            if (section == 13)
                index = 0;
        // Section 13 indices were set to 0 above, so this holds whatever text number the room
        // table gives.
        EXPECT_EQ(got, c.texts) << int(c.outcome) << " " << int(c.diagnosis) << " " << c.queue_room;
    }
}

// After the place, one line for the first set of the six further flags, in
// their order; none set, no line.
TEST_F(PanelInfoTest, ThePatientsFirstSetFurtherFlagTakesOneLineAfterItsPlace)
{
    struct Case {
        uint8_t care, diagnosis;
        int text; // 0 none
    };
    // Vomit, puddle and nurse-coming add no line. Waiting comes before the vaccination mark,
    // emergency before contagious, and a cured diagnosis before emergency.
    const Case cases[] = {
        {0, 0, 0},
        {CARE_LEAVES_VOMIT | CARE_LEAVES_PUDDLE | CARE_NURSE_COMING, 0, 0},
        {CARE_VACCINATION_MARK, 0, 25},
        {CARE_WAITING | CARE_VACCINATION_MARK, 0, 11},
        {CARE_WAITS_FOR_PLAYER | CARE_WAITING, 0, 10},
        {CARE_CONTAGIOUS | CARE_WAITS_FOR_PLAYER, 0, 9},
        {CARE_EMERGENCY | CARE_CONTAGIOUS | CARE_VACCINATION_MARK, 0, 24},
        {CARE_EMERGENCY, DIAGNOSIS_CURED, 8},
    };
    for (const Case& c : cases) {
        Thing t{};
        t.kind = THING_PATIENT;
        t.patient.care_flags = c.care;
        t.patient.diagnosis_flags = c.diagnosis;
        const std::vector<std::pair<int, int>> got = lines(PANEL_INFO_PATIENT, t);
        // Checked first because front() is read on the next line.
        ASSERT_FALSE(got.empty());
        // Whatever the place line is, it is kept, and at most one flag line after it is expected.
        std::vector<std::pair<int, int>> expected = {got.front()};
        if (c.text)
            expected.push_back({58, c.text});
        EXPECT_EQ(got, expected) << int(c.care) << " " << int(c.diagnosis);
    }
}

TEST_F(PanelInfoTest, ADoctorsTitlesReplaceHisKindAndHisWorkFollows)
{
    using Texts = std::vector<std::pair<int, int>>;
    struct Case {
        uint8_t kind;
        uint16_t qualifications;
        uint8_t state;
        Texts first_lines;
    };
    // The kind's name comes from section 0 at the sub-kind's index, unless section 33 titles
    // appear in its place. The work line from section 58 follows.
    const Case cases[] = {
        {1, 0x10, 0, {{0, 1}}},
        {1, 0x10 | 0x20 | 0x80, 0, {{33, 5}, {58, 26}}},
        {1, 0x40 | 0x100, 20, {{33, 6}, {33, 8}, {58, 23}}},
        {0, 0x20, 52, {{0, 0}, {58, 27}}},
    };
    for (const Case& c : cases) {
        Thing t{};
        t.kind = THING_STAFF;
        t.sub_kind = c.kind;
        t.staff.qualifications = c.qualifications;
        t.state = c.state;
        const Texts got = lines(PANEL_INFO_STAFF, t);
        ASSERT_GE(got.size(), c.first_lines.size()) << c.qualifications;
        // Only the leading lines are compared; the cast to long is for the iterator offset.
        EXPECT_EQ(Texts(got.begin(), got.begin() + static_cast<long>(c.first_lines.size())), c.first_lines)
            << int(c.kind) << " " << c.qualifications;
    }
}

} // namespace
