// The mouse and the software pointer. The module installs an event handler
// with the mouse driver and keeps in `GaScreen` the pointer position, the
// positions of the last press and release, and for each button a press
// latch, a held state and a release latch; the game reads and clears the
// latches itself. The driver's own cursor is never shown: the pointer is a
// sprite of at most 64 x 64 pixels, decoded once into the pointer image,
// that the event handler draws straight into video memory whenever the
// mouse moves (saving the pixels beneath), and that the frame copy draws
// into the work buffer for the length of the copy. Raw driver counts become
// pixels through a per-axis sensitivity, the remainders kept.
//
// The event handler runs whenever the input is pumped. Every call that
// changes the pointer sets `busy` first and clears it last; while busy (or
// while `GaScreen::pointer_deferred` is set) the handler records buttons and
// adds up motion but touches neither the screen nor the position, and the
// motion is applied when busy is cleared.
#pragma once
#include <cstdint>

struct GaSprite;

constexpr int GA_POINTER_MAX = 64;
constexpr int GA_POINTER_AREA = GA_POINTER_MAX * GA_POINTER_MAX;
constexpr uint8_t GA_POINTER_TRANSPARENT = 254;

// What lies under the drawn pointer.
struct GaMouseSaveUnder {
    int32_t drawn;  // 1 while `area` holds the pixels under a drawn pointer
    int32_t width;  // of the drawn part
    int32_t height;
    int32_t offset; // of the drawn part's first pixel in the buffer or video memory
    uint8_t area[GA_POINTER_AREA];
};

struct GaMouseState {
    int32_t installed;
    uint16_t previous_raw_x;
    uint16_t previous_raw_y;
    int32_t remainder_x; // raw units not yet pixels: 0 <= remainder < sensitivity
    int32_t remainder_y;
    GaMouseSaveUnder save_under;
    int32_t draw_x; // the pointer's top-left when last drawn
    int32_t draw_y;
    int32_t left_clip; // image columns and rows cut off at the left and top
    int32_t top_clip;
    int32_t sensitivity_x; // raw units per pixel, 1 to 63
    int32_t sensitivity_y;
    int32_t hotspot_x; // the negated hot spot
    int32_t hotspot_y;
    uint8_t image[GA_POINTER_AREA]; // the sprite, rows its own width long; 254 transparent
    int32_t busy;
    int32_t handler_installed;
    uint16_t current_raw_x;
    uint16_t current_raw_y;
    int32_t pending_x; // whole pixels not yet applied
    int32_t pending_y;
    int32_t motion_pending;
};

GaMouseState& ga_mouse_state();
// Clears the module's state (tests); the driver keeps its handler.
void GaMouseStateReset();

// The event handler: the driver's event bits and motion counters.
void ga_mouse_event(uint16_t events, uint16_t raw_x, uint16_t raw_y);

// Unless stated, each returns 1, or -1 when the module is not installed.
// Installs the module with the pointer sprite (or none); -1 when already
// installed, when no driver answers, or when a step fails.
int GaMouseSetup(const GaSprite* sprite);
// Takes the pointer off, resets the driver (which drops the handler), uninstalls.
int GaMouseReset();
// Takes the pointer off and uninstalls, leaving the driver's handler in place.
int GaMouseSuspend();
int GaMouseIsInstalled();
// A new pointer shape: -1 when it is wider or taller than 64; 1 at once
// when it is the current one.
int GaMouseChangeSprite(const GaSprite* sprite);
// The pixel of the sprite that marks the pointer position.
int GaMouseSetHotspot(int32_t x, int32_t y);
int GaMouseChangeSpriteAndHotspot(const GaSprite* sprite, int32_t x, int32_t y);
// Raw units per pixel; each (its low byte) must be 1 to 63, else -1.
int GaMouseSetSensitivity(int32_t x, int32_t y);
// The rectangle the pointer may occupy; the pointer and the last press are
// clamped into it; nothing is redrawn.
int GaMouseSetWindow(int32_t x, int32_t y, int32_t width, int32_t height);
// Moves the pointer (clamped to the window) and redraws it; the last press
// position becomes the same point.
int GaMouseSetPosition(int32_t x, int32_t y);
// Before a copy of the work buffer to the screen: the pointer into the buffer.
int GaMousePlaceOnScreen();
// After the copy: the buffer restored, and motion that came meanwhile applied.
int GaMouseRemoveFromScreen();
// Pending motion into the position, clamped, without drawing.
int GaMouseApplyPending();
