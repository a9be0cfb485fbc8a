/*
 * Draws the graphs screen: one line per series of the hospital's books, plotted from the newest
 * point at the plot's right edge back towards the left. Around the plot it draws a legend of
 * toggle buttons, value labels beside the newest points and a time axis. draw_graphs_screen is the
 * per-frame step: set-up enters the panel screen, the running step reads clicks and redraws, and
 * any other step posts the leave command. On each redraw the label list is emptied, each shown
 * line adds its label in order of height, and spread_graph_labels separates them before they are
 * drawn. The scale chooses the months per point and which stored series of the control block is
 * read.
 */
#include "game/ui/screens/graphs_screen.h"

#include <algorithm>
#include <cstdio>

#include "game/core/command_codes.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/ui/click_regions.h"
#include "game/ui/panels.h"
#include "game/ui/string_lists.h"
#include "game/ui/tooltips.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_rects.h"
#include "game/ui/window_tables.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "library/boxes.h"
#include "library/lines.h"
#include "library/screen.h"
#include "library/text.h"

GraphsScreenState& graphs_screen_state()
{
    static GraphsScreenState state;
    return state;
}

void graphs_screen_state_reset()
{
    GraphsScreenState& s = graphs_screen_state();
    s = GraphsScreenState{};
    // Every line starts shown; the rest of the state takes its defaults.
    for (GraphLine& line : s.lines)
        line.shown = 1;
}

