// The furnish window (kind 10): object kinds with how many of each are to
// be bought and placed, raised and lowered by 1, 5 (Shift) or 10 (Ctrl),
// then handed to placement. It serves the room edit window (objects for
// the room being built or edited) and the corridor purchase.
#pragma once
#include <cstdint>

struct Window;
struct Button;
struct Hotspot;

// Its buttons in list order (both resolutions).
constexpr int FURNISH_CONFIRM = 1;
constexpr int FURNISH_FIRST_ROW = 2;
constexpr int FURNISH_ROWS = 10;
constexpr int FURNISH_CANCEL = 12;
constexpr int FURNISH_FIRST_MINUS = 13;
constexpr int FURNISH_FIRST_PLUS = 23;
// WindowState::stage while it is open, and ::choice while it serves the
// corridor purchase.
constexpr uint16_t FURNISH_STAGE = 3;
constexpr uint16_t FURNISH_FOR_CORRIDOR = 1;

// The step the modifier keys held give: 10 with Ctrl, else 5 with Shift,
// else 1.
int furnish_step(uint8_t modifiers);
// The local hospital's price of an object kind; 0 past the table.
int32_t object_price(int kind);

// The CMD_UNORDER_OBJECT handler for the local player: the kind's counter
// drops by `count`, to 0 when it holds fewer.
void reduce_order_count(int kind, int count);

// Where a row's object name and its counter are written, from the row's
// corner, at 640 x 480 (high) or 320 x 200.
struct FurnishRowText {
    int name_x, count_x;
};
FurnishRowText furnish_row_text(bool high);

void furnish_click(Window* window, Button* button);
void draw_furnish(Window* window);
void furnish_confirm_tip(const Hotspot* row);
void furnish_price_tip(const Hotspot* row);
void furnish_object_tip(const Hotspot* row);
void furnish_count_tip(const Hotspot* row);
