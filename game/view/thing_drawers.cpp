#include "game/view/thing_drawers.h"

#include <algorithm>

#include "game/core/ticks.h"
#include "game/view/effects.h"
#include "game/view/frame_drawing.h"
#include "game/view/pixel_buffer.h"
#include "game/view/view_mouse.h"
#include "game/view/wave.h"
#include "game/view/world_view.h"
#include "game/world/anim_tables.h"
#include "game/world/status_icons.h"
#include "game/world/things.h"
#include "library/screen.h"
#include "library/sprite_plain_runs.h"

namespace {

// How the standard drawer puts an element on the screen.
enum class Look : uint8_t {
    NORMAL,   // the element's colours
    MEASURED, // nothing drawn, the box measured
    FLASHING, // elements of a layer class tinted toward one colour
};

bool is_object_kind(const Thing& t) { return t.kind == THING_OBJECT || t.kind == THING_ANIMATED_OBJECT; }

bool counts_as_person(const Thing& t)
{
    return t.kind == THING_PATIENT || t.kind == THING_STAFF || t.kind == THING_VIP || t.kind == THING_INSPECTOR;
}

void count_person(const Thing& t)
{
    if (counts_as_person(t))
        ++view_state().people_drawn;
}

bool is_head(uint16_t flags)
{
    const uint16_t f = flags & ANIM_HEAD_MASK;
    return f == ANIM_HEAD || f == ANIM_HEAD_ALTERNATIVE;
}

bool has_layer(uint16_t flags) { return (flags & ANIM_HEAD_MASK) != 0; }

// Icon 26 over a patient in the queue of the room the local pointer rests
// on (this frame or the last): shown from the view's own record, never
// from the thing's saved icon.
bool queue_icon_frame(const Thing& t, uint16_t& frame)
{
    constexpr int ICON_IN_QUEUE = 26;
    const ViewMouseState& m = view_mouse_state();
    const uint32_t now = view_state().frame_counter;
    if (t.kind != THING_PATIENT || !m.queue_icon_room || t.patient.queue_room != m.queue_icon_room ||
        now - m.queue_icon_frame > 1)
        return false;
    frame = status_icon_first_frame(ICON_IN_QUEUE);
    return frame != 0;
}

// The standard drawer: the frame with the layer rule on the thing's bytes,
// the status icon (on a person's head element, or over an object), the
// frame sound rule and the boxes.
void draw_thing_look(uint16_t index, int x, int y, uint16_t extra, Look look, bool with_icon, uint8_t tint = 0)
{
    const Thing* t = thing_record(index);
    if (!t)
        return;
    FrameDrawState& d = frame_draw_state();
    GaScreen& s = ga_screen();
    begin_frame_box();
    const bool mirrored = t->mirrored != 0;
    const bool object = is_object_kind(*t);
    const uint8_t* layers = thing_layer_bytes(*t);
    // The icon over a thing: its counting icon, or an armed one this
    // machine's pointer called up (game/world/status_icons.h).
    uint16_t icon_frame = 0;
    bool icon_pending = with_icon && (shown_icon_frame(index, icon_frame) || queue_icon_frame(*t, icon_frame));
    bool first = true;
    bool drew = false;
    for_each_frame_element(t->frame, mirrored, [&](const PlacedElement& p) {
        // The head is looked for before the layer rule; an object offers
        // only its first element.
        if (icon_pending && (!object || first) && is_head(p.flags)) {
            draw_status_icon(icon_frame, x, y, p.left + p.sprite->width / 2, p.oy);
            icon_pending = false;
        }
        first = false;
        if (!anim_layer_selected(p.flags, layers))
            return;
        if (look == Look::FLASHING && has_layer(p.flags)) {
            s.draw_flags = static_cast<uint16_t>(element_draw_flags(p.flags, extra, mirrored) | GA_DRAW_TRANSLUCENT);
            blit_clipped(x + p.left, y + p.oy, p.sprite, tint);
        } else if (look != Look::MEASURED) {
            s.draw_flags = element_draw_flags(p.flags, extra, mirrored);
            GaSpriteDraw(x + p.left, y + p.oy, p.sprite);
        }
        lower_frame_minima(p.left, p.oy);
        drew = true;
    });
    if (icon_pending && object && drew)
        draw_status_icon(icon_frame, x, y, d.last.x + anim_frame_width(t->frame) / 2, d.last.y);
    play_thing_frame_sound(index, t->frame, x, y);
    finish_frame_box(t->frame, x, y, drew);
    if (drew && look != Look::MEASURED)
        count_person(*t);
}

// A machine that holds the patient, or null.
const Thing* target_machine(const Thing& patient) { return thing_record(patient.target); }

// The graphics window as it was, put back whole (origin included).
struct WindowKeeper {
    GaScreen saved = ga_screen();
    ~WindowKeeper()
    {
        GaScreen& s = ga_screen();
        s.window_x = saved.window_x;
        s.window_y = saved.window_y;
        s.window_width = saved.window_width;
        s.window_height = saved.window_height;
        s.window_origin = saved.window_origin;
    }
};

// Draws the elements of a frame that a selector picks, without boxes.
void draw_selected_elements(uint32_t frame, int x, int y, const uint8_t* layers, bool mirrored)
{
    GaScreen& s = ga_screen();
    for_each_frame_element(frame, mirrored, [&](const PlacedElement& p) {
        if (!anim_layer_selected(p.flags, layers))
            return;
        s.draw_flags = element_draw_flags(p.flags, 0, mirrored);
        GaSpriteDraw(x + p.left, y + p.oy, p.sprite);
    });
    s.draw_flags = 0;
}

// Calls fn(pixel) for the three pixels of each of 10 x `steps` rounds; e
// steps by the rule of the random streams, but from its own seed.
template <class Fn>
void each_dissolve_pixel(int steps, Fn&& fn)
{
    uint32_t e = DISSOLVE_SEED;
    for (int i = 0; i < DISSOLVE_PIXELS_PER_STEP * steps; ++i) {
        fn(e & 0xFFF);
        fn((e >> 10) & 0xFFF);
        fn(e >> 20);
        const uint32_t v = e * 9377u + 9439u;
        e = v >> 13 | v << 19;
    }
}

} // namespace

