// The drop-down menu bar of the game screen.
#pragma once
#include <cstdint>

struct MenuState {
    uint8_t speed_marks[5]; // the speed menu's five items; 1 = marked
    uint8_t bar_locked;     // a build, hire, queue or confirmation window is open
    uint8_t open_menu;      // the drop-down menu shown; 0 none
};

MenuState& menu_state();
void menu_state_reset();

void menu_bar_mouse();
// Lays the menu bar and its menus out for the resolution in force.
void build_menu_bar();
// Whether a drop-down menu is open.
bool menu_is_open();
// Once a drawn game frame: the menu bar and the open menu.
void draw_menu_bar();
// The menus' marks back to the start.
void reset_menu_state();
