// Panel screens in process: entering and leaving (the pool block, the
// screen mode, failures, the row without a background, the room edit
// window's tool), the policy screen's sliders, switch and keys, and the
// bank statement's lines, sums and buttons.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/core/memory_areas.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/files/save_game.h"
#include "game/frontend/new_game.h"
#include "game/shell/startup.h"
#include "game/sound/block_pool.h"
#include "game/ui/click_regions.h"
#include "game/ui/panels.h"
#include "game/ui/screens/bank_statement_screen.h"
#include "game/ui/screens/policy_screen.h"
#include "game/ui/screens/save_slots.h"
#include "game/ui/window_rects.h"
#include "game/world/furnishing.h"
#include "game/world/level_map.h"
#include "game/world/map.h"
#include "game/world/parcels.h"
#include "game/world/sounds.h"
#include "library/files.h"
#include "tests/shell/front_end_fixture.h"
#include "tests/ui/ui_fixture.h"
#include "tools/datakit/level_file_writer.h"

namespace {

// Each background picture is filled with one colour of its own, so a single pixel read tells which
// picture is on the screen.
constexpr uint8_t POLICY_PICTURE = 41;
constexpr uint8_t STATEMENT_PICTURE = 42;
// Keyboard scan codes as kept in last_scan_code; the key tests below find that these two close a
// screen.
constexpr uint8_t KEY_ESC = 1;
constexpr uint8_t KEY_SPACE = 57;

// Builds on UiTest and writes every file the panel screens load into the fixture's file tree
// before each test.
struct PanelScreenTest : UiTest {
    void SetUp() override
    {
        UiTest::SetUp();
        using front_end_files::write_fill_sheet;
        using front_end_files::write_picture;
        // Both pictures cover all 640 by 480 pixels, so even the corner pixel (639, 479) shows the
        // picture's colour.
        ASSERT_TRUE(write_picture("qdata/pol01v", 640, 480, POLICY_PICTURE) &&
                    write_picture("qdata/stat01v", 640, 480, STATEMENT_PICTURE));
        // The sheets the panel rows load; the entry test later reads sprite 4 from pol02v and
        // pointer 40 from spointer.
        ASSERT_TRUE(write_fill_sheet("qdata/pol02v", 5, 24) && write_fill_sheet("qdata/stat02v", 3, 26) &&
                    write_fill_sheet("qdata/lettr02v", 3, 8) && write_fill_sheet("qdata/spointer", 41, 8));
        // The screens' fonts: glyph boxes in the fixture's font colour.
        std::vector<datakit::IndexedImage> glyphs;
        // The first glyph is a blank 3-pixel box in colour 0, ahead of '!'; the glyphs '!' to '~'
        // are solid boxes in FONT_COLOUR, so any drawn text appears as pixels of that colour,
        // which the statement test counts.
        glyphs.emplace_back(3, GLYPH_HEIGHT, 0);
        for (int c = '!'; c <= '~'; ++c)
            glyphs.emplace_back(GLYPH_WIDTH, GLYPH_HEIGHT, FONT_COLOUR);
        // Fonts 7, 8 and 28 of the high-resolution font list each get the same sheet, written as a
        // .tab and .dat pair.
        for (int font : {7, 8, 28}) {
            const std::string stem = font_name_list(RESOLUTION_HIGH)[font];
            ASSERT_TRUE(datakit::write_sprite_sheet(platform::files().host_path(stem + ".tab"),
                                                    platform::files().host_path(stem + ".dat"),
                                                    datakit::make_font_sprites(glyphs, 0)));
        }
    }

    // File lengths as GaFileLengthRnc reports them; the block-size check adds these up.
    static uint32_t length(const char* name) { return static_cast<uint32_t>(GaFileLengthRnc(name)); }

    // Rectangles are read from the high-resolution layout table, by index.
    static const UiRect& rect(int r) { return WINDOW_LAYOUT_HIGH.rects[r]; }

    // Pixels of colour c in the rectangle [x1, x2] x [y1, y2).
    int count_colour(int x1, int y1, int x2, int y2, uint8_t c) const
    {
        // With x inclusive and y exclusive, count_colour(0, 0, 639, 480, c) covers all 640 * 480
        // pixels.
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x <= x2; ++x)
                n += pixel(x, y) == c;
        return n;
    }

