/*
 * Creates and ages the small things drawn over the map. new_thing_at takes a record while the
 * floating reserve allows, sets its kind, places it at the centre of the cell and links it into
 * that tile. create_effect_thing and spawn_floating_number then fill in the fields their kind is
 * drawn with. update_floating_number is called on a number each tick, counting its life down and
 * deleting the record once that life runs out.
 */
#include "game/world/effect_things.h"

#include "game/core/random.h"
#include "game/world/animation.h"
#include "game/world/map.h"
#include "game/world/things.h"

namespace {

constexpr int32_t LIFE_SHORTEST = 22;
constexpr int32_t LIFE_LONGEST = 30;

// A record of the kind at the centre of the cell, linked into it; 0 when
// none is free.
uint16_t new_thing_at(uint16_t cell, uint8_t kind)
{
    if (!cell_on_map(cell))
        return 0;
    const uint16_t index = allocate_thing(RESERVE_FLOATING);
    Thing* t = thing_record(index);
    // A missing record returns 0, which both callers also treat as failure.
    if (!t)
        return 0;
    t->kind = kind;
    // The high byte is the column and the low byte a position inside the cell, so 0x80 is halfway:
    // column 5 gives 0x0580.
    t->x = static_cast<uint16_t>(cell_column(cell) << 8 | 0x80);
    t->y = static_cast<uint16_t>(cell_row(cell) << 8 | 0x80);
    link_thing_to_tile(index, t->x, t->y);
    return index;
}

} // namespace

uint16_t create_effect_thing(uint16_t cell, int16_t value, int owner, int animation)
{
    const uint16_t index = new_thing_at(cell, THING_EFFECT);
    Thing* t = thing_record(index);
    if (!t)
        return 0;
    t->owner = static_cast<uint8_t>(owner);
    t->draw_variant = VARIANT_EFFECT;
    t->effect.value = value;
    if (animation >= 0)
        show_start_row(index, static_cast<uint32_t>(animation));
    return index;
}

int spawn_floating_number(int style, int32_t amount, uint16_t cell, int colour, int rate)
{
    const uint16_t index = new_thing_at(cell, THING_FLOATING_NUMBER);
    Thing* t = thing_record(index);
    if (!t)
        return 0;
    t->draw_variant = VARIANT_FLOATING_NUMBER;
    t->number.style = style;
    t->number.amount = amount;
    // speed holds the ticks of life left, 22 to 30, not a speed.
    t->speed = static_cast<uint8_t>(random_between(LIFE_SHORTEST, LIFE_LONGEST));
    // The rate plus 0 to 15, taken from the random's low four bits.
    t->frame_ticks = static_cast<uint8_t>(rate + static_cast<int>(game_random() & 15));
    t->sub_kind = static_cast<uint8_t>(colour);
    // Success returns the colour passed in, not the record's index.
    return colour;
}

void update_floating_number(uint16_t thing)
{
    Thing* t = thing_record(thing);
    if (!t || t->kind != THING_FLOATING_NUMBER)
        return;
    const int step = t->number.style == NUMBER_STYLE_FAST ? 2 : 1;
    t->speed = static_cast<uint8_t>(t->speed - step);
    // Read as signed, a fast number at 1 steps to 255, which reads as -1 and still ends. A life of
    // 23 stepped by 2 ends after 12 ticks.
    if (static_cast<int8_t>(t->speed) <= 0)
        delete_thing(thing);
}

int noop_object_action(uint16_t) { return 0; }

void noop_helicopter_state(uint16_t) {}
