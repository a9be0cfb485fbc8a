// The drop-down menus: the bar built from a fixture section 22, the mouse
// opening titles and submenus and choosing items on the release, what the
// items do (slots, volumes, speeds, switches, the resolution), the
// refusals, the marks that reset_menu_state sets, and the drawing.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "game/core/command_codes.h"
#include "game/core/players.h"
#include "game/core/ticks.h"
#include "game/settings/player_details.h"
#include "game/sim/sim_state.h"
#include "game/ui/confirm_box.h"
#include "game/ui/menus.h"
#include "game/ui/screens/save_slots.h"
#include "game/world/sounds.h"
#include "ui_fixture.h"

namespace {

// A section 22 shaped like the game's: five titles, the top menus' lists,
// the submenus' lists (load, save, three volumes, speeds), the last ended
// by "..".
std::vector<std::string> menu_section(int extra_first_items = 0)
{
    std::vector<std::string> s = {"", "FILE", "OPTIONS", "DISPLAY", "SCREENS", "DEBUG", "."};
    for (const char* t : {"LOAD", "SAVE", "RESTART", "QUIT"})
        s.push_back(t);
    for (int i = 0; i < extra_first_items; ++i)
        s.push_back("EXTRA" + std::to_string(i));
    s.push_back(".");
    for (const char* t : {"SOUND", "ANNOUNCE", "MUSIC", "SVOL", "AVOL", "MVOL", "AUTOSAVE", "SPEED", "JUKEBOX", "."})
        s.push_back(t);
    for (const char* t : {"HIGH", "LOW", "MONEY", "."})
        s.push_back(t);
    for (int i = 1; i <= 9; ++i)
        s.push_back(i <= 8 ? "F" + std::to_string(i) : std::string("GOALS"));
    s.push_back(".");
    for (int i = 1; i <= 25; ++i)
        s.push_back("T" + std::to_string(i));
    s.push_back(".");
    for (int i = 1; i <= 8; ++i)
        s.push_back("L" + std::to_string(i));
    s.push_back(".");
    for (int i = 1; i <= 8; ++i)
        s.push_back("S" + std::to_string(i));
    s.push_back(".");
    for (int list = 0; list < 3; ++list) {
        for (int i = 0; i < 10; ++i)
            s.push_back("V" + std::to_string(10 - i));
        s.push_back(".");
    }
    for (const char* t : {"SLOWEST", "SLOW", "NORMAL", "FAST", "FASTEST", ".."})
        s.push_back(t);
    return s;
}

struct HookLog {
    std::vector<int> resolutions;
    std::vector<int> tracks;
    int stops = 0;
    int music_stops = 0;
    bool available = true;
    int video_mode = 13;
};
HookLog& hook_log()
{
    static HookLog log;
    return log;
}

struct Menus : UiTest {
    void SetUp() override
    {
        UiTest::SetUp();
        hook_log() = HookLog{};
        UiHooks& h = ui_hooks();
        h.switch_resolution = [](int mode) {
            hook_log().resolutions.push_back(mode);
            hook_log().video_mode = mode;
        };
        h.video_mode = [] { return hook_log().video_mode; };
        h.output_available = [](int) { return hook_log().available; };
        h.stop_all_samples = [] { ++hook_log().stops; };
        h.stop_music = [] { ++hook_log().music_stops; };
        h.play_music_track = [](int track) { hook_log().tracks.push_back(track); };
        h.save_slot_exists = [](int) { return false; };
        set_texts({{MENU_TEXT_SECTION, menu_section()}, {34, {"QUIT?", "RESTART?", "REPLACE?", "OVERWRITE?"}}});
        build_menu_bar();
    }

    void TearDown() override
    {
        // The buttons as the mouse driver leaves them between tests: up.
        GaScreen& s = ga_screen();
        s.held_left = s.press_left = s.release_left = 0;
        UiTest::TearDown();
    }

    const Menu& menu(int m) { return menu_state().menus[m]; }