uint8_t thing_record_byte(const Thing& t, int offset) { return reinterpret_cast<const uint8_t*>(&t)[offset]; }

uint16_t thing_record_word(const Thing& t, int offset)
{
    return static_cast<uint16_t>(thing_record_byte(t, offset) | thing_record_byte(t, offset + 1) << 8);
}

void draw_thing(uint16_t thing, int x, int y) { draw_thing_flags(thing, x, y, 0); }

void draw_thing_flags(uint16_t thing, int x, int y, uint16_t extra_flags)
{
    draw_thing_look(thing, x, y, extra_flags, Look::NORMAL, true);
    frame_draw_state().extra_height = 0;
}

void draw_thing_frame(uint16_t thing, int x, int y)
{
    static constexpr int FOLDED[6] = {0, 1, 2, 3, 2, 1};
    switch (FOLDED[view_state().frame_counter % 6]) {
    case 0:
        draw_thing_look(thing, x, y, 0, Look::NORMAL, false);
        break;
    case 1:
        draw_thing_look(thing, x, y, GA_DRAW_TRANSLUCENT, Look::NORMAL, false);
        break;
    case 2:
        draw_thing_look(thing, x, y, GA_DRAW_TRANSLUCENT_REVERSE, Look::NORMAL, false);
        break;
    default:
        draw_thing_look(thing, x, y, 0, Look::MEASURED, false);
        break;
    }
}

void draw_flashing_thing(uint16_t thing, int x, int y)
{
    const Thing* t = thing_record(thing);
    if (!t)
        return;
    const uint8_t* layers = thing_layer_bytes(*t);
    const uint32_t step = (layers[0] + game_clock().tick + layers[1]) >> 1;
    const auto colour = static_cast<uint8_t>(FLASHING_COLOURS[step & 7]);
    draw_thing_look(thing, x, y, 0, Look::FLASHING, true, colour);
    frame_draw_state().extra_height = 0;
}

