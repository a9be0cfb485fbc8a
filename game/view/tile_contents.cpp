/*
 * Draws what stands on one map cell: the highlight (with the floor redrawn under it when the cell
 * goes through the pixel buffer), the marker named at the end of the cell's thing list, the
 * litter, then the things, sorted into depth buckets by their place in the tile and their draw
 * layer. Each thing goes to a drawer picked by its kind and state. People, objects, VIPs,
 * inspectors and rats are then tested against the pointer with the box their drawing left, writing
 * the one shared hover state that clear_hover_results empties at a frame's start.
 */
#include "game/view/tile_contents.h"

#include <algorithm>
#include <iterator>

#include "game/sim/rat_level.h"
#include "game/view/floating_text.h"
#include "game/view/frame_drawing.h"
#include "game/view/pixel_buffer.h"
#include "game/view/projection.h"
#include "game/view/screen_layout.h"
#include "game/view/thing_drawers.h"
#include "game/view/world_view.h"
#include "game/world/cell_markers.h"
#include "game/world/map.h"
#include "game/world/things.h"
#include "game/world/tile_tables.h"
#include "library/screen.h"
#include "library/sprite_plain_runs.h"

namespace {

// Ends a bucket's chain; it can never be an entry index because at most 100 entries are kept.
constexpr uint8_t NO_ENTRY = 0xFF;
constexpr int EFFECT_SCALE_BASE = 100;

// One kept thing: next is the index in the entries array of the following thing in its bucket, and
// (dx, dy) is its offset inside the tile.
struct DepthEntry {
    uint8_t next;
    uint16_t thing;
    int16_t dx, dy;
};

// Even values in the inclusive range: even_in(s, 4, 8) holds for 4, 6 and 8 only.
bool even_in(int s, int low, int high) { return s >= low && s <= high && s % 2 == 0; }

// Patient states drawn by the patient's own look (the disease drawers, the
// blink or the standard drawer).
bool patient_state_drawn(int s)
{
    return even_in(s, 4, 8) || s == 12 || even_in(s, 16, 28) || even_in(s, 32, 38) || s == 42 || s == 44 ||
           s == 50 || even_in(s, 54, 60) || s == 64 || s == 68 || s == 70 || s == 240;
}

bool staff_state_drawn(int s)
{
    return even_in(s, 2, 20) || s == 24 || s == 26 || s == 28 || even_in(s, 32, 40) || s == 44 || even_in(s, 48, 54) ||
           even_in(s, 58, 66) || even_in(s, 70, 80) || s == 240;
}

bool object_state_drawn(int s)
{
    return s == 2 || s == 6 || s == 10 || s == 14 || s == 16 || even_in(s, 20, 28);
}

// The patient states whose patient is out of sight (and out of reach of the
// pointer), and the staff states likewise.
bool patient_state_hidden(int s) { return s == 14 || s == 40 || s == 66; }
bool staff_state_hidden(int s) { return s == 42 || s == 46 || s == 56; }

constexpr int DISEASE_FLASHING = 6;
constexpr int DISEASE_WAVY = 12;
constexpr int STATE_IN_MACHINE = 46;
constexpr int STATE_DISSOLVING = 48;
constexpr int STATE_RISING = 52;
constexpr int STATE_RISING_2 = 72;
constexpr int OBJECT_CHAIN_ONLY = 4;
constexpr int DEATH_FIGURE_GONE = 6;
constexpr int DEATH_FIGURE_BLINKING = 242;

// The pointer on the last frame's box, strictly inside it grown by the
// margin.
bool pointer_on_box(int hover_dx, int hover_dy, int margin)
{
    // The box is in the window's coordinates; the hover offsets move it to the screen's. With box
    // x 10, width 20, hover_dx 100 and margin 0, pointer x 111 to 129 hits, and 110 and 130 miss.
    const FrameBox& b = frame_draw_state().last;
    const GaScreen& s = ga_screen();
    const int x1 = hover_dx + b.x - margin;
    const int y1 = hover_dy + b.y - margin;
    return x1 < s.pointer_x && s.pointer_x < x1 + b.width + 2 * margin && y1 < s.pointer_y &&
           s.pointer_y < y1 + b.height + 2 * margin;
}

void hover_test(uint16_t thing, int hover_dx, int hover_dy)
{
    HoverState& h = hover_state();
    // A later hit overwrites an earlier one, so the thing drawn last, the frontmost, is the one
    // reported.
    if (h.testing && pointer_on_box(hover_dx, hover_dy, 0))
        h.hovered_thing = thing;
}

void rat_hover_test(uint16_t rat, int hover_dx, int hover_dy)
{
    HoverState& h = hover_state();
    if (!h.testing)
        return;
    // The inner margin counts as pointing at the rat; a pointer only within the outer margin just
    // marks that a rat is near.
    if (pointer_on_box(hover_dx, hover_dy, rat_inner_margin())) {
        h.hovered_thing = rat;
        h.hovered_rat = rat;
    } else if (pointer_on_box(hover_dx, hover_dy, rat_outer_margin())) {
        h.rat_near = 1;
    }
}

bool blink_target(uint16_t thing, int targets)
{
    const HoverState& h = hover_state();
    // Thing 0 never matches, even where a slot holds 0. Patients check both slots, every other
    // caller only the first.
    for (int i = 0; i < targets; ++i)
        if (thing && h.blink_targets[i] == thing)
            return true;
    return false;
}

void draw_patient(uint16_t index, const Thing& t, int x, int y, int hover_dx, int hover_dy)
{
    const int s = t.state;
    if (patient_state_hidden(s))
        return;
    // The wavy and dissolving drawers are skipped while drawing already goes into the pixel
    // buffer; the standard drawer is used instead.
    const bool into_buffer = pixel_buffer().drawing != 0;
    if (patient_state_drawn(s)) {
        // Flashing comes before the blink, so a flashing patient never blinks.
        if (t.patient.disease == DISEASE_FLASHING)
            draw_flashing_thing(index, x, y);
        else if (t.patient.disease == DISEASE_WAVY && !into_buffer && !t.target)
            draw_wavy_patient(index, x, y);
        else if (blink_target(index, 2))
            draw_thing_frame(index, x, y);
        else
            draw_thing(index, x, y);
    } else if (s == STATE_IN_MACHINE) {
        draw_patient_in_machine(index, x, y);
    } else if (s == STATE_DISSOLVING) {
        if (into_buffer)
            draw_thing(index, x, y);
        else
            draw_dissolving_patient(index, x, y);
    } else if (s == STATE_RISING || s == STATE_RISING_2) {
        // Rising patients are lifted by their timer.
        draw_thing(index, x, y - t.timer);
    }
    // Other states draw nothing but are still tested, against the box of
    // whatever was drawn last.
    hover_test(index, hover_dx, hover_dy);
}

void draw_staff(uint16_t index, const Thing& t, int x, int y, int hover_dx, int hover_dy)
{
    // Hidden staff return before the pointer test, so they cannot be hovered.
    if (staff_state_hidden(t.state))
        return;
    if (staff_state_drawn(t.state)) {
        if (blink_target(index, 1))
            draw_thing_frame(index, x, y);
        else
            draw_thing(index, x, y);
    }
    hover_test(index, hover_dx, hover_dy);
}

void draw_object(uint16_t index, const Thing& t, int x, int y, int hover_dx, int hover_dy)
{
    // In the chain-only state the object draws no main frame and is not tested; only its damage
    // frame, if any, is drawn.
    const bool main_frame = object_state_drawn(t.state);
    if (!main_frame && t.state != OBJECT_CHAIN_ONLY)
        return;
    if (main_frame) {
        // The object blinks when it or its partner is a blink target.
        if (blink_target(index, 1) || blink_target(t.object.partner, 1))
            draw_thing_frame(index, x, y);
        else
            draw_thing(index, x, y);
        hover_test(index, hover_dx, hover_dy);
    }
    if (t.object.damage_frame)
        draw_anim_frame_layered(t.object.damage_frame, x, y, nullptr, thing_layer_bytes(t), t.mirrored != 0);
}

void draw_effect(const Thing& t, int x, int y)
{
    int altitude = 0;
    // An effect that follows a helicopter shrinks with the helicopter's altitude; anything else
    // leaves the altitude at 0.
    if (const Thing* followed = thing_record(static_cast<uint16_t>(t.effect.value));
        followed && followed->kind == THING_HELICOPTER)
        altitude = thing_record_word(*followed, THING_ALTITUDE);
    // A 16.16 scale: altitude 0 gives 65536, full size; altitude 100 gives 32768, half size.
    const int32_t scale = EFFECT_SCALE_BASE * 65536 / (altitude + EFFECT_SCALE_BASE);
    draw_anim_frame_scaled(t.frame, x, y, 0, t.mirrored != 0, scale);
}

void draw_thing_of_kind(uint16_t index, int x, int y, int hover_dx, int hover_dy)
{
    const Thing* t = thing_record(index);
    if (!t)
        return;
    switch (t->kind) {
    case THING_PATIENT:
        draw_patient(index, *t, x, y, hover_dx, hover_dy);
        break;
    case THING_STAFF:
        draw_staff(index, *t, x, y, hover_dx, hover_dy);
        break;
    case THING_OBJECT:
    case THING_ANIMATED_OBJECT:
        draw_object(index, *t, x, y, hover_dx, hover_dy);
        break;
    case THING_DEATH_FIGURE:
        // The blinking figure is drawn on even frames only; neither state is tested against the
        // pointer.
        if (t->state == DEATH_FIGURE_GONE || (t->state == DEATH_FIGURE_BLINKING && view_state().frame_counter % 2))
            break;
        draw_thing(index, x, y);
        break;
    case THING_RAT:
        draw_thing(index, x, y);
        rat_hover_test(index, hover_dx, hover_dy);
        break;
    case THING_DEBRIS:
        // The debris height is a signed byte, so a positive height raises the frame and a negative
        // one lowers it.
        draw_anim_frame(t->frame, x, y - static_cast<int8_t>(thing_record_byte(*t, THING_DEBRIS_HEIGHT)), 0,
                        t->mirrored != 0);
        break;
    case THING_HELICOPTER:
        draw_thing(index, x, y - thing_record_word(*t, THING_ALTITUDE));
        break;
    case THING_FLOATING_NUMBER:
        draw_floating_thing(*t, x, y);
        break;
    case THING_VIP:
    case THING_INSPECTOR:
        draw_thing(index, x, y);
        hover_test(index, hover_dx, hover_dy);
        break;
    case THING_EFFECT:
        draw_effect(*t, x, y);
        break;
    // Unknown kinds draw nothing and are not tested.
    default:
        break;
    }
}

} // namespace

