#include "game/sim/charges.h"

// LEAST BODY (the money issue, #39): the charges stay as they are.
void recompute_all_charges() {}
