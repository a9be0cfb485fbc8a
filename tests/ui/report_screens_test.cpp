// The status report and the graphs in process: the pie's segments and its
// lifts, the mood comment, the goal columns, the viewed hospital's fall-back,
// the report's buttons and that it leaves the world as it was; the graphs'
// counted points, ranges, labels spread apart, line buttons and scales.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/core/command_codes.h"
#include "game/core/memory_areas.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/core/session.h"
#include "game/shell/ui_seams.h"
#include "game/sim/census.h"
#include "game/sim/level_tables.h"
#include "game/ui/click_regions.h"
#include "game/ui/confirm_box.h"
#include "game/ui/panels.h"
#include "game/ui/screens/graphs_screen.h"
#include "game/ui/screens/staff_management.h"
#include "game/ui/screens/status_report.h"
#include "game/ui/staff_face.h"
#include "game/ui/tooltips.h"
#include "game/ui/window_rects.h"
#include "game/world/sounds.h"
#include "game/world/thing_loop.h"
#include "game/world/things.h"
#include "library/keyboard.h"
#include "library/text.h"
#include "tests/shell/front_end_fixture.h"
#include "tests/ui/ui_fixture.h"

namespace {


struct ReportTest : UiTest {
    void SetUp() override
    {
        UiTest::SetUp();
        using front_end_files::write_fill_sheet;
        using front_end_files::write_picture;
        ASSERT_TRUE(write_picture("qdata/rep01v", 640, 480, 46) && write_picture("qdata/graph01v", 640, 480, 47));
        ASSERT_TRUE(write_fill_sheet("qdata/rep02v", STATUS_SPRITES, 8) &&
                    write_fill_sheet("qdata/graph02v", GRAPHS_SPRITES, 8) && write_fill_sheet("qdata/spointer", 41, 8));
        status_report_state_reset();
        graphs_screen_state_reset();
        set_texts({{59, {"Year", "Very. ", "Unhappy. ", "Thirsty. ", "Warm. ", "Cold. ", "Share", "Goals"}}});
        for (CriteriaRow& r : level_tables().win_criteria)
            r = CriteriaRow{};
        for (CriteriaRow& r : level_tables().lose_criteria)
            r = CriteriaRow{};
    }

