// The pictures the world view draws of its own accord, as animation rows of
// the world's tables (their source is data-src/view/rows.txt): the cell
// highlights, the litter kinds and the effect over a machine holding a
// patient. Also what every person frame needs so the view can hang a status
// icon on it: a head element, flagged as the head.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "tools/datakit/anim_tables.h"
#include "tools/datakit/game_palette.h"
#include "tools/datakit/world_sprites.h"

namespace datakit {

struct ViewRow {
    int row = 0;
    std::string picture; // highlight, paper, wrapper, can, puddle, spill, crumbs, scorch, crack, sparks
    std::string ramp;    // the palette ramp it is drawn in
    int frames = 1;      // of its cycle
    int sound = 0;       // the effect its first frame plays; 0 none
};

// The rows of the source; throws std::runtime_error naming the line of a
// malformed row, an unknown picture or a frame count outside 1..8.
std::vector<ViewRow> parse_view_rows(std::string_view text);
// Draws each row's frames at both sizes into the sprites and gives the row
// its cycle in the tables (start row `row`, not mirrored). Throws
// std::invalid_argument for a ramp the palette lacks.
void add_view_rows(const GamePalette& palette, const std::vector<ViewRow>& rows, WorldSprites& sprites,
                   AnimTableBuilder& tables);

// A person's head: the element a status icon is drawn over (layer class 0
// id 1, which the layer rule draws for a person whose layer byte 0 is 1).
AnimElementSpec head_element(uint16_t sprite, int x, int y);
// The same on layer class 5 (id 1), for figures that pick their head by
// that class.
AnimElementSpec head_element_class5(uint16_t sprite, int x, int y);

} // namespace datakit
