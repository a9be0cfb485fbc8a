#include "game/ui/menus.h"

MenuState& menu_state()
{
    static MenuState state;
    return state;
}

void menu_state_reset() { menu_state() = MenuState{}; }

// Seam until the menus are built.
void menu_bar_mouse() {}
bool menu_is_open() { return menu_state().open_menu != 0; }