    static void click(const ClickRegion* list, int index, void (*step)())
    {
        GaScreen& s = ga_screen();
        s.pointer_x = s.last_release_x = list[index].x + 2;
        s.pointer_y = s.last_release_y = list[index].y + 2;
        s.held_left = 0;
        s.release_left = 1;
        step();
    }
};

// ---- the status report

int span(const PieAngles& a, int p) { return ((a.end[p] - a.start[p]) % PIE_TURN + PIE_TURN) % PIE_TURN; }

TEST_F(ReportTest, PieSegmentsFollowTheSharesWithASliverForAWholeMarketAndQuartersForNone)
{
    const bool all[MAX_PLAYERS] = {true, true, true, true};
    struct Case {
        uint16_t shares[MAX_PLAYERS];
        int spans[MAX_PLAYERS];
    };
    const Case cases[] = {
        {{25, 25, 25, 25}, {512, 512, 512, 512}},
        {{100, 0, 0, 0}, {PIE_TURN - STATUS_PIE_SLIVER, 0, 0, 0}},
        {{0, 0, 0, 0}, {512, 512, 512, 512}},
        {{50, 10, 0, 40}, {1024, 204, 0, 819}},
    };
    for (const Case& c : cases) {
        const PieAngles a = status_pie_angles(c.shares, all);
        EXPECT_EQ(a.start[0], 0);
        for (int p = 0; p < MAX_PLAYERS; ++p) {
            EXPECT_EQ(span(a, p), c.spans[p]) << c.shares[0] << " " << p;
            // Each segment starts where the one before ended.
            if (p > 0) {
                EXPECT_EQ(a.start[p], a.end[p - 1]) << p;
            }
        }
    }
    // Only the shown players take part; equal parts when all are 0.
    const bool two[MAX_PLAYERS] = {true, false, true, false};
    const uint16_t none[MAX_PLAYERS] = {};
    const PieAngles a = status_pie_angles(none, two);
    EXPECT_EQ(span(a, 0), 1024);
    EXPECT_EQ(span(a, 2), 1024);
    EXPECT_EQ(a.start[1], a.end[1]);
}

TEST_F(ReportTest, TheViewedSegmentRisesTo80AndTheOthersFall)
{
    StatusReportState& s = status_report_state();
    s.lift[1] = 6;
    for (int i = 0; i < 50; ++i)
        status_lift_step(2);
    EXPECT_EQ(s.lift[2], STATUS_LIFT_MOST);
    EXPECT_EQ(s.lift[1], 0);
    status_lift_step(1);
    EXPECT_EQ(s.lift[1], 2);
    EXPECT_EQ(s.lift[2], STATUS_LIFT_MOST - 2);
}

TEST_F(ReportTest, TheMoodCommentJoinsItsPartsAndNeedsMoreThanOnePatient)
{
    GlobalValues& gbv = level_tables().gbv;
    gbv.VeryUnhappy = 20;
    gbv.Unhappy = 40;
    struct Case {
        int patients, happiness, refreshment, warmth;
        const char* text;
    };
    const Case cases[] = {
        {1, 0, 0, 0, ""},
        {0, 0, 0, 0, ""},
        {2, 20, 40, 20, "Very. Thirsty. Cold. "},
        {2, 60, 100, 170, "Unhappy. Warm. "},
        {4, 400, 400, 200, ""}, // every average capped at 100; nothing to say
        {3, 150, 87, 120, "Thirsty. "},
    };
    for (const Case& c : cases) {
        char text[128] = "x";
        int averages[3] = {-1, -1, -1};
        const bool written =
            status_mood_comment(text, sizeof text, c.patients, c.happiness, c.refreshment, c.warmth, averages);
        EXPECT_EQ(written, c.patients > 1) << c.patients;
        EXPECT_STREQ(text, c.text) << c.patients << " " << c.happiness;
        for (int a : averages)
            EXPECT_TRUE(written ? a >= 0 && a <= 100 : a == -1) << a;
    }
}

TEST_F(ReportTest, AtMostFiveGoalColumnsLosingRowsWithProgressFirst)
{
    LevelTables& t = level_tables();
    for (int code = 1; code <= 6; ++code) {
        t.win_criteria[code - 1] =
            CriteriaRow{static_cast<uint16_t>(code), 1, 100 * code, 0, 1, 0, 0, static_cast<uint16_t>(10 * code)};
    }
    // Code 2 has a losing row under way: its column is the losing one; a
    // losing row without progress is passed over.
    t.lose_criteria[0] = CriteriaRow{2, 0, -5000, 0, 1, 0, 0, 40};
    t.lose_criteria[1] = CriteriaRow{4, 0, 7, 0, 1, 0, 0, 0};
    StatusGoal goals[STATUS_GOAL_COLUMNS];
    const int n = status_goal_columns(goals, 1);
    ASSERT_EQ(n, STATUS_GOAL_COLUMNS);
    for (int k = 0; k < n; ++k)
        EXPECT_EQ(goals[k].code, k + 1);
    EXPECT_TRUE(goals[1].losing);
    EXPECT_EQ(goals[1].progress, 40);
    EXPECT_FALSE(goals[3].losing);
    EXPECT_EQ(goals[3].progress, 40);
    // Winning rows of another group show nothing.
    EXPECT_EQ(status_goal_columns(goals, 2), 1);
    EXPECT_EQ(status_goal_columns(goals, 0), 1);
}

TEST_F(ReportTest, AViewedNetworkPlayerWhoLeavesFallsBackToTheLocalPlayer)
{
    player_state().player_count = 3;
    player_state().local_player = 1;
    for (int p = 0; p < MAX_PLAYERS; ++p)
        session_state().players[p].active = p < 3;
    EXPECT_EQ(status_viewed_player(2), 2);
    session_state().players[2].active = 0;
    EXPECT_EQ(status_viewed_player(2), 1);
    EXPECT_EQ(status_viewed_player(7), 1);
    player_state().player_count = 1;
    EXPECT_EQ(status_viewed_player(3), 3) << "every hospital shows in a single-player game";
}

TEST_F(ReportTest, TheReportViewsAHospitalLeavesWithItsCommandAndLeavesTheWorldAsItWas)
{
    Rodadezi* h = rodadezi_record(local_player());
    ASSERT_NE(h, nullptr);
    h->hospital_value = 12345; // not what a fresh measure gives
    h->market_share = 100;
    census_stats().patients = 1;
    status_report_step();
    ASSERT_EQ(status_report_state().step, STATUS_RUNNING);
    ASSERT_TRUE(panel_screen_shown());
    const Rodadezi before = *h;
    const int32_t turn = status_report_state().turn;
    for (int i = 0; i < 3; ++i)
        status_report_step();
    EXPECT_EQ(std::memcmp(&before, h, sizeof before), 0) << "the report measures on a copy";
    EXPECT_EQ(status_report_state().turn, turn + 3 * STATUS_PIE_SPIN);

    const ClickRegion* list = click_list(CLICK_LIST_STATUS_REPORT);
    ASSERT_NE(list, nullptr);
    click(list, 2, status_report_step);
    EXPECT_EQ(status_report_state().viewed, 2);
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back(), Sound::CLICK);
    click(list, 4, status_report_step);
    EXPECT_EQ(sounds.back(), Sound::CLOSE);
    EXPECT_EQ(status_report_state().step, STATUS_LEAVING);
    EXPECT_TRUE(posted.empty());
    status_report_step();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], (PostedCommand{CMD_LEAVE_PANEL_SCREEN, 0, 0}));
}

