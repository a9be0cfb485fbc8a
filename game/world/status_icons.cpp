/*
 * Keeps each thing's status icon in its Thing fields and holds one program-wide IconAttention for
 * the armed icon under the local pointer. set_status_icon places an icon by priority, and
 * step_status_icon counts it down and animates it once a tick. restart_status_icon starts or
 * renews the attention, and shown_icon_frame gives the renderer its frame. step_attention drops
 * the attention once the thing's icon no longer matches it.
 */
#include "game/world/status_icons.h"

#include <cstdlib>

#include "game/world/anim_tables.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "game/world/things.h"

namespace {

bool dead_patient(const Thing& t) { return t.kind == THING_PATIENT && t.patient.health <= 0; }

uint16_t next_icon_frame(uint16_t frame)
{
    const AnimFrame* f = anim_frame(frame);
    return f ? f->next : frame;
}

uint16_t first_frame(const StatusIcon& row)
{
    const AnimStart* start = anim_start(row.animation);
    return start ? start->frame : 0;
}

bool attention_on(const Thing& t, int thing)
{
    const IconAttention& attention = icon_attention();
    // The match needs the thing's icon to be armed (negative) and to be the number the attention
    // started with, so a changed or cleared icon ends it.
    return attention.thing != 0 && attention.thing == thing && t.icon < 0 && -t.icon == attention.icon;
}

void step_attention(const Thing& t, int thing)
{
    IconAttention& attention = icon_attention();
    if (attention.thing != thing)
        return;
    if (!attention_on(t, thing)) {
        attention = IconAttention{};
        return;
    }
    // A spent attention stays until the icon changes, which keeps a counted-out icon from showing
    // again. A negative count skips the countdown and animates endlessly.
    if (attention.spent || attention.count == 0)
        return;
    // On the tick the count reaches 0, the frame does not advance.
    if (attention.count > 0 && --attention.count == 0) {
        attention.spent = 1;
        return;
    }
    attention.frame = next_icon_frame(attention.frame);
}

} // namespace

IconAttention& icon_attention()
{
    static IconAttention attention;
    return attention;
}

void icon_attention_reset() { icon_attention() = IconAttention{}; }

const StatusIcon* status_icon(int icon) { return icon >= 0 && icon < STATUS_ICON_COUNT ? &STATUS_ICONS[icon] : nullptr; }

void set_status_icon(int thing, int icon)
{
    Thing* t = thing_record(thing);
    const StatusIcon* row = status_icon(icon);
    if (!t || !row || dead_patient(*t))
        return;
    // An icon number past the table (a damaged record) gives way to any.
    const StatusIcon* shown = status_icon(std::abs(t->icon));
    // A lower number wins, and an equal priority replaces the shown icon. Example: with priority
    // 20 shown, a new 19 or 20 replaces it and a new 30 is dropped. Armed icons compete by their
    // absolute number.
    if (shown && row->priority > shown->priority)
        return;
    t->icon_frame = first_frame(*row);
    // Armed icons are stored negated and never count down here. Endless icons store -1, so
    // step_status_icon animates them without counting.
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
    // Only a positive exact match clears, so an armed icon, icon 0 or an icon that was since
    // replaced stays.
    if (t && icon > 0 && t->icon == icon)
        reset_status_icon(thing);
}

void restart_status_icon(int thing)
{
    const Thing* t = thing_record(thing);
    if (!t || dead_patient(*t) || t->icon >= 0)
        return;
    const StatusIcon* row = status_icon(-t->icon);
    if (!row)
        return;
    IconAttention& attention = icon_attention();
    // Starting the attention takes it from any other thing and sounds once. While the attention
    // stays on this thing, only an unspent, animated armed icon gets its count renewed.
    if (!attention_on(*t, thing)) {
        sound_hooks().play_world_sound(Sound::ATTENTION);
        attention = IconAttention{static_cast<uint16_t>(thing), static_cast<int8_t>(-t->icon), row->duration,
                                  first_frame(*row), 0};
    } else if (!attention.spent && row->animation != 0 && row->mode == ICON_ARMED) {
        attention.count = row->duration;
    }
}

void step_status_icon(int thing)
{
    Thing* t = thing_record(thing);
    if (!t)
        return;
    // The attention steps before the early return, so it still runs when the thing's icon is
    // armed.
    step_attention(*t, thing);
    if (t->icon <= 0)
        return;
    // Example: count 3 animates for three ticks and clears on the third. A positive icon whose
    // count is already 0 stays shown, unanimated.
    if (t->icon_count > 0) {
        --t->icon_count;
        t->icon_frame = next_icon_frame(t->icon_frame);
        if (t->icon_count == 0)
            clear_status_icon(thing, t->icon);
    } else if (t->icon_count < 0) {
        t->icon_frame = next_icon_frame(t->icon_frame);
    }
}

// frame may be written even when false comes back.
bool shown_icon_frame(int thing, uint16_t& frame)
{
    const Thing* t = thing_record(thing);
    if (!t)
        return false;
    if (t->icon > 0) {
        const StatusIcon* row = status_icon(t->icon);
        frame = t->icon_frame;
        return row && row->animation != 0;
    }
    const IconAttention& attention = icon_attention();
    if (attention_on(*t, thing) && !attention.spent) {
        const StatusIcon* row = status_icon(attention.icon);
        frame = attention.frame;
        return row && row->animation != 0;
    }
    return false;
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

uint16_t status_icon_first_frame(int icon)
{
    const StatusIcon* row = status_icon(icon);
    return row && row->animation != 0 ? first_frame(*row) : 0;
}
