/*
 * Runs the staff management panel screen. Setup enters the panel, opens a picture view and brings
 * back a member kept from the last visit. Each running step reads the arrow keys, gathers the
 * local player's staff of the chosen category afresh, draws the rows, meters, counts and selected
 * member, and then hit-tests the click list. The click list's callback, staff_management_click,
 * switches category, pages, or posts the wage, bonus and dismiss commands. The selection is held
 * as a thing number plus a list position and a page, and is re-derived from a fresh listing
 * wherever it is moved. A release over the view leaves through STAFF_TO_MEMBER, which posts
 * CMD_SHOW_STAFF; the close button leaves through CMD_LEAVE_PANEL_SCREEN.
 */
#include "game/ui/screens/staff_management.h"

#include <algorithm>
#include <cstdio>

#include "game/core/command_codes.h"
#include "game/core/players.h"
#include "game/sim/level_tables.h"
#include "game/ui/click_regions.h"
#include "game/ui/confirm_box.h"
#include "game/ui/panels.h"
#include "game/ui/staff_card.h"
#include "game/ui/staff_face.h"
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
#include "game/world/staff_calls.h"
#include "game/world/thing_loop.h"
#include "game/world/things.h"
#include "library/boxes.h"
#include "library/keyboard.h"
#include "library/screen.h"
#include "library/text.h"

StaffManagementState& staff_management_state()
{
    // Static storage starts zeroed; the reset function below then sets the doctors' category and
    // no view.
    static StaffManagementState state;
    return state;
}

void staff_management_state_reset()
{
    staff_management_state() = StaffManagementState{};
    staff_management_state().category = STAFF_DOCTORS;
    // -1 means no picture view is open, so draw_member leaves the view alone.
    staff_management_state().view = -1;
}

