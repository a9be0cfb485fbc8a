// Cut-away walls: under the display option walls are drawn shortened, and
// the floors under them without what the floor block raises above the
// floor. A cut copy of a block sprite keeps, in a range of its columns,
// only the pixels within a height above each column's lowest pixel. The
// tile tables keep a few copies made in advance (the plain floors in both
// floor cuts and the local hospital's wall), each with its block number;
// the view cuts any other block on the fly into a sprite of its own.
#pragma once
#include <cstdint>

#include "library/spritesheet.h"

// Which cut a cell's derived display bits ask for.
enum CutKind : uint8_t {
    CUT_WALL = 0,         // a wall drawn shortened (display bit 5)
    CUT_FLOOR_GOES_ON = 1, // the floor beside a wall that goes on (bit 6)
    CUT_FLOOR_ENDS = 2,   // the floor where a wall ends (bit 4)
    CUT_KINDS = 3,
};

// Columns [first_column, end_column) keep `keep_height` rows above their
// lowest pixel; the other columns stay whole.
struct CutTable {
    uint8_t first_column;
    uint8_t end_column;
    uint8_t keep_height;
};

// A cut copy over a buffer of its own, set up as a one-sprite sheet so the
// drawers find its pixels; code 0 while it holds none.
struct CutSprite {
    GaSprite sprite;
    uint16_t code;
    uint8_t kind;
    uint8_t* data;
    uint32_t size;
};

constexpr int PREPARED_FLOOR_BLOCKS = 4;
constexpr int PREPARED_CUT_SPRITES = PREPARED_FLOOR_BLOCKS * 2 + 1;
constexpr uint32_t CUT_BUFFER_SIZE = 4096;

struct CutSpriteState {
    CutSprite prepared[PREPARED_CUT_SPRITES];
    uint8_t buffers[PREPARED_CUT_SPRITES][CUT_BUFFER_SIZE];
};

CutSpriteState& cut_sprite_state();
void cut_sprite_state_reset();

// The cut of a kind for a block sprite; floors are measured by the height
// of the off-map floor block (the tile's height).
CutTable cut_table(CutKind kind, const GaSprite& block);
// Points a cut sprite at its buffer.
void init_cut_sprite(CutSprite& cut, uint8_t* data, uint32_t size);
// Makes `result` the cut copy of the block: same size, the cut pixels
// transparent. False (result empty) when the block has no data, its runs
// are malformed, it is wider or taller than a sprite can be, or the copy
// does not fit the result's buffer.
bool tile_wall_info(const GaSprite* block, const CutTable& cut, CutSprite& result);
// The copies made in advance, rebuilt with the tile tables.
void build_cut_sprites();
// A copy made in advance of the block in the cut, or null.
const GaSprite* prepared_cut_sprite(int code, CutKind kind);
