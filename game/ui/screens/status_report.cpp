/*
 * Draws and runs the status report screen: a spinning pie of the shown hospitals' market shares
 * with the viewed one's slice lifted, their names placed clear of the pie and of each other, the
 * viewed hospital's goal columns, and a comment on the patients' mood. status_report_step is
 * called each frame and moves the state through setup, running and leaving. While running it
 * hit-tests the buttons, keeps the viewed player valid, advances the spin and lift, then measures
 * the figures on copies and redraws everything. Clicks change the viewed player or close the
 * screen, and the two tooltip providers share the button and column arithmetic with the drawing
 * code.
 */
#include "game/ui/screens/status_report.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/core/command_codes.h"
#include "game/core/rodadezi.h"
#include "game/core/session.h"
#include "game/core/sine_table.h"
#include "game/sim/census.h"
#include "game/sim/level_tables.h"
#include "game/sim/money.h"
#include "game/sim/outcome.h"
#include "game/ui/click_regions.h"
#include "game/ui/panels.h"
#include "game/ui/string_lists.h"
#include "game/ui/text_format.h"
#include "game/ui/tooltips.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_rects.h"
#include "game/ui/window_system.h"
#include "game/ui/window_tables.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "library/boxes.h"
#include "library/lines.h"
#include "library/screen.h"
#include "library/text.h"

// One state shared by the step, the click callback and the tooltips, created on first use.
StatusReportState& status_report_state()
{
    static StatusReportState state;
    return state;
}

// Replaces every field with a freshly value-initialised state, so the next opening starts from its
// defaults.
void status_report_state_reset() { status_report_state() = StatusReportState{}; }

