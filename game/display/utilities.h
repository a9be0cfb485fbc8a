// Game utilities: the interface colours picked from the palette and the
// grey table, palette fades that respect network play, the window sprite
// banks and the closing of windows, and small helpers (rectangles, sort
// callbacks, a random network player, full-screen copies).
#pragma once
#include <cstdint>

#include "game/world/interface_hooks.h"

struct GaSprite;

constexpr int INTERFACE_COLOURS = 14;
// Places in InterfaceColours::colours of the colours others name.
constexpr int INTERFACE_WHITE = 0;
constexpr int INTERFACE_BLACK = 1;
constexpr int INTERFACE_RED = 6;
constexpr int GREY_TABLE_SIZE = 255;
// GaPaletteFade's mode that runs the whole fade in one call.
constexpr int FADE_WHOLE = 1;

struct InterfaceColours {
    const uint8_t* current_palette;
    uint8_t colours[INTERFACE_COLOURS];  // nearest entries to the interface's fourteen colours
    uint8_t shade;                       // the pause shade
    uint8_t dark;                        // behind the network wait box
    uint8_t screen_free;                 // no window open, MODE_GAME, the view not busy
    uint8_t grey_table[GREY_TABLE_SIZE]; // for entries 0..254 the nearest grey of the same brightness
};

InterfaceColours& interface_colours();
void interface_colours_reset();

// The current palette becomes the palette just written to the display, and
// the interface colours are picked from it; the world view fills with its
// black and outlines the cursor tile in its red.
void pick_interface_colours();
// For palette entries 0..254 the entry nearest to the grey of the same
// brightness.
void build_grey_table(const uint8_t* palette, uint8_t* table);
// Fades the display to a palette (null: black) in `steps` steps, one step in
// network games (no machine spends long in a fade); mode as GaPaletteFade.
void fade_palette(const uint8_t* palette, int steps, int mode);
void update_screen_free_flag();

// The window sprite banks at 640 x 480: one for each of the two windows
// that can be open at once, so that the window behind is drawn with its own
// art; the two buffers bound a bank.
constexpr uint32_t WINDOW_SPRITE_TABLE_SIZE = 6 * 1024;
constexpr uint32_t WINDOW_SPRITE_DATA_SIZE = 160000;
constexpr int NO_WINDOW_SPRITES = -1;
constexpr int WINDOW_SPRITE_BANKS = 2;

struct WindowSpriteBank {
    int32_t kind; // NO_WINDOW_SPRITES when none is loaded
    uint8_t table[WINDOW_SPRITE_TABLE_SIZE];
    uint8_t data[WINDOW_SPRITE_DATA_SIZE];
    uint32_t table_size;
};

struct WindowSpriteCache {
    WindowSpriteBank banks[WINDOW_SPRITE_BANKS];
    int32_t kind;       // the kind loaded last; NO_WINDOW_SPRITES none
    int32_t drawn_kind; // the kind whose window is being drawn; NO_WINDOW_SPRITES outside
};

WindowSpriteCache& window_sprite_cache();
void window_sprite_cache_reset();
// No window kind's sprite bank counts as loaded any more (the panel
// screens take the buffers).
void forget_window_sprite_cache();
// At 640 x 480 loads the kind's sprite bank ("qdata/req<nn>v") unless it is
// cached, in place of a bank no open window uses; with open, then opens the
// window (open_window). A bank that does not fit or does not load whole
// leaves the cache as it was and opens nothing. The caller records the
// kind it opened through a command (WindowState::open_kind).
void load_window_sprites(int kind, int open);
// The window of `kind` is drawn next (NO_WINDOW_SPRITES: drawing ends):
// the bank sprites come from its bank, loaded again when a panel screen
// had it forgotten.
void draw_window_sprites(int kind);
// Sprite n of the window sprite bank in force: at 640 x 480 the bank of the
// window being drawn, else of the kind last loaded; at 320 x 200 the one
// bank every window shares ("datam/mutton01"); null for none.
const GaSprite* window_bank_sprite(int n);
// Closes an open build (9), furnish (10) or hire (11) window or the
// jukebox (13) other than `kind`; the furnish window first gives back the
// objects the local player holds, unless it serves the corridor.
void close_other_build_window(int kind);

// left <= x < left + width and top <= y < top + height, 16-bit values.
bool point_in_rect(int16_t x, int16_t y, int16_t left, int16_t top, int16_t width, int16_t height);
// The four sides of a rectangle, each w (or h) + 1 pixels long.
void draw_rect_outline(int x, int y, int w, int h, int colour);
// Sort callbacks over 32-bit values whose top 5 bits are dropped.
int compare_descending(const void* a, const void* b);
int compare_ascending(const void* a, const void* b);
// A permission test that always passes.
int always_true();
// A saved whole screen into the work buffer, and the work buffer out.
void copy_buffer_to_screen(const uint8_t* buffer);
void copy_screen_to_buffer(uint8_t* buffer);

// Closes the window of a kind (close_window); no window kind is open then,
// and the tooltip is cleared.
void close_window_of_kind(int kind);
