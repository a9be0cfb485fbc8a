// What the build-room, furnish and room edit windows share: the preview of
// an object kind fitted into a square well, the tutorial's flash over a
// button, the window's texts and the local player's command and sound.
#pragma once
#include <cstdint>

#include "game/world/sounds.h"

struct Window;
struct Button;

// A preview's drawn size: the frame at its own size when it fits the box,
// else scaled by the smaller of box / width and box / height (16.16).
struct PreviewFit {
    int width, height;
    int32_t scale; // 0x10000 at its own size
};
PreviewFit fit_preview(int width, int height, int box);
// The well's inner size: 121 at 640 x 480, 60 at 320 x 200.
int preview_box();
// The object kind's first frame (its start row of orientation 0) fitted into
// the box with its corner at screen (x, y); nothing for kind 0.
void draw_object_preview(int object_kind, int x, int y);

// While the tutorial runs, every tenth frame the highlight sprite is drawn
// over button `number` of the window (from 1); the blink counter counts
// the frames.
void draw_tutorial_flash(const Window* window, int number, int sprite);

// Text of a language section ("" for none) drawn at a window's offset in a
// font, clipped to the game area; the width of a text in a font.
void draw_window_text(const Window* window, const char* text, int font, int x, int y);
// The same wrapped at `width` pixels from x.
void draw_window_text_wrapped(const Window* window, const char* text, int font, int x, int y, int width);
int window_text_width(const char* text, int font);
const char* section_text(int section, int index);

// The local player's command and a sound of the interface.
void post_build_command(int code, int arg1, int arg2);
void play_build_sound(Sound effect);

// The button of the window under the pointer (from 1), 0 none.
int button_under_pointer(const Window* window, int first, int count);

// The window is drawn at 640 x 480 (else at 320 x 200).
bool high_tables();
