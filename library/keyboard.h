// The library keyboard: `GaKeyState`, the record of which keys are down and
// with which modifiers, the first press the game has not yet taken; the
// library's own keyboard interrupt handler that fills it; a reader of the
// BIOS keyboard; and the UK key-to-character tables.
//
// The game installs its own handler (game/shell/game_keyboard.h), which
// writes the same record by the same rules; this one is the reference for
// them and is the one the upgrader and the library assertion use.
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

struct GaKeyboardState {
    GaKeyState key_state;
    uint8_t extended;      // 1 when the last byte followed 0xE0
    uint8_t previous_byte; // for the prefix test
    // The handler that was installed before ours; `installed` stands for
    // the saved vector being non-zero.
    platform::KeyboardHandler saved_handler;
    uint8_t installed;
};

GaKeyboardState& ga_keyboard_state();
// Clears the record; takes the library's handler out of the input if it is in.
void GaKeyboardStateReset();

// The modifier bits of the key table: 0x10 either shift (42, 54), 0x20 either
// ctrl (29, 157), 0x40 either alt (56, 184).
uint8_t ga_key_modifiers(const GaKeyState& keys);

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
