// The frontend room (game/frontend/) holds the front end: the title, the main
// menu, the game set-up, the load screen, the credits, the briefing, the level
// start, a new game and the start of a level. It may call the session and
// every room below it; it calls the shell through frontend_hooks.h.
//
// The front end (MODE_FRONT_END): the opening movie, the title with its
// attract cycle, the main menu with its five items, continuing the game
// saved when the player last left one, and the closing credits. A state
// machine run once a frame by run_front_end, which then runs the key and
// click handlers; it hands over to the game set-up, the load screen and the
// network set-up by changing the mode word, and they come back by setting
// its state to 0.
#pragma once
#include <cstdint>

enum FrontEndStates : uint8_t {
    FRONT_END_ENTER = 0, // leave the panel screen, then the main menu
    // 3 to 7: the main menu with one item lit (main_menu.h)
    FRONT_END_NEW_GAME = 8,
    FRONT_END_CONTINUE = 9,
    FRONT_END_NETWORK_GAME = 10,
    FRONT_END_QUIT_NOW = 11,
    FRONT_END_QUIT = 12,
    FRONT_END_LOAD_AUTOSAVE = 13,
    FRONT_END_MAIN_MENU = 14,
    FRONT_END_LOAD_GAME = 15,
    // 17 to 22: an in-between picture of the main menu
    FRONT_END_INTRO = 23,
    FRONT_END_TITLE = 24,
    FRONT_END_ATTRACT = 25,
    FRONT_END_NAME_PAGE = 26,
    FRONT_END_LOW_RESOLUTION = 27,
    FRONT_END_CREDITS_ENTER = 28,
    FRONT_END_CREDITS = 29,
    FRONT_END_CREDITS_END = 30,
    FRONT_END_AFTER_GAME = 31,
};

struct FrontEndState {
    uint8_t state; // 23 at start-up, 31 after leaving a game
};

FrontEndState& front_end_state();
void front_end_state_reset();

// Once a frame in MODE_FRONT_END: the state's step, then the keys and the
// clicks.
void run_front_end();
// In state 25 any key moves to the name page; in 23, 25 and 26 nothing
// else; otherwise Esc or Q fades out and quits the program. The key is
// cleared.
void front_end_key();
// In the main menu's states (and 27 and above) a left release on an item
// goes where the item leads; the press and release latches are cleared. In
// state 25 a press moves to the name page.
void front_end_click();

// The autosave left when the player last quit to the front end (slot 99)
// continues: its level starts and the slot is loaded into it. False when
// the loading picture could not be shown (try again next frame); otherwise
// the state is 0 in MODE_GAME, or 27 back to the menu after a failure.
bool continue_autosave();

// The movies of the front end; each answers whether the player skipped it.
void play_menu_open_movie();
void play_menu_close_movie();
bool play_intro_movie();
bool play_demo_movie();
