#include "game/ui/menus.h"

MenuState& menu_state()
{
    static MenuState state;
    return state;
}

void menu_state_reset() { menu_state() = MenuState{}; }

// LEAST BODY (#50, the drop-down menus): the menu bar takes no clicks, has
// nothing to lay out and is not drawn; a menu is open only when one is set.
void menu_bar_mouse() {}
void build_menu_bar() {}
void draw_menu_bar() {}
bool menu_is_open() { return menu_state().open_menu != 0; }
// There are no menu marks to put back.
void reset_menu_state() {}
