#include "game/world/jobs.h"

// Seam until the job lists are built: nothing is listed.
int update_job_list(uint8_t*, uint16_t, int) { return 0; }
