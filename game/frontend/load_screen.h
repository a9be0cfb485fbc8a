// The load game screen (MODE_LOAD_SAVE), entered from the main menu's load
// item: the player's saved games as a column of slot buttons on panel
// screen 17. A slot whose file exists with exactly a saved game's length is
// offered; a click on it starts its level and loads the slot into it.
#pragma once
#include <cstdint>

#include "game/display/interface_drawing.h"

enum LoadScreenStep : uint8_t {
    LOAD_SCREEN_ENTER = 0,
    LOAD_SCREEN_LOAD = 1,
    LOAD_SCREEN_LEAVE = 2,
    LOAD_SCREEN_OPENING = 3,
    LOAD_SCREEN_LIST = 4,
};

constexpr int LOAD_SLOTS = 30;       // slots whose files are looked at
constexpr int LOAD_BUTTONS = 9;      // slots 0 to 8 have buttons at 640 x 480
constexpr int LOAD_CLOSE_BUTTON = 9; // the group's last region
constexpr int LOAD_FIRST_REGION = 149;
constexpr uint16_t LOAD_NO_BUTTON = 250;

struct LoadScreenState {
    uint8_t state;
    uint8_t key;      // this frame's key, remapped for the layout
    uint16_t hovered; // the button under the pointer; 250 none
    uint8_t chosen_slot;
    uint8_t valid[LOAD_SLOTS]; // 1: the slot holds a saved game's length
};

LoadScreenState& load_screen_state();
void load_screen_state_reset();

// Once a frame in MODE_LOAD_SAVE: the state's step, then the keys and the
// clicks.
void run_load_screen();
// Esc goes back to the main menu; the key is cleared.
void load_screen_key();
// The close button's picture, then the buttons: a left release on one acts
// (load_screen_button), the pointer over one shows it pressed.
void load_screen_click();
// 9 closes the screen; a valid slot is loaded; an empty one does nothing.
void load_screen_button(int button);
// The slots' labels on their buttons: "Game n" or "Empty".
void draw_slot_labels();
// Looks at every slot's file: 1 when it exists and is exactly a saved
// game's length (packed files by their unpacked length).
void compute_slot_validity();
// The rectangle of button i (click region 149 + i).
ButtonRect load_button_rect(int button);