    // Runs the policy screen's per-frame step; its state carries from call to call, so the number
    // of frames stepped decides which stage a test sees.
    void step_policy(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            policy_screen_step();
    }
};

TEST_F(PanelScreenTest, EnteringTakesOnePoolBlockOfOwner99AndLeavingFreesIt)
{
    BlockPool& pool = shared_pool().pool;
    // Row 5 shows the policy picture; the third argument, 28, ends up as the cursor's tool mode.
    ASSERT_TRUE(enter_panel_screen(5, 0, 28, 0, PANEL_MODE_HIGH));
    PoolBlock* block = shared_pool().screen_block;
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(int32_t{block->owner}, POOL_OWNER_SCREEN); // packed fields, read by value
    EXPECT_EQ(pool.used_count, 1u);
    const uint32_t files = length("qdata/spointer.dat") + length("qdata/spointer.tab") + length("qdata/pol02v.tab") +
                           length("qdata/pol02v.dat");
    // The block holds the four sheet files (spointer and pol02v, .dat and .tab each) plus
    // PANEL_BLOCK_SLACK plus the pool header; the picture's length is not part of the sum.
    EXPECT_EQ(uint32_t{block->size}, files + PANEL_BLOCK_SLACK + POOL_HEADER_SIZE);
    // The screen state points at the block's data, not at its header.
    EXPECT_EQ(panel_screen_state().block, pool_block_data(block));
    EXPECT_TRUE(panel_screen_shown());
    EXPECT_NE(panel_sheet_sprite(4), nullptr);
    EXPECT_NE(panel_pointer_sprite(40), nullptr);
    EXPECT_EQ(cursor_state().tool_mode, 28);
    EXPECT_EQ(pixel(5, 5), POLICY_PICTURE);

    // With the second argument 1, leaving returns to MODE_GAME and resets the tool mode to 0.
    leave_panel_screen(0, 1, 1);
    EXPECT_EQ(pool.used_count, 0u);
    EXPECT_EQ(shared_pool().screen_block, nullptr);
    EXPECT_FALSE(panel_screen_shown());
    // After leaving, no sheet sprite is found any more.
    EXPECT_EQ(panel_sheet_sprite(1), nullptr);
    EXPECT_EQ(panel_screen_state().block, nullptr);
    EXPECT_EQ(cursor_state().tool_mode, 0);
    EXPECT_EQ(main_loop_state().mode, MODE_GAME);
}

