/*
 * Keeps one process-wide table of block codes and eleven composite floor sprites. Each code row
 * starts with its sprite number and flags; resolve_block_sprites turns the numbers into
 * block-sheet entries, and block_sprite then finds them in the sheet given by set_block_sheet.
 * init_tile_table_buffers gives each composite its own slice of one shared pixel block, and
 * build_tile_tables refills those slices by blending overlay sprites over floor and wall sprites
 * through the screen's translucency table. Until a sheet is set, block_sprite finds nothing and
 * every composite stays empty.
 */
#include "game/world/tile_tables.h"

#include <cstring>

#include "game/core/players.h"
#include "game/world/cut_sprites.h"
#include "game/world/interface_hooks.h"
#include "game/world/map.h"
#include "library/screen.h"

namespace {

// Flags chosen by code range, 0 for any code not listed; e.g. code 100 falls in 96..111 and gets
// BLOCK_SOLID | BLOCK_WINDOW, while 140 and 141 get the same wall-end flags as 112..125.
uint8_t default_block_flags(int code)
{
    if (code >= 23 && code <= 39)
        return BLOCK_BLUEPRINT;
    if (code >= 80 && code <= 95)
        return BLOCK_SOLID;
    if ((code >= 96 && code <= 111) || (code >= 195 && code <= 210))
        return BLOCK_SOLID | BLOCK_WINDOW;
    if (code >= 112 && code <= 125)
        return BLOCK_SOLID | BLOCK_WALL_END;
    if (code >= 126 && code <= 133)
        return BLOCK_SOLID | BLOCK_DOOR;
    if (code == 140 || code == 141 || code == 146 || code == 147)
        return BLOCK_SOLID | BLOCK_WALL_END;
    if (code == 142 || code == 144)
        return BLOCK_MARK | BLOCK_SOLID;
    if (code == 143 || code == 145)
        return BLOCK_MARK;
    if (code == 150)
        return BLOCK_SOLID;
    if (code == 156 || code == 157 || (code >= 160 && code <= 194))
        return BLOCK_DECORATION;
    if (code >= 212 && code <= 219)
        return BLOCK_OPEN_WINDOW | BLOCK_WINDOW | BLOCK_SOLID;
    return 0;
}

// Fills all BLOCK_TYPES rows with the program's sprite numbers (code 85 gets 5) and flags. It
// marks row BLOCK_TYPES, one past the last code, with end_mark -1 so that resolve_block_sprites
// stops there.
void fill_block_types(BlockType* rows)
{
    for (int code = 0; code < BLOCK_TYPES; ++code)
        rows[code] = BlockType{static_cast<uint32_t>(block_sprite_number(code)), default_block_flags(code), 0};
    rows[BLOCK_TYPES] = BlockType{0, 0, -1};
}

// Byte offset of a buffer in composite_block is the sum of the sizes of the buffers before it;
// e.g. index 3 starts at 2048 + 2048 + 2720 = 6816. Index is expected in 0..10.
uint32_t composite_offset(int index)
{
    uint32_t offset = 0;
    for (int i = 0; i < index; ++i)
        offset += COMPOSITE_BUFFER_SIZE[i];
    return offset;
}

} // namespace

TileTableState& tile_table_state()
{
    // Built once, on the first call: zeroed (no sheet, empty composites), then filled with the
    // default rows.
    static TileTableState state = [] {
        TileTableState s{};
        fill_block_types(s.block_types);
        return s;
    }();
    return state;
}

void tile_table_state_reset()
{
    TileTableState& s = tile_table_state();
    // Zeroes everything before the rows are refilled, including the composites' sprite fields set
    // up by init_tile_table_buffers.
    std::memset(&s, 0, sizeof s);
    fill_block_types(s.block_types);
}

uint8_t block_flags(int code)
{
    if (code < 0 || code >= BLOCK_TYPES)
        return 0;
    return tile_table_state().block_types[code].flags;
}

void resolve_block_sprites()
{
    BlockType* rows = tile_table_state().block_types;
    // Stops at the end row. Running it twice adds 81 again (code 85: 5 becomes 86, then 167), so
    // reset_block_sprites puts the numbers back between calls.
    for (int code = 0; code < BLOCK_TYPES && rows[code].end_mark >= 0; ++code) {
        // Only the low byte is taken as the sprite number; the largest one, 151 for code 231, fits
        // in it.
        const int n = rows[code].sprite & 0xFF;
        rows[code].sprite = static_cast<uint32_t>(code < 80 ? n : n + 81);
    }
}

