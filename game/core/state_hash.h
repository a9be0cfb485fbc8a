// The hash that compares runs, replays and machines: 32-bit FNV-1a over the
// state topics that have a part in it (game/core/state_topics.h), in the
// order of the registry: the world and hospital memory areas that are taken,
// in the order a saved game holds them, then the tick counts, the main
// random seed and the interaction block; the simulation's and the
// interface's topics add the saved regions that follow it. The whole game's
// hash is state_hash() (game/shell/state_topics.h).
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint32_t HASH_START = 2166136261u;

// 32-bit FNV-1a, continued from `hash`.
uint32_t hash_bytes(uint32_t hash, const void* data, size_t size);
// A 32-bit value as its four little-endian bytes.
uint32_t hash_word(uint32_t hash, uint32_t value);
