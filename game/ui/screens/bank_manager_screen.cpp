/*
 * Draws and runs the bank manager panel. Each frame, bank_manager_screen moves through set-up,
 * running and leaving, using the state held by bank_screen_state. While running, it redraws the
 * whole panel from the local player's record, plays three idle animations and draws pressed
 * buttons. draw_bank shows either every company's yearly claim total or, once a company is chosen,
 * that company's monthly claims as a line graph built by bank_claims_graph. bank_loan_button posts
 * loan commands only when bank_may_repay or bank_may_borrow allows, and switches the shown
 * company. Left clicks in the statement or town-map areas become key presses in every step, and
 * the click latches are cleared at the end of each frame.
 */
#include "game/ui/screens/bank_manager_screen.h"

#include <cstdio>
#include <cstring>

#include "game/core/books.h"
#include "game/core/command_codes.h"
#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/sim/level_tables.h"
#include "game/sim/money.h"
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
#include "library/lines.h"
#include "library/screen.h"
#include "library/text.h"

// One static state, shared by the screen, its button callback and both tooltip providers.
BankScreenState& bank_screen_state()
{
    static BankScreenState state;
    return state;
}

// A value-initialised state means step BANK_SETUP, company 0 (the list) and every idle animation
// stopped.
void bank_screen_state_reset() { bank_screen_state() = BankScreenState{}; }