    // The left button goes down on a title, as the frame's mouse sees it.
    void press_title(int m)
    {
        int x = 0, y = 0;
        ASSERT_TRUE(menu_list_origin(m, x, y));
        point(x + 1, 1);
        hold_left();
        menu_bar_mouse();
        ASSERT_EQ(menu_state().open_menu, m);
    }
    // The pointer over item i of menu m with the button held.
    void over_item(int m, int i)
    {
        int x = 0, y = 0;
        ASSERT_TRUE(menu_list_origin(m, x, y));
        point(x + 1, y + i * menu_state().item_height + 1);
        menu_bar_mouse();
    }
    // The button let go where the pointer is.
    void let_go()
    {
        GaScreen& s = ga_screen();
        s.last_release_x = s.pointer_x;
        s.last_release_y = s.pointer_y;
        release_left();
        menu_bar_mouse();
    }
    // Item i of top menu `top` (through submenu item `opener` when >= 0)
    // chosen with the mouse; the commands and sounds of before forgotten.
    void choose(int top, int opener, int i)
    {
        posted.clear();
        sounds.clear();
        press_title(top);
        int m = top;
        if (opener >= 0) {
            over_item(top, opener);
            m = menu(top).items[opener].submenu;
            ASSERT_EQ(menu_state().open_menu, m);
        }
        over_item(m, i);
        sounds.clear();
        let_go();
    }
};

TEST_F(Menus, TheBarHoldsTheSectionsTitlesItemsAndSubmenusInOrder)
{
    const MenuState& s = menu_state();
    EXPECT_EQ(s.top_count, 6);
    EXPECT_EQ(s.menu_count, 11);
    const int counts[12] = {0, 4, 9, 3, 9, 25, 8, 8, 10, 10, 10, 5};
    for (int m = 1; m <= 11; ++m)
        EXPECT_EQ(menu(m).item_count, counts[m]) << m;
    EXPECT_EQ(menu(1).title, 1);
    EXPECT_EQ(menu(5).title, 5);
    EXPECT_EQ(menu(1).items[0].text, 7);
    EXPECT_EQ(menu(2).items[0].text, 12);
    EXPECT_EQ(menu(6).items[0].text, 62);
    EXPECT_EQ(menu(6).items[1].text, 63);
    EXPECT_EQ(menu(7).items[0].text, 71);
    EXPECT_EQ(menu(8).items[0].text, 80);
    EXPECT_EQ(menu(11).items[4].text, 117);
    EXPECT_EQ(menu(2).width, 8) << "ANNOUNCE and AUTOSAVE's length";
    // Submenus numbered in the order the items that open them are met,
    // each with its parent and the y of its parent item's next row.
    struct Opener {
        int top, item, submenu;
    };
    const Opener openers[] = {{1, 0, 6}, {1, 1, 7}, {2, 3, 8}, {2, 4, 9}, {2, 5, 10}, {2, 7, 11}};
    for (const Opener& o : openers) {
        EXPECT_EQ(menu(o.top).items[o.item].submenu, o.submenu);
        EXPECT_EQ(menu(o.submenu).parent, o.top);
        EXPECT_EQ(menu(o.submenu).y, s.item_height * (o.item + 1));
    }
    EXPECT_EQ(menu(1).items[2].submenu, 0);
    EXPECT_EQ(s.width_unit, GLYPH_WIDTH);
    EXPECT_GE(s.item_height, GLYPH_HEIGHT);
    EXPECT_EQ(menu(5).shown, 0) << "the test switches stay hidden";
}

TEST_F(Menus, ASectionWithMoreThanTheTableHoldsIsCut)
{
    set_texts({{MENU_TEXT_SECTION, menu_section(40)}});
    build_menu_bar();
    EXPECT_EQ(menu(1).item_count, MENU_ITEMS);
    EXPECT_EQ(menu(2).items[0].text, 7 + 4 + 40 + 1) << "the next list read after the cut one";
    EXPECT_EQ(menu(11).item_count, 5);
    // Twelve titles and lists: the table holds eleven menus, none of them a
    // submenu, so no item opens one.
    std::vector<std::string> many = {""};
    for (int m = 1; m <= 12; ++m)
        many.push_back("M" + std::to_string(m));
    many.push_back(".");
    for (int m = 1; m <= 12; ++m) {
        many.push_back("I");
        many.push_back(m == 12 ? ".." : ".");
    }
    set_texts({{MENU_TEXT_SECTION, many}});
    build_menu_bar();
    EXPECT_EQ(menu_state().top_count, MENU_COUNT + 1);
    EXPECT_EQ(menu_state().menu_count, MENU_COUNT);
    EXPECT_EQ(menu(1).items[0].submenu, 0);
    // An empty section builds no menus and the mouse finds none.
    set_texts({});
    build_menu_bar();
    EXPECT_EQ(menu_state().menu_count, 0);
    point(10, 1);
    hold_left();
    menu_bar_mouse();
    EXPECT_EQ(menu_state().open_menu, 0);
}

TEST_F(Menus, ASaveSlotSavesAtOnceWhenEmptyAndAsksWhenItHoldsAGame)
{
    scan_save_slots();
    choose(1, 1, 2);
    EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_SAVE_GAME, 3, 0}}));
    EXPECT_EQ(sounds, std::vector<Sound>{Sound::CLICK});
    EXPECT_TRUE(slot_holds_game(3)) << "ticked afterwards";
    EXPECT_EQ(menu_state().open_menu, 0);
    // The same slot again: the overwrite question with the save as yes.
    choose(1, 1, 2);
    EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_OPEN_CONFIRM_BOX, 0, 0}}));
    EXPECT_EQ(confirm_box_state().yes.code, CMD_SAVE_GAME);
    EXPECT_EQ(confirm_box_state().yes.arg1, 3);
    EXPECT_EQ(confirm_box_state().no.code, CMD_SAVE_CANCELLED);
    EXPECT_STREQ(confirm_box_state().text, "OVERWRITE?");
}

