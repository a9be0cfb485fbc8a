// Hotspots and tooltips frame by frame on the virtual clock, the box's
// place and wrapping, the information boxes' texts, sequences and hold on
// the game, and the string lists they read.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/core/session.h"
#include "game/settings/player_details.h"
#include "game/ui/info_box.h"
#include "game/ui/key_commands.h"
#include "game/world/sounds.h"
#include "library/files.h"
#include "ui_fixture.h"

namespace {

// The confirmation box's list: two neighbouring rows, "yes" then "no".
constexpr int YES_X = 280, NO_X = 370, ROW_Y = 280;
constexpr int YES_TEXT = 30, NO_TEXT = 31;

struct Tooltips : UiTest {
    void SetUp() override
    {
        UiTest::SetUp();
        std::vector<std::string> interface(40, "");
        interface[YES_TEXT] = "YES TIP";
        interface[NO_TEXT] = "NO TIP";
        set_texts({{31, interface}});
    }
    // A frame with the confirmation box's tooltips tested: true when a
    // tooltip showed in it.
    bool frame_over(int x, int y)
    {
        point(x, y);
        clock->advance_ms(FRAME_MS);
        main_loop_state().frame_time = GaTimerMilliseconds();
        check_hotspot_tooltip(0, 0, HOTSPOT_SCREEN_CONFIRM);
        const bool shown = tooltip_state().text[0] != '\0';
        draw_tooltip();
        return shown;
    }
    // The frames until a tooltip shows (at most 60).
    int frames_until_shown(int x, int y)
    {
        for (int n = 1; n <= 60; ++n)
            if (frame_over(x, y))
                return n;
        return -1;
    }
};

TEST_F(Tooltips, RestingOverTheDelayShowsTheRowsTooltipAndItsNeighboursFollowAtOnce)
{
    // 750 ms of rest: the tooltip comes in the 20th frame (800 ms).
    EXPECT_EQ(frames_until_shown(YES_X, ROW_Y), 20);
    EXPECT_STREQ(tooltip_state().text, "") << "drawn once, the text is gone until renewed";
    EXPECT_TRUE(frame_over(YES_X, ROW_Y)) << "it stays while the pointer rests";
    // Straight onto the neighbour: its tooltip in the next frame.
    point(NO_X, ROW_Y);
    check_hotspot_tooltip(0, 0, HOTSPOT_SCREEN_CONFIRM);
    EXPECT_STREQ(tooltip_state().text, "NO TIP");
    draw_tooltip();
    // Off every row for more than 500 ms: the delay is back.
    for (int i = 0; i < 13; ++i)
        EXPECT_FALSE(frame_over(10, 10));
    EXPECT_EQ(tooltip_state().row, 0);
    EXPECT_EQ(frames_until_shown(YES_X, ROW_Y), 20);
    // Off for less: the next row follows at once.
    for (int i = 0; i < 10; ++i)
        frame_over(10, 10);
    EXPECT_EQ(frames_until_shown(NO_X, ROW_Y), 1);
}

TEST_F(Tooltips, NoRowIsTestedWhileAnInformationBoxIsOpen)
{
    set_cursor_for_action(ACTION_INFO_BOX);
    EXPECT_EQ(frames_until_shown(YES_X, ROW_Y), -1);
}

TEST_F(Tooltips, AForcedRowShowsAtOnceOnItsScreenOnly)
{
    force_hotspot(HOTSPOT_SCREEN_CONFIRM, NO_TEXT);
    EXPECT_TRUE(frame_over(10, 10)) << "shown wherever the pointer is";
    check_hotspot_tooltip(0, 0, HOTSPOT_SCREEN_CONTROL_PANEL);
    EXPECT_STREQ(tooltip_state().text, "");
    clear_forced_hotspot();
    EXPECT_FALSE(frame_over(10, 10));
}

// The status report's four player rows give nothing for the slots no
// player holds in a network game. The report's list comes with its screen;
// here list 8's two rows stand in as its first two.
TEST_F(Tooltips, TheStatusReportsRowsOfAbsentPlayersShowNone)
{
    TooltipState& t = tooltip_state();
    t.list_start[HOTSPOT_SCREEN_STATUS_REPORT] = t.list_start[HOTSPOT_SCREEN_CONFIRM];
    player_state().player_count = 2;
    const auto shows = [&](int x, int active) {
        for (int p = 0; p < MAX_PLAYERS; ++p)
            session_state().players[p].active = p < active ? 1 : 0;
        clear_tooltip();
        for (int n = 0; n < 25; ++n) {
            point(x, ROW_Y);
            clock->advance_ms(FRAME_MS);
            main_loop_state().frame_time = GaTimerMilliseconds();
            check_hotspot_tooltip(0, 0, HOTSPOT_SCREEN_STATUS_REPORT);
            if (t.text[0])
                return true;
        }
        return false;
    };
    EXPECT_TRUE(shows(YES_X, 2));
    EXPECT_TRUE(shows(NO_X, 2));
    // The second player has left the two-player game.
    EXPECT_TRUE(shows(YES_X, 1));
    EXPECT_FALSE(shows(NO_X, 1));
    // Outside a network game every row shows.
    player_state().player_count = 1;
    EXPECT_TRUE(shows(NO_X, 1));
}

TEST_F(Tooltips, ABoxIsKeptOnTheScreen)
{
    const char* text[] = {"A TIP"};
    ui_hooks().select_font(0);
    const int w = GaTextStringWidth(text[0]) + 6;
    const struct {
        const char* what;
        int x, y;
        int box_x, box_y;
    } cases[] = {
        // Above the anchor, the margin of 3 round the text.
        {"above the anchor", 300, 200, 297, 200 - 3 - 12 + 6},
        {"near the top: pushed down to 0", 300, 4, 297, 0},
        {"near the right edge: pushed left", 630, 200, 640 - w, 191},
        {"near the left edge", 1, 200, 0, 191},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        show_tooltip_box(TOOLTIP_SMALL, c.x, c.y, text);
        const TooltipState& t = tooltip_state();
        EXPECT_EQ(t.width, w);
        EXPECT_EQ(t.height, GLYPH_HEIGHT + 6);
        EXPECT_EQ(t.x, c.box_x);
        EXPECT_EQ(t.y, c.box_y);
    }
}

TEST_F(Tooltips, ASmallTooltipIsDrawnOutlinedOnItsColourAndGoesOnce)
{
    const char* text[] = {"TIP"};
    show_tooltip_box(TOOLTIP_SMALL, 300, 200, text);
    const TooltipState t = tooltip_state();
    draw_tooltip();
    EXPECT_EQ(pixel(t.x + 1, t.y + 1), 171) << "the box's colour";
    EXPECT_EQ(pixel(t.x + 3, t.y + 3), ui_hooks().nearest_colour(0, 0, 0)) << "the text in black at the margin";
    EXPECT_NE(pixel(t.x, t.y), 171) << "the outline";
    EXPECT_STREQ(tooltip_state().text, "");
    // Not in a tool mode that hides tooltips, unless the tutorial runs.
    set_cursor_for_action(ACTION_PLACE_OBJECT);
    show_tooltip_box(TOOLTIP_SMALL, 300, 200, text);
    clear_screen();
    draw_tooltip();
    EXPECT_EQ(pixel(t.x + 1, t.y + 1), BACKGROUND);
    tutorial_state().running = 1;
    draw_tooltip();
    EXPECT_EQ(pixel(t.x + 1, t.y + 1), 171);
}

TEST_F(Tooltips, TextsWrapIntoLinesOfAboutOneLength)
{
    const struct {
        const char* text;
        const char* wrapped;
    } cases[] = {
        {"short one", "short one"},
        // 30 characters: lines of 16, broken at the first space past them.
        {"aaaa bbbb cccc dddd eeee fffff", "aaaa bbbb cccc dddd\neeee fffff"},
        // 55: lines of 20.
        {"one two three four five six seven eight nine ten eleven",
         "one two three four five\nsix seven eight nine\nten eleven"},
    };
    for (const auto& c : cases) {
        char out[TOOLTIP_TEXT_SIZE];
        wrap_tooltip_text(out, c.text);
        EXPECT_STREQ(out, c.wrapped);
    }
    // A text past the buffer is cut at its end.
    const std::string huge(5000, 'x');
    char out[TOOLTIP_TEXT_SIZE];
    wrap_tooltip_text(out, huge.c_str());
    EXPECT_EQ(std::strlen(out), static_cast<size_t>(TOOLTIP_TEXT_SIZE - 1));
    set_tooltip_text(huge.c_str());
    EXPECT_EQ(std::strlen(tooltip_state().text), static_cast<size_t>(TOOLTIP_TEXT_SIZE - 1));
}

TEST_F(Tooltips, InformationTextBreaksParagraphsAndJoinsUnfinishedStrings)
{
    ui_hooks().select_font(0);
    const struct {
        std::vector<const char*> strings;
        const char* laid_out;
    } cases[] = {
        {{"One.", "Two.", "."}, "One. Two. "},
        {{"No stop", "here", "."}, "No stophere"},
        {{"Comma,", "then?", "Yes!", "."}, "Comma, then? Yes! "},
        {{"First.//", "Second.", "."}, "First.\n\nSecond. "},
        {{"Until here", "..", "not this"}, "Until here"},
        // 31 characters: lines no wider than 16 'M's; the line breaks at its
        // last space once it is wider.
        {{"aaaa bbbb cccc dddd eeee ffff g", "."}, "aaaa bbbb cccc\ndddd eeee ffff g"},
    };
    for (const auto& c : cases) {
        std::vector<const char*> strings = c.strings;
        strings.push_back(nullptr);
        char out[TOOLTIP_TEXT_SIZE];
        layout_info_box_text(out, strings.data());
        EXPECT_STREQ(out, c.laid_out);
    }
}

// ---- information boxes

struct InfoBoxes : UiTest {
    void SetUp() override
    {
        UiTest::SetUp();
        std::vector<std::string> briefings = {"\\0", "."};
        for (int level = 1; level <= 18; ++level) {
            briefings.push_back("LEVEL " + std::to_string(level) + ".");
            briefings.push_back(".");
        }
        briefings.push_back("..");
        std::vector<std::string> rooms;
        for (int kind = 0; kind <= 30; ++kind) {
            rooms.push_back("ROOM " + std::to_string(kind) + ".");
            rooms.push_back(".");
        }
        rooms.push_back("..");
        set_texts({{53, briefings},
                   {56, rooms},
                   {66,
                    {"NONE", ".", "GOAL %d LEFT.", ".", "%s %n %d %d", ".", "B", ".", "CURES %d IN %d.", ".", "E", ".",
                     "F", ".", "VALUE %d IN %d.", ".", "..."}},
                   {67, {"M1", ".", "M2", ".", "M3", ".", "M4", ".", ".."}}});
    }
    static std::string box_text() { return tooltip_state().text; }
};

TEST_F(InfoBoxes, BriefingsFifteenToSeventeenReadAsOneSequence)
{
    const struct {
        int level;
        const char* text;
        int next; // the briefing shown after closing; 0 none
    } cases[] = {{14, "LEVEL 14. ", 0}, {15, "LEVEL 15. ", 16}, {16, "LEVEL 16. ", 17}, {17, "LEVEL 17. ", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        show_info_box(INFO_BOX_BRIEFING, c.level);
        EXPECT_EQ(box_text(), c.text);
        EXPECT_EQ(cursor_state().tool_mode, ACTION_INFO_BOX);
        sounds.clear();
        close_info_box();
        EXPECT_EQ(sounds, std::vector<Sound>{Sound::CONFIRM});
        if (c.next) {
            EXPECT_EQ(cursor_state().tool_mode, ACTION_INFO_BOX);
            EXPECT_EQ(tooltip_state().info_number, c.next);
        } else {
            EXPECT_EQ(cursor_state().tool_mode, ACTION_NONE);
            EXPECT_EQ(box_text(), "");
        }
        close_info_box();
        set_cursor_for_action(ACTION_NONE);
    }
}

TEST_F(InfoBoxes, AnOpenBoxIsCentredHoldsThePointerAndKeepsItsTextAcrossFrames)
{
    point(5, 5);
    show_info_box(INFO_BOX_BRIEFING, 3);
    const TooltipState& t = tooltip_state();
    // The margins the frame's thickness + 12, the close button's height
    // below the text.
    ui_hooks().select_font(0);
    EXPECT_EQ(t.width, GaTextStringWidth("LEVEL 3. ") + 2 * 20);
    EXPECT_EQ(t.height, GLYPH_HEIGHT + 2 * 20 + 14);
    EXPECT_EQ(t.x, (640 - t.width) / 2);
    EXPECT_EQ(t.y, (480 - t.height) / 2);
    EXPECT_EQ(ga_screen().pointer_x, t.x) << "the pointer brought inside";
    EXPECT_EQ(ga_screen().pointer_y, t.y);
    // Hit tests stop; the text stays; the box is drawn with its frame, its
    // close button and its text.
    frame();
    frame();
    EXPECT_EQ(box_text(), "LEVEL 3. ");
    EXPECT_EQ(pixel(t.x, t.y), menu_colour(11));
    EXPECT_EQ(pixel(t.x + t.width - 1, t.y + t.height - 1), menu_colour(15));
    EXPECT_EQ(pixel(t.x + 20, t.y), menu_colour(12));
    EXPECT_EQ(pixel(t.x + t.width - 12 - 14, t.y + t.height - 12 - 14), menu_colour(19));
    EXPECT_EQ(pixel(t.x + 20, t.y + 20), ui_hooks().nearest_colour(0, 0, 0)) << "the text in black";
    // The pointer over the close button lights it with sound 68, once.
    sounds.clear();
    point(t.close_x + 3, t.close_y + 3);
    frame();
    frame();
    EXPECT_EQ(pixel(t.close_x, t.close_y), menu_colour(20));
    EXPECT_EQ(sounds, std::vector<Sound>{Sound::ROW_CHANGED});
    // Space closes it (the game's keys while a box is open).
    handle_game_key(0, 57);
    EXPECT_EQ(box_text(), "");
    EXPECT_EQ(cursor_state().tool_mode, ACTION_NONE);
}

TEST_F(InfoBoxes, TheNetworkObjectiveCarriesTheCriterionsNumbers)
{
    char out[64];
    const struct {
        const char* format;
        int criterion, language;
        const char* formatted;
    } cases[] = {
        {"%d months left", 1, 0, "12 months left"},
        {"%d months left", 9, 0, "12 months left"},
        {"%d cures in %d months", 4, 0, "300 cures in 12 months"},
        {"worth %d in %d months", 7, 0, "worth 300 in 12 months"},
        {"in %d months worth %d", 7, 2, "in 12 months worth 300"},
        {"%d cures in %d months", 4, 2, "300 cures in 12 months"},
        {"no numbers %d", 10, 0, "no numbers %d"},
        // From the language file: what the criterion does not supply stays
        // text, and nothing more is read.
        {"%s months", 1, 0, "%s months"},
        {"%n %d %d %d", 4, 0, "%n 300 12 %d"},
        {"%d %d", 1, 0, "12 %d"},
    };
    for (const auto& c : cases) {
        format_net_objective(out, sizeof out, c.format, c.criterion, c.language, 300, 12);
        EXPECT_STREQ(out, c.formatted) << c.criterion << " in language " << c.language;
    }
    // Through the box: criterion 0 shows nothing and closes at once.
    show_info_box(INFO_BOX_NET_OBJECTIVE, 0);
    EXPECT_EQ(box_text(), "");
    EXPECT_EQ(cursor_state().tool_mode, ACTION_NONE);
    show_info_box(INFO_BOX_NET_OBJECTIVE, 1);
    EXPECT_EQ(box_text(), "GOAL 0 LEFT. ") << "no criterion active: 0 months";
    close_info_box();
    show_info_box(INFO_BOX_NET_OBJECTIVE, 2);
    EXPECT_EQ(box_text(), "%s %n 0 %d") << "what the criterion does not supply is drawn as it stands";
}

TEST_F(InfoBoxes, ClosingNetworkMessageTwoTakesThePlayerOut)
{
    for (int message = 1; message <= 4; ++message) {
        SCOPED_TRACE(message);
        posted.clear();
        show_info_box(INFO_BOX_NET_MESSAGE, message);
        EXPECT_EQ(box_text(), "M" + std::to_string(message));
        close_info_box();
        if (message == 2) {
            EXPECT_EQ(posted, (std::vector<PostedCommand>{{CMD_PLAYER_QUITS, 1, 0}}));
        } else {
            EXPECT_TRUE(posted.empty());
        }
    }
    // A message the list does not have shows nothing.
    show_info_box(INFO_BOX_NET_MESSAGE, 5);
    EXPECT_EQ(cursor_state().tool_mode, ACTION_NONE);
    show_info_box(INFO_BOX_NET_MESSAGE, 0);
    EXPECT_EQ(cursor_state().tool_mode, ACTION_NONE);
}

TEST_F(InfoBoxes, ARoomKindsIntroductionShowsTheFirstTimeOnlyAcrossSavedDetails)
{
    show_info_box(INFO_BOX_ROOM_INTRO, 7);
    EXPECT_EQ(box_text(), "ROOM 7. ");
    close_info_box();
    show_info_box(INFO_BOX_ROOM_INTRO, 7);
    EXPECT_EQ(cursor_state().tool_mode, ACTION_NONE) << "the second room of the kind";
    // Kept in the player's details, through their file.
    ASSERT_EQ(GaDirCreate("save"), 1);
    std::strcpy(new_game_state().save_base_name, "save/ANN.h");
    ASSERT_TRUE(save_player_details());
    player_details_reset();
    ASSERT_TRUE(load_player_details());
    show_info_box(INFO_BOX_ROOM_INTRO, 7);
    EXPECT_EQ(cursor_state().tool_mode, ACTION_NONE);
    show_info_box(INFO_BOX_ROOM_INTRO, 8);
    EXPECT_EQ(box_text(), "ROOM 8. ") << "another kind";
    close_info_box();
    // Kinds outside the thirty marks show nothing and mark nothing.
    for (int kind : {0, 31, -1}) {
        show_info_box(INFO_BOX_ROOM_INTRO, kind);
        EXPECT_EQ(cursor_state().tool_mode, ACTION_NONE) << kind;
    }
}

// ---- string lists

TEST_F(InfoBoxes, AStringListIsIndexedByItsEntriesAndStopsAtTheSectionsEnd)
{
    const struct {
        std::vector<std::string> strings;
        int found;
        std::vector<uint16_t> starts;
    } cases[] = {
        {{"a", "b", ".", "c", ".", ".."}, 2, {0, 3, STRING_LIST_NONE, STRING_LIST_NONE}},
        {{".", "x", ".", "..", "y", "."}, 2, {0, 1, STRING_LIST_NONE, STRING_LIST_NONE}},
        // No "..": the section's end ends the list.
        {{"a", ".", "b", ".", "c"}, 3, {0, 2, 4, STRING_LIST_NONE}},
        {{"a", ".", "b", ".", "c", ".", "d", ".", "e", "."}, 4, {0, 2, 4, 6}},
        {{}, 0, {STRING_LIST_NONE, STRING_LIST_NONE, STRING_LIST_NONE, STRING_LIST_NONE}},
    };
    for (const auto& c : cases) {
        set_texts({{40, c.strings}});
        uint16_t starts[4];
        EXPECT_EQ(index_string_list(40, starts, 4), c.found);
        EXPECT_EQ(std::vector<uint16_t>(starts, starts + 4), c.starts);
    }
}

} // namespace
