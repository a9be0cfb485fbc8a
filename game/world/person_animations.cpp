/*
 * Builds the person animation table at compile time from the generated entries, and picks the
 * animation a person walks or stands with. person_animation reads the table and
 * person_animation_row maps a thing's kind and sub_kind to a row. The start functions pass the
 * chosen id to start_animation, while visitors and the death figure skip the table and use fixed
 * ids.
 */
#include "game/world/person_animations.h"

#include <array>

#include "game/world/animation.h"
#include "game/world/things.h"

namespace {

struct Entry {
    int row;
    int column;
    int animation;
};

// Generated at configure time from the sample data's source.
constexpr Entry ENTRIES[] = {
#include "person_animations.inc"
};

using Table = std::array<std::array<uint16_t, PERSON_ANIMATION_COLUMNS>, PERSON_ANIMATION_ROWS>;

constexpr Table build_table()
{
    Table table{};
    for (auto& row : table)
        row.fill(NO_ANIMATION);
    // An entry outside the table, or one naming NO_ANIMATION or a higher id, throws. Because TABLE
    // is constexpr, that stops the build rather than failing at run time. A later entry for the
    // same row and column overwrites an earlier one.
    for (const Entry& e : ENTRIES) {
        if (e.row < 0 || e.row >= PERSON_ANIMATION_ROWS || e.column < 0 || e.column >= PERSON_ANIMATION_COLUMNS ||
            e.animation < 0 || e.animation >= NO_ANIMATION)
            throw "a person animation lies outside the table";
        table[static_cast<size_t>(e.row)][static_cast<size_t>(e.column)] = static_cast<uint16_t>(e.animation);
    }
    return table;
}

constexpr Table TABLE = build_table();

bool is_visitor(const Thing& t) { return t.kind == THING_VIP || t.kind == THING_INSPECTOR; }

} // namespace

uint16_t person_animation(int row, int column)
{
    if (row < 0 || row >= PERSON_ANIMATION_ROWS || column < 0 || column >= PERSON_ANIMATION_COLUMNS)
        return NO_ANIMATION;
    return TABLE[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

int person_animation_row(int person)
{
    const Thing* t = thing_record(person);
    if (!t || !is_person(*t))
        return -1;
    // Staff take rows 15 to 19, so a staff sub_kind of 5 or more has no row. Every other person
    // kind uses its sub_kind as the row when it is below 15.
    if (t->kind == THING_STAFF)
        return t->sub_kind < PERSON_ANIMATION_ROWS - PERSON_ANIMATION_STAFF_ROW
                   ? PERSON_ANIMATION_STAFF_ROW + t->sub_kind
                   : -1;
    return t->sub_kind < PERSON_ANIMATION_STAFF_ROW ? t->sub_kind : -1;
}

void start_person_column(int person, int column)
{
    // A person without a row gets row -1, which person_animation answers with NO_ANIMATION.
    start_animation(person, person_animation(person_animation_row(person), column));
}

void start_walk_animation(int person)
{
    const Thing* t = thing_record(person);
    if (t && is_visitor(*t))
        start_animation(person, ANIMATION_VISITOR_WALK);
    else if (t && t->kind == THING_DEATH_FIGURE)
        start_animation(person, ANIMATION_DEATH_WALK);
    else
        start_person_column(person, COLUMN_WALK);
}

int stand_animation(int person)
{
    const Thing* t = thing_record(person);
    if (!t)
        return NO_ANIMATION;
    if (is_visitor(*t))
        return ANIMATION_VISITOR_STAND;
    if (t->kind == THING_DEATH_FIGURE)
        return ANIMATION_DEATH_STAND;
    return person_animation(person_animation_row(person),
                            t->kind == THING_STAFF ? COLUMN_STAFF_STAND : COLUMN_PATIENT_STAND);
}

void start_stand_animation(int person)
{
    if (thing_record(person))
        start_animation(person, stand_animation(person));
}
