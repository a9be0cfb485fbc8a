// Game utilities the main loop uses: palettes and interface colours,
// screenshots, and the screen-free flag.
#pragma once
#include <cstdint>

struct InterfaceColours {
    const uint8_t* current_palette;
    uint8_t colours[14]; // nearest entries to the interface's fourteen colours
    uint8_t shade;       // the pause shade
    uint8_t dark;        // behind the network wait box
    uint8_t screen_free; // no window open, MODE_GAME, the view not busy
    uint8_t grey_table[255]; // for entries 0..254 the nearest grey of the same brightness
};

InterfaceColours& interface_colours();
void interface_colours_reset();

// Picks the interface colours from the current palette.
void pick_interface_colours();
// Fades the display to a palette (null: black) in `steps` steps, one step in
// network games.
void fade_palette(const uint8_t* palette, int steps, int mode);
void take_screenshot();
// The screenshot number is looked for again at the next screenshot.
void forget_screenshot_counter();
// For palette entries 0..254 the entry nearest to the grey of the same
// brightness.
void build_grey_table(const uint8_t* palette, uint8_t* table);
void update_screen_free_flag();

// No window kind's sprite bank counts as loaded any more.
void forget_window_sprite_cache();
// Loads a window kind's sprite bank and, with open, opens that window.
void load_window_sprites(int kind, int open);
// A saved whole screen into the work buffer, and the work buffer out.
void copy_buffer_to_screen(const uint8_t* buffer);
void copy_screen_to_buffer(uint8_t* buffer);
// Closes the window of a kind; no window kind is open then.
void close_window_of_kind(int kind);
// Closes an open build (9), furnish (10) or hire (11) window other than
// `kind`.
void close_other_build_window(int kind);
