// Drawing the frames of the animation tables (game/world/anim_tables.h). A
// frame is a list of elements, each a sprite of the world sprite sheet at
// an offset from the frame's origin; an element with a layer class and id
// draws only for a selector (a thing's layer bytes) whose byte of that
// class holds that id, so one frame carries every look of a figure. Every
// drawer leaves the box of what it drew behind (the last frame's box and a
// running box over every frame since the renderer last reset it), which
// the renderer marks dirty and the pointer tests read.
//
// Positions are in the graphics window's coordinates. A mirrored frame
// draws each element at x - offset - width with its mirror flag turned.
// At 320 x 200 the loader has halved the element offsets; the drawers
// halve the frames' widths and heights.
//
// Drawing is presentation only: it reads the world and never changes it.
#pragma once
#include <cstdint>

#include "game/view/anim_check.h"
#include "game/world/anim_tables.h"
#include "library/spritesheet.h"

struct Thing;

// Element flags: bits 0-3 draw flags, 4-8 layer class, 9-15 layer id.
constexpr uint16_t ANIM_ELEMENT_DRAW_FLAGS = 0x000F;
// An element with any of these bits draws only for its layer (class 4 with
// id 0 always draws).
constexpr uint16_t ANIM_LAYER_RULE_MASK = 0xFFB0;
// A person's head, where the status icon attaches: class 0 id 1, or class 5
// id 1, tested on the bits above the draw flags.
constexpr uint16_t ANIM_HEAD_MASK = 0xFFF0;
constexpr uint16_t ANIM_HEAD = 0x0200;
constexpr uint16_t ANIM_HEAD_ALTERNATIVE = 0x0250;
// A selector has a byte for each of the 32 layer classes.
constexpr int ANIM_LAYER_CLASSES = 32;
// Where a box's minima start, before any element lowers them.
constexpr int16_t FRAME_BOX_NONE = 999;

struct FrameBox {
    int16_t x, y; // left and top
    int16_t width, height;
};

struct RunningBox {
    int16_t min_x, min_y, max_x, max_y;
};

struct FrameDrawState {
    FrameBox last;        // the frame drawn last
    RunningBox running;   // the union of the frames drawn since the last reset
    int32_t extra_height; // added to every frame's height; the status icon sets it
};

FrameDrawState& frame_draw_state();
void frame_draw_state_reset();
// Min 999, max 0: nothing drawn yet.
void reset_running_box();
bool running_box_empty();
// Marks the running box dirty (count 3), moved from the graphics window to
// the screen.
void mark_running_box_dirty();

// The sprite at a byte offset of the world sprite table; null for offset 0,
// an offset that is not a whole record of the table, or no sheet.
const GaSprite* world_sprite(uint16_t offset);

// One element of a frame as it is placed: its sprite, its flags, its
// offsets from the frame's origin and the left edge of its box (mirrored
// when the frame is).
struct PlacedElement {
    const GaSprite* sprite;
    uint16_t flags;
    int ox, oy;
    int left;
};

// Calls fn(const PlacedElement&) for every element of the frame that has a
// sprite, in list order; false when the frame is not drawable (it then
// draws nothing).
template <class Fn>
bool for_each_frame_element(uint32_t frame, bool mirrored, Fn&& fn)
{
    if (!anim_frame_drawable(frame))
        return false;
    // A checked list ends with its terminator inside the table; the lookups
    // end it there as well.
    for (uint32_t i = anim_frame(frame)->first_element;; ++i) {
        const uint16_t entry = anim_list_entry(i);
        if (entry == ANIM_LIST_END)
            break;
        const AnimElement* e = anim_element(entry);
        if (!e)
            break;
        const GaSprite* sprite = world_sprite(e->sprite);
        if (!sprite)
            continue;
        PlacedElement p{sprite, e->flags, e->x - ANIM_X_BIAS, e->y - ANIM_Y_BIAS, 0};
        p.left = mirrored ? -p.ox - sprite->width : p.ox;
        fn(p);
    }
    return true;
}