HoverState& hover_state()
{
    // The one hover state that the drawers, the view's mouse and the queue window share.
    static HoverState state;
    return state;
}

void hover_state_reset()
{
    // Zeroing also clears the blink targets; testing is then switched on.
    hover_state() = HoverState{};
    hover_state().testing = 1;
}

void clear_hover_results()
{
    HoverState& h = hover_state();
    // The blink targets and the testing flag are kept.
    h.hovered_thing = 0;
    h.hovered_rat = 0;
    h.rat_near = 0;
}

int thing_depth(uint8_t fx, uint8_t fy, int8_t draw_layer)
{
    // The world keeps draw layers small; one that would leave the buckets
    // goes to the nearest.
    return std::clamp(((fx + fy) >> 4) + draw_layer, 0, DEPTH_BUCKETS - 1);
}

void draw_tile_contents(int cell, int x, int y, int hover_dx, int hover_dy)
{
    const MapCell* c = map_cell(cell);
    // Reset before the null check, so a missing cell leaves an empty running box.
    reset_running_box();
    if (!c)
        return;
    const ScreenLayout& layout = screen_layout();
    const int tw = layout.tile_width;
    const int th = layout.tile_height;

    // Things into their depth buckets, each pushed at its bucket's head.
    uint8_t heads[DEPTH_BUCKETS];
    std::fill(std::begin(heads), std::end(heads), NO_ENTRY);
    DepthEntry entries[TILE_THINGS_DRAWN];
    int count = 0;
    // A negative head means no things, only a marker.
    int marker = c->first_thing < 0 ? -c->first_thing : 0;
    int16_t next = c->first_thing;
    // The walk stops at the list's end, its marker, or a record that is no
    // thing; it never goes round the table more than once.
    for (int steps = 0; next > 0 && steps < MAX_THINGS; ++steps) {
        const Thing* t = thing_record(next);
        if (!t)
            break;
        // Things past the 100th are still walked, to reach the marker, but are not drawn.
        if (count < TILE_THINGS_DRAWN) {
            const auto fx = static_cast<uint8_t>(t->x);
            const auto fy = static_cast<uint8_t>(t->y);
            const ScreenPoint offset = sub_tile_offset(fx, fy);
            DepthEntry& e = entries[count];
            e.thing = static_cast<uint16_t>(next);
            e.dx = static_cast<int16_t>(offset.x);
            e.dy = static_cast<int16_t>(offset.y);
            const int depth = thing_depth(fx, fy, static_cast<int8_t>(t->draw_variant));
            // Pushing at the head draws the things of one bucket in the reverse of the order the
            // list holds them.
            e.next = heads[depth];
            heads[depth] = static_cast<uint8_t>(count++);
        }
        next = t->next_in_cell;
        // A negative link ends the list and names the marker.
        if (next < 0)
            marker = -next;
    }

    const int centre_x = x + tw / 2;
    const int centre_y = y + th / 2;
    // The highlight is the top two flag bits, 1 to 3; 0 draws none. The floor is drawn with its
    // bottom on the tile's bottom.
    if (const int highlight = c->flags >> CELL_HIGHLIGHT_SHIFT) {
        if (c->flags & CELL_THROUGH_PIXEL_BUFFER)
            if (const GaSprite* floor = block_sprite(c->floor))
                GaSpriteDraw(x, y + th - floor->height, floor);
        draw_start_row_mirrored(static_cast<uint32_t>(ANIM_HIGHLIGHT + highlight), centre_x, centre_y, false);
    }
    if (marker)
        if (const CellMarker* row = cell_marker_row(marker))
            draw_start_row(row->anim, centre_x, centre_y);
    if (const int litter = c->tile_bits & TILE_LITTER_MASK; litter >= 1 && litter <= LITTER_KINDS) {
        int lx = centre_x;
        int ly = centre_y;
        if (!LITTER_CENTRED[litter]) {
            // The scatter spot depends on the cell alone, so the litter stays put between frames:
            // cell 1 gives 148257 >> 16 = 2, spot 2.
            const uint32_t j = (static_cast<uint32_t>(cell) * LITTER_SCATTER_FACTOR >> 16) & 7;
            lx += layout.litter_scatter[j].x;
            ly += layout.litter_scatter[j].y;
        }
        draw_start_row(static_cast<uint32_t>(LITTER_ROWS[litter]), lx, ly);
    }
    // Buckets are drawn from 0 up, so higher buckets are drawn over lower ones.
    for (int b = 0; b < DEPTH_BUCKETS; ++b)
        for (uint8_t e = heads[b]; e != NO_ENTRY; e = entries[e].next)
            draw_thing_of_kind(entries[e].thing, x + entries[e].dx, y + entries[e].dy, hover_dx, hover_dy);
}
