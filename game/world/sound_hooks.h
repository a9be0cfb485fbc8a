// The sounds the world and the simulation start. They sit below the game's
// sound (game/shell/), which implements these.
#pragma once

// A general sound effect, without a screen position.
void play_world_sound(int effect);
// Queues announcement n for the local player.
void queue_announcement(int n);
