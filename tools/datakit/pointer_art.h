// The pointer sheets: "data/mpointer" (640 x 480) and "datam/mpointer"
// (320 x 200), whose sprite n is the pointer of pointer kind n over the
// world and the control panel, and "qdata/spointer", the pointers of the
// full-screen panels. Each shape is drawn from one outline at both sizes.
#pragma once
#include "tools/datakit/data_set.h"

namespace datakit {

// The number of pointer kinds in each sheet (kinds 0 to 40).
constexpr int POINTER_KINDS = 41;

// The shapes, by pointer kind, in the data set's documentation order.
enum class PointerShape { ARROW, HAND, HAMMER, RESIZE_NS, RESIZE_EW, RESIZE_DIAGONAL, MOVE, WAIT, AIM, AIM_HIT,
                          SYRINGE, SYRINGE_READY, PANEL_ARROW, ARROW_STAFF, ARROW_BREAKABLE, ARROW_PATIENT,
                          ARROW_ROOM };
PointerShape pointer_shape(int kind, bool panel_sheet);

void write_pointer_sheets(const DataSet& set);

} // namespace datakit