void draw_wavy_patient(uint16_t thing, int x, int y)
{
    const Thing* t = thing_record(thing);
    uint8_t* buffer = pixel_buffer_data();
    if (!t)
        return;
    FrameDrawState& d = frame_draw_state();
    GaScreen& s = ga_screen();
    begin_frame_box();
    const bool mirrored = t->mirrored != 0;
    const uint8_t* layers = thing_layer_bytes(*t);
    const int width = anim_frame_width(t->frame);
    const int height = anim_frame_height(t->frame);
    const int phase = static_cast<int>(game_clock().tick % WAVY_PERIOD);
    bool drew = false;
    // What is in the pixel buffer and not yet on the screen, as buffer
    // columns and rows [x1, x2) x [y1, y2).
    bool buffered = false;
    int bx1 = PIXEL_BUFFER_SIDE, by1 = PIXEL_BUFFER_SIDE, bx2 = 0, by2 = 0;

    // The buffered elements to the screen through the wave, and the buffer
    // cleared behind them. The copy starts at the frame's corner less the
    // margin and never reaches beyond the buffer on any side.
    auto flush = [&] {
        if (!buffered)
            return;
        buffered = false;
        const int sx = d.last.x + WAVY_ORIGIN_X - WAVY_MARGIN;
        const int sy = d.last.y + WAVY_ORIGIN_Y - WAVY_MARGIN;
        const int x1 = std::max(sx, 0);
        const int y1 = std::max(sy, 0);
        const int x2 = std::min(sx + width + 2 * WAVY_MARGIN, PIXEL_BUFFER_SIDE);
        const int y2 = std::min(sy + height + 2 * WAVY_MARGIN, PIXEL_BUFFER_SIDE);
        if (x1 < x2 && y1 < y2)
            wavy_row_copy(x + d.last.x - WAVY_MARGIN + (x1 - sx), y + d.last.y - WAVY_MARGIN + (y1 - sy),
                          buffer + y1 * PIXEL_BUFFER_SIDE + x1, x2 - x1, y2 - y1, phase);
        // Whatever the elements drew goes, beside the frame's own area.
        fill_pixel_buffer_rect(PIXEL_TRANSPARENT, d.last.x + WAVY_ORIGIN_X, d.last.y + WAVY_ORIGIN_Y, width, height);
        fill_pixel_buffer_rect(PIXEL_TRANSPARENT, bx1, by1, bx2 - bx1, by2 - by1);
        bx1 = by1 = PIXEL_BUFFER_SIDE;
        bx2 = by2 = 0;
    };

    for_each_frame_element(t->frame, mirrored, [&](const PlacedElement& p) {
        if (!has_layer(p.flags)) {
            flush();
            s.draw_flags = element_draw_flags(p.flags, 0, mirrored);
            GaSpriteDraw(x + p.left, y + p.oy, p.sprite);
        } else if (anim_layer_selected(p.flags, layers)) {
            if (!buffer || pixel_buffer().width != PIXEL_BUFFER_SIDE || pixel_buffer().height != PIXEL_BUFFER_SIDE)
                return;
            const int left = WAVY_ORIGIN_X + p.left;
            const int top = WAVY_ORIGIN_Y + p.oy;
            draw_into_pixel_buffer();
            s.draw_flags = element_draw_flags(p.flags, 0, mirrored);
            GaSpriteDraw(left, top, p.sprite);
            end_pixel_buffer_drawing();
            bx1 = std::min(bx1, left);
            by1 = std::min(by1, top);
            bx2 = std::max(bx2, left + p.sprite->width);
            by2 = std::max(by2, top + p.sprite->height);
            buffered = true;
        } else {
            return;
        }
        lower_frame_minima(p.left, p.oy);
        drew = true;
    });
    flush();
    play_thing_frame_sound(thing, t->frame, x, y);
    finish_frame_box(t->frame, x, y, false);
    d.last.x = static_cast<int16_t>(d.last.x - WAVY_MARGIN);
    d.last.y = static_cast<int16_t>(d.last.y - WAVY_MARGIN);
    d.last.width = static_cast<int16_t>(d.last.width + 2 * WAVY_MARGIN);
    d.last.height = static_cast<int16_t>(d.last.height + 2 * WAVY_MARGIN);
    if (drew) {
        add_to_running_box(d.last);
        count_person(*t);
    }
    d.extra_height = 0;
}

