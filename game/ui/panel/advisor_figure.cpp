// The advisor's figure, which arrives, talks, idles and leaves through its
// states' animations, and the speech bubble laid out to the smallest width
// that holds its text in three lines.
#include <cstdio>
#include <cstring>

#include "game/core/random.h"
#include "game/core/ticks.h"
#include "game/ui/panel/advisor.h"
#include "game/ui/panel/control_panel.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_tables.h"
#include "game/world/anim_tables.h"
#include "game/world/sprite_sets.h"
#include "library/screen.h"
#include "library/text.h"

namespace {

// One entry of the figure's state machine: the animation whose first frame a state starts on, the
// state that follows when a non-looping animation reaches its last frame (or when
// advisor_figure_move_on is called), and whether the bubble is drawn in that state.
struct FigureRow {
    uint16_t animation; // a row of the animation start table; 0 none
    uint8_t next;       // the state when the animation ends
    uint8_t bubble;     // the bubble shows in this state
};
// Indexed by figure state. State 0 has no animation, so the figure stays absent until
// advisor_anim_step_at sees a current hint. The chain 1→2→3→4→0 arrives, talks and leaves, and
// 5→6→7→8→0 is a second sequence. The idle states 9 and 10 lead back to talking state 2 and share
// state 3's animation.
constexpr FigureRow FIGURE[ADVISOR_FIGURE_STATES] = {
    {0, 0, 0},    {219, 2, 0},  {230, 3, 1},  {2374, 4, 1}, {220, 0, 0},  {1647, 6, 0},
    {1648, 7, 0}, {1680, 8, 1}, {1649, 0, 0}, {2374, 2, 1}, {2374, 2, 1},
};
constexpr int STATE_ARRIVING = 1;
constexpr int STATE_TALKING = 2;
constexpr int STATE_TALKING_ON = 3;
constexpr int STATE_IDLE_A = 9;
constexpr int STATE_IDLE_B = 10;
// In talking state 3, one frame in this many turns the figure to an idle state, drawn from the
// presentation random stream.
constexpr int IDLE_ONE_IN = 50;
constexpr int DIRTY_COUNT = 3;
constexpr int32_t SCALE_ONE = 65536;

constexpr int BUBBLE_FONT = 29;
// Cells of the panel sheet: the bubble's left cap, the middle tile repeated to widen it, and the
// right cap.
constexpr int SPRITE_LEFT = 37;
constexpr int SPRITE_MIDDLE = 38;
constexpr int SPRITE_RIGHT = 39;
constexpr int BUBBLE_LINES = ADVISOR_BUBBLE_LINES;

// The bubble stands above the figure's head, as tall as three lines of its
// font (72 and 40 rows with its outline), the lines centred in it; its foot
// keeps above the panel's tooltips (two lines of font 0 over the panel's top
// row), so that one shown while the advisor talks hides none of her text.
constexpr AdvisorPlace PLACE_HIGH = {584, 54, 560, 105, 8, {4, 15, 25}};
// Roughly half the high-resolution values. text_y is indexed by three minus the line count, so
// three lines start 3 rows below the anchor and one line starts 14 rows below it.
constexpr AdvisorPlace PLACE_LOW = {290, 32, 278, 64, 4, {3, 9, 14}};

// Chosen afresh on each call from the UI hook, so a change of layout takes effect on the next draw
// with no state to reset.
const AdvisorPlace& place() { return advisor_place(ui_hooks().low_resolution_layout()); }

} // namespace

const AdvisorPlace& advisor_place(bool low_resolution) { return low_resolution ? PLACE_LOW : PLACE_HIGH; }