namespace {

constexpr int FONT = 1;
constexpr int FONT_HOVER = 2;
constexpr int FONT_COUNTS = 13;
constexpr int HEADINGS_SECTION = 23;
constexpr int FIRST_HEADING = 2;
constexpr int QUESTIONS_SECTION = 34;
constexpr int DISMISS_QUESTION = 5;
constexpr int FADE = 1;
// Room for every thing number, since staff_list only scans numbers 1 to MAX_THINGS - 1; the
// listing can never be cut short.
constexpr int LIST_MOST = MAX_THINGS;
constexpr uint8_t EMPTY_ROW = 119;
constexpr uint8_t NOT_A_DOCTOR = 118;
constexpr int RATING_MOST = 10;
// Keyboard scan codes as last_scan_code holds them; a code with the high bit set is a key release.
constexpr uint8_t KEY_UP = 72;
constexpr uint8_t KEY_DOWN = 80;
constexpr uint8_t KEY_LEFT = 75;
constexpr uint8_t KEY_RIGHT = 77;
constexpr uint8_t KEY_RELEASED = 0x80;
// Staff sub-kinds: kinds 1 and 4 both count as doctors.
constexpr int KIND_NURSE = 0;
constexpr int KIND_DOCTOR = 1;
constexpr int KIND_HANDYMAN = 2;
constexpr int KIND_RECEPTIONIST = 3;
constexpr int KIND_DOCTOR_2 = 4;
constexpr int INTERFACE_SECTION = 31;
// The training tooltips of section 31: surgeon, psychiatrist, researcher.
constexpr int FIRST_TRAINING_TIP = 230;
constexpr int SPECIAL_SKILLS = 3;
constexpr int FIRST_SPECIAL_SLOT = 3;

// Click region indices in click-list order. The first four are the category tabs and index
// REGION_MASKS in this same order.
enum Region : int {
    REGION_DOCTORS = 0,
    REGION_NURSES = 1,
    REGION_RECEPTIONISTS = 2,
    REGION_HANDYMEN = 3,
    REGION_DISMISS = 4,
    REGION_RISE = 5,
    REGION_BONUS = 6,
    REGION_CLOSE = 7,
    REGION_PAGE_UP = 8,
    REGION_PAGE_DOWN = 9,
    REGION_RISE_ALL = 10,
    REGION_RISE_FLAT = 11,
};
constexpr uint8_t REGION_MASKS[4] = {STAFF_DOCTORS, STAFF_NURSES, STAFF_RECEPTIONISTS, STAFF_HANDYMEN};
// Count fields for each category tab, in the same order as REGION_MASKS.
constexpr int COUNT_RECTS[4] = {UI_RECT_SM_COUNT_0, UI_RECT_SM_COUNT_1, UI_RECT_SM_COUNT_2, UI_RECT_SM_COUNT_3};
constexpr int HEADING_RECTS[3] = {UI_RECT_SM_HAPPINESS, UI_RECT_SM_TIREDNESS, UI_RECT_SM_SKILL};

const UiRect& rect(int r) { return WINDOW_LAYOUT_HIGH.rects[r]; }

// The listing, gathered afresh where it is needed (things come and go
// while the screen is open).
struct Listing {
    uint16_t members[LIST_MOST];
    int count;
};
Listing& listing()
{
    static Listing l;
    return l;
}
// Refills the one shared listing on every call, so any reference taken earlier now sees the new
// contents.
const Listing& list_now(uint8_t mask)
{
    Listing& l = listing();
    l.count = staff_list(mask, l.members, LIST_MOST);
    return l;
}

// A page exists when its first position is inside the list; for an empty list, not even page 0
// exists.
bool page_exists(int page, int count) { return page >= 0 && page * STAFF_ROWS < count; }

// The page that shows the selection's list position.
void follow_selection(StaffManagementState& s)
{
    // The page holding the selection's position, capped at STAFF_LAST_PAGE.
    s.page = static_cast<uint8_t>(std::min(s.position / STAFF_ROWS, STAFF_LAST_PAGE));
}

void select_at(StaffManagementState& s, const Listing& l, int position)
{
    // An empty list clears the selection to 0 and the position to 0.
    if (l.count == 0) {
        s.selected = 0;
        s.position = 0;
        return;
    }
    // The position is clamped into the list, so a page move near either end lands on the first or
    // last member. The stored position is capped at 255 to fit its byte.
    position = std::clamp(position, 0, l.count - 1);
    s.position = static_cast<uint8_t>(std::min(position, 255));
    s.selected = l.members[position];
}

// The meter in panel sprites: `columns` copies of the one-column sprite.
void draw_meter(int value, const UiRect& r, int y, int maximum, int minimum, int divisor, bool forward)
{
    // One copy of the one-column sprite per pixel column that meter_bar_columns gives for the
    // value over the rectangle's width.
    const int columns = meter_bar_columns(value, r.x2 - r.x1 + 1, maximum, minimum, divisor, forward);
    for (int i = 0; i < columns; ++i)
        draw_sprite_clipped(panel_sheet_sprite(STAFF_SPRITE_METER), r.x1 + i, y, screen_rect());
}

void draw_meters(int happiness, int tiredness, int skill, int y)
{
    // Happiness runs over 0 to 100; tiredness over 0 to 1000, drawn with `forward` false; skill
    // from 30 over a span of 970.
    draw_meter(happiness, rect(UI_RECT_SM_HAPPINESS), y, 100, 0, 100, true);
    draw_meter(tiredness, rect(UI_RECT_SM_TIREDNESS), y, 1000, 0, 1000, false);
    draw_meter(skill, rect(UI_RECT_SM_SKILL), y, 1000, 30, 970, true);
}

void draw_rows(StaffManagementState& s, const Listing& l)
{
    const GaScreen& screen = ga_screen();
    const UiRect& rows = rect(UI_RECT_SM_ROWS);
    // The row height is the rows area divided evenly by STAFF_ROWS; any remainder pixels at the
    // bottom belong to no row.
    const int row_height = (rows.y2 - rows.y1 + 1) / STAFF_ROWS;
    const UiRect whole = screen_rect();
    // Counts every filled row, including rows whose thing record is missing. staff_row_tip uses
    // this count to offer tips only over filled rows.
    s.rows_shown = 0;
    char text[96];
    for (int i = 0; i < STAFF_ROWS; ++i) {
        const int position = s.page * STAFF_ROWS + i;
        const int y = rows.y1 + i * row_height;
        if (position >= l.count) {
            // Rows past the end of the list are filled with the empty-row colour.
            fill_box_in(rows.x1, y, rows.x2, y + row_height - 1, EMPTY_ROW, whole);
            continue;
        }
        ++s.rows_shown;
        const Thing* t = thing_record(l.members[position]);
        if (!t)
            continue;
        const bool hovered = screen.pointer_x >= rows.x1 && screen.pointer_x <= rows.x2 && screen.pointer_y >= y &&
                             screen.pointer_y < y + row_height;
        // Holding the left button over a row selects it without waiting for the release. The
        // comparison with the current selection plays the click once per change rather than every
        // frame.
        if (hovered && screen.held_left && s.selected != l.members[position]) {
            s.selected = l.members[position];
            s.position = static_cast<uint8_t>(std::min(position, 255));
            sound_hooks().play_world_sound(Sound::CLICK);
        }
        const int font = hovered ? FONT_HOVER : FONT;
        std::snprintf(text, sizeof text, "%d", position + 1);
        draw_text_in(text, font, TEXT_OWN_COLOURS, rect(UI_RECT_SM_NUMBER).x1, y + 2, whole, GA_DRAW_TEXT_LEFT);
        staff_name_text(*t, text, sizeof text);
        draw_text_in(text, font, TEXT_OWN_COLOURS, rect(UI_RECT_SM_NAME).x1, y + 2, rect(UI_RECT_SM_NAME),
                     GA_DRAW_TEXT_LEFT);
        std::snprintf(text, sizeof text, "$%d", static_cast<int>(t->staff.wage));
        draw_text_in(text, font, TEXT_OWN_COLOURS, rect(UI_RECT_SM_WAGE).x1, y + 2, whole, GA_DRAW_TEXT_LEFT);
        draw_meters(t->happiness, t->staff.tiredness, t->staff.skill, y + 6);
        // The selected row gets a one-pixel frame in the palette's nearest colour to red, drawn as
        // four single-line boxes.
        if (l.members[position] == s.selected) {
            const uint8_t red = ui_hooks().nearest_colour(63, 0, 0);
            fill_box_in(rows.x1, y, rows.x2, y, red, whole);
            fill_box_in(rows.x1, y + row_height - 1, rows.x2, y + row_height - 1, red, whole);
            fill_box_in(rows.x1, y, rows.x1, y + row_height - 1, red, whole);
            fill_box_in(rows.x2, y, rows.x2, y + row_height - 1, red, whole);
            // For example, a wage of 450 shows a new wage of $495 and a rise of $45.
            std::snprintf(text, sizeof text, "$%d", static_cast<int>(t->staff.wage + staff_rise(t->staff.wage)));
            draw_text_in(text, FONT, TEXT_OWN_COLOURS, rect(UI_RECT_SM_NEW_WAGE).x1, rect(UI_RECT_SM_NEW_WAGE).y1,
                         whole, GA_DRAW_TEXT_LEFT);
            std::snprintf(text, sizeof text, "$%d", static_cast<int>(staff_rise(t->staff.wage)));
            draw_text_in(text, FONT, TEXT_OWN_COLOURS, rect(UI_RECT_SM_RISE).x1, rect(UI_RECT_SM_RISE).y1, whole,
                         GA_DRAW_TEXT_LEFT);
        }
    }
}

void draw_member(const StaffManagementState& s)
{
    const Thing* t = s.selected ? thing_record(s.selected) : nullptr;
    const UiRect whole = screen_rect();
    const UiRect& ranks = rect(UI_RECT_SM_RANKS);
    const UiRect& specialists = rect(UI_RECT_SM_SPECIALISTS);
    // For any category but doctors, the ranks and specialists areas are blanked whether or not a
    // member is selected.
    if (s.category != STAFF_DOCTORS) {
        fill_box_in(ranks.x1, ranks.y1, ranks.x2, ranks.y2, NOT_A_DOCTOR, whole);
        fill_box_in(specialists.x1, specialists.y1, specialists.x2, specialists.y2, NOT_A_DOCTOR, whole);
    }
    if (!t)
        return;
    if (s.view >= 0) {
        // Keeps the picture view centred on the member's tile; the thing's coordinates shifted
        // right by 8 give the tile.
        ui_hooks().centre_view_on_tile(s.view, t->x >> 8, t->y >> 8);
        ui_hooks().refresh_picture_view(s.view);
    }
    const UiRect& face = rect(UI_RECT_SM_FACE);
    // The screen's own picture, not the game area of the game's layout
    // (at 320 x 200 that lies far inside this 640 x 480 screen).
    draw_staff_face(t->staff.face_parts + FACE_PARTS, face.x1, face.y2 + 1, &whole);
    if (s.category == STAFF_DOCTORS) {
        const uint16_t q = t->staff.qualifications;
        // Six square slots with sides the height of the ranks area, spaced 2 pixels apart: slots 0
        // to 2 in the ranks area and 3 to 5 in the specialists area. A special slot without its
        // qualification but with training progress shows the training sprite and a green bar. For
        // example, with a 20-pixel square, progress 50 of a goal of 100 gives 10 pixels.
        const int size = ranks.y2 - ranks.y1 + 1;
        for (int slot = 0; slot < 6; ++slot) {
            const UiRect& area = slot < 3 ? ranks : specialists;
            const int x = area.x1 + (slot % 3) * (size + 2);
            if (qualification_slot_shown(q, slot)) {
                draw_sprite_clipped(panel_sheet_sprite(STAFF_SPRITE_FIRST_MARK + slot), x, area.y1, whole);
            } else if (slot >= 3 && t->staff.training[slot - 3] != 0) {
                draw_sprite_clipped(panel_sheet_sprite(STAFF_SPRITE_FIRST_TRAINING + slot - 3), x, area.y1, whole);
                const int goal = level_tables().gbv.TrainingValue[slot - 3];
                const int done = goal > 0 ? std::min(t->staff.training[slot - 3] * size / goal, size) : 0;
                const UiRect& bar = rect(UI_RECT_SM_TRAINING);
                fill_box_in(x, bar.y1, x + done - 1, bar.y2, ui_hooks().nearest_colour(0, 50, 0), whole);
            }
        }
    }
    // The rating: the skill in tenths, at least 1.
    const int rating = std::clamp(t->staff.skill / 100 + 1, 1, RATING_MOST);
    const UiRect& bar = rect(UI_RECT_SM_RATING);
    // 4.2 pixels a rating point, truncated: rating 10 draws 42 columns and rating 3 draws 12.
    for (int i = 0; i < std::min(rating, RATING_MOST) * 4200 / 1000; ++i)
        draw_sprite_clipped(panel_sheet_sprite(STAFF_SPRITE_RATING), bar.x1 + i, bar.y1, whole);
}

void draw_screen(StaffManagementState& s)
{
    GaScreen& screen = ga_screen();
    GaScreenSetGraphicsWindow(0, 0, screen.screen_width, screen.screen_height);
    GaBufferCopyRows(panel_background(), screen.work_buffer, screen.screen_height);
    ui_hooks().select_font(FONT);
    const UiRect whole = screen_rect();
    for (int i = 0; i < 3; ++i) {
        const UiRect& r = rect(HEADING_RECTS[i]);
        draw_text_in(
            ui_text(HEADINGS_SECTION, FIRST_HEADING + i), FONT, TEXT_OWN_COLOURS, r.x1, rect(UI_RECT_SM_HEADINGS).y1,
            UiRect{r.x1, rect(UI_RECT_SM_HEADINGS).y1, r.x2, rect(UI_RECT_SM_HEADINGS).y2}, GA_DRAW_TEXT_CENTRE);
    }
    const Listing& l = list_now(s.category);
    draw_rows(s, l);
    // The thumb appears only for two or more pages. It moves down the track in equal steps of
    // (track height - 8) / (pages - 1) per page, so the first page is at the top of the track.
    const int pages = (l.count + STAFF_ROWS - 1) / STAFF_ROWS;
    if (pages > 1) {
        const UiRect& track = rect(UI_RECT_SM_TRACK);
        draw_sprite_clipped(panel_sheet_sprite(STAFF_SPRITE_THUMB), track.x1,
                            track.y1 + (track.y2 - track.y1 - 8) / (pages - 1) * s.page, whole);
    }
    const ClickRegion* list = click_list(CLICK_LIST_STAFF);
    // The tab of the current category is always drawn pressed.
    for (int i = 0; i < 4; ++i)
        if (REGION_MASKS[i] == s.category)
            draw_pressed_region(list, i);
    if (screen.held_left) {
        const int held = click_region_at(list, screen.pointer_x, screen.pointer_y);
        // A held pointer over any region past the four tabs is drawn pressed; held tabs are not
        // drawn pressed this way.
        if (held > REGION_HANDYMEN)
            draw_pressed_region(list, held);
    }
    char text[16];
    for (int i = 0; i < 4; ++i) {
        // With no output array, staff_list returns the full count of matching staff.
        std::snprintf(text, sizeof text, "%d", staff_list(REGION_MASKS[i], nullptr, 0));
        const UiRect& r = rect(COUNT_RECTS[i]);
        draw_text_in(text, FONT_COUNTS, TEXT_OWN_COLOURS, r.x1, r.y1, r, GA_DRAW_TEXT_CENTRE);
    }
    // The category's averages.
    if (l.count > 0) {
        // The sums are 64-bit and are divided by the listing's count, which includes members whose
        // thing record is missing.
        int64_t happiness = 0, tiredness = 0, skill = 0;
        for (int i = 0; i < l.count; ++i)
            if (const Thing* t = thing_record(l.members[i])) {
                happiness += t->happiness;
                tiredness += t->staff.tiredness;
                skill += t->staff.skill;
            }
        draw_meters(static_cast<int>(happiness / l.count), static_cast<int>(tiredness / l.count),
                    static_cast<int>(skill / l.count), rect(UI_RECT_SM_AVERAGES).y1);
    }
    draw_member(s);
}

void keys(StaffManagementState& s)
{
    uint8_t& key = ga_keyboard_state().key_state.last_scan_code;
    // A release code is ignored. A handled key is set to 0 at the end, so it acts only once; other
    // keys are left in place.
    if (key & KEY_RELEASED)
        return;
    switch (key) {
    case KEY_RIGHT:
        // Right doubles the category mask, capped at STAFF_RECEPTIONISTS; left halves it, floored
        // at STAFF_DOCTORS.
        staff_set_category(static_cast<uint8_t>(std::min<int>(s.category << 1, STAFF_RECEPTIONISTS)));
        break;
    case KEY_LEFT:
        staff_set_category(static_cast<uint8_t>(std::max<int>(s.category >> 1, STAFF_DOCTORS)));
        break;
    case KEY_DOWN:
        staff_select_next();
        break;
    case KEY_UP:
        staff_select_previous();
        break;
    default:
        return;
    }
    key = 0;
}

void set_up(StaffManagementState& s)
{
    close_game_windows();
    s.selected = 0;
    s.category = STAFF_DOCTORS;
    s.page = 0;
    s.position = 0;
    const UiRect& view = rect(UI_RECT_SM_VIEW);
    // The view is opened over the layout's view rectangle, passing its right and bottom edges plus
    // one.
    s.view = static_cast<int16_t>(ui_hooks().open_picture_view(view.x1, view.y1, view.x2 + 1, view.y2 + 1));
    forget_face_parts();
    // A pending member who is still staff picks the category, is selected, and has his page shown.
    // The pending value is cleared whether or not he is found.
    const Thing* pending = s.pending ? thing_record(s.pending) : nullptr;
    if (pending && pending->kind == THING_STAFF) {
        s.category = staff_mask_of_kind(pending->sub_kind);
        const Listing& l = list_now(s.category);
        for (int i = 0; i < l.count; ++i)
            if (l.members[i] == s.pending) {
                select_at(s, l, i);
                follow_selection(s);
            }
    }
    s.pending = 0;
}

void leave_to_game(StaffManagementState& s)
{
    close_game_windows();
    ui_hooks().make_main_view_current();
    // With no view, draw_member stops steering the picture view.
    s.view = -1;
}

} // namespace