// The pie stands near the screen's right edge, and a hospital's name runs
// right of its segment's label point on the right side (left of it on the
// left side): a label that would run past an edge is moved in so the whole
// name shows on one line; one that fits stays at its point.
TEST_F(ReportTest, EveryPieLabelShowsWholeOnTheScreen)
{
    struct Case {
        int x, y, right;
        const char* name;
        int first; // the label's first column; -1: ends at the right edge
    };
    static const Case cases[MAX_PLAYERS] = {
        {600, 52, 1, "NORTH BAY GENERAL", -1}, // runs past the right edge
        {20, 250, 0, "HILLSIDE", 0},           // would start left of the screen
        {460, 240, 1, "ELM", 460},             // fits right of its point
        {600, 270, 0, "WEST END", -2},         // fits left of its point: ends at it
    };
    ui_hooks().draw_pie_chart = [](int, int, int, int, int, int count, UiPieSlice* slices) {
        for (int i = 0; i < count && i < MAX_PLAYERS; ++i) {
            slices[i].label_x = cases[i].x;
            slices[i].label_y = cases[i].y;
            slices[i].label_right = cases[i].right;
        }
    };
    // The labels' font: glyphs of the fixture's size.
    std::vector<datakit::IndexedImage> glyphs;
    glyphs.emplace_back(3, GLYPH_HEIGHT, 0);
    for (int c = '!'; c <= '~'; ++c)
        glyphs.emplace_back(GLYPH_WIDTH, GLYPH_HEIGHT, FONT_COLOUR);
    const std::string stem = font_name_list(RESOLUTION_HIGH)[38];
    ASSERT_TRUE(datakit::write_sprite_sheet(platform::files().host_path(stem + ".tab"),
                                            platform::files().host_path(stem + ".dat"),
                                            datakit::make_font_sprites(glyphs, 0)));
    for (int p = 0; p < MAX_PLAYERS; ++p)
        std::snprintf(rodadezi_record(p)->name, sizeof rodadezi_record(p)->name, "%s", cases[p].name);
    status_report_step();
    ASSERT_EQ(status_report_state().step, STATUS_RUNNING);
    select_font(38);
    for (const Case& c : cases) {
        const int width = GaTextStringWidth(c.name);
        int glyph_pixels = 0;
        for (const char* n = c.name; *n; ++n)
            glyph_pixels += *n == ' ' ? 0 : GLYPH_WIDTH * GLYPH_HEIGHT;
        int found = 0, left = 640, right = -1;
        for (int y = c.y; y < c.y + GLYPH_HEIGHT; ++y)
            for (int x = 0; x < 640; ++x)
                if (pixel(x, y) == FONT_COLOUR) {
                    ++found;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        EXPECT_EQ(found, glyph_pixels) << c.name << ": the whole name on its line";
        const int first = c.first == -1 ? 640 - width : c.first == -2 ? c.x - width : c.first;
        EXPECT_EQ(left, first) << c.name;
        EXPECT_LT(right, 640) << c.name;
    }
}

// Long names beside the turning pie, drawn as the program draws it, with
// glyphs the size of the screen's own: wherever the slices stand, every
// name lies whole on the screen, over none of the pie's pixels and over no
// other name.
TEST_F(ReportTest, LongPieLabelsKeepOffThePieAndOffEachOther)
{
    install_report_seams();
    static void (*real_pie)(int, int, int, int, int, int, UiPieSlice*) = ui_hooks().draw_pie_chart;
    static UiPieSlice given[MAX_PLAYERS];
    static int given_count = 0;
    ui_hooks().draw_pie_chart = [](int cx, int cy, int rx, int ry, int thickness, int count, UiPieSlice* slices) {
        given_count = std::min(count, MAX_PLAYERS);
        std::copy(slices, slices + given_count, given);
        real_pie(cx, cy, rx, ry, thickness, count, slices);
    };
    ui_hooks().nearest_colour = [](int r, int g, int b) -> uint8_t {
        return static_cast<uint8_t>(100 + (r + g + b) % 50);
    };
    constexpr int WIDE = 9, TALL = 14;
    std::vector<datakit::IndexedImage> glyphs;
    glyphs.emplace_back(4, TALL, 0);
    for (int c = '!'; c <= '~'; ++c)
        glyphs.emplace_back(WIDE, TALL, FONT_COLOUR);
    const std::string stem = font_name_list(RESOLUTION_HIGH)[38];
    ASSERT_TRUE(datakit::write_sprite_sheet(platform::files().host_path(stem + ".tab"),
                                            platform::files().host_path(stem + ".dat"),
                                            datakit::make_font_sprites(glyphs, 0)));
    const char* const names[MAX_PLAYERS] = {"Pennyworth General", "St Bramble's Infirmary", "The Gilded Lancet",
                                            "Harbourside Clinic"};
    for (int p = 0; p < MAX_PLAYERS; ++p)
        std::snprintf(rodadezi_record(p)->name, sizeof rodadezi_record(p)->name, "%s", names[p]);

    const uint16_t share_sets[][MAX_PLAYERS] = {{25, 25, 25, 25}, {10, 10, 10, 70}, {4, 6, 45, 45}, {97, 1, 1, 1}};
    for (const auto& shares : share_sets) {
        status_report_state_reset();
        for (int p = 0; p < MAX_PLAYERS; ++p)
            rodadezi_record(p)->market_share = shares[p];
        // The viewed slice lifted out first, then a whole turn in steps.
        for (int frame = 0; frame < 45; ++frame)
            status_report_step();
        for (int turn = 0; turn < PIE_TURN; turn += 12) {
            status_report_state().turn += 8;
            status_report_step();
            ASSERT_EQ(given_count, MAX_PLAYERS);
            const StatusReportState s = status_report_state();
            const std::vector<uint8_t> frame(ga_screen().work_buffer, ga_screen().work_buffer + 640 * 480);
            // The pie alone, as it was drawn in that frame.
            clear_screen();
            UiPieSlice again[MAX_PLAYERS];
            std::copy(given, given + MAX_PLAYERS, again);
            real_pie(506, 120, 64, 30, 20, MAX_PLAYERS, again);
            for (int p = 0; p < MAX_PLAYERS; ++p) {
                const UiRect& b = s.label_box[p];
                const std::string at = std::string(names[p]) + " at turn " + std::to_string(s.turn) + ", shares " +
                                       std::to_string(shares[0]) + "/" + std::to_string(shares[3]);
                select_font(38);
                ASSERT_EQ(b.x2 - b.x1 + 1, GaTextStringWidth(names[p])) << at;
                ASSERT_EQ(b.y2 - b.y1 + 1, TALL) << at;
                ASSERT_TRUE(b.x1 >= 0 && b.y1 >= 0 && b.x2 < 640 && b.y2 < 480) << at;
                EXPECT_EQ(frame[static_cast<size_t>(b.y1) * 640 + b.x1 + 1], FONT_COLOUR) << at << ": written there";
                int over = 0;
                for (int y = b.y1; y <= b.y2; ++y)
                    for (int x = b.x1; x <= b.x2; ++x)
                        over += pixel(x, y) != BACKGROUND;
                EXPECT_EQ(over, 0) << at << ": pixels of the pie under the name";
                for (int q = 0; q < p; ++q) {
                    const UiRect& c = s.label_box[q];
                    EXPECT_FALSE(b.x1 <= c.x2 && c.x1 <= b.x2 && b.y1 <= c.y2 && c.y1 <= b.y2)
                        << at << " and " << names[q];
                }
            }
            if (HasFailure())
                return; // one frame's findings are enough
        }
    }
}

// ---- the graphs

TEST_F(ReportTest, PointsCountAndSegmentsDrawAsThePlayGoesOn)
{
    struct Case {
        int months;
        uint32_t ticks;
        int counted, drawn;
    };
    const Case cases[] = {
        {1, 1, 1, 0},        // the first month: the newest point alone
        {1, 1500, 1, 0},     // a month exactly
        {1, 1501, 2, 1},     // one month on: a line to the point before
        {1, 6001, 5, 4},     //
        {1, 100000, 12, 11}, // every point
        {12, 17999, 1, 0},   // a year a point: the first year alone
        {12, 18001, 2, 1},   {48, 18001, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(graph_points_counted(c.months, c.ticks), c.counted) << c.months << " " << c.ticks;
        EXPECT_EQ(graph_segments_drawn(c.months, c.ticks), c.drawn) << c.months << " " << c.ticks;
    }
    EXPECT_EQ(graph_months_per_point(0), 1);
    EXPECT_EQ(graph_months_per_point(1), 12);
    EXPECT_EQ(graph_months_per_point(2), 48);
}

TEST_F(ReportTest, AConstantPositiveSeriesStandsAtHalfHeightEvenAtTheBalancesCap)
{
    constexpr int BOTTOM = 380, HEIGHT = 320;
    for (int32_t v : {7, 5000, 9999999}) {
        int32_t values[GRAPH_POINTS];
        for (int32_t& x : values)
            x = v;
        for (int counted : {1, 12}) {
            const GraphRange r = graph_range(values, counted);
            EXPECT_EQ(r.min, 0);
            EXPECT_EQ(r.max, 2 * v);
            EXPECT_EQ(graph_y(v, r, BOTTOM, HEIGHT, 0), BOTTOM - HEIGHT / 2) << v;
            EXPECT_EQ(graph_y(v, r, BOTTOM, HEIGHT, 1), BOTTOM - HEIGHT / 2) << v;
        }
    }
    // A rising series: the oldest counted point at the bottom, the newest at
    // the top; upside down with direction 1; points not counted are left
    // out of the range and clamp to the frame.
    int32_t rising[GRAPH_POINTS];
    for (int k = 0; k < GRAPH_POINTS; ++k)
        rising[k] = 1000 * k - 3000;
    const GraphRange r = graph_range(rising, 3);
    EXPECT_EQ(r.min, 6000);
    EXPECT_EQ(r.max, 8000);
    EXPECT_EQ(graph_y(8000, r, BOTTOM, HEIGHT, 0), BOTTOM - HEIGHT);
    EXPECT_EQ(graph_y(6000, r, BOTTOM, HEIGHT, 0), BOTTOM);
    EXPECT_EQ(graph_y(8000, r, BOTTOM, HEIGHT, 1), BOTTOM);
    EXPECT_EQ(graph_y(-3000, r, BOTTOM, HEIGHT, 0), BOTTOM);
    // A constant zero series: span 1, at the bottom.
    int32_t zero[GRAPH_POINTS] = {};
    EXPECT_EQ(graph_y(0, graph_range(zero, 12), BOTTOM, HEIGHT, 0), BOTTOM);
}

TEST_F(ReportTest, LabelsOfEqualValuesEndOneFontHeightApartAndStaySorted)
{
    constexpr int BOTTOM = 380, HEIGHT = 320;
    for (int font : {6, 7, 11}) {
        graphs_screen_state_reset();
        GraphsScreenState& s = graphs_screen_state();
        add_graph_label({3, 200, 10});
        add_graph_label({5, 200, 10});
        add_graph_label({1, 100, 99});
        ASSERT_EQ(s.label_count, 3);
        EXPECT_EQ(s.labels[0].line, 1);
        EXPECT_EQ(s.labels[1].line, 3) << "equal ys keep their order";
        spread_graph_labels(font, BOTTOM, HEIGHT);
        EXPECT_EQ(s.labels[2].y - s.labels[1].y, font);
        EXPECT_LE(std::abs(s.labels[1].y + s.labels[2].y - 400), 1) << "both moved alike";
        EXPECT_EQ(s.labels[0].y, 100) << "a label far from the others stays";
    }
    // At the bottom the lower label cannot move down: the upper one gives way.
    graphs_screen_state_reset();
    add_graph_label({0, BOTTOM, 1});
    add_graph_label({1, BOTTOM, 1});
    spread_graph_labels(8, BOTTOM, HEIGHT);
    EXPECT_EQ(graphs_screen_state().labels[1].y, BOTTOM);
    EXPECT_EQ(graphs_screen_state().labels[0].y, BOTTOM - 8);
    // No more than eight labels are kept.
    for (int i = 0; i < 12; ++i)
        add_graph_label({0, static_cast<int16_t>(i), 0});
    EXPECT_EQ(graphs_screen_state().label_count, GRAPH_LINES);
}

TEST_F(ReportTest, TheGraphsButtonsHideShowAndCycleAndARightClickShowsALineAlone)
{
    draw_graphs_screen();
    ASSERT_EQ(graphs_screen_state().step, GRAPHS_RUNNING);
    const ClickRegion* list = click_list(CLICK_LIST_GRAPHS);
    ASSERT_NE(list, nullptr);
    GraphsScreenState& s = graphs_screen_state();
    click(list, 3, draw_graphs_screen);
    EXPECT_EQ(s.lines[3].shown, 0);
    click(list, 3, draw_graphs_screen);
    EXPECT_EQ(s.lines[3].shown, 1);
    // A right click on line 5's button: only line 5 stays shown.
    GaScreen& screen = ga_screen();
    screen.pointer_x = screen.last_release_x = list[5].x + 2;
    screen.pointer_y = screen.last_release_y = list[5].y + 2;
    screen.release_right = 1;
    draw_graphs_screen();
    for (int i = 0; i < GRAPH_LINES; ++i)
        EXPECT_EQ(s.lines[i].shown, i == 5 ? 1 : 0) << i;
    for (int expected : {1, 2, 0, 1}) {
        click(list, 8, draw_graphs_screen);
        EXPECT_EQ(s.scale, expected);
        EXPECT_EQ(sounds.back(), Sound::CLICK);
    }
    // Drawing over a hospital's books with every scale does not move them.
    ControlBlock* cb = control_block();
    ASSERT_NE(cb, nullptr);
    for (int k = 0; k < GRAPH_POINTS; ++k)
        cb->graphs[graph_series_of_line(5)][1][k] = 100 * k;
    draw_graphs_screen();
    EXPECT_EQ(s.label_count, 1);
    EXPECT_EQ(s.labels[0].value, 1100);
    click(list, 9, draw_graphs_screen);
    EXPECT_EQ(sounds.back(), Sound::CLOSE);
    draw_graphs_screen();
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back(), (PostedCommand{CMD_LEAVE_PANEL_SCREEN, 0, 0}));
}

// ---- staff management

constexpr int REGION_DISMISS = 4, REGION_RISE = 5, REGION_BONUS = 6, REGION_PAGE_UP = 8, REGION_PAGE_DOWN = 9,
              REGION_RISE_ALL = 10, REGION_RISE_FLAT = 11;

struct StaffScreenTest : ReportTest {
    void SetUp() override
    {
        ReportTest::SetUp();
        using front_end_files::write_fill_sheet;
        using front_end_files::write_picture;
        ASSERT_TRUE(write_picture("qdata/staff01v", 640, 480, 48));
        ASSERT_TRUE(write_fill_sheet("qdata/staff02v", STAFF_SPRITES, 8));
        ASSERT_TRUE(allocate_memory_areas());
        staff_management_state_reset();
        for (int i = 1; i < MAX_THINGS; ++i)
            *thing_record(i) = Thing{};
    }
    // A hired member of the local hospital at thing `index`.
    static Thing& staff(int index, int kind, int32_t wage = 200)
    {
        Thing& t = *thing_record(index);
        t = Thing{};
        t.kind = THING_STAFF;
        t.sub_kind = static_cast<uint8_t>(kind);
        t.owner = static_cast<uint8_t>(local_player());
        t.staff.wage = wage;
        return t;
    }
    static void open()
    {
        staff_management_screen();
        ASSERT_EQ(staff_management_state().step, STAFF_RUNNING);
    }
};

TEST_F(StaffScreenTest, TheListHoldsTheLocalHiredStaffOfTheCategoryInThingOrder)
{
    staff(9, 1);
    staff(4, 4);                                     // the second doctors' kind
    staff(6, 0);                                     // a nurse
    staff(7, 1).state = STATE_STAFF_ON_HIRE_LIST;    // not hired
    staff(8, 1).owner = uint8_t(local_player() + 1); // another hospital's
    staff(10, 2);
    staff(11, 3);
    uint16_t list[8];
    ASSERT_EQ(staff_list(STAFF_DOCTORS, list, 8), 2);
    EXPECT_EQ(list[0], 4);
    EXPECT_EQ(list[1], 9);
    EXPECT_EQ(staff_list(STAFF_NURSES, nullptr, 0), 1);
    EXPECT_EQ(staff_list(STAFF_HANDYMEN, list, 8), 1);
    EXPECT_EQ(list[0], 10);
    EXPECT_EQ(staff_list(STAFF_RECEPTIONISTS, list, 8), 1);
    EXPECT_EQ(list[0], 11);
    EXPECT_EQ(staff_list(STAFF_DOCTORS, list, 1), 1) << "never past the room given";
}

TEST_F(StaffScreenTest, TheRiseAndBonusPostATenthOfTheWageForTheMember)
{
    staff(5, 1, 95);
    EXPECT_EQ(staff_rise(95), 9);
    EXPECT_EQ(95 + staff_rise(95), 104);
    open();
    staff_select_next();
    ASSERT_EQ(staff_management_state().selected, 5);
    staff_management_click(REGION_RISE);
    staff_management_click(REGION_BONUS);
    staff_management_click(REGION_RISE_FLAT);
    staff_management_click(REGION_RISE_ALL);
    const std::vector<PostedCommand> expected = {{CMD_RAISE_SALARY, 9, 5},
                                                 {CMD_PAY_BONUS, 9, 5},
                                                 {CMD_RAISE_SALARY, STAFF_FLAT_RISE, 5},
                                                 {CMD_RAISE_SALARY, STAFF_FLAT_RISE, 0}};
    EXPECT_EQ(posted, expected);
}

TEST_F(StaffScreenTest, AnEmptyCategoryHasNoSelectionAndItsButtonsDoNothing)
{
    staff(5, 1);
    open();
    staff_management_click(1); // the nurses: none
    EXPECT_EQ(staff_management_state().category, STAFF_NURSES);
    staff_select_next();
    EXPECT_EQ(staff_management_state().selected, 0);
    sounds.clear();
    for (int region : {REGION_DISMISS, REGION_RISE, REGION_BONUS, REGION_RISE_FLAT})
        staff_management_click(region);
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(sounds.empty());
    // The whole page is drawn as empty rows.
    staff_management_screen();
    EXPECT_EQ(staff_management_state().rows_shown, 0);
}

TEST_F(StaffScreenTest, PagesTurnWithTheSelectionAndRefuseToRunOff)
{
    for (int i = 0; i < 23; ++i)
        staff(10 + i, 0);
    open();
    StaffManagementState& s = staff_management_state();
    staff_set_category(STAFF_NURSES);
    // Down through the list: the page always shows the selection.
    for (int i = 0; i < 23; ++i) {
        staff_select_next();
        EXPECT_EQ(s.position, i);
        EXPECT_EQ(s.page, i / STAFF_ROWS) << i;
    }
    EXPECT_EQ(s.selected, 32);
    sounds.clear();
    staff_management_click(REGION_PAGE_DOWN);
    EXPECT_EQ(sounds.back(), Sound::REFUSED) << "the last page";
    EXPECT_EQ(s.page, 2);
    staff_management_click(REGION_PAGE_UP);
    EXPECT_EQ(s.page, 1);
    EXPECT_EQ(s.position, 12) << "the selection moves ten back";
    staff_management_click(REGION_PAGE_UP);
    staff_management_click(REGION_PAGE_UP);
    EXPECT_EQ(sounds.back(), Sound::REFUSED) << "the first page";
    EXPECT_EQ(s.page, 0);
    EXPECT_EQ(s.position, 2);
    staff_select_previous();
    staff_select_previous();
    staff_select_previous();
    EXPECT_EQ(s.position, 0);
    EXPECT_EQ(s.selected, 10);
    // A page shows ten rows; the last one three.
    staff_management_click(REGION_PAGE_DOWN);
    staff_management_click(REGION_PAGE_DOWN);
    staff_management_screen();
    EXPECT_EQ(s.rows_shown, 3);
}

TEST_F(StaffScreenTest, APendingNurseOpensHerCategoryAndPage)
{
    for (int i = 0; i < 14; ++i)
        staff(10 + i, i == 3 ? 1 : 0);
    staff_management_state().pending = 22; // the twelfth nurse
    open();
    const StaffManagementState& s = staff_management_state();
    EXPECT_EQ(s.category, STAFF_NURSES);
    EXPECT_EQ(s.selected, 22);
    EXPECT_EQ(s.position, 11);
    EXPECT_EQ(s.page, 1);
    EXPECT_EQ(s.pending, 0);
}

TEST_F(StaffScreenTest, DismissingAsksFirstAndAClickInTheViewGoesToTheMember)
{
    set_texts({{34, {"a", "b", "c", "d", "e", "Let this one go?"}}});
    staff(5, 3);
    open();
    staff_management_click(2); // the receptionists
    staff_select_next();
    staff_management_click(REGION_DISMISS);
    EXPECT_STREQ(confirm_box_state().text, "Let this one go?");
    EXPECT_EQ(confirm_box_state().yes.code, CMD_FIRE_STAFF);
    EXPECT_EQ(confirm_box_state().yes.arg1, 5);
    EXPECT_EQ(confirm_box_state().no.code, CMD_FIRE_CANCELLED);
    EXPECT_EQ(confirm_box_state().no.arg1, 5);
    EXPECT_EQ(staff_management_state().selected, 0);

    staff_select_next();
    posted.clear();
    const UiRect& view = WINDOW_LAYOUT_HIGH.rects[UI_RECT_SM_VIEW];
    GaScreen& screen = ga_screen();
    screen.pointer_x = screen.last_release_x = view.x1 + 10;
    screen.pointer_y = screen.last_release_y = view.y1 + 10;
    screen.release_left = 1;
    staff_management_screen();
    EXPECT_EQ(staff_management_state().step, STAFF_TO_MEMBER);
    EXPECT_EQ(staff_management_state().pending, 5) << "the member the view went to";
    staff_management_screen();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], (PostedCommand{CMD_SHOW_STAFF, 0, 5}));
    // The screen's next opening comes back to him in his category.
    staff_management_state().step = STAFF_SETUP;
    open();
    EXPECT_EQ(staff_management_state().category, STAFF_RECEPTIONISTS);
    EXPECT_EQ(staff_management_state().selected, 5);
    EXPECT_EQ(staff_management_state().pending, 0);
}