namespace {

// Looping states follow frame->next without ever moving on at ANIM_FRAME_LAST. Only
// advisor_figure_move_on or, for state 3, the random idle switch takes the figure out of them.
bool is_looping(int state) { return state == STATE_TALKING || state == STATE_TALKING_ON || state == 7; }

// The frame advances only on ticks divisible by this: every second tick while looping, every
// fourth while idle, otherwise every tick. For example, idle state 9 holds its frame at tick 10
// and advances at tick 12.
int tick_step(int state)
{
    if (is_looping(state))
        return 2;
    if (state == STATE_IDLE_A || state == STATE_IDLE_B)
        return 4;
    return 1;
}

// Out-of-range states and animations unknown to anim_start give frame 0.
uint32_t first_frame(int state)
{
    if (state <= 0 || state >= ADVISOR_FIGURE_STATES)
        return 0;
    const AnimStart* start = anim_start(FIGURE[state].animation);
    return start ? start->frame : 0;
}

// Always restarts at the state's first frame, so entering the state the figure is already in
// rewinds its animation.
void enter_state(int state)
{
    AdvisorFigure& f = advisor_state().figure;
    f.state = static_cast<uint8_t>(state);
    f.frame = first_frame(state);
}

void set_box(int16_t* box, int x1, int y1, int x2, int y2)
{
    box[0] = static_cast<int16_t>(x1);
    box[1] = static_cast<int16_t>(y1);
    box[2] = static_cast<int16_t>(x2);
    box[3] = static_cast<int16_t>(y2);
}

// Half-open, so x2 and y2 lie outside. This matches boxes stored as x + width and y + height.
bool in_box(const int16_t* box, int x, int y) { return x >= box[0] && x < box[2] && y >= box[1] && y < box[3]; }

// A top of 0 or less falls back to the screen height, so the figure and bubble are then placed up
// from the screen's bottom edge.
int panel_top()
{
    const int top = control_panel_state().top;
    return top > 0 ? top : ga_screen().screen_height;
}

// Positions are measured up from the panel top; at high resolution with the top at 400, the figure
// is drawn at y 346. The drawn rectangle is recorded for advisor_hit. A frame that anim_frame does
// not know draws nothing and leaves the old box in place.
void draw_figure()
{
    const AdvisorFigure& f = advisor_state().figure;
    const AnimFrame* frame = anim_frame(f.frame);
    if (!frame)
        return;
    const int x = place().figure_x;
    const int y = panel_top() - place().figure_y;
    ui_hooks().draw_preview_frame(f.frame, false, x, y, SCALE_ONE);
    ui_hooks().mark_screen_dirty(x, y, x + frame->width, y + frame->height, DIRTY_COUNT);
    set_box(advisor_state().figure_box, x, y, x + frame->width, y + frame->height);
}

// The characters at which a line may be cut.
bool is_break(char c) { return c == ' ' || c == ',' || c == '.' || c == ';' || c == ':'; }

// The text cut into lines of at most `width` pixels; false past three lines
// or when a piece without a break is wider.
bool wrap(const char* text, int width, int (*width_of)(const char*), char* out, size_t size, int& lines)
{
    // end excludes trailing spaces. It decides whether a non-space break is the text's last
    // character: in "Well done." the stop sits at index 9 with end 10, so it is skipped as a cut
    // point.
    const size_t length = std::strlen(text);
    // A stop or comma that ends the text is part of its last word, not a
    // place to break: dropped there, the message would lose its ending.
    size_t end = length;
    while (end > 0 && text[end - 1] == ' ')
        --end;
    size_t pos = 0;
    size_t used = 0;
    lines = 0;
    out[0] = '\0';
    char piece[ADVISOR_TEXT_SIZE + 4];
    // Refuses a piece that, with a newline and the terminator, would overrun out. After every
    // piece, out stays terminated.
    auto append = [&](const char* from, size_t n, bool newline) {
        if (used + n + 2 > size)
            return false;
        std::memcpy(out + used, from, n);
        used += n;
        if (newline)
            out[used++] = '\n';
        out[used] = '\0';
        return true;
    };
    // Each pass either puts the whole remainder on a final line or cuts at the rightmost break
    // whose prefix fits the width.
    while (pos < length) {
        // A fourth line is refused. The false result sends layout_advisor_bubble on to the next,
        // wider step.
        if (lines == BUBBLE_LINES)
            return false;
        const size_t rest = length - pos;
        // A remainder too long for the measuring buffer fails at every width.
        if (rest >= sizeof piece)
            return false;
        std::memcpy(piece, text + pos, rest);
        piece[rest] = '\0';
        // The rest fits, so it becomes the last line, without a newline, and the wrap ends here.
        if (width_of(piece) <= width) {
            ++lines;
            return append(text + pos, rest, false);
        }
        size_t best = 0;
        bool found = false;
        // Breaks are tried left to right, measuring the prefix up to each one. The scan stops at
        // the first prefix that is too wide and keeps the last one that fitted.
        for (size_t i = pos; i < length; ++i) {
            if (!is_break(text[i]) || (text[i] != ' ' && i + 1 >= end))
                continue;
            std::memcpy(piece, text + pos, i - pos);
            piece[i - pos] = '\0';
            if (width_of(piece) > width)
                break;
            best = i;
            found = true;
        }
        // With no fitting break, or a cut at pos itself that would give an empty line, the word at
        // pos is wider than the line, so this width fails.
        if (!found || best == pos)
            return false;
        if (!append(text + pos, best - pos, true))
            return false;
        ++lines;
        // Skips the cut character and any spaces after it, so the next line starts on a word.
        pos = best + 1;
        while (pos < length && text[pos] == ' ')
            ++pos;
    }
    // Reached when only spaces followed the last cut: the newline added with that cut is dropped.
    if (used > 0 && out[used - 1] == '\n')
        out[--used] = '\0';
    return lines > 0;
}

// Measures in the font selected last. draw_advisor_bubble selects the bubble font before it lays
// out text.
int text_width(const char* s) { return GaTextStringWidth(s); }

} // namespace

