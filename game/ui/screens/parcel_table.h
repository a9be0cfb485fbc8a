// The level data's parcel table: which parcels a player may buy only while
// owning one of a few others, by level. 54 rows of 16 bytes: the level, the
// parcel and up to six parcels of which one must be owned (0 ends them).
// The level start reads it to know that the level data is there.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int PARCEL_TABLE_ROWS = 54;
constexpr int PARCEL_NEEDS = 6;

#pragma pack(push, 1)
struct ParcelPrerequisite {
    uint16_t level;
    uint16_t parcel;
    uint16_t needs[PARCEL_NEEDS];
};
#pragma pack(pop)
static_assert(sizeof(ParcelPrerequisite) == 16);
static_assert(offsetof(ParcelPrerequisite, parcel) == 2);
static_assert(offsetof(ParcelPrerequisite, needs) == 4);

struct ParcelTable {
    ParcelPrerequisite rows[PARCEL_TABLE_ROWS];
};

ParcelTable& parcel_table();
// The program's rows.
void parcel_table_reset();

// Its first row's level and parcel are both non-zero.
bool parcel_table_valid();
