// A hash of the game state, so that runs, replays and machines can be
// compared: the world and hospital memory areas that are taken, in the order
// a saved game holds them, then the tick counts, the main random seed and
// the interaction block.
#pragma once
#include <cstddef>
#include <cstdint>

// 32-bit FNV-1a, continued from `hash`.
uint32_t hash_bytes(uint32_t hash, const void* data, size_t size);
constexpr uint32_t HASH_START = 2166136261u;

uint32_t state_hash();
