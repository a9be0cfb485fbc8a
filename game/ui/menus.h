// The drop-down menu bar of the game screen: hidden at the top of the
// screen, shown while the pointer touches the top edge. A menu drops down
// while the left button is held on its title; releasing the button over an
// item chooses it. Titles and item texts come from language section 22
// (titles, ".", each top menu's items ended by ".", then the submenus'
// items, the last list ended by ".."); what each item does is the static
// table of menus.cpp.
#pragma once
#include <cstdint>

// Menus 1 to MENU_COUNT: the top menus first, then the submenus in the
// order the top menus' items open them. An item list holds at most
// MENU_ITEMS; a section with more menus or items is cut to these.
constexpr int MENU_COUNT = 11;
constexpr int MENU_ITEMS = 29;
constexpr int MENU_TEXT_SECTION = 22;

// Where an item's toggled or tick byte lives: no byte, a byte of the
// player's details (index = its offset), a save slot's mark (index = the
// slot), a speed item's mark, a volume item's mark (index = submenu x 10 +
// item), a resolution item's mark, a test switch.
enum MenuFlagSource : uint8_t {
    MENU_FLAG_NONE = 0,
    MENU_FLAG_PREFERENCE,
    MENU_FLAG_SLOT,
    MENU_FLAG_SPEED,
    MENU_FLAG_VOLUME,
    MENU_FLAG_RESOLUTION,
    MENU_FLAG_TEST,
};
struct MenuFlag {
    uint8_t source; // MenuFlagSource
    uint8_t index;
};

// What choosing an item does beyond its flag and key.
enum MenuAction : uint8_t {
    MENU_ACTION_NONE = 0,
    MENU_ACTION_RESTART,
    MENU_ACTION_OUTPUT_SWITCH, // value: 0 sound effects, 1 announcements, 2 music
    MENU_ACTION_VOLUME,        // value: the same kinds
    MENU_ACTION_SPEED,         // value: CMD_SET_SPEED's argument
    MENU_ACTION_RESOLUTION,    // value: 0 640 x 480, 1 320 x 200
    MENU_ACTION_OBJECTIVES,
    MENU_ACTION_LOAD,
    MENU_ACTION_SAVE,
    MENU_ACTION_VIEW_OPTION, // the walls cut away or whole: the views drawn again
};

// MenuItem::flags.
constexpr uint8_t MENU_ITEM_NOT_IN_NETWORK = 0x01;

struct MenuItem {
    uint8_t allowed_paused;    // 0: refused while the game is paused
    uint8_t allowed_rat_level; // 0: refused on the rat-shooting level
    uint8_t text;              // string index in section 22
    MenuFlag toggled;          // inverted when the item is chosen
    MenuFlag tick;             // a tick is drawn while the byte is set
    uint8_t submenu;           // the menu it opens; 0 none
    uint8_t key_modifiers;
    uint8_t key; // sent through handle_game_key when not 0
    uint8_t value;
    uint8_t flags; // MENU_ITEM_NOT_IN_NETWORK
    uint8_t action;
};

struct Menu {
    uint8_t shown; // 0 hides the menu from the bar and the mouse
    uint8_t item_count;
    uint8_t title;          // string index in section 22
    uint16_t width;         // in width units: the longest item's characters
    uint16_t submenu_width; // a submenu's own width, in width units
    uint8_t parent;         // a submenu's top menu
    int16_t y;              // a submenu's first item: item height x (parent item + 1)
    MenuItem items[MENU_ITEMS];
};

constexpr int VOLUME_ITEMS = 10;
constexpr int SPEED_ITEMS = 5;
constexpr int TEST_SWITCHES = 25;

struct MenuState {
    uint8_t speed_marks[SPEED_ITEMS]; // the speed menu's five items; 1 = marked
    uint8_t bar_locked;               // a build, hire, queue or confirmation window is open
    uint8_t open_menu;                // the drop-down menu shown; 0 none
    uint8_t normal_font;
    uint8_t highlight_font;
    uint16_t item_height; // the height of 'A' in the normal font + the layout's spacing
    uint16_t width_unit;  // the width of 'A' in the normal font
    uint8_t top_count;    // the top menus + 1
    uint8_t menu_count;   // every menu built
    uint8_t bar_shown;
    uint8_t hovered_menu; // the highlighted item, for its sound
    int8_t hovered_item;  // -1 none
    uint8_t chosen_value; // the last chosen item's value and index
    uint8_t chosen_item;
    uint8_t volume_marks[3][VOLUME_ITEMS]; // sound effects, announcements, music
    uint8_t resolution_marks[2];           // 640 x 480, 320 x 200
    uint8_t test_switches[TEST_SWITCHES];
    Menu menus[MENU_COUNT + 1]; // 1..MENU_COUNT; 0 unused
};

MenuState& menu_state();
void menu_state_reset();

// Once a frame in MODE_GAME, before the key commands and the window mouse:
// the release over an item chooses it, holding the left button opens the
// title or submenu under the pointer.
void menu_bar_mouse();
// Lays the menu bar and its menus out from section 22 for the font in
// force: at level start, after a resolution change and back from a panel
// screen at 320 x 200.
void build_menu_bar();
// Whether a drop-down menu is open.
bool menu_is_open();
// The menu bar and the open menu: draw_menu_bar_strip and then
// draw_open_menu_lists.
void draw_menu_bar();
// Once a drawn game frame with the game screen: the bar's strip and titles
// while it shows.
void draw_menu_bar_strip();
// Once a drawn game frame, after the windows and the advisor: the open
// menu's list (and its parent's) while the bar shows and the left button
// is held, so that nothing drawn later in the frame hides its items.
void draw_open_menu_lists();
// The marks of the resolution, the save slots, the volumes and the speed
// from the machine and the player's details.
void reset_menu_state();

// The bar's height: pull-down sprites 1, 4 and twice 7.
int menu_bar_height();
// Menu m's list: the left of its items, the top of its first item; false
// for a menu not built or not shown. A list that would reach past the
// screen's right edge, frame included, is moved left to end at it.
bool menu_list_origin(int m, int& x, int& y);
// The item of menu m at screen (x, y); -1 none.
int menu_item_at(int m, int x, int y);
// The shown top menu whose title is at screen x; 0 none.
int menu_title_at(int x);
// Whether an item would be refused now (network, paused, rat level).
bool menu_item_refused(const MenuItem& item);
// Chooses item i of menu m as a release over it does.
void choose_menu_item(int m, int i);
