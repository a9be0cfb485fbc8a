// The pictures of the windows that show staff, drawn to the window layouts
// (data-src/layout/windows-640x480.txt and windows-320x200.txt) as the
// confirmation box's are (window_art.h).
//
// The staff hire window (window kind 11):
//   640 x 480, "qdata/req11v": 1 and 33 the plate's top and bottom halves
//   (its sunken applicant area, face frame, icon sockets, skill trough and
//   description well where the layout's hire_ rectangles put them), 2 to 13 the four staff-kind
//   buttons (doctors, nurses, handymen, receptionists; each normal, lit,
//   disabled), 14 to 25 previous, hire, close and next likewise, 26 the
//   skill bar's one-pixel column, 27 to 32 the qualification icons
//   (junior, doctor, consultant, surgeon, psychiatrist, researcher).
//   320 x 200: the same roles at sprites 200 to 232 of "datam/mutton01".
#pragma once
#include <vector>

#include "tools/datakit/game_palette.h"
#include "tools/datakit/sprite_sheet.h"
#include "tools/datakit/window_art.h"

namespace datakit {

constexpr int HIRE_WINDOW_KIND = 11;
// The first sprite of the hire window's part of the shared 320 x 200 bank.
constexpr int HIRE_LOW_FIRST_SPRITE = 200;

// The hire window's sprites of a resolution: at 640 x 480 the whole bank
// (sprite 0 empty); at 320 x 200 the part from HIRE_LOW_FIRST_SPRITE on,
// its first entry that sprite.
std::vector<SheetSprite> hire_window_sprites(const GamePalette& palette, const WindowLayoutSource& layout, bool high);

} // namespace datakit
