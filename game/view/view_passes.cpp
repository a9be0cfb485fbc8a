/*
 * Draws the floor and wall passes of the view renderer. Each tile of a row walk gets its floor
 * block, then the walls of its north and west edges, all bottom-aligned at the tile's anchor and
 * placed relative to the clip window. draw_background points ga_screen's work buffer at the
 * background screen for the main view. draw_view_direct draws into the current target and draws
 * each row's walls before that row's contents. DrawTargetKeeper puts the previous target back when
 * its scope ends. Cut sprites for the cut-away option come from a prepared copy if one exists,
 * else from a single cut cached in the view tile table.
 */
#include "game/view/view_passes.h"

#include "game/view/dirty_cells.h"
#include "game/view/occlusion.h"
#include "game/view/projection.h"
#include "game/view/tile_contents.h"
#include "game/view/view_hooks.h"
#include "game/world/interface_hooks.h"
#include "game/world/map.h"
#include "game/world/tile_tables.h"
#include "library/screen.h"
#include "library/sprite_plain_runs.h"

namespace {

// The cut copy of a block: made in advance, or cut now into the view's
// table (kept for the next tile with the same block), or the block whole
// when it cannot be cut.
const GaSprite* cut_block(int code, CutKind kind)
{
    // A prepared copy is used first, so the on-the-fly cut and its cache are touched only for
    // blocks that have none.
    if (const GaSprite* prepared = prepared_cut_sprite(code, kind))
        return prepared;
    const GaSprite* block = block_sprite(code);
    if (!block)
        return nullptr;
    ViewTileTable& t = view_tile_table();
    // The table starts zeroed, so its buffer is set up on first use here if view_tile_table_reset
    // has not run.
    if (!t.cut.data)
        init_cut_sprite(t.cut, t.cut_buffer, CUT_BUFFER_SIZE);
    // A zero width means nothing has been cut since the buffer was set up, so a matching code and
    // kind alone is not enough to reuse the slot.
    if (t.cut.code == code && t.cut.kind == kind && t.cut.sprite.width)
        return &t.cut.sprite;
    // If the cut fails, the whole block is returned and the cache key is left unchanged.
    if (!tile_wall_info(block, cut_table(kind, *block), t.cut))
        return block;
    // There is one slot, so the returned pointer stays valid only until a call asks for a
    // different code or kind and overwrites the slot.
    t.cut.code = static_cast<uint16_t>(code);
    t.cut.kind = kind;
    return &t.cut.sprite;
}

bool cut_away() { return view_hooks().walls_cut_away(); }

// Under the cut-away option every wall of either edge stands shortened, so
// that what stands behind a room's front walls shows; a door keeps its
// frame, so that the way in still shows.
bool cut_edge(uint8_t code) { return cut_away() && (block_flags(code) & (BLOCK_SOLID | BLOCK_DOOR)) == BLOCK_SOLID; }

// The sprite of an edge's wall block, cut where the option asks; none for
// an edge without one.
const GaSprite* edge_sprite(uint8_t code)
{
    // Code 0 means the edge has no wall.
    if (!code)
        return nullptr;
    return cut_edge(code) ? cut_block(code, CUT_WALL) : block_sprite(code);
}

} // namespace

ViewTileTable& view_tile_table()
{
    static ViewTileTable table;
    return table;
}

// The slot is emptied (zero width), so the next cut_block call cuts afresh.
void view_tile_table_reset()
{
    ViewTileTable& t = view_tile_table();
    t = ViewTileTable{};
    init_cut_sprite(t.cut, t.cut_buffer, CUT_BUFFER_SIZE);
}

// The blocks the cut was made from may change (a new level, a new
// resolution): nothing cut is kept.
void clear_view_tile_table() { view_tile_table_reset(); }

// Captures every target and window field that draw_background and set_window change, and the
// destructor restores them. Copying is deleted so the restore runs only once.
DrawTargetKeeper::DrawTargetKeeper()
{
    const GaScreen& s = ga_screen();
    buffer = s.work_buffer;
    width = s.buffer_width;
    height = s.buffer_height;
    window_x = s.window_x;
    window_y = s.window_y;
    window_width = s.window_width;
    window_height = s.window_height;
    window_origin = s.window_origin;
}

DrawTargetKeeper::~DrawTargetKeeper()
{
    GaScreen& s = ga_screen();
    s.work_buffer = buffer;
    s.buffer_width = width;
    s.buffer_height = height;
    s.window_x = window_x;
    s.window_y = window_y;
    s.window_width = window_width;
    s.window_height = window_height;
    s.window_origin = window_origin;
}

// Turns the exclusive corners into a size: {10, 20, 110, 70} gives a 100 x 50 window at (10, 20).
void set_window(const ViewRect& r) { GaScreenSetGraphicsWindow(r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1); }

