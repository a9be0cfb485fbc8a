/*
 * Draws animation frames element by element and keeps two boxes of what was drawn: begin_frame_box
 * sets the last frame's minima to 999, lower_frame_minima pulls them to each element's offsets,
 * and finish_frame_box adds the origin, sets the size and, if anything drew, grows the running
 * box. The plain, one-colour and layered drawers share draw_frame_with and differ only in the
 * per-sprite call; the layered path marks the running box dirty. Frame sounds play only when the
 * game tick fired.
 */
#include "game/view/frame_drawing.h"

#include <algorithm>

#include "game/core/ticks.h"
#include "game/view/anim_check.h"
#include "game/view/dirty_cells.h"
#include "game/view/layout_entries.h"
#include "game/view/screen_layout.h"
#include "game/view/view_hooks.h"
#include "game/world/anim_tables.h"
#include "game/world/sprite_sets.h"
#include "game/world/things.h"
#include "library/screen.h"
#include "library/sprite_plain_runs.h"
#include "library/sprite_scaled.h"
#include "library/spritesheet.h"

namespace {

// Cells marked from the running box carry count 3, so each is counted down over three frame copies
// before it is clean.
constexpr int DIRTY_COUNT = 3;
// The layer bytes are read straight out of the Thing at its layers field, so all 32 must fit in
// the record; the sound array must cover every thing index below MAX_THINGS.
constexpr size_t LAYER_BYTES_OFFSET = offsetof(Thing, layers);
static_assert(LAYER_BYTES_OFFSET + ANIM_LAYER_CLASSES <= sizeof(Thing));
static_assert(sizeof(ThingSoundState::last_sound) == MAX_THINGS);

bool low_resolution() { return screen_layout().resolution == RESOLUTION_LOW; }

void play_general_frame_sound(uint32_t frame, int x, int y)
{
    const AnimFrame* f = anim_frame(frame);
    // Silent when the frame has no sound or the tick did not fire, so the repeated frames between
    // ticks do not sound again.
    if (!f || !f->sound || !tick_fired())
        return;
    const GaScreen& s = ga_screen();
    // Sounds are placed on the screen, so the window's origin is added to the window-relative
    // point.
    view_hooks().play_sound(Sound{f->sound}, s.window_x + x, s.window_y + y);
}

// Draws every element through `draw(sprite, x, y)` with the element's draw
// flags set, and leaves the box.
template <class Draw>
void draw_frame_with(uint32_t frame, int x, int y, uint16_t extra, bool mirrored, const uint8_t* layers, Draw&& draw)
{
    begin_frame_box();
    bool drew = false;
    GaScreen& s = ga_screen();
    for_each_frame_element(frame, mirrored, [&](const PlacedElement& p) {
        if (layers && !anim_layer_selected(p.flags, layers))
            return;
        s.draw_flags = element_draw_flags(p.flags, extra, mirrored);
        draw(p.sprite, x + p.left, y + p.oy);
        lower_frame_minima(p.left, p.oy);
        drew = true;
    });
    finish_frame_box(frame, x, y, drew);
}

} // namespace

FrameDrawState& frame_draw_state()
{
    static FrameDrawState state;
    return state;
}

void frame_draw_state_reset()
{
    frame_draw_state() = FrameDrawState{};
    reset_running_box();
}

// Minima at 999 and maxima at 0 make the box empty, so the first box added replaces each bound as
// long as it lies between 0 and 999.
void reset_running_box() { frame_draw_state().running = RunningBox{FRAME_BOX_NONE, FRAME_BOX_NONE, 0, 0}; }

bool running_box_empty()
{
    const RunningBox& r = frame_draw_state().running;
    return r.min_x >= r.max_x || r.min_y >= r.max_y;
}

uint16_t element_draw_flags(uint16_t flags, uint16_t extra, bool mirrored)
{
    const uint16_t f = static_cast<uint16_t>((flags & ANIM_ELEMENT_DRAW_FLAGS) | extra);
    // XOR, not OR: an element already mirrored in its own flags draws unmirrored in a mirrored
    // frame.
    return mirrored ? static_cast<uint16_t>(f ^ GA_DRAW_MIRROR) : f;
}

void begin_frame_box()
{
    FrameBox& last = frame_draw_state().last;
    last.x = last.y = FRAME_BOX_NONE;
}

void lower_frame_minima(int left, int top)
{
    FrameBox& last = frame_draw_state().last;
    last.x = static_cast<int16_t>(std::min<int>(last.x, left));
    last.y = static_cast<int16_t>(std::min<int>(last.y, top));
}

