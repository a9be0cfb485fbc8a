/*
 * Finds which of the main menu's five items holds the pointer by testing it against each item's
 * triangles, moves the front end's state toward that item and draws the picture for the state.
 * Changing from one lit item to another passes through an in-between state taken from a 5 x 5
 * table. That in-between state lasts until the next call, which then lights the item itself.
 * MENU_ITEMS is the single table behind every lookup: area, picture, click target and tooltip.
 */
#include "game/frontend/main_menu.h"

#include "game/display/font_cache.h"
#include "game/frontend/front_end.h"
#include "game/frontend/front_end_steps.h"
#include "game/ui/panels.h"
#include "game/ui/tooltips.h"
#include "game/view/layout_entries.h"
#include "game/view/screen_layout.h"
#include "library/screen.h"
#include "library/sprite_fill_runs.h"

namespace {

// Three corners in panel coordinates. The winding matters: menu_point_in_triangle accepts a point
// only when all three edge tests are at most 0.
struct Triangle {
    uint16_t x1, y1, x2, y2, x3, y3;
};

// An item: its lit state, its area, its picture, where a click leads and
// its tooltip.
struct MenuItem {
    uint8_t state;
    // Room for two triangles, but only the first `triangles` of them are tested. The quit item is
    // a four-sided button split into two triangles.
    Triangle area[2];
    uint8_t triangles;
    // A picture index from 1 to 5 in the panel's sheet. It also selects the item's pair of
    // geometry entries in draw_main_menu_picture.
    uint8_t picture;
    uint8_t target;
    uint8_t tooltip;
};

// In the order the clicks and the pointer are tested.
constexpr MenuItem MENU_ITEMS[] = {
    {MENU_NEW_GAME, {{44, 19, 85, 58, 127, 19}, {}}, 1, 1, FRONT_END_NEW_GAME, 1},
    {MENU_LOAD_GAME, {{85, 58, 127, 104, 127, 19}, {}}, 1, 3, FRONT_END_LOAD_GAME, 2},
    {MENU_CONTINUE, {{44, 19, 44, 104, 85, 58}, {}}, 1, 2, FRONT_END_CONTINUE, 3},
    {MENU_NETWORK_GAME, {{44, 104, 127, 104, 85, 58}, {}}, 1, 4, FRONT_END_NETWORK_GAME, 4},
    {MENU_QUIT, {{48, 119, 48, 150, 116, 121}, {116, 121, 48, 150, 116, 150}}, 2, 5, FRONT_END_QUIT, 5},
};

// The in-between state by the item entered (row) and the item lit
// (column), both from MENU_CONTINUE; 0 on the diagonal.
constexpr uint8_t BETWEEN[5][5] = {
    {0, 18, 17, 22, 22}, {18, 0, 19, 20, 20}, {17, 19, 0, 18, 18}, {22, 20, 18, 0, 21}, {22, 20, 18, 21, 0},
};

// The in-between pictures follow the items' five.
constexpr uint8_t FIRST_BETWEEN_PICTURE = 6;

// The five lit states run from 3 to 7 without a gap, so one range test covers them.
bool is_item(uint8_t state) { return state >= MENU_CONTINUE && state <= MENU_QUIT; }
bool is_between(uint8_t state) { return state >= MENU_BETWEEN_FIRST && state <= MENU_BETWEEN_LAST; }

const MenuItem* item_of(uint8_t state)
{
    for (const MenuItem& item : MENU_ITEMS)
        if (item.state == state)
            return &item;
    return nullptr;
}

// The cross product of edge a-b with a-to-point. It uses 64 bits because two 16-bit differences
// multiplied can exceed the 32-bit range.
int64_t side(int64_t xa, int64_t ya, int64_t xb, int64_t yb, int64_t px, int64_t py)
{
    return (xb - xa) * (py - ya) - (yb - ya) * (px - xa);
}

} // namespace

bool menu_point_in_triangle(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t x3, uint16_t y3, uint16_t px,
                            uint16_t py)
{
    // A point exactly on an edge gives 0 and counts as inside, so neighbouring quarters both claim
    // their shared edge.
    return side(x1, y1, x2, y2, px, py) <= 0 && side(x2, y2, x3, y3, px, py) <= 0 && side(x3, y3, x1, y1, px, py) <= 0;
}

uint8_t main_menu_item_at(int x, int y)
{
    // Positions outside the 16-bit range lie outside every item.
    if (x < 0 || y < 0 || x > 0xFFFF || y > 0xFFFF)
        return 0;
    const auto px = static_cast<uint16_t>(x);
    const auto py = static_cast<uint16_t>(y);
    // There is no early return: the last item whose triangle holds the point wins. For example,
    // the diamond's centre (85, 58) is a corner of all four quarters and yields MENU_NETWORK_GAME.
    uint8_t found = 0;
    for (const MenuItem& item : MENU_ITEMS)
        for (int t = 0; t < item.triangles; ++t) {
            const Triangle& a = item.area[t];
            if (menu_point_in_triangle(a.x1, a.y1, a.x2, a.y2, a.x3, a.y3, px, py))
                found = item.state;
        }
    return found;
}

uint8_t main_menu_item_target(uint8_t item)
{
    const MenuItem* m = item_of(item);
    return m ? m->target : 0;
}

uint8_t main_menu_between(uint8_t item, uint8_t highlighted)
{
    if (!is_item(item) || !is_item(highlighted))
        return 0;
    // The row is the entered item and the column the lit one. Entering load game (4) while
    // continue (3) is lit reads BETWEEN[1][0] = 18.
    return BETWEEN[item - MENU_CONTINUE][highlighted - MENU_CONTINUE];
}

void main_menu_hover()
{
    uint8_t& state = front_end_state().state;
    const GaScreen& s = ga_screen();
    const uint8_t item = main_menu_item_at(s.pointer_x, s.pointer_y);
    // Over empty space, only an in-between state is reset; a lit item stays lit.
    if (!item) {
        if (is_between(state))
            state = MENU_CONTINUE;
        return;
    }
    // start_tooltip_timer is called only while the pointer stays on the lit item, and it is called
    // with that item's tooltip index.
    if (item == state) {
        start_tooltip_timer(item_of(item)->tooltip, 1, 0, 0);
        return;
    }
    // From another lit item the in-between state is set. The next frame, with the pointer still on
    // the item, main_menu_between returns 0 because 18 to 22 are not items, and the item lights.
    const uint8_t between = main_menu_between(item, state);
    state = between ? between : item;
}

void draw_main_menu()
{
    copy_background();
    main_menu_hover();
    select_font(0);
}

void draw_main_menu_picture(uint8_t state)
{
    uint8_t picture = 0;
    // In-between states 17 to 22 become pictures 6 to 11; every other state leaves the picture at
    // 0 and nothing is drawn.
    if (const MenuItem* item = item_of(state))
        picture = item->picture;
    else if (is_between(state))
        picture = static_cast<uint8_t>(FIRST_BETWEEN_PICTURE + state - MENU_BETWEEN_FIRST);
    const GaSprite* sprite = picture ? panel_sheet_sprite(picture) : nullptr;
    if (!sprite)
        return;
    GaScreen& s = ga_screen();
    GaScreenSetGraphicsWindow(0, 0, s.screen_width, s.screen_height);
    // Each picture has two geometry entries in a row, its drawing position. Picture 3 reads
    // entries +4 and +5.
    const int at = GEOMETRY_MAIN_MENU_PICTURES + 2 * (picture - 1);
    GaSpriteDrawFillRuns(layout_geometry(at), layout_geometry(at + 1), sprite);
}
