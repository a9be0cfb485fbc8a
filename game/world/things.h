// The things of the world: persons, objects and effects in *THING.
#pragma once
#include <cstdint>

constexpr int THING_COUNT = 1500;

// Updates the things from record `first` up to, not including, `end`.
void update_things(int first, int end);
