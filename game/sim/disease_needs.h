// What a hospital still lacks to treat a condition: the casebook and the
// advisor read it after check_disease_needs has filled it.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct DiseaseNeeds {
    uint16_t staff_mask;           // the condition's mask when a qualification is missing; 0x20 for surgeons
    uint8_t cure_percentage;       // a treatable drug condition's
    uint8_t missing_qualification; // bit number 0..8 of the first missing one; 5 for surgeons
    uint8_t surgeons_missing;      // 2 with no surgeon, 1 with one
    uint8_t treatable;
    uint8_t missing_room_kind;     // the condition's room kind when there is no room of it
    uint8_t room_kind_not_offered; // 1: that room kind cannot be built yet
    uint8_t no_ward;               // the step needs the ward and there is none
    uint8_t no_nurse;              // ... and no nurse
};
#pragma pack(pop)
static_assert(sizeof(DiseaseNeeds) == 10);
static_assert(offsetof(DiseaseNeeds, cure_percentage) == 2);
static_assert(offsetof(DiseaseNeeds, treatable) == 5);
static_assert(offsetof(DiseaseNeeds, no_nurse) == 9);

// The one block that each check overwrites.
DiseaseNeeds& disease_needs();
void disease_needs_reset();

// Fills the block for the player's hospital and the condition (an
// expertise row): treatable alone when it is (with the cure percentage of
// a drug); otherwise the missing room, staff and ward.
void check_disease_needs(int condition, int player);
