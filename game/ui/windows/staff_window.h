// The staff window (thing-window slot 2): window kind 0 for doctors, nurses
// and receptionists, kind 1 for handymen with their three work priorities.
// set_handyman_priority, the executing side of CMD_HANDYMAN_PRIORITY, is
// declared with the window system.
#pragma once
#include <cstdint>

struct Window;
struct Button;
struct Hotspot;

// Buttons of both lists, from 1 (1 and 2 the plate); the priorities only
// in the handyman's.
enum StaffButton : uint8_t {
    STAFF_CLOSE = 3,
    STAFF_DISMISS = 4,
    STAFF_PICK_UP = 5,
    STAFF_CLEANING = 6,
    STAFF_WATERING = 7,
    STAFF_REPAIRS = 8,
};
constexpr uint8_t SPECIALIST_COVER_COLOUR = 122;
constexpr int PRIORITY_STEP = 6;

void staff_window_click(Window* window, Button* button);
void draw_staff_window(Window* window);
void staff_qualification_tooltip(const Hotspot* row);
