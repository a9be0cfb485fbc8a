// The regions of a saved game.
#pragma once
#include <cstdint>

// The bytes of a saved game: the sum of its regions' lengths.
constexpr uint32_t SAVED_GAME_SIZE = 420314;
