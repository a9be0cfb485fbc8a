/*
 * Draws the staff window for the staff thing held in the staff window slot and turns its buttons
 * into local commands. The click handler walks the window's buttons counting from 1 and acts on
 * each that is hovered or pressed; most actions post a command and play a sound rather than
 * changing the thing themselves. set_handyman_priority is the side that executes the priority
 * command: it raises one of the handyman's three priorities and takes the excess from the other
 * two. Each drawn frame re-reads the shown thing and draws the wage, the meters, either the
 * qualification slots or the three priority meters, the face and the name, and posts the staff
 * management dialog while the left button is held over the manage area. Sprite numbers are roles,
 * shifted into the shared bank only under the low tables.
 */
#include "game/ui/windows/staff_window.h"

#include <cstdio>

#include "game/core/command_codes.h"
#include "game/core/players.h"
#include "game/sim/staff.h"
#include "game/ui/confirm_box.h"
#include "game/ui/screens/staff_management.h"
#include "game/ui/staff_card.h"
#include "game/ui/staff_face.h"
#include "game/ui/string_lists.h"
#include "game/ui/thing_windows.h"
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

constexpr int SECTION_QUESTIONS = 34;
constexpr int QUESTION_DISMISS = 5;
constexpr int TEXT_FONT = 1;
constexpr uint16_t DIALOG_STAFF_MANAGEMENT = 5;
// Sprite 1 of each window in the shared 320 x 200 bank, and the roles.
constexpr int LOW_FIRST_STAFF = 359;
constexpr int LOW_FIRST_HANDYMAN = 379;
constexpr int STAFF_SPRITE_METER = 12;
constexpr int STAFF_SPRITE_FIRST_ICON = 13;
constexpr int HANDYMAN_SPRITE_METER = 21;

// A null window, or any window but the open handyman-kind one, counts as the staff kind.
bool handyman_window(const Window* window) { return window && window == window_of_kind(WINDOW_HANDYMAN); }

int sprite(const Window* window, int role)
{
    // Under the low tables a role becomes an index into the window's block, e.g. the handyman
    // meter 379 + 21 = 400 and the staff meter 359 + 12 = 371.
    if (window_tables().current != TABLES_LOW)
        return role;
    return (handyman_window(window) ? LOW_FIRST_HANDYMAN : LOW_FIRST_STAFF) + role;
}

Thing* shown_staff()
{
    // Null when the slot holds nothing or a thing that is not staff, so every caller can stop
    // early.
    Thing* t = thing_record(slot_thing(SLOT_STAFF));
    return t && t->kind == THING_STAFF ? t : nullptr;
}

void post(int code, int arg1, int arg2)
{
    // The code and both arguments are narrowed to 8 and 16 bits; larger values wrap.
    ui_hooks().post_local_command(static_cast<uint8_t>(code), static_cast<uint16_t>(arg1), static_cast<uint16_t>(arg2));
}

void play(Sound sound) { sound_hooks().play_world_sound(sound); }

// Right-click stepping: a handyman to handymen, a doctor (or kind 4) to
// doctors and kind 4, a nurse or receptionist to the same kind.
uint16_t next_staff(uint16_t thing)
{
    // An index with no record is returned unchanged, so stepping stays on it.
    const Thing* t = thing_record(thing);
    if (!t)
        return thing;
    const int kind = t->sub_kind;
    if (kind == STAFF_DOCTOR || kind == STAFF_FIFTH)
        return next_thing_of_class(thing, THING_STAFF, STAFF_DOCTOR, STAFF_FIFTH);
    return next_thing_of_class(thing, THING_STAFF, kind, kind);
}

void dismiss(uint16_t staff)
{
    // The window is closed before the question opens; the text is copied, cut to
    // CONFIRM_TEXT_SIZE, and the box posts the fire command or the cancel command, both with the
    // staff index.
    close_person_window(SLOT_STAFF);
    std::snprintf(confirm_box_state().text, CONFIRM_TEXT_SIZE, "%s", ui_text(SECTION_QUESTIONS, QUESTION_DISMISS));
    open_confirm_box(CMD_FIRE_STAFF, staff, 0, CMD_FIRE_CANCELLED, staff, 0);
    play(Sound::CLICK);
}