uint8_t staff_mask_of_kind(int kind)
{
    switch (kind) {
    case KIND_DOCTOR:
    case KIND_DOCTOR_2:
        return STAFF_DOCTORS;
    case KIND_NURSE:
        return STAFF_NURSES;
    case KIND_HANDYMAN:
        return STAFF_HANDYMEN;
    case KIND_RECEPTIONIST:
        return STAFF_RECEPTIONISTS;
    default:
        // Any other sub-kind maps to 0, so that thing is listed under no mask.
        return 0;
    }
}

bool staff_listed(const Thing& t, uint8_t mask)
{
    // Listed: a staff thing owned by the local player, not on the hire list, whose sub-kind's mask
    // shares a bit with `mask`.
    return t.kind == THING_STAFF && t.owner == local_player() && t.state != STATE_STAFF_ON_HIRE_LIST &&
           (staff_mask_of_kind(t.sub_kind) & mask) != 0;
}

int staff_list(uint8_t mask, uint16_t* out, int capacity)
{
    int count = 0;
    for (int i = 1; i < MAX_THINGS; ++i) {
        const Thing* t = thing_record(i);
        if (!t || !staff_listed(*t, mask))
            continue;
        if (out && count < capacity)
            out[count] = static_cast<uint16_t>(i);
        ++count;
    }
    // With an output array, the result is the number stored, at most `capacity`; without one, it
    // is the full count. For example, 30 matches with a capacity of 20 store and return 20.
    return out ? std::min(count, capacity) : count;
}

