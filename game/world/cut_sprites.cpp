/*
 * Makes cut copies of block sprites in three steps: decode the run-length pixels into a grid, make
 * transparent the pixels of chosen columns that stand more than a set height above each column's
 * lowest pixel, and encode the grid into a buffer set up as a one-sprite sheet. cut_table picks
 * the columns and height for a kind, and tile_wall_info does the cut. build_cut_sprites fills the
 * shared state's prepared slots, which prepared_cut_sprite searches. cut_sprite_state_reset must
 * run first, since it points each slot at its buffer, and a slot with no buffer never takes a
 * copy.
 */
#include "game/world/cut_sprites.h"

#include <algorithm>
#include <vector>

#include "game/core/players.h"
#include "game/world/map.h"
#include "game/world/tile_tables.h"

namespace {

constexpr int OFF_MAP_FLOOR = 4;             // its height is the tile's
constexpr int DEFAULT_TILE_HEIGHT = 32;
// Floor block numbers cut in advance: block k goes to slot 2k (floor goes on) and slot 2k+1 (floor
// ends).
constexpr int PREPARED_FLOORS[PREPARED_FLOOR_BLOCKS] = {17, 18, 16, 20};
// A control byte below 128 counts literal pixels, so one literal run holds at most 127.
constexpr int MAX_LITERAL = 127;
// A skip is written as 256 - n, so n = 128 gives byte 128, the lowest skip byte.
constexpr int MAX_SKIP = 128;
constexpr int16_t TRANSPARENT_PIXEL = -1;

int tile_height()
{
    const GaSprite* floor = block_sprite(OFF_MAP_FLOOR);
    // A missing floor sprite, or one of height 0, falls back to 32.
    return floor && floor->height ? floor->height : DEFAULT_TILE_HEIGHT;
}

// The sprite's pixels, row by row (-1 transparent); false when its runs
// end before its last row.
bool decode_plain_runs(const uint8_t* data, uint32_t size, int width, int height, std::vector<int16_t>& pixels)
{
    // Starting all transparent means a row whose runs end early leaves its remaining pixels
    // transparent.
    pixels.assign(static_cast<size_t>(width) * height, TRANSPARENT_PIXEL);
    uint32_t at = 0;
    for (int row = 0; row < height; ++row) {
        int x = 0;
        for (;;) {
            if (at >= size)
                return false;
            const uint8_t control = data[at++];
            if (control == 0)
                break;
            // Bytes 0x80..0xFF skip 256 - control pixels: 0xFF skips 1 and 0x80 skips 128.
            if (control >= 128) {
                x += 256 - control;
                continue;
            }
            // A literal count running past the data's end fails before any of it is read.
            if (control > size - at)
                return false;
            // Pixels past the width are dropped while x keeps counting. Example: bytes FE 02 a b
            // 00 leave x = 0..1 transparent, put a and b at x = 2 and 3, and end the row.
            for (int k = 0; k < control; ++k, ++x)
                if (x < width)
                    pixels[static_cast<size_t>(row) * width + x] = data[at + k];
            at += control;
        }
    }
    return true;
}

// Plain runs of the pixels into `out`; false when they do not fit.
bool encode_plain_runs(const std::vector<int16_t>& pixels, int width, int height, uint8_t* out, uint32_t size)
{
    uint32_t at = 0;
    auto put = [&](uint8_t b) {
        if (at >= size)
            return false;
        out[at++] = b;
        return true;
    };
    for (int row = 0; row < height; ++row) {
        const int16_t* p = pixels.data() + static_cast<size_t>(row) * width;
        int end = width;
        // Trailing transparent pixels are not written, because the 0 that ends the row stands for
        // them.
        while (end > 0 && p[end - 1] == TRANSPARENT_PIXEL)
            --end;
        for (int x = 0; x < end;) {
            int n = 0;
            if (p[x] == TRANSPARENT_PIXEL) {
                // A run of 130 transparent pixels is split into a skip of 128 (byte 128) and a
                // skip of 2 (byte 254).
                while (x + n < end && p[x + n] == TRANSPARENT_PIXEL && n < MAX_SKIP)
                    ++n;
                if (!put(static_cast<uint8_t>(256 - n)))
                    return false;
            } else {
                while (x + n < end && p[x + n] != TRANSPARENT_PIXEL && n < MAX_LITERAL)
                    ++n;
                if (!put(static_cast<uint8_t>(n)))
                    return false;
                for (int k = 0; k < n; ++k)
                    if (!put(static_cast<uint8_t>(p[x + k])))
                        return false;
            }
            x += n;
        }
        // Every row, even an empty one, ends with 0, which decode_plain_runs reads as the row's
        // end.
        if (!put(0))
            return false;
    }
    return true;
}

void clear_cut(CutSprite& cut)
{
    // prepared_cut_sprite takes a width of 0 as an empty slot.
    cut.sprite.width = 0;
    cut.sprite.height = 0;
    cut.code = 0;
    cut.kind = 0;
}

void prepare(CutSprite& cut, int code, CutKind kind)
{
    const GaSprite* block = block_sprite(code);
    // tile_wall_info clears the slot first, so a failed cut leaves code 0 and width 0.
    if (block && tile_wall_info(block, cut_table(kind, *block), cut)) {
        cut.code = static_cast<uint16_t>(code);
        cut.kind = kind;
    }
}

} // namespace