// The draw flags of an element: its own, the extra ones, the mirror bit
// turned for a mirrored frame.
uint16_t element_draw_flags(uint16_t flags, uint16_t extra, bool mirrored);
// A frame begins: the last frame's x and y (its minima) go to 999.
void begin_frame_box();
// Lowers the last frame's x and y (the minima, relative to the origin) to
// an element's left and top.
void lower_frame_minima(int left, int top);
// The last frame's box from its minima and the origin: the frame's width
// and height (plus the extra height); a frame that drew something joins
// the running box. The draw flags go back to 0.
void finish_frame_box(uint32_t frame, int x, int y, bool drew);
void add_to_running_box(const FrameBox& box);
// The element draws for the selector (ANIM_LAYER_CLASSES bytes).
bool anim_layer_selected(uint16_t flags, const uint8_t* layers);
// A thing's layer bytes, one per layer class, as the layer rule reads them.
const uint8_t* thing_layer_bytes(const Thing& t);
// The game tick fired in this frame (frames between ticks repeat the same
// picture and stay silent; so do the frames of a paused game).
bool tick_fired();
// A frame's width and height as the boxes take them (halved at 320 x 200).
int anim_frame_width(uint32_t frame);
int anim_frame_height(uint32_t frame);

// Every element, through the library's drawer, the draw flags being the
// element's OR `extra_flags`; the frame's sound (owner general) in a tick
// frame; the last frame's box and the running box.
void draw_anim_frame(uint32_t frame, int x, int y, uint16_t extra_flags, bool mirrored);
// The same with every element in one colour, silent.
void draw_anim_frame_one_colour(uint32_t frame, int x, int y, uint8_t colour, bool mirrored);
// Offsets and sprite sizes scaled by `scale` (16.16); the box unscaled.
void draw_anim_frame_scaled(uint32_t frame, int x, int y, uint16_t extra_flags, bool mirrored, int32_t scale);
// Through a remap table (null: the sprites' own colours), silent; the
// running box is reset first, then marked dirty.
void draw_anim_frame_remap(uint32_t frame, int x, int y, const uint8_t* remap, bool mirrored);
// The elements the selector picks, as the remap drawer; the running box
// grows and is marked dirty.
void draw_anim_frame_layered(uint32_t frame, int x, int y, const uint8_t* remap, const uint8_t* layers,
                             bool mirrored);
// The elements a thing's layer bytes pick (drawn unless `measure_only`),
// lowering the last frame's x and y to the least element offsets; the
// caller sets both to FRAME_BOX_NONE first. Silent; no running box.
void draw_frame_elements(const Thing& t, uint32_t frame, int x, int y, uint16_t extra_flags, bool measure_only,
                         bool mirrored);
// A status icon's frame over a point (dx, dy) from the origin (x, y): each
// element centred on x + dx, the frame's bottom the layout's icon gap above
// y + dy. The last frame's minima take in the icon, and a person's box
// reaches over it through the extra height.
void draw_status_icon(uint32_t icon_frame, int x, int y, int dx, int dy);
// The first frame of a start row, with the row's mirror flag (or as asked).
void draw_start_row(uint32_t row, int x, int y);
void draw_start_row_mirrored(uint32_t row, int x, int y, bool mirrored);

// The frame sound rule for things: in a tick frame the frame's sound plays
// under the thing when the sound table says it repeats or it differs from
// the last one the thing's frames sounded; the renderer keeps that last
// sound per thing (it is not the world's).
void play_thing_frame_sound(uint16_t thing, uint32_t frame, int x, int y);

// The per-thing last sounds of the frame sound rule.
struct ThingSoundState {
    uint8_t last_sound[1500];
};
ThingSoundState& thing_sound_state();
void thing_sound_state_reset();
