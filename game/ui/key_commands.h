// The in-game key commands: scrolling, the game speed, pause, saving and
// loading, the full screens, camera bookmarks, the jukebox, the town map,
// quitting, network chat and the hidden commands.
#pragma once
#include <cstdint>

// The modifier byte the main loop computes once a frame.
constexpr uint8_t KEY_MOD_SHIFT = 1;
constexpr uint8_t KEY_MOD_CTRL = 2;
constexpr uint8_t KEY_MOD_ALT = 4;

struct KeyCommandState {
    uint8_t hidden_code;  // set when a hidden code is entered on the fax keypad
    uint8_t chat_mode;    // every key goes to the chat line
    uint8_t chat_targets; // player bits the chat line goes to
};

KeyCommandState& key_command_state();
void key_command_state_reset();

// Once a frame with the modifier byte (1 Shift, 2 Ctrl, 4 Alt) and the last
// key (scan code); the drop-down menus send an item's key through it too.
void handle_game_key(uint8_t modifiers, uint8_t key);
// The keys in their order: the information box, the extra steps of W, the
// chat line, the scroll keys, then the last key's command. A key that acts
// is consumed (the last-key byte cleared).
void dispatch_game_key(uint8_t modifiers, uint8_t key);
// The scroll bits (1 up, 2 down, 4 left, 8 right) of the held arrow keys,
// opposite directions held together cancelling.
uint8_t held_scroll_bits(const uint8_t* keys);