CutSpriteState& cut_sprite_state()
{
    static CutSpriteState state;
    return state;
}

void cut_sprite_state_reset()
{
    CutSpriteState& s = cut_sprite_state();
    // Zeroing drops every slot's buffer pointer, so each slot is pointed back at its own buffer.
    s = CutSpriteState{};
    for (int i = 0; i < PREPARED_CUT_SPRITES; ++i)
        init_cut_sprite(s.prepared[i], s.buffers[i], CUT_BUFFER_SIZE);
}

CutTable cut_table(CutKind kind, const GaSprite& block)
{
    // Clamped to 255 so it fits the table's byte.
    const auto th = static_cast<uint8_t>(std::min(tile_height(), 255));
    switch (kind) {
    // Example: with a tile height of 32, a wall keeps 16 rows above each column's lowest pixel,
    // across all its columns.
    case CUT_WALL:
        // Half a tile of wall stands.
        return CutTable{0, block.width, static_cast<uint8_t>(th / 2)};
    // Only columns 0 to width/2 - 1 are cut, and the right half stays whole.
    case CUT_FLOOR_GOES_ON:
        // The floor's own diamond stays; what rises above it goes on the
        // side of the wall.
        return CutTable{0, static_cast<uint8_t>(block.width / 2), th};
    // Any other kind, CUT_FLOOR_ENDS among them, cuts every column to the full tile height.
    default:
        return CutTable{0, block.width, th};
    }
}

void init_cut_sprite(CutSprite& cut, uint8_t* data, uint32_t size)
{
    cut.data = data;
    cut.size = size;
    cut.sprite.data = 0;
    clear_cut(cut);
}

bool tile_wall_info(const GaSprite* block, const CutTable& cut, CutSprite& result)
{
    clear_cut(result);
    uint32_t size = 0;
    const uint8_t* data = block ? GaSpriteData(block, &size) : nullptr;
    if (!data || !result.data)
        return false;
    const int width = block->width;
    const int height = block->height;
    std::vector<int16_t> pixels;
    if (!decode_plain_runs(data, size, width, height, pixels))
        return false;
    // Columns past the sprite's width are ignored.
    const int end = std::min<int>(cut.end_column, width);
    for (int x = cut.first_column; x < end; ++x) {
        int lowest = height - 1;
        while (lowest >= 0 && pixels[static_cast<size_t>(lowest) * width + x] == TRANSPARENT_PIXEL)
            --lowest;
        // Example: with the lowest opaque pixel at row 40 and keep_height 16, rows 0..24 are
        // cleared and rows 25..40 (16 rows) stay. An empty column has lowest -1 and is left alone.
        for (int y = 0; y <= lowest - cut.keep_height; ++y)
            pixels[static_cast<size_t>(y) * width + x] = TRANSPARENT_PIXEL;
    }
    if (!encode_plain_runs(pixels, width, height, result.data, result.size))
        return false;
    // The copy is a sheet of its own, so the drawers find its pixels.
    result.sprite.data = 0;
    // Setup must find exactly one sprite in the buffer. Width and height are copied only after it
    // succeeds.
    if (GaSpriteSheetSetup(&result.sprite, &result.sprite + 1, result.data, result.data + result.size) != 1)
        return false;
    result.sprite.width = block->width;
    result.sprite.height = block->height;
    return true;
}

void build_cut_sprites()
{
    CutSpriteState& s = cut_sprite_state();
    // Every slot is cleared first, so a block that fails to cut leaves its slot empty rather than
    // holding an old copy.
    for (CutSprite& cut : s.prepared)
        clear_cut(cut);
    for (int k = 0; k < PREPARED_FLOOR_BLOCKS; ++k) {
        prepare(s.prepared[2 * k], PREPARED_FLOORS[k], CUT_FLOOR_GOES_ON);
        prepare(s.prepared[2 * k + 1], PREPARED_FLOORS[k], CUT_FLOOR_ENDS);
    }
    // The wall: that of the local hospital's first cell with two walls.
    const MapCell* cells = map_cells();
    const int local = local_player();
    if (!cells || local < 0 || local >= MAX_PLAYERS)
        return;
    // Cells are scanned in index order and the first match is used. With no match, the last slot
    // stays empty.
    for (int i = 0; i < MAP_CELLS; ++i) {
        const MapCell& c = cells[i];
        if (c.north_edge && c.west_edge && (c.owner_bits & (1u << local))) {
            // The cell's north edge code is taken as the wall's block number.
            prepare(s.prepared[PREPARED_CUT_SPRITES - 1], c.north_edge, CUT_WALL);
            return;
        }
    }
}

const GaSprite* prepared_cut_sprite(int code, CutKind kind)
{
    // The width check keeps empty slots, whose code is 0, from matching.
    for (const CutSprite& cut : cut_sprite_state().prepared)
        if (cut.code == code && cut.kind == kind && cut.sprite.width)
            return &cut.sprite;
    return nullptr;
}
