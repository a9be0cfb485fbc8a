/*
 * Draws and runs the bank statement panel. Each frame, bank_statement_screen enters the panel and,
 * while running, redraws it from the control block's statement rows and the local player's record,
 * then draws pressed buttons. In the leaving step it posts the leave command instead.
 * draw_statement prints the headings and the hospital's name, then one line per row chosen by
 * statement_view: the date, the description, the money out or in, and the running balance, with
 * the closing sum under the balance column. Vertical positions come from a small layout list
 * looked up by kind, and each column's horizontal band comes from its heading's rectangle.
 */
#include "game/ui/screens/bank_statement_screen.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "game/core/command_codes.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/ui/click_regions.h"
#include "game/ui/key_commands.h"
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
#include "library/screen.h"
#include "library/text.h"

// One static state, shared by the screen and its button callback.
StatementScreenState& statement_screen_state()
{
    static StatementScreenState state;
    return state;
}

void statement_screen_state_reset() { statement_screen_state() = StatementScreenState{}; }

namespace {

constexpr int FONT = 28;
constexpr int HEADINGS_SECTION = 36;
constexpr int MONTHS_SECTION = 5;
constexpr int DESCRIPTIONS_SECTION = 7;
constexpr int CONDITIONS_SECTION = 3;
constexpr int INSURERS_SECTION = 19;
constexpr int INSURANCE_CATEGORY = 17;
constexpr int NAME_SKIP = 9; // the name is shown from its tenth character
constexpr uint8_t KEY_F7 = 65;
constexpr int FADE = 1;

// The screen's layout list: kind, x, y (the further words unread); kind 0
// ends it. 1 the hospital's name, 3 the first line, 8 the closing line;
// the other kinds mark columns, which the headings' rectangles give.
struct LayoutRow {
    uint8_t kind;
    uint16_t x, y;
    uint16_t unused[3];
};
enum LayoutKind : uint8_t { LAYOUT_END = 0, LAYOUT_NAME = 1, LAYOUT_FIRST_LINE = 3, LAYOUT_CLOSING = 8 };
constexpr LayoutRow LAYOUT[] = {
    {LAYOUT_NAME, 32, 8, {}},
    {2, 32, 24, {}},
    {LAYOUT_FIRST_LINE, 32, STATEMENT_FIRST_LINE_Y, {}},
    {4, 112, 24, {}},
    {5, 332, 24, {}},
    {6, 422, 24, {}},
    {7, 512, 24, {}},
    {LAYOUT_CLOSING, 512, STATEMENT_CLOSING_Y, {}},
    {9, 332, STATEMENT_CLOSING_Y, {}},
    {LAYOUT_END, 0, 0, {}},
};

// A linear search up to the end marker that returns the first match. A missing kind gives null,
// and callers then skip that part of the drawing.
const LayoutRow* layout_row(uint8_t kind)
{
    for (const LayoutRow* r = LAYOUT; r->kind != LAYOUT_END; ++r)
        if (r->kind == kind)
            return r;
    return nullptr;
}

// The columns, by their headings' rectangles: date, description, money
// out, money in, balance; the sixth heading labels the closing line.
enum Column { COLUMN_DATE, COLUMN_TEXT, COLUMN_OUT, COLUMN_IN, COLUMN_BALANCE, HEADINGS };
constexpr int HEADING_RECTS[HEADINGS + 1] = {UI_RECT_STAT_HEADING_0, UI_RECT_STAT_HEADING_1, UI_RECT_STAT_HEADING_2,
                                             UI_RECT_STAT_HEADING_3, UI_RECT_STAT_HEADING_4, UI_RECT_STAT_HEADING_5};

const UiRect& rect(int r) { return WINDOW_LAYOUT_HIGH.rects[r]; }

// Clamps the control block's count to the table's size, so no read goes past STATEMENT_ROWS.
int row_count(const ControlBlock& c) { return std::min<int>(c.statement_rows, STATEMENT_ROWS); }

// The text in a column's band at the line's y: left for the date and the
// description, right for the money.
void column_text(int column, int y, int line_height, const char* text)
{
    const UiRect& head = rect(HEADING_RECTS[column]);
    // The band spans the heading's width and one line's height from y; for example, y 40 with a
    // line height of 12 covers rows 40..51.
    const UiRect band{head.x1, static_cast<int16_t>(y), head.x2, static_cast<int16_t>(y + line_height - 1)};
    // The date and the description are left-aligned; the money columns are right-aligned so their
    // digits line up.
    const uint16_t flags = column <= COLUMN_TEXT ? GA_DRAW_TEXT_LEFT : GA_DRAW_TEXT_RIGHT;
    draw_text_in(text, FONT, TEXT_OWN_COLOURS, band.x1, band.y1, band, flags);
}

// A width of 7 pads the figure, e.g. 1234 prints as "$    1234". Negative values keep their minus
// sign.
void money(char* out, size_t size, int64_t value) { std::snprintf(out, size, "$ %7" PRId64, value); }

void describe(char* out, size_t size, const BankStatementRow& row)
{
    const char* what = ui_text(DESCRIPTIONS_SECTION, row.category);
    const int category = row.category;
    // Categories 7..9 and 11 append a condition name picked by the row's argument, and category 17
    // appends an insurer's name. Other categories show the description alone.
    if ((category >= 7 && category <= 9) || category == 11)
        std::snprintf(out, size, "%s %s", what, ui_text(CONDITIONS_SECTION, row.argument));
    else if (category == INSURANCE_CATEGORY)
        std::snprintf(out, size, "%s %s", what, ui_text(INSURERS_SECTION, row.argument));
    else
        std::snprintf(out, size, "%s", what);
}

void draw_statement(const ControlBlock& c, const Rodadezi* h)
{
    GaScreen& screen = ga_screen();
    GaScreenSetGraphicsWindow(0, 0, screen.screen_width, screen.screen_height);
    GaBufferCopyRows(panel_background(), screen.work_buffer, screen.screen_height);
    check_hotspot_tooltip(0, 0, HOTSPOT_SCREEN_BANK_STATEMENT);
    for (int i = 0; i <= HEADINGS; ++i) {
        const UiRect& r = rect(HEADING_RECTS[i]);
        draw_text_in(ui_text(HEADINGS_SECTION, i), FONT, TEXT_OWN_COLOURS, r.x1, r.y1, r, GA_DRAW_TEXT_CENTRE);
    }
    if (const LayoutRow* name = layout_row(LAYOUT_NAME); name && h) {
        // strnlen keeps the read inside the array if the name is not terminated. A name of 9
        // characters or fewer shows nothing, while a name of 14 shows its last 5.
        const size_t length = strnlen(h->name, sizeof h->name);
        const char* shown = length > NAME_SKIP ? h->name + NAME_SKIP : "";
        char text[sizeof h->name + 1];
        std::snprintf(text, sizeof text, "%.*s", static_cast<int>(length > NAME_SKIP ? length - NAME_SKIP : 0), shown);
        draw_text_in(text, FONT, TEXT_OWN_COLOURS, name->x, name->y, screen_rect(), GA_DRAW_TEXT_LEFT);
    }

    ui_hooks().select_font(FONT);
    // The line height is measured from "A" in the font selected just above. A height of 0 skips
    // both the lines and the closing sum.
    const int h_line = GaTextStringHeight("A");
    const LayoutRow* first = layout_row(LAYOUT_FIRST_LINE);
    if (h_line > 0 && first) {
        const StatementView view = statement_view(c, h_line);
        // The balance starts from the sum brought forward plus every row above the first shown, so
        // it matches the full history.
        int64_t sum = view.start_sum;
        char text[128];
        for (int i = 0; i < view.lines; ++i) {
            const BankStatementRow& row = c.statement[view.first + i];
            const int y = first->y + i * h_line;
            const int32_t amount = row.amount;
            sum += amount;
            std::snprintf(text, sizeof text, "%d %s", row.day, ui_text(MONTHS_SECTION, row.month));
            column_text(COLUMN_DATE, y, h_line, text);
            describe(text, sizeof text, row);
            column_text(COLUMN_TEXT, y, h_line, text);
            if (amount != 0) {
                // The amount is widened before it is negated, then shown without a sign: negative
                // amounts go in the money-out column and positive ones in the money-in column. A
                // zero amount fills neither, though its balance is still printed.
                money(text, sizeof text, amount < 0 ? -int64_t{amount} : int64_t{amount});
                column_text(amount < 0 ? COLUMN_OUT : COLUMN_IN, y, h_line, text);
            }
            money(text, sizeof text, sum);
            column_text(COLUMN_BALANCE, y, h_line, text);
        }
    }
    if (h_line > 0 && layout_row(LAYOUT_CLOSING)) {
        char text[32];
        // The closing sum counts every row, including any scrolled off the top.
        money(text, sizeof text, statement_closing_sum(c));
        column_text(COLUMN_BALANCE, layout_row(LAYOUT_CLOSING)->y, h_line, text);
    }
    GaScreenSetGraphicsWindow(0, 0, screen.screen_width, screen.screen_height);
}

} // namespace