namespace {

constexpr int TEXT_SECTION = 59;
constexpr int GOALS_SECTION = 63;
constexpr int TITLE_TEXT = 0;
constexpr int VERY_UNHAPPY_TEXT = 1;
constexpr int UNHAPPY_TEXT = 2;
constexpr int THIRSTY_TEXT = 3;
constexpr int TOO_WARM_TEXT = 4;
constexpr int TOO_COLD_TEXT = 5;
constexpr int SHARE_TEXT = 6;
constexpr int GOALS_TEXT = 7;
constexpr int FONT_SMALL = 36;
constexpr int FONT_VIEWED = 37;
constexpr int FONT_LARGE = 38;
constexpr int GAME_FONT = 1;
// Average refreshment below 30 adds the thirsty remark; warmth above 80 or below 20 adds the too
// warm or too cold remark.
constexpr int THIRSTY_BELOW = 30;
constexpr int WARM_ABOVE = 80;
constexpr int COLD_BELOW = 20;
// Averages are capped at 100, which is also the marker's widest offset in pixels on its scale.
constexpr int AVERAGE_MOST = 100;
// The control block counts years from 0, so year 5 shows as 2005.
constexpr int FIRST_YEAR = 2000;
constexpr int FADE = 1;
// Index of the close button in the click list; the player buttons take indices 0..3 before it.
constexpr int CLOSE_REGION = 4;
// Goal codes run 0..6; Figures::current is indexed by code, and entry 0 stays 0.
constexpr int GOAL_CODES = 7;
// Column k stands at x 269 + 30k; its body and top rows climb from y 237 and 236, at most 50 rows
// high.
constexpr int COLUMN_X = 269;
constexpr int COLUMN_STEP = 30;
constexpr int COLUMN_BODY_Y = 237;
constexpr int COLUMN_TOP_Y = 236;
constexpr int COLUMN_HEIGHT = 50;
constexpr int ICON_X = 262;
constexpr int ICON_Y = 243;
constexpr int COMMENT_X = 245;
constexpr int COMMENT_Y = 300;
// Pie centre (506, 120), radii 64 by 30, slab 20 pixels thick; the margin widens the disc for the
// label test.
constexpr int PIE_X = 506;
constexpr int PIE_Y = 120;
constexpr int PIE_RX = 64;
constexpr int PIE_RY = 30;
constexpr int PIE_THICKNESS = 20;
constexpr int PIE_MARGIN = 4;
constexpr int LEADER_LEAST = 3;    // a name this near its point needs no line
constexpr int SMALL_PATIENTS = 10; // percentages count from 11 patients

// Indexed by button number, not player: buttons are numbered over the shown hospitals only.
constexpr int PLAYER_RECTS[MAX_PLAYERS] = {UI_RECT_REP_PLAYER_0, UI_RECT_REP_PLAYER_1, UI_RECT_REP_PLAYER_2,
                                           UI_RECT_REP_PLAYER_3};
constexpr int SCALE_RECTS[3] = {UI_RECT_REP_HAPPINESS, UI_RECT_REP_REFRESHMENT, UI_RECT_REP_WARMTH};
// Each hospital's colour in the pie, as red, green and blue (0..63).
constexpr uint8_t PIE_COLOURS[MAX_PLAYERS][3] = {{10, 30, 60}, {60, 20, 16}, {16, 52, 20}, {60, 50, 10}};

// Every rect comes from the high-resolution layout, matching the PANEL_MODE_HIGH entry in the
// step.
const UiRect& rect(int r) { return WINDOW_LAYOUT_HIGH.rects[r]; }

// Double modulo brings negative angles into 0..PIE_TURN-1, e.g. -1 becomes PIE_TURN-1.
int wrap_angle(int32_t a) { return static_cast<int>(((a % PIE_TURN) + PIE_TURN) % PIE_TURN); }

// The figures the report shows of a hospital; the simulation's own records
// stay as they were (the report is one machine's own).
struct Figures {
    int32_t share;
    StatusGoal goals[STATUS_GOAL_COLUMNS];
    int goal_count;
    int32_t current[GOAL_CODES];
};

// The hospital's value, win progress and criteria measured afresh, on a
// copy: measuring writes the hospital's record, the criteria rows and the
// census's averages, which every machine keeps alike and a replay checks.
Figures measure(int player)
{
    // With no record, the zeroed figures give share 0 and no goal columns.
    Figures f{};
    Rodadezi* h = rodadezi_record(player);
    if (!h)
        return f;
    LevelTables& tables = level_tables();
    // Snapshots of everything the measuring calls below overwrite, restored before returning.
    const Rodadezi saved = *h;
    CriteriaRow win[CRITERIA_ROWS];
    CriteriaRow lose[CRITERIA_ROWS];
    std::memcpy(win, tables.win_criteria, sizeof win);
    std::memcpy(lose, tables.lose_criteria, sizeof lose);
    const CensusStats census = census_stats();
    const CriteriaResults results = criteria_results();

    compute_rodadezi_value(player);
    win_progress_percent(player);
    evaluate_criteria(WINNING_ROWS, player);
    // Only the local player's group comes from this fresh evaluation. Other players, or a group of
    // 0, fall back to the best group saved before measuring.
    const int group = is_local_player(player) ? criteria_results().best_group : 0;
    f.goal_count = status_goal_columns(f.goals, group ? group : results.best_group);
    // Read before the record is restored, since the fresh share exists only in the measured
    // record.
    f.share = h->market_share;
    for (int code = 1; code < GOAL_CODES; ++code)
        f.current[code] = status_goal_figure(player, code);

    *h = saved;
    std::memcpy(tables.win_criteria, win, sizeof win);
    std::memcpy(tables.lose_criteria, lose, sizeof lose);
    census_stats() = census;
    criteria_results() = results;
    return f;
}

// Whether the box (inclusive corners) touches the ground a slice can
// cover: its whole disc around its centre pushed out by its lift, with the
// slab's side below it and a few pixels' margin for outlines and rounding.
bool box_over_slice(const UiRect& b, const UiPieSlice& slice)
{
    // A slice crossing angle 0 has end below start. E.g. start PIE_TURN-10 and end 20 give end
    // PIE_TURN+20, mid PIE_TURN+5, wrapped to 5.
    const int32_t end = slice.end < slice.start ? slice.end + PIE_TURN : slice.end;
    const int mid = wrap_angle((slice.start + end) / 2);
    const int64_t cosine = sine_table()[mid + SINE_COSINE_OFFSET], sine = sine_table()[mid];
    // The centre moves along the slice's middle angle by its lift. Cosine times lift is shifted
    // down 24 bits, and y is subtracted because screen y grows downward.
    const int64_t cx = PIE_X + ((PIE_RX * cosine * slice.lift) >> 24);
    const int64_t cy = PIE_Y - ((PIE_RY * sine * slice.lift) >> 24);
    constexpr int64_t ax = PIE_RX + PIE_MARGIN, ay = PIE_RY + PIE_MARGIN;
    // The box raised by up to the thickness meets the disc when its point
    // nearest the centre does.
    const int64_t dx = std::clamp<int64_t>(cx, b.x1, b.x2) - cx;
    // Letting the box reach up to 20 pixels higher is the same as extending the disc down by the
    // slab's side.
    const int64_t dy = std::clamp<int64_t>(cy, b.y1 - PIE_THICKNESS, b.y2) - cy;
    // The ellipse test (dx/ax)² + (dy/ay)² ≤ 1 is multiplied through by ax²·ay² so it stays in
    // integers.
    return dx * dx * ay * ay + dy * dy * ax * ax <= ax * ax * ay * ay;
}

bool boxes_meet(const UiRect& a, const UiRect& b)
{
    // Inclusive corners: boxes that only share an edge row or column count as meeting.
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

// The plates and headings a name must leave readable: the title, the
// hospitals' buttons, the share's heading, and the goals' heading with the
// columns' floor below it down to the badges.
constexpr int GOALS_FLOOR_BOTTOM = 267;

// Returns true when the box meets the title, the share heading, any of the four player buttons, or
// the goals heading stretched down to y 267.
bool box_over_plate(const UiRect& b)
{
    for (const int r : {UI_RECT_REP_TITLE, UI_RECT_REP_SHARE, UI_RECT_REP_PLAYER_0, UI_RECT_REP_PLAYER_1,
                        UI_RECT_REP_PLAYER_2, UI_RECT_REP_PLAYER_3})
        if (boxes_meet(b, rect(r)))
            return true;
    UiRect goals = rect(UI_RECT_REP_GOALS);
    goals.y2 = GOALS_FLOOR_BOTTOM;
    return boxes_meet(b, goals);
}

// Where a hospital's name of the size given goes: at its slice's label
// point, running right of it on the right side and ending at it on the
// left, moved in to lie whole on the screen. A name that lies there over
// the pie, over a name placed before or over a plate goes to the nearest
// row where it lies clear (the way away from the pie's middle first on a
// tie), a name on the left also as far left as it needs.
UiRect place_label(const UiPieSlice& slice, int width, int height, const UiPieSlice* slices, int count,
                   const UiRect* placed, int placed_count)
{
    const int screen_w = ga_screen().screen_width, screen_h = ga_screen().screen_height;
    // Right-side names start at the point and left-side names end at it; x0 then keeps the whole
    // width on screen.
    const int at = slice.label_right ? slice.label_x : slice.label_x - width;
    const int x0 = std::clamp(at, 0, std::max(0, screen_w - width));
    const auto box_at = [&](int x, int y) {
        return UiRect{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + width - 1),
                      static_cast<int16_t>(y + height - 1)};
    };
    // A candidate box is rejected if it meets a plate, any slice's disc (its own included), or a
    // name already placed.
    const auto clear = [&](const UiRect& b) {
        if (box_over_plate(b))
            return false;
        for (int k = 0; k < count; ++k)
            if (box_over_slice(b, slices[k]))
                return false;
        for (int k = 0; k < placed_count; ++k)
            if (boxes_meet(b, placed[k]))
                return false;
        return true;
    };
    // Rows are tried outward by distance d, away from the pie's middle first. E.g. label_y 100
    // (above 120) tries 100, 99, 101, 98, 102 and so on.
    const int away = slice.label_y < PIE_Y ? -1 : 1;
    for (int d = 0; d < 2 * screen_h; ++d) {
        for (const int way : {away, -away}) {
            const int y = slice.label_y + way * d;
            if (y < 0 || y + height > screen_h)
                continue;
            // Right-side names are tried only at x0. Left-side names slide left one pixel at a
            // time down to 0.
            for (int x = x0; x >= (slice.label_right ? x0 : 0); --x)
                if (clear(box_at(x, y)))
                    return box_at(x, y);
            // At distance 0 both directions give the same row, so it is tried once.
            if (d == 0)
                break;
        }
    }
    // When no clear spot exists in any row, the name stays at its point, clamped onto the screen.
    return box_at(x0, std::clamp(slice.label_y, 0, std::max(0, screen_h - height)));
}

void draw_pie(const StatusReportState& s, const bool shown[MAX_PLAYERS])
{
    // Hospitals without a record count as share 0.
    uint16_t shares[MAX_PLAYERS] = {};
    for (int p = 0; p < MAX_PLAYERS; ++p)
        if (const Rodadezi* h = rodadezi_record(p))
            shares[p] = h->market_share;
    const PieAngles a = status_pie_angles(shares, shown);
    // Slices are packed over the shown hospitals only; players[i] maps slice i back to its
    // hospital.
    UiPieSlice slices[MAX_PLAYERS];
    int players[MAX_PLAYERS];
    int count = 0;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!shown[p])
            continue;
        UiPieSlice& slice = slices[count];
        slice = UiPieSlice{};
        // Adding the spin turns the whole pie each frame without recomputing the shares' angles.
        slice.start = wrap_angle(a.start[p] + s.turn);
        slice.end = wrap_angle(a.end[p] + s.turn);
        slice.lift = s.lift[p];
        const uint8_t* c = PIE_COLOURS[p];
        slice.top = ui_hooks().nearest_colour(c[0], c[1], c[2]);
        // The slab's side is the top colour at two thirds, e.g. {60, 20, 16} becomes {40, 13, 10}.
        slice.side = ui_hooks().nearest_colour(c[0] * 2 / 3, c[1] * 2 / 3, c[2] * 2 / 3);
        slice.outline = ui_hooks().nearest_colour(0, 0, 0);
        players[count++] = p;
    }
    ui_hooks().draw_pie_chart(PIE_X, PIE_Y, PIE_RX, PIE_RY, PIE_THICKNESS, count, slices);
    StatusReportState& state = status_report_state();
    ui_hooks().select_font(FONT_LARGE);
    char names[MAX_PLAYERS][sizeof Rodadezi::name];
    for (int i = 0; i < count; ++i) {
        const int p = players[i];
        // Label points are read back from the slices after the chart is drawn and kept per
        // hospital in the shared state, as are the final boxes below.
        state.label_x[p] = slices[i].label_x;
        state.label_y[p] = slices[i].label_y;
        const Rodadezi* h = rodadezi_record(p);
        std::snprintf(names[i], sizeof names[i], "%s", h ? h->name : "");
    }
    // The names whose points lie farthest above or below the middle are
    // placed first: the rows over and under the pie are theirs, and a name
    // beside the middle goes whichever way is free.
    int order[MAX_PLAYERS];
    for (int i = 0; i < count; ++i)
        order[i] = i;
    // A stable sort keeps player order among names equally far from the middle.
    std::stable_sort(order, order + count, [&](int first, int second) {
        return std::abs(slices[first].label_y - PIE_Y) > std::abs(slices[second].label_y - PIE_Y);
    });
    UiRect boxes[MAX_PLAYERS];
    UiRect placed[MAX_PLAYERS];
    for (int n = 0; n < count; ++n) {
        const int i = order[n];
        // placed holds the n names already set, so each later name avoids all earlier ones.
        boxes[i] =
            place_label(slices[i], GaTextStringWidth(names[i]), GaTextStringHeight(names[i]), slices, count, placed, n);
        placed[n] = boxes[i];
        state.label_box[players[i]] = boxes[i];
    }
    // A name moved away from its slice's point gets a line from the point
    // to it; the lines go first, so that none crosses a name.
    GaScreenSetGraphicsWindow(0, 0, ga_screen().screen_width, ga_screen().screen_height);
    for (int i = 0; i < count; ++i) {
        const UiRect& box = boxes[i];
        const int to_x = std::clamp(slices[i].label_x, static_cast<int>(box.x1), static_cast<int>(box.x2));
        const int to_y = std::clamp(slices[i].label_y, static_cast<int>(box.y1), static_cast<int>(box.y2));
        // Manhattan distance from the point to the box's nearest point. E.g. point (400, 90) and a
        // box spanning x 410..470 that contains y 90 give 10, which is over 3, so a line is drawn.
        if (std::abs(to_x - slices[i].label_x) + std::abs(to_y - slices[i].label_y) > LEADER_LEAST)
            GaDrawLine(slices[i].label_x, slices[i].label_y, to_x, to_y, slices[i].outline);
    }
    for (int i = 0; i < count; ++i)
        draw_text_in(names[i], FONT_LARGE, TEXT_OWN_COLOURS, boxes[i].x1, boxes[i].y1, screen_rect(),
                     GA_DRAW_TEXT_LEFT);
}