void finish_frame_box(uint32_t frame, int x, int y, bool drew)
{
    FrameDrawState& d = frame_draw_state();
    // The minima were relative to the origin; adding x and y makes them window positions. A frame
    // where nothing drew keeps 999 plus the origin.
    d.last.x = static_cast<int16_t>(d.last.x + x);
    d.last.y = static_cast<int16_t>(d.last.y + y);
    d.last.width = static_cast<int16_t>(anim_frame_width(frame));
    // The extra height a status icon set lengthens every later frame's box until the state is
    // reset.
    d.last.height = static_cast<int16_t>(anim_frame_height(frame) + d.extra_height);
    if (drew)
        add_to_running_box(d.last);
    ga_screen().draw_flags = 0;
}

void add_to_running_box(const FrameBox& b)
{
    RunningBox& r = frame_draw_state().running;
    r.min_x = std::min<int16_t>(r.min_x, b.x);
    r.min_y = std::min<int16_t>(r.min_y, b.y);
    // The maxima take the right and bottom edges, e.g. a box at x 10 with width 30 pushes max_x to
    // at least 40.
    r.max_x = std::max<int16_t>(r.max_x, static_cast<int16_t>(b.x + b.width));
    r.max_y = std::max<int16_t>(r.max_y, static_cast<int16_t>(b.y + b.height));
}

void mark_running_box_dirty()
{
    if (running_box_empty())
        return;
    const RunningBox& r = frame_draw_state().running;
    const GaScreen& s = ga_screen();
    mark_screen_dirty(s.window_x + r.min_x, s.window_y + r.min_y, s.window_x + r.max_x, s.window_y + r.max_y,
                      DIRTY_COUNT);
}

const GaSprite* world_sprite(uint16_t offset)
{
    // Offsets are byte positions in a table of GaSprite records: offset 0 means no sprite, and
    // e.g. 3 x sizeof(GaSprite) picks sprite 3.
    if (offset == 0 || offset % sizeof(GaSprite) != 0)
        return nullptr;
    return sheet_sprite(sprite_sets().world, offset / static_cast<int>(sizeof(GaSprite)));
}

bool anim_layer_selected(uint16_t flags, const uint8_t* layers)
{
    if (!(flags & ANIM_LAYER_RULE_MASK))
        return true;
    // Class is bits 4-8 and id bits 9-15; e.g. flags 0x0250 give class 5 and id 1, drawn only when
    // selector byte 5 holds 1.
    const int layer_class = (flags >> ANIM_LAYER_CLASS_SHIFT) & (ANIM_LAYER_CLASSES - 1);
    return layers[layer_class] == (flags >> ANIM_LAYER_ID_SHIFT);
}

const uint8_t* thing_layer_bytes(const Thing& t)
{
    return reinterpret_cast<const uint8_t*>(&t) + LAYER_BYTES_OFFSET;
}

bool tick_fired()
{
    const GameClock& g = game_clock();
    return !g.tick_skipped && !g.paused;
}

int anim_frame_width(uint32_t frame)
{
    const AnimFrame* f = anim_frame(frame);
    return f ? (low_resolution() ? f->width / 2 : f->width) : 0;
}

int anim_frame_height(uint32_t frame)
{
    const AnimFrame* f = anim_frame(frame);
    return f ? (low_resolution() ? f->height / 2 : f->height) : 0;
}

void draw_anim_frame(uint32_t frame, int x, int y, uint16_t extra_flags, bool mirrored)
{
    draw_frame_with(frame, x, y, extra_flags, mirrored, nullptr,
                    [](const GaSprite* s, int sx, int sy) { GaSpriteDraw(sx, sy, s); });
    play_general_frame_sound(frame, x, y);
}

void draw_anim_frame_one_colour(uint32_t frame, int x, int y, uint8_t colour, bool mirrored)
{
    draw_frame_with(frame, x, y, 0, mirrored, nullptr,
                    [colour](const GaSprite* s, int sx, int sy) { GaSpriteDrawOneColour(sx, sy, s, colour); });
}

void draw_anim_frame_scaled(uint32_t frame, int x, int y, uint16_t extra_flags, bool mirrored, int32_t scale)
{
    begin_frame_box();
    bool drew = false;
    GaScreen& s = ga_screen();
    // Scale is 16.16 fixed point: 0x8000 halves, so a 40-pixel sprite draws 20 wide.
    auto scaled = [scale](int v) { return static_cast<int>((int64_t{v} * scale) >> 16); };
    for_each_frame_element(frame, mirrored, [&](const PlacedElement& p) {
        const int w = scaled(p.sprite->width);
        const int h = scaled(p.sprite->height);
        // The mirrored left edge is recomputed from scaled values, since p.left was built from
        // unscaled ones.
        const int left = mirrored ? -scaled(p.ox) - w : scaled(p.ox);
        s.draw_flags = element_draw_flags(p.flags, extra_flags, mirrored);
        GaSpriteDrawScaled(x + left, y + scaled(p.oy), p.sprite, w, h);
        lower_frame_minima(p.left, p.oy);
        drew = true;
    });
    finish_frame_box(frame, x, y, drew);
    play_general_frame_sound(frame, x, y);
}