TEST_F(Menus, LoadSlotsAndSpeedsPostTheirCommands)
{
    struct Case {
        int top, opener, item;
        PostedCommand expected;
    };
    const Case cases[] = {
        {1, 0, 0, {CMD_LOAD_GAME, 1, 0}},  {1, 0, 7, {CMD_LOAD_GAME, 8, 0}},
        {2, 7, 0, {CMD_SET_SPEED, 10, 0}}, {2, 7, 2, {CMD_SET_SPEED, 30, 0}},
        {2, 7, 4, {CMD_SET_SPEED, 50, 0}},
    };
    for (const Case& c : cases) {
        choose(c.top, c.opener, c.item);
        EXPECT_EQ(posted, std::vector<PostedCommand>{c.expected}) << c.item;
        EXPECT_EQ(sounds, std::vector<Sound>{Sound::CLICK});
    }
}

TEST_F(Menus, AReleaseOutsideEveryItemClosesTheMenuWithoutAction)
{
    press_title(1);
    over_item(1, 0);
    ASSERT_EQ(menu_state().open_menu, 6);
    posted.clear();
    sounds.clear();
    point(600, 400);
    menu_bar_mouse();
    let_go();
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(menu_state().open_menu, 0);
    EXPECT_EQ(ga_screen().release_left, 0) << "the menu took the release";
    // No menu open: a release elsewhere is left for the windows.
    point(600, 400);
    hold_left();
    menu_bar_mouse();
    let_go();
    EXPECT_EQ(ga_screen().release_left, 1);
    ga_screen().release_left = 0;
}

TEST_F(Menus, MovingBackOverTheParentsColumnOpensTheParentAgain)
{
    press_title(2);
    over_item(2, 3);
    EXPECT_EQ(menu_state().open_menu, 8);
    over_item(2, 1);
    EXPECT_EQ(menu_state().open_menu, 2);
    // The hidden menu's title takes no room on the bar: past the last
    // shown title nothing opens.
    int x = 0, y = 0;
    ASSERT_TRUE(menu_list_origin(4, x, y));
    const int end = x + menu(4).width * menu_state().width_unit;
    EXPECT_EQ(menu_title_at(end), 0);
    EXPECT_FALSE(menu_list_origin(5, x, y));
}

TEST_F(Menus, VolumeItemsSetTheirScaleAndTickTheChosenItem)
{
    for (int k = 0; k < 10; ++k) {
        choose(2, 3, k);
        EXPECT_EQ(player_details().second_volume, (1270 - 127 * k) / 10) << k;
        choose(2, 4, k);
        EXPECT_EQ(player_details().third_volume, (1270 - 127 * k) / 10) << k;
        choose(2, 5, k);
        EXPECT_EQ(player_details().music_volume, (10 - k) * 127 / 10) << k;
        for (int list = 0; list < 3; ++list)
            for (int i = 0; i < 10; ++i)
                EXPECT_EQ(menu_state().volume_marks[list][i], i == k ? 1 : 0) << k;
    }
    EXPECT_EQ(player_details().second_volume, 12);
    EXPECT_EQ(player_details().music_volume, 12);
}