void reset_block_sprites()
{
    BlockType* rows = tile_table_state().block_types;
    for (int code = 0; code < BLOCK_TYPES; ++code)
        rows[code].sprite = static_cast<uint32_t>(block_sprite_number(code));
}

void set_block_sheet(const GaSprite* first, int count)
{
    TileTableState& s = tile_table_state();
    s.block_sheet = first;
    // A null sheet or a count of 0 or less leaves a count of 0, so block_sprite then treats every
    // entry as out of range.
    s.block_sheet_count = first && count > 0 ? count : 0;
}

const GaSprite* block_sprite(int code)
{
    const TileTableState& s = tile_table_state();
    if (code < 0 || code >= BLOCK_TYPES || !s.block_sheet)
        return nullptr;
    const uint32_t entry = s.block_types[code].sprite;
    // The row's sprite is used as the sheet index as it stands, so code 85 finds entry 86 only
    // after resolve_block_sprites; before that it finds entry 5.
    if (entry >= static_cast<uint32_t>(s.block_sheet_count))
        return nullptr;
    return s.block_sheet + entry;
}

void init_tile_table_buffers()
{
    TileTableState& s = tile_table_state();
    for (int i = 0; i < COMPOSITE_SPRITES; ++i) {
        GaSprite& sprite = s.composites[i].sprite;
        sprite.data = 0;
        uint8_t* buffer = composite_sprite_data(i);
        // Each composite becomes a one-sprite sheet over its slice of composite_block, which
        // composite_sprite_data locates through composite_offset.
        GaSpriteSheetSetup(&sprite, &sprite + 1, buffer, buffer + COMPOSITE_BUFFER_SIZE[i]);
    }
}

void clear_tile_table_buffers()
{
    interface_hooks().clear_view_tile_table();
    TileTableState& s = tile_table_state();
    // Pixel bytes, sizes and codes are cleared, but the sheet setup from init_tile_table_buffers
    // is kept, so the composites can be refilled in place.
    std::memset(s.composite_block, 0, sizeof s.composite_block);
    for (int i = 0; i < COMPOSITE_SPRITES; ++i) {
        s.composites[i].sprite.width = 0;
        s.composites[i].sprite.height = 0;
        s.composites[i].code = 0;
    }
}

// No bounds check: index has to be 0..10.
const CompositeSprite& composite_sprite(int index) { return tile_table_state().composites[index]; }

uint8_t* composite_sprite_data(int index) { return tile_table_state().composite_block + composite_offset(index); }

// Each row is a chain of control bytes: 0 ends the row, 128..255 skips 256 - control transparent
// pixels, and 1..127 is followed by that many pixel bytes. The overlay row is spread into colours
// first, then the base row is copied control byte by control byte. The output therefore has the
// base's run layout and the same length as the base bytes read.
int blend_plain_runs(const uint8_t* base, uint32_t base_size, int base_height, const uint8_t* overlay,
                     uint32_t overlay_size, int overlay_height, const uint8_t* table, uint8_t* out,
                     uint32_t out_size)
{
    // A null overlay is accepted only when no overlay row is read. A base_height of 0 or less
    // writes nothing and returns 0.
    if (!base || !table || !out || (!overlay && overlay_height > 0))
        return -1;
    uint8_t colours[256];
    uint32_t b = 0; // read position in the base
    uint32_t o = 0; // read position in the overlay
    uint32_t w = 0; // write position
    for (int row = 1; row <= base_height; ++row) {
        const bool overlaid = row <= overlay_height;
        if (overlaid) {
            // The overlay's row as colour indices, 0 where it is transparent.
            std::memset(colours, 0, sizeof colours);
            uint32_t pos = 0;
            for (;;) {
                if (o >= overlay_size)
                    return -1;
                const uint8_t control = overlay[o++];
                if (control == 0)
                    break;
                if (control >= 128) {
                    // e.g. control 0xFE skips 2 pixels.
                    pos += 256u - control;
                    continue;
                }
                // o is at most overlay_size after the increment, so the subtraction does not wrap.
                if (control > overlay_size - o)
                    return -1;
                // Overlay pixels past position 255 are dropped, but their bytes are still
                // consumed.
                for (int k = 0; k < control; ++k, ++pos)
                    if (pos < sizeof colours)
                        colours[pos] = overlay[o + k];
                o += control;
            }
        }
        // The base's row, run by run: the same control bytes, its literal
        // pixels seen through the overlay's colours.
        uint32_t pos = 0;
        for (;;) {
            if (b >= base_size || w >= out_size)
                return -1;
            const uint8_t control = base[b++];
            out[w++] = control;
            if (control == 0)
                break;
            // A skip in the base stays transparent in the output whatever the overlay holds there:
            // the overlay only tints the base's own pixels.
            if (control >= 128) {
                pos += 256u - control;
                continue;
            }
            if (control > base_size - b || control > out_size - w)
                return -1;
            for (int k = 0; k < control; ++k, ++pos) {
                const uint8_t pixel = base[b + k];
                const uint8_t over = overlaid && pos < sizeof colours ? colours[pos] : 0;
                // An overlay colour of 0 leaves the pixel unchanged. Otherwise the overlay
                // colour's row of the table maps it; e.g. over 5 and pixel 10 read table[5 * 256 +
                // 10] = table[1290]. The table therefore needs 256 * 256 entries.
                out[w + k] = over ? table[over * 256u + pixel] : pixel;
            }
            b += control;
            w += control;
        }
    }
    return static_cast<int>(w);
}

