// Table-driven integer square root and arc tangent; no floating point, so
// results are the same on every machine.
#pragma once
#include <cstdint>

// floor(sqrt(n)).
uint32_t GaSqrt(uint32_t n);
// The direction of (x, y) in 2048ths of a turn, clockwise on the screen
// from straight up: 0 up, 512 right, 1024 down, 1536 left; (0, 0) gives 0
// and a vector just left of up gives 2048. |x| and |y| below 2^24.
uint32_t GaArcTan(int32_t x, int32_t y);