void draw_goal_columns(const Figures& f)
{
    const UiRect whole = screen_rect();
    for (int k = 0; k < f.goal_count; ++k) {
        const StatusGoal& g = f.goals[k];
        const int body = g.losing ? STATUS_SPRITE_LOSE_BODY : STATUS_SPRITE_WIN_BODY;
        const int top = g.losing ? STATUS_SPRITE_LOSE_TOP : STATUS_SPRITE_WIN_TOP;
        const int x = COLUMN_X + COLUMN_STEP * k;
        // A column rises one row per 2 % of progress, capped at 50 rows. Progress 30 draws rows
        // 0..15, and each later top sprite covers the one drawn below it.
        for (int d = 0; d < COLUMN_HEIGHT && d <= g.progress / 2; ++d) {
            draw_sprite_clipped(panel_sheet_sprite(body), x, COLUMN_BODY_Y - d, whole);
            draw_sprite_clipped(panel_sheet_sprite(top), x, COLUMN_TOP_Y - d, whole);
        }
        draw_sprite_clipped(panel_sheet_sprite(STATUS_SPRITE_FIRST_ICON + g.code), ICON_X + COLUMN_STEP * k, ICON_Y,
                            whole);
    }
}

void draw_mood()
{
    const CensusStats& c = census_stats();
    // One fewer than the census count is passed, and the comment needs more than one, so at least
    // 3 patients are needed for any marker or text.
    const int patients = c.patients > 0 ? c.patients - 1 : 0;
    char text[256];
    int averages[3] = {};
    if (!status_mood_comment(text, sizeof text, patients, c.patient_happiness, c.patient_refreshment, c.patient_warmth,
                             averages))
        return;
    const UiRect whole = screen_rect();
    for (int i = 0; i < 3; ++i) {
        const UiRect& scale = rect(SCALE_RECTS[i]);
        // Each average (0..100) is a pixel offset of its marker from the scale's left edge.
        draw_sprite_clipped(panel_sheet_sprite(STATUS_SPRITE_MARKER), scale.x1 + averages[i], scale.y1, whole);
    }
    draw_sprite_clipped(panel_sheet_sprite(STATUS_SPRITE_COMMENT), COMMENT_X, COMMENT_Y, whole);
    const UiRect& window = rect(UI_RECT_REP_COMMENT);
    draw_text_in(text, FONT_SMALL, TEXT_OWN_COLOURS, window.x1, window.y1, window, GA_DRAW_TEXT_LEFT);
}

