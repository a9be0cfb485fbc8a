/*
 * Once a frame, keeps the level's ambient loops going: the crowd loop scaled by the people drawn,
 * with a one-shot remark every few hundred frames; the emergency loop while the local hospital's
 * emergency timer runs; and the quake loop while the simulation reports a quake. The last volumes
 * set and the remark counter live in one static AmbientState, which keep_loop compares against.
 */
#include "game/sound/ambient_sound.h"

#include <algorithm>

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/settings/player_details.h"
#include "game/sim/sim_state.h"
#include "game/sound/sound.h"
#include "game/view/world_view.h"
#include "game/world/sounds.h"


AmbientState& ambient_state()
{
    static AmbientState state;
    return state;
}

// Value-initialising zeroes the stored volumes, so the next non-zero volume is applied to a
// running loop.
void ambient_state_reset() { ambient_state() = AmbientState{}; }

namespace {

constexpr int PAN_CENTRE = 64;
constexpr int PITCH_NORMAL = 100;
constexpr int LOOP = -1;
constexpr int NOT_WHILE_PLAYING = 2; // the sound layer's slot rule
constexpr int EMERGENCY_RISE = 33;   // half-days from which the loop grows louder

// A loop that keeps playing (the slot rule leaves a running one alone) at a
// volume that is changed only when it differs from the last one set.
void keep_loop(int32_t channel, int sample, int volume, int32_t& last)
{
    play_cached_sample(channel, sample, volume, PAN_CENTRE, PITCH_NORMAL, LOOP, NOT_WHILE_PLAYING);
    if (volume != last) {
        GaSoundSetSampleVolume(channel, static_cast<int16_t>(sample), static_cast<int16_t>(volume), nullptr);
        last = volume;
    }
}

} // namespace

void update_ambient_sounds()
{
    // While sound is off, the bank is not ready or the game is paused, nothing is played and the
    // remark counter does not advance.
    if (!player_details().sound_on || !sample_bank().ready || game_clock().paused)
        return;
    AmbientState& a = ambient_state();
    const int full = player_details().second_volume;
    // Integer scaling, for example: with full 100, 5 people give 5 * 100 / 20 = 25, and 30 people
    // give 150, clamped to 100.
    const int crowd = std::clamp(view_state().people_drawn * full / CROWD_FULL_PEOPLE, 0, full);
    keep_loop(SOUND_CROWD, CROWD_LOOP_SAMPLE, crowd, a.crowd_volume);
    // The counter is incremented before the test, so a remark comes on the 401st frame and the
    // count restarts from 0.
    if (++a.remark_frames > CROWD_REMARK_FRAMES) {
        play_cached_sample(SOUND_GENERAL, CROWD_REMARK_FIRST + secondary_random() % CROWD_REMARKS, crowd, PAN_CENTRE,
                           PITCH_NORMAL, 0, NOT_WHILE_PLAYING);
        a.remark_frames = 0;
    }
    const Rodadezi* h = rodadezi_record(local_player());
    if (h && h->emergency_time_left != 0) {
        const int time = h->emergency_time_left;
        // Half volume from 33 half-days up, rising toward full: with full 100, time 13 gives 50 +
        // 20 * 100 / 66 = 80 and time 1 gives 50 + 48 = 98.
        int volume = full / 2;
        if (time < EMERGENCY_RISE)
            volume += (EMERGENCY_RISE - time) * full / (2 * EMERGENCY_RISE);
        keep_loop(SOUND_EMERGENCY, EMERGENCY_LOOP_SAMPLE, std::clamp(volume, 0, full), a.emergency_volume);
    }
    if (sim_state().quake_strength)
        play_cached_sample(SOUND_CROWD, QUAKE_LOOP_SAMPLE, full, PAN_CENTRE, PITCH_NORMAL, LOOP, NOT_WHILE_PLAYING);
}