namespace {

constexpr int FONT = 27;
constexpr int SCALE_FONT = 3;
constexpr int LABELS_SECTION = 35;
constexpr int LABELS = 7;
constexpr int MONTHS_SECTION = 5;
constexpr int INSURERS_SECTION = 19;
constexpr int INTERFACE_SECTION = 31;
constexpr uint8_t KEY_F1 = 59;
constexpr uint8_t KEY_T = 20;
constexpr int FADE = 1;
constexpr int COMPANIES = 3;
constexpr uint8_t SEQUENCE_END = 255;

// The idle animations' sprite sequences, each ended by 255.
constexpr uint8_t IDLE_SEQUENCES[BANK_IDLE_ANIMATIONS][8] = {
    {BANK_SPRITE_FIRST_IDLE, BANK_SPRITE_FIRST_IDLE + 1, BANK_SPRITE_FIRST_IDLE + 2, BANK_SPRITE_FIRST_IDLE + 1,
     BANK_SPRITE_FIRST_IDLE, SEQUENCE_END},
    {BANK_SPRITE_FIRST_IDLE + 3, BANK_SPRITE_FIRST_IDLE + 4, BANK_SPRITE_FIRST_IDLE + 3, SEQUENCE_END},
    {BANK_SPRITE_FIRST_IDLE + 5, BANK_SPRITE_FIRST_IDLE + 6, BANK_SPRITE_FIRST_IDLE + 5, SEQUENCE_END},
};
constexpr int IDLE_RECTS[BANK_IDLE_ANIMATIONS] = {UI_RECT_BM_IDLE_0, UI_RECT_BM_IDLE_1, UI_RECT_BM_IDLE_2};
constexpr int IDLE_ODDS[BANK_IDLE_ANIMATIONS] = {45, 300, 300};
constexpr int FIRST_AGAIN_ODDS = 5;

constexpr int LABEL_RECTS[LABELS] = {UI_RECT_BM_LABEL_0, UI_RECT_BM_LABEL_1, UI_RECT_BM_LABEL_2, UI_RECT_BM_LABEL_3,
                                     UI_RECT_BM_LABEL_4, UI_RECT_BM_LABEL_5, UI_RECT_BM_LABEL_6};
constexpr int VALUE_RECTS[4] = {UI_RECT_BM_VALUE_0, UI_RECT_BM_VALUE_1, UI_RECT_BM_VALUE_2, UI_RECT_BM_VALUE_3};
constexpr int COMPANY_RECTS[COMPANIES] = {UI_RECT_BM_COMPANY_0, UI_RECT_BM_COMPANY_1, UI_RECT_BM_COMPANY_2};
constexpr int COMPANY_NAME_RECTS[COMPANIES] = {UI_RECT_BM_COMPANY_NAME_0, UI_RECT_BM_COMPANY_NAME_1,
                                               UI_RECT_BM_COMPANY_NAME_2};
constexpr int COMPANY_TOTAL_RECTS[COMPANIES] = {UI_RECT_BM_COMPANY_TOTAL_0, UI_RECT_BM_COMPANY_TOTAL_1,
                                                UI_RECT_BM_COMPANY_TOTAL_2};

// Every rectangle comes from the high-resolution window layout; r is a UI_RECT_BM_* index.
const UiRect& rect(int r) { return WINDOW_LAYOUT_HIGH.rects[r]; }

// The text is centred in the rectangle, starting from its top-left corner, in FONT unless another
// font is given.
void text_in(const char* text, int r, int font = FONT)
{
    const UiRect& box = rect(r);
    draw_text_in(text, font, TEXT_OWN_COLOURS, box.x1, box.y1, box, GA_DRAW_TEXT_CENTRE);
}

// A level past the town table falls back to row 0's rates. Rates are in hundredths of a percent.
int interest_rate(const Rodadezi& h) { return level_tables().towns[h.level < TOWN_ROWS ? h.level : 0].InterestRate; }
int inflation_rate(const Rodadezi& h) { return level_tables().towns[h.level < TOWN_ROWS ? h.level : 0].InflationRate; }

// company here is 0-based (0..2), while company_name and draw_graph take 1..3. The twelve months
// are summed in 64 bits so the total cannot overflow.
int64_t company_total(const Rodadezi& h, int company)
{
    int64_t sum = 0;
    for (int m = 0; m < 12; ++m)
        sum += h.insurance_owed[company][m];
    return sum;
}

// The company's name (1..3), from the level's insurer and its name index.
const char* company_name(int company)
{
    // Out-of-range numbers give an empty name, so the list state (company 0) or a tooltip with a
    // null row shows "".
    if (company < 1 || company > COMPANIES)
        return "";
    return ui_text(INSURERS_SECTION, level_insurer(company - 1).number);
}

// With no control block, or a month outside 0..11, month 0 is used, which keeps the month-name and
// graph indexes in range.
int current_month()
{
    const ControlBlock* c = control_block();
    return c && c->month < 12 ? c->month : 0;
}

void draw_graph(const Rodadezi& h, int company)
{
    const UiRect& g = rect(UI_RECT_BM_GRAPH);
    const int height = g.y2 - g.y1;
    // The packed record holds the row at any alignment: copied out whole.
    int32_t months[12];
    // company - 1 maps the shown company 1..3 onto rows 0..2.
    std::memcpy(months, h.insurance_owed[company - 1], sizeof months);
    const ClaimsGraph graph = bank_claims_graph(months, current_month(), height);
    // The scale label is drawn only when some month exceeds 1. A scale of 1 is the floor kept when
    // every month is 1 or less.
    if (graph.scale > 1) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", graph.scale);
        text_in(text, UI_RECT_BM_SCALE, SCALE_FONT);
    }
    const BankScreenState& s = bank_screen_state();
    // Segment k joins point k to point k+1 of the 13 rises, so the first segment is flat at the
    // current month. For example, a graph 240 wide gives a step of 20, and segment 3 runs from
    // x1+60 to x1+80; any remainder of the width is left blank on the right.
    const int step = (g.x2 - g.x1) / 12;
    for (int k = 0; k < 12; ++k) {
        const int x1 = g.x1 + k * step, x2 = g.x1 + (k + 1) * step;
        const int y1 = g.y2 - graph.rise[k], y2 = g.y2 - graph.rise[k + 1];
        // The shadow is drawn first, one pixel down and right, so the line drawn after it lies on
        // top.
        GaDrawLine(x1 + 1, y1 + 1, x2 + 1, y2 + 1, s.shadow_colour);
        GaDrawLine(x1, y1, x2, y2, s.line_colour);
    }
    text_in(ui_text(MONTHS_SECTION, current_month()), UI_RECT_BM_MONTH);
}