bool blend_sprites(const GaSprite* base, const GaSprite* overlay, int out)
{
    if (out < 0 || out >= COMPOSITE_SPRITES || !base || !overlay)
        return false;
    CompositeSprite& c = tile_table_state().composites[out];
    // Cleared first so that any failure below leaves out empty.
    c.sprite.width = 0;
    c.sprite.height = 0;
    uint32_t base_size = 0, overlay_size = 0;
    const uint8_t* base_data = GaSpriteData(base, &base_size);
    const uint8_t* overlay_data = GaSpriteData(overlay, &overlay_size);
    if (!base_data || (!overlay_data && overlay->height))
        return false;
    // The composite's own buffer and size bound the output: 2720 bytes for composite 2, 2048 for
    // the others.
    const int written = blend_plain_runs(base_data, base_size, base->height, overlay_data, overlay_size,
                                         overlay->height, ga_screen().translucency_table,
                                         composite_sprite_data(out), COMPOSITE_BUFFER_SIZE[out]);
    if (written < 0)
        return false;
    c.sprite.width = base->width;
    c.sprite.height = base->height;
    return true;
}

namespace {

// block_sprite gives null for a code without a sprite, and blend_sprites rejects null. On failure
// the code stays at the 0 set by clear_tile_table_buffers.
void build_composite(int out, int base_code, int overlay_code)
{
    if (blend_sprites(block_sprite(base_code), block_sprite(overlay_code), out))
        tile_table_state().composites[out].code = static_cast<uint16_t>(base_code);
}

} // namespace

void build_tile_tables()
{
    // Clearing first means that a composite that fails or is not built this time is left empty
    // with code 0.
    clear_tile_table_buffers();
    const MapCell* cells = map_cells();
    const int local = local_player();
    // local is range-checked before it is used as a shift into owner_bits.
    if (cells && local >= 0 && local < MAX_PLAYERS) {
        for (int i = 0; i < MAP_CELLS; ++i) {
            const MapCell& c = cells[i];
            // Only the first cell in cell order that has both edges set and is owned by the local
            // player feeds composites 0..2; if there is no such cell, those three stay empty.
            if (c.north_edge && c.west_edge && (c.owner_bits & (1u << local))) {
                build_composite(0, c.floor, OVERLAY_HIGHLIGHT_1);
                build_composite(1, c.floor, OVERLAY_HIGHLIGHT_2);
                build_composite(2, c.north_edge, OVERLAY_WALL);
                break;
            }
        }
    }
    // Composites 3..6 and 7..10 lay the two highlights over these floors in this order; e.g. k = 2
    // builds composites 5 and 9 from floor 16.
    static const int FLOORS[4] = {17, 18, 16, 20};
    for (int k = 0; k < 4; ++k) {
        build_composite(3 + k, FLOORS[k], OVERLAY_HIGHLIGHT_1);
        build_composite(7 + k, FLOORS[k], OVERLAY_HIGHLIGHT_2);
    }
    build_cut_sprites();
}
