#include "game/view/earthquake.h"

#include "game/core/random.h"
#include "game/sim/sim_state.h"
#include "game/view/projection.h"
#include "game/view/world_view.h"
#include "game/world/sounds.h"
#include "library/sound.h"

namespace {

struct ShakeOffset {
    int8_t dx, dy;
};

constexpr ShakeOffset SHAKE_OFFSETS[16] = {
    {4, 4},  {1, 2},   {3, 1},   {2, 1},   {0, -2},  {-1, -2},  {4, -4}, {1, -2},
    {-4, 4}, {-3, -1}, {-2, 0},  {0, 2},   {-2, -1}, {-4, -4},  {2, 0},  {-1, 2},
};

// The phase moves on by a presentation draw; the camera by the phase's
// offset times the amplitude, each product kept to a signed byte. Both are
// this machine's own: nothing synchronised depends on them.
void shake_once(const SimState& q)
{
    uint8_t& phase = view_state().quake_phase;
    phase = static_cast<uint8_t>((phase + secondary_random() % 16) % 16);
    const ShakeOffset& o = SHAKE_OFFSETS[phase];
    nudge_main_view(static_cast<int8_t>(q.quake_amplitude * o.dx), static_cast<int8_t>(q.quake_amplitude * o.dy));
}

} // namespace

void earthquake_shake(int strength, int divisor)
{
    SimState& q = sim_state();
    // The divisor comes with the saved game: 0 is taken as 1 (never a shake)
    // rather than divided by.
    const uint32_t d = divisor > 0 ? static_cast<uint32_t>(divisor) : 1;
    int amplitude = q.quake_amplitude;
    if (q.quake_direction == QUAKE_GROWING) {
        for (; amplitude <= strength; ++amplitude) {
            if (game_random() % d != 0) {
                q.quake_amplitude = static_cast<int8_t>(amplitude);
                shake_once(q);
                return;
            }
        }
        q.quake_direction = QUAKE_DYING;
    }
    for (; amplitude >= 0; --amplitude) {
        if (game_random() % d != 0) {
            q.quake_amplitude = static_cast<int8_t>(amplitude);
            shake_once(q);
            return;
        }
    }
    q.quake_amplitude = static_cast<int8_t>(amplitude);
    GaSoundStopSampleLooping(SOUND_CROWD, number_of(Sound::QUAKE));
    q.last_quake_strength = q.quake_strength;
    q.quake_strength = 0;
    view_state().quake_phase = 0;
    q.quake_direction = QUAKE_GROWING;
}

void nudge_main_view(int dx, int dy)
{
    WorldView& v = world_view(MAIN_VIEW);
    const int32_t x = v.scroll_x + dx;
    const int32_t y = v.scroll_y + dy;
    if (!is_scroll_outside_map(x, y, false)) {
        v.scroll_x = x;
        v.scroll_y = y;
    }
}
