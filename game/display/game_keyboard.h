// The game's keyboard driver: while the game runs it takes every byte from
// the keyboard in place of the library's handler, keeps the library's
// `GaKeyState` through the library's decoder, and queues each ordinary key
// press in a 16-entry ring that the text-entry screens read one press at a
// time.
#pragma once
#include <cstdint>

#include "library/keyboard.h"

constexpr int KEY_RING_SIZE = 16;

struct GameKeyboardState {
    GaKeyDecoder decoder;
    uint32_t ring[KEY_RING_SIZE]; // key indexes of presses
    uint8_t write_index;          // written only by the handler
    uint8_t read_index;           // written only by the main loop
    GaHandlerSlot slot;
};

GameKeyboardState& game_keyboard_state();
// Clears the driver's state; takes its handler out of the input if it is in.
void game_keyboard_state_reset();

// The handler: one byte from the keyboard.
void game_keyboard_byte(uint8_t byte);

// Clears the 256 key bytes, keeps the handler in force and puts the game's
// in its place; 1.
int install_game_keyboard();
// Puts the kept handler back; 1.
int remove_game_keyboard();
// Empties the ring.
void clear_key_ring();
// The next queued key index, or 0 when the ring is empty.
uint32_t next_key_press();
