/*
 * Runs the staff hire window: it shows one applicant at a time of the chosen staff kind, the
 * number of applicants of each kind, and turns releases into commands to change kind, step through
 * applicants, hire or close. The shown applicant is window_state().item, with choice holding the
 * staff kind and stage 2 meaning a kind has been chosen. draw_hire_window corrects item every
 * frame, and shown_applicant gates hiring, the card and the tooltips. Applicants are found by
 * scanning every thing record for staff on the hire list. Descriptions come from three language
 * sections whose usable lengths find_name_list_entries counts, and applicant_description picks
 * from them without randomness.
 */
#include "game/ui/windows/hire_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/core/command_codes.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/sim/staff.h"
#include "game/ui/panel/tutorial.h"
#include "game/ui/staff_card.h"
#include "game/ui/staff_face.h"
#include "game/ui/string_lists.h"
#include "game/ui/tooltips.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_system.h"
#include "game/ui/window_tables.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "game/world/things.h"
#include "library/screen.h"

namespace {

constexpr int TEXT_FONT = 1;
constexpr int COUNT_FONT = 13;
constexpr int TUTORIAL_FLASH_FRAMES = 10;
constexpr int SKILLED = 500;             // above it the second description list speaks
constexpr int SECTION_DESCRIPTIONS = 45; // and 46, 47
constexpr int DESCRIPTION_LISTS = 3;
constexpr int DESCRIPTIONS_MAX = 200;
constexpr int LOW_FIRST_SPRITE = 199; // the hire window's sprite 1 is 200 of the shared bank
constexpr int SPRITE_SKILL = 26;
constexpr int SPRITE_FIRST_ICON = 27;

// The staff kind of each kind button, top to bottom.
constexpr int BUTTON_KIND[4] = {STAFF_DOCTOR, STAFF_NURSE, STAFF_HANDYMAN, STAFF_RECEPTIONIST};
// The tutorial's codes of the buttons it flashes.
struct TutorialTarget {
    uint16_t code;
    int button;
};
constexpr TutorialTarget TUTORIAL_TARGETS[] = {
    {3, HIRE_RECEPTIONISTS}, {4, HIRE_DOCTORS}, {5, HIRE_HIRE}, {6, HIRE_PREVIOUS}, {7, HIRE_NEXT}};

void play(Sound sound) { sound_hooks().play_world_sound(sound); }

int kind_button(int kind)
{
    for (int i = 0; i < 4; ++i)
        if (BUTTON_KIND[i] == kind)
            return HIRE_DOCTORS + i;
    return 0;
}

// Null unless a kind has been chosen (stage 2) and item is an applicant of that kind.
const Thing* shown_applicant()
{
    const WindowState& w = window_state();
    const Thing* t = thing_record(w.item);
    return w.stage == 2 && is_applicant(t, w.choice) ? t : nullptr;
}

void post(int code, int arg1, int arg2)
{
    // The arguments are narrowed to the command's 8- and 16-bit fields.
    ui_hooks().post_local_command(static_cast<uint8_t>(code), static_cast<uint16_t>(arg1), static_cast<uint16_t>(arg2));
}

void step_applicant(int direction)
{
    const WindowState& w = window_state();
    // Direction 1 steps forward and 0 steps back. find_next_applicant gives back the current index
    // when there is nowhere to go, which here counts as a refusal. The move itself is left to the
    // posted command.
    const uint16_t next = w.item != 0 ? find_next_applicant(direction, w.item, w.choice) : 0;
    if (next != 0 && next != w.item) {
        post(CMD_NEXT_APPLICANT, direction, 0);
        play(Sound::NEXT);
    } else {
        play(Sound::REFUSED);
    }
}

void hire_shown_applicant()
{
    const WindowState& w = window_state();
    const Thing* applicant = shown_applicant();
    const Rodadezi* h = rodadezi_record(local_player());
    const int32_t balance = h ? h->balance : 0;
    // Refuses when no applicant is shown, when the balance is below the wage, or when the balance
    // is under 1. For example, a balance of 0 is refused even for a wage of 0.
    if (!applicant || balance < applicant->staff.wage || balance < 1) {
        play(Sound::REFUSED);
        return;
    }
    post(CMD_HIRE_STAFF, w.choice, w.item);
    play(Sound::CONFIRM);
}

void act(int number)
{
    const WindowState& w = window_state();
    if (number >= HIRE_DOCTORS && number <= HIRE_RECEPTIONISTS) {
        const int kind = BUTTON_KIND[number - HIRE_DOCTORS];
        post(CMD_HIRE_CATEGORY, kind, 0);
        // Clicking the kind already shown posts the command but plays no click.
        if (!(w.stage == 2 && w.choice == kind))
            play(Sound::CLICK);
        return;
    }
    switch (number) {
    case HIRE_PREVIOUS:
        step_applicant(0);
        break;
    case HIRE_NEXT:
        step_applicant(1);
        break;
    case HIRE_HIRE:
        hire_shown_applicant();
        break;
    case HIRE_CLOSE:
        ui_hooks().post_leave_build_command();
        ui_hooks().close_extra_views();
        play(Sound::CLOSE);
        break;
    default:
        break;
    }
}

// A button's active look at its place.
void draw_button_lit(const Window* window, int number)
{
    const Button* b = window_button(const_cast<Window*>(window), number);
    if (b)
        draw_sprite_clipped(ui_hooks().window_sprite(b->active_sprite), window->x + b->x, window->y + b->y,
                            ui_rect(UI_RECT_GAME_AREA));
}

} // namespace