TEST_F(PanelScreenTest, TheTownMapHoldsTheLevelsMapWithOwnedParcelsForgottenUntilItIsLeft)
{
    using front_end_files::write_fill_sheet;
    using front_end_files::write_picture;
    // Row 1 loads the town pictures, which these two files supply.
    ASSERT_TRUE(write_picture("qdata/town01v", 640, 480, POLICY_PICTURE) && write_fill_sheet("qdata/town02v", 3, 8));
    // Parcel 5 for sale at four cells, parcel 6 owned by player 1 at two.
    std::unique_ptr<LevelMap> level = datakit::make_one_player_level_map();
    for (int cell = 200; cell < 204; ++cell) {
        level->parcels[cell] = 5;
        level->cells[cell].floor = 7;
        level->cells[cell].north_edge = 3;
    }
    // Parcel 6 lies on cells 300 and 301 only.
    level->parcels[300] = level->parcels[301] = 6;
    std::filesystem::create_directories(std::filesystem::path(platform::files().root()) / "levels");
    // The entry below with 1 as its fourth argument reads this file; the later entry with 9 finds
    // no level file and fails.
    ASSERT_TRUE(datakit::write_level_file(platform::files().host_path("levels/level.l1"), *level, true));
    ParcelState& owners = parcel_state();
    // Owner values are the player plus one: buying by player 0 later stores 1, and 0 is unowned,
    // as parcel 7 stays.
    owners.parcel_owner[1] = 1;
    owners.parcel_owner[6] = 2;
    // Cells 200 to 203 are blanked in the live map, so after buying, their floor and edge can only
    // have come from the held level map.
    for (int cell = 200; cell < 204; ++cell)
        map_cells()[cell] = MapCell{};

    ASSERT_TRUE(enter_panel_screen(1, 0, 0, 1, PANEL_MODE_HIGH));
    ASSERT_NE(level_map(), nullptr);
    EXPECT_EQ(level_map(), panel_screen_state().map);
    // Parcel 6 is owned (value 2), so entering clears its cells in the held map while parcel 5's
    // stay.
    EXPECT_EQ(uint16_t{level_map()->parcels[300]}, 0) << "an owned parcel is forgotten";
    EXPECT_EQ(uint16_t{level_map()->parcels[200]}, 5);
    // A parcel bought meanwhile comes in from the held map.
    buy_parcel(5, 0);
    EXPECT_EQ(owners.parcel_owner[5], 1);
    for (int cell = 200; cell < 204; ++cell) {
        EXPECT_EQ(map_cells()[cell].floor, 7) << cell;
        EXPECT_EQ(map_cells()[cell].north_edge, 3) << cell;
        // Bit 0 of owner_bits marks player 0's ownership of each bought cell.
        EXPECT_EQ(map_cells()[cell].owner_bits & 1, 1) << cell;
        // A bought parcel's cells are cleared in the held map as well, as owned parcels were on
        // entry.
        EXPECT_EQ(uint16_t{level_map()->parcels[cell]}, 0) << cell;
    }

    leave_panel_screen(0, 1, 1);
    // Leaving releases the held map, which is why the later purchase of parcel 7 changes nothing.
    EXPECT_EQ(level_map(), nullptr);
    buy_parcel(7, 0);
    EXPECT_EQ(owners.parcel_owner[7], 0) << "no map held, no parcel bought";
    // A level without its map file: the entry fails and holds no map.
    EXPECT_FALSE(enter_panel_screen(1, 0, 0, 9, PANEL_MODE_HIGH));
    EXPECT_EQ(level_map(), nullptr);
    // Leaving is called after the failed entry too, as in every failure case here.
    leave_panel_screen(0, 1, 1);
}

TEST_F(PanelScreenTest, A640By480PanelSwitchesA320By200GameAndLeavingSwitchesBack)
{
    struct Case {
        bool low_game;
        int back_to_game;
        int width_after;
    };
    // A 320 game with back_to_game 1 returns to 320; a 640 game stays at 640 whether or not it
    // goes back to the game.
    const Case cases[] = {{true, 1, 320}, {false, 1, 640}, {false, 0, 640}};
    for (const Case& c : cases) {
        if (c.low_game)
            ASSERT_TRUE(set_low_resolution());
        else
            select_layout(RESOLUTION_HIGH);
        // Row 3 shows the statement picture; any entry switches the screen to 640 wide.
        ASSERT_TRUE(enter_panel_screen(3, 0, 26, 0, PANEL_MODE_HIGH));
        EXPECT_EQ(ga_screen().screen_width, 640);
        // The bottom-right pixel shows the statement picture, so the 640 by 480 picture was drawn
        // in full.
        EXPECT_EQ(pixel(639, 479), STATEMENT_PICTURE);
        leave_panel_screen(0, c.back_to_game, 1);
        EXPECT_EQ(ga_screen().screen_width, c.width_after) << c.low_game << c.back_to_game;
    }
}