// A tenth of the wage, truncated: 455 gives 45.
int32_t staff_rise(int32_t wage) { return wage / 10; }

void staff_select_next()
{
    StaffManagementState& s = staff_management_state();
    const Listing& l = list_now(s.category);
    if (l.count == 0)
        return;
    // With no selection, moves to the first member. At the last member it does nothing, not even
    // the sound.
    const int next = s.selected ? s.position + 1 : 0;
    if (next >= l.count)
        return;
    select_at(s, l, next);
    follow_selection(s);
    sound_hooks().play_world_sound(Sound::CLICK);
}

void staff_select_previous()
{
    StaffManagementState& s = staff_management_state();
    const Listing& l = list_now(s.category);
    // Needs a selection that is not already the first member.
    if (l.count == 0 || !s.selected || s.position == 0)
        return;
    select_at(s, l, s.position - 1);
    follow_selection(s);
    sound_hooks().play_world_sound(Sound::CLICK);
}

void staff_set_category(uint8_t mask)
{
    StaffManagementState& s = staff_management_state();
    // Choosing the current category changes nothing and plays no sound; any other choice clears
    // the selection and goes back to page 0.
    if (mask == s.category)
        return;
    s.category = mask;
    s.selected = 0;
    s.position = 0;
    s.page = 0;
    sound_hooks().play_world_sound(Sound::CLICK);
}