// For example, a button at x 10 that is 40 wide and 20 high puts the count at x 52 and 7 below its
// top.
HireCountPlace hire_count_place(const Button& b) { return {b.x + b.width + 2, b.y + b.height / 2 - 3}; }

namespace {

void draw_counts(const Window* window)
{
    const UiRect& area = ui_rect(UI_RECT_GAME_AREA);
    for (int i = 0; i < 4; ++i) {
        const Button* b = window_button(const_cast<Window*>(window), HIRE_DOCTORS + i);
        if (!b)
            continue;
        char text[12]; // any int: the count is not bounded here
        std::snprintf(text, sizeof text, "%d", count_applicants(BUTTON_KIND[i]));
        const HireCountPlace at = hire_count_place(*b);
        draw_text_in(text, COUNT_FONT, TEXT_OWN_COLOURS, window->x + at.x, window->y + at.y, area, GA_DRAW_TEXT_LEFT);
    }
}

void draw_tutorial_flash(const Window* window)
{
    WindowState& w = window_state();
    // blink advances only while the tutorial runs, and the target button is drawn lit on every
    // tenth frame, so it flickers.
    if (!tutorial_state().running || ++w.blink % TUTORIAL_FLASH_FRAMES != 0)
        return;
    for (const TutorialTarget& t : TUTORIAL_TARGETS)
        if (t.code == w.tutorial_button)
            draw_button_lit(window, t.button);
}

void draw_text_area(const char* text, const UiRect& r)
{
    draw_text_in(text, TEXT_FONT, TEXT_OWN_COLOURS, r.x1, r.y1, r, GA_DRAW_TEXT_LEFT);
}

void draw_applicant(const Window* window, const Thing& a)
{
    const StaffCard card{
        UI_RECT_HIRE_NAME,        UI_RECT_HIRE_WAGE,  UI_RECT_HIRE_FACE,         UI_RECT_HIRE_RANKS,
        UI_RECT_HIRE_SPECIALISMS, UI_RECT_HIRE_SKILL, hire_sprite(SPRITE_SKILL), hire_sprite(SPRITE_FIRST_ICON),
        STAFF_AREA_COLOUR};
    draw_staff_card(window, a, a.sub_kind == STAFF_DOCTOR, card);
    char text[160];
    // The low tables show only the second text.
    applicant_description(a, window_tables().current == TABLES_LOW, text, sizeof text);
    draw_text_area(text, window_area(window, UI_RECT_HIRE_TEXT));
}

} // namespace

bool is_applicant(const Thing* t, int kind)
{
    return t && t->kind == THING_STAFF && t->state == STAFF_STATE_ON_HIRE_LIST && t->sub_kind == kind;
}

int count_applicants(int kind)
{
    int count = 0;
    // Index 0 is never counted; every record is scanned for every call.
    for (int i = 1; i < MAX_THINGS; ++i)
        count += is_applicant(thing_record(i), kind) ? 1 : 0;
    return count;
}

// In the low tables the roles are shifted by 199, so role 1 becomes sprite 200 of the shared bank.
int hire_sprite(int role) { return window_tables().current == TABLES_LOW ? LOW_FIRST_SPRITE + role : role; }

void select_hire_window()
{
    WindowState& w = window_state();
    w.open_kind = WINDOW_HIRE;
    w.stage = 1;
    // With stage 1 and no kind chosen, shown_applicant gives null until a kind button is pressed.
    w.choice = 0;
}

