// The floor and edge codes (BlockType: sprite and properties of every code
// a MapCell's floor, north_edge and west_edge can hold) and the eleven
// composite floor sprites the renderer draws for highlighted floors.
#pragma once
#include <cstddef>
#include <cstdint>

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
// the code it was made from. `data` is the offset of its buffer in the
// composite block (composite_sprite_data turns it into an address).
struct CompositeSprite {
    uint32_t data;
    uint8_t width;
    uint8_t height;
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

// A sprite's pixels as the drawers read them (plain runs): the data, how
// many bytes may be read from it, and its size.
struct SpritePixels {
    const uint8_t* data;
    uint32_t size;
    uint8_t width;
    uint8_t height;
};

struct TileTableState {
    BlockType block_types[BLOCK_TYPES + 1]; // and the end row
    CompositeSprite composites[COMPOSITE_SPRITES];
    uint8_t composite_block[COMPOSITE_BLOCK_SIZE];
    // The block sheet the codes' sprites are taken from, as start-up sets
    // it up for the current resolution; none until then.
    const SpritePixels* block_sheet;
    int block_sheet_count;
};
TileTableState& tile_table_state();
// The program's own table with sprite numbers; no sheet, empty composites.
void tile_table_state_reset();

// The flags of a code; 0 for a code past the table (as a map from a file
// may hold).
uint8_t block_flags(int code);
// The sprite number the program gives a code, and the block-sheet entry it
// stands for: the number for codes 0..79, the number + 81 from 80 on.
int block_sprite_number(int code);
int block_sheet_entry(int code);
// Replaces every row's sprite number by its block-sheet entry, or puts the
// numbers back.
void resolve_block_sprites();
void reset_block_sprites();
// The block sheet of the current resolution (null: none).
void set_block_sheet(const SpritePixels* entries, int count);
// The sprite drawn for a code, or false when there is none.
bool block_sprite(int code, SpritePixels& out);

// Points the eleven composites at their buffers (once, at start-up).
void init_tile_table_buffers();
// Clears the renderer's per-view table and the eleven buffers.
void clear_tile_table_buffers();
// Rebuilds the composites after a level's map is in place or the
// resolution changed.
void build_tile_tables();
const CompositeSprite& composite_sprite(int index);
uint8_t* composite_sprite_data(int index);

// Writes into out's buffer the base sprite with the overlay laid over it
// through the translucency table; out takes the base's size. False (out left
// empty) when a sprite is missing, malformed or does not fit out's buffer.
bool blend_sprites(const SpritePixels& base, const SpritePixels& overlay, int out);
// The same over raw data: the bytes written, or -1 when the base or the
// overlay runs past its data or the result does not fit `out_size`.
int blend_plain_runs(const SpritePixels& base, const SpritePixels& overlay, const uint8_t* table, uint8_t* out,
                     uint32_t out_size);
