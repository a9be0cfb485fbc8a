// The panel screens' buttons: one table holding every panel's list of
// click regions one after another, each list ended by a row of width or
// height 0, and the hit test the screens run on the left release.
#pragma once
#include <cstdint>

struct ClickRegion {
    int16_t x, y;                 // top-left corner on the screen
    int16_t width, height;        // 0 ends a list
    void (*callback)(int index);  // with the row's index in its list; null none
    int16_t pressed_x, pressed_y; // where the pressed art goes
    uint16_t pressed_sprite;      // of the panel sheet; 0 none
};

// The lists, by the panel screen that owns them.
enum ClickList : uint8_t {
    CLICK_LIST_BANK_STATEMENT = 0,
    CLICK_LIST_POLICY = 1,
    CLICK_LIST_RESEARCH = 2,
    CLICK_LIST_BANK_MANAGER = 3,
    CLICK_LIST_CASEBOOK = 4,
    CLICK_LIST_TOWN_MAP = 5,
    CLICK_LIST_BID = 6,
    CLICK_LIST_HALL_OF_FAME = 7,
    CLICK_LIST_AWARDS = 8,
    CLICK_LIST_STATUS_REPORT = 9,
    CLICK_LIST_GRAPHS = 10,
    CLICK_LIST_STAFF = 11,
    CLICK_LIST_COUNT = 12,
};

// The first row of a list; null for a list outside the table.
const ClickRegion* click_list(int list);
// The row of the list whose rectangle holds the point; -1 none.
int click_region_at(const ClickRegion* list, int x, int y);
// On a left release: every row of the list whose rectangle holds the release
// position calls its callback with its index; the latch is then cleared.
// The index of the last row hit, -1 none.
int window_button_hit_test(const ClickRegion* list);
// The row's pressed sprite at its place, when it has one.
void draw_pressed_region(const ClickRegion* list, int index);