uint16_t find_next_applicant(int direction, uint16_t current, int category)
{
    // With no current applicant, gives the lowest-numbered applicant of the kind, or 0 if there is
    // none.
    if (current == 0) {
        for (int i = 1; i < MAX_THINGS; ++i)
            if (is_applicant(thing_record(i), category))
                return static_cast<uint16_t>(i);
        return 0;
    }
    // An index out of range is returned unchanged.
    if (!thing_index_ok(current))
        return current;
    if (direction == 1) {
        for (int i = current + 1; i < MAX_THINGS; ++i)
            if (is_applicant(thing_record(i), category))
                return static_cast<uint16_t>(i);
    } else {
        for (int i = current - 1; i >= 1; --i)
            if (is_applicant(thing_record(i), category))
                return static_cast<uint16_t>(i);
    }
    // When none lies in that direction, the current index is returned. For example, with
    // applicants at 4 and 9, stepping forward from 9 gives 9.
    return current;
}

StaffTextState& staff_text_state()
{
    static StaffTextState state;
    return state;
}

void staff_text_state_reset() { staff_text_state() = StaffTextState{}; }

void find_name_list_entries()
{
    StaffTextState& s = staff_text_state();
    for (int list = 0; list < DESCRIPTION_LISTS; ++list) {
        const int section = SECTION_DESCRIPTIONS + list;
        // Each count stops at the first "." entry, at the section's size or at 200, whichever
        // comes first.
        const int strings = std::min(ui_hooks().language_section_count(section), DESCRIPTIONS_MAX);
        int n = 0;
        while (n < strings && ui_text(section, n)[0] != '.')
            ++n;
        s.descriptions[list] = static_cast<uint16_t>(n);
    }
}

// The staff record holds no description numbers: the window takes them
// from the applicant's name and face parts, so one applicant always reads
// the same and nothing random is drawn.
void applicant_description(const Thing& a, bool second_only, char* out, int size)
{
    const StaffTextState& s = staff_text_state();
    const auto text = [&](int list) -> const char* {
        const int count = s.descriptions[list];
        // An empty list gives an empty text, which also keeps the modulo below from dividing by
        // zero.
        if (count == 0)
            return "";
        // For example, name part 7 plus face part 5 over 4 descriptions picks entry 0.
        const int n = (a.staff.name_parts[list] + a.staff.face_parts[FACE_PARTS + list]) % count;
        return ui_text(SECTION_DESCRIPTIONS + list, n);
    };
    const char* second = a.staff.skill > SKILLED ? text(1) : text(2);
    // The result is cut to fit `size`.
    std::snprintf(out, static_cast<size_t>(size), "%s%s", second_only ? "" : text(0), second);
}

void hire_window_click(Window* window, Button*)
{
    int number = 1;
    for (const Button* b = window ? window->first : nullptr; b; b = b->next, ++number)
        if (b->flags & (BUTTON_HOVER | BUTTON_PRESSED))
            act(number);
}

void draw_hire_window(Window* window)
{
    if (!window || !ui_hooks().window_sprite(hire_sprite(1)))
        return;
    check_hotspot_tooltip(window->x, window->y, HOTSPOT_SCREEN_HIRE);
    WindowState& w = window_state();
    if (!thing_index_ok(w.item))
        w.item = 0;
    if (!is_applicant(thing_record(w.item), w.choice))
        w.item = find_next_applicant(1, 0, w.choice);
    const Thing* applicant = shown_applicant();
    // The chosen kind's button is drawn pressed only while it has an applicant to show.
    if (applicant)
        draw_button_lit(window, kind_button(w.choice));
    draw_counts(window);
    draw_tutorial_flash(window);
    if (applicant) {
        draw_applicant(window, *applicant);
    } else {
        // With nobody to show, the card area is cleared to the card's background colour.
        const UiRect r = window_area(window, UI_RECT_HIRE_APPLICANT);
        fill_box_in(r.x1, r.y1, r.x2, r.y2, STAFF_AREA_COLOUR, ui_rect(UI_RECT_GAME_AREA));
    }
    set_graphics_window_to(UI_RECT_GAME_AREA);
}

void hire_detail_tooltip(const Hotspot* row)
{
    // The tip appears only while an applicant is shown, and its text is the interface entry that
    // the hotspot's text names.
    if (shown_applicant())
        set_tooltip_text(ui_text(31, row->text));
}

void hire_button_tip(const Hotspot* row)
{
    if (row)
        set_tooltip_text(ui_text(31, row->argument));
}

void hire_qualification_tooltip(const Hotspot* row)
{
    qualification_tooltip(shown_applicant(), row->text, row->argument);
}
