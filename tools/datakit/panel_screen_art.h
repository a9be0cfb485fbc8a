// The panel screens of the game's full-screen dialogs, drawn to the places
// the window layout names (data-src/layout/windows-640x480.txt): 640 x 480
// pictures (".dat", raw pixel rows, with their ".pal") and the sprite
// sheets drawn over them (".tab"/".dat" in the fill-run encoding):
//   qdata/stat01v  the bank statement: a ruled ledger sheet with its
//                  column bands, the close and bank-manager buttons;
//                  qdata/stat02v 1 the close button pressed, 2 the bank
//                  manager's button pressed
//   qdata/pol01v   the policy board: four slider grooves with their ticks,
//                  the switch's socket, the close button; qdata/pol02v 1
//                  the knob, 2 and 3 the switch at "no" and at "yes", 4 the
//                  close button pressed
//   qdata/res01v   the research lab: five benches with share dials and
//                  progress troughs; qdata/res02v 1 and 2 lower and raise
//                  pressed, 3 a bar piece, 4 close pressed, 5-12 and 13-20
//                  the two machines' frames
//   qdata/bank01v  the bank: figures counter, insurers' board, loan
//                  buttons, ledger and plan; qdata/bank02v 1 the graph
//                  sheet, 2 back, 3 a company's button, 4 a loan button
//                  pressed, 5 close pressed, 6-12 the idle figures
//   qdata/drugn01v the casebook opened on its list and details; qdata/
//                  drugn02v 1-5 the buttons pressed, 6-12 the treatment
//                  and treatable plates, 66 and 72 the research rows'
//   qdata/town01v  the town map's frame round its plan, layer and heating
//                  buttons, figures, information strip and balance;
//                  qdata/town02v 1-5 the layers off, 6-8 heating down, up
//                  and close pressed, 9 the heat bar's column, 10-19 the
//                  radiators' glow by heating level
//   qdata/bid01v   the auction room; qdata/bid02v 1 a bid button pressed,
//                  3-10 the gavel
#pragma once
#include "tools/datakit/data_set.h"

namespace datakit {

void write_panel_screens(const DataSet& set);

} // namespace datakit
