/*
 * Runs the town map screen and the parcel auction that grows out of it, as a state machine that
 * town_map_screen advances once per frame through set-up, running, leaving and bidding, with input
 * arriving through town_map_keys, town_map_click and the button callbacks. All of them share the
 * one TownMapState, whose step decides what the next frame does, and read parcel numbers from the
 * level map the panel screen holds. Each frame copies the panel background into the work buffer
 * and then draws over it the 128 x 128 plan at 3 pixels a cell, the things on it, the figures, the
 * pointer's information and a rolling balance. Parcel prices come from the tiles counted per
 * parcel, so count_parcel_tiles has to run before any price is read.
 */
#include "game/ui/screens/town_map.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/core/command_codes.h"
#include "game/core/rodadezi.h"
#include "game/sim/census.h"
#include "game/sim/level_tables.h"
#include "game/sim/money.h"
#include "game/ui/click_regions.h"
#include "game/ui/key_commands.h"
#include "game/ui/panels.h"
#include "game/ui/screens/full_screens.h"
#include "game/ui/screens/parcel_table.h"
#include "game/ui/string_lists.h"
#include "game/ui/tooltips.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_rects.h"
#include "game/ui/window_tables.h"
#include "game/world/level_map.h"
#include "game/world/map.h"
#include "game/world/object_types.h"
#include "game/world/objects.h"
#include "game/world/parcels.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "game/world/things.h"
#include "game/world/tile_tables.h"
#include "library/boxes.h"
#include "library/keyboard.h"
#include "library/screen.h"
#include "library/text.h"

// The state lives in a function-local static, so it is built on first use and every function here
// works on the same object.
TownMapState& town_map_state()
{
    static TownMapState state;
    return state;
}

// Assigning a value-initialised state zeroes every field, layers included, which set-up then turns
// into LAYERS_ALL.
void town_map_state_reset() { town_map_state() = TownMapState{}; }

// Reads the bid that start_plot_purchase last recorded for the player; an index outside
// 0..MAX_PLAYERS-1 gives 0 instead of reading past the array.
int32_t parcel_bid(int player)
{
    return player >= 0 && player < MAX_PLAYERS ? town_map_state().winning_bid[player] : 0;
}

