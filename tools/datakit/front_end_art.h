// The panel screens of the front end (panel rows 12, 13, 17, 18, 21 and
// 23 of the panel-screen table): full-screen pictures (".dat", raw pixel
// rows, 640 x 480 or 320 x 200, with their ".pal") and the sprite sheets
// drawn over them (".tab"/".dat" in the fill-run encoding):
//   qdata/title01v   the title, a hospital scene; the name page is drawn
//                    over it
//   qdata/load01v    the loading picture, the same hospital at dusk
//   qdata/main01m    the main menu at 320 x 200; qdata/main02m its item
//                    pictures, all drawn at MAIN_MENU_ITEM_X, _Y
//   qdata/pref01v    the backdrop of the game set-up, load and network
//                    screens; qdata/pref02v sprite 1 its close button
//   qdata/cred01v    the credits backdrop (text scrolls from line 114)
// data-src/layout/front_end.txt gives the positions the screens use.
#pragma once
#include "tools/datakit/data_set.h"

namespace datakit {

// Where every item picture of the main menu (sprites 1 to 11 of
// qdata/main02m) is drawn: the corner of the menu's square.
constexpr int MAIN_MENU_ITEM_X = 44;
constexpr int MAIN_MENU_ITEM_Y = 19;

void write_front_end_screens(const DataSet& set);

} // namespace datakit