void draw_report(const StatusReportState& s, const bool shown[MAX_PLAYERS], const Figures& f)
{
    GaScreen& screen = ga_screen();
    GaScreenSetGraphicsWindow(0, 0, screen.screen_width, screen.screen_height);
    // The panel background is copied over the whole work buffer each frame, so nothing drawn in
    // the last frame stays.
    GaBufferCopyRows(panel_background(), screen.work_buffer, screen.screen_height);
    char text[128];
    const ControlBlock* cb = control_block();
    // %4.4d pads the year to four digits.
    std::snprintf(text, sizeof text, "%s %4.4d", ui_text(TEXT_SECTION, TITLE_TEXT), (cb ? cb->year : 0) + FIRST_YEAR);
    const UiRect& title = rect(UI_RECT_REP_TITLE);
    draw_text_in(text, FONT_SMALL, TEXT_OWN_COLOURS, title.x1, title.y1, title, GA_DRAW_TEXT_CENTRE);

    const ClickRegion* list = click_list(CLICK_LIST_STATUS_REPORT);
    // -1 unless the left button is held over a region, in which case that region's pressed sprite
    // is drawn below.
    const int held = screen.held_left ? click_region_at(list, screen.pointer_x, screen.pointer_y) : -1;
    int button = 0;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!shown[p])
            continue;
        const Rodadezi* h = rodadezi_record(p);
        if (held == button)
            draw_pressed_region(list, button);
        const UiRect& r = rect(PLAYER_RECTS[button]);
        std::snprintf(text, sizeof text, "%s", h ? h->name : "");
        // The viewed hospital's name is set in its own font to mark which one the figures
        // describe.
        draw_text_in(text, p == s.viewed ? FONT_VIEWED : FONT_SMALL, TEXT_OWN_COLOURS, r.x1 + 4, r.y1 + 4, r,
                     GA_DRAW_TEXT_LEFT);
        ++button;
    }
    if (held == CLOSE_REGION)
        draw_pressed_region(list, CLOSE_REGION);

    draw_mood();

    char label[64];
    std::snprintf(label, sizeof label, "%s", ui_text(TEXT_SECTION, SHARE_TEXT));
    // The share heading is uppercased in a copy; casting to unsigned char keeps toupper defined
    // for bytes above 127.
    for (char* c = label; *c; ++c)
        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    std::snprintf(text, sizeof text, "%s (%d%%)", label, static_cast<int>(f.share));
    const UiRect& share = rect(UI_RECT_REP_SHARE);
    draw_text_in(text, FONT_LARGE, TEXT_OWN_COLOURS, share.x1, share.y1, share, GA_DRAW_TEXT_CENTRE);
    const UiRect& goals = rect(UI_RECT_REP_GOALS);
    draw_text_in(ui_text(TEXT_SECTION, GOALS_TEXT), FONT_LARGE, TEXT_OWN_COLOURS, goals.x1, goals.y1, goals,
                 GA_DRAW_TEXT_CENTRE);
    draw_goal_columns(f);
    // The pie and its names go last, so they lie over the panels drawn before.
    draw_pie(s, shown);
}

