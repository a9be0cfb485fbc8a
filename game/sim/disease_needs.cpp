/*
 * Works out what still stands in the way of one player's hospital treating one condition. The
 * answer goes into the single shared DiseaseNeeds block, which check_disease_needs clears at the
 * start of every call. If the hospital record is missing or the condition is out of range, the
 * block stays all zero. A treatable condition reports only that. Otherwise the missing room, the
 * first missing staff qualification (or the surgeon shortfall) and the ward needs are each filled
 * in independently.
 */
#include "game/sim/disease_needs.h"

#include "game/core/rodadezi.h"
#include "game/sim/level_tables.h"
#include "game/world/rooms.h"
#include "game/world/staff_calls.h"

namespace {

constexpr int SURGEON_BIT = 5;
constexpr int NURSE_BIT = 2;
constexpr int WARD_ROW = 42;
constexpr int ROOM_WARD = 9;

// A room kind or staff qualification counts as present when the player's list for it has a
// non-zero head.
bool has_room(int player, int kind) { return list_head(player, LIST_FIRST_ROOM + kind) != 0; }
bool has_staff(int player, int bit) { return list_head(player, LIST_STAFF_COUNT + bit) != 0; }

} // namespace

DiseaseNeeds& disease_needs()
{
    static DiseaseNeeds needs;
    return needs;
}

void disease_needs_reset() { disease_needs() = DiseaseNeeds{}; }

void check_disease_needs(int condition, int player)
{
    // The reset comes first so that every early return leaves a blank answer rather than the
    // previous check's.
    disease_needs_reset();
    DiseaseNeeds& n = disease_needs();
    const Rodadezi* h = rodadezi_record(player);
    if (!h || condition < 0 || condition >= EXPERTISE_ROWS)
        return;
    const ExpertiseRow& e = level_tables().expertise[condition];
    const RodadeziDisease& d = h->diseases[condition];
    if (d.treatable == 1) {
        n.treatable = 1;
        if (e.object_kind == CURED_BY_DRUG)
            n.cure_percentage = d.cure_percentage;
        return;
    }
    if (!has_room(player, e.room_kind)) {
        n.missing_room_kind = e.room_kind;
        n.room_kind_not_offered = room_kind_available(e.room_kind) ? 0 : 1;
    }
    // Non-surgical conditions report only the lowest qualification bit that the mask asks for and
    // nobody on staff has. For example, mask 0b101 with bit 0 staffed and bit 2 not gives
    // missing_qualification 2.
    if (!(e.staff_mask & QUALIFIED_SURGEON)) {
        for (int bit = 0; bit < STAFF_QUALIFICATION_BITS; ++bit) {
            if ((e.staff_mask & (1u << bit)) && !has_staff(player, bit)) {
                n.staff_mask = e.staff_mask;
                n.missing_qualification = static_cast<uint8_t>(bit);
                break;
            }
        }
    } else if (!has_staff(player, SURGEON_BIT)) {
        n.staff_mask = QUALIFIED_SURGEON;
        n.missing_qualification = SURGEON_BIT;
        n.surgeons_missing = SURGEONS_NEEDED;
    } else if (h->surgeons < SURGEONS_NEEDED) {
        n.staff_mask = QUALIFIED_SURGEON;
        n.missing_qualification = SURGEON_BIT;
        n.surgeons_missing = static_cast<uint8_t>(SURGEONS_NEEDED - h->surgeons);
    }
    // Ward needs are looked at only for rows with non-zero flags. They are skipped when the
    // hospital's WARD_ROW disease entry is itself treatable.
    if (e.flags != 0 && h->diseases[WARD_ROW].treatable != 1) {
        n.no_ward = has_room(player, ROOM_WARD) ? 0 : 1;
        n.no_nurse = has_staff(player, NURSE_BIT) ? 0 : 1;
    }
}
