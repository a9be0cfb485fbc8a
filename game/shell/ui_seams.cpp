#include "game/shell/ui_seams.h"

#include <algorithm>

#include "game/core/players.h"
#include "game/display/utilities.h"
#include "game/session/commands.h"
#include "game/ui/windows/room_edit_window.h"
#include "game/view/frame_drawing.h"
#include "game/view/projection.h"
#include "game/view/screen_layout.h"
#include "game/view/view_mouse.h"
#include "game/view/world_view.h"
#include "game/world/map.h"
#include "library/screen.h"

void draw_preview_frame(uint32_t frame, bool mirrored, int x, int y, int32_t scale)
{
    // The frame's elements lie round its origin: the least offsets put the
    // box's corner where asked.
    int left = 0;
    int top = 0;
    bool any = false;
    for_each_frame_element(frame, mirrored, [&](const PlacedElement& p) {
        left = any ? std::min(left, p.left) : p.left;
        top = any ? std::min(top, p.oy) : p.oy;
        any = true;
    });
    if (!any)
        return;
    const GaScreen& s = ga_screen();
    const int ox = x - static_cast<int>((int64_t{left} * scale) >> 16) - s.window_x;
    const int oy = y - static_cast<int>((int64_t{top} * scale) >> 16) - s.window_y;
    draw_anim_frame_scaled(frame, ox, oy, 0, mirrored, scale);
}

void draw_frame_at_cell(uint32_t frame, bool mirrored, uint16_t cell, bool grey)
{
    if (!cell_on_map(cell))
        return;
    const ScreenLayout& l = screen_layout();
    const ScreenPoint anchor = tile_to_view_pixel(view_state().active_view, cell_column(cell), cell_row(cell));
    const GaScreen& s = ga_screen();
    const int x = anchor.x + l.tile_width / 2 - s.window_x;
    const int y = anchor.y - l.tile_height / 2 - s.window_y;
    draw_anim_frame_remap(frame, x, y, grey ? interface_colours().grey_table : nullptr, mirrored);
}

bool check_placement_at_pointer(uint16_t* cell, uint8_t* kind, uint8_t* orientation)
{
    return check_object_placement(view_state().cursor_cell, cell, kind, orientation);
}

void local_last_command(uint8_t* code, uint16_t* arg1)
{
    const CommandRecord& last = command_state().last[local_player()];
    *code = last.code;
    *arg1 = last.arg1;
}

uint8_t local_pending_code() { return local_command().code; }

bool may_drop_here() { return view_mouse_state().may_drop != 0; }
