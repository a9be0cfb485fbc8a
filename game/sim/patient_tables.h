// The fixed tables of patients: the groups new patients are drawn from and
// the appearance sets that colour them. They are the sample set's data,
// compiled into the program as the person animations are; every count a
// draw is taken modulo is checked here, so no draw divides by 0.
#pragma once
#include <cstdint>

#include "game/world/person_animations.h"

constexpr int PATIENT_GROUPS = 5;
constexpr int GROUP_VARIANTS = 5;
constexpr int VISUAL_CONDITIONS = 14; // conditions 2..15
constexpr int APPEARANCE_SETS = 4;
constexpr int APPEARANCE_LISTS = 4; // the first three are the colour choices
constexpr int APPEARANCE_VALUES = 5;
constexpr int PATIENT_COLOURS = 3;

// A group of patients: the model they walk as, its variants, the
// appearance set of each variant, and the group's weight among the groups.
struct PatientGroup {
    uint8_t sub_kind;
    uint8_t variant_count;
    uint8_t variants[GROUP_VARIANTS];
    uint8_t appearance_sets[GROUP_VARIANTS];
    uint8_t weight;
};

struct AppearanceList {
    uint8_t count;
    uint8_t values[APPEARANCE_VALUES];
};

struct AppearanceSet {
    AppearanceList lists[APPEARANCE_LISTS];
};

inline constexpr PatientGroup PATIENT_GROUP_ROWS[PATIENT_GROUPS] = {
    {0, 3, {0, 1, 2, 0, 0}, {0, 1, 2, 0, 0}, 30}, {1, 3, {0, 1, 2, 0, 0}, {0, 1, 2, 0, 0}, 30},
    {2, 2, {0, 1, 0, 0, 0}, {1, 2, 0, 0, 0}, 15}, {3, 2, {0, 1, 0, 0, 0}, {0, 3, 0, 0, 0}, 15},
    {4, 1, {0, 0, 0, 0, 0}, {3, 0, 0, 0, 0}, 10},
};