// The player behind player button `button`: the n-th shown one.
int player_of_button(int button)
{
    bool shown[MAX_PLAYERS];
    status_shown_players(shown);
    // Counts down over the shown hospitals. E.g. shown {yes, no, yes, yes}: button 1 gives player
    // 2, button 3 gives -1.
    for (int p = 0; p < MAX_PLAYERS; ++p)
        if (shown[p] && button-- == 0)
            return p;
    return -1;
}

} // namespace

void status_shown_players(bool shown[MAX_PLAYERS])
{
    const bool network = is_network_game();
    // Outside a network game all four hospitals are shown; in one, only active seats are.
    for (int p = 0; p < MAX_PLAYERS; ++p)
        shown[p] = network ? session_state().players[p].active != 0 : true;
}

int status_viewed_player(int viewed)
{
    bool shown[MAX_PLAYERS];
    status_shown_players(shown);
    // A viewed player out of range or no longer shown falls back to the local player.
    return viewed >= 0 && viewed < MAX_PLAYERS && shown[viewed] ? viewed : local_player();
}

PieAngles status_pie_angles(const uint16_t shares[MAX_PLAYERS], const bool shown[MAX_PLAYERS])
{
    PieAngles a{};
    int n = 0;
    int32_t sum = 0;
    for (int p = 0; p < MAX_PLAYERS; ++p)
        if (shown[p]) {
            ++n;
            sum += shares[p];
        }
    if (n == 0)
        return a;
    int32_t at = 0;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!shown[p])
            continue;
        // With every share 0, each shown hospital gets an equal 100/n percent, e.g. 33 each for
        // three.
        const int32_t percent = sum > 0 ? shares[p] : 100 / n;
        // Slices follow one another from angle 0 in player order; hidden hospitals keep start and
        // end 0.
        a.start[p] = at;
        // A share of 100 % or more ends a sliver before its start, so the slice does not collapse
        // to start equal to end.
        a.end[p] = percent >= 100 ? wrap_angle(at - STATUS_PIE_SLIVER) : wrap_angle(at + percent * PIE_TURN / 100);
        at = a.end[p];
    }
    return a;
}

