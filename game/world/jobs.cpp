#include "game/world/jobs.h"

#include "game/world/anim_tables.h"
#include "game/world/object_types.h"

// Lists nothing, so nothing is taken off a list: handymen have no jobs
// yet. A plant shows its first frame whatever its water.
int update_job_list(uint8_t*, uint16_t, int) { return 0; }
int remove_job(uint8_t*, uint16_t) { return 0; }

uint16_t plant_frame_for_water(uint16_t)
{
    const AnimStart* start = anim_start(ANIM_PLANT);
    return start ? start->frame : 0;
}

// No handyman holds a job, so none is given back.
void release_jobs_of_handyman(uint8_t*, uint16_t) {}
