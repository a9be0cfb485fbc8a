// The game set-up dialog (MODE_GAME_SETUP) between the front end and the
// level start: the name page over the title, where the player types a name
// of up to 8 letters (the key to the player details and the saved games),
// and the options page, where the player picks the level set, switches the
// tutorial, picks the game's screen resolution and starts the game.
#pragma once
#include <cstdint>

#include "game/display/interface_drawing.h"

enum GameSetupPage : uint8_t {
    SETUP_NAME_ENTER = 0,
    SETUP_NAME_DONE = 1,
    SETUP_NAME = 2,
    SETUP_OPTIONS_ENTER = 3,
    SETUP_START = 4,
    SETUP_OPTIONS = 5,
    SETUP_OPTIONS_OPENING = 6,
    SETUP_NAME_OPENING = 7,
    SETUP_BACK = 8,
};

// The buttons of the options page: click regions 160 to 167 less 160.
enum SetupButton : uint8_t {
    SETUP_TUTORIAL_ON = 0,
    SETUP_TUTORIAL_OFF = 1,
    SETUP_START_BUTTON = 2,
    SETUP_BACK_BUTTON = 3,
    SETUP_PREVIOUS_SET = 4,
    SETUP_NEXT_SET = 5,
    SETUP_LOW_RESOLUTION = 6,
    SETUP_HIGH_RESOLUTION = 7,
};
constexpr int SETUP_BUTTONS = 8;
constexpr int SETUP_FIRST_REGION = 160;
constexpr int PLAYER_NAME_LETTERS = 8;

struct GameSetupState {
    uint8_t page;
    uint8_t game_resolution; // 13 (640 x 480) or 1 (320 x 200)
    uint8_t key;             // this frame's key, remapped for the layout
};

GameSetupState& game_setup_state();
// Page 0, the game at 640 x 480.
void game_setup_state_reset();

// Once a frame in MODE_GAME_SETUP: the page's step, then the keys and, on
// the options page, the clicks.
void run_game_setup();
// Name page: Esc quits the program, Backspace or Delete takes the last
// letter, Enter goes on (an empty name becomes the default one), a letter
// key adds its capital. Options page: Esc goes back to the menu. The key is
// then cleared.
void game_setup_key();
// The options page's buttons: a left release on a shown button acts, a
// held one shows pressed; the chosen tutorial and resolution buttons show
// pressed.
void game_setup_click();
void game_setup_button(int button);

// The rectangle of a set-up button (click region 160 + button).
ButtonRect setup_button_rect(int button);