void status_lift_step(int viewed)
{
    StatusReportState& s = status_report_state();
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        // Called once a frame: the viewed slice rises by a step until it reaches the most, and the
        // others sink by a step while above 0.
        if (p == viewed) {
            if (s.lift[p] < STATUS_LIFT_MOST)
                s.lift[p] += STATUS_LIFT_STEP;
        } else if (s.lift[p] > 0) {
            s.lift[p] -= STATUS_LIFT_STEP;
        }
    }
}

bool status_mood_comment(char* out, int size, int patients, int happiness_sum, int refreshment_sum, int warmth_sum,
                         int averages[3])
{
    if (size > 0)
        out[0] = '\0';
    // With one patient or none, the output stays empty and no averages are written.
    if (patients <= 1 || size <= 0)
        return false;
    const int happiness = std::min(happiness_sum / patients, AVERAGE_MOST);
    const int refreshment = std::min(refreshment_sum / patients, AVERAGE_MOST);
    const int warmth = std::min(warmth_sum / patients, AVERAGE_MOST);
    if (averages) {
        averages[0] = happiness;
        averages[1] = refreshment;
        averages[2] = warmth;
    }
    const GlobalValues& gbv = level_tables().gbv;
    int parts[3];
    int count = 0;
    // At most one happiness remark and one warmth remark, so parts never holds more than three.
    if (happiness < gbv.VeryUnhappy)
        parts[count++] = VERY_UNHAPPY_TEXT;
    else if (happiness < gbv.Unhappy)
        parts[count++] = UNHAPPY_TEXT;
    if (refreshment < THIRSTY_BELOW)
        parts[count++] = THIRSTY_TEXT;
    if (warmth > WARM_ABOVE)
        parts[count++] = TOO_WARM_TEXT;
    else if (warmth < COLD_BELOW)
        parts[count++] = TOO_COLD_TEXT;
    size_t length = 0;
    for (int i = 0; i < count; ++i) {
        // Remarks are joined with no separator. length is clamped to size-1, so once the text is
        // full later writes only rewrite the terminator.
        const int written =
            std::snprintf(out + length, static_cast<size_t>(size) - length, "%s", ui_text(TEXT_SECTION, parts[i]));
        length = std::min(length + static_cast<size_t>(std::max(written, 0)), static_cast<size_t>(size) - 1);
    }
    // True even with no remarks, so the markers are drawn over an empty comment.
    return true;
}

