// The interface sheets a level's screen loads with its resolution's sprite
// set, in the panel style of the front end (flat fills, a light bevel top
// and left, a dark one bottom and right, pressed buttons inverted):
//
//   control panel  "data/panel02v"  "datam/panel02m": the button row and the
//                  message strip, laid edge to edge across the screen's
//                  width, the reputation marker, the message blind and the
//                  call icons (43 to 56, a sign for each call kind)
//   rat level      "data/panel04v": its row (10 to 15, lit plates 16, 18,
//                  20, 22), the lamp of the gun's power (23) and the dial of
//                  its special shots (24 to 27)
//   menus          "data/pulldv"    "datam/pulldm": the information box's
//                  frame (corners 11, 13, 15, 17, edges 12, 14, 16, 18) and
//                  its close button (19, lit 20)
//   alarm clock    "data/watch01v"  "datam/watch01m": the hand's eighths
//                  (0 to 12), the clock (13), its highlight (14), the
//                  cover-up icon (15) and the clock pressed (16)
//   money          "data/money01v"  "datam/money01m": the floating sum's
//                  plate (1) and the digits 0 to 9 (2 to 11)
//   windows        "qdata/req00v" to "qdata/req13v" (640 x 480, one bank per
//                  window kind) and "datam/mutton01" (320 x 200, every
//                  window): the confirmation box's drawn to its layout
//                  (window_art.h), sketches of frames, buttons pressed and
//                  not, ticks and arrows for the others; all in fill runs
#pragma once
#include "tools/datakit/data_set.h"

namespace datakit {

// Widths of the control panel's pieces at a screen width: the row's
// sprites laid out from the left edge fill the screen exactly.
int panel_piece_width(int sprite, int screen_width);

void write_interface_sheets(const DataSet& set);

} // namespace datakit