TEST_F(PanelScreenTest, AFullPoolAShortFileOrARowOutsideTheTableFailsAndTheScreenLeavesUndrawn)
{
    struct Case {
        const char* name;
        int panel;
        bool small_pool;
        bool short_picture;
    };
    // Rows 25 and -1 fall outside the panel table, and row 5 fails here only through the pool or
    // the picture.
    const Case cases[] = {
        {"full pool", 5, true, false},
        {"picture one byte short", 5, false, true},
        {"row 25", 25, false, false},
        {"row -1", -1, false, false},
    };
    // 256 bytes cannot hold the panel block, so the entry fails for want of pool space.
    static uint8_t small_area[256];
    for (const Case& c : cases) {
        if (c.small_pool) {
            ASSERT_EQ(pool_init(shared_pool().pool, small_area, sizeof small_area), 1);
        }
        if (c.short_picture) {
            // One byte short of a full 640 * 480 picture, so loading the picture fails.
            ASSERT_TRUE(startup_files::write("qdata/pol01v.dat", std::vector<uint8_t>(640 * 480 - 1, POLICY_PICTURE)));
        }
        EXPECT_FALSE(enter_panel_screen(c.panel, 0, 28, 0, PANEL_MODE_HIGH)) << c.name;
        leave_panel_screen(0, 1, 1);
        // A failed entry keeps no pool block.
        EXPECT_EQ(shared_pool().pool.used_count, 0u) << c.name;

        // Only the row-5 cases go on to run the policy screen's steps.
        if (c.panel == 5) {
            // The policy screen that cannot enter leaves without drawing.
            clear_screen();
            posted.clear();
            // From POLICY_ENTER, one step goes straight to POLICY_LEAVING, and the cleared screen
            // stays all background.
            policy_screen_state() = PolicyScreenState{POLICY_ENTER, POLICY_DRAG_NONE};
            step_policy();
            EXPECT_EQ(policy_screen_state().state, POLICY_LEAVING) << c.name;
            EXPECT_EQ(count_colour(0, 0, 639, 480, BACKGROUND), 640 * 480) << c.name;
            // The leave command is posted once, two steps after the screen starts leaving, the
            // same delay the key test sees.
            step_policy(2);
            ASSERT_EQ(posted.size(), 1u) << c.name;
            EXPECT_EQ(posted[0], (PostedCommand{CMD_LEAVE_PANEL_SCREEN, 0, 0})) << c.name;
        }
        // This second leave resets the state before the next case.
        leave_panel_screen(0, 1, 1);
    }
}

TEST_F(PanelScreenTest, TheRowWithoutABackgroundLeavesTheScreenAndLoadsOnlyItsSheet)
{
    uint8_t* background = area_data(AREA_B_SCREEN);
    ASSERT_NE(background, nullptr);
    // The background area is filled with 77, so any copy of it to the screen would show up in the
    // pixel count.
    std::memset(background, 77, 640 * 480);
    clear_screen();
    ASSERT_TRUE(enter_panel_screen(24, 0, 0, 0, PANEL_MODE_HIGH));
    EXPECT_EQ(count_colour(0, 0, 639, 480, BACKGROUND), 640 * 480);
    // The middle pixel (row 240, column 320) still holds 77: row 24 neither draws nor loads over
    // the background area.
    EXPECT_EQ(background[640 * 240 + 320], 77);
    EXPECT_NE(panel_sheet_sprite(2), nullptr);
    // The row's sheet has a sprite 2 but no sprite 3, and no other sheet was loaded.
    EXPECT_EQ(panel_sheet_sprite(3), nullptr);
    EXPECT_TRUE(panel_screen_shown());
    leave_panel_screen(0, 0, 1);
}

TEST_F(PanelScreenTest, LeavingWithTheRoomEditWindowOpenGivesItsToolBack)
{
    struct Case {
        uint16_t stage;
        int tool;
    };
    // Stages map to tools: 0 to 1, 2 and 4 to 2, 8 to 11.
    for (const Case c : {Case{0, 1}, Case{2, 2}, Case{4, 2}, Case{8, 11}}) {
        ASSERT_TRUE(enter_panel_screen(5, 0, 28, 0, PANEL_MODE_HIGH));
        window_state().open_kind = WINDOW_ROOM_EDIT;
        window_state().stage = c.stage;
        leave_panel_screen(0, 1, 1);
        EXPECT_EQ(cursor_state().tool_mode, c.tool) << "stage " << c.stage;
    }
    // At the placing stages the placement of the first object still to
    // place resumes with the placing tool.
    constexpr int KIND = 3;
    for (const uint16_t stage : {uint16_t{6}, uint16_t{10}}) {
        // With the placement state reset, kind 3 is the only object left to place, so it is the
        // one that resumes.
        placement_state() = PlacementState{};
        placement_state().to_place[KIND] = 1;
        ASSERT_TRUE(enter_panel_screen(5, 0, 28, 0, PANEL_MODE_HIGH));
        window_state().open_kind = WINDOW_ROOM_EDIT;
        window_state().stage = stage;
        leave_panel_screen(0, 1, 1);
        EXPECT_EQ(placement_state().place_kind, KIND) << "stage " << stage;
        EXPECT_EQ(cursor_state().tool_mode, ACTION_PLACE_OBJECT) << "stage " << stage;
    }
}