void draw_anim_frame_remap(uint32_t frame, int x, int y, const uint8_t* remap, bool mirrored)
{
    // Resetting first makes the dirty mark cover only this frame, not the frames drawn before it.
    reset_running_box();
    draw_anim_frame_layered(frame, x, y, remap, nullptr, mirrored);
}

void draw_anim_frame_layered(uint32_t frame, int x, int y, const uint8_t* remap, const uint8_t* layers,
                             bool mirrored)
{
    draw_frame_with(frame, x, y, 0, mirrored, layers, [remap](const GaSprite* s, int sx, int sy) {
        if (remap)
            GaSpriteDrawRemap(sx, sy, s, remap);
        else
            GaSpriteDraw(sx, sy, s);
    });
    mark_running_box_dirty();
}

void draw_frame_elements(const Thing& t, uint32_t frame, int x, int y, uint16_t extra_flags, bool measure_only,
                         bool mirrored)
{
    GaScreen& s = ga_screen();
    const uint8_t* layers = thing_layer_bytes(t);
    for_each_frame_element(frame, mirrored, [&](const PlacedElement& p) {
        if (!anim_layer_selected(p.flags, layers))
            return;
        if (!measure_only) {
            s.draw_flags = element_draw_flags(p.flags, extra_flags, mirrored);
            GaSpriteDraw(x + p.left, y + p.oy, p.sprite);
        }
        lower_frame_minima(p.left, p.oy);
    });
    s.draw_flags = 0;
}

void draw_status_icon(uint32_t icon_frame, int x, int y, int dx, int dy)
{
    FrameDrawState& d = frame_draw_state();
    GaScreen& s = ga_screen();
    const int icon_height = anim_frame_height(icon_frame);
    const int gap = layout_constant(CONSTANT_ICON_GAP);
    // The icon's top sits its height plus the gap above dy; e.g. dy 0, height 20 and gap 4 put it
    // at -24.
    const int bottom = dy - icon_height - gap;
    for_each_frame_element(icon_frame, false, [&](const PlacedElement& p) {
        const int left = dx - p.sprite->width / 2;
        s.draw_flags = element_draw_flags(p.flags, 0, false);
        GaSpriteDraw(x + left, y + bottom + p.oy, p.sprite);
        d.last.x = static_cast<int16_t>(std::min<int>(d.last.x, left));
    });
    if (bottom < d.last.y) {
        d.last.y = static_cast<int16_t>(bottom);
        // A higher icon raises the box's top, and the extra height keeps the box reaching down to
        // the figure below it.
        d.extra_height = icon_height + gap;
    }
    s.draw_flags = 0;
}

void draw_start_row(uint32_t row, int x, int y)
{
    if (anim_start_drawable(row))
        draw_start_row_mirrored(row, x, y, anim_start(row)->mirror != 0);
}

void draw_start_row_mirrored(uint32_t row, int x, int y, bool mirrored)
{
    if (anim_start_drawable(row))
        draw_anim_frame(anim_start(row)->frame, x, y, 0, mirrored);
}

ThingSoundState& thing_sound_state()
{
    static ThingSoundState state;
    return state;
}

void thing_sound_state_reset() { thing_sound_state() = ThingSoundState{}; }

void play_thing_frame_sound(uint16_t thing, uint32_t frame, int x, int y)
{
    const AnimFrame* f = anim_frame(frame);
    // Indices past the table have no slot for a last sound and stay silent.
    if (!f || !tick_fired() || thing >= MAX_THINGS)
        return;
    uint8_t& last = thing_sound_state().last_sound[thing];
    const ViewHooks& h = view_hooks();
    const bool repeats = h.sound_repeats(Sound{f->sound});
    // A frame with sound 0 plays nothing but still clears the last sound, so the next sounding
    // frame plays even if it repeats the earlier one.
    if (f->sound && (repeats || last != f->sound)) {
        const GaScreen& s = ga_screen();
        h.play_thing_sound(thing, Sound{f->sound}, s.window_x + x, s.window_y + y);
    }
    last = f->sound;
}