int status_goal_columns(StatusGoal out[STATUS_GOAL_COLUMNS], int group)
{
    const LevelTables& t = level_tables();
    int count = 0;
    // Codes are tried in order 0..6 until the columns are full.
    for (int code = 0; code < GOAL_CODES && count < STATUS_GOAL_COLUMNS; ++code) {
        const CriteriaRow* found = nullptr;
        bool losing = false;
        // A losing row with nonzero progress takes the column before any winning row; only the
        // first matching row counts.
        for (const CriteriaRow& r : t.lose_criteria)
            if (r.Criteria == code && r.progress != 0 && !found) {
                found = &r;
                losing = true;
            }
        for (const CriteriaRow& r : t.win_criteria)
            if (!found && r.Criteria == code && group != 0 && r.Group == group)
                found = &r;
        if (found)
            out[count++] = StatusGoal{static_cast<uint16_t>(code), found->progress, losing, found->Value};
    }
    return count;
}

int32_t status_goal_figure(int player, int code)
{
    const Rodadezi* h = rodadezi_record(player);
    if (!h)
        return 0;
    const int64_t patients = h->patients;
    switch (code) {
    case CRITERION_REPUTATION:
        return h->reputation;
    case CRITERION_BALANCE:
        // Computed in 64 bits and clamped, so a large loan cannot overflow the int32 result.
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{h->balance} - h->loan, INT32_MIN, INT32_MAX));
    case CRITERION_DIAGNOSES:
        // Percent of patients, only past 10 patients. E.g. 25 of 200 gives 12, and any count with
        // 10 patients gives 0.
        return patients > SMALL_PATIENTS ? static_cast<int32_t>(int64_t{h->diagnoses} * 100 / patients) : 0;
    case CRITERION_CURES:
        return h->cures;
    case CRITERION_DEATHS:
        return patients > SMALL_PATIENTS ? static_cast<int32_t>(int64_t{h->deaths} * 100 / patients) : 0;
    case CRITERION_VALUE:
        return h->hospital_value;
    default:
        return 0;
    }
}