// For each visual condition (2..15), whether each group may show it.
inline constexpr uint8_t VISUAL_GROUPS_ALLOWED[VISUAL_CONDITIONS][PATIENT_GROUPS] = {
    {1, 1, 0, 0, 0}, {1, 1, 1, 0, 0}, {1, 1, 0, 1, 0}, {1, 1, 0, 0, 1}, {1, 1, 1, 1, 0},
    {1, 1, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {1, 1, 1, 1, 1}, {1, 1, 0, 0, 0},
    {1, 1, 1, 0, 0}, {1, 1, 0, 1, 0}, {1, 1, 0, 0, 0}, {1, 1, 0, 0, 1},
};

// Appearance sets: a list of four values gives, in a network game, the
// colour of the owner's player.
inline constexpr AppearanceSet APPEARANCE_SET_ROWS[APPEARANCE_SETS] = {
    {{{3, {1, 2, 3, 0, 0}}, {2, {1, 2, 0, 0, 0}}, {4, {1, 2, 3, 4, 0}}, {1, {0, 0, 0, 0, 0}}}},
    {{{2, {2, 3, 0, 0, 0}}, {3, {1, 3, 4, 0, 0}}, {4, {1, 2, 3, 4, 0}}, {1, {0, 0, 0, 0, 0}}}},
    {{{4, {1, 2, 3, 4, 0}}, {1, {2, 0, 0, 0, 0}}, {2, {3, 4, 0, 0, 0}}, {1, {0, 0, 0, 0, 0}}}},
    {{{1, {1, 0, 0, 0, 0}}, {1, {1, 0, 0, 0, 0}}, {1, {1, 0, 0, 0, 0}}, {1, {0, 0, 0, 0, 0}}}},
};

// The checks: every group has variants, the weights add up, every visual
// condition allows a group with variants, every appearance list has values
// and names a set that exists.
constexpr bool patient_tables_valid()
{
    int weights = 0;
    for (const PatientGroup& g : PATIENT_GROUP_ROWS) {
        if (g.variant_count == 0 || g.variant_count > GROUP_VARIANTS)
            return false;
        for (int v = 0; v < g.variant_count; ++v)
            if (g.appearance_sets[v] >= APPEARANCE_SETS)
                return false;
        weights += g.weight;
    }
    if (weights == 0)
        return false;
    for (const auto& allowed : VISUAL_GROUPS_ALLOWED) {
        int variants = 0;
        for (int g = 0; g < PATIENT_GROUPS; ++g)
            variants += allowed[g] ? PATIENT_GROUP_ROWS[g].variant_count : 0;
        if (variants == 0)
            return false;
    }
    for (const AppearanceSet& s : APPEARANCE_SET_ROWS)
        for (const AppearanceList& l : s.lists)
            if (l.count == 0 || l.count > APPEARANCE_VALUES)
                return false;
    return true;
}
static_assert(patient_tables_valid());

// What each person model (0..14) may do: columns CAN_DRINK, CAN_SIT,
// CAN_USE_TOILET, (3 unread), CAN_FIDGET, SHAKES (the earthquake's).
constexpr int PERSON_MODELS = 15;
constexpr int CAPABILITY_COLUMNS = 6;
enum Capability { CAN_DRINK = 0, CAN_SIT = 1, CAN_USE_TOILET = 2, CAN_FIDGET = 4, SHAKES = 5 };

inline constexpr uint8_t PERSON_CAPABILITIES[PERSON_MODELS][CAPABILITY_COLUMNS] = {
    {1, 1, 1, 0, 1, 1}, {1, 1, 1, 0, 1, 1}, {1, 1, 1, 0, 0, 1}, {1, 1, 1, 0, 0, 1}, {1, 1, 1, 0, 0, 1},
    {1, 1, 1, 0, 0, 1}, {1, 1, 1, 0, 0, 1}, {1, 1, 1, 0, 0, 1}, {1, 1, 1, 0, 0, 1}, {0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 1}, {1, 1, 1, 0, 0, 1}, {1, 1, 1, 0, 0, 1}, {0, 0, 0, 0, 0, 0},
};

// 1 when the model may do what the column says; 0 for a model past the
// table or a column of none (0 means "no column" only where a table says so).
constexpr bool model_can(int model, int column)
{
    return model >= 0 && model < PERSON_MODELS && column >= 0 && column < CAPABILITY_COLUMNS &&
           PERSON_CAPABILITIES[model][column] != 0;
}

// The cells a patient tries, in order, when it steps aside: offsets of
// dy x 128 + dx within two cells. The search starts at entry 1 + a draw of
// 0..11 and goes on to the end.
constexpr int STEP_TABLE_SIZE = 62;
struct CellStep {
    int8_t dx;
    int8_t dy;
};
inline constexpr CellStep STEP_TABLE[STEP_TABLE_SIZE] = {
    {0, 1},   {1, 0},   {0, -1},  {-1, 0}, {1, 1},  {0, -2},  {-1, 1},  {1, -1},  {-1, -1}, {2, 0},  {0, 2},
    {-2, 0},  {2, 1},   {1, 2},   {-1, 2}, {-2, 1}, {-2, -1}, {-1, -2}, {1, -2},  {2, -1},  {2, 2},  {-2, 2},
    {-2, -2}, {2, -2},  {3, 0},   {0, 3},  {-3, 0}, {0, -3},  {3, 1},   {1, 3},   {-1, 3},  {-3, 1}, {-3, -1},
    {-1, -3}, {1, -3},  {3, -1},  {3, 2},  {2, 3},  {-2, 3},  {-3, 2},  {-3, -2}, {-2, -3}, {2, -3}, {3, -2},
    {3, 3},   {-3, 3},  {-3, -3}, {3, -3}, {4, 0},  {0, 4},   {-4, 0},  {0, -4},  {4, 1},   {1, 4},  {-1, 4},
    {-4, 1},  {-4, -1}, {-1, -4}, {1, -4}, {4, -1}, {4, 2},   {2, 4},
};
static_assert(STEP_TABLE[0].dx == 0 && STEP_TABLE[0].dy == 1);  // +128
static_assert(STEP_TABLE[1].dx == 1 && STEP_TABLE[1].dy == 0);  // +1
static_assert(STEP_TABLE[2].dx == 0 && STEP_TABLE[2].dy == -1); // -128
static_assert(STEP_TABLE[3].dx == -1 && STEP_TABLE[3].dy == 0); // -1
static_assert(STEP_TABLE[4].dx == 1 && STEP_TABLE[4].dy == 1);  // +129
static_assert(STEP_TABLE[5].dx == 0 && STEP_TABLE[5].dy == -2); // -256

// The cell dx, dy from a cell, or -1 beyond an edge of the map (a step
// never wraps to the other side of a row).
constexpr int cell_step(int cell, int dx, int dy)
{
    const int x = cell % 128 + dx;
    const int y = cell / 128 + dy;
    return x < 0 || x >= 128 || y < 0 || y >= 128 ? -1 : y * 128 + x;
}

// The action-model table: for each action a script's change_model names, the
// model each person model (0..14) becomes; -1 keeps it.
constexpr int ACTION_MODEL_ROWS = 3;
inline constexpr int8_t ACTION_MODELS[ACTION_MODEL_ROWS][PERSON_MODELS] = {
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, // 0: no change
    {9, 10, 9, 9, 10, 10, 9, 10, 9, -1, -1, 9, 10, 9, -1},        // 1: into a gown
    {0, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 0, -1},               // 2: back into clothes
};

// The surroundings that cheer or upset a waiting patient: rows read until
// one whose `active` is 0.
struct SurroundingsRow {
    uint16_t object_kind;
    uint8_t radius; // tiles on each axis
    uint8_t active;
    uint16_t value; // not read by the needs step
};
inline constexpr SurroundingsRow SURROUNDINGS[] = {
    {45, 5, 1, 0},
    {44, 0, 0, 0},
};

// The idle actions a waiting patient may fidget with.
enum IdleCondition : uint16_t {
    IDLE_ALWAYS = 0,
    IDLE_WAITED_HALF = 1, // waiting_time above half of gbv.LeaveMax
    IDLE_WAITED_THREE_QUARTERS = 2,
    IDLE_WAITED_THREE_QUARTERS_TOO = 3,
};
struct IdleActionRow {
    uint16_t action;    // a column of the model's animation list
    uint8_t facings[4]; // allowed per facing
    uint8_t any_facing;
    uint8_t disease;    // 0 any
    uint16_t condition; // IdleCondition
    uint8_t capability; // a column of PERSON_CAPABILITIES; 0 none
};
constexpr int IDLE_ACTION_ROWS = 5;
inline constexpr IdleActionRow IDLE_ACTIONS[IDLE_ACTION_ROWS] = {
    {PATIENT_COLUMN_FIDGET_1, {1, 1, 1, 1}, 0, 0, IDLE_WAITED_THREE_QUARTERS, CAN_FIDGET},
    {PATIENT_COLUMN_FIDGET_2, {1, 1, 1, 1}, 0, 0, IDLE_WAITED_THREE_QUARTERS_TOO, CAN_FIDGET},
    {PATIENT_COLUMN_FIDGET_3, {1, 1, 1, 1}, 0, 0, IDLE_WAITED_HALF, CAN_FIDGET},
    {PATIENT_COLUMN_FIDGET_3, {1, 1, 1, 1}, 0, 11, IDLE_ALWAYS, CAN_FIDGET},
    {PATIENT_COLUMN_FIDGET_3, {1, 1, 1, 1}, 0, 13, IDLE_ALWAYS, CAN_FIDGET},
};

// The one-off actions of the needs step (columns of the animation lists).
constexpr int ACTION_SHAKE = PATIENT_COLUMN_SHAKEN;
constexpr int ACTION_VOMIT = PATIENT_COLUMN_SICK;
constexpr int ACTION_WET = PATIENT_COLUMN_WET;

// The four neighbours of a cell and the cell itself, in the order the
// needs and litter steps look at them: up, right, down, left, own.
inline constexpr CellStep NEIGHBOUR_STEPS[5] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, 0}};
