/*
 * Runs the hall of fame as a three-step machine that hall_of_fame_screen drives once a frame.
 * Setup enters the panel screen, loads the scores and puts rows and title in place at once;
 * running hit-tests the buttons, glides, draws and counts idle frames; leaving restores the game
 * font and hands the level end on to the awards. All positions live in the shared HallOfFameState
 * as 16.16 fixed point: aim_hall_rows sets targets, glide_hall_rows steps towards them, and
 * draw_screen rounds them to pixels. A table switch only re-aims, so the rows cross over several
 * frames and the shown table flips midway.
 */
#include "game/ui/screens/hall_of_fame.h"

#include <cstdio>
#include <cstring>

#include "game/ui/click_regions.h"
#include "game/ui/high_scores.h"
#include "game/ui/panels.h"
#include "game/ui/string_lists.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_rects.h"
#include "game/ui/window_tables.h"
#include "game/world/interface_hooks.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "library/boxes.h"
#include "library/screen.h"
#include "library/text.h"

HallOfFameState& hall_of_fame_state()
{
    static HallOfFameState state;
    return state;
}

// Zeroes every field, so the step is back at setup and every position at 0.
void hall_of_fame_state_reset() { hall_of_fame_state() = HallOfFameState{}; }

namespace {

constexpr int FONT = 16;
constexpr int GAME_FONT = 1;
constexpr int TEXT_SECTION = 24;
constexpr int FIRST_LABEL = 1;
constexpr int LABELS = 3;
constexpr int TITLE_FIRST = 4;
constexpr int TITLE_SECOND = 5;
constexpr int FADE = 1;
constexpr int PANEL_WIDTH = 640;
constexpr int LEVEL_END_AWARDS = 2;
// One pixel in the 16.16 positions.
constexpr int FIXED_ONE = 1 << 16;

// Row rects from the top place of a table down; a row's target is picked from here by its place.
constexpr int ROW_RECTS[HIGH_SCORE_ROWS] = {
    UI_RECT_FAME_ROW_0, UI_RECT_FAME_ROW_1, UI_RECT_FAME_ROW_2, UI_RECT_FAME_ROW_3, UI_RECT_FAME_ROW_4,
    UI_RECT_FAME_ROW_5, UI_RECT_FAME_ROW_6, UI_RECT_FAME_ROW_7, UI_RECT_FAME_ROW_8, UI_RECT_FAME_ROW_9};
constexpr int LABEL_RECTS[LABELS] = {UI_RECT_FAME_LABEL_1, UI_RECT_FAME_LABEL_2, UI_RECT_FAME_LABEL_3};

const UiRect& rect(int r) { return WINDOW_LAYOUT_HIGH.rects[r]; }

// Rounds a 16.16 value to the nearest pixel: 0x58000 (5.5) becomes (0x58000 + 0x8000) >> 16 = 6.
int32_t rounded(int32_t fixed) { return (fixed + 0x8000) >> 16; }

// The title of a table, cut to the letters the screen keeps.
void set_title(HallOfFameState& s, int first)
{
    // The snprintf keeps at most HALL_TITLE_LETTERS letters, the same cut aim_hall_rows makes, so
    // the drawn letters match the slots given targets.
    std::snprintf(s.title, sizeof s.title, "%s", ui_text(TEXT_SECTION, first ? TITLE_FIRST : TITLE_SECOND));
    s.title_length = static_cast<uint8_t>(std::strlen(s.title));
}

int letter_width(char c)
{
    const char text[2] = {c, '\0'};
    // Measured with whatever font is selected, so callers select FONT first.
    return GaTextStringWidth(text);
}

void draw_screen(const HallOfFameState& s)
{
    GaScreen& screen = ga_screen();
    // Nothing is drawn without a work buffer or while the panel is not shown.
    if (!screen.work_buffer || !panel_screen_shown())
        return;
    GaScreenSetGraphicsWindow(0, 0, screen.screen_width, screen.screen_height);
    GaBufferCopyRows(panel_background(), screen.work_buffer, screen.screen_height);
    const UiRect whole = screen_rect();
    for (int i = 0; i < LABELS; ++i) {
        const UiRect& r = rect(LABEL_RECTS[i]);
        draw_text_in(ui_text(TEXT_SECTION, FIRST_LABEL + i), FONT, TEXT_OWN_COLOURS, r.x1, r.y1, r,
                     GA_DRAW_TEXT_CENTRE);
    }
    const UiRect& title = rect(UI_RECT_FAME_TITLE);
    for (int i = 0; i < s.title_length; ++i) {
        // The second table's slots are numbered from its last letter, so slot i draws the title's
        // letter length - 1 - i, matching the slots aim_hall_rows fills.
        const char c = s.title[s.shown_first ? i : s.title_length - 1 - i];
        const char text[2] = {c, '\0'};
        draw_text_in(text, FONT, TEXT_OWN_COLOURS, rounded(s.letter_x[i]), title.y1, whole, GA_DRAW_TEXT_LEFT);
    }
    const HighScoreState& scores = high_score_state();
    const HighScoreRow* table = scores.tables[s.shown_first ? HIGH_SCORE_FIRST : HIGH_SCORE_SECOND];
    const UiRect& place = rect(UI_RECT_FAME_LABEL_1);
    const UiRect& name = rect(UI_RECT_FAME_LABEL_2);
    const UiRect& score = rect(UI_RECT_FAME_LABEL_3);
    char text[48];
    for (int k = 0; k < HIGH_SCORE_ROWS; ++k) {
        const int y = rounded(s.row_y[k]);
        // Each row is clipped to a band 24 pixels high that spans from the place column to the
        // score column's right edge.
        const UiRect band{place.x1, static_cast<int16_t>(y), score.x2, static_cast<int16_t>(y + 23)};
        // In the second table row k stands at place 9 - k, so it is numbered 10 - k; both tables
        // read 1 to 10 down the screen.
        std::snprintf(text, sizeof text, "%2d", s.shown_first ? k + 1 : HIGH_SCORE_ROWS - k);
        draw_text_in(text, FONT, TEXT_OWN_COLOURS, place.x1, y, band, GA_DRAW_TEXT_LEFT);
        // The precision stops at HIGH_SCORE_NAME_SIZE - 1 letters, so a name that fills its field
        // without a terminator still prints.
        std::snprintf(text, sizeof text, "%.*s", HIGH_SCORE_NAME_SIZE - 1, table[k].name);
        draw_text_in(text, FONT, TEXT_OWN_COLOURS, name.x1, y, band, GA_DRAW_TEXT_LEFT);
        std::snprintf(text, sizeof text, "%6d", static_cast<int>(table[k].score));
        const UiRect right{score.x1, band.y1, score.x2, band.y2};
        draw_text_in(text, FONT, TEXT_OWN_COLOURS, score.x1, y, right, GA_DRAW_TEXT_RIGHT);
    }
    // While the left button is held, the button under the pointer is drawn pressed.
    if (screen.held_left) {
        const ClickRegion* list = click_list(CLICK_LIST_HALL_OF_FAME);
        draw_pressed_region(list, click_region_at(list, screen.pointer_x, screen.pointer_y));
    }
}

// Any pointer movement starts the idle count again.
void count_idle(HallOfFameState& s)
{
    if (count_screen_idle(&s.pointer_x, &s.pointer_y, &s.idle, HALL_IDLE_FRAMES))
        s.step = HALL_LEAVING;
}

} // namespace

