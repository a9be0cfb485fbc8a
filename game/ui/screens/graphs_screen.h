// The graphs (dialog 4, panel row 4): up to eight of the local hospital's
// series drawn as lines over the last twelve points of one of three time
// scales (a month, a year or four years a point), each labelled at its
// newest point with its name and value, the labels pushed apart so that
// they do not overlap. Leaving posts CMD_LEAVE_PANEL_SCREEN.
#pragma once
#include <cstdint>

constexpr int GRAPHS_PANEL = 4;
constexpr int GRAPHS_TOOL_MODE = 31;
constexpr int GRAPH_LINES = 8;
constexpr int GRAPH_POINTS = 12;
constexpr int GRAPH_SCALES = 3;
// Sprites of the sheet ("qdata/graph02v").
constexpr int GRAPHS_SPRITE_LINE_PRESSED = 1;
constexpr int GRAPHS_SPRITE_LINE_OFF = 2;
constexpr int GRAPHS_SPRITE_SCALE_PRESSED = 3;
constexpr int GRAPHS_SPRITE_CLOSE_PRESSED = 4;
constexpr int GRAPHS_SPRITES = 5;
// Ticks of play a month.
constexpr uint32_t GRAPH_MONTH_TICKS = 1500;

enum GraphsStep : uint8_t { GRAPHS_SETUP = 0, GRAPHS_RUNNING = 1, GRAPHS_LEAVING = 2 };

struct GraphLine {
    uint8_t direction; // 0: larger values higher
    uint8_t shown;
};
struct GraphLabel {
    uint8_t line;
    int16_t y;
    int32_t value;
};
struct GraphsScreenState {
    uint8_t step;   // GraphsStep
    uint16_t scale; // 0 a month a point, 1 a year, 2 four years
    GraphLine lines[GRAPH_LINES];
    GraphLabel labels[GRAPH_LINES]; // sorted by y
    uint8_t label_count;
};
GraphsScreenState& graphs_screen_state();
// Every line shown, the month scale.
void graphs_screen_state_reset();

// Months a point of the scale: 1, 12 or 48.
int graph_months_per_point(int scale);
// The series of the hospital's books a line shows.
int graph_series_of_line(int line);
// The points of a series that count after `ticks` of play at M months a
// point: the newest always, each older one while M x (16500 - 1500 k) is
// below the ticks. The number of points, from the newest back.
int graph_points_counted(int months, uint32_t ticks);
// The line segments drawn from the newest point back (0 in the first
// month): for k from 11 down while M x (18000 - 1500 k) is below the ticks.
int graph_segments_drawn(int months, uint32_t ticks);

// The counted points' range: the largest and smallest value, a constant
// series doubled over 0 (so it stands at half height), the span never 0.
struct GraphRange {
    int32_t min, max;
    int64_t span;
};
GraphRange graph_range(const int32_t values[GRAPH_POINTS], int counted);
// The screen y of a value, in 64 bits (a balance near its cap times the
// height passes 32 bits): the bottom for the minimum, bottom - height for
// the maximum; direction 1 turns it upside down.
int graph_y(int32_t value, const GraphRange& r, int bottom, int height, int direction);

// Puts a label into the state's list, kept sorted by y (equal ys in the
// order they came).
void add_graph_label(const GraphLabel& label);
// Pushes the labels apart until none is closer than the font's height to
// its neighbour, within bottom - height - font height .. bottom.
void spread_graph_labels(int font_height, int bottom, int height);

void draw_graphs_screen();
// The click regions' callback: 0 to 7 show or hide a line, 8 the next
// scale, 9 closes.
void graphs_click(int index);
// A right click on line button `line` shows it alone.
void graphs_show_only(int line);
