// The fax screen, drawn to the places the window layout names
// (data-src/layout/windows-640x480.txt, the fax_ rectangles): a fax machine
// on a desk with the message's sheet coming out of it and its keypad at the
// right.
//   qdata/fax01v  the picture (640 x 480 raw pixel rows, with its ".pal"):
//                 the sheet under the text rectangle, the unlit lamp of a
//                 message that must be answered, and the sixteen keys, each
//                 with its digit or sign (1-9 and 0 on 185-194, * and # on
//                 195 and 196, send on 184, 197 and 198, close on 199)
//   qdata/fax02v  the sheet drawn over it: 18 a key's pressed rim (open in
//                 the middle, so the digit under it still shows; the answer
//                 keys are key-sized too), 20 the lit lamp, 102 an answer
//                 key, 114 an answer key that cannot be pressed
#pragma once
#include "tools/datakit/data_set.h"

namespace datakit {

void write_fax_screen(const DataSet& set);

} // namespace datakit