namespace {

// The plan's top-left pixel; with TILE 3 and MAP_SIDE 128 the plan is 384 pixels wide, x 230 to
// 613, which is why the title box in draw_information ends at PLAN_X + 383.
constexpr int PLAN_X = 230;
constexpr int PLAN_Y = 25;
constexpr int TILE = 3;
constexpr int MAP_SIDE = 128;
constexpr int TOWN_MAP_TOOL_MODE = 10;
constexpr int FADE = 1;
constexpr int FIGURE_FONT = 25;
constexpr int INFO_FONT = 24;
constexpr int BALANCE_FONT = 26;
constexpr int BID_FONT = 12;
constexpr int TOWNS_SECTION = 11;
constexpr int TOWN_MAP_SECTION = 12;
constexpr int FOR_SALE_TEXT = 2;
constexpr int NOBODY_TEXT = 3;
constexpr int FIRST_INFO_LABEL = 4;
constexpr uint8_t KEY_ESC = 1;
constexpr uint8_t KEY_F7 = 65;
constexpr int HEAT_GLOW_FRAMES = 30;
constexpr int HEATING_LEAST = 1;
constexpr int HEATING_MOST = 10;
constexpr int HEAT_BAR_STEP = 6;
constexpr int SPRITE_HEAT = 9; // the heat bar's column; 9 + level the glow
constexpr uint8_t BID_BOX_COLOUR = 108;
constexpr uint8_t BID_BOX_OUTLINE = 104;
constexpr uint8_t CELL_IN_ROOM = 0x10;
constexpr int MODE_GAME = 0;
constexpr int MODE_DIALOG = 1;
constexpr int MODE_TOWN_MAP = 4;
constexpr int MODE_FAX = 9;
constexpr int MODE_LAST_SPECIAL = 11;
constexpr int DIALOGS = 14;

// The standard colours' slots and their 6-bit parts.
enum Colour { PLAYER_0, PLAYER_1, PLAYER_2, PLAYER_3, WHITE, RED, LIGHT_RED, CYAN, GREY, BLUE, GREEN };
// find_colours hands each row to the nearest-colour hook, and the palette index it finds is what
// colour() returns, so colour() means something only after find_colours has run.
constexpr uint8_t COLOUR_PARTS[TOWN_MAP_STANDARD_COLOURS][3] = {{0, 0, 16},   {53, 31, 66}, {63, 48, 23}, {0, 63, 0},
                                                                {63, 63, 63}, {63, 0, 0},   {63, 23, 23}, {27, 55, 57},
                                                                {38, 41, 47}, {0, 38, 86},  {36, 80, 47}};

// The gavel table: the sprite at each countdown value.
constexpr int gavel_at(int c)
{
    // Traced: countdown 75 gives 4, 45 gives 7, 15 gives 10, 5 gives 9, 4 gives 6, 3 gives 3 and 0
    // to 2 give 4; only 3 yields sprite 3, which draw_bid_screen takes as the moment to play the
    // gavel sound.
    return c < 3    ? 4
           : c == 3 ? 3
           : c == 4 ? 6
           : c == 5 ? 9
           : c < 20 ? 10
           : c < 30 ? 9
           : c < 40 ? 8
           : c < 50 ? 7
           : c < 60 ? 6
           : c < 70 ? 5
                    : 4;
}

uint8_t colour(int c) { return town_map_state().colours[c]; }

// Every rectangle comes from the high layout, matching the PANEL_MODE_HIGH that both panel screens
// are entered with.
const UiRect& rect(int r) { return WINDOW_LAYOUT_HIGH.rects[r]; }

const LevelMap* held_map()
{
    // The map is handed out only while the panel screen is shown; set-up and start_bidding leave
    // at once when this gives null.
    const PanelScreenState& p = panel_screen_state();
    return p.shown ? p.map : nullptr;
}

// The level map's parcel number of a cell; 0 outside the table.
int map_parcel(const LevelMap& m, int cell)
{
    // Values at or above PARCEL_COUNT fold into 0, so they never reach the per-parcel arrays that
    // callers index with the result.
    const int p = m.parcels[cell];
    return p < PARCEL_COUNT ? p : 0;
}

// The level being played: its map, town and parcel rules. A network
// level's number is above those that a hospital's level byte holds (the
// byte says 1 there), so it is the shell's level number, not the byte.
int current_level() { return ui_hooks().level_number(); }

// Zeroing the press and release latches keeps a click handled in one frame from being handled
// again in the next; set-up, leaving and each handled click clear them.
void clear_latches()
{
    GaScreen& s = ga_screen();
    s.press_left = s.release_left = s.press_right = s.release_right = 0;
}

// Width and height become inclusive corners, so fill(px, py, 3, 3, c) covers px..px+2 and
// py..py+2.
void fill(int x, int y, int w, int h, uint8_t c) { fill_box_in(x, y, x + w - 1, y + h - 1, c, screen_rect()); }

void text_at(const char* text, int font, const UiRect& r, uint16_t flags)
{
    draw_text_in(text, font, TEXT_OWN_COLOURS, r.x1, r.y1, r, flags);
}

void find_colours()
{
    // Runs on each set-up of the town map and of the bid screen, before anything is drawn through
    // colour().
    for (int c = 0; c < TOWN_MAP_STANDARD_COLOURS; ++c)
        town_map_state().colours[c] =
            ui_hooks().nearest_colour(COLOUR_PARTS[c][0], COLOUR_PARTS[c][1], COLOUR_PARTS[c][2]);
}

// The owner colour of a world cell: player 0's, or the last player's whose
// bit is set.
uint8_t owner_colour(const MapCell& cell)
{
    // Bits 1 to 3 are checked in rising order, so with several owners the highest-numbered
    // player's colour wins; a cell with only bit 0 or none keeps player 0's colour.
    uint8_t c = colour(PLAYER_0);
    for (int p = 1; p < MAX_PLAYERS; ++p)
        if (cell.owner_bits & (1 << p))
            c = colour(PLAYER_0 + p);
    return c;
}

// Building floor: land a hospital owns that is not the free land's stripes.
bool building_floor(const MapCell& cell) { return (cell.owner_bits & 0x0F) != 0 && cell.floor != 0 && cell.floor != 2; }

bool wall_on_plan(int code)
{
    // An edge is a wall on the plan when it has a code, its block is solid and it lacks the mark
    // flag.
    return code != 0 && (block_flags(code) & BLOCK_SOLID) && !(block_flags(code) & BLOCK_MARK);
}

void draw_plan(const LevelMap& m)
{
    // Player and level are read once because parcel_offered needs both for every cell.
    const int player = local_player();
    const int level = current_level();
    // Starting at 1 keeps cell - 1 and cell - MAP_SIDE inside the map, so the neighbour lookups
    // below never step before cell 0; row 0 and column 0 are left undrawn.
    for (int y = 1; y < MAP_SIDE; ++y)
        for (int x = 1; x < MAP_SIDE; ++x) {
            const int cell = y * MAP_SIDE + x;
            const MapCell* c = map_cell(cell);
            if (!c)
                continue;
            const int px = PLAN_X + x * TILE, py = PLAN_Y + y * TILE;
            // Order matters: owned floor first, then the red of offered land over it, then white
            // parcel borders and walls over both.
            if (building_floor(*c))
                fill(px, py, TILE, TILE, owner_colour(*c));
            const int parcel = map_parcel(m, cell);
            if (parcel && parcel_offered(player, level, parcel))
                fill(px, py, TILE, TILE, colour(RED));
            // A border goes wherever the parcel number changes from the left or upper neighbour; a
            // cell of parcel 3 beside one of parcel 0 gets a white left edge.
            if (parcel != map_parcel(m, cell - 1))
                fill(px, py, 1, TILE, colour(WHITE));
            if (parcel != map_parcel(m, cell - MAP_SIDE))
                fill(px, py, TILE, 1, colour(WHITE));
            // Fills the one corner pixel that the left and top borders leave open when only the
            // diagonal neighbour lies in another parcel.
            if (x > 1 && y > 1 && parcel != map_parcel(m, cell - MAP_SIDE - 1))
                fill(px, py, 1, 1, colour(WHITE));
            const bool north = wall_on_plan(c->north_edge), west = wall_on_plan(c->west_edge);
            if (north)
                fill(px, py, TILE, 1, colour(WHITE));
            if (west)
                fill(px, py, 1, TILE, colour(WHITE));
            const MapCell* left = map_cell(cell - 1);
            const MapCell* up = map_cell(cell - MAP_SIDE);
            // Where the left cell has a north wall and the upper cell a west wall, the two meet at
            // this cell's corner pixel, which neither of this cell's own walls covers.
            if (left && up && wall_on_plan(left->north_edge) && wall_on_plan(up->west_edge))
                fill(px, py, 1, 1, colour(WHITE));
        }
}

// The fences of the land for sale, drawn once into the background.
void draw_parcel_walls(uint8_t* background)
{
    // Drawing into the background means each frame's copy in draw_town_map carries the fences
    // without drawing them again; with no background nothing is drawn.
    if (!background)
        return;
    const GaScreen& s = ga_screen();
    for (int cell = 0; cell < MAP_SIDE * MAP_SIDE; ++cell) {
        const MapCell* c = map_cell(cell);
        if (!c)
            continue;
        const int px = PLAN_X + (cell % MAP_SIDE) * TILE, py = PLAN_Y + (cell / MAP_SIDE) * TILE;
        // Edge codes 1 to 148 count as fences except 142 to 145.
        const auto fence = [](int code) { return code >= 1 && code <= 148 && (code < 142 || code > 145); };
        // Each write is checked against the screen size, because the buffer is addressed as
        // screen_width x screen_height bytes.
        for (int k = 0; k < TILE; ++k) {
            if (fence(c->north_edge) && px + k < s.screen_width && py < s.screen_height)
                background[py * s.screen_width + px + k] = colour(WHITE);
            if (fence(c->west_edge) && px < s.screen_width && py + k < s.screen_height)
                background[(py + k) * s.screen_width + px] = colour(WHITE);
        }
    }
}

int object_class(int kind)
{
    // A kind with no type record counts as class 0, which matches neither equipment class.
    const ObjectType* t = object_type(kind);
    return t ? t->stat_class : 0;
}

void draw_things()
{
    const TownMapState& s = town_map_state();
    const int player = local_player();
    const Rodadezi* h = rodadezi_record(player);
    for (int cell = 0; cell < MAP_SIDE * MAP_SIDE; ++cell) {
        const MapCell* c = map_cell(cell);
        // Only the first thing on a cell is looked at, so a cell shows one marker even when
        // several things stand on it.
        if (!c || c->first_thing <= 0)
            continue;
        const Thing* t = thing_record(c->first_thing);
        if (!t)
            continue;
        const int px = PLAN_X + (cell % MAP_SIDE) * TILE, py = PLAN_Y + (cell / MAP_SIDE) * TILE;
        switch (t->kind) {
        case THING_PATIENT:
            // Patients show only on cells without the in-room flag; those inside rooms are left
            // off.
            if ((s.layers & LAYER_PEOPLE) && !(c->flags & CELL_IN_ROOM))
                fill(px, py, 2, 2, colour(WHITE));
            break;
        case THING_STAFF:
        case THING_VIP:
        case THING_INSPECTOR:
            if (s.layers & LAYER_PEOPLE)
                fill(px, py, 2, 2, colour(BLUE));
            break;
        case THING_OBJECT:
        case THING_ANIMATED_OBJECT:
            switch (t->sub_kind) {
            case 3:
            case 52:
            case 53:
                fill(px, py, TILE, TILE, colour(GREY));
                break;
            case OBJECT_AUTO_DOOR:
            case OBJECT_AUTO_DOOR_2:
                // Facing 1 or 3 gives a strip 3 wide and 7 tall, any other facing one 7 wide and 3
                // tall.
                if (t->facing == 1 || t->facing == 3)
                    fill(px, py, TILE, 7, colour(GREY));
                else
                    fill(px, py, 7, TILE, colour(GREY));
                break;
            case 43:
                if (s.layers & LAYER_FIRE_EXTINGUISHERS)
                    fill(px, py, TILE, TILE, colour(RED));
                break;
            case OBJECT_PLANT:
                if (s.layers & LAYER_PLANTS)
                    fill(px, py, TILE, TILE, colour(GREEN));
                break;
            case 44:
                if (!(s.layers & LAYER_RADIATORS))
                    break;
                fill(px + 1, py + 1, 1, 1, colour(LIGHT_RED));
                // The glow shows only on the local hospital's radiators, only while heat_glow
                // still counts down, and only with heating above 0; its sprite is SPRITE_HEAT plus
                // the level, so level 4 uses sprite 13, centred on the dot drawn above.
                if (t->owner == player && s.heat_glow > 0 && h && h->heating_level > 0) {
                    const GaSprite* glow = panel_sheet_sprite(SPRITE_HEAT + h->heating_level);
                    if (glow)
                        draw_sprite_clipped(glow, px + 1 - sprite_width(glow) / 2, py + 1 - sprite_height(glow) / 2,
                                            screen_rect());
                }
                break;
            default:
                // Any other object kind shows in cyan when the equipment layer is on and its
                // type's class is either equipment class.
                if ((s.layers & LAYER_EQUIPMENT) &&
                    (object_class(t->sub_kind) == CLASS_EQUIPMENT_1 || object_class(t->sub_kind) == CLASS_EQUIPMENT_2))
                    fill(px, py, TILE, TILE, colour(CYAN));
                break;
            }
            break;
        default:
            break;
        }
    }
}

constexpr int FIGURE_RECTS[6] = {UI_RECT_TM_FIGURE_0, UI_RECT_TM_FIGURE_1, UI_RECT_TM_FIGURE_2,
                                 UI_RECT_TM_FIGURE_3, UI_RECT_TM_FIGURE_4, UI_RECT_TM_FIGURE_5};
constexpr int LAYER_RECTS[5] = {UI_RECT_TM_LAYER_0, UI_RECT_TM_LAYER_1, UI_RECT_TM_LAYER_2, UI_RECT_TM_LAYER_3,
                                UI_RECT_TM_LAYER_4};
constexpr int INFO_RECTS[4] = {UI_RECT_TM_INFO_0, UI_RECT_TM_INFO_1, UI_RECT_TM_INFO_2, UI_RECT_TM_INFO_3};

void draw_figures()
{
    const Rodadezi* h = rodadezi_record(local_player());
    if (!h)
        return;
    int64_t values[TOWN_MAP_FIGURES];
    town_map_figures(values);
    char text[24];
    // Only the first six figures are drawn, each centred in its own rectangle.
    for (int k = 0; k < 6; ++k) {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(values[k]));
        text_at(text, FIGURE_FONT, rect(FIGURE_RECTS[k]), GA_DRAW_TEXT_CENTRE);
    }
    const UiRect& bar = rect(UI_RECT_TM_HEAT_BAR);
    // The bar is drawn one pixel column at a time, HEAT_BAR_STEP columns per heating level, so
    // level 10 makes it 60 columns long.
    for (int i = 0; i < h->heating_level * HEAT_BAR_STEP; ++i)
        draw_sprite_clipped(panel_sheet_sprite(SPRITE_HEAT), bar.x1 + i, bar.y1, screen_rect());
    // A layer whose bit is clear gets sprite 1 + k drawn over its button.
    for (int k = 0; k < 5; ++k)
        if (!(town_map_state().layers & (1 << k)))
            draw_sprite_clipped(panel_sheet_sprite(1 + k), rect(LAYER_RECTS[k]).x1, rect(LAYER_RECTS[k]).y1,
                                screen_rect());
}