TEST_F(Menus, ResetTicksEachVolumeItemAndTheSpeedAndTheResolution)
{
    struct Case {
        uint8_t volume;
        int item;
        int16_t speed;
        int speed_item; // -1: none of the presets
    };
    const Case cases[] = {{127, 0, 1, 0}, {0, 9, 5, 1},       {64, 4, 22, 2},
                          {12, 9, 25, 3}, {115, 1, 32000, 4}, {100, 2, 7, -1}};
    for (const Case& c : cases) {
        PlayerDetails& d = player_details();
        d.second_volume = d.third_volume = d.music_volume = c.volume;
        d.game_speed = c.speed;
        reset_menu_state();
        for (int list = 0; list < 3; ++list)
            for (int i = 0; i < 10; ++i)
                EXPECT_EQ(menu_state().volume_marks[list][i], i == c.item ? 1 : 0) << int(c.volume);
        for (int i = 0; i < SPEED_ITEMS; ++i)
            EXPECT_EQ(menu_state().speed_marks[i], i == c.speed_item ? 1 : 0) << c.speed;
        EXPECT_EQ(menu_state().resolution_marks[0], 1);
        EXPECT_EQ(menu_state().resolution_marks[1], 0);
    }
}

TEST_F(Menus, RefusedItemsPlaySound8AndDoNothing)
{
    struct Case {
        const char* name;
        int players, paused, rat;
        int top, opener, item;
    };
    const Case cases[] = {
        {"load in a network game", 2, 0, 0, 1, -1, 0},      {"save in a network game", 2, 0, 0, 1, -1, 1},
        {"restart in a network game", 2, 0, 0, 1, -1, 2},   {"640 x 480 in a network game", 2, 0, 0, 3, -1, 0},
        {"320 x 200 in a network game", 2, 0, 0, 3, -1, 1}, {"autosave in a network game", 2, 0, 0, 2, -1, 6},
        {"screens while paused", 1, 1, 0, 4, -1, 0},        {"objectives while paused", 1, 1, 0, 4, -1, 8},
        {"save opener while paused", 1, 1, 0, 1, -1, 1},    {"save opener on the rat level", 1, 0, 1, 1, -1, 1},
        {"320 x 200 on the rat level", 1, 0, 1, 3, -1, 1},  {"autosave on the rat level", 1, 0, 1, 2, -1, 6},
        {"a screen on the rat level", 1, 0, 1, 4, -1, 2},
    };
    for (const Case& c : cases) {
        player_state().player_count = static_cast<uint8_t>(c.players);
        game_clock().paused = static_cast<uint8_t>(c.paused);
        sim_state().rat_hunt = static_cast<uint8_t>(c.rat);
        const uint8_t autosave = player_details().autosave_on;
        choose(c.top, c.opener, c.item);
        EXPECT_TRUE(posted.empty()) << c.name;
        EXPECT_EQ(sounds, std::vector<Sound>{Sound::REFUSED}) << c.name;
        EXPECT_TRUE(hook_log().resolutions.empty()) << c.name;
        EXPECT_EQ(player_details().autosave_on, autosave) << c.name;
    }
    // The speeds and the slots behind refused openers, chosen directly.
    game_clock().paused = 1;
    player_state().player_count = 1;
    sim_state().rat_hunt = 0;
    sounds.clear();
    posted.clear();
    choose_menu_item(11, 2);
    sim_state().rat_hunt = 1;
    game_clock().paused = 0;
    choose_menu_item(6, 2);
    choose_menu_item(7, 2);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(sounds, (std::vector<Sound>{Sound::REFUSED, Sound::REFUSED, Sound::REFUSED}));
    // A refused opener opens no submenu.
    press_title(1);
    over_item(1, 1);
    EXPECT_EQ(menu_state().open_menu, 1);
}

