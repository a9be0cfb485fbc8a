// The action scripts of the data set, "data/s_comp.lex" (staff) and
// "data/p_comp.lex" (patients and visitors), assembled from their sources
// data-src/scripts/staff.txt and patient.txt.
#pragma once

#include "tools/datakit/data_set.h"

namespace datakit {

// Throws std::runtime_error with the source and the line when a script does
// not assemble.
void write_action_scripts(const DataSet& set);

} // namespace datakit
