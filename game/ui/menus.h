// The drop-down menu bar of the game screen.
#pragma once
#include <cstdint>

struct MenuState {
    uint8_t speed_marks[5]; // the speed menu's five items; 1 = marked
};

MenuState& menu_state();
void menu_state_reset();

void menu_bar_mouse();
