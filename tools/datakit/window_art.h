// The windows' pictures that follow the window layouts
// (data-src/layout/windows-640x480.txt and windows-320x200.txt): each
// button's sprites are drawn at the size its line gives, so that the art
// and the tables the program is built from cannot disagree.
//
// The confirmation box (window kind 4):
//   640 x 480, "qdata/req04v": 1 the plate, 2 the title strip, 3 the
//   question badge, 4 the well the question is written in, 5 a stud, 6 the
//   rule above the answers, 7 an answer's socket, 8 to 10 "yes" (normal,
//   lit, disabled), 11 to 13 "no" likewise.
//   320 x 200, sprites 1 to 7 of "datam/mutton01" (which every window
//   shares, each its own numbers): 1 the plate with its strip, badge, well
//   and sockets, 2 to 4 "yes", 5 to 7 "no".
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/datakit/game_palette.h"
#include "tools/datakit/sprite_sheet.h"

namespace datakit {

// What the data kit reads of a window layout: the windows' places and
// sizes, the buttons' and the named rectangles (corners included).
struct LayoutWindow {
    int kind = 0, x = 0, y = 0, width = 0, height = 0;
};
struct LayoutButton {
    int kind = 0, x = 0, y = 0, width = 0, height = 0;
    uint32_t flags = 0;
    int normal = 0, active = 0, disabled = 0;
};
struct WindowLayoutSource {
    std::vector<LayoutWindow> windows;
    std::vector<LayoutButton> buttons;
    std::map<std::string, std::array<int, 4>> rects;
};

// A named rectangle of a layout as origin and size; throws
// std::runtime_error when the layout has no rectangle of that name.
struct LayoutBox {
    int x, y, w, h;
};
LayoutBox layout_box(const WindowLayoutSource& layout, const std::string& name);

// Parses a window layout source (its format: data-src/layout/README.txt);
// throws std::runtime_error naming the line of a line that does not parse.
WindowLayoutSource parse_window_layout(const std::string& text);

// The confirmation box's sprites of a resolution, sprite 0 empty, in the
// fill-run encoding the window system draws them with.
std::vector<SheetSprite> confirm_box_sprites(const GamePalette& palette, const WindowLayoutSource& layout, bool high);

// The building windows' sprites (kinds 5, 9 and 10) of a resolution, put
// at the numbers the layout names (and the list pieces and the tutorial's
// highlights at theirs: 640 x 480 kind 5 18 to 21, kind 9 9 and 10, kind 10
// 12 and 13; 320 x 200 718 to 721, 748 and 749, 792 and 793), the vector
// grown to hold them. Throws when the layout names none of a role's sprite.
void add_building_window_sprites(std::vector<SheetSprite>& sprites, const GamePalette& palette,
                                 const WindowLayoutSource& layout, int kind, bool high);

// The sprites of the window kind's buttons in a layout: the sprite numbers
// they name, each with the size of the first button naming it.
std::map<int, std::pair<int, int>> button_sprite_sizes(const WindowLayoutSource& layout, int kind);

} // namespace datakit
