/*
 * Runs the casebook screen, where the local hospital's listed conditions are browsed and their
 * charge and research focus are changed. One shared CasebookState keeps the step, the selected
 * condition and the percentage countdown. draw_casebook moves the step from setup to running to
 * leaving. Each running frame it redraws the page, then handles held charge buttons and keys,
 * arrow keys and list clicks in that order. casebook_lists decides which conditions appear, and
 * next_casebook_entry, casebook_rows and select_casebook_condition are built on it. Charge changes
 * and focus toggles are not written to the hospital record; they go out as local commands.
 */
#include "game/ui/screens/casebook_screen.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "game/core/command_codes.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/sim/disease_needs.h"
#include "game/sim/level_tables.h"
#include "game/sim/sim_state.h"
#include "game/sim/staff_duty.h"
#include "game/ui/button_repeat.h"
#include "game/ui/click_regions.h"
#include "game/ui/panels.h"
#include "game/ui/string_lists.h"
#include "game/ui/text_format.h"
#include "game/ui/tooltips.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_rects.h"
#include "game/ui/window_tables.h"
#include "game/world/object_types.h"
#include "game/world/rooms.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "game/world/staff_calls.h"
#include "game/world/treatable_diseases.h"
#include "library/boxes.h"
#include "library/keyboard.h"
#include "library/screen.h"
#include "library/text.h"

// A function-local static, so the selection survives between visits; it starts at the setup step
// with condition 1 (GENERAL) selected and no countdown.
CasebookState& casebook_state()
{
    static CasebookState state{CASEBOOK_SETUP, 1, 0};
    return state;
}

// Restores exactly the initial values of casebook_state, so the next visit runs setup again with
// GENERAL selected.
void casebook_state_reset() { casebook_state() = CasebookState{CASEBOOK_SETUP, 1, 0}; }

