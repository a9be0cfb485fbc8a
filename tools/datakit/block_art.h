// The block sheets: the picture of every floor and edge code of the map
// ("data/vblk-0" for 64 x 32 tiles, "datam/mblk-0" for 32 x 16), laid out
// so that the program's own table (block_sheet_entry, game/world/
// tile_tables.h) finds each code's block. Floors are diamonds patterned in
// world units (tiles, boards, grass, paving); walls, doors, windows, fences
// and the decorative edge pieces are solid shapes drawn by the isometric
// renderer, all from one geometry at both sizes. A block is drawn with its
// left edge on the tile's left corner and its bottom on the tile's bottom
// corner, as the renderer places blocks.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/datakit/data_set.h"
#include "tools/datakit/game_palette.h"
#include "tools/datakit/sprite_runs.h"

namespace datakit {

// The picture of a code at a tile width (64 or 32): a full-size diamond
// for a floor, the piece standing on the tile's edge for an edge code; an
// empty picture for codes that show nothing (the object-use marks).
IndexedImage block_picture(int code, const GamePalette& palette, int tile_width);

// The colour a floor code shows at the centre of its tile.
uint8_t floor_centre_colour(int code, const GamePalette& palette, int tile_width);

// The sheet's sprites in entry order, one entry past the last code's.
std::vector<SheetSprite> block_sheet(const GamePalette& palette, int tile_width);

void write_block_sheets(const DataSet& set);

} // namespace datakit
