/*
 * Builds the panel screens' click table once from SOURCES, turning each layout rectangle into a
 * region with its callback and pressed sprite. Terminator rows split the table into the ClickList
 * lists in enum order. click_list hands out a list's first row. Screens then run click_region_at
 * or window_button_hit_test over it, both of which stop at the zeroed row, and draw_pressed_region
 * draws the pressed art of a row found that way.
 */
#include "game/ui/click_regions.h"

#include "game/ui/panels.h"
#include "game/ui/screens/awards_screen.h"
#include "game/ui/screens/bank_manager_screen.h"
#include "game/ui/screens/bank_statement_screen.h"
#include "game/ui/screens/casebook_screen.h"
#include "game/ui/screens/graphs_screen.h"
#include "game/ui/screens/hall_of_fame.h"
#include "game/ui/screens/policy_screen.h"
#include "game/ui/screens/research_screen.h"
#include "game/ui/screens/staff_management.h"
#include "game/ui/screens/status_report.h"
#include "game/ui/screens/town_map.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/window_rects.h"
#include "game/ui/window_tables.h"
#include "library/screen.h"

namespace {

// A row as the layout names it: the rectangle, the callback and the
// pressed sprite.
struct RegionSource {
    int rect; // UI_RECT_..., -1 ends a list
    void (*callback)(int index);
    // 0 means the row has no pressed art.
    uint16_t pressed_sprite;
};

// Every list in callback order, one after another.
constexpr RegionSource SOURCES[] = {
    {UI_RECT_STAT_CLOSE, bank_statement_buttons, STATEMENT_SPRITE_CLOSE_PRESSED},
    {UI_RECT_STAT_BANK, bank_statement_buttons, STATEMENT_SPRITE_BANK_PRESSED},
    {-1, nullptr, 0},
    {UI_RECT_POL_SWITCH_YES, policy_button, 0},
    {UI_RECT_POL_SWITCH_NO, policy_button, 0},
    {UI_RECT_POL_CLOSE, policy_button, POLICY_SPRITE_CLOSE_PRESSED},
    {-1, nullptr, 0},
    {UI_RECT_RES_CLOSE, research_screen_click, RESEARCH_SPRITE_CLOSE_PRESSED},
    {UI_RECT_RES_LOWER_0, research_screen_click, RESEARCH_SPRITE_LOWER_PRESSED},
    {UI_RECT_RES_LOWER_1, research_screen_click, RESEARCH_SPRITE_LOWER_PRESSED},
    {UI_RECT_RES_LOWER_2, research_screen_click, RESEARCH_SPRITE_LOWER_PRESSED},
    {UI_RECT_RES_LOWER_3, research_screen_click, RESEARCH_SPRITE_LOWER_PRESSED},
    {UI_RECT_RES_LOWER_4, research_screen_click, RESEARCH_SPRITE_LOWER_PRESSED},
    {UI_RECT_RES_RAISE_0, research_screen_click, RESEARCH_SPRITE_RAISE_PRESSED},
    {UI_RECT_RES_RAISE_1, research_screen_click, RESEARCH_SPRITE_RAISE_PRESSED},
    {UI_RECT_RES_RAISE_2, research_screen_click, RESEARCH_SPRITE_RAISE_PRESSED},
    {UI_RECT_RES_RAISE_3, research_screen_click, RESEARCH_SPRITE_RAISE_PRESSED},
    {UI_RECT_RES_RAISE_4, research_screen_click, RESEARCH_SPRITE_RAISE_PRESSED},
    {-1, nullptr, 0},
    {UI_RECT_BM_REPAY, bank_loan_button, BANK_SPRITE_BUTTON_PRESSED},
    {UI_RECT_BM_BORROW, bank_loan_button, BANK_SPRITE_BUTTON_PRESSED},
    {UI_RECT_BM_COMPANY_0, bank_loan_button, 0},
    {UI_RECT_BM_COMPANY_1, bank_loan_button, 0},
    {UI_RECT_BM_COMPANY_2, bank_loan_button, 0},
    {UI_RECT_BM_CLOSE, bank_loan_button, BANK_SPRITE_CLOSE_PRESSED},
    {-1, nullptr, 0},
    {UI_RECT_CB_RAISE, casebook_click, CASEBOOK_SPRITE_RAISE_PRESSED},
    {UI_RECT_CB_LOWER, casebook_click, CASEBOOK_SPRITE_LOWER_PRESSED},
    {UI_RECT_CB_PREV, casebook_click, CASEBOOK_SPRITE_PREV_PRESSED},
    {UI_RECT_CB_NEXT, casebook_click, CASEBOOK_SPRITE_NEXT_PRESSED},
    {UI_RECT_CB_CLOSE, casebook_click, CASEBOOK_SPRITE_CLOSE_PRESSED},
    {UI_RECT_CB_FOCUS, casebook_click, 0},
    {-1, nullptr, 0},
    {UI_RECT_TM_LAYER_0, town_map_button, 0},
    {UI_RECT_TM_LAYER_1, town_map_button, 0},
    {UI_RECT_TM_LAYER_2, town_map_button, 0},
    {UI_RECT_TM_LAYER_3, town_map_button, 0},
    {UI_RECT_TM_LAYER_4, town_map_button, 0},
    {UI_RECT_TM_HEAT_DOWN, town_map_button, TOWN_MAP_SPRITE_DOWN_PRESSED},
    {UI_RECT_TM_HEAT_UP, town_map_button, TOWN_MAP_SPRITE_UP_PRESSED},
    {UI_RECT_TM_CLOSE, town_map_button, TOWN_MAP_SPRITE_CLOSE_PRESSED},
    {-1, nullptr, 0},
    {UI_RECT_BID_BUTTON_0, bid_button, BID_SPRITE_PRESSED},
    {UI_RECT_BID_BUTTON_1, bid_button, BID_SPRITE_PRESSED},
    {-1, nullptr, 0},
    {UI_RECT_FAME_FIRST, hall_of_fame_buttons, HALL_SPRITE_FIRST_PRESSED},
    {UI_RECT_FAME_SECOND, hall_of_fame_buttons, HALL_SPRITE_SECOND_PRESSED},
    {UI_RECT_FAME_CLOSE, hall_of_fame_buttons, HALL_SPRITE_CLOSE_PRESSED},
    {-1, nullptr, 0},
    {UI_RECT_AWD_LEAVE, awards_buttons, AWARDS_SPRITE_LEAVE_PRESSED},
    {UI_RECT_AWD_SWITCH, awards_buttons, AWARDS_SPRITE_SWITCH_PRESSED},
    {UI_RECT_AWD_HIDE_AWARD, awards_buttons, 0},
    {UI_RECT_AWD_HIDE_TROPHY, awards_buttons, 0},
    {UI_RECT_AWD_AWARD_0, awards_buttons, 0},
    {UI_RECT_AWD_AWARD_1, awards_buttons, 0},
    {UI_RECT_AWD_AWARD_2, awards_buttons, 0},
    {UI_RECT_AWD_AWARD_3, awards_buttons, 0},
    {UI_RECT_AWD_AWARD_4, awards_buttons, 0},
    {UI_RECT_AWD_AWARD_5, awards_buttons, 0},
    {UI_RECT_AWD_TROPHY_0, awards_buttons, 0},
    {UI_RECT_AWD_TROPHY_1, awards_buttons, 0},
    {UI_RECT_AWD_TROPHY_2, awards_buttons, 0},
    {-1, nullptr, 0},
    {UI_RECT_REP_PLAYER_0, status_report_click, STATUS_SPRITE_PLAYER_PRESSED},
    {UI_RECT_REP_PLAYER_1, status_report_click, STATUS_SPRITE_PLAYER_PRESSED},
    {UI_RECT_REP_PLAYER_2, status_report_click, STATUS_SPRITE_PLAYER_PRESSED},
    {UI_RECT_REP_PLAYER_3, status_report_click, STATUS_SPRITE_PLAYER_PRESSED},
    {UI_RECT_REP_CLOSE, status_report_click, STATUS_SPRITE_CLOSE_PRESSED},
    {-1, nullptr, 0},
    {UI_RECT_GR_LINE_0, graphs_click, GRAPHS_SPRITE_LINE_PRESSED},
    {UI_RECT_GR_LINE_1, graphs_click, GRAPHS_SPRITE_LINE_PRESSED},
    {UI_RECT_GR_LINE_2, graphs_click, GRAPHS_SPRITE_LINE_PRESSED},
    {UI_RECT_GR_LINE_3, graphs_click, GRAPHS_SPRITE_LINE_PRESSED},
    {UI_RECT_GR_LINE_4, graphs_click, GRAPHS_SPRITE_LINE_PRESSED},
    {UI_RECT_GR_LINE_5, graphs_click, GRAPHS_SPRITE_LINE_PRESSED},
    {UI_RECT_GR_LINE_6, graphs_click, GRAPHS_SPRITE_LINE_PRESSED},
    {UI_RECT_GR_LINE_7, graphs_click, GRAPHS_SPRITE_LINE_PRESSED},
    {UI_RECT_GR_SCALE, graphs_click, GRAPHS_SPRITE_SCALE_PRESSED},
    {UI_RECT_GR_CLOSE, graphs_click, GRAPHS_SPRITE_CLOSE_PRESSED},
    {-1, nullptr, 0},
    {UI_RECT_SM_CAT_0, staff_management_click, STAFF_SPRITE_CATEGORY_PRESSED},
    {UI_RECT_SM_CAT_1, staff_management_click, STAFF_SPRITE_CATEGORY_PRESSED},
    {UI_RECT_SM_CAT_2, staff_management_click, STAFF_SPRITE_CATEGORY_PRESSED},
    {UI_RECT_SM_CAT_3, staff_management_click, STAFF_SPRITE_CATEGORY_PRESSED},
    {UI_RECT_SM_DISMISS, staff_management_click, STAFF_SPRITE_BUTTON_PRESSED},
    {UI_RECT_SM_RAISE, staff_management_click, STAFF_SPRITE_BUTTON_PRESSED},
    {UI_RECT_SM_BONUS, staff_management_click, STAFF_SPRITE_BUTTON_PRESSED},
    {UI_RECT_SM_CLOSE, staff_management_click, STAFF_SPRITE_CLOSE_PRESSED},
    {UI_RECT_SM_PAGE_UP, staff_management_click, STAFF_SPRITE_PAGE_PRESSED},
    {UI_RECT_SM_PAGE_DOWN, staff_management_click, STAFF_SPRITE_PAGE_PRESSED},
    {UI_RECT_SM_RAISE_ALL, staff_management_click, 0},
    {UI_RECT_SM_RAISE_FLAT, staff_management_click, 0},
    {-1, nullptr, 0},
};
// Counts the terminator rows too, so ClickTable rows match SOURCES index for index.
constexpr int ROWS = static_cast<int>(sizeof SOURCES / sizeof SOURCES[0]);

// rows mirrors SOURCES, with each terminator turned into a zeroed region; first holds the row at
// which each ClickList begins.
struct ClickTable {
    ClickRegion rows[ROWS];
    int first[CLICK_LIST_COUNT];
};

// The panel screens are drawn at 640 x 480 in either game resolution: the
// rectangles are the high resolution's.
ClickTable build_table()
{
    // Zero-initialised, so any first entry the loop never reaches stays 0.
    ClickTable t{};
    int list = 0;
    bool starting = true;
    for (int i = 0; i < ROWS; ++i) {
        // The row after each terminator opens the next list: list 0 starts at row 0, list 1 at row
        // 3 and list 2 at row 7. The bound stops a surplus list from writing past first.
        if (starting && list < CLICK_LIST_COUNT)
            t.first[list] = i;
        starting = false;
        const RegionSource& s = SOURCES[i];
        if (s.rect < 0) {
            // An all-zero region has width 0, which ends() reads as the end of its list.
            t.rows[i] = ClickRegion{};
            ++list;
            starting = true;
            continue;
        }
        const UiRect& r = WINDOW_LAYOUT_HIGH.rects[s.rect];
        // UiRect edges are inclusive, so a rectangle from x1 10 to x2 19 is 10 wide. The pressed
        // sprite is placed at the rectangle's top-left corner.
        t.rows[i] = ClickRegion{r.x1,
                                r.y1,
                                static_cast<int16_t>(r.x2 - r.x1 + 1),
                                static_cast<int16_t>(r.y2 - r.y1 + 1),
                                s.callback,
                                r.x1,
                                r.y1,
                                s.pressed_sprite};
    }
    return t;
}

const ClickTable& table()
{
    // Built once, on first use, and only read after that.
    static const ClickTable t = build_table();
    return t;
}

// Either zero side marks the end, which a zeroed terminator row always has.
bool ends(const ClickRegion& r) { return r.width == 0 || r.height == 0; }

bool holds(const ClickRegion& r, int x, int y)
{
    // The test is half-open: a rectangle at x 10 and width 10 holds x 10..19 but not 20.
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

} // namespace

const ClickRegion* click_list(int list)
{
    if (list < 0 || list >= CLICK_LIST_COUNT)
        return nullptr;
    // Points into the shared table; callers walk from here until the terminator row.
    return &table().rows[table().first[list]];
}

int click_region_at(const ClickRegion* list, int x, int y)
{
    if (!list)
        return -1;
    // When rows overlap, the first matching row is the one returned.
    for (int i = 0; !ends(list[i]); ++i)
        if (holds(list[i], x, y))
            return i;
    return -1;
}

int window_button_hit_test(const ClickRegion* list)
{
    GaScreen& s = ga_screen();
    // Without a pending left release nothing runs and the latch is left as it is; a null list also
    // leaves it set.
    if (!s.release_left || !list)
        return -1;
    int hit = -1;
    // Every overlapping row that holds the release gets its callback, and hit ends up as the last
    // of them.
    for (int i = 0; !ends(list[i]); ++i)
        if (holds(list[i], s.last_release_x, s.last_release_y)) {
            hit = i;
            if (list[i].callback)
                list[i].callback(i);
        }
    // Clearing the latch makes each release act once, even if another hit test runs later in the
    // same frame.
    s.release_left = 0;
    return hit;
}

void draw_pressed_region(const ClickRegion* list, int index)
{
    // A -1 from click_region_at or window_button_hit_test draws nothing.
    if (!list || index < 0)
        return;
    const ClickRegion& r = list[index];
    // Rows with sprite 0, the plain switches and picks, draw nothing when pressed.
    if (r.pressed_sprite)
        draw_sprite_clipped(panel_sheet_sprite(r.pressed_sprite), r.pressed_x, r.pressed_y, screen_rect());
}
