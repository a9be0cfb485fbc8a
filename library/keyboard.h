// The keyboard state that the keyboard handlers write and the game reads:
// a byte per key by scan code (+128 for keys sent after 0xE0), 0 when up,
// else 1 with the modifier bits held when it went down.
#pragma once
#include <cstdint>

constexpr uint8_t GA_KEY_SHIFT = 0x10;
constexpr uint8_t GA_KEY_CTRL = 0x20;
constexpr uint8_t GA_KEY_ALT = 0x40;

#pragma pack(push, 1)
struct GaKeyState {
    uint8_t keys[256];
    uint8_t last_scan_code;
    uint8_t modifiers;
    uint8_t first_press;
    uint8_t first_press_modifiers;
    uint8_t bios_shift_state;
};
#pragma pack(pop)
static_assert(sizeof(GaKeyState) == 261);

struct GaKeyboardState {
    GaKeyState key_state;
};

GaKeyboardState& ga_keyboard_state();
void GaKeyboardStateReset();
