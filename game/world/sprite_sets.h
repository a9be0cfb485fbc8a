// The sprite sheets of the current screen resolution (but the pointer
// shapes, which the screen layout keeps): the cells that
// start-up's loader fills and empties as the resolution's set is loaded and
// freed, read by the renderer and the interface. Every cell is null while
// its set is not loaded. (The resolution's animation tables go to
// game/world/anim_tables.h.)
#pragma once
#include <cstdint>

#include "library/spritesheet.h"

// One sheet: its .tab records [first, end) and its .dat block [data, data_end).
struct SheetCells {
    GaSprite* first;
    void* end;
    uint8_t* data;
    uint8_t* data_end;
};

struct SpriteSets {
    SheetCells world;   // people, objects and effects
    SheetCells blocks;  // floors and walls, indexed through the BlockType table
    SheetCells windows; // the window sprite bank
    SheetCells panel;   // the control panel
    SheetCells menu;    // the drop-down menus and their boxes
    SheetCells watch;   // the alarm clock
    SheetCells money;   // money figures over the world
};

SpriteSets& sprite_sets();
// Forgets every cell (without freeing).
void sprite_sets_reset();

// The number of whole records of the sheet; 0 when it is not loaded.
int sheet_count(const SheetCells& sheet);
// Sprite n of the sheet, or null when the sheet has no sprite n.
const GaSprite* sheet_sprite(const SheetCells& sheet, int n);
