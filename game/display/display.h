// The display room (game/display/) holds the display and the pointer, the
// screen modes and the resolution's sprites, fonts and interface drawing, the
// game keyboard, screenshots, and the records of the main loop and start-up.
// It may call the settings and every room below them.
//
// A thin layer over the screen, palette and pointer services of the
// support library. The main loop and start-up call only these. The layer also
// keeps what was asked of it in DisplayLayer, where tests read and steer it.
// The pointer calls go to the library's mouse module.
#pragma once
#include <cstdint>

struct GaSprite;

struct DisplayLayer {
    int mode;             // 0 text mode, 1 (320 x 200) or 13 (640 x 480)
    uint8_t refuse_modes; // every mode change fails (tests)
    uint8_t inactive;     // the display reports inactive (tests)
    uint8_t locked;
    int pointer_kind;       // of the pointer last installed
    const uint8_t* palette; // the palette last written
    uint32_t whole_copies;  // whole work-buffer copies to the screen
    uint8_t* work_buffer;   // *W_SCREEN, 640 x 480, from the screens list
    uint8_t* vesa_buffer;   // *VESA, 512 bytes of conventional memory for the VESA calls
};

DisplayLayer& display_layer();
void display_layer_reset();

// The screens list: the work buffer, the saved background (*B_SCREEN) and
// the VESA block, loaded through GaDataLoadAll; the number of rows that
// failed.
int load_screen_buffers();
void free_screen_buffers();

// Enters a screen mode (1 or 13); false when it cannot be set or the screens
// list is not loaded.
bool display_enter_mode(int mode);
// Back to the text mode that was active before.
void display_leave_mode();
int display_width();
int display_height();

bool display_lock();
void display_unlock();
// Copies the whole work buffer to the screen.
void display_copy_whole();
void display_clear_work_buffer();
bool display_is_active();
// Times the platform showed a changed frame in its window (tests).
uint32_t display_presents();
// The player closed the program's window.
bool display_close_requested();
// Writes a palette to the display at once; null is black.
void display_write_palette(const uint8_t* palette);
// Fades the display from its palette to `palette` (null: black) in `steps`
// steps: all of them with mode 1, else one step per call.
void display_fade_palette(const uint8_t* palette, int steps, int mode);
// A solid box over the whole work buffer.
void display_fill_whole(uint8_t colour);

void pointer_position(int& x, int& y);
// Installs the mouse again with the sprite of the pointer kind (or gives the
// installed mouse that sprite) and puts the pointer at (x, y); false when
// there is no mouse.
bool pointer_install(int kind, int x, int y);
// Gives the pointer a sprite and the point of it that points.
void pointer_set_sprite(const GaSprite* sprite, int hot_x, int hot_y);
// Moves the pointer to (x, y), held within the pointer window; nothing
// without a mouse.
void pointer_move(int x, int y);
// The pointer into the work buffer around a use of the buffer's pixels
// (a screenshot), and out again.
void pointer_draw_into_buffer();
void pointer_remove_from_buffer();
// Clears the mouse press and hold latches.
void pointer_clear_press_latches();