// The screen is a 640 x 480 picture whichever resolution the game runs at:
// the member's face shows in its frame there, from a small game as well,
// whose own game area covers only a corner of the picture.
TEST_F(StaffScreenTest, TheMembersFaceShowsAtItsPlaceFromAGameOfEitherResolution)
{
    for (const bool small_game : {false, true}) {
        if (small_game) {
            use_low_resolution();
            GaScreen& g = ga_screen();
            g.screen_width = g.buffer_width = 640; // the panel's own mode
            g.screen_height = g.buffer_height = 480;
        }
        staff_management_state_reset();
        staff(5, 1);
        open();
        staff_select_next();
        ASSERT_EQ(staff_management_state().selected, 5);
        clear_screen();
        staff_management_screen();
        const UiRect& face = ui_rect(UI_RECT_SM_FACE);
        EXPECT_EQ(pixel(face.x1, face.y2), FACE_FRAME_COLOUR) << (small_game ? "320 x 200" : "640 x 480");
    }
}

// The screen's hotspot list, as the layout data lays it out: the rows of
// one provider, in order.
std::vector<const Hotspot*> staff_rows_of(TooltipProvider provider)
{
    std::vector<const Hotspot*> rows;
    const Hotspot* table = hotspot_table();
    for (int i = tooltip_state().list_start[HOTSPOT_SCREEN_STAFF_MANAGEMENT]; table[i].x1 >= 0; ++i)
        if (table[i].provider == provider)
            rows.push_back(&table[i]);
    return rows;
}

