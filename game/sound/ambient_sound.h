// The hospital's ambient sound while a level is shown: the crowd murmur,
// which swells with the people on the screen, and its odd remark; the
// emergency loop, louder as the time runs out; the earthquake's rumble.
#pragma once
#include <cstdint>

#include "game/view/earthquake.h"
#include "game/world/sounds.h"

constexpr int CROWD_LOOP_SAMPLE = 200;
constexpr int CROWD_FULL_PEOPLE = 20; // as many people or more: full volume
constexpr int CROWD_REMARK_FRAMES = 400;
constexpr int CROWD_REMARK_FIRST = 270; // samples 270 to 299
constexpr int CROWD_REMARKS = 30;
constexpr int EMERGENCY_LOOP_SAMPLE = 169;
// The rumble the view's shake lets end when the quake is over.
constexpr int QUAKE_LOOP_SAMPLE = number_of(Sound::QUAKE);

struct AmbientState {
    int32_t crowd_volume;     // last given to the crowd loop
    int32_t emergency_volume; // last given to the emergency loop
    uint16_t remark_frames;
};

AmbientState& ambient_state();
void ambient_state_reset();

// Once a frame in the world view.
void update_ambient_sounds();
