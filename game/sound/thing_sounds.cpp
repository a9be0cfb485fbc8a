/*
 * Keeps the sounds of things in step with the view. update_thing_sounds walks every playing slot
 * whose id is above the fixed channels. It stops the sample when its thing is gone and otherwise
 * re-places it at the middle of the thing's tile. place_thing_sound stops a sound that has left
 * the screen and sends the sound layer a new pan or volume only when they have changed.
 */
#include "game/sound/thing_sounds.h"

#include "game/display/display.h"
#include "game/settings/player_details.h"
#include "game/sound/sound.h"
#include "game/view/projection.h"
#include "game/view/screen_layout.h"
#include "game/view/world_view.h"
#include "game/world/sounds.h"
#include "game/world/things.h"

namespace {

// The thing a sound id names, or null when it names none: an id beyond the
// table, or a record that is free (its thing is gone).
const Thing* sounding_thing(int32_t id)
{
    // Id SOUND_THING_BASE itself gives index 0 and names no thing.
    const int64_t index = int64_t{id} - SOUND_THING_BASE;
    if (index <= 0 || index >= MAX_THINGS)
        return nullptr;
    const Thing* t = thing_record(static_cast<int>(index));
    return t && t->kind != THING_FREE ? t : nullptr;
}

} // namespace

void update_thing_sounds()
{
    const ScreenLayout& layout = screen_layout();
    for (GaSampleSlot* slot = GaSoundGetSampleSlots(); slot <= GaSoundGetSampleSlotsEnd(); ++slot) {
        if (slot->sound_id <= SOUND_LAST_CHANNEL || !GaSoundIsSamplePlaying(0, 0, slot->voice))
            continue;
        const Thing* t = sounding_thing(slot->sound_id);
        if (!t) {
            GaSoundStopSample(slot->sound_id, slot->sample_number);
            continue;
        }
        // The middle of the thing's tile.
        const ScreenPoint p = tile_to_view_pixel(view_state().active_view, t->x >> 8, t->y >> 8);
        place_thing_sound(*slot, p.x + layout.tile_width / 2, p.y + layout.tile_height / 2);
    }
}

void place_thing_sound(GaSampleSlot& slot, int x, int y)
{
    const int width = display_width();
    // A point on the screen's edge counts as off screen, and its sample is stopped.
    if (x <= 0 || x >= width || y <= 0 || y >= display_height()) {
        GaSoundStopSample(slot.sound_id, slot.sample_number);
        return;
    }
    const int pan = sound_pan_at(x, width);
    const int volume = sound_volume_at(x, width, player_details().second_volume);
    if (pan != slot.pan)
        GaSoundSetSamplePan(slot.sound_id, slot.sample_number, static_cast<uint16_t>(pan), slot.voice);
    if (volume != slot.volume)
        GaSoundSetSampleVolume(slot.sound_id, slot.sample_number, static_cast<int16_t>(volume), slot.voice);
}