void act(int number, uint16_t staff)
{
    // The number is the button's position counted from 1, plate included; the plate's buttons and
    // any unlisted number fall through to nothing.
    switch (number) {
    case STAFF_CLOSE:
        post(CMD_CLOSE_THING_WINDOW, SLOT_STAFF, 0);
        play(Sound::CLOSE);
        break;
    case STAFF_DISMISS:
        dismiss(staff);
        break;
    case STAFF_PICK_UP:
        post(CMD_PICK_UP_STAFF, staff, 0);
        play(Sound::PICK_UP_STAFF);
        break;
    // Cleaning, watering and repairs become 1, 2 and 3, e.g. repairs 8 − 6 + 1 = 3, the range
    // set_handyman_priority accepts.
    case STAFF_CLEANING:
    case STAFF_WATERING:
    case STAFF_REPAIRS:
        // The priority's place, not the button's number, which differs
        // between the resolutions' lists: every machine executes it.
        post(CMD_HANDYMAN_PRIORITY, staff, number - STAFF_CLEANING + 1);
        break;
    default:
        break;
    }
}

void draw_text_area(const char* text, const UiRect& r)
{
    draw_text_in(text, TEXT_FONT, TEXT_OWN_COLOURS, r.x1, r.y1, r, GA_DRAW_TEXT_LEFT);
}

void draw_meter(const Window* window, int rect, int value, int maximum, int minimum, int divisor, bool forward)
{
    // The bar's width counts both edges of the rectangle: x2 − x1 + 1.
    const UiRect r = window_area(window, rect);
    const int role = handyman_window(window) ? HANDYMAN_SPRITE_METER : STAFF_SPRITE_METER;
    draw_meter_bar(value, r.x1, r.y1, r.x2 - r.x1 + 1, sprite(window, role), maximum, minimum, divisor, forward);
}

} // namespace

// Anything but a handyman is ignored. The three priorities keep a sum of at most 100: the raised
// one gains PRIORITY_STEP and the excess is taken one unit at a time from the larger of the other
// two, the second named on a tie. Worked: 50, 30, 20 with button 1 gives 56 and a sum of 106, then
// 30 falls to 24, leaving 56, 24, 20.
void set_handyman_priority(uint16_t handyman, int button)
{
    Thing* t = thing_record(handyman);
    if (!t || t->kind != THING_STAFF || t->sub_kind != STAFF_HANDYMAN)
        return;
    StaffFields& f = t->staff;
    if (button >= 1 && button <= 3) {
        // The raised one, then the two that give way, in this order.
        static constexpr int OTHERS[3][2] = {{1, 2}, {0, 2}, {1, 0}};
        uint8_t* pr = f.handyman_priority;
        const int p = button - 1;
        uint8_t& q = pr[OTHERS[p][0]];
        uint8_t& r = pr[OTHERS[p][1]];
        // From 94 upward (100 − 6 − 1 = 93) a step would reach or pass 100, so that priority takes
        // all 100 and the others drop to 0, with no click sound.
        if (pr[p] > 100 - PRIORITY_STEP - 1) {
            pr[p] = 100;
            q = 0;
            r = 0;
        } else {
            pr[p] = static_cast<uint8_t>(pr[p] + PRIORITY_STEP);
            while (pr[p] + q + r > 100) {
                if (q > r)
                    --q;
                else
                    --r;
            }
            // Every machine executes the command; only the owner's machine plays the click.
            if (t->owner == local_player())
                play(Sound::CLICK);
        }
    }
    // The job counters are cleared for any handyman, even when the button is outside 1 to 3.
    f.jobs_swept = 0;
    f.jobs_watered = 0;
    f.jobs_repaired = 0;
}

// The button argument is ignored: every flagged button is acted on, so two flagged buttons give
// two actions.
void staff_window_click(Window* window, Button*)
{
    const uint16_t staff = slot_thing(SLOT_STAFF);
    if (!shown_staff())
        return;
    int number = 1;
    for (const Button* b = window ? window->first : nullptr; b; b = b->next, ++number)
        if (b->flags & (BUTTON_HOVER | BUTTON_PRESSED))
            act(number, staff);
}