const GaSprite* tile_floor_sprite(const RowTile& tile)
{
    const MapCell* c = tile.on_map ? map_cell(tile.cell) : nullptr;
    if (!c)
        return block_sprite(OFF_MAP_FLOOR_BLOCK);
    // The goes-on bit is tested before the ends bit, so a cell with both bits gets the goes-on
    // cut.
    if (cut_away() && (c->tile_bits & DISPLAY_FLOOR_GOES_ON))
        return cut_block(c->floor, CUT_FLOOR_GOES_ON);
    if (cut_away() && (c->tile_bits & DISPLAY_FLOOR_ENDS))
        return cut_block(c->floor, CUT_FLOOR_ENDS);
    return block_sprite(c->floor);
}

const GaSprite* first_wall_sprite(const MapCell& c) { return edge_sprite(c.north_edge); }

const GaSprite* second_wall_sprite(const MapCell& c) { return edge_sprite(c.west_edge); }

void draw_at_anchor(const GaSprite* sprite, int left_x, int bottom_y, const ViewRect& clip)
{
    // Coordinates are relative to the window that set_window(clip) set up. Example: a sprite 40
    // high with bottom_y 200 and clip.y1 0 is drawn at y 160.
    if (sprite)
        GaSpriteDraw(left_x - clip.x1, bottom_y - sprite->height - clip.y1, sprite);
}

void draw_tile_walls(const RowTile& tile, const ViewRect& clip)
{
    const MapCell* c = map_cell(tile.cell);
    if (!tile.on_map || !c)
        return;
    // North is drawn first, so the west wall is drawn over it where they overlap.
    draw_at_anchor(first_wall_sprite(*c), tile.left_x, tile.bottom_y, clip);
    draw_at_anchor(second_wall_sprite(*c), tile.left_x, tile.bottom_y, clip);
}

void draw_floor_pass(RowWalk walk, const ViewRect& clip)
{
    ga_screen().draw_flags = 0;
    // The walk arrives by value, so next_row advances this copy and the caller's walk still starts
    // at its first row.
    for (int r = 0; r < walk.floor_rows; ++r, next_row(walk))
        for (int j = 0; j < walk.count; ++j) {
            const RowTile tile = row_tile(walk, j);
            draw_at_anchor(tile_floor_sprite(tile), tile.left_x, tile.bottom_y, clip);
        }
}

void draw_row_walls(const RowWalk& walk, const ViewRect& clip)
{
    ga_screen().draw_flags = 0;
    for (int j = 0; j < walk.count; ++j) {
        const RowTile tile = row_tile(walk, j);
        // The row stops at its first off-map tile, so on-map tiles after it get no walls.
        if (!tile.on_map)
            break;
        draw_tile_walls(tile, clip);
    }
}

void draw_background(int x1, int y1, int x2, int y2)
{
    GaScreen& s = ga_screen();
    uint8_t* background = background_screen();
    const ViewRect clip = clip_rect(ViewRect{x1, y1, x2, y2}, world_view(MAIN_VIEW).rect);
    // The empty test must come straight after clip_rect, because it reads the state that this call
    // set.
    if (clip_is_empty() || !background)
        return;
    DrawTargetKeeper keep;
    s.work_buffer = background;
    s.buffer_width = s.screen_width;
    // The background screen is screen-sized, not the size of the work buffer.
    s.buffer_height = s.screen_height;
    set_window(clip);
    const RowWalk walk = setup_row_walk(MAIN_VIEW, clip.x1, clip.y1, clip.x2, clip.y2);
    draw_floor_pass(walk, clip);
    // A separate copy is used because the floor pass left walk unadvanced and the wall rows start
    // again from the first row.
    RowWalk rows = walk;
    for (int r = 0; r < walk.content_rows; ++r, next_row(rows))
        draw_row_walls(rows, clip);
}

void draw_view_direct(int view, int x1, int y1, int x2, int y2)
{
    const ViewRect clip = clip_rect(ViewRect{x1, y1, x2, y2}, world_view(view).rect);
    if (clip_is_empty())
        return;
    DrawTargetKeeper keep;
    set_window(clip);
    const RowWalk walk = setup_row_walk(view, clip.x1, clip.y1, clip.x2, clip.y2);
    draw_floor_pass(walk, clip);
    RowWalk rows = walk;
    // Each row's walls and contents are drawn before the next row, so nearer rows cover farther
    // ones.
    for (int r = 0; r < walk.content_rows; ++r, next_row(rows)) {
        draw_row_walls(rows, clip);
        for (int j = 0; j < rows.count; ++j) {
            const RowTile tile = row_tile(rows, j);
            if (tile.on_map && tile_has_contents(tile.cell))
                draw_tile_plain(view, clip, tile);
        }
    }
}