void capitals(char* text)
{
    // The cast to unsigned char keeps toupper defined for characters with the high bit set.
    for (; *text; ++text)
        *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

void draw_information(const LevelMap& m)
{
    char text[96];
    // The town name is copied first so capitals changes the copy, not the string table's text.
    std::snprintf(text, sizeof text, "%s", ui_text(TOWNS_SECTION, current_level()));
    capitals(text);
    ui_hooks().select_font(INFO_FONT);
    const int line = GaTextStringHeight("A");
    // The title box is 24 lines high, placed by half the font's line height around y 48, and its
    // 384-pixel width matches the plan's.
    const UiRect top{PLAN_X, static_cast<int16_t>(48 - line / 2), PLAN_X + 383,
                     static_cast<int16_t>(48 - line / 2 + 23)};
    text_at(text, INFO_FONT, top, GA_DRAW_TEXT_CENTRE);
    const GaScreen& s = ga_screen();
    int x = 0, y = 0;
    const bool on_map = town_map_tile_at(s.pointer_x, s.pointer_y, &x, &y);
    // cell is worked out even off the plan but is only read when on_map is true.
    const int cell = y * MAP_SIDE + x;
    const int parcel = on_map ? map_parcel(m, cell) : 0;
    // Off the plan every value stays ": -"; on land outside any parcel only the owner value is
    // filled in.
    char values[4][64] = {": -", ": -", ": -", ": -"};
    if (on_map && parcel) {
        std::snprintf(values[0], sizeof values[0], ": %d", parcel);
        std::snprintf(values[1], sizeof values[1], ": %s", ui_text(TOWN_MAP_SECTION, FOR_SALE_TEXT));
        std::snprintf(values[2], sizeof values[2], ": %d", town_map_state().parcel_tiles[parcel]);
        std::snprintf(values[3], sizeof values[3], ": $%d", parcel_price(parcel));
    } else if (on_map) {
        const MapCell* c = map_cell(cell);
        const char* owner = ui_text(TOWN_MAP_SECTION, NOBODY_TEXT);
        // Counting down from the highest player leaves the name of the lowest-numbered owner that
        // has a record; %.40s below caps it at 40 characters.
        for (int p = MAX_PLAYERS - 1; p >= 0; --p)
            if (c && (c->owner_bits & (1 << p)) && rodadezi_record(p))
                owner = rodadezi_record(p)->name;
        std::snprintf(values[1], sizeof values[1], ": %.40s", owner);
    }
    for (int k = 0; k < 4; ++k) {
        std::snprintf(text, sizeof text, "%s%s", ui_text(TOWN_MAP_SECTION, FIRST_INFO_LABEL + k), values[k]);
        text_at(text, INFO_FONT, rect(INFO_RECTS[k]), GA_DRAW_TEXT_LEFT);
    }
}

void draw_balance()
{
    const Rodadezi* h = rodadezi_record(local_player());
    if (!h)
        return;
    const UiRect& area = rect(UI_RECT_TM_BALANCE);
    const int32_t shown = town_map_state().shown_balance;
    // kept is how many leading columns of the 7-column figures stay still; offset is this frame's
    // upward shift of the rolling digits, 0 when no roll runs.
    const int kept = balance_columns_kept(shown, h->balance);
    const int offset = roll_balance(h->balance);
    char now[24], before[24];
    std::snprintf(now, sizeof now, "%7d", static_cast<int>(h->balance));
    // With no roll running the balance is drawn once, centred, and nothing else is needed.
    if (offset == 0) {
        text_at(now, BALANCE_FONT, area, GA_DRAW_TEXT_CENTRE);
        return;
    }
    std::snprintf(before, sizeof before, "%7d", static_cast<int>(shown));
    // The kept columns stand; right of them the old digits move up out of
    // the line and the new ones come up from below it.
    ui_hooks().select_font(BALANCE_FONT);
    // The left edge is where centring the new figure would put it, so the kept columns stand where
    // the plain centred figure is drawn.
    const int left = area.x1 + (area.x2 - area.x1 + 1 - GaTextStringWidth(now)) / 2;
    char head[24];
    std::snprintf(head, sizeof head, "%.*s", kept, now);
    const int x = left + GaTextStringWidth(head);
    draw_text_in(head, BALANCE_FONT, TEXT_OWN_COLOURS, left, area.y1, area, GA_DRAW_TEXT_LEFT);
    const UiRect tail{static_cast<int16_t>(x), area.y1, area.x2, area.y2};
    // rise is a whole roll's distance: the new digits start rise pixels below the line and reach
    // it when offset equals rise, when the old ones sit rise pixels above it.
    const int rise = BALANCE_ROLL_FRAMES * BALANCE_ROLL_STEP;
    // Both tails are clipped to the rectangle right of the kept columns, so digits leaving or
    // entering the line are cut at its edges.
    draw_text_in(before + kept, BALANCE_FONT, TEXT_OWN_COLOURS, x, area.y1 - offset, tail, GA_DRAW_TEXT_LEFT);
    draw_text_in(now + kept, BALANCE_FONT, TEXT_OWN_COLOURS, x, area.y1 + rise - offset, tail, GA_DRAW_TEXT_LEFT);
}

void draw_town_map(const LevelMap& m)
{
    GaScreen& screen = ga_screen();
    GaScreenSetGraphicsWindow(0, 0, screen.screen_width, screen.screen_height);
    // Each frame starts from a fresh copy of the background, so nothing from the previous frame
    // survives underneath the new drawing.
    GaBufferCopyRows(panel_background(), screen.work_buffer, screen.screen_height);
    draw_plan(m);
    draw_things();
    draw_figures();
    draw_information(m);
    draw_balance();
}

bool inside(const UiRect& r, int x, int y) { return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2; }

void restart_all_dialogs()
{
    for (int d = 0; d < DIALOGS; ++d)
        restart_dialog_screen(d);
}

void set_up_town_map()
{
    TownMapState& s = town_map_state();
    clear_latches();
    ui_hooks().post_leave_build_command();
    // If the panel cannot be entered or holds no map, the next frame goes straight to leaving.
    if (!enter_panel_screen(PANEL_ROW_TOWN_MAP, FADE, TOWN_MAP_TOOL_MODE, current_level(), PANEL_MODE_HIGH) ||
        !held_map()) {
        s.step = TOWN_MAP_LEAVE;
        return;
    }
    GaTextSetWindow(0, 0, ga_screen().screen_width, ga_screen().screen_height);
    // Layers are 0 after a reset, and become all layers then; a non-zero choice from an earlier
    // visit is kept.
    if (s.layers == 0)
        s.layers = LAYERS_ALL;
    find_colours();
    count_parcel_tiles(*held_map());
    ui_hooks().select_font(0);
    // Tiles are counted just above so prices and the information panel's tile counts are current
    // when drawing starts.
    draw_parcel_walls(const_cast<uint8_t*>(panel_background()));
    s.step = TOWN_MAP_RUNNING;
    // The step is already running for this first draw, and the radiator glow then gets 30 frames,
    // counted down by town_map_screen.
    draw_town_map(*held_map());
    s.heat_glow = HEAT_GLOW_FRAMES;
}

void leave_town_map()
{
    TownMapState& s = town_map_state();
    clear_latches();
    ui_hooks().enter_game_mode(MODE_GAME);
    restore_remembered_mode();
    // Only a step still at leave goes back to set-up, so the next opening builds the screen anew;
    // restore_remembered_mode may already have set it when the remembered mode is the town map.
    if (s.step == TOWN_MAP_LEAVE)
        s.step = TOWN_MAP_SETUP;
    restart_all_dialogs();
}

// The bid screen's background: the box and the auction plan at 2 x 2.
void draw_bid_background(const LevelMap& m)
{
    // The box and plan are drawn into the work buffer and then copied back over the background, so
    // draw_bid_screen's copy each frame brings them back without redrawing the plan.
    uint8_t* background = const_cast<uint8_t*>(panel_background());
    GaScreen& screen = ga_screen();
    if (!background || !screen.work_buffer)
        return;
    GaBufferCopyRows(background, screen.work_buffer, screen.screen_height);
    // The outline is a rectangle one pixel larger than the box filled over it.
    fill(331, 72, 260, 264, BID_BOX_OUTLINE);
    fill(332, 73, 259, 263, BID_BOX_COLOUR);
    const UiRect& origin = rect(UI_RECT_BID_MAP);
    for (int cell = 0; cell < MAP_SIDE * MAP_SIDE; ++cell) {
        const MapCell* c = map_cell(cell);
        if (!c)
            continue;
        const int px = origin.x1 + (cell % MAP_SIDE) * 2, py = origin.y1 + (cell / MAP_SIDE) * 2;
        if (building_floor(*c))
            fill(px, py, 2, 2, owner_colour(*c));
        // The parcel up for auction is red, and edges with codes 1 to 148 are drawn in palette
        // index 0.
        if (map_parcel(m, cell) == town_map_state().bid_parcel)
            fill(px, py, 2, 2, colour(RED));
        if (c->north_edge >= 1 && c->north_edge <= 148)
            fill(px, py, 2, 1, 0);
        if (c->west_edge >= 1 && c->west_edge <= 148)
            fill(px, py, 1, 2, 0);
    }
    // The copy covers screen_width x screen_height bytes, the size the background is read back
    // with.
    std::memcpy(background, screen.work_buffer,
                static_cast<size_t>(screen.screen_width) * static_cast<size_t>(screen.screen_height));
}

void draw_bid_screen()
{
    const TownMapState& s = town_map_state();
    GaScreen& screen = ga_screen();
    GaBufferCopyRows(panel_background(), screen.work_buffer, screen.screen_height);
    char text[64];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(s.price));
    text_at(text, BID_FONT, rect(UI_RECT_BID_PRICE), GA_DRAW_TEXT_CENTRE);
    // Each player has a fixed row height; the top bidder is drawn once more in an extra row at y
    // 391.
    static constexpr int ROW_Y[MAX_PLAYERS] = {97, 160, 222, 284};
    const auto row = [&](int p, int y) {
        const Rodadezi* h = rodadezi_record(p);
        fill(269, y - 1, 16, 27, colour(PLAYER_0));
        fill(270, y, 14, 25, colour(PLAYER_0 + p));
        text_at(h ? h->name : "", BID_FONT, UiRect{290, static_cast<int16_t>(y), 329, static_cast<int16_t>(y + 12)},
                GA_DRAW_TEXT_LEFT);
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(s.winning_bid[p]));
        text_at(text, BID_FONT, UiRect{290, static_cast<int16_t>(y + 13), 329, static_cast<int16_t>(y + 25)},
                GA_DRAW_TEXT_LEFT);
    };
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        const Rodadezi* h = rodadezi_record(p);
        // Rows show for players whose record has player_type 1 and for the local player.
        if (h && (h->player_type == 1 || p == local_player()))
            row(p, ROW_Y[p]);
    }
    if (s.top_bidder < MAX_PLAYERS)
        row(s.top_bidder, 391);
    // The countdown is clamped to 0..AUCTION_COUNTDOWN before it picks the gavel sprite.
    const int countdown = s.countdown < 0 ? 0 : s.countdown > AUCTION_COUNTDOWN ? AUCTION_COUNTDOWN : s.countdown;
    const UiRect& gavel = rect(UI_RECT_BID_GAVEL);
    draw_sprite_clipped(panel_sheet_sprite(gavel_sprite(countdown)), gavel.x1, gavel.y1, screen_rect());
    // The sound plays on each drawn frame whose sprite is 3, which gavel_at gives only for
    // countdown 3.
    if (gavel_sprite(countdown) == 3)
        sound_hooks().play_world_sound(Sound::GAVEL);
}

