// The main menu on panel screen 13 (320 x 200): five items, each a clickable
// area given as triangles and a picture of the panel's sheet. The first four
// are the quarters of a diamond centred on (85, 58), the fifth the quit
// button. Moving from one lit item to another shows an in-between picture
// for one frame; the item under the pointer starts its tooltip's delay.
#pragma once
#include <cstdint>

// The front end's states of the lit items.
enum MainMenuItem : uint8_t {
    MENU_CONTINUE = 3,
    MENU_LOAD_GAME = 4,
    MENU_NEW_GAME = 5,
    MENU_NETWORK_GAME = 6,
    MENU_QUIT = 7,
};
// The in-between pictures' states.
constexpr uint8_t MENU_BETWEEN_FIRST = 17;
constexpr uint8_t MENU_BETWEEN_LAST = 22;

// True when the point lies inside or on the triangle: with d(a, b) =
// (xb - xa)(py - ya) - (yb - ya)(px - xa), d(1, 2), d(2, 3) and d(3, 1) are
// all at most 0.
bool menu_point_in_triangle(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t x3, uint16_t y3, uint16_t px,
                            uint16_t py);

// The item (its lit state) whose area holds the point, tested in the order
// new game, load game, continue, network game, quit, a later one winning
// where areas share an edge; 0 for none.
uint8_t main_menu_item_at(int x, int y);
// The state a click on the item leads to.
uint8_t main_menu_item_target(uint8_t item);
// The in-between state shown when the pointer enters `item` while
// `highlighted` is lit; 0 when there is none (the same item).
uint8_t main_menu_between(uint8_t item, uint8_t highlighted);

// The front end's state follows the pointer: over the lit item its tooltip's
// delay runs; entering another item from a lit one shows the in-between
// picture, from any other state lights the item at once; over no item an
// in-between picture falls back to the continue item.
void main_menu_hover();
// The panel's background into the work buffer, the hover, font 0.
void draw_main_menu();
// The picture of a lit item or in-between state (nothing for other states).
void draw_main_menu_picture(uint8_t state);