int32_t glide_towards(int32_t current, int32_t target)
{
    // The difference is taken in 64 bits, since two 32-bit positions far apart can overflow an
    // int32_t.
    const int64_t d = int64_t{target} - current;
    // Without the snap, d / 8 reaches 0 once |d| < 8 and the position would stop short; from 0 to
    // 80 pixels (5242880) the first step is 655360, 10 pixels.
    if (d > -HALL_SNAP && d < HALL_SNAP)
        return target;
    return static_cast<int32_t>(current + d / 8);
}

void aim_hall_rows(int first, bool at_once)
{
    HallOfFameState& s = hall_of_fame_state();
    s.target_first = first ? 1 : 0;
    for (int k = 0; k < HIGH_SCORE_ROWS; ++k) {
        // The second table puts row k at place 9 - k, so row 0 travels from the top place to the
        // bottom one.
        const int position = first ? k : HIGH_SCORE_ROWS - 1 - k;
        // Targets are set for both tables alike; only target_first tells the buttons which table
        // comes next.
        s.row_target[k] = rect(ROW_RECTS[position]).y1 * FIXED_ONE;
    }
    // The target title's letters, centred: the first table's numbered from
    // its first letter, the second's from its last.
    char title[HALL_TITLE_LETTERS + 1];
    std::snprintf(title, sizeof title, "%s", ui_text(TEXT_SECTION, first ? TITLE_FIRST : TITLE_SECOND));
    const int length = static_cast<int>(std::strlen(title));
    // The font is selected before measuring, since the letter widths depend on it.
    ui_hooks().select_font(FONT);
    int width = 0;
    for (int i = 0; i < length; ++i)
        width += letter_width(title[i]);
    // Centred over the 640-pixel panel: a title 200 pixels wide starts at x = 220.
    int x = (PANEL_WIDTH - width) / 2;
    for (int place = 0; place < length; ++place) {
        const int slot = first ? place : length - 1 - place;
        s.letter_target[slot] = x * FIXED_ONE;
        x += letter_width(title[place]);
    }
    // Without at_once the current positions stay, and glide_hall_rows moves them towards the new
    // targets frame by frame.
    if (!at_once)
        return;
    std::memcpy(s.row_y, s.row_target, sizeof s.row_y);
    std::memcpy(s.letter_x, s.letter_target, sizeof s.letter_x);
    s.shown_first = s.target_first;
    set_title(s, s.shown_first);
}