// One auction tick per frame: the countdown runs down to 0, then restarts and the auction ends,
// posting the purchase when the local player holds the top bid and leaving otherwise. Since
// start_plot_purchase restarts the count on each bid, the end comes only after a full countdown
// with no new bid.
void countdown_step()
{
    TownMapState& s = town_map_state();
    if (s.countdown > 0) {
        --s.countdown;
        return;
    }
    s.countdown = AUCTION_COUNTDOWN;
    if (s.top_bidder == local_player())
        ui_hooks().post_local_command(CMD_BUY_PARCEL, s.bid_parcel, 0);
    else
        s.step = TOWN_MAP_LEAVE;
}

void start_bidding()
{
    TownMapState& s = town_map_state();
    if (!enter_panel_screen(PANEL_ROW_BID, FADE, TOWN_MAP_TOOL_MODE, current_level(), PANEL_MODE_HIGH) || !held_map()) {
        s.step = TOWN_MAP_LEAVE;
        return;
    }
    find_colours();
    count_parcel_tiles(*held_map());
    draw_bid_background(*held_map());
    s.step = TOWN_MAP_BIDDING;
    // The price rests on the tile counts made just above.
    s.price = parcel_price(s.bid_parcel);
    if (s.price > 0) {
        // The increment is a tenth of the price but at least 10: a price of 80 gives 10, one of
        // 500 gives 50. With a price of 0 the bids, bidder and countdown are left as they were.
        s.increment = s.price / 10 < 10 ? 10 : s.price / 10;
        for (int32_t& b : s.winning_bid)
            b = 0;
        s.top_bidder = NO_BIDDER;
        s.countdown = AUCTION_COUNTDOWN;
    }
}

