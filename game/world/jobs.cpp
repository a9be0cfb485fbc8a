#include "game/world/jobs.h"

// Lists nothing: handymen have no jobs yet.
int update_job_list(uint8_t*, uint16_t, int) { return 0; }
