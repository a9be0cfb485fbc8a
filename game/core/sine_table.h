// The sine table: 2,560 entries over a turn of 2,048 steps, entry i =
// 65536 x sin(2 pi i / 2048) truncated toward zero, the last 512 repeating
// the first 512 so that entry i + 512 is the cosine of step i. The view's
// wave and pie chart and the simulation's debris read it.
#pragma once
#include <cstdint>

constexpr int SINE_STEPS_PER_TURN = 2048;
constexpr int SINE_TABLE_ENTRIES = 2560;
constexpr int SINE_COSINE_OFFSET = 512;

// The table's 2,560 entries.
const int32_t* sine_table();