TEST(PolicySliders, ThePointerGivesValuesInTheSlidersSteps)
{
    struct Case {
        int slider, d, value;
    };
    // The cases fit steps: slider 1 gives d / 3 from 0 to 100 (3 to 1, 299 to 99); slider 3 rises
    // 66 every 20 from 1000 (20 to 1066, 299 to 1924) and reaches 2000 only at 300; slider 4 rises
    // 39 every 10 (10 to 39, 251 to 975) and gives 1000 at 252; negative d gives the minimum;
    // sliders 0 and 5 give 0.
    const Case cases[] = {
        {1, -1, 0},    {1, 0, 0},     {1, 3, 1},     {1, 299, 99},   {1, 300, 100}, {2, -40, 0},    {2, 150, 50},
        {3, -1, 1000}, {3, 19, 1000}, {3, 20, 1066}, {3, 39, 1066},  {3, 40, 1132}, {3, 299, 1924}, {3, 300, 2000},
        {4, 9, 0},     {4, 10, 39},   {4, 251, 975}, {4, 252, 1000}, {4, -1, 0},    {0, 10, 0},     {5, 10, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(policy_value_at(c.slider, c.d), c.value) << c.slider << " at " << c.d;
}

TEST(PolicySliders, KnobsOutsideTheDrawableRangeSitAtTheTracksEnd)
{
    struct Case {
        int slider, value, offset;
    };
    // Values between steps take the lower step's place (1131 sits at 20, like 1066); values below
    // the minimum sit at 0 (900), and values above the maximum sit at the track's end (65535 at
    // 299, 5000 at 251).
    const Case cases[] = {
        {1, 0, 0},      {1, 40, 120}, {1, 100, 299}, {2, 65535, 299}, {3, 1000, 0},   {3, 1066, 20},  {3, 1131, 20},
        {3, 2000, 299}, {3, 900, 0},  {4, 0, 0},     {4, 39, 10},     {4, 1000, 250}, {4, 5000, 251},
    };
    for (const Case& c : cases)
        EXPECT_EQ(policy_knob_offset(c.slider, c.value), c.offset) << c.slider << " = " << c.value;
    // Every value a slider's pointer gives is drawn within its travel, and
    // the pointer's place read back gives the value again.
    for (int slider = 1; slider <= POLICY_SLIDERS; ++slider)
        for (int d = 0; d <= policy_track_travel(slider); ++d) {
            const int value = policy_value_at(slider, d);
            const int offset = policy_knob_offset(slider, value);
            // The knob never passes the track's travel.
            ASSERT_LE(offset, policy_track_travel(slider));
            // Reading the knob's place back gives the same value.
            ASSERT_EQ(policy_value_at(slider, offset), value) << slider << " at " << d;
        }
}

TEST_F(PanelScreenTest, HoldingTheButtonOnASliderPostsItsValueEveryFrame)
{
    // The first step enters the screen and draws its picture; later steps run it.
    step_policy();
    ASSERT_EQ(policy_screen_state().state, POLICY_RUNNING);
    EXPECT_EQ(pixel(5, 5), POLICY_PICTURE);
    const UiRect& track3 = rect(UI_RECT_POL_TRACK_3);
    const UiRect& track1 = rect(UI_RECT_POL_TRACK_1);
    struct Case {
        int x, y;
        PostedCommand expected;
    };
    // The pointer's distance is measured from the track's x1 plus half a knob, so x1 + 12 + 120 is
    // a distance of 120, which slider 1 reads as 120 / 3 = 40.
    const int half_knob = 12;
    const Case cases[] = {
        {track3.x2 + 40, track3.y1 + 2, {CMD_SET_POLICY, 3, 2000}},        // right of the track: the maximum
        {track3.x1 - 10, track3.y2, {CMD_SET_POLICY, 3, 1000}},            // left of it: the minimum
        {track1.x1 + half_knob + 120, track1.y1, {CMD_SET_POLICY, 1, 40}}, // over it: from the pointer
    };
    for (const Case& c : cases) {
        posted.clear();
        point(c.x, c.y);
        hold_left();
        // Each held frame posts one command, so three frames give three identical commands.
        step_policy(3);
        EXPECT_EQ(posted, std::vector<PostedCommand>(3, c.expected));
        // Moving to another row while held keeps the captured slider.
        point(c.x, rect(UI_RECT_POL_TRACK_4).y1);
        posted.clear();
        step_policy();
        ASSERT_EQ(posted.size(), 1u);
        // arg1 is the slider number, which stays the captured one even over track 4's row.
        EXPECT_EQ(posted[0].arg1, c.expected.arg1);
        release_left();
        // The release is cleared by hand, so the next step does not take it as a click at the
        // pointer.
        ga_screen().release_left = 0;
        step_policy();
        EXPECT_EQ(policy_screen_state().drag, POLICY_DRAG_NONE);
    }
    // Held outside every track: nothing is captured.
    posted.clear();
    point(20, 20);
    hold_left();
    step_policy(2);
    EXPECT_TRUE(posted.empty());
    // A press outside every track is marked as missed, and moving onto a track while still held
    // would capture nothing.
    EXPECT_EQ(policy_screen_state().drag, POLICY_DRAG_MISSED);
}

TEST_F(PanelScreenTest, TheSwitchAndTheCloseButtonAnswerTheirClicks)
{
    step_policy();
    struct Case {
        int rect;
        std::vector<PostedCommand> expected;
        uint8_t state;
    };
    // The switch posts policy 5 with 1 or 0 and keeps running; the close button posts nothing yet
    // and starts leaving.
    const Case cases[] = {
        {UI_RECT_POL_SWITCH_YES, {{CMD_SET_POLICY, 5, 1}}, POLICY_RUNNING},
        {UI_RECT_POL_SWITCH_NO, {{CMD_SET_POLICY, 5, 0}}, POLICY_RUNNING},
        {UI_RECT_POL_CLOSE, {}, POLICY_LEAVING},
    };
    for (const Case& c : cases) {
        posted.clear();
        sounds.clear();
        // The state is reset to running for each case, since the close case leaves.
        policy_screen_state().state = POLICY_RUNNING;
        const UiRect& r = rect(c.rect);
        GaScreen& s = ga_screen();
        s.release_left = 1;
        // A click is read as a release at a point: here, the rectangle's centre.
        s.last_release_x = (r.x1 + r.x2) / 2;
        s.last_release_y = (r.y1 + r.y2) / 2;
        step_policy();
        EXPECT_EQ(posted, c.expected);
        // Every button, the close button included, plays one CLICK.
        EXPECT_EQ(sounds, std::vector<Sound>{Sound::CLICK});
        EXPECT_EQ(policy_screen_state().state, c.state);
        // The step consumes the release.
        EXPECT_EQ(s.release_left, 0);
    }
    // A release beside the buttons does nothing.
    posted.clear();
    policy_screen_state().state = POLICY_RUNNING;
    ga_screen().release_left = 1;
    ga_screen().last_release_x = 5;
    ga_screen().last_release_y = 5;
    step_policy();
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(policy_screen_state().state, POLICY_RUNNING);
}

TEST_F(PanelScreenTest, EscOrSpaceLeavesTwoFramesLater)
{
    for (const uint8_t k : {KEY_ESC, KEY_SPACE}) {
        // A fresh state, so the next step enters the screen again.
        policy_screen_state() = PolicyScreenState{};
        step_policy();
        posted.clear();
        sounds.clear();
        key(k, true);
        step_policy();
        EXPECT_EQ(policy_screen_state().state, POLICY_LEAVING);
        // The key is consumed as it closes the screen, and the CLOSE sound plays once.
        EXPECT_EQ(ga_keyboard_state().key_state.last_scan_code, 0);
        EXPECT_EQ(sounds, std::vector<Sound>{Sound::CLOSE});
        step_policy();
        EXPECT_TRUE(posted.empty());
        step_policy();
        // The leave command comes on the second step after the key, not the first.
        EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_LEAVE_PANEL_SCREEN, 0, 0}}));
        // Leaving resets the state before the other key.
        leave_panel_screen(0, 1, 1);
    }
}