// Keys and clicks are ignored while the step holds one of these values.
bool quiet_step(uint8_t step)
{
    switch (step) {
    case 0:
    case 1:
    case 4:
    case 5:
    case 6:
    case 11:
    case 12:
    case 69:
        return true;
    default:
        return false;
    }
}

void plan_click()
{
    GaScreen& screen = ga_screen();
    const LevelMap* m = held_map();
    // A left release buys or bids only for a parcel that parcel_offered allows and whose price is
    // strictly below the balance.
    if (screen.release_left && m) {
        int x = 0, y = 0;
        if (town_map_tile_at(screen.last_release_x, screen.last_release_y, &x, &y)) {
            const int parcel = map_parcel(*m, y * MAP_SIDE + x);
            const Rodadezi* h = rodadezi_record(local_player());
            if (parcel && h && parcel_offered(local_player(), current_level(), parcel) &&
                parcel_price(parcel) < h->balance) {
                sound_hooks().play_world_sound(Sound::BUY);
                // In a network game with two or more network players the click posts a bid, which
                // leads to the auction; otherwise it buys outright.
                const bool several = ui_hooks().count_network_players() >= 2 && is_network_game();
                ui_hooks().post_local_command(several ? CMD_BID_FOR_PARCEL : CMD_BUY_PARCEL,
                                              static_cast<uint16_t>(parcel), 0);
            }
        }
    }
    if (screen.release_right) {
        int x = 0, y = 0;
        const bool on_map = town_map_tile_at(screen.last_release_x, screen.last_release_y, &x, &y);
        // A right release off the plan leaves; on the plan it leaves only when the hook reports
        // the view centred there.
        if (!on_map || ui_hooks().centre_current_view_in_map(x, y)) {
            town_map_state().step = TOWN_MAP_LEAVE;
            sound_hooks().play_world_sound(Sound::CONFIRM);
        }
    }
    // The latches are cleared on every call, so a release is acted on once.
    clear_latches();
}

} // namespace