void staff_management_screen()
{
    StaffManagementState& s = staff_management_state();
    GaScreen& screen = ga_screen();
    GaTextSetWindow(0, 0, screen.screen_width, screen.screen_height);
    switch (s.step) {
    case STAFF_SETUP:
        if (!enter_panel_screen(STAFF_PANEL, FADE, STAFF_TOOL_MODE, 0, PANEL_MODE_HIGH)) {
            s.step = STAFF_LEAVING;
            break;
        }
        s.step = STAFF_RUNNING;
        set_up(s);
        // The release that opened the screen is dropped, so it cannot click a button on the first
        // step.
        screen.release_left = 0;
        break;
    case STAFF_RUNNING:
        break;
    // Posts CMD_SHOW_STAFF with the selected member on every step while in this state, and does no
    // drawing.
    case STAFF_TO_MEMBER:
        ui_hooks().post_local_command(CMD_SHOW_STAFF, 0, s.selected);
        clear_tooltip();
        return;
    default:
        ui_hooks().post_local_command(CMD_LEAVE_PANEL_SCREEN, 0, 0);
        clear_tooltip();
        return;
    }
    // Keys are read before the listing is gathered, so an arrow's change shows on this same step.
    keys(s);
    const Listing& l = list_now(s.category);
    // When the list shrinks so that the page no longer exists, the page moves back one page per
    // step.
    if (s.page > 0 && !page_exists(s.page, l.count))
        --s.page;
    if (s.step == STAFF_RUNNING && screen.work_buffer && panel_screen_shown()) {
        draw_screen(s);
        check_hotspot_tooltip(0, 0, HOTSPOT_SCREEN_STAFF_MANAGEMENT);
    }
    if (s.step == STAFF_RUNNING) {
        // The release is read before the hit test, and the step is checked again below, because a
        // clicked button such as close can end running first.
        const bool released = screen.release_left != 0;
        window_button_hit_test(click_list(CLICK_LIST_STAFF));
        // A click in the view jumps to the selected member.
        const UiRect& view = rect(UI_RECT_SM_VIEW);
        const int x = screen.last_release_x;
        const int y = screen.last_release_y;
        if (released && s.selected && s.step == STAFF_RUNNING && x >= view.x1 && x <= view.x2 && y >= view.y1 &&
            y <= view.y2) {
            // Kept for the screen's next opening, which comes back to him.
            s.pending = s.selected;
            s.step = STAFF_TO_MEMBER;
            leave_to_game(s);
            sound_hooks().play_world_sound(Sound::CLICK);
        }
    }
    // The left button's press and release are cleared on every step that reaches here, drawn or
    // not.
    screen.press_left = 0;
    screen.release_left = 0;
    // A close key only moves running to leaving.
    if (close_screen_on_key() && s.step == STAFF_RUNNING)
        s.step = STAFF_LEAVING;
}

