// The small things that float above the map: floating numbers (kind 18), a
// signed amount that rises over a cell and fades, and effects (kind 24),
// short animations the renderer plays out by itself. Also the do-nothing
// handlers of objects that people pass by and of the hovering helicopter.
#pragma once
#include <cstdint>

// Floating numbers and effects take records only while this many stay free
// at the end of the table.
constexpr int RESERVE_FLOATING = 50;
// The draw variants the renderer draws them with.
constexpr uint8_t VARIANT_FLOATING_NUMBER = 8;
constexpr uint8_t VARIANT_EFFECT = 248;
// A floating number of this style ages twice as fast.
constexpr int32_t NUMBER_STYLE_FAST = 3;
// The state of a helicopter that hovers and waits.
constexpr uint8_t STATE_HELICOPTER_WAITING = 8;

// A new effect thing at the centre of the cell, showing start row
// `animation`, with its owner and value; its index, or 0 when no record is
// free or the cell is off the map.
uint16_t create_effect_thing(uint16_t cell, int16_t value, int owner, int animation);

// The rising number shown over a cell: style (NUMBER_STYLE_FAST ages twice
// as fast), the amount, the cell, its colour and its frame rate. It lives
// 22 to 30 ticks. The colour, or 0 when no record was free (or the cell is
// off the map).
int spawn_floating_number(int style, int32_t amount, uint16_t cell, int colour, int rate);
// Once a tick: the number ages, and goes when its life is over.
void update_floating_number(uint16_t thing);

// The default action of an object that people pass by: nothing, 0.
int noop_object_action(uint16_t thing);
// The helicopter waiting in state STATE_HELICOPTER_WAITING: nothing.
void noop_helicopter_state(uint16_t thing);