TEST_F(PanelScreenTest, CloseKeysAreEscAndSpaceAndAReleaseIsForgotten)
{
    struct Case {
        uint8_t last;
        bool closes;
        uint8_t left;
    };
    // Esc with bit 0x80 set neither closes nor stays, since it is cleared; scan code 30 is left
    // for others to read, and 0 stays 0.
    for (const Case c : {Case{KEY_ESC, true, 0}, Case{KEY_SPACE, true, 0}, Case{KEY_ESC | 0x80, false, 0},
                         Case{30, false, 30}, Case{0, false, 0}}) {
        sounds.clear();
        ga_keyboard_state().key_state.last_scan_code = c.last;
        EXPECT_EQ(close_screen_on_key(), c.closes) << int(c.last);
        EXPECT_EQ(ga_keyboard_state().key_state.last_scan_code, c.left) << int(c.last);
        EXPECT_EQ(sounds.size(), c.closes ? 1u : 0u);
    }
}

// A control block with `rows` statement rows of amounts 1, 2, 3, ...
ControlBlock statement_of(int rows, int32_t brought_forward)
{
    ControlBlock c{};
    c.brought_forward = brought_forward;
    // statement_rows alone decides how many rows count, because every row of the table is filled.
    c.statement_rows = static_cast<uint8_t>(rows);
    for (int i = 0; i < STATEMENT_ROWS; ++i) {
        // Amounts are (i + 1) * 100 with odd rows negative: 100, -200, 300, -400, and so on.
        c.statement[i].amount = (i % 2 ? -1 : 1) * (i + 1) * 100;
        c.statement[i].category = 1;
        c.statement[i].day = 1;
    }
    return c;
}