void staff_management_click(int index)
{
    StaffManagementState& s = staff_management_state();
    const Thing* t = s.selected ? thing_record(s.selected) : nullptr;
    const int32_t wage = t ? t->staff.wage : 0;
    switch (index) {
    case REGION_DOCTORS:
    case REGION_NURSES:
    case REGION_RECEPTIONISTS:
    case REGION_HANDYMEN:
        staff_set_category(REGION_MASKS[index]);
        break;
    case REGION_DISMISS:
        if (!t)
            break;
        sound_hooks().play_world_sound(Sound::CLICK);
        close_game_windows();
        // The confirm box gets the question text, with the fire command and the cancel command
        // both carrying the member. The selection is cleared before any answer is given.
        std::snprintf(confirm_box_state().text, CONFIRM_TEXT_SIZE, "%s", ui_text(QUESTIONS_SECTION, DISMISS_QUESTION));
        open_confirm_box(CMD_FIRE_STAFF, s.selected, 0, CMD_FIRE_CANCELLED, s.selected, 0);
        s.selected = 0;
        break;
    case REGION_RISE:
        if (!t)
            break;
        // The rise amount (a tenth of the wage) goes in a1 and the member in a2; the bonus below
        // posts the same amount.
        ui_hooks().post_local_command(CMD_RAISE_SALARY, static_cast<uint16_t>(staff_rise(wage)), s.selected);
        sound_hooks().play_world_sound(Sound::PAY_RISE);
        break;
    case REGION_BONUS:
        if (!t)
            break;
        ui_hooks().post_local_command(CMD_PAY_BONUS, static_cast<uint16_t>(staff_rise(wage)), s.selected);
        sound_hooks().play_world_sound(Sound::PAY_AGREED);
        break;
    case REGION_CLOSE:
        s.step = STAFF_LEAVING;
        leave_to_game(s);
        sound_hooks().play_world_sound(Sound::CLOSE);
        break;
    case REGION_PAGE_UP: {
        const Listing& l = list_now(s.category);
        // The selection moves with the page by STAFF_ROWS positions, clamped into the list by
        // select_at. A page that does not exist plays the refusal sound instead.
        if (s.page > 0 && page_exists(s.page - 1, l.count)) {
            --s.page;
            if (s.selected)
                select_at(s, l, s.position - STAFF_ROWS);
            sound_hooks().play_world_sound(Sound::CLICK);
        } else {
            sound_hooks().play_world_sound(Sound::REFUSED);
        }
        break;
    }
    case REGION_PAGE_DOWN: {
        const Listing& l = list_now(s.category);
        // Also capped at STAFF_LAST_PAGE, the same cap follow_selection uses.
        if (s.page < STAFF_LAST_PAGE && page_exists(s.page + 1, l.count)) {
            ++s.page;
            if (s.selected)
                select_at(s, l, s.position + STAFF_ROWS);
            sound_hooks().play_world_sound(Sound::CLICK);
        } else {
            sound_hooks().play_world_sound(Sound::REFUSED);
        }
        break;
    }
    case REGION_RISE_ALL:
        // Posts the flat rise with 0 in place of a member, and needs no selection.
        ui_hooks().post_local_command(CMD_RAISE_SALARY, STAFF_FLAT_RISE, 0);
        sound_hooks().play_world_sound(Sound::CLICK);
        break;
    case REGION_RISE_FLAT:
        if (!t)
            break;
        ui_hooks().post_local_command(CMD_RAISE_SALARY, STAFF_FLAT_RISE, s.selected);
        sound_hooks().play_world_sound(Sound::CLICK);
        break;
    default:
        break;
    }
}