StatementView statement_view(const ControlBlock& c, int line_height)
{
    StatementView v{0, 0, c.brought_forward};
    // A height of 0 or less shows no lines, and the start sum stays at the sum brought forward.
    if (line_height <= 0)
        return v;
    const int rows = row_count(c);
    // Shows the latest rows. With a line height of 16, fit = 365/16 = 22, so 30 rows start at row
    // 8, and the start sum adds rows 0..7.
    const int fit = (STATEMENT_CLOSING_Y - STATEMENT_FIRST_LINE_Y) / line_height;
    v.first = std::max(0, rows - fit);
    for (int i = 0; i < v.first; ++i)
        v.start_sum += c.statement[i].amount;
    // Lines are added while rows remain, up to 27, while each line still ends above the closing
    // line. At height 16 that stops at 22 lines (40+22*16 = 392 is not below 389), showing rows
    // 8..29.
    while (v.first + v.lines < rows && v.lines < STATEMENT_MOST_LINES &&
           STATEMENT_FIRST_LINE_Y + v.lines * line_height < STATEMENT_CLOSING_Y - line_height)
        ++v.lines;
    return v;
}

int64_t statement_closing_sum(const ControlBlock& c)
{
    int64_t sum = c.brought_forward;
    for (int i = 0; i < row_count(c); ++i)
        sum += c.statement[i].amount;
    return sum;
}