namespace {

constexpr int FONT = 14;
constexpr int SELECTED_FONT = 15;
constexpr int CURE_FONT = 46;
constexpr int CONDITIONS_SECTION = 3;
constexpr int INTERFACE_SECTION = 31;
constexpr int ROOM_NAMES_SECTION = 13;
constexpr int HEADINGS = 6;
constexpr int RESEARCH_LABEL = 6;
constexpr int TITLE = 7;
constexpr int FIRST_RESEARCH_ROW = 36;
constexpr int LAST_LISTED = 45;
constexpr int LOWEST_BEFORE = 44; // rows above the selection are searched below this
constexpr int GENERAL = 1;
constexpr int RESEARCH_BENCH_ROW = 44;
constexpr int RESEARCH_OBJECT = 55;
// Bounds on a condition's price_factor; draw_values shows the factor divided by 100, so these
// limits appear as 200% and 50%.
constexpr int32_t FACTOR_MOST = 20000;
constexpr int32_t FACTOR_LEAST = 5000;
constexpr uint8_t KEY_UP = 72, KEY_DOWN = 80, KEY_LEFT = 75, KEY_RIGHT = 77;

constexpr int HEADING_RECTS[HEADINGS] = {UI_RECT_CB_HEADING_0, UI_RECT_CB_HEADING_1, UI_RECT_CB_HEADING_2,
                                         UI_RECT_CB_HEADING_3, UI_RECT_CB_HEADING_4, UI_RECT_CB_HEADING_5};
constexpr int VALUE_RECTS[HEADINGS] = {UI_RECT_CB_VALUE_0, UI_RECT_CB_VALUE_1, UI_RECT_CB_VALUE_2,
                                       UI_RECT_CB_VALUE_3, UI_RECT_CB_VALUE_4, UI_RECT_CB_VALUE_5};

enum Region { RAISE = 0, LOWER = 1, PREVIOUS = 2, NEXT = 3, CLOSE = 4, FOCUS = 5 };

// Every casebook rectangle comes from the high-resolution layout table, matching the
// PANEL_MODE_HIGH the screen is entered with.
const UiRect& rect(int r) { return WINDOW_LAYOUT_HIGH.rects[r]; }

bool condition_ok(int c) { return c >= 0 && c < DISEASE_COUNT; }

// Out-of-range conditions fall back to row 0, so callers never index past the expertise table.
const ExpertiseRow& row_of(int c) { return level_tables().expertise[condition_ok(c) ? c : 0]; }

// False for outcome values 1, 4 and 5; casebook_icons adds a treatment sprite only when this
// holds.
bool plain_outcome(const ExpertiseRow& r) { return r.outcome != 1 && r.outcome != 4 && r.outcome != 5; }

// Checks the range before indexing object_kinds, then needs both the hospital's own flag and the
// level's permission.
bool kind_available(const Rodadezi& h, int kind)
{
    return kind >= 0 && kind < OBJECT_KIND_COUNT && h.object_kinds[kind].available && object_available_for_level(kind);
}

// Casts to unsigned char first, because passing a negative char to toupper is undefined.
void upper(char* text)
{
    for (; *text; ++text)
        *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

// Uppercases a truncated, terminated copy, so the shared language string itself is never changed.
void capital_text(char* out, size_t size, const char* text)
{
    std::snprintf(out, size, "%s", text);
    upper(out);
}

void text_in(const char* text, const UiRect& r, int font)
{
    draw_text_in(text, font, TEXT_OWN_COLOURS, r.x1, r.y1, r, GA_DRAW_TEXT_CENTRE);
}

// In a network game the hospital record's own field gives the focus; otherwise the global
// simulation focus is used.
int focus_condition(const Rodadezi& h) { return is_network_game() ? h.open : sim_state().focus_disease; }

// The row rectangle n of the list, one row's height below the first.
UiRect list_row(int n)
{
    // Example: a first row spanning y 100 to 109 has height 10, so row 3 spans 130 to 139.
    UiRect r = rect(UI_RECT_CB_ROWS);
    const int height = r.y2 - r.y1 + 1;
    r.y1 = static_cast<int16_t>(r.y1 + n * height);
    r.y2 = static_cast<int16_t>(r.y2 + n * height);
    return r;
}

// Fills the six value boxes in heading order. The reputation column shows the hospital-wide value
// for GENERAL and for research rows (36 and up), and the condition's own value otherwise.
void draw_values(const Rodadezi& h, int c)
{
    const RodadeziDisease& d = h.diseases[c];
    CasebookState& s = casebook_state();
    char text[32];
    for (int k = 0; k < HEADINGS; ++k) {
        switch (k) {
        case 0:
            std::snprintf(text, sizeof text, "%d",
                          c == GENERAL || c >= FIRST_RESEARCH_ROW ? h.reputation : d.reputation);
            break;
        case 1:
            // While the countdown runs, the charge shows as a percentage: a factor of 12500 prints
            // "125%". Each drawn frame decrements it, so a click shows the percentage for
            // CASEBOOK_PERCENT_FRAMES frames before the dollar charge returns.
            if (s.percent_countdown > 0) {
                std::snprintf(text, sizeof text, "%d%%", d.price_factor / 100);
                --s.percent_countdown;
            } else {
                std::snprintf(text, sizeof text, "$%d", d.charge);
            }
            break;
        case 2:
            std::snprintf(text, sizeof text, "$%d", d.earnings);
            break;
        case 3:
            std::snprintf(text, sizeof text, "%d", d.cures);
            break;
        case 4:
            std::snprintf(text, sizeof text, "%d", d.deaths);
            break;
        default:
            std::snprintf(text, sizeof text, "%d", d.sent_home);
            break;
        }
        text_in(text, rect(VALUE_RECTS[k]), FONT);
    }
}

void draw_list()
{
    int rows[CASEBOOK_ROWS];
    casebook_rows(casebook_state().selected, rows);
    char text[96];
    for (int n = 0; n < CASEBOOK_ROWS; ++n) {
        // A zero entry is an empty row; the selected row (8) is drawn in the highlight font.
        if (rows[n] == 0)
            continue;
        capital_text(text, sizeof text, ui_text(CONDITIONS_SECTION, rows[n]));
        const UiRect r = list_row(n);
        draw_text_in(text, n == CASEBOOK_SELECTED_ROW ? SELECTED_FONT : FONT, TEXT_OWN_COLOURS, r.x1, r.y1, r,
                     GA_DRAW_TEXT_LEFT);
    }
}

void draw_casebook_page(const Rodadezi& h)
{
    GaScreen& screen = ga_screen();
    GaScreenSetGraphicsWindow(0, 0, screen.screen_width, screen.screen_height);
    // The whole background is copied every frame, so nothing drawn on a previous frame carries
    // over.
    GaBufferCopyRows(panel_background(), screen.work_buffer, screen.screen_height);
    check_hotspot_tooltip(0, 0, HOTSPOT_SCREEN_CASEBOOK);
    char text[96];
    for (int k = 0; k < HEADINGS; ++k) {
        capital_text(text, sizeof text, ui_text(CASEBOOK_TEXT_SECTION, k));
        text_in(text, rect(HEADING_RECTS[k]), FONT);
    }
    const int c = casebook_state().selected;
    // The headings are still drawn when the selection is out of range; only the values, list and
    // icons are skipped.
    if (!condition_ok(c))
        return;
    draw_values(h, c);
    draw_list();
    text_in(ui_text(CASEBOOK_TEXT_SECTION, TITLE), rect(UI_RECT_CB_TITLE), FONT);
    const CasebookIcons icons = casebook_icons(local_player(), c);
    const UiRect& treatment = rect(UI_RECT_CB_ICON_TREATMENT);
    const UiRect& treatable = rect(UI_RECT_CB_ICON_TREATABLE);
    // The sprites end at the first zero. Status sprites go in the treatable box, and every other
    // sprite is drawn at the same treatment-box position.
    for (int i = 0; i < 4 && icons.sprites[i]; ++i) {
        const int sprite = icons.sprites[i];
        const bool status = sprite == CASEBOOK_SPRITE_TREATABLE || sprite == CASEBOOK_SPRITE_UNTREATABLE ||
                            sprite == CASEBOOK_SPRITE_RESEARCH_ROW_DONE || sprite == CASEBOOK_SPRITE_RESEARCH_ROW_OPEN;
        const UiRect& at = status ? treatable : treatment;
        draw_sprite_clipped(panel_sheet_sprite(sprite), at.x1, at.y1, screen_rect());
    }
    if (icons.cure[0])
        text_in(icons.cure, rect(UI_RECT_CB_CURE), CURE_FONT);
    // The research label appears only for conditions whose expertise row has a research type, and
    // it is highlighted when that condition is the current focus.
    if (row_of(c).research_type != 0) {
        capital_text(text, sizeof text, ui_text(CASEBOOK_TEXT_SECTION, RESEARCH_LABEL));
        text_in(text, rect(UI_RECT_CB_FOCUS), focus_condition(h) == c ? SELECTED_FONT : FONT);
    }
}

void select(int c)
{
    // CASEBOOK_NONE means no entry in that direction, so the selection stays put and the refusal
    // sound plays.
    if (c == CASEBOOK_NONE) {
        sound_hooks().play_world_sound(Sound::REFUSED);
        return;
    }
    casebook_state().selected = static_cast<uint16_t>(c);
    sound_hooks().play_world_sound(Sound::NEXT);
}

// Raise (1) or lower (0) the selected condition's charge under the repeat
// rule; at the limit the refusal sounds once a press.
void change_charge(bool raise)
{
    const Rodadezi* h = rodadezi_record(local_player());
    const int c = casebook_state().selected;
    if (!h || !condition_ok(c))
        return;
    const int32_t factor = h->diseases[c].price_factor;
    // The limit is checked before the repeat timer, so a press at the limit gives the refusal
    // instead of a command. For example, a factor at 20000 refuses raising but still allows
    // lowering.
    if (raise ? factor >= FACTOR_MOST : factor <= FACTOR_LEAST) {
        if (refusal_sounds())
            sound_hooks().play_world_sound(Sound::REFUSED);
        return;
    }
    if (!repeat_due(ui_hooks().frame_time()))
        return;
    // The step comes from the repeat rule's current amount and travels with the condition index;
    // the hospital's factor changes only when the command is processed.
    ui_hooks().post_local_command(raise ? CMD_RAISE_CHARGE : CMD_LOWER_CHARGE, static_cast<uint16_t>(repeat_amount()),
                                  static_cast<uint16_t>(c));
    sound_hooks().play_world_sound(Sound::CLICK);
}

bool key_held(uint8_t code)
{
    const GaKeyState& k = ga_keyboard_state().key_state;
    // Accepts either the plain or the extended entry of the scan code, so both key variants count.
    return k.keys[code] || k.keys[code + GA_KEY_EXTENDED];
}

// Held charge buttons and keys act every frame; with nothing held the
// repeat rests (a release rests after its click).
void held_charges(const ClickRegion* list)
{
    GaScreen& screen = ga_screen();
    // The pointer is only tested while the left button is held; otherwise under is -1 and no
    // button matches.
    const int under = screen.held_left ? click_region_at(list, screen.pointer_x, screen.pointer_y) : -1;
    if (under == RAISE || under == LOWER) {
        // Goes through casebook_click, which also restarts the percentage countdown, so the
        // percentage stays visible for as long as the button is held.
        casebook_click(under);
        draw_pressed_region(list, under);
    } else if (key_held(KEY_RIGHT) || key_held(KEY_LEFT)) {
        // When both keys are held, right wins and the charge is raised.
        change_charge(key_held(KEY_RIGHT));
    } else if (!screen.held_left && !screen.release_left) {
        repeat_rest(ui_hooks().frame_time());
        refusal_cleared();
    }
}

void arrow_keys()
{
    GaKeyState& k = ga_keyboard_state().key_state;
    if (k.last_scan_code == KEY_UP || k.last_scan_code == KEY_DOWN) {
        const int direction = k.last_scan_code == KEY_DOWN ? 1 : 0;
        // The scan code is cleared after use, so each press moves the selection once rather than
        // every frame.
        k.last_scan_code = 0;
        select(next_casebook_entry(direction, casebook_state().selected));
    }
}

void list_click()
{
    GaScreen& screen = ga_screen();
    // Only a release selects, and the list is rebuilt from the current selection so the hit rows
    // match what was drawn.
    if (!screen.release_left)
        return;
    int rows[CASEBOOK_ROWS];
    casebook_rows(casebook_state().selected, rows);
    for (int n = 0; n < CASEBOOK_ROWS; ++n) {
        const UiRect r = list_row(n);
        if (rows[n] && screen.last_release_x >= r.x1 && screen.last_release_x <= r.x2 &&
            screen.last_release_y >= r.y1 && screen.last_release_y <= r.y2) {
            // Rows hold only listed conditions or the selection itself, so a click here never
            // plays the refusal that select gives for CASEBOOK_NONE.
            casebook_state().selected = static_cast<uint16_t>(rows[n]);
            sound_hooks().play_world_sound(Sound::NEXT);
        }
    }
}

} // namespace

bool casebook_lists(int player, int c)
{
    const Rodadezi* h = rodadezi_record(player);
    // Condition 0 and anything past the table are never listed.
    if (!h || c < 1 || !condition_ok(c))
        return false;
    const RodadeziDisease& d = h->diseases[c];
    // Ordinary conditions (below 36) are listed once known. Research rows need treatable equal to
    // 1. Row 44 is also listed when the research object is available and the player has at least
    // one research room.
    if (c < FIRST_RESEARCH_ROW && d.known)
        return true;
    if (c >= FIRST_RESEARCH_ROW && d.treatable == 1)
        return true;
    return c == RESEARCH_BENCH_ROW && kind_available(*h, RESEARCH_OBJECT) &&
           list_head(player, LIST_FIRST_ROOM + ROOM_RESEARCH) != 0;
}

int next_casebook_entry(int direction, int current)
{
    const int player = local_player();
    if (direction == 1) {
        // A linear scan: forward stops at 45 and backward stops at 1. Example: current 0 with
        // direction 1 finds the first listed condition.
        for (int c = current + 1; c <= LAST_LISTED; ++c)
            if (casebook_lists(player, c))
                return c;
    } else {
        for (int c = current - 1; c >= 1; --c)
            if (casebook_lists(player, c))
                return c;
    }
    return CASEBOOK_NONE;
}

void casebook_rows(int selected, int out[CASEBOOK_ROWS])
{
    for (int n = 0; n < CASEBOOK_ROWS; ++n)
        out[n] = 0;
    // Row 8 holds the selection even when it is not itself listed. Rows 9 to 15 fill forward, so
    // row 16 and row 0 stay empty.
    out[CASEBOOK_SELECTED_ROW] = selected;
    int c = selected;
    for (int n = CASEBOOK_SELECTED_ROW + 1; n < CASEBOOK_ROWS - 1; ++n) {
        c = next_casebook_entry(1, c);
        if (c == CASEBOOK_NONE)
            break;
        out[n] = c;
    }
    // Rows above: below 44 only, nearest first.
    c = selected < LOWEST_BEFORE ? selected : LOWEST_BEFORE;
    for (int n = CASEBOOK_SELECTED_ROW - 1; n >= 1; --n) {
        c = next_casebook_entry(0, c);
        if (c == CASEBOOK_NONE)
            break;
        out[n] = c;
    }
}

CasebookIcons casebook_icons(int player, int c)
{
    CasebookIcons icons{};
    const Rodadezi* h = rodadezi_record(player);
    // Condition 0, out-of-range conditions and a missing record give no sprites and an empty cure
    // text.
    if (!h || !condition_ok(c) || c == 0)
        return icons;
    int n = 0;
    const RodadeziDisease& d = h->diseases[c];
    const ExpertiseRow& r = row_of(c);
    // Research rows show only a done or open sprite, and GENERAL shows nothing.
    if (c >= FIRST_RESEARCH_ROW) {
        icons.sprites[0] = d.treatable == 1 ? CASEBOOK_SPRITE_RESEARCH_ROW_DONE : CASEBOOK_SPRITE_RESEARCH_ROW_OPEN;
        return icons;
    }
    if (c == GENERAL)
        return icons;
    // A treatable condition gets its method sprite (drug with its cure percentage, theatre, or
    // treatment if the outcome is plain), followed by the treatable sprite.
    if (d.treatable) {
        if (r.object_kind == CURED_BY_DRUG) {
            icons.sprites[n++] = CASEBOOK_SPRITE_DRUG;
            std::snprintf(icons.cure, sizeof icons.cure, "%d", d.cure_percentage);
        } else if (r.room_kind == ROOM_KIND_OPERATING_THEATRE) {
            icons.sprites[n++] = CASEBOOK_SPRITE_THEATRE;
        } else if (plain_outcome(r)) {
            icons.sprites[n++] = CASEBOOK_SPRITE_TREATMENT;
        }
        icons.sprites[n++] = CASEBOOK_SPRITE_TREATABLE;
        return icons;
    }
    // An untreatable condition starts with the untreatable sprite. At most three more can follow
    // (treatment, psychiatry, theatre), and the n < 4 check keeps the fourth in the array.
    icons.sprites[n++] = CASEBOOK_SPRITE_UNTREATABLE;
    if (!plain_outcome(r))
        return icons;
    if (r.object_kind == CURED_BY_DRUG) {
        icons.sprites[n++] = CASEBOOK_SPRITE_DRUG;
        std::snprintf(icons.cure, sizeof icons.cure, "?");
    } else if (!kind_available(*h, r.object_kind)) {
        icons.sprites[n++] = CASEBOOK_SPRITE_UNAVAILABLE;
    } else {
        icons.sprites[n++] = CASEBOOK_SPRITE_TREATMENT;
        if (r.staff_mask == QUALIFIED_PSYCHIATRIST)
            icons.sprites[n++] = CASEBOOK_SPRITE_PSYCHIATRY;
        if (r.room_kind == ROOM_KIND_OPERATING_THEATRE && n < 4)
            icons.sprites[n++] = CASEBOOK_SPRITE_THEATRE;
    }
    return icons;
}

int casebook_treatment_text(int player, int c)
{
    const Rodadezi* h = rodadezi_record(player);
    // Gives no text for a missing record, conditions 0 and 1, or research rows. The checks run in
    // order: drug (whose text depends on treatability), then psychiatrist, then theatre, then the
    // remaining case.
    if (!h || c < 2 || c >= FIRST_RESEARCH_ROW)
        return 0;
    const ExpertiseRow& r = row_of(c);
    if (r.object_kind == CURED_BY_DRUG)
        return h->diseases[c].treatable ? 148 : 147;
    if (r.staff_mask == QUALIFIED_PSYCHIATRIST)
        return 149;
    return r.room_kind == ROOM_KIND_OPERATING_THEATRE ? 150 : 151;
}

int casebook_treatable_text(int player, int c, int* room_kind)
{
    *room_kind = 0;
    const Rodadezi* h = rodadezi_record(player);
    if (!h || !condition_ok(c))
        return 160;
    if (h->diseases[c].treatable)
        return 152;
    // The results arrive in the shared disease_needs record, so it must be filled before it is
    // read. The first unmet need, in this fixed order, chooses the text.
    check_disease_needs(c, player);
    const DiseaseNeeds& n = disease_needs();
    if (n.room_kind_not_offered)
        return 153;
    if (n.surgeons_missing == 2)
        return 154;
    if (n.surgeons_missing == 1)
        return 155;
    if (n.staff_mask)
        return 156;
    if (n.missing_room_kind) {
        *room_kind = n.missing_room_kind;
        return 157;
    }
    if (n.no_ward)
        return 158;
    return n.no_nurse ? 159 : 160;
}

void reset_casebook_cursor()
{
    // Searching forward from 0 finds the lowest listed condition; with none listed the cursor
    // falls back to GENERAL.
    const int first = next_casebook_entry(1, 0);
    casebook_state().selected = static_cast<uint16_t>(first == CASEBOOK_NONE ? GENERAL : first);
}

void select_casebook_condition(int c)
{
    // An unlisted condition is ignored silently, keeping the previous selection.
    if (casebook_lists(local_player(), c))
        casebook_state().selected = static_cast<uint16_t>(c);
}

void draw_casebook()
{
    CasebookState& s = casebook_state();
    GaScreen& screen = ga_screen();
    GaTextSetWindow(0, 0, screen.screen_width, screen.screen_height);
    const ClickRegion* list = click_list(CLICK_LIST_CASEBOOK);
    // Setup fades out and enters the panel, and a failed entry goes straight to leaving. While
    // leaving, the leave command is posted on every call, since the step is not changed here.
    switch (s.step) {
    case CASEBOOK_SETUP:
        fade_out_palette();
        if (!enter_panel_screen(CASEBOOK_PANEL, 0, CASEBOOK_TOOL_MODE, 0, PANEL_MODE_HIGH)) {
            s.step = CASEBOOK_LEAVING;
            break;
        }
        s.step = CASEBOOK_RUNNING;
        refusal_cleared();
        repeat_rest(ui_hooks().frame_time());
        s.percent_countdown = 0;
        break;
    case CASEBOOK_LEAVING:
        ui_hooks().post_local_command(CMD_LEAVE_PANEL_SCREEN, 0, 0);
        break;
    default:
        break;
    }
    const Rodadezi* h = rodadezi_record(local_player());
    // The page and its input run only with a hospital record, a work buffer and the panel shown.
    if (s.step == CASEBOOK_RUNNING && h && screen.work_buffer && panel_screen_shown()) {
        draw_casebook_page(*h);
        held_charges(list);
        arrow_keys();
        list_click();
        // A release over any window button rests the charge repeat and clears the refusal, so the
        // next press starts fresh.
        if (screen.release_left && window_button_hit_test(list) >= 0) {
            refusal_cleared();
            repeat_rest(ui_hooks().frame_time());
        }
        // Cleared after every handler has seen it, so one release is never handled on two frames.
        screen.release_left = 0;
    }
    // The close key only moves a running screen to leaving, never one still in setup.
    if (close_screen_on_key() && s.step == CASEBOOK_RUNNING)
        s.step = CASEBOOK_LEAVING;
}

void casebook_click(int index)
{
    CasebookState& s = casebook_state();
    switch (index) {
    case RAISE:
    case LOWER:
        // The countdown is set after the change, so the charge column shows the percentage for the
        // next 50 drawn frames.
        change_charge(index == RAISE);
        s.percent_countdown = CASEBOOK_PERCENT_FRAMES;
        break;
    case PREVIOUS:
    case NEXT:
        select(next_casebook_entry(index == NEXT ? 1 : 0, s.selected));
        s.percent_countdown = CASEBOOK_PERCENT_FRAMES;
        break;
    case CLOSE:
        s.step = CASEBOOK_LEAVING;
        sound_hooks().play_world_sound(Sound::CLOSE);
        break;
    case FOCUS:
        // Toggles the focus on the selected condition through a command; the label's highlight
        // follows focus_condition on later frames.
        ui_hooks().post_local_command(CMD_TOGGLE_FOCUS_DISEASE, s.selected, 0);
        sound_hooks().play_world_sound(Sound::CLICK);
        break;
    default:
        break;
    }
}

void casebook_treatment_tip(const Hotspot*)
{
    const int player = local_player();
    const int c = casebook_state().selected;
    const int text = casebook_treatment_text(player, c);
    // Text 0 means the selected condition has no treatment tip, so no tooltip is set.
    if (text == 0)
        return;
    char out[160];
    const Rodadezi* h = rodadezi_record(player);
    // The cure percentage is the format argument, or 0 when there is no record.
    const FormatArg args[] = {FormatArg::number(h ? h->diseases[c].cure_percentage : 0)};
    format_text(out, sizeof out, ui_text(INTERFACE_SECTION, text), args);
    set_tooltip_text(out);
}

void casebook_treatable_tip(const Hotspot*)
{
    int room_kind = 0;
    const int text = casebook_treatable_text(local_player(), casebook_state().selected, &room_kind);
    char out[160];
    // Only text 157 takes an argument: the name of the missing room kind, looked up only when the
    // kind is inside the room table and empty otherwise.
    if (text == 157) {
        const RoomType* type = room_kind > 0 && room_kind < ROOM_KINDS ? &room_type_table().rows[room_kind] : nullptr;
        const FormatArg args[] = {FormatArg::string(type ? ui_text(ROOM_NAMES_SECTION, type->name_text) : "")};
        format_text(out, sizeof out, ui_text(INTERFACE_SECTION, text), args);
    } else {
        // Every other tip is copied without formatting, truncated to the buffer.
        std::snprintf(out, sizeof out, "%s", ui_text(INTERFACE_SECTION, text));
    }
    set_tooltip_text(out);
}