void draw_patient_in_machine(uint16_t thing, int x, int y)
{
    const Thing* t = thing_record(thing);
    const Thing* machine = t ? target_machine(*t) : nullptr;
    if (!machine)
        return;
    const int inside = thing_record_byte(*machine, THING_STEP_COUNTER);
    if (t->sub_kind == MODEL_IN_VEHICLE)
        draw_thing(t->target, x, y);

    FrameDrawState& d = frame_draw_state();
    begin_frame_box();
    {
        WindowKeeper keep;
        const GaScreen& w = keep.saved;
        // The patient above the line, the machine's frame for its user below
        // it, in the patient's look.
        const int line = std::clamp(y - inside, 0, w.window_height);
        GaScreenSetGraphicsWindow(w.window_x, w.window_y, w.window_width, line);
        draw_frame_elements(*t, t->frame, x, y, 0, false, t->mirrored != 0);
        GaScreenSetGraphicsWindow(w.window_x, w.window_y + line, w.window_width, w.window_height - line);
        draw_selected_elements(machine->object.after_frame, x, y - line, thing_layer_bytes(*t), machine->mirrored != 0);
    }
    const bool drew = d.last.x != FRAME_BOX_NONE;
    play_thing_frame_sound(thing, t->frame, x, y);
    finish_frame_box(t->frame, x, y, drew);
    d.extra_height = 0;
    if (drew)
        count_person(*t);
    if (t->sub_kind == MODEL_IN_VEHICLE) {
        const int row = (machine->facing ? ANIM_MACHINE_EFFECT_FACING : ANIM_MACHINE_EFFECT) +
                        static_cast<int>(game_clock().tick % MACHINE_EFFECT_FRAMES);
        draw_start_row(static_cast<uint32_t>(row), x, y - inside);
    }
}

void dissolve_pixels(int steps, uint16_t* out)
{
    each_dissolve_pixel(steps, [&out](uint32_t pixel) { *out++ = static_cast<uint16_t>(pixel); });
}

void draw_dissolving_patient(uint16_t thing, int x, int y)
{
    const Thing* t = thing_record(thing);
    const Thing* machine = t ? target_machine(*t) : nullptr;
    uint8_t* buffer = pixel_buffer_data();
    if (!machine)
        return;
    const uint8_t extra = thing_record_byte(*machine, THING_EXTRA_DRAW_FLAGS);
    if (extra != NO_EXTRA_DRAW_FLAGS)
        draw_thing_flags(thing, x, y, extra);
    if (!buffer)
        return;

    PixelBuffer& pb = pixel_buffer();
    const PixelBuffer kept = pb;
    FrameDrawState& d = frame_draw_state();
    begin_frame_box();
    setup_pixel_buffer(kept.x, kept.y, DISSOLVE_SIDE, DISSOLVE_SIDE, PIXEL_TRANSPARENT, false);
    draw_into_pixel_buffer();
    draw_frame_elements(*t, t->frame, DISSOLVE_ORIGIN_X, DISSOLVE_ORIGIN_Y, 0, false, t->mirrored != 0);
    end_pixel_buffer_drawing();
    // The same pixels vanish in the same order every time.
    each_dissolve_pixel(thing_record_byte(*machine, THING_STEP_COUNTER),
                        [buffer](uint32_t pixel) { buffer[pixel] = PIXEL_TRANSPARENT; });
    pb.x = static_cast<int16_t>(x - DISSOLVE_ORIGIN_X);
    pb.y = static_cast<int16_t>(y - DISSOLVE_ORIGIN_Y);
    blit_pixel_buffer(thing_record_byte(*machine, THING_COPY_MODE), 0, 0, DISSOLVE_SIDE, DISSOLVE_SIDE);
    clear_pixel_buffer(PIXEL_TRANSPARENT);
    setup_pixel_buffer(kept.x, kept.y, kept.width, kept.height, PIXEL_TRANSPARENT, false);

    const bool drew = d.last.x != FRAME_BOX_NONE;
    play_thing_frame_sound(thing, t->frame, x, y);
    finish_frame_box(t->frame, x, y, drew);
    d.extra_height = 0;
    if (drew && extra == NO_EXTRA_DRAW_FLAGS)
        count_person(*t);
}