TEST(StatementLines, TheLastRowsThatFitShowWithTheRowsAboveCarried)
{
    struct Case {
        int rows, line_height;
        int first, lines;
    };
    // 26 lines fit at a height of 14, so 50 rows show from row 24 and 27 rows from row 1; 18 lines
    // fit at a height of 20, so 50 rows show from 32; 200 rows give the same view as 50.
    const Case cases[] = {
        {50, 14, 24, 26}, {10, 14, 0, 10},   {50, 20, 32, 18}, {0, 14, 0, 0},
        {50, 5, 0, 27},   {200, 14, 24, 26}, {26, 14, 0, 26},  {27, 14, 1, 26},
    };
    for (const Case& c : cases) {
        const ControlBlock cb = statement_of(c.rows, 5000);
        const StatementView v = statement_view(cb, c.line_height);
        EXPECT_EQ(v.first, c.first) << c.rows << " rows of " << c.line_height;
        EXPECT_EQ(v.lines, c.lines) << c.rows << " rows of " << c.line_height;
        // The start sum is the brought-forward amount plus every row above the first shown: 27
        // rows give 5000 + 100 = 5100.
        int64_t carried = 5000;
        for (int i = 0; i < c.first; ++i)
            carried += cb.statement[i].amount;
        EXPECT_EQ(v.start_sum, carried);
        // The closing value is the brought-forward sum and every amount.
        int64_t closing = v.start_sum;
        // The closing sum adds the shown rows, counting no further than the table's size.
        for (int i = v.first; i < std::min(c.rows, STATEMENT_ROWS); ++i)
            closing += cb.statement[i].amount;
        EXPECT_EQ(statement_closing_sum(cb), closing);
    }
}

