// The machine window (window kind 3, thing-window slot 3): a machine's
// name, the patients its room has seen and its remaining strength; close,
// call a handyman, replace after a confirmation.
#pragma once
#include <cstdint>

struct Thing;

struct Window;
struct Button;
struct JobList;

enum MachineButton : uint8_t {
    MACHINE_CLOSE = 2,
    MACHINE_CALL_HANDYMAN = 3,
    MACHINE_REPLACE = 4,
};

// Whether the thing has an entry in the job list (searched from the last
// entry to the first).
bool job_list_contains(const JobList& list, uint16_t thing);
// The bar's columns for value out of range on a bar `width` wide: value x
// 65536 / (range x 65536 / width), each division truncating; never below 0
// nor past the width, none for a range of 0.
int strength_bar_columns(int value, int range, int width);
// The machine's strength left in percent: (strength - uses) x 100 /
// strength; 0 for a strength of 0 or uses past it.
int machine_strength_left(int32_t strength, int32_t uses);
// The figure the window's bar shows for the machine: its own strength
// left, in percent.
int machine_bar_figure(const Thing& machine);

void machine_window_click(Window* window, Button* button);
void draw_machine_window(Window* window);