namespace {

constexpr int FONT = 11;
constexpr int GAME_FONT = 1;
constexpr int NAMES_SECTION = 6;
constexpr int FIRST_NAME = 3;
constexpr int MONTHS_SECTION = 5;
constexpr int MONTHS = 12;
// The number of ticks counted as one year on the axis labels.
constexpr uint32_t YEAR_TICKS = 18000;
// At the widest scale, the years are labelled in steps of four.
constexpr int YEARS_A_POINT = 4;
constexpr int FADE = 1;
constexpr int SCALE_REGION = 8;
constexpr int CLOSE_REGION = 9;
constexpr int LABEL_GAP = 4;
constexpr int AXIS_TEXT_Y = 10;
constexpr int TICK_TOP = 2;
constexpr int TICK_BOTTOM = 6;
// An upper bound on the label-spreading passes.
constexpr int SPREAD_PASSES = 2000;
constexpr int32_t RANGE_START_MAX = -100000000;
constexpr int32_t RANGE_START_MIN = 100000000;

// The hospital's books' series behind lines 0 to 7: income, expenses,
// staff costs, balance, patients, cures, deaths, reputation.
constexpr int LINE_SERIES[GRAPH_LINES] = {1, 2, 0, 3, 4, 6, 5, 7};
// Each line's colour, as red, green and blue (0..63).
constexpr uint8_t LINE_COLOURS[GRAPH_LINES][3] = {{63, 0, 0},  {63, 23, 23}, {63, 48, 23}, {0, 63, 0},
                                                  {0, 38, 63}, {0, 0, 16},   {53, 31, 63}, {63, 30, 30}};
constexpr int LINE_RECTS[GRAPH_LINES] = {UI_RECT_GR_LINE_0, UI_RECT_GR_LINE_1, UI_RECT_GR_LINE_2, UI_RECT_GR_LINE_3,
                                         UI_RECT_GR_LINE_4, UI_RECT_GR_LINE_5, UI_RECT_GR_LINE_6, UI_RECT_GR_LINE_7};

const UiRect& rect(int r) { return WINDOW_LAYOUT_HIGH.rects[r]; }

uint8_t line_colour(int line)
{
    // The colour's 0..63 components are mapped to the nearest palette entry on every call.
    const uint8_t* c = LINE_COLOURS[line];
    return ui_hooks().nearest_colour(c[0], c[1], c[2]);
}

int font_height()
{
    // The height is at least 1, so a font without a height still gives a usable spacing.
    const int h = GaTextStringHeight("0");
    return h > 0 ? h : 1;
}

// One line: its label entered, its segments drawn from the newest point.
void draw_line(int line, const int32_t values[GRAPH_POINTS], int months, uint32_t ticks, const UiRect& plot)
{
    const GraphsScreenState& s = graphs_screen_state();
    // The newest point sits on the plot's right edge, and each older point lies one step of width
    // / (GRAPH_POINTS - 1) further left.
    const int x = plot.x2;
    const int bottom = plot.y2;
    const int height = plot.y2 - plot.y1;
    const int step = (plot.x2 - plot.x1) / (GRAPH_POINTS - 1);
    const int direction = s.lines[line].direction;
    // The range comes only from the points counted so far, so points not yet reached do not
    // stretch the scale.
    const GraphRange r = graph_range(values, graph_points_counted(months, ticks));
    const int newest = graph_y(values[GRAPH_POINTS - 1], r, bottom, height, direction);
    // The label is raised by half a font height so that its text centres on the newest point.
    add_graph_label(GraphLabel{static_cast<uint8_t>(line), static_cast<int16_t>(newest - font_height() / 2),
                               values[GRAPH_POINTS - 1]});
    const uint8_t colour = line_colour(line);
    int px = x;
    int py = newest;
    // graph_segments_drawn is always one less than graph_points_counted, so only the segments
    // between counted points are drawn.
    const int segments = graph_segments_drawn(months, ticks);
    for (int i = 0; i < segments; ++i) {
        const int k = GRAPH_POINTS - 1 - i;
        // Segment i joins point k to point k - 1; for i = 0, it runs from the right edge to one
        // step left of it.
        const int nx = x - (GRAPH_POINTS - k) * step;
        const int ny = graph_y(values[k - 1], r, bottom, height, direction);
        GaDrawLine(px, py, nx, ny, colour);
        // Each segment is drawn twice, a pixel apart, for a line two pixels wide.
        GaDrawLine(px + 1, py, nx + 1, ny, colour);
        px = nx;
        py = ny;
    }
}

void draw_axis(int months, uint32_t ticks, const UiRect& plot)
{
    const GraphsScreenState& s = graphs_screen_state();
    const int step = (plot.x2 - plot.x1) / (GRAPH_POINTS - 1);
    const uint8_t black = ui_hooks().nearest_colour(0, 0, 0);
    const ControlBlock* cb = control_block();
    const int month = cb ? cb->month % MONTHS : 0;
    const int years = static_cast<int>(ticks / YEAR_TICKS);
    const UiRect whole = screen_rect();
    char text[32];
    // A mark is drawn for point i only while i points' worth of months, at GRAPH_MONTH_TICKS each,
    // lies before the current tick, so the axis grows as the game goes on.
    for (int i = 0; i < GRAPH_POINTS && int64_t{months} * i * GRAPH_MONTH_TICKS < ticks; ++i) {
        const int x = plot.x2 - i * step;
        if (s.scale == 0)
            std::snprintf(text, sizeof text, "%.3s", ui_text(MONTHS_SECTION, ((month - i) % MONTHS + MONTHS) % MONTHS));
        else if (s.scale == 1)
            std::snprintf(text, sizeof text, "%d", years - i);
        else
            std::snprintf(text, sizeof text, "%d", years / YEARS_A_POINT * YEARS_A_POINT - YEARS_A_POINT * i);
        const int w = GaTextStringWidth(text);
        // Each label is centred about x + 2, below the tick mark drawn under the plot.
        draw_text_in(text, FONT, black, x + 2 - w / 2, plot.y2 + AXIS_TEXT_Y, whole, GA_DRAW_TEXT_LEFT);
        GaDrawLine(x, plot.y2 + TICK_TOP, x, plot.y2 + TICK_BOTTOM, black);
    }
}

void draw_screen()
{
    GraphsScreenState& s = graphs_screen_state();
    GaScreen& screen = ga_screen();
    GaScreenSetGraphicsWindow(0, 0, screen.screen_width, screen.screen_height);
    // Each frame starts from a copy of the panel background, so nothing from the last frame
    // remains.
    GaBufferCopyRows(panel_background(), screen.work_buffer, screen.screen_height);
    check_hotspot_tooltip(0, 0, HOTSPOT_SCREEN_GRAPHS);
    ui_hooks().select_font(FONT);
    const UiRect whole = screen_rect();
    for (int i = 0; i < GRAPH_LINES; ++i) {
        const UiRect& r = rect(LINE_RECTS[i]);
        // A hidden line's legend button gets the off sprite, and its name is drawn in the line's
        // colour either way.
        if (!s.lines[i].shown)
            draw_sprite_clipped(panel_sheet_sprite(GRAPHS_SPRITE_LINE_OFF), r.x1, r.y1, whole);
        draw_text_in(ui_text(NAMES_SECTION, FIRST_NAME + i), FONT, line_colour(i), r.x1, r.y1 + 8, r,
                     GA_DRAW_TEXT_CENTRE);
    }
    const ClickRegion* list = click_list(CLICK_LIST_GRAPHS);
    // While either button is held, the region under the pointer is drawn pressed.
    if (screen.held_left || screen.held_right)
        draw_pressed_region(list, click_region_at(list, screen.pointer_x, screen.pointer_y));
    const ControlBlock* cb = control_block();
    // Without a control block, only the legend is drawn.
    if (!cb)
        return;
    const UiRect& plot = rect(UI_RECT_GR_PLOT);
    const int months = graph_months_per_point(s.scale);
    const uint32_t ticks = game_clock().tick;
    // The labels are rebuilt from empty on every frame.
    s.label_count = 0;
    GaScreenSetGraphicsWindow(0, 0, screen.screen_width, screen.screen_height);
    for (int line = 0; line < GRAPH_LINES; ++line) {
        if (!s.lines[line].shown)
            continue;
        int32_t values[GRAPH_POINTS];
        for (int k = 0; k < GRAPH_POINTS; ++k)
            values[k] = cb->graphs[LINE_SERIES[line]][s.scale][k];
        draw_line(line, values, months, ticks, plot);
    }
    // The labels are spread only after every shown line has added its own, since spreading
    // compares neighbours.
    spread_graph_labels(font_height(), plot.y2, plot.y2 - plot.y1);
    char text[64];
    for (int i = 0; i < s.label_count; ++i) {
        const GraphLabel& l = s.labels[i];
        // Each label reads name:value and is drawn left-aligned just right of the plot.
        std::snprintf(text, sizeof text, "%s:%d", ui_text(NAMES_SECTION, FIRST_NAME + l.line),
                      static_cast<int>(l.value));
        draw_text_in(text, FONT, line_colour(l.line), plot.x2 + LABEL_GAP, l.y, whole, GA_DRAW_TEXT_LEFT);
    }
    draw_axis(months, ticks, plot);
}

} // namespace