void draw_bank(const Rodadezi& h)
{
    GaScreen& screen = ga_screen();
    GaScreenSetGraphicsWindow(0, 0, screen.screen_width, screen.screen_height);
    // The background is copied over the whole work buffer each frame, erasing the previous frame
    // before the redraw.
    GaBufferCopyRows(panel_background(), screen.work_buffer, screen.screen_height);
    for (int k = 0; k < LABELS; ++k)
        text_in(ui_text(LABELS_SECTION, k), LABEL_RECTS[k]);
    char text[32];
    // The fourth value is the month's interest on the loan at the town's interest rate.
    const int64_t values[4] = {h.hospital_value, h.balance, h.loan, bank_monthly_interest(h.loan, interest_rate(h))};
    for (int k = 0; k < 4; ++k) {
        std::snprintf(text, sizeof text, "$ %lld", static_cast<long long>(values[k]));
        text_in(text, VALUE_RECTS[k]);
    }
    const int rates[2] = {inflation_rate(h), interest_rate(h)};
    const int rate_rects[2] = {UI_RECT_BM_RATE_0, UI_RECT_BM_RATE_1};
    for (int k = 0; k < 2; ++k) {
        // Hundredths are split around the point, e.g. 250 prints "2.50%".
        std::snprintf(text, sizeof text, "%d.%d%%", rates[k] / 100, rates[k] % 100);
        text_in(text, rate_rects[k]);
    }
    const BankScreenState& s = bank_screen_state();
    // Companies 1..3 show the graph sheet, the back sprite and hotspot +2. Any other value shows
    // the three company buttons and hotspot +1. The base hotspot is checked in both cases.
    if (s.company >= 1 && s.company <= COMPANIES) {
        const UiRect& sheet = rect(UI_RECT_BM_SHEET);
        draw_sprite_clipped(panel_sheet_sprite(BANK_SPRITE_GRAPH_SHEET), sheet.x1, sheet.y1, screen_rect());
        const UiRect& back = rect(UI_RECT_BM_BACK);
        draw_sprite_clipped(panel_sheet_sprite(BANK_SPRITE_BACK), back.x1, back.y1, screen_rect());
        text_in(company_name(s.company), UI_RECT_BM_SHOWN_NAME);
        draw_graph(h, s.company);
        check_hotspot_tooltip(0, 0, HOTSPOT_SCREEN_BANK_MANAGER + 2);
    } else {
        for (int k = 0; k < COMPANIES; ++k) {
            const UiRect& b = rect(COMPANY_RECTS[k]);
            draw_sprite_clipped(panel_sheet_sprite(BANK_SPRITE_COMPANY), b.x1, b.y1, screen_rect());
            text_in(company_name(k + 1), COMPANY_NAME_RECTS[k]);
            // company_total takes the 0-based k, while company_name above takes k + 1.
            std::snprintf(text, sizeof text, "$ %lld", static_cast<long long>(company_total(h, k)));
            text_in(text, COMPANY_TOTAL_RECTS[k]);
        }
        check_hotspot_tooltip(0, 0, HOTSPOT_SCREEN_BANK_MANAGER + 1);
    }
    check_hotspot_tooltip(0, 0, HOTSPOT_SCREEN_BANK_MANAGER);
}