void draw_staff_window(Window* window)
{
    if (!window)
        return;
    // The picture area's pointer handling runs before the thing is checked, with next_staff as its
    // stepping function.
    picture_area_mouse(window, SLOT_STAFF, UI_RECT_STAFF_PICTURE, next_staff);
    const Thing* t = shown_staff();
    if (!t)
        return;
    // The picture shows him wherever he walks.
    ui_hooks().follow_in_window_view(SLOT_STAFF);
    const bool handyman = handyman_window(window);
    check_hotspot_tooltip(0, 0, handyman ? HOTSPOT_SCREEN_HANDYMAN : HOTSPOT_SCREEN_STAFF);
    char text[96];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(t->staff.wage));
    draw_text_area(text, window_area(window, UI_RECT_STAFF_WAGE));
    if (handyman) {
        const int rects[3] = {UI_RECT_HANDYMAN_CLEANING, UI_RECT_HANDYMAN_WATERING, UI_RECT_HANDYMAN_REPAIRS};
        for (int i = 0; i < 3; ++i)
            draw_meter(window, rects[i], t->staff.handyman_priority[i], 100, 0, 100, true);
    } else {
        // Kind 4 is drawn as a doctor.
        const bool doctor = t->sub_kind == STAFF_DOCTOR || t->sub_kind == STAFF_FIFTH;
        const UiRect ranks = window_area(window, UI_RECT_STAFF_RANKS);
        const UiRect specialists = window_area(window, UI_RECT_STAFF_SPECIALISMS);
        draw_qualification_slots(t->staff.qualifications, true, ranks, specialists,
                                 sprite(window, STAFF_SPRITE_FIRST_ICON), -1);
        // Other kinds have their specialisms box filled over in colour 122, clipped to the game
        // area.
        if (!doctor)
            fill_box_in(specialists.x1, specialists.y1, specialists.x2, specialists.y2, SPECIALIST_COVER_COLOUR,
                        ui_rect(UI_RECT_GAME_AREA));
    }
    const UiRect manage = window_area(window, handyman ? UI_RECT_HANDYMAN_MANAGE : UI_RECT_STAFF_MANAGE);
    set_graphics_window_to(UI_RECT_GAME_AREA);
    if (ga_screen().held_left && pointer_in_rect(manage.x1, manage.y1, manage.x2, manage.y2)) {
        // The screen opens on this member.
        staff_management_state().pending = slot_thing(SLOT_STAFF);
        post(CMD_OPEN_DIALOG, DIALOG_STAFF_MANAGEMENT, 0);
        play(Sound::CLICK);
    }
    const UiRect face = window_area(window, UI_RECT_STAFF_FACE);
    // The face is drawn from FACE_PARTS into the face parts, its bottom edge one row under the
    // face rectangle.
    draw_staff_face(t->staff.face_parts + FACE_PARTS, face.x1, face.y2 + 1);
    draw_meter(window, UI_RECT_STAFF_HAPPINESS, t->happiness, 100, 0, 100, true);
    // Tiredness runs on a 1000 scale drawn backwards; skill uses minimum 30 and divisor 970, which
    // is 1000 − 30.
    draw_meter(window, UI_RECT_STAFF_ENERGY, t->staff.tiredness, 1000, 0, 1000, false);
    draw_meter(window, UI_RECT_STAFF_SKILL, t->staff.skill, 1000, 30, 970, true);
    staff_name_text(*t, text, sizeof text);
    draw_text_area(text, window_area(window, UI_RECT_STAFF_NAME));
    // The graphics window goes back to the game area, as set above, after the name is drawn.
    set_graphics_window_to(UI_RECT_GAME_AREA);
}

// The shown staff may be null here; the row's text and argument pass straight through.
void staff_qualification_tooltip(const Hotspot* row) { qualification_tooltip(shown_staff(), row->text, row->argument); }
