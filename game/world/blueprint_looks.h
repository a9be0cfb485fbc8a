// What the drawing of a blueprint shows, for the view to draw: while a
// rectangle is marked out, each of its cells with the blueprint floor (or
// the refused-cell sprite) and the outline pieces round it, those on
// refused cells in the warning colour; as an edit highlight, the outline
// alone, pulsing. Only the local player's blueprint is drawn; nothing here
// decides the world.
#pragma once
#include <cstdint>
#include <vector>

constexpr uint16_t FLOOR_SPRITE_REFUSED = 66;

enum BlueprintLookMode : uint8_t {
    LOOK_NONE = 0,
    LOOK_MARKING_OUT = 1,
    LOOK_EDIT_HIGHLIGHT = 2,
};

struct BlueprintLook {
    uint8_t x, y;
    uint16_t floor;  // the floor sprite drawn on the cell; 0 none
    uint16_t anim;   // the outline piece's animation; 0 none
    uint8_t refused; // drawn in the warning colour
};

// How the player's blueprint is drawn this frame: an edit highlight is shown
// once (its `show` goes back to hidden), and only the local player's
// blueprint is drawn at all.
int blueprint_look_mode(int player);
// The looks of the player's blueprint in the mode, cell by cell, the floors
// first; marking out sets BlueprintState::invalid_shown when a cell of the
// rectangle is refused.
std::vector<BlueprintLook> blueprint_looks(int player, int mode);
// The outline pieces round a rectangle of cells (an edit highlight), none
// refused.
std::vector<BlueprintLook> outline_looks(int x1, int y1, int x2, int y2);
// The colour shift of the pulsing edit highlight at a frame count; -1 when
// the outline is not drawn in that frame.
int edit_highlight_shift(uint32_t frame);
