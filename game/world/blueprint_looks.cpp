/*
 * Turns a player's Blueprint into BlueprintLook entries for the view. blueprint_look_mode picks
 * the mode from the blueprint's show field and consumes an edit highlight. blueprint_looks then
 * adds one floor entry per on-map cell of the rectangle when marking out, followed by the outline
 * pieces from add_outline. A cell is refused by the same tests confirmation runs, so drawing also
 * updates the shared BlueprintState problem flags.
 */
#include "game/world/blueprint_looks.h"

#include "game/core/players.h"
#include "game/world/blueprints.h"
#include "game/world/cell_markers.h"
#include "game/world/map.h"

namespace {

// Whether the cell may carry the blueprint, by the tests that confirmation
// makes of each cell.
bool cell_allowed(int x, int y, const Blueprint& b, int player)
{
    if (!on_map(x, y))
        return false;
    const int cell = cell_index(x, y);
    // The && stops at the first failing test. no_room_at and blueprint_cell_ok may set BP_BAD_CELL
    // as they fail.
    return no_room_at(cell) && blueprint_cell_ok(cell, player) && !blueprint_crosses_wall(x, y, b.x1, b.y1, b.x2, b.y2);
}

// The outline piece at a boundary cell: the wall marker the confirmed
// blueprint would lay there; 0 off the boundary.
int outline_marker(const Blueprint& b, int x, int y)
{
    // For the rectangle (2,3)-(4,5): (2,3) is the corner, (3..4,3) and (2..4,6) are north pieces,
    // and (2,4..5) and (5,3..5) are west pieces, matching write_blueprint_marks.
    if (x == b.x1 && y == b.y1)
        return MARKER_CORNER_WALL;
    // The south wall is a north-edge piece on the row below the rectangle.
    if ((y == b.y1 && x > b.x1 && x <= b.x2) || (y == b.y2 + 1 && x >= b.x1 && x <= b.x2))
        return MARKER_NORTH_WALL;
    if ((x == b.x1 || x == b.x2 + 1) && y >= b.y1 && y <= b.y2)
        return MARKER_WEST_WALL;
    return 0;
}

// The outline pieces round the rectangle, each refused as the test says.
template <class Refused>
void add_outline(std::vector<BlueprintLook>& out, const Blueprint& b, Refused&& refused)
{
    // Runs one row and one column past the rectangle, where the south and east walls lie.
    for (int y = b.y1; y <= b.y2 + 1; ++y)
        for (int x = b.x1; x <= b.x2 + 1; ++x) {
            const int n = outline_marker(b, x, y);
            if (!n || !on_map(x, y))
                continue;
            // The floor stays 0, so the view draws only the outline piece's animation.
            out.push_back(BlueprintLook{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, cell_marker_row(n)->anim,
                                        static_cast<uint8_t>(refused(x, y))});
        }
}

} // namespace

int blueprint_look_mode(int player)
{
    Blueprint* b = player_blueprint(player);
    // No blueprint, or any other show value, draws nothing.
    if (!b || (b->show != SHOW_MARKING_OUT && b->show != SHOW_EDIT_HIGHLIGHT))
        return LOOK_NONE;
    const int mode = b->show == SHOW_MARKING_OUT ? LOOK_MARKING_OUT : LOOK_EDIT_HIGHLIGHT;
    // The reset happens before the local-player filter, so a remote player's highlight is consumed
    // too.
    if (mode == LOOK_EDIT_HIGHLIGHT)
        b->show = SHOW_HIDDEN;
    return is_local_player(player) ? mode : LOOK_NONE;
}

std::vector<BlueprintLook> blueprint_looks(int player, int mode)
{
    std::vector<BlueprintLook> out;
    const Blueprint* found = player_blueprint(player);
    if (!found || (mode != LOOK_MARKING_OUT && mode != LOOK_EDIT_HIGHLIGHT))
        return out;
    const Blueprint b = *found;
    const bool marking_out = mode == LOOK_MARKING_OUT;
    bool size_ok = true;
    if (marking_out) {
        // Clears BP_BAD_CELL so it reflects only this rectangle. BP_TOO_SMALL is rewritten by
        // blueprint_size_ok itself.
        blueprint_state().problems &= static_cast<uint8_t>(~BP_BAD_CELL);
        const int w = b.x2 - b.x1 + 1;
        const int h = b.y2 - b.y1 + 1;
        size_ok = blueprint_size_ok(b.x1, b.y1, b.x2, b.y2, player);
        const bool centre = w % 2 == 0 && h % 2 == 0 && w > 3 && h > 3;
        for (int y = b.y1; y <= b.y2; ++y)
            for (int x = b.x1; x <= b.x2; ++x) {
                if (!on_map(x, y))
                    continue;
                BlueprintLook look{static_cast<uint8_t>(x), static_cast<uint8_t>(y), FLOOR_BLUEPRINT, 0, 0};
                // For a 4 by 6 rectangle at (10,20), cx=12 and cy=23, so the centre tiles are
                // (11..12, 22..23).
                const int cx = b.x1 + w / 2, cy = b.y1 + h / 2;
                if (centre && (x == cx - 1 || x == cx) && (y == cy - 1 || y == cy))
                    look.floor = x < cx ? (y < cy ? FLOOR_CENTRE_TOP_LEFT : FLOOR_CENTRE_BOTTOM_LEFT)
                                        : (y < cy ? FLOOR_CENTRE_TOP_RIGHT : FLOOR_CENTRE_BOTTOM_RIGHT);
                // A refusal overrides any centre tile. A failed size test refuses every cell.
                if (!size_ok || !cell_allowed(x, y, b, player)) {
                    look.floor = FLOOR_SPRITE_REFUSED;
                    blueprint_state().invalid_shown = 1;
                }
                out.push_back(look);
            }
    }
    // Outline pieces beyond the rectangle also run the cell tests. In the edit highlight none are
    // refused.
    add_outline(out, b, [&](int x, int y) { return marking_out && (!size_ok || !cell_allowed(x, y, b, player)); });
    return out;
}

std::vector<BlueprintLook> outline_looks(int x1, int y1, int x2, int y2)
{
    std::vector<BlueprintLook> out;
    // Only the four coordinates matter to add_outline, and they are cut to 8 bits.
    Blueprint b{};
    b.x1 = static_cast<uint8_t>(x1);
    b.y1 = static_cast<uint8_t>(y1);
    b.x2 = static_cast<uint8_t>(x2);
    b.y2 = static_cast<uint8_t>(y2);
    add_outline(out, b, [](int, int) { return false; });
    return out;
}

int edit_highlight_shift(uint32_t frame)
{
    static constexpr int SHIFTS[6] = {0, 4, 8, -1, 8, 4};
    // A six-frame cycle: frames 3, 9, 15 and so on return -1, hiding the outline one frame in six.
    return SHIFTS[frame % 6];
}