// Presentation only: the idle animations draw from the secondary stream.
void run_idle_animations()
{
    BankScreenState& s = bank_screen_state();
    for (int k = 0; k < BANK_IDLE_ANIMATIONS; ++k) {
        // A draw is taken for every animation on every frame, even one already playing. A stopped
        // animation starts when the draw is 1, about once in 45 frames for the first and once in
        // 300 for the others.
        const int draw = secondary_random() % IDLE_ODDS[k];
        if (s.idle[k] == 0 && draw == 1)
            s.idle[k] = 1;
        if (s.idle[k] == 0)
            continue;
        // idle[k] is 1 + the position, so idle - 1 indexes the sequence. In the second sequence,
        // counts 1 to 3 draw sprites and count 4 reads 255, which stops it without drawing.
        const uint8_t sprite = IDLE_SEQUENCES[k][s.idle[k] - 1];
        if (sprite == SEQUENCE_END) {
            s.idle[k] = 0;
            // Only the first animation may restart at once, when a draw in 0..4 is 1.
            if (k == 0 && secondary_random() % FIRST_AGAIN_ODDS == 1)
                s.idle[k] = 1;
            continue;
        }
        const UiRect& at = rect(IDLE_RECTS[k]);
        draw_sprite_clipped(panel_sheet_sprite(sprite), at.x1, at.y1, screen_rect());
        // The animation advances one sprite per frame.
        ++s.idle[k];
    }
}

// Edges count as inside.
bool inside(const UiRect& r, int x, int y) { return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2; }

// The statement and the town map open through their keys on a left click
// in their areas, in every step.
void area_clicks()
{
    const GaScreen& screen = ga_screen();
    // Acts only on frames with a latched left release, at the release position. The statement area
    // is tested first.
    if (!screen.release_left)
        return;
    if (inside(rect(UI_RECT_BM_STATEMENT), screen.last_release_x, screen.last_release_y))
        handle_game_key(0, KEY_F1);
    else if (inside(rect(UI_RECT_BM_TOWN_MAP), screen.last_release_x, screen.last_release_y))
        handle_game_key(0, KEY_T);
}

// Called at the end of every bank_manager_screen frame, so the same press or release is not
// handled again on the next frame.
void clear_click_latches()
{
    GaScreen& screen = ga_screen();
    screen.press_left = 0;
    screen.release_left = 0;
    screen.press_right = 0;
    screen.release_right = 0;
}

} // namespace

// For example, a balance of 5000 with a loan of 1 may repay; a balance of 4999 is refused.
bool bank_may_repay(const Rodadezi& h) { return h.balance >= LOAN_STEP && h.loan >= 1; }

// Worked in 64 bits so the subtraction cannot overflow. A rating of 20000 allows a loan of up to
// 15000 to borrow again; a loan of 15001 is refused.
bool bank_may_borrow(const Rodadezi& h) { return int64_t{h.rating} - LOAN_STEP >= h.loan; }

// 120000 is 12 months times 10000 hundredths in a whole. For example, a loan of 100000 at 600 (6%)
// gives 600*100000/120000 = 500. The division truncates toward zero.
int32_t bank_monthly_interest(int32_t loan, int rate) { return static_cast<int32_t>(int64_t{rate} * loan / 120000); }

ClaimsGraph bank_claims_graph(const int32_t months[12], int current_month, int height)
{
    // The scale starts at 1, so the divisions below never divide by zero. Negative months give
    // negative rises.
    ClaimsGraph g{1, {}};
    for (int m = 0; m < 12; ++m)
        if (months[m] > g.scale)
            g.scale = months[m];
    const int month = current_month >= 0 && current_month < 12 ? current_month : 0;
    // Points 0 and 1 both hold the current month. Points 1..12 then walk on from it, wrapping past
    // 11: from month 10 they read months 10, 11, 0, …, 9. Each height is value*height/scale, so
    // with a largest value of 800 and a height of 200, a month of 400 rises 100.
    g.rise[0] = static_cast<int>(int64_t{months[month]} * height / g.scale);
    for (int k = 1; k <= 12; ++k)
        g.rise[k] = static_cast<int>(int64_t{months[(month + k - 1) % 12]} * height / g.scale);
    return g;
}