int graph_months_per_point(int scale)
{
    // The months per point are one, a year and four years; any other scale counts as one.
    constexpr int MONTHS_A_POINT[GRAPH_SCALES] = {1, 12, 48};
    return scale >= 0 && scale < GRAPH_SCALES ? MONTHS_A_POINT[scale] : 1;
}

// A line out of range reads series 0.
int graph_series_of_line(int line) { return line >= 0 && line < GRAPH_LINES ? LINE_SERIES[line] : 0; }

int graph_points_counted(int months, uint32_t ticks)
{
    // The newest point always counts. Point k counts once the ticks exceed months × (16500 −
    // 1500k), and since the threshold grows as k falls, the first point that fails ends the scan.
    // With months 1 and ticks 3000, point 10 counts (1500) but point 9 does not (3000 is not
    // exceeded).
    int counted = 1;
    for (int k = GRAPH_POINTS - 2; k >= 0; --k) {
        if (int64_t{months} * (16500 - 1500 * k) >= int64_t{ticks})
            break;
        ++counted;
    }
    return counted;
}

int graph_segments_drawn(int months, uint32_t ticks)
{
    // Segment k, which reaches back to point k − 1, uses that point's own threshold, because 18000
    // − 1500k equals 16500 − 1500(k − 1). The result is therefore one less than
    // graph_points_counted.
    int drawn = 0;
    for (int k = GRAPH_POINTS - 1; k >= 1; --k) {
        if (int64_t{months} * (18000 - 1500 * k) >= int64_t{ticks})
            break;
        ++drawn;
    }
    return drawn;
}

GraphRange graph_range(const int32_t values[GRAPH_POINTS], int counted)
{
    GraphRange r{RANGE_START_MIN, RANGE_START_MAX, 0};
    // Only the newest counted points are scanned, with the count clamped to 1..GRAPH_POINTS.
    const int first = GRAPH_POINTS - std::clamp(counted, 1, GRAPH_POINTS);
    for (int k = first; k < GRAPH_POINTS; ++k) {
        r.max = std::max(r.max, values[k]);
        r.min = std::min(r.min, values[k]);
    }
    // A flat line gets a range from 0 to twice its value, so it plots at mid-height: 500 gives
    // 0..1000.
    if (r.max == r.min) {
        r.max = static_cast<int32_t>(std::clamp<int64_t>(int64_t{r.max} * 2, INT32_MIN, INT32_MAX));
        r.min = 0;
    }
    r.span = int64_t{r.max} - r.min;
    // A line flat at 0 leaves a zero span, which is set to 1 so that graph_y never divides by
    // zero.
    if (r.span == 0)
        r.span = 1;
    return r;
}

int graph_y(int32_t value, const GraphRange& r, int bottom, int height, int direction)
{
    // With min 0, span 1000, height 200 and bottom 400, the value 250 scales to 50.
    const int64_t scaled = (int64_t{value} - r.min) * height / r.span;
    // Direction 0 puts larger values higher, giving y 350 in that example; any other direction
    // measures down from the top, giving 250.
    const int64_t y = direction == 0 ? bottom - scaled : scaled + bottom - height;
    // The result is clamped to the plot's vertical extent.
    return static_cast<int>(std::clamp<int64_t>(y, bottom - height, bottom));
}

void add_graph_label(const GraphLabel& label)
{
    GraphsScreenState& s = graphs_screen_state();
    // Labels past GRAPH_LINES are dropped.
    if (s.label_count >= GRAPH_LINES)
        return;
    int at = s.label_count;
    // Insertion keeps the labels ordered by y, top first, which the spreading relies on.
    while (at > 0 && s.labels[at - 1].y > label.y) {
        s.labels[at] = s.labels[at - 1];
        --at;
    }
    s.labels[at] = label;
    ++s.label_count;
}