TEST_F(Menus, TheResolutionItemsSwitchOnlyWhenTheyMayAndTickTheMode)
{
    choose(3, -1, 0);
    EXPECT_TRUE(hook_log().resolutions.empty()) << "640 x 480 is set already";
    window_state().open_kind = WINDOW_ROOM_EDIT;
    choose(3, -1, 1);
    EXPECT_TRUE(hook_log().resolutions.empty()) << "the room edit window is open";
    window_state().open_kind = WINDOW_FURNISH;
    window_state().stage = 2;
    choose(3, -1, 1);
    EXPECT_TRUE(hook_log().resolutions.empty()) << "the furnish window is open at stage 2";
    window_state().stage = 1;
    choose(3, -1, 1);
    EXPECT_EQ(hook_log().resolutions, std::vector<int>{1});
    EXPECT_EQ(window_state().open_kind, WINDOW_NONE) << "the open window closed";
    EXPECT_EQ(menu_state().resolution_marks[1], 1);
    EXPECT_EQ(menu_state().resolution_marks[0], 0);
}

TEST_F(Menus, SwitchesInvertTheirPreferenceAndTurnOnOnlyWhenHeard)
{
    PlayerDetails& d = player_details();
    d.sound_on = d.music_on = 1;
    choose(2, -1, 0);
    EXPECT_EQ(d.sound_on, 0);
    EXPECT_EQ(hook_log().stops, 1) << "every sample stopped";
    choose(2, -1, 2);
    EXPECT_EQ(d.music_on, 0);
    EXPECT_EQ(hook_log().music_stops, 1);
    choose(2, -1, 2);
    EXPECT_EQ(d.music_on, 1);
    EXPECT_EQ(hook_log().tracks.size(), 1u) << "the current track plays";
    hook_log().available = false;
    choose(2, -1, 0);
    EXPECT_EQ(d.sound_on, 0) << "no sound to turn on";
    // The autosave option is a plain switch; the view option cuts the
    // walls away, and the views are drawn again to show it.
    const uint8_t autosave = d.autosave_on;
    choose(2, -1, 6);
    EXPECT_EQ(d.autosave_on, autosave ? 0 : 1);
    static int redraws;
    redraws = 0;
    const InterfaceHooks kept = interface_hooks();
    interface_hooks().redraw_world_views = [] { ++redraws; };
    d.interface_option = 1;
    EXPECT_TRUE(walls_cut_away());
    choose(3, -1, 2);
    EXPECT_EQ(d.interface_option, 0);
    EXPECT_FALSE(walls_cut_away());
    EXPECT_EQ(redraws, 1);
    choose(3, -1, 2);
    EXPECT_TRUE(walls_cut_away());
    EXPECT_EQ(redraws, 2);
    interface_hooks() = kept;
}

TEST_F(Menus, KeyItemsSendTheirKeysAndRestartAsksFirst)
{
    choose(4, -1, 0);
    EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_OPEN_DIALOG, 0, 0}}));
    choose(4, -1, 7);
    EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_OPEN_DIALOG, 7, 0}}));
    choose(1, -1, 3);
    EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_OPEN_CONFIRM_BOX, 0, 0}}));
    EXPECT_EQ(confirm_box_state().yes.code, CMD_QUIT);
    choose(1, -1, 2);
    EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_OPEN_CONFIRM_BOX, 0, 0}}));
    EXPECT_EQ(confirm_box_state().yes.code, CMD_RESTART_LEVEL);
    EXPECT_EQ(confirm_box_state().no.code, CMD_CONFIRM_NO);
}

TEST_F(Menus, TheBarShowsAtTheTopEdgeAndTheOpenListWithItsTicks)
{
    const int bar = menu_bar_height();
    ASSERT_EQ(bar, 8 + 8 + 2 * 8);
    point(300, bar + 5);
    draw_menu_bar();
    EXPECT_EQ(menu_state().bar_shown, 0);
    EXPECT_EQ(pixel(2, 2), BACKGROUND);
    point(300, 2);
    draw_menu_bar();
    EXPECT_EQ(menu_state().bar_shown, 1);
    EXPECT_EQ(pixel(2, 2), menu_colour(1));
    EXPECT_EQ(pixel(300, 12), menu_colour(5));
    EXPECT_EQ(pixel(639, 31), menu_colour(9));
    // Held on the speed submenu: the parent's list and the submenu's, the
    // speed in force ticked.
    reset_menu_state();
    press_title(2);
    over_item(2, 7);
    ASSERT_EQ(menu_state().open_menu, 11);
    clear_screen();
    draw_menu_bar();
    int x = 0, y = 0;
    ASSERT_TRUE(menu_list_origin(11, x, y));
    const int right = x + menu(11).width * menu_state().width_unit + 6;
    const int h = menu_state().item_height;
    EXPECT_EQ(pixel(right - 3, y + 3 * h + h / 2), menu_colour(10)) << "speed 25 is ticked";
    EXPECT_NE(pixel(right - 3, y + 2 * h + h / 2), menu_colour(10));
    EXPECT_NE(pixel(x + 1, y + 1), BACKGROUND);
    // A locked bar draws nothing.
    menu_state().bar_locked = 1;
    clear_screen();
    draw_menu_bar();
    EXPECT_EQ(pixel(2, 2), BACKGROUND);
}

