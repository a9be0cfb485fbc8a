// The floor and edge codes (BlockType: sprite and properties of every code
// a MapCell's floor, north_edge and west_edge can hold) and the eleven
// composite floor sprites the renderer draws for highlighted floors.
#pragma once
#include <cstddef>
#include <cstdint>

#include "library/spritesheet.h"

constexpr int BLOCK_TYPES = 232;

// BlockType flags.
constexpr uint8_t BLOCK_SOLID = 0x01;
constexpr uint8_t BLOCK_DOOR = 0x02;
constexpr uint8_t BLOCK_WINDOW = 0x04;
constexpr uint8_t BLOCK_DECORATION = 0x08;
constexpr uint8_t BLOCK_WALL_END = 0x10;
constexpr uint8_t BLOCK_BLUEPRINT = 0x20;
constexpr uint8_t BLOCK_MARK = 0x40;
constexpr uint8_t BLOCK_OPEN_WINDOW = 0x80;

#pragma pack(push, 1)
struct BlockType {
    // A sprite number in the low byte until the block sheet is set up, then
    // the entry of the block sheet (an index, never an address).
    uint32_t sprite;
    uint8_t flags;
    int8_t end_mark; // 0; negative in the row after the last
};
static_assert(sizeof(BlockType) == 6);

// A composite floor sprite: a sprite over one of the composite buffers and
// the code it was made from. Each is set up as a one-sprite sheet over its
// own buffer, so the drawers find its pixels like any other sprite's.
struct CompositeSprite {
    GaSprite sprite;
    uint16_t code;
};
static_assert(sizeof(CompositeSprite) == 8);
#pragma pack(pop)

constexpr int COMPOSITE_SPRITES = 11;
constexpr uint32_t COMPOSITE_BUFFER_SIZE[COMPOSITE_SPRITES] = {2048, 2048, 2720, 2048, 2048, 2048,
                                                               2048, 2048, 2048, 2048, 2048};
constexpr uint32_t COMPOSITE_BLOCK_SIZE = 9 * 2048 + 2048 + 2720;
// The overlays laid over floors for the two highlight looks and over a wall.
constexpr int OVERLAY_HIGHLIGHT_1 = 73;
constexpr int OVERLAY_HIGHLIGHT_2 = 74;
constexpr int OVERLAY_WALL = 150;

struct TileTableState {
    BlockType block_types[BLOCK_TYPES + 1]; // and the end row
    CompositeSprite composites[COMPOSITE_SPRITES];
    uint8_t composite_block[COMPOSITE_BLOCK_SIZE];
    // The block sheet of the current resolution, which the codes' sprites
    // index; none until start-up sets it up.
    const GaSprite* block_sheet;
    int block_sheet_count;
};
TileTableState& tile_table_state();
// The program's own table with sprite numbers; no sheet, empty composites.
void tile_table_state_reset();

// The flags of a code; 0 for a code past the table (as a map from a file
// may hold).
uint8_t block_flags(int code);
// The sprite number the program gives a code, and the block-sheet entry it
// stands for: the number for codes 0..79, the number + 81 from 80 on. The
// data kit lays its block sheets out by the same rule.
constexpr int block_sprite_number(int code) { return code < 80 ? code : code - 80; }
constexpr int block_sheet_entry(int code) { return code < 80 ? code : block_sprite_number(code) + 81; }
// Replaces every row's sprite number by its block-sheet entry, or puts the
// numbers back.
void resolve_block_sprites();
void reset_block_sprites();
// The block sheet of the current resolution (null: none).
void set_block_sheet(const GaSprite* first, int count);
// The sprite drawn for a code, or null when there is none.
const GaSprite* block_sprite(int code);

// Points the eleven composites at their buffers and sets each up as a
// sheet (once, at start-up).
void init_tile_table_buffers();
// Clears the renderer's per-view table and the eleven buffers.
void clear_tile_table_buffers();
// Rebuilds the composites and the cut-away sprites made in advance
// (game/world/cut_sprites.h) after a level's map is in place or the
// resolution changed.
void build_tile_tables();
const CompositeSprite& composite_sprite(int index);
uint8_t* composite_sprite_data(int index);

// Writes into composite out's buffer the base sprite with the overlay laid
// over it through the screen's translucency table; out takes the base's
// size. False (out left empty) when a sprite has no data, its runs are
// malformed or the result does not fit the buffer.
bool blend_sprites(const GaSprite* base, const GaSprite* overlay, int out);
// The same over plain-run data: the rows of the base (`base_height` rows in
// at most `base_size` bytes) with the first `overlay_height` rows of the
// overlay laid over them. The bytes written, or -1 when a sprite's runs go
// past its data or the result does not fit `out_size`.
int blend_plain_runs(const uint8_t* base, uint32_t base_size, int base_height, const uint8_t* overlay,
                     uint32_t overlay_size, int overlay_height, const uint8_t* table, uint8_t* out,
                     uint32_t out_size);