void spread_graph_labels(int font_height, int bottom, int height)
{
    GraphsScreenState& s = graphs_screen_state();
    const int n = std::min<int>(s.label_count, GRAPH_LINES);
    // Each pass moves a label by a pixel; the limits keep them in a band
    // of fixed height, so the passes end, and the count only guards.
    for (int pass = 0; pass < SPREAD_PASSES; ++pass) {
        bool moved = false;
        for (int i = 0; i < n; ++i) {
            GraphLabel& l = s.labels[i];
            // A label crowded only from above moves down a pixel, one crowded only from below
            // moves up, and one crowded on both sides waits for its neighbours. Labels at 100 and
            // 105 with a font height of 10 end at 97 and 107 after three passes.
            const bool near_above = i > 0 && l.y - s.labels[i - 1].y < font_height;
            const bool near_below = i + 1 < n && s.labels[i + 1].y - l.y < font_height;
            if (near_above && !near_below && l.y < bottom) {
                ++l.y;
                moved = true;
            } else if (near_below && !near_above && l.y > bottom - height - font_height) {
                --l.y;
                moved = true;
            }
        }
        // A pass with no movement ends the spreading.
        if (!moved)
            break;
    }
}

void draw_graphs_screen()
{
    GraphsScreenState& s = graphs_screen_state();
    GaScreen& screen = ga_screen();
    // Text may be drawn anywhere on the screen.
    GaTextSetWindow(0, 0, screen.screen_width, screen.screen_height);
    switch (s.step) {
    case GRAPHS_SETUP:
        // If the panel screen cannot be entered, the screen goes straight to leaving.
        if (!enter_panel_screen(GRAPHS_PANEL, FADE, GRAPHS_TOOL_MODE, 0, PANEL_MODE_HIGH)) {
            s.step = GRAPHS_LEAVING;
            break;
        }
        s.step = GRAPHS_RUNNING;
        // Releases are cleared on entry, so the click that opened the screen is not read as a
        // click here.
        screen.release_left = 0;
        screen.release_right = 0;
        break;
    case GRAPHS_RUNNING:
        break;
    default:
        // Any step other than set-up and running posts the leave command, clears the tooltip and
        // restores the game font.
        ui_hooks().post_local_command(CMD_LEAVE_PANEL_SCREEN, 0, 0);
        clear_tooltip();
        ui_hooks().select_font(GAME_FONT);
        return;
    }
    if (s.step == GRAPHS_RUNNING) {
        const ClickRegion* list = click_list(CLICK_LIST_GRAPHS);
        if (screen.release_right) {
            // A right release on a legend button shows that line alone; on any other region, it
            // acts as a click.
            const int hit = click_region_at(list, screen.last_release_x, screen.last_release_y);
            if (hit >= 0 && hit < GRAPH_LINES)
                graphs_show_only(hit);
            else if (hit >= 0)
                graphs_click(hit);
        }
        window_button_hit_test(list);
        // Drawing needs a work buffer and the panel screen to be shown.
        if (screen.work_buffer && panel_screen_shown())
            draw_screen();
        // All press and release flags are cleared on each running frame, so each one is handled
        // once.
        screen.press_left = 0;
        screen.release_left = 0;
        screen.press_right = 0;
        screen.release_right = 0;
    }
    // A closing key leaves only from the running step.
    if (close_screen_on_key() && s.step == GRAPHS_RUNNING)
        s.step = GRAPHS_LEAVING;
}

void graphs_click(int index)
{
    GraphsScreenState& s = graphs_screen_state();
    if (index >= 0 && index < GRAPH_LINES) {
        // Legend regions toggle their line, region 8 cycles the scale through 0, 1 and 2 and back,
        // region 9 leaves, and any other region does nothing.
        s.lines[index].shown = s.lines[index].shown ? 0 : 1;
        sound_hooks().play_world_sound(Sound::CLICK);
    } else if (index == SCALE_REGION) {
        s.scale = static_cast<uint16_t>((s.scale + 1) % GRAPH_SCALES);
        sound_hooks().play_world_sound(Sound::CLICK);
    } else if (index == CLOSE_REGION) {
        s.step = GRAPHS_LEAVING;
        sound_hooks().play_world_sound(Sound::CLOSE);
    }
}

void graphs_show_only(int line)
{
    GraphsScreenState& s = graphs_screen_state();
    for (int i = 0; i < GRAPH_LINES; ++i)
        s.lines[i].shown = i == line ? 1 : 0;
    sound_hooks().play_world_sound(Sound::CLICK);
}