void status_report_step()
{
    StatusReportState& s = status_report_state();
    GaScreen& screen = ga_screen();
    GaTextSetWindow(0, 0, screen.screen_width, screen.screen_height);
    switch (s.step) {
    case STATUS_SETUP:
        close_game_windows();
        s.viewed = static_cast<uint16_t>(local_player());
        // If the panel screen cannot be entered, the screen goes straight to leaving.
        if (!enter_panel_screen(STATUS_PANEL, FADE, STATUS_TOOL_MODE, 0, PANEL_MODE_HIGH)) {
            s.step = STATUS_LEAVING;
            break;
        }
        s.step = STATUS_RUNNING;
        // Cleared so the release that opened the screen is not seen as a click on it.
        screen.release_left = 0;
        break;
    case STATUS_RUNNING:
        break;
    default:
        // Leaving hands the screen back by command and restores the tooltip and game font that the
        // report changed.
        ui_hooks().post_local_command(CMD_LEAVE_PANEL_SCREEN, 0, 0);
        clear_tooltip();
        ui_hooks().select_font(GAME_FONT);
        return;
    }
    if (s.step == STATUS_RUNNING) {
        // The hit test may run the click callback, so viewed is rechecked right after it.
        window_button_hit_test(click_list(CLICK_LIST_STATUS_REPORT));
        s.viewed = static_cast<uint16_t>(status_viewed_player(s.viewed));
        s.turn = wrap_angle(s.turn + STATUS_PIE_SPIN);
        status_lift_step(s.viewed);
        if (screen.work_buffer && panel_screen_shown()) {
            bool shown[MAX_PLAYERS];
            status_shown_players(shown);
            // Measured afresh every frame on copies, so the figures stay current while the shared
            // records are left as they were.
            const Figures f = measure(s.viewed);
            draw_report(s, shown, f);
            check_hotspot_tooltip(0, 0, HOTSPOT_SCREEN_STATUS_REPORT);
        }
        // Both edges are consumed each running frame so one click is not handled twice.
        screen.press_left = 0;
        screen.release_left = 0;
    }
    // A closing key only acts while running, so setup and leaving are not interrupted.
    if (close_screen_on_key() && s.step == STATUS_RUNNING)
        s.step = STATUS_LEAVING;
}

void status_report_click(int index)
{
    StatusReportState& s = status_report_state();
    if (index == CLOSE_REGION) {
        s.step = STATUS_LEAVING;
        sound_hooks().play_world_sound(Sound::CLOSE);
        return;
    }
    // Indices other than close are player buttons; one beyond the shown hospitals is ignored.
    const int player = player_of_button(index);
    if (player < 0)
        return;
    s.viewed = static_cast<uint16_t>(player);
    sound_hooks().play_world_sound(Sound::CLICK);
}

void status_player_tip(const Hotspot* row)
{
    const int player = row ? player_of_button(row->argument) : -1;
    const Rodadezi* h = player >= 0 ? rodadezi_record(player) : nullptr;
    if (!h)
        return;
    char name[sizeof h->name];
    std::snprintf(name, sizeof name, "%s", h->name);
    char text[128];
    // The prefix is entry row->text of text section 31, followed by the hospital's name.
    std::snprintf(text, sizeof text, "%s %s", ui_text(31, row->text), name);
    set_tooltip_text(text);
}

void status_goal_tip(const Hotspot* row)
{
    (void)row;
    const StatusReportState& s = status_report_state();
    const GaScreen& screen = ga_screen();
    // Column from pointer x, e.g. x 330 gives (330-269)/30 = 2. Left of 269 is rejected first,
    // since the division truncates toward zero and x 250 would give 0.
    const int k = (screen.pointer_x - COLUMN_X) / COLUMN_STEP;
    if (screen.pointer_x < COLUMN_X || k >= STATUS_GOAL_COLUMNS)
        return;
    // Uses the same measured figures as the drawn columns, so the tip matches what is shown.
    const Figures f = measure(status_viewed_player(s.viewed));
    if (k >= f.goal_count)
        return;
    // The tooltip text of each goal code (0: none).
    constexpr int TIP_TEXT[GOAL_CODES] = {-1, 0, 1, 6, 3, 4, 5};
    const StatusGoal& g = f.goals[k];
    if (TIP_TEXT[g.code] < 0)
        return;
    // The goal's target value and the hospital's current figure for that code fill the text's two
    // arguments.
    const FormatArg args[] = {FormatArg::number(g.value), FormatArg::number(f.current[g.code])};
    char text[128];
    format_text(text, sizeof text, ui_text(GOALS_SECTION, TIP_TEXT[g.code]), args);
    set_tooltip_text(text);
}
