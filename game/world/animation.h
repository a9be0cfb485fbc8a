// Things and their animations: the check of animation lookups (9999, an
// animation a table lacks, is shown as animation 0).
#pragma once

// The animation id, or 0 when the id is 9999.
int check_anim_frame(int animation, int thing);