bool advisor_state_shows_bubble(int state)
{
    return state > 0 && state < ADVISOR_FIGURE_STATES && FIGURE[state].bubble != 0;
}

// An absent or out-of-range figure stays as it is. Otherwise the figure jumps to its successor's
// first frame, for instance from talking state 2 to 3, or from 3 to leaving state 4.
void advisor_figure_move_on()
{
    const AdvisorFigure& f = advisor_state().figure;
    if (f.state == 0 || f.state >= ADVISOR_FIGURE_STATES)
        return;
    enter_state(FIGURE[f.state].next);
}

void advisor_anim_step_at(uint32_t now)
{
    AdvisorState& a = advisor_state();
    AdvisorFigure& f = a.figure;
    // A current hint summons an absent figure. The arrival animation then plays before talking
    // state 2, where the bubble first shows.
    if (a.current != 0 && f.state == 0)
        enter_state(STATE_ARRIVING);
    const int state = f.state;
    if (state == 0 || state >= ADVISOR_FIGURE_STATES)
        return;
    if (state == STATE_TALKING)
        f.leaving = 0;
    // The first draw decides the one-in-fifty chance; the second picks idle state 9 or 10 with
    // equal odds.
    if (state == STATE_TALKING_ON) {
        if (secondary_random() % IDLE_ONE_IN == 0) {
            enter_state((secondary_random() & 1) ? STATE_IDLE_B : STATE_IDLE_A);
        }
    } else if (!is_looping(state) && state != STATE_IDLE_A && state != STATE_IDLE_B) {
        request_control_panel_redraw();
        f.leaving = 0;
    }
    // The figure is drawn before any advance, so it is drawn even while paused or on a tick with
    // no step.
    draw_figure();
    if (game_clock().paused || now % static_cast<uint32_t>(tick_step(f.state)) != 0)
        return;
    const AnimFrame* frame = anim_frame(f.frame);
    if (!frame)
        return;
    // A non-looping state whose frame carries ANIM_FRAME_LAST moves on; any other state follows
    // its frame link. For example, arrival ends in talking state 2, and leaving state 4 ends in
    // state 0. From state 0, the figure arrives again on the next step if a hint is still current.
    if (!is_looping(f.state) && (frame->flags & ANIM_FRAME_LAST))
        enter_state(FIGURE[f.state].next);
    else
        f.frame = frame->next;
}

void advisor_anim_step() { advisor_anim_step_at(game_clock().tick); }

