// Things and their animations: starting an animation from its start row,
// the frame stepping rule of the thing loop, and the check of animation
// lookups (9999, an animation a table lacks, is noted in the developer log
// and shown as animation 0).
#pragma once
#include <cstdint>

struct Thing;

// The animation id, or 0 after noting "Invalid Frame Lookup. Peep %d" with
// the thing's index when the id is 9999.
int check_anim_frame(int animation, int thing);

// The thing shows the animation of start row `row` (its frame and mirrored
// flag); a row past the table leaves both as they were.
void show_start_row(int thing, uint32_t row);
// The thing shows animation `animation` (checked) in its facing: its frame
// and mirrored flag from start row animation + facing. A row past the table
// leaves both as they were.
void start_animation(int thing, int animation);

// The frame steps in ticks whose number is a multiple of frame_ticks (a
// frame_ticks of 0, which data never holds, counts as 1).
bool frame_step_due(const Thing& t);
// frame = the frame's next; a frame past the table stays.
void step_frame(Thing& t);
// The frame marks the end of its animation's cycle; a frame past the table
// counts as the end, so nobody waits on an animation that cannot play.
bool frame_completes_cycle(uint32_t frame);
// The frame after the thing's current one completes the cycle.
bool next_frame_completes_cycle(const Thing& t);
