// The build-room window (kind 9): the four build-menu categories, the room
// kinds of the chosen one with their prices and a preview; choosing an
// affordable room kind starts its blueprint. The window only posts the
// local player's commands; they open, fill and close it when executed.
#pragma once
#include <cstdint>

struct Window;
struct Button;
struct Hotspot;

// Its buttons in list order (both resolutions): four categories, the
// preview's well, ten room rows, close (and at 640 x 480 a stud that does
// nothing).
constexpr int BUILD_FIRST_CATEGORY = 1;
constexpr int BUILD_CATEGORIES = 4;
constexpr int BUILD_FIRST_ROW = 6;
constexpr int BUILD_ROWS = 10;
constexpr int BUILD_CLOSE = 16;
// Window stages: the categories only, then the room kinds of one.
constexpr uint16_t BUILD_STAGE_CATEGORIES = 1;
constexpr uint16_t BUILD_STAGE_ROOMS = 4;
// The first build-menu category the buttons show.
constexpr int BUILD_FIRST_SHOWN_CATEGORY = 3;

// What a room kind costs the local player: its cost and one of each of its
// required object kinds at the local hospital's prices.
int32_t room_price(int room_kind);

// The row of a category button, from its top, at which its caption's line
// of text starts: at 640 x 480 (high) or 320 x 200.
int build_category_text_row(bool high);
// Where a room row's name is written, from the row's corner: at 640 x 480
// (high) or 320 x 200.
struct BuildRowText {
    int x, y;
};
BuildRowText build_room_row_text(bool high);

void build_room_click(Window* window, Button* button);
void draw_build_room(Window* window);
void build_category_tip(const Hotspot* row);
void build_price_tip(const Hotspot* row);
void build_room_tip(const Hotspot* row);