std::string tip_of(const Hotspot* row)
{
    set_tooltip_text("");
    row->provider(row);
    return tooltip_state().text;
}

TEST_F(StaffScreenTest, TheTooltipsFollowTheFilledRowsTheCategoryAndTheTraining)
{
    std::vector<std::string> texts(240, "-");
    for (int i = 0; i < 240; ++i)
        texts[static_cast<size_t>(i)] = "t" + std::to_string(i);
    texts[230] = "surgery %d%%";
    texts[231] = "psychiatry %d%%";
    texts[232] = "research %d%%";
    set_texts({{31, texts}});
    const uint16_t goals[3] = {200, 0, 50};
    for (int i = 0; i < 3; ++i)
        level_tables().gbv.TrainingValue[i] = goals[i];

    const std::vector<const Hotspot*> columns = staff_rows_of(staff_row_tip);
    const std::vector<const Hotspot*> doctor = staff_rows_of(staff_doctor_tip);
    const std::vector<const Hotspot*> skills = staff_rows_of(staff_skill_tip);
    ASSERT_EQ(columns.size(), 4u);
    ASSERT_EQ(doctor.size(), 1u);
    ASSERT_EQ(skills.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(skills[static_cast<size_t>(i)]->argument, i);

    Thing& a = staff(5, 1);
    a.staff.qualifications = 0x10 | 0x20; // a surgeon
    a.staff.training[1] = 30;             // psychiatry: the level sets no goal
    a.staff.training[2] = 80;             // research: past its goal of 50
    Thing& b = staff(6, 1);
    b.staff.training[0] = 50; // a quarter of surgery's 200
    open();
    staff_management_screen();
    StaffManagementState& s = staff_management_state();
    ASSERT_EQ(s.rows_shown, 2);

    // The columns speak over the two filled rows only.
    const UiRect& rows = WINDOW_LAYOUT_HIGH.rects[UI_RECT_SM_ROWS];
    const int row_height = (rows.y2 - rows.y1 + 1) / STAFF_ROWS;
    for (const Hotspot* column : columns) {
        point(column->x1 + 1, rows.y1 + row_height + 1);
        EXPECT_EQ(tip_of(column), "t" + std::to_string(column->text));
        point(column->x1 + 1, rows.y1 + 2 * row_height + 1);
        EXPECT_EQ(tip_of(column), "");
    }
    // The marks of the doctors' ranks and skills.
    staff_select_next();
    ASSERT_EQ(s.selected, 5);
    EXPECT_EQ(tip_of(doctor[0]), "t" + std::to_string(doctor[0]->text));
    EXPECT_EQ(tip_of(skills[0]), "t" + std::to_string(skills[0]->text)) << "he has the skill";
    EXPECT_EQ(tip_of(skills[1]), "psychiatry 0%") << "no goal: no progress";
    EXPECT_EQ(tip_of(skills[2]), "research 100%") << "never past the whole";
    staff_select_next();
    ASSERT_EQ(s.selected, 6);
    EXPECT_EQ(tip_of(skills[0]), "surgery 25%");
    EXPECT_EQ(tip_of(skills[1]), "") << "neither the skill nor training";
    // Nurses have no ranks or skills to explain.
    staff(7, 0).staff.training[0] = 50;
    staff_set_category(STAFF_NURSES);
    staff_select_next();
    ASSERT_EQ(s.selected, 7);
    EXPECT_EQ(tip_of(doctor[0]), "");
    EXPECT_EQ(tip_of(skills[0]), "");
}

TEST_F(StaffScreenTest, TheArrowKeysStepThroughTheCategoriesWithinTheirEnds)
{
    open();
    StaffManagementState& s = staff_management_state();
    uint8_t& key = ga_keyboard_state().key_state.last_scan_code;
    const struct {
        uint8_t key, category;
    } steps[] = {{75, STAFF_DOCTORS},       {77, STAFF_NURSES},        {77, STAFF_HANDYMEN},
                 {77, STAFF_RECEPTIONISTS}, {77, STAFF_RECEPTIONISTS}, {75, STAFF_HANDYMEN}};
    for (const auto& st : steps) {
        key = st.key;
        staff_management_screen();
        EXPECT_EQ(s.category, st.category) << int(st.key);
    }
}

// The category buttons from left to right choose the kinds in the order
// the hire window lists them and the arrow keys step through them.
TEST_F(StaffScreenTest, TheCategoryButtonsLieInTheHireWindowsOrder)
{
    open();
    const ClickRegion* list = click_list(CLICK_LIST_STAFF);
    ASSERT_NE(list, nullptr);
    std::vector<std::pair<int, uint8_t>> chosen; // x of the button, kind chosen
    for (int i = 0; i < 4; ++i) {
        click(list, i, staff_management_screen);
        chosen.emplace_back(list[i].x, staff_management_state().category);
    }
    std::sort(chosen.begin(), chosen.end());
    const uint8_t order[4] = {STAFF_DOCTORS, STAFF_NURSES, STAFF_HANDYMEN, STAFF_RECEPTIONISTS};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(chosen[static_cast<size_t>(i)].second, order[i]) << "button " << i << " from the left";
}

} // namespace
