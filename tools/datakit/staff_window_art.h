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
#include <map>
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

// The thing windows, drawn the same way: the plate's pieces (the buttons
// without flags) cut from one plate with the window's wells sunk in it,
// each push button in its three looks with its mark, then the window's own
// pieces after its last button sprite.
//   Window kind 2, the patient window: marks close, graph, casebook, send
//   home, queue, choose again; then the meters' one-pixel column.
//   Window kind 0, the staff window: close, dismiss, pick up; then the
//   meters' column and the six qualification icons.
//   Window kind 1, the handyman's: close, dismiss, pick up, cleaning,
//   watering, repairs; then the meters' column.
//   Window kind 3, the machine window: close, call a handyman, replace;
//   then the strength bar's column.
//   Window kind 6, the room queue window: lower, raise, close; the front
//   and back markers drawn on its plate.
//   Window kind 13, the jukebox: play or pause, previous, next, stop,
//   repeat, close; then a track row's left and middle pieces, the lit and
//   dark indicators and the piece under the rows.
//   Window kind 12, the salary window: accept, refuse; then the skill bar's
//   column and the six qualification icons.
// The sprites by their numbers in the layout (at 320 x 200 the shared
// bank's: 300 on for the patient, 360 staff, 380 handyman, 420 machine, 440 salary, 460 queue, 480 jukebox).
std::map<int, SheetSprite> thing_window_sprites(const GamePalette& palette, const WindowLayoutSource& layout, int kind);

} // namespace datakit