void bank_manager_screen()
{
    BankScreenState& s = bank_screen_state();
    GaScreen& screen = ga_screen();
    GaTextSetWindow(0, 0, screen.screen_width, screen.screen_height);
    const ClickRegion* list = click_list(CLICK_LIST_BANK_MANAGER);
    const Rodadezi* h = rodadezi_record(local_player());
    // Runs before the step switch, so the statement and the town map open even during set-up or
    // leaving.
    area_clicks();
    switch (s.step) {
    case BANK_SETUP:
        // A panel that cannot be entered goes straight to leaving; the next frame then posts the
        // leave command.
        if (!enter_panel_screen(BANK_PANEL, FADE, BANK_TOOL_MODE, 0, PANEL_MODE_HIGH)) {
            s.step = BANK_LEAVING;
            break;
        }
        // The graph's two colours are looked up once per visit, not each frame.
        s.line_colour = ui_hooks().nearest_colour(21, 21, 24);
        s.shadow_colour = ui_hooks().nearest_colour(44, 44, 44);
        s.step = BANK_RUNNING;
        // Each visit starts on the company list.
        s.company = 0;
        if (h && screen.work_buffer)
            draw_bank(*h);
        break;
    case BANK_RUNNING:
        if (h && screen.work_buffer && panel_screen_shown()) {
            draw_bank(*h);
            run_idle_animations();
            // While the left button is held, the region under the pointer is drawn pressed.
            if (screen.held_left)
                draw_pressed_region(list, click_region_at(list, screen.pointer_x, screen.pointer_y));
            const int hit = window_button_hit_test(list);
            // The step is tested again, so no pressed button is drawn once the step has left
            // BANK_RUNNING, as after bank_loan_button's close.
            if (hit >= 0 && s.step == BANK_RUNNING)
                draw_pressed_region(list, hit);
        }
        break;
    default:
        // The leave command is posted on every frame this step is reached.
        ui_hooks().post_local_command(CMD_LEAVE_PANEL_SCREEN, 0, 0);
        break;
    }
    clear_click_latches();
    // A close key ends the screen from any step. The leave command follows on the next frame.
    if (close_screen_on_key())
        s.step = BANK_LEAVING;
}

void bank_loan_button(int index)
{
    BankScreenState& s = bank_screen_state();
    const Rodadezi* h = rodadezi_record(local_player());
    switch (index) {
    case 0:
    case 1:
        // With no record, or when the rule fails, only the refusal sound plays and no command is
        // posted.
        if (!h || !(index == 0 ? bank_may_repay(*h) : bank_may_borrow(*h))) {
            sound_hooks().play_world_sound(Sound::REFUSED);
            return;
        }
        ui_hooks().post_local_command(index == 0 ? CMD_REPAY_LOAN : CMD_TAKE_LOAN, 0, 0);
        break;
    case 2:
    case 3:
        // Buttons 2 and 3 act only on the list, choosing companies 1 and 2 (index - 1).
        if (s.company != 0)
            return;
        s.company = static_cast<uint16_t>(index - 1);
        break;
    case 4:
        // Button 4 goes back from a graph, and on the list chooses company 3.
        s.company = s.company != 0 ? 0 : 3;
        break;
    case 5:
        // Returns before the click sound, so only the close sound plays.
        s.step = BANK_LEAVING;
        sound_hooks().play_world_sound(Sound::CLOSE);
        return;
    // Unknown indexes do nothing and play no sound.
    default:
        return;
    }
    sound_hooks().play_world_sound(Sound::CLICK);
}

// The row's text picks the interface label and its argument picks company 1..3. A null row gives
// label 0 and an empty name.
void bank_company_tip(const Hotspot* row)
{
    char text[128];
    std::snprintf(text, sizeof text, "%s: %s", ui_text(INTERFACE_SECTION, row ? row->text : 0),
                  company_name(row ? row->argument : 0));
    set_tooltip_text(text);
}

// The name comes from the currently shown company rather than from the row's argument.
void bank_shown_company_tip(const Hotspot* row)
{
    char text[128];
    std::snprintf(text, sizeof text, "%s: %s", ui_text(INTERFACE_SECTION, row ? row->text : 0),
                  company_name(bank_screen_state().company));
    set_tooltip_text(text);
}