void town_map_figures(int64_t out[TOWN_MAP_FIGURES])
{
    // Every figure starts at 0, so with no local record all of them stay 0; below, the patient
    // figure is one less than the census count and never below 0.
    for (int k = 0; k < TOWN_MAP_FIGURES; ++k)
        out[k] = 0;
    const Rodadezi* h = rodadezi_record(local_player());
    if (!h)
        return;
    // The counts the hospital keeps as objects are placed and removed: by
    // statistics class (kind 43 is the only kind of class 5, kind 44 of
    // class 6), and the local plant count.
    out[0] = census_stats().patients > 0 ? census_stats().patients - 1 : 0;
    out[1] = object_state().local_plants;
    out[2] = h->plants_bought; // the class-5 count
    out[3] = h->objects_class12_bought;
    out[4] = h->radiators_bought;
    out[5] = heating_bill(local_player());
}

bool town_map_tile_at(int x, int y, int* tile_x, int* tile_y)
{
    // Floor division: the pixels just left of or above the plan are off it.
    const int dx = x - PLAN_X, dy = y - PLAN_Y;
    // Division truncates toward zero, so -1 / 3 would give 0 and put the pixel left of the plan
    // into column 0; subtracting TILE - 1 first floors it: x 229 gives dx -1 and tile -1, off the
    // plan, while x 230 gives tile 0.
    const int tx = dx >= 0 ? dx / TILE : (dx - (TILE - 1)) / TILE;
    const int ty = dy >= 0 ? dy / TILE : (dy - (TILE - 1)) / TILE;
    *tile_x = tx;
    *tile_y = ty;
    return tx >= 0 && tx < MAP_SIDE && ty >= 0 && ty < MAP_SIDE;
}