void bank_statement_screen()
{
    StatementScreenState& s = statement_screen_state();
    GaScreen& screen = ga_screen();
    GaTextSetWindow(0, 0, screen.screen_width, screen.screen_height);
    const ClickRegion* list = click_list(CLICK_LIST_BANK_STATEMENT);
    switch (s.step) {
    case STATEMENT_SETUP:
        // A panel that does not load whole is left at once, never drawn.
        s.step = enter_panel_screen(STATEMENT_PANEL, FADE, STATEMENT_TOOL_MODE, 0, PANEL_MODE_HIGH) ? STATEMENT_RUNNING
                                                                                                    : STATEMENT_LEAVING;
        break;
    case STATEMENT_RUNNING:
        break;
    default:
        // Posted on every frame of this step. The return also skips the drawing and the close-key
        // check.
        ui_hooks().post_local_command(CMD_LEAVE_PANEL_SCREEN, 0, 0);
        return;
    }
    const ControlBlock* c = control_block();
    // Draws only while running, with a control block, a work buffer and the panel shown.
    if (s.step == STATEMENT_RUNNING && c && screen.work_buffer && panel_screen_shown()) {
        draw_statement(*c, rodadezi_record(local_player()));
        if (screen.held_left)
            draw_pressed_region(list, click_region_at(list, screen.pointer_x, screen.pointer_y));
        const int hit = window_button_hit_test(list);
        // The step is tested again, so no pressed button is drawn once bank_statement_buttons has
        // set leaving.
        if (hit >= 0 && s.step == STATEMENT_RUNNING)
            draw_pressed_region(list, hit);
    }
    // A close key ends the screen, and the leave command follows on the next frame.
    if (close_screen_on_key())
        s.step = STATEMENT_LEAVING;
}

void bank_statement_buttons(int index)
{
    if (index == 0) {
        // The close sound plays here, and the leave command is posted on the next frame.
        statement_screen_state().step = STATEMENT_LEAVING;
        sound_hooks().play_world_sound(Sound::CLOSE);
    } else if (index == 1) {
        sound_hooks().play_world_sound(Sound::CLICK);
        // Opening the bank manager goes through the same key path as its F7 key. This screen's
        // step is left as it is.
        handle_game_key(0, KEY_F7);
    }
}
