// The screen layouts of the two resolutions, 640 x 480 (resolution 13) and
// 320 x 200 (resolution 1): everything that depends on the resolution (tile
// size, panel position, pointer sprites, the geometry and constants arrays
// of the interface, the advisor bubble's steps, the litter scatter) reached
// through one active ScreenLayout that is switched whole. The values of both
// sets are written once, in data-src/layout/, from which the build
// generates the tables here (game/view/layout_entries.h names their
// entries).
#pragma once
#include <cstdint>

#include "library/datatable.h"
#include "library/spritesheet.h"

constexpr int RESOLUTION_HIGH = 13; // 640 x 480
constexpr int RESOLUTION_LOW = 1;   // 320 x 200
constexpr int LAYOUT_GEOMETRY_ENTRIES = 380;
constexpr int LAYOUT_CONSTANT_ENTRIES = 416;
constexpr int LITTER_SCATTER_POINTS = 8;

struct LayoutPoint {
    int16_t x, y;
};

// One resolution's stored set.
struct LayoutSet {
    uint8_t resolution;
    uint8_t tile_width;
    uint8_t tile_height;
    int16_t panel_top; // the bottom of the view area
    const char* pointer_tab; // the pointer sprite bank
    const char* pointer_dat;
    uint8_t bubble_min_tiles; // the advisor bubble's smallest and largest number of middle tiles
    uint8_t bubble_max_tiles;
    LayoutPoint litter_scatter[LITTER_SCATTER_POINTS];
    uint8_t low_resolution; // the ticks of the menu bar's two resolution items
    uint8_t high_resolution;
    int32_t geometry[LAYOUT_GEOMETRY_ENTRIES];
    int32_t constants[LAYOUT_CONSTANT_ENTRIES];
};

enum LayoutArray : uint8_t { LAYOUT_GEOMETRY = 0, LAYOUT_CONSTANTS = 1 };

// An entry that fill_low_res_layout writes.
struct LayoutEntry {
    uint8_t array; // LayoutArray
    uint16_t index;
    int32_t value;
};

// Generated from data-src/layout/.
extern const LayoutSet LAYOUT_SET_HIGH;
extern const LayoutSet LAYOUT_SET_LOW;
extern const LayoutEntry LOW_RES_FILL[];
extern const int LOW_RES_FILL_COUNT;

// The layout in force.
struct ScreenLayout {
    uint8_t resolution;
    uint8_t tile_width;
    uint8_t tile_height;
    int32_t panel_top;
    uint8_t bubble_min_tiles;
    uint8_t bubble_max_tiles;
    LayoutPoint litter_scatter[LITTER_SCATTER_POINTS];
    uint8_t low_resolution;
    uint8_t high_resolution;
    uint16_t requested_mode; // the screen mode set_screen_mode last asked for
    int32_t geometry[LAYOUT_GEOMETRY_ENTRIES];
    int32_t constants[LAYOUT_CONSTANT_ENTRIES];
};

// A resolution's pointer sprite bank: its data-table rows and the cells
// they fill.
struct PointerBank {
    GaSprite* sprites;
    void* sprites_end;
    uint8_t* data;
    uint8_t* data_end;
    GaDataTable rows[3];
};

struct ScreenLayoutState {
    ScreenLayout layout;
    PointerBank banks[2]; // 640 x 480, 320 x 200
};

ScreenLayoutState& screen_layout_state();
const ScreenLayout& screen_layout();
// The 640 x 480 set in force, no pointer bank loaded (the state at start).
void screen_layout_reset();

// The stored set of a resolution (13 or 1; anything else is 640 x 480).
const LayoutSet& layout_set(int resolution);
// Puts a resolution's set in force: tile size, panel top, the two arrays
// (completed by fill_low_res_layout at 320 x 200), bubble steps, litter
// scatter and the resolution flags. No file is loaded.
void select_layout(int resolution);
// Writes the entries of the 320 x 200 arrays that the stored table leaves
// to code.
void fill_low_res_layout();
// Sets everything up for a resolution (1 or 13; others are refused): the
// sprite sets and the pointer bank reloaded, the layout selected, view 0
// over the whole screen of the mode and current, the menus rebuilt.
void set_screen_mode(int resolution);

// Sprite n of the loaded pointer bank of the current resolution, null when
// there is none.
const GaSprite* pointer_bank_sprite(int n);

int32_t layout_constant(int index);
int32_t layout_geometry(int index);
