#include "game/view/blueprint_drawing.h"

#include "game/core/players.h"
#include "game/view/dirty_cells.h"
#include "game/view/frame_drawing.h"
#include "game/view/projection.h"
#include "game/view/screen_layout.h"
#include "game/view/view_hooks.h"
#include "game/view/world_view.h"
#include "game/world/anim_tables.h"
#include "game/world/blueprint_looks.h"
#include "game/world/blueprints.h"
#include "game/world/doors.h"
#include "game/world/map.h"
#include "game/world/room_edit.h"
#include "game/world/tile_tables.h"
#include "library/screen.h"
#include "library/sprite_plain_runs.h"

namespace {

constexpr int MAIN_VIEW = 0;
constexpr int TOOL_PLACE_DOOR = 2;
constexpr int DIRTY_COUNT = 2;
// The warning colour of refused pieces, and the highlight's base colour,
// which the pulse shifts along its ramp.
constexpr uint8_t WARNING_COLOUR = 213;
constexpr uint8_t HIGHLIGHT_COLOUR = 98;

struct Place {
    int x, y; // the cell's bounding box corner, relative to the clip
    ViewRect clip;
};

// The cell's box corner in the main view, relative to the view's clip.
Place place_of(int x, int y)
{
    const WorldView& v = world_view(MAIN_VIEW);
    const ScreenPoint anchor = tile_to_view_pixel(MAIN_VIEW, x, y);
    const int th = screen_layout().tile_height;
    return Place{anchor.x - v.rect.x1, anchor.y - th - v.rect.y1, v.rect};
}

void mark_box(const Place& p, int x1, int y1, int x2, int y2)
{
    mark_screen_dirty(p.clip.x1 + x1, p.clip.y1 + y1, p.clip.x1 + x2, p.clip.y1 + y2, DIRTY_COUNT);
}

void draw_floor(int x, int y, int floor)
{
    const GaSprite* s = block_sprite(floor);
    if (!s)
        return;
    const Place p = place_of(x, y);
    const int th = screen_layout().tile_height;
    const int top = p.y + th - s->height;
    GaSpriteDraw(p.x, top, s);
    mark_box(p, p.x, top, p.x + s->width, top + s->height);
}

// A start row's first frame at the cell's centre, in one colour when asked
// (-1 its own colours).
void draw_piece(int x, int y, uint16_t row, int colour)
{
    const AnimStart* start = anim_start(row);
    if (!start)
        return;
    const Place p = place_of(x, y);
    const ScreenLayout& l = screen_layout();
    const int cx = p.x + l.tile_width / 2;
    const int cy = p.y + l.tile_height / 2;
    reset_running_box();
    if (colour < 0)
        draw_start_row(row, cx, cy);
    else
        draw_anim_frame_one_colour(start->frame, cx, cy, static_cast<uint8_t>(colour), start->mirror != 0);
    mark_running_box_dirty();
}

void set_view_window()
{
    const ViewRect& r = world_view(MAIN_VIEW).rect;
    GaScreenSetGraphicsWindow(r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1);
}

void draw_looks(const std::vector<BlueprintLook>& looks, int highlight)
{
    for (const BlueprintLook& look : looks)
        if (look.floor)
            draw_floor(look.x, look.y, look.floor);
    for (const BlueprintLook& look : looks)
        if (look.anim)
            draw_piece(look.x, look.y, look.anim, look.refused ? WARNING_COLOUR : highlight);
}

void draw_door_preview()
{
    const DoorPreview& d = door_preview();
    for (int i = 0; i < d.count && i < 3; ++i) {
        if (d.floors[i] && cell_on_map(d.floor_cells[i]))
            draw_floor(cell_column(d.floor_cells[i]), cell_row(d.floor_cells[i]), d.floors[i]);
        if (d.anim && cell_on_map(d.cells[i]))
            draw_piece(cell_column(d.cells[i]), cell_row(d.cells[i]), d.anim, d.refused[i] ? WARNING_COLOUR : -1);
    }
}

} // namespace

void draw_blueprints()
{
    const int player = local_player();
    const Blueprint* b = player_blueprint(player);
    set_view_window();
    if (b && b->show == SHOW_MARKING_OUT)
        draw_looks(blueprint_looks(player, LOOK_MARKING_OUT), -1);
    if (view_hooks().tool_mode() == TOOL_PLACE_DOOR)
        draw_door_preview();
    // The room chosen for editing: the local selection's outline, pulsing.
    // It is drawn once for each selection; the pointer's handling selects
    // again in every frame that it should stay lit.
    EditSelection& e = edit_selection();
    if (e.edit_room && e.show) {
        e.show = 0;
        const int shift = edit_highlight_shift(view_state().frame_counter);
        if (shift >= 0)
            draw_looks(outline_looks(e.x1, e.y1, e.x2, e.y2), HIGHLIGHT_COLOUR + shift / 2);
    }
    const GaScreen& s = ga_screen();
    GaScreenSetGraphicsWindow(0, 0, s.buffer_width, s.buffer_height);
}