void count_parcel_tiles(const LevelMap& map)
{
    TownMapState& s = town_map_state();
    // Counts are zeroed first so a recount replaces the old figures instead of adding to them.
    for (uint16_t& n : s.parcel_tiles)
        n = 0;
    // Parcel 0 and numbers outside the table are not counted; a parcel covering 40 cells gets a
    // count of 40.
    for (int cell = 0; cell < MAP_SIDE * MAP_SIDE; ++cell)
        if (const int p = map.parcels[cell]; p > 0 && p < PARCEL_COUNT)
            ++s.parcel_tiles[p];
}

bool parcel_offered(int player, int level, int parcel)
{
    // An invalid parcel or player is never offered.
    if (parcel <= 0 || parcel >= PARCEL_COUNT || player < 0 || player >= MAX_PLAYERS)
        return false;
    // A need is met only when the owner byte equals this player's bit alone: player 2 needs the
    // value 4, so land owned jointly does not count.
    const uint8_t own = static_cast<uint8_t>(1 << player);
    // Only the first row for this level and parcel decides; its needs end at the first 0, and a
    // row with no need owned by the player gives false.
    for (const ParcelPrerequisite& row : parcel_table().rows) {
        if (row.level != level || row.parcel != parcel)
            continue;
        for (uint16_t need : row.needs) {
            if (need == 0)
                break;
            if (need < PARCEL_COUNT && parcel_state().parcel_owner[need] == own)
                return true;
        }
        return false;
    }
    // A parcel with no row for the level has no prerequisites and is offered.
    return true;
}

int32_t parcel_price(int parcel)
{
    if (parcel <= 0 || parcel >= PARCEL_COUNT)
        return 0;
    // The product is formed in 64 bits and then narrowed; 40 tiles at 100 per tile cost 4000.
    return static_cast<int32_t>(int64_t{town_map_state().parcel_tiles[parcel]} * level_tables().gbv.LandCostPerTile);
}

int balance_columns_kept(int32_t shown, int32_t balance)
{
    // Equal figures keep all 7 columns, so nothing rolls.
    if (shown == balance)
        return 7;
    const int64_t difference = std::abs(int64_t{balance} - shown);
    // Each power of ten the difference reaches drops one more column: 1200 against 1250 differ by
    // 50, which passes 10 but not 100, so 5 columns stay and the last two roll; a difference of
    // 1000000 or more keeps none.
    int kept = 6;
    for (int64_t limit = 10; kept > 0 && difference >= limit; limit *= 10)
        --kept;
    return kept;
}

int roll_balance(int32_t balance)
{
    TownMapState& s = town_map_state();
    // Once the shown balance has caught up, the roll counter is reset and no offset is given.
    if (s.shown_balance == balance) {
        s.balance_roll = 0;
        return 0;
    }
    ++s.balance_roll;
    const int offset = s.balance_roll * BALANCE_ROLL_STEP;
    // On the last frame the shown balance takes the new value and the world views are redrawn;
    // this call still returns the full rise, and the next returns 0 because shown and balance now
    // match.
    if (s.balance_roll >= BALANCE_ROLL_FRAMES) {
        s.shown_balance = balance;
        s.balance_roll = 0;
        interface_hooks().redraw_world_views();
    }
    return offset;
}

// Clamping to 0..100 keeps every value above 70 on the table's last branch.
int gavel_sprite(int countdown) { return gavel_at(countdown < 0 ? 0 : countdown > 100 ? 100 : countdown); }

void restore_remembered_mode()
{
    PanelScreenState& p = panel_screen_state();
    // The saved mode is used up here, so a second call finds 0 and only leaves the panel screen.
    const int mode = p.saved_mode;
    p.saved_mode = 0;
    if (mode == MODE_GAME) {
        leave_panel_screen(0, 1, 1);
        return;
    }
    ui_hooks().enter_game_mode(mode);
    // Modes above 11 are only entered, with no further set-up.
    if (mode > MODE_LAST_SPECIAL)
        return;
    switch (mode) {
    case MODE_LAST_SPECIAL:
        leave_panel_screen(0, 1, 1);
        break;
    case MODE_DIALOG:
        restart_all_dialogs();
        break;
    case MODE_TOWN_MAP:
        // The town map's next frame then sets itself up afresh.
        town_map_state().step = TOWN_MAP_SETUP;
        break;
    case MODE_FAX:
        break; // the fax screen sets itself up again on its own
    default:
        break;
    }
}