TEST_F(PanelScreenTest, AStatementLineOfNoAmountShowsDateTextAndBalanceOnly)
{
    ControlBlock* c = control_block();
    ASSERT_NE(c, nullptr);
    *c = statement_of(0, 700);
    c->statement_rows = 2;
    // A row whose amount is 0.
    c->statement[0] = BankStatementRow{0, 1, 3, 2, 0};
    // Bytes no statement holds: drawn within the screen and the texts.
    c->statement[1] = BankStatementRow{-250, 255, 99, 200, 255};
    set_texts({{5, {"JAN", "FEB", "MAR"}}, {7, {"", "ROOM BUILT"}}, {36, {"D", "T", "O", "I", "B", "C"}}});
    // A fresh state; one call reaches running and draws the lines.
    statement_screen_state() = StatementScreenState{};
    bank_statement_screen();
    ASSERT_EQ(statement_screen_state().step, STATEMENT_RUNNING);
    const int y = STATEMENT_FIRST_LINE_Y;
    // Counts font-coloured pixels within a heading's x span, on line `line`, each line
    // GLYPH_HEIGHT high from STATEMENT_FIRST_LINE_Y.
    auto in_column = [&](int r, int line) {
        const UiRect& head = rect(r);
        return count_colour(head.x1, y + line * GLYPH_HEIGHT, head.x2, y + (line + 1) * GLYPH_HEIGHT, FONT_COLOUR);
    };
    EXPECT_GT(in_column(UI_RECT_STAT_HEADING_0, 0), 0) << "the date";
    EXPECT_GT(in_column(UI_RECT_STAT_HEADING_1, 0), 0) << "the text";
    // An amount of 0 draws nothing in either money column.
    EXPECT_EQ(in_column(UI_RECT_STAT_HEADING_2, 0), 0) << "no money out";
    EXPECT_EQ(in_column(UI_RECT_STAT_HEADING_3, 0), 0) << "no money in";
    EXPECT_GT(in_column(UI_RECT_STAT_HEADING_4, 0), 0) << "the balance";
    // The second row's amount of -250 is drawn as money out, not money in.
    EXPECT_GT(in_column(UI_RECT_STAT_HEADING_2, 1), 0) << "the second line's money out";
    EXPECT_EQ(in_column(UI_RECT_STAT_HEADING_3, 1), 0);
    EXPECT_EQ(pixel(5, 5), STATEMENT_PICTURE);
}

TEST_F(PanelScreenTest, TheStatementsButtonsCloseAndOpenTheBankManager)
{
    bank_statement_screen();
    ASSERT_EQ(statement_screen_state().step, STATEMENT_RUNNING);
    // Button 1 opens dialog 6 with a click.
    bank_statement_buttons(1);
    EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_OPEN_DIALOG, 6, 0}}));
    EXPECT_EQ(sounds, std::vector<Sound>{Sound::CLICK});
    posted.clear();
    sounds.clear();
    const UiRect& close = rect(UI_RECT_STAT_CLOSE);
    ga_screen().release_left = 1;
    ga_screen().last_release_x = close.x1;
    // A release on the close rectangle's edge corner (x1, y2) still closes it.
    ga_screen().last_release_y = close.y2;
    bank_statement_screen();
    EXPECT_EQ(statement_screen_state().step, STATEMENT_LEAVING);
    // Unlike the policy screen's close button, this one plays CLOSE.
    EXPECT_EQ(sounds, std::vector<Sound>{Sound::CLOSE});
    bank_statement_screen();
    // The statement posts its leave command on the next call, one call after it starts leaving.
    EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_LEAVE_PANEL_SCREEN, 0, 0}}));
}

TEST_F(PanelScreenTest, TheSaveSlotsTickTheSlotsWhoseFilesExist)
{
    std::snprintf(new_game_state().save_base_name, sizeof new_game_state().save_base_name, "%s", "save/NURSE.h");
    char path[256];
    // The file for slot 3 is made under the base name set above.
    ASSERT_TRUE(save_file_path(3, path, sizeof path));
    std::filesystem::create_directories(platform::files().host_path("save"));
    ASSERT_TRUE(startup_files::write(path, std::vector<uint8_t>(16, 1)));
    mark_slot_used(5);
    // The scan replaces earlier marks: slot 5, marked before it, no longer holds a game.
    scan_save_slots();
    for (int slot = 0; slot < SAVE_SLOT_COUNT; ++slot)
        EXPECT_EQ(slot_holds_game(slot), slot == 3) << slot;
    // Marks made after the scan stay; out-of-range slots are not marked and read false.
    mark_slot_used(7);
    mark_slot_used(SAVE_SLOT_COUNT);
    mark_slot_used(-1);
    EXPECT_TRUE(slot_holds_game(7));
    EXPECT_FALSE(slot_holds_game(SAVE_SLOT_COUNT));
    EXPECT_FALSE(slot_holds_game(-1));
}

} // namespace