// Tries each middle-tile count from first upward and takes the narrowest that wraps into three
// lines or fewer. With tile 16, margin 8 and first 4, step 4 allows 72 pixels. A text fitting
// first at step 6 gets right_limit 104 and extra_tiles 2.
bool layout_advisor_bubble(const char* text, int first, int last, int tile, int margin, int (*width_of)(const char*),
                           AdvisorBubble& out)
{
    out.lines = 0;
    out.text[0] = '\0';
    if (!text || !*text || first < 0 || last < first)
        return false;
    for (int k = first; k <= last; ++k) {
        int lines = 0;
        if (!wrap(text, k * tile + margin, width_of, out.text, sizeof out.text, lines))
            continue;
        out.lines = static_cast<uint8_t>(lines);
        out.step = static_cast<uint8_t>(k);
        out.extra_tiles = static_cast<uint8_t>(k - first);
        out.right_limit = static_cast<int16_t>(k * tile + margin);
        return true;
    }
    // A failed wrap can leave part of the text in out, so it is cleared.
    out.text[0] = '\0';
    return false;
}

void draw_advisor_bubble()
{
    AdvisorState& a = advisor_state();
    const SheetCells& sheet = sprite_sets().panel;
    const GaSprite* left = sheet_sprite(sheet, SPRITE_LEFT);
    const GaSprite* middle = sheet_sprite(sheet, SPRITE_MIDDLE);
    const GaSprite* right = sheet_sprite(sheet, SPRITE_RIGHT);
    int steps[2] = {0, 0};
    // The hook writes the smallest and largest step. If it writes nothing, both stay 0 and only a
    // bubble with no middle tiles is tried.
    ui_hooks().advisor_bubble_tiles(steps);
    const int tile = middle ? sprite_width(middle) : 0;
    ui_hooks().select_font(BUBBLE_FONT);
    // Layout runs only once per new message. On other frames the stored layout is drawn again.
    if (a.new_message) {
        a.new_message = 0;
        if (tile <= 0 || !layout_advisor_bubble(a.text, steps[0], steps[1], tile, place().margin, text_width, a.bubble))
            a.bubble.lines = 0;
    }
    if (a.bubble.lines == 0 || tile <= 0)
        return;
    const UiRect clip = screen_rect();
    const int ax = place().anchor_x;
    const int ay = panel_top() - place().anchor_y;
    // n equals the step chosen. The bubble grows leftwards from the anchor: with the anchor at
    // 560, tile 16 and n 6, the middles cover 464 to 560 and the left cap ends at 464.
    const int n = a.bubble.extra_tiles + steps[0];
    const int x1 = ax - n * tile;
    const int lx = x1 - (left ? sprite_width(left) : 0);
    draw_sprite_clipped(right, ax, ay, clip);
    for (int i = 0; i < n; ++i)
        draw_sprite_clipped(middle, x1 + i * tile, ay, clip);
    draw_sprite_clipped(left, lx, ay, clip);
    const int height = middle ? sprite_height(middle) : 0;
    ui_hooks().mark_screen_dirty(lx, ay, ax + (right ? sprite_width(right) : 0), ay + height, DIRTY_COUNT);
    set_box(a.bubble_box, lx, ay, ax + (right ? sprite_width(right) : 0), ay + height);
    // The text is clipped to the screen area above the panel.
    const UiRect window{0, 0, static_cast<int16_t>(ga_screen().screen_width - 1),
                        static_cast<int16_t>(panel_top() - 1)};
    // Fewer lines start lower, so the text stays centred in the bubble's fixed height. At high
    // resolution, one line sits 25 rows below the anchor.
    const int y = ay + place().text_y[BUBBLE_LINES - a.bubble.lines];
    draw_text_in(a.bubble.text, BUBBLE_FONT, TEXT_OWN_COLOURS, x1, y, window, GA_DRAW_TEXT_LEFT);
}

bool advisor_hit(int x, int y)
{
    const AdvisorState& a = advisor_state();
    if (!advisor_state_shows_bubble(a.figure.state))
        return false;
    return in_box(a.figure_box, x, y) || in_box(a.bubble_box, x, y);
}

void request_advisor_click()
{
    AdvisorState& a = advisor_state();
    // Only marks the hint as dismissed; with no current hint, the click does nothing.
    if (a.current != 0)
        a.dismissed = 1;
}
