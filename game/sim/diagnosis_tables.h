// The level's fixed diagnosis tables: which diagnosis rooms each list
// offers, and how well each diagnosis room suits each disease.
#pragma once
#include <cstdint>

// Diagnosis steps are the expertise rows 36..43 (42 the ward).
constexpr int FIRST_DIAGNOSIS_STEP = 36;
constexpr int LAST_DIAGNOSIS_STEP = 43;
constexpr int DIAGNOSIS_STEPS = LAST_DIAGNOSIS_STEP - FIRST_DIAGNOSIS_STEP + 1;
// The progress at which a diagnosis is certain.
constexpr int FULL_DIAGNOSIS = 1000;

// A row of diagnosis steps: how many, and the steps (a step may come twice).
struct DiagnosisList {
    uint8_t count;
    uint8_t steps[9];
};
constexpr int DIAGNOSIS_LISTS = 11;

// By a disease's diagnosis list number (ExpertiseRow::diagnosis_list).
inline constexpr DiagnosisList DIAGNOSIS_LIST_ROWS[DIAGNOSIS_LISTS] = {
    {0, {}},       {9, {36, 37, 38, 39, 40, 41, 42, 43, 42}}, {4, {36, 38, 39, 41}}, {2, {36, 39}}, {2, {36, 39}},
    {2, {36, 39}}, {8, {36, 37, 38, 39, 40, 41, 42, 43}},     {2, {36, 39}},         {1, {36}},     {2, {36, 37}},
    {1, {36}},
};

// What a diagnosis room adds to an examination's gain for each disease (a
// negative value also costs the patient health); rows 0..35 by disease,
// columns steps 36..43.
constexpr int SUITABILITY_ROWS = 36;
inline constexpr int16_t ROOM_SUITABILITY[SUITABILITY_ROWS][DIAGNOSIS_STEPS] = {
    {},
    {},
    {400, 0, 0, 0, 0, 0, 200, 0},
    {200, 0, 0, 0, 0, 0, 400, 0},
    {0, 0, 0, 0, 0, 0, 200, 400},
    {0, 400, 0, -200, 0, 0, 0, 0},
    {-200, 400, 0, -400, 0, 0, 0, 0},
    {400, 0, 200, 0, 0, 0, 0, -200},
    {200, 400, 0, 200, 200, 0, 0, -400},
    {0, 0, 200, 400, 0, 0, 0, 0},
    {0, 400, 0, 0, 0, 0, 200, -200},
    {0, 400, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 400, 0, 0},
    {400, 0, 0, 0, 0, 0, 200, 0},
    {},
    {0, 0, 0, 0, 0, 0, 400, 0},
    {0, 0, 0, 0, 0, 400, 0, 0},
    {0, 0, 0, 0, 400, 0, 0, 0},
    {0, 0, 0, 400, 0, 0, 0, 0},
    {0, 0, 0, 200, 400, 0, 0, 0},
    {0, 0, 400, 0, 200, 0, 0, 0},
    {400, 0, 0, 0, 200, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 400},
    {0, 200, 0, 0, 0, 0, 0, 400},
    {0, 0, 400, 0, 0, 0, 0, 0},
    {400, 0, 0, 0, 0, 0, 200, 0},
    {0, 0, 0, 0, 0, 0, 0, 400},
    {0, 400, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 400, 0},
    {0, 0, 0, 0, 0, 400, 200, 0},
    {200, 0, 0, 400, 0, 0, 0, 0},
    {0, 0, -400, 0, 0, 0, 0, 400},
    {0, 0, 0, 0, 0, 0, 400, 0},
    {0, 0, 0, 0, 400, 0, 0, 0},
    {0, 0, 0, 200, 400, 0, 0, 0},
    {400, 0, 0, 0, 0, 0, 0, 0},
};

// The suitability of the step for the disease; 0 outside the table.
constexpr int room_suitability(int disease, int step)
{
    if (disease < 0 || disease >= SUITABILITY_ROWS || step < FIRST_DIAGNOSIS_STEP || step > LAST_DIAGNOSIS_STEP)
        return 0;
    return ROOM_SUITABILITY[disease][step - FIRST_DIAGNOSIS_STEP];
}
