// The thing windows: the patient window (slot 1), the staff window (slot 2,
// window kind 0, or 1 for a handyman) and the machine window (slot 3), each
// showing one thing of the local player with a second view of it in its
// picture area. What they share: the slots, stepping to the player's next
// thing of a class, the picture area's mouse.
#pragma once
#include <cstdint>

struct Window;

constexpr int THING_SLOTS = 4; // 1 patient, 2 staff, 3 machine; 0 unused
constexpr int SLOT_PATIENT = 1;
constexpr int SLOT_STAFF = 2;
constexpr int SLOT_MACHINE = 3;
constexpr int ANY_SUB_KIND = 0x80; // bit 7 of next_thing_of_class's first sub-kind

struct ThingSlot {
    uint8_t kind = 99; // the window kind shown; 99 none
    uint16_t thing = 0;
};

// The slots and the patient window's switch, for the local player; not
// saved.
struct ThingWindowState {
    ThingSlot slots[THING_SLOTS];
    uint16_t patient_panel_mode = 1; // 1 the health graph, 0 the rooms visited
    uint8_t patient_toggle_wait = 0; // frames before the switch acts again
    uint8_t right_held = 0;          // the right button in the previous frame
};
ThingWindowState& thing_window_state();
void thing_window_state_reset();

// The next thing after `thing` (wrapping to the start of the array, the
// thing itself last) of the kind, owned by the local player and standing
// within the map's scroll limits whose sub-kind is a or b; with bit 7 of a
// any sub-kind, and for objects only machines that can break. The thing
// itself when no other matches; 0 when not even it does.
uint16_t next_thing_of_class(uint16_t thing, int kind, int a, int b);
// The local player's next patient after `after` (wrapping, itself last)
// within the scroll limits whose care flags share a bit with the mask; 0
// for none.
uint16_t next_visible_patient(uint16_t after, uint8_t mask);

// A thing leaves the world: a thing window that shows it closes.
void thing_leaves_world(uint16_t thing);

// The thing a slot's window shows, 0 when the slot's window is not open.
// (window_slot_thing, open_person_window and close_person_window are
// declared with the window system.)
uint16_t slot_thing(int slot);

// Each frame over an open thing window's picture area (a rectangle of the
// layout relative to the window): the left button held asks the main view
// to centre on the slot's thing and the screen to be redrawn whole; a
// right press (held now, not in the previous frame) steps the slot to
// `next` of its thing, with sound 187 when that is another thing. Keeps
// the right button's state for the next frame.
using NextThing = uint16_t (*)(uint16_t thing);
void picture_area_mouse(const Window* window, int slot, int picture_rect, NextThing next);
