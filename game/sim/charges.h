// What the hospitals charge.
#pragma once

// Every player's charges computed again.
void recompute_all_charges();