void town_map_screen()
{
    TownMapState& s = town_map_state();
    GaScreen& screen = ga_screen();
    // Called once per frame; the step alone decides the frame's work, and handlers elsewhere
    // change it for the next call.
    switch (s.step) {
    case TOWN_MAP_SETUP:
        set_up_town_map();
        break;
    case TOWN_MAP_RUNNING:
        // Tooltip and drawing need both the held map and a work buffer; without them the frame
        // only checks input.
        if (const LevelMap* m = held_map(); m && screen.work_buffer) {
            check_hotspot_tooltip(0, 0, HOTSPOT_SCREEN_TOWN_MAP);
            draw_town_map(*m);
        }
        // A left release on the balance hands F7 to the game's key handler and has the town map
        // set up again next frame.
        if (screen.release_left && inside(rect(UI_RECT_TM_BALANCE), screen.last_release_x, screen.last_release_y)) {
            clear_latches();
            handle_game_key(0, KEY_F7);
            s.step = TOWN_MAP_SETUP;
        }
        break;
    case TOWN_MAP_LEAVE:
        leave_town_map();
        break;
    // The bid layers are chosen here and entering the bid panel waits for the next frame's
    // BID_START.
    case TOWN_MAP_BID_SETUP:
        clear_latches();
        s.layers = LAYERS_BID;
        s.step = TOWN_MAP_BID_START;
        break;
    case TOWN_MAP_BID_START:
        start_bidding();
        break;
    case TOWN_MAP_BIDDING:
        if (screen.work_buffer && panel_screen_shown()) {
            draw_bid_screen();
            window_button_hit_test(click_list(CLICK_LIST_BID));
        }
        // The countdown advances every bidding frame, even when the screen could not be drawn.
        countdown_step();
        break;
    // Any unknown step falls back to set-up.
    default:
        s.step = TOWN_MAP_SETUP;
        break;
    }
    // The glow counts down on every frame whatever the step.
    if (s.heat_glow > 0)
        --s.heat_glow;
}

void town_map_keys()
{
    TownMapState& s = town_map_state();
    if (quiet_step(s.step))
        return;
    GaKeyState& k = ga_keyboard_state().key_state;
    if (k.last_scan_code == KEY_ESC)
        s.step = TOWN_MAP_LEAVE;
    // The scan code is cleared on each call, so Esc acts once and other keys are dropped.
    k.last_scan_code = 0;
}

void town_map_click()
{
    TownMapState& s = town_map_state();
    if (quiet_step(s.step))
        return;
    GaScreen& screen = ga_screen();
    const ClickRegion* list = click_list(CLICK_LIST_TOWN_MAP);
    // While a mouse button is held, only the pressed look of the region under the pointer is
    // drawn.
    if (screen.held_left || screen.held_right) {
        draw_pressed_region(list, click_region_at(list, screen.pointer_x, screen.pointer_y));
        return;
    }
    if (screen.release_right) {
        const int hit = click_region_at(list, screen.last_release_x, screen.last_release_y);
        // Regions 0 to 4 are the layer buttons: layers is zeroed and the callback then toggles the
        // clicked one back on, so only that layer shows.
        if (hit >= 0 && hit < 5) {
            s.layers = 0; // a right click shows only the clicked layer
            if (list[hit].callback)
                list[hit].callback(hit);
            draw_pressed_region(list, hit);
            clear_latches();
            return;
        }
    }
    // A left release on any region goes to window_button_hit_test, and the index it returns is
    // drawn pressed.
    if (screen.release_left && click_region_at(list, screen.last_release_x, screen.last_release_y) >= 0) {
        draw_pressed_region(list, window_button_hit_test(list));
        clear_latches();
        return;
    }
    // Releases outside every region go to the plan.
    plan_click();
}

void town_map_button(int index)
{
    TownMapState& s = town_map_state();
    const Rodadezi* h = rodadezi_record(local_player());
    switch (index) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        // Each of the first five buttons toggles its own layer bit; turning the radiator layer on
        // restarts the glow.
        s.layers ^= static_cast<uint16_t>(1 << index);
        if (index == 4 && (s.layers & LAYER_RADIATORS))
            s.heat_glow = HEAT_GLOW_FRAMES;
        sound_hooks().play_world_sound(Sound::CLICK);
        break;
    case 5:
    case 6:
        // Buttons 5 and 6 lower and raise heating by one within 1..10 through a posted command, so
        // the record's level changes only once that command is carried out; the glow restarts even
        // when the level is already at its limit.
        if (h && index == 5 && h->heating_level > HEATING_LEAST) {
            ui_hooks().post_local_command(CMD_SET_TOWN_MAP_BITS, static_cast<uint16_t>(h->heating_level - 1), 0);
            sound_hooks().play_world_sound(Sound::CLICK);
        } else if (h && index == 6 && h->heating_level < HEATING_MOST) {
            ui_hooks().post_local_command(CMD_SET_TOWN_MAP_BITS, static_cast<uint16_t>(h->heating_level + 1), 0);
            sound_hooks().play_world_sound(Sound::CLICK);
        }
        s.heat_glow = HEAT_GLOW_FRAMES;
        break;
    case 7:
        s.step = TOWN_MAP_LEAVE;
        sound_hooks().play_world_sound(Sound::CLOSE);
        break;
    default:
        break;
    }
}

void bid_button(int)
{
    const Rodadezi* h = rodadezi_record(local_player());
    // The bid is accepted when the balance is at least the price, while plan_click requires a
    // price strictly below the balance.
    if (h && h->balance >= town_map_state().price) {
        ui_hooks().post_local_command(CMD_START_PARCEL_PURCHASE, 0, 0);
        sound_hooks().play_world_sound(Sound::CONFIRM);
    } else {
        sound_hooks().play_world_sound(Sound::CLOSE);
    }
}

// Records a bid at the current price and moves the price up: with price 500 and increment 50 the
// bidder's winning_bid becomes 500, the price 550, and the countdown starts over. A player outside
// 0..MAX_PLAYERS-1 is ignored.
void start_plot_purchase(int player)
{
    if (player < 0 || player >= MAX_PLAYERS)
        return;
    TownMapState& s = town_map_state();
    s.winning_bid[player] = s.price;
    s.top_bidder = static_cast<uint8_t>(player);
    s.price += s.increment;
    s.countdown = AUCTION_COUNTDOWN;
}
