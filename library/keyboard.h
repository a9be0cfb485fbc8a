// The library keyboard: `GaKeyState`, the record of which keys are down and
// with which modifiers, the first press the game has not yet taken; the
// library's own keyboard interrupt handler that fills it; a reader of the
// BIOS keyboard; and the UK key-to-character tables.
//
// The game installs its own handler (game/shell/game_keyboard.h), which
// writes the same record through the same decoder (ga_key_decode) and
// takes the input's handler slot the same way; this one is the handler the
// upgrader and the library assertion use.
#pragma once
#include <cstdint>

#include "platform/input.h"

constexpr uint8_t GA_KEY_SHIFT = 0x10;
constexpr uint8_t GA_KEY_CTRL = 0x20;
constexpr uint8_t GA_KEY_ALT = 0x40;
constexpr uint8_t GA_KEY_DOWN = 0x01;
// The last scan code after a fake shift (0xE0 0x2A or 0xE0 0xAA).
constexpr uint8_t GA_KEY_IGNORED = 0x80;
constexpr int GA_KEY_EXTENDED = 0x80; // keys sent after 0xE0 are at code + 128

#pragma pack(push, 1)
struct GaKeyState {
    // By scan code (+128 after 0xE0): 0 up, else 1 with the modifier bits
    // in force when the key went down.
    uint8_t keys[256];
    uint8_t last_scan_code; // the last byte, or 128 for a fake shift
    uint8_t modifiers;      // 0x10 shift, 0x20 ctrl, 0x40 alt, as of the last byte
    uint8_t first_press;    // make code of the first press since the game cleared it; 0 none
    uint8_t first_press_modifiers;
    uint8_t bios_shift_state; // 1 shift, 2 ctrl, 4 alt (GaKeyboardReadBios)
};
#pragma pack(pop)
static_assert(sizeof(GaKeyState) == 261);

// What a keyboard handler keeps from one byte to the next.
struct GaKeyDecoder {
    uint8_t extended;      // 1 when the last byte followed 0xE0
    uint8_t previous_byte; // the last scan code, for the prefix test
};

// A handler put into the input's keyboard slot, and the one that was in
// force before it, which goes back when it is taken out; `installed` stands
// for the saved vector being non-zero.
struct GaHandlerSlot {
    platform::KeyboardHandler saved_handler;
    uint8_t installed;
};

struct GaKeyboardState {
    GaKeyState key_state;
    GaKeyDecoder decoder;
    GaHandlerSlot slot;
};

GaKeyboardState& ga_keyboard_state();
// Clears the record; takes the library's handler out of the input if it is in.
void GaKeyboardStateReset();

// The modifier bits of the key table: 0x10 either shift (42, 54), 0x20 either
// ctrl (29, 157), 0x40 either alt (56, 184).
uint8_t ga_key_modifiers(const GaKeyState& keys);

// One byte from the keyboard into the key record, by the rules every
// handler keeps: after 0xE0 the key is at code + 128 and the keyboard's
// fake shifts (0xE0 0x2A, 0xE0 0xAA) are passed over; a make code sets the
// key with the modifiers then in force, a break code clears it; the first
// press since the game took the last is noted. The key index the byte set
// or cleared, or -1 for a fake shift.
int ga_key_decode(GaKeyDecoder& decoder, GaKeyState& keys, uint8_t byte);

// Puts the handler into the input's keyboard slot and keeps the one in
// force; nothing when the slot is already installed.
void ga_handler_install(GaHandlerSlot& slot, platform::KeyboardHandler handler);
// Puts the kept handler back, when `handler` is still the one in force;
// the slot is empty afterwards.
void ga_handler_remove(GaHandlerSlot& slot, platform::KeyboardHandler handler);

// The library's handler: one byte from the keyboard.
void ga_keyboard_byte(uint8_t byte);

// 1; when not installed, clears the key bytes, keeps the handler in force
// and puts the library's in its place.
int GaKeyboardInstall();
// 1; when installed, puts the kept handler back.
int GaKeyboardRemove();
int GaKeyboardIsInstalled();
// The BIOS shift state, and the last scan code from the BIOS's key buffer
// (0 when no key waits; the key is taken).
int GaKeyboardReadBios();
// GaKeyboardReadBios, then the unshifted character of its scan code; 0 when
// none waited or the code is 128 or more.
int GaKeyToAscii();

// Characters by scan code (0: none), UK layout.
extern const uint8_t GaKeyTableUnshifted[128];
extern const uint8_t GaKeyTableShifted[128];
