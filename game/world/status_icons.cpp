#include "game/world/status_icons.h"

#include <cstdlib>

#include "game/world/anim_tables.h"
#include "game/world/sound_hooks.h"
#include "game/world/things.h"

namespace {

bool dead_patient(const Thing& t) { return t.kind == THING_PATIENT && t.patient.health <= 0; }

void step_icon_frame(Thing& t)
{
    if (const AnimFrame* f = anim_frame(t.icon_frame))
        t.icon_frame = f->next;
}

} // namespace

const StatusIcon* status_icon(int icon) { return icon >= 0 && icon < STATUS_ICON_COUNT ? &STATUS_ICONS[icon] : nullptr; }

void set_status_icon(int thing, int icon)
{
    Thing* t = thing_record(thing);
    const StatusIcon* row = status_icon(icon);
    if (!t || !row || dead_patient(*t))
        return;
    // An icon number past the table (a damaged record) gives way to any.
    const StatusIcon* shown = status_icon(std::abs(t->icon));
    if (shown && row->priority > shown->priority)
        return;
    const AnimStart* start = anim_start(row->animation);
    t->icon_frame = start ? start->frame : 0;
    if (row->mode == ICON_ARMED) {
        t->icon = static_cast<int8_t>(-icon);
        t->icon_count = row->duration;
    } else {
        t->icon = static_cast<int8_t>(icon);
        t->icon_count = row->mode == ICON_TIMED ? row->duration : -1;
    }
}

void clear_status_icon(int thing, int icon)
{
    const Thing* t = thing_record(thing);
    if (t && icon > 0 && t->icon == icon)
        reset_status_icon(thing);
}

void restart_status_icon(int thing)
{
    Thing* t = thing_record(thing);
    if (!t || dead_patient(*t))
        return;
    if (t->icon < 0) {
        sound_hooks().play_world_sound(SOUND_ICON_ATTENTION);
        t->icon = static_cast<int8_t>(-t->icon);
    }
    const StatusIcon* row = status_icon(t->icon);
    if (row && row->animation != 0 && row->mode == ICON_ARMED)
        t->icon_count = row->duration;
}

void step_status_icon(int thing)
{
    Thing* t = thing_record(thing);
    if (!t || t->icon <= 0)
        return;
    if (t->icon_count > 0) {
        --t->icon_count;
        step_icon_frame(*t);
        if (t->icon_count == 0)
            clear_status_icon(thing, t->icon);
    } else if (t->icon_count < 0) {
        step_icon_frame(*t);
    }
}

void reset_status_icon(int thing)
{
    Thing* t = thing_record(thing);
    if (!t)
        return;
    t->icon = 0;
    t->icon_count = 0;
    t->icon_frame = 0;
}
