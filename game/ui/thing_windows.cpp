/*
 * Keeps, per slot, which window kind and which thing the patient, staff and machine windows show,
 * and steps those slots through the local player's things. open_person_window fills a slot and
 * reports where the window's picture lies. slot_thing reads a slot back only while its window is
 * one of the top two on the window stack, and close_person_window and thing_leaves_world empty
 * slots. picture_area_mouse runs each frame and keeps the right button's previous state in the
 * shared ThingWindowState.
 */
#include "game/ui/thing_windows.h"

#include "game/core/players.h"
#include "game/ui/staff_card.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_system.h"
#include "game/ui/window_tables.h"
#include "game/world/object_types.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"
#include "library/screen.h"

namespace {

constexpr int REDRAW_FRAMES = 2;

// Dropping the low eight bits of a position gives its cell: an x of 0x0A40 is cell 10.
bool in_scroll_limits(const Thing& t) { return ui_hooks().cell_in_scroll_limits(t.x >> 8, t.y >> 8); }

bool of_class(const Thing& t, int kind, int a, int b)
{
    if (t.kind != kind || t.owner != local_player() || !in_scroll_limits(t))
        return false;
    // Bit 7 of a takes any sub-kind; for the two object kinds it also needs the object type's
    // machine_flag to be 1, and a missing type refuses.
    if (a & ANY_SUB_KIND) {
        if (kind != THING_OBJECT && kind != THING_ANIMATED_OBJECT)
            return true;
        const ObjectType* type = object_type(t.sub_kind);
        return type && type->machine_flag == 1;
    }
    return t.sub_kind == a || t.sub_kind == b;
}

// The first index after `after` (wrapping, `after` itself last) that the
// test accepts; 0 for none.
template <typename Test>
uint16_t next_after(uint16_t after, Test test)
{
    // Indices run from 1 to MAX_THINGS - 1, and index 0 is never tested. Step 1 gives start + 1,
    // and the last step, MAX_THINGS - 1, wraps round to start itself. With start 0, the walk goes
    // from 1 up to MAX_THINGS - 1.
    const int start = thing_index_ok(after) ? after : 0;
    for (int step = 1; step < MAX_THINGS; ++step) {
        const int i = (start - 1 + step) % (MAX_THINGS - 1) + 1;
        if (const Thing* t = thing_record(i); t && test(*t))
            return static_cast<uint16_t>(i);
    }
    return 0;
}

bool window_shown(int kind)
{
    const Window* w = window_of_kind(kind);
    const WindowSystemState& s = window_system_state();
    return w && (s.window_stack[0] == w || s.window_stack[1] == w);
}

int picture_rect_of(int kind)
{
    switch (kind) {
    case WINDOW_PATIENT:
        return UI_RECT_PATIENT_PICTURE;
    case WINDOW_MACHINE:
        return UI_RECT_MACHINE_PICTURE;
    default:
        return UI_RECT_STAFF_PICTURE;
    }
}

} // namespace

ThingWindowState& thing_window_state()
{
    static ThingWindowState state;
    return state;
}

void thing_window_state_reset() { thing_window_state() = ThingWindowState{}; }

uint16_t next_thing_of_class(uint16_t thing, int kind, int a, int b)
{
    return next_after(thing, [&](const Thing& t) { return of_class(t, kind, a, b); });
}

uint16_t next_visible_patient(uint16_t after, uint8_t mask)
{
    return next_after(after, [&](const Thing& t) {
        return t.kind == THING_PATIENT && t.owner == local_player() && in_scroll_limits(t) &&
               (t.patient.care_flags & mask) != 0;
    });
}

uint16_t slot_thing(int slot)
{
    if (slot < 1 || slot >= THING_SLOTS)
        return 0;
    const ThingSlot& s = thing_window_state().slots[slot];
    // A slot can keep its kind after its window has left the stack, so the window is checked on
    // every call as well.
    return s.kind != WINDOW_NONE && window_shown(s.kind) ? s.thing : 0;
}

uint16_t window_slot_thing(int slot) { return slot_thing(slot); }

void thing_leaves_world(uint16_t thing)
{
    // The thing != 0 test matters: slot_thing gives 0 for every closed slot, so a 0 would
    // otherwise close every window.
    for (int slot = 1; slot < THING_SLOTS; ++slot)
        if (thing != 0 && slot_thing(slot) == thing)
            close_person_window(slot);
}

void close_person_window(int slot)
{
    // close_game_windows runs even for a slot out of range; only a valid slot's kind is cleared.
    close_game_windows();
    if (slot >= 1 && slot < THING_SLOTS)
        thing_window_state().slots[slot].kind = WINDOW_NONE;
}

void open_person_window(int slot, uint16_t thing, int& view_x, int& view_y, int& view_width, int& view_height)
{
    // The view is zeroed first, so any early return reports an empty view.
    view_x = view_y = view_width = view_height = 0;
    const Thing* t = thing_record(thing);
    if (!t || slot < 1 || slot >= THING_SLOTS)
        return;
    // Any valid slot other than 1 and 2 gets the machine window.
    int kind = WINDOW_MACHINE;
    if (slot == SLOT_PATIENT)
        kind = WINDOW_PATIENT;
    else if (slot == SLOT_STAFF)
        kind = t->sub_kind == 2 ? WINDOW_HANDYMAN : WINDOW_STAFF; // StaffKind 2: the handyman
    ThingWindowState& s = thing_window_state();
    s.slots[slot] = ThingSlot{static_cast<uint8_t>(kind), thing};
    if (slot == SLOT_PATIENT) {
        // A patient window always opens on panel mode 1 with no toggle wait.
        s.patient_panel_mode = 1;
        s.patient_toggle_wait = 0;
    }
    ui_hooks().load_window_sprites(kind, 1);
    const Window* w = window_of_kind(kind);
    if (!w)
        return;
    const UiRect r = window_area(w, picture_rect_of(kind));
    view_x = r.x1;
    view_y = r.y1;
    // The rectangle is inclusive: an x1 of 10 and an x2 of 73 give a width of 64.
    view_width = r.x2 - r.x1 + 1;
    view_height = r.y2 - r.y1 + 1;
}

void picture_area_mouse(const Window* window, int slot, int picture_rect, NextThing next)
{
    ThingWindowState& s = thing_window_state();
    const GaScreen& g = ga_screen();
    const bool over = pointer_on(window_area(window, picture_rect));
    if (g.held_left && over) {
        ui_hooks().follow_in_main_view(slot);
        ui_hooks().mark_screen_dirty(0, 0, g.screen_width, g.screen_height, REDRAW_FRAMES);
    }
    // Acts on the press only, because right_held holds the last frame's button and a held button
    // steps once. It updates even off the area, so a press begun elsewhere does not step when the
    // pointer slides in.
    if (g.held_right && !s.right_held && over && slot >= 1 && slot < THING_SLOTS) {
        ThingSlot& shown = s.slots[slot];
        const uint16_t other = next(shown.thing);
        if (other != 0 && other != shown.thing) {
            shown.thing = other;
            sound_hooks().play_world_sound(Sound::NEXT_THING);
        }
    }
    s.right_held = g.held_right;
}
