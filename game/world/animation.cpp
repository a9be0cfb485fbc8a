/*
 * Links things to the animation tables. Starting an animation sets a thing's frame and mirror flag
 * from a start row, and the frame rule steps it along next links. Lookups past the tables either
 * leave the thing as it was or count as a completed cycle.
 */
#include "game/world/animation.h"

#include <cstdio>

#include "game/core/dev_log.h"
#include "game/core/ticks.h"
#include "game/world/anim_tables.h"
#include "game/world/person_animations.h"
#include "game/world/things.h"

int check_anim_frame(int animation, int thing)
{
    // Any other id passes through unchanged, even one past the tables; show_start_row then refuses
    // it.
    if (animation != NO_ANIMATION)
        return animation;
    char note[64];
    std::snprintf(note, sizeof note, "Invalid Frame Lookup. Peep %d", thing);
    dev_note(note);
    return 0;
}

void show_start_row(int thing, uint32_t row)
{
    Thing* t = thing_record(thing);
    const AnimStart* start = anim_start(row);
    if (!t || !start)
        return;
    t->frame = start->frame;
    t->mirrored = start->mirror != 0;
}

void start_animation(int thing, int animation)
{
    const Thing* t = thing_record(thing);
    if (!t)
        return;
    const int checked = check_anim_frame(animation, thing);
    // The row is the animation plus the facing: animation 1773 with facing 2 reads row 1775.
    show_start_row(thing, static_cast<uint32_t>(checked) + t->facing);
}

bool frame_step_due(const Thing& t)
{
    const uint32_t ticks = t.frame_ticks ? t.frame_ticks : 1;
    // With frame_ticks 3, the frame steps on ticks 0, 3, 6 and so on.
    return game_clock().tick % ticks == 0;
}

void step_frame(Thing& t)
{
    if (const AnimFrame* f = anim_frame(t.frame))
        t.frame = f->next;
}

bool frame_completes_cycle(uint32_t frame)
{
    const AnimFrame* f = anim_frame(frame);
    return !f || (f->flags & ANIM_FRAME_LAST);
}

bool next_frame_completes_cycle(const Thing& t)
{
    const AnimFrame* f = anim_frame(t.frame);
    // A current frame past the table also counts as complete, so sequence_state moves on rather
    // than stalling.
    return !f || frame_completes_cycle(f->next);
}