// At 320 x 200 the titles' slots can leave the last menu too little room:
// its list, frame included, ends at the screen's right edge instead of
// running off it, and its items are hit where they are drawn; every other
// list stays on the screen too.
TEST_F(Menus, AtTheSmallScreenEveryListStaysOnTheScreen)
{
    std::vector<std::string> section = menu_section();
    const auto first_screen = std::find(section.begin(), section.end(), "F1");
    ASSERT_NE(first_screen, section.end());
    *first_screen = std::string(60, 'W'); // 240 pixels of the fixture's glyphs
    set_texts({{MENU_TEXT_SECTION, section}, {34, {"QUIT?", "RESTART?", "REPLACE?", "OVERWRITE?"}}});
    use_low_resolution();
    build_menu_bar();
    constexpr int SCREENS = 4;
    const int w = menu_state().width_unit;
    ASSERT_GT(w, 0);
    for (int m = 1; m <= menu_state().menu_count; ++m) {
        int x = 0, y = 0;
        if (!menu_list_origin(m, x, y))
            continue;
        EXPECT_GE(x, 0) << "menu " << m;
        EXPECT_LT(x + menu(m).width * w, 320) << "menu " << m;
    }
    // The title is on the screen; the list under it is moved left.
    int title = 0;
    while (title < 320 && menu_title_at(title) != SCREENS)
        ++title;
    ASSERT_LT(title, 320);
    point(title, 1);
    hold_left();
    menu_bar_mouse();
    ASSERT_EQ(menu_state().open_menu, SCREENS);
    int x = 0, y = 0;
    ASSERT_TRUE(menu_list_origin(SCREENS, x, y));
    const int h = menu_state().item_height;
    const int right = x + menu(SCREENS).width * w;
    EXPECT_EQ(menu_item_at(SCREENS, right - 1, y + h / 2), 0);
    clear_screen();
    draw_menu_bar();
    EXPECT_NE(pixel(x + 1, y + h / 2), BACKGROUND) << "drawn where it is hit";
    EXPECT_NE(pixel(319, y + h / 2), BACKGROUND) << "its frame reaches the screen's edge";
}

TEST_F(Menus, ATickStandsRightOfTheTextOfTheLongestItem)
{
    // The slowest speed in force: the speed submenu's first and longest
    // item ("SLOWEST", as wide as the list's text column) is ticked.
    player_details().game_speed = 1;
    reset_menu_state();
    press_title(2);
    over_item(2, 7);
    ASSERT_EQ(menu_state().open_menu, 11);
    clear_screen();
    draw_menu_bar();
    int x = 0, y = 0;
    ASSERT_TRUE(menu_list_origin(11, x, y));
    const int text_end = x + menu(11).width * menu_state().width_unit;
    const int h = menu_state().item_height;
    int tick_in_text = 0, tick_beside = 0;
    for (int py = y; py < y + h; ++py) {
        for (int px = x; px < text_end; ++px)
            tick_in_text += pixel(px, py) == menu_colour(10);
        for (int px = text_end; px < text_end + 6; ++px)
            tick_beside += pixel(px, py) == menu_colour(10);
    }
    EXPECT_EQ(tick_in_text, 0) << "the tick covers the end of the text";
    EXPECT_GT(tick_beside, 0) << "the item is ticked";
    EXPECT_EQ(pixel(text_end - GLYPH_WIDTH / 2, y + GLYPH_HEIGHT / 2), FONT_COLOUR) << "the last letter shows";
}

} // namespace