void staff_row_tip(const Hotspot* row)
{
    const UiRect& rows = rect(UI_RECT_SM_ROWS);
    const int row_height = (rows.y2 - rows.y1 + 1) / STAFF_ROWS;
    const int y = ga_screen().pointer_y;
    // Tips only over filled rows. The row index comes from the pointer's height below the rows'
    // top and must be under rows_shown.
    if (!row || y < rows.y1 || (y - rows.y1) / row_height >= staff_management_state().rows_shown)
        return;
    set_tooltip_text(ui_text(INTERFACE_SECTION, row->text));
}

void staff_doctor_tip(const Hotspot* row)
{
    // Gives a tip only while the doctors are shown.
    if (row && staff_management_state().category == STAFF_DOCTORS)
        set_tooltip_text(ui_text(INTERFACE_SECTION, row->text));
}

void staff_skill_tip(const Hotspot* row)
{
    const StaffManagementState& s = staff_management_state();
    // The hotspot's argument picks one of the three special skills; any other argument gives no
    // tip.
    if (!row || row->argument >= SPECIAL_SKILLS || s.category != STAFF_DOCTORS)
        return;
    const Thing* t = s.selected ? thing_record(s.selected) : nullptr;
    if (!t || t->kind != THING_STAFF)
        return;
    const int skill = row->argument;
    // A qualified member gets the hotspot's own text. One still in training gets a percentage of
    // the level's training goal: for example, progress 30 of 120 gives 25%, capped at 100.
    if (qualification_slot_shown(t->staff.qualifications, FIRST_SPECIAL_SLOT + skill)) {
        set_tooltip_text(ui_text(INTERFACE_SECTION, row->text));
        return;
    }
    const int progress = t->staff.training[skill];
    if (progress == 0)
        return;
    // As the training bar: no goal, no progress shown.
    const int goal = level_tables().gbv.TrainingValue[skill];
    const int percent = goal > 0 ? std::min(progress * 100 / goal, 100) : 0;
    const FormatArg args[] = {FormatArg::number(percent)};
    char text[TOOLTIP_TEXT_SIZE];
    format_text(text, sizeof text, ui_text(INTERFACE_SECTION, FIRST_TRAINING_TIP + skill), args);
    set_tooltip_text(text);
}