void glide_hall_rows()
{
    HallOfFameState& s = hall_of_fame_state();
    for (int k = 0; k < HIGH_SCORE_ROWS; ++k)
        s.row_y[k] = glide_towards(s.row_y[k], s.row_target[k]);
    // All HALL_TITLE_LETTERS slots glide, including slots a shorter title leaves unused.
    for (int i = 0; i < HALL_TITLE_LETTERS; ++i)
        s.letter_x[i] = glide_towards(s.letter_x[i], s.letter_target[i]);
    // Row 0 standing above row 5 (a smaller y) counts as the first table, so the numbering and
    // title switch halfway through a swap, when the rows cross.
    const uint8_t first = s.row_y[0] < s.row_y[5] ? 1 : 0;
    if (first != s.shown_first) {
        s.shown_first = first;
        set_title(s, first);
    }
}

void hall_of_fame_screen()
{
    HallOfFameState& s = hall_of_fame_state();
    GaScreen& screen = ga_screen();
    // The text window is reset to the whole screen each frame before anything is drawn.
    GaTextSetWindow(0, 0, screen.screen_width, screen.screen_height);
    switch (s.step) {
    case HALL_SETUP: {
        const bool entered = enter_panel_screen(HALL_PANEL, FADE, HALL_TOOL_MODE, 0, PANEL_MODE_HIGH);
        load_high_scores();
        // If the panel screen cannot be entered, the next frame goes straight to leaving.
        s.step = entered ? HALL_RUNNING : HALL_LEAVING;
        s.idle = HALL_IDLE_FRAMES;
        // The pointer is recorded so that the idle count compares later frames against where the
        // pointer stood at entry.
        s.pointer_x = screen.pointer_x;
        s.pointer_y = screen.pointer_y;
        // Shows whichever table high_score_state marks as shown, placed at once with no glide.
        aim_hall_rows(high_score_state().shown_first, true);
        // Drops the release of the click that opened the screen, so it does not land on a button.
        screen.release_left = 0;
        break;
    }
    case HALL_RUNNING:
        window_button_hit_test(click_list(CLICK_LIST_HALL_OF_FAME));
        // Beside its cross, the close keys of the full screens and a right
        // click close it, so that a player is never held there.
        if (close_screen_on_key()) {
            s.step = HALL_LEAVING;
        } else if (screen.press_right) {
            screen.press_right = 0;
            sound_hooks().play_world_sound(Sound::CLOSE);
            s.step = HALL_LEAVING;
        }
        // The frame is still glided and drawn when a close was just asked for; the leaving step
        // runs on the next call.
        glide_hall_rows();
        ui_hooks().select_font(FONT);
        draw_screen(s);
        count_idle(s);
        break;
    default:
        ui_hooks().select_font(GAME_FONT);
        ui_hooks().mark_screen_dirty(0, 0, screen.screen_width, screen.screen_height, 1);
        // Back to setup, so the next entry loads the scores and places the rows afresh.
        s.step = HALL_SETUP;
        interface_hooks().set_level_end_state(LEVEL_END_AWARDS);
        break;
    }
}

void hall_of_fame_buttons(int index)
{
    HallOfFameState& s = hall_of_fame_state();
    // Both table buttons toggle away from the target, not the shown table, so a second click
    // during a glide turns the rows back.
    if (index == 0 || index == 1) {
        sound_hooks().play_world_sound(Sound::TABLES_SWAP);
        aim_hall_rows(s.target_first ? 0 : 1, false);
    } else if (index == 2) {
        sound_hooks().play_world_sound(Sound::CLOSE);
        s.step = HALL_LEAVING;
    }
}
