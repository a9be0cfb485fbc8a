/*
 * Keeps each hospital's per-row treatable flags in step as rooms and staff come and go. Each event
 * entry takes the player from the owner of the room or staff record and ignores records without a
 * player. It then either runs make_treatable_where, which only turns rows on, or clears rows
 * itself. Every path ends in follow_ward, which compares the ward row's flag with its value before
 * the change and turns the rows that depend on the ward off or back on. The rules differ by event:
 * a joining staff member needs only one qualification in common with a row, while a new room or a
 * regained ward needs every qualification bit staffed.
 */
#include "game/world/treatable_diseases.h"

#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/world/rooms.h"
#include "game/world/simulation_hooks.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"

namespace {

// The qualification bit that is also checked against SURGEONS_KEPT when a staff member leaves.
constexpr int SURGEON_BIT = 5;
// While fewer surgeons than this are in the hospital, one leaving takes
// away the rows that need surgery.
constexpr int SURGEONS_KEPT = 3;

// Null for a missing record or a row outside 0..DISEASE_COUNT - 1, so every reader and writer
// below quietly does nothing for such rows.
uint8_t* treatable_flag(int row, int player)
{
    Rodadezi* h = rodadezi_record(player);
    if (!h || row < 0 || row >= DISEASE_COUNT)
        return nullptr;
    return &h->diseases[row].treatable;
}

void set_treatable(int row, int player, bool on)
{
    if (uint8_t* flag = treatable_flag(row, player))
        *flag = on ? 1 : 0;
}

// A list head of 0 is read as no staff with that bit.
int staff_with_bit(int bit, int player) { return list_head(player, LIST_STAFF_COUNT + bit); }

bool has_room_of_kind(int kind, int player) { return kind >= 0 && list_head(player, LIST_FIRST_ROOM + kind) != 0; }

// Rows without QUALIFIED_SURGEON in their mask pass. The others need a record with at least 2
// surgeons, so 1 surgeon fails.
bool surgeons_enough(uint16_t mask, int player)
{
    const Rodadezi* h = rodadezi_record(player);
    return !(mask & QUALIFIED_SURGEON) || (h && h->surgeons >= SURGEONS_NEEDED);
}

// Every bit of the mask has to be staffed before the surgeon count is checked; a mask of 0 only
// meets the surgeon test, which it passes.
bool every_bit_staffed(uint16_t mask, int player)
{
    for (int bit = 0; bit < STAFF_QUALIFICATION_BITS; ++bit)
        if ((mask & (1u << bit)) && staff_with_bit(bit, player) == 0)
            return false;
    return surgeons_enough(mask, player);
}

// After a pass: the rows that wait for the ward follow it.
void follow_ward(int player, bool ward_before)
{
    // The ward row now is compared with its value before the pass, so the dependent rows move only
    // when the ward itself changed.
    const bool ward = row_treatable(EXPERTISE_WARD, player) != 0;
    if (ward == ward_before)
        return;
    for (int row = FIRST_EXPERTISE_ROW; row <= LAST_EXPERTISE_ROW; ++row) {
        if (!simulation_hooks().expertise_needs_ward(row))
            continue;
        // Losing the ward clears every row that needs it, whatever else that row has.
        if (!ward) {
            set_treatable(row, player, false);
        } else if (!row_treatable(row, player) &&
                   has_room_of_kind(simulation_hooks().expertise_room_kind(row), player) &&
                   every_bit_staffed(simulation_hooks().expertise_staff_mask(row), player)) {
            // Regaining the ward restores a row only if its room exists and every qualification is
            // staffed; the machine is not checked here.
            set_treatable(row, player, true);
        }
    }
}

bool ward_allows(int row, bool ward) { return !simulation_hooks().expertise_needs_ward(row) || ward; }

// The room or staff member a pass is about, when it belongs to a player.
const Room* players_room(uint16_t room)
{
    // A room outside the index range, or with an owner of MAX_PLAYERS or above, gives null, and
    // the event is then ignored.
    const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    return r && r->owner < MAX_PLAYERS ? r : nullptr;
}
const Thing* players_staff(uint16_t staff)
{
    const Thing* t = thing_record(staff);
    return t && t->kind == THING_STAFF && t->owner < MAX_PLAYERS ? t : nullptr;
}

// A pass over the rows not yet treatable (and not waiting for a ward that
// is not): those for which `rule` holds become treatable; then the rows
// that wait for the ward follow it.
template <typename Rule>
void make_treatable_where(int player, Rule rule)
{
    // The ward is read once before the loop, so rows that need it stay off during the pass even if
    // the pass makes the ward treatable; follow_ward then applies its own rule to them.
    const bool ward = row_treatable(EXPERTISE_WARD, player) != 0;
    for (int row = FIRST_EXPERTISE_ROW; row <= LAST_EXPERTISE_ROW; ++row)
        if (!row_treatable(row, player) && ward_allows(row, ward) && rule(row))
            set_treatable(row, player, true);
    follow_ward(player, ward);
}

} // namespace

int row_treatable(int row, int player)
{
    const uint8_t* flag = treatable_flag(row, player);
    return flag && *flag ? 1 : 0;
}

void update_treatable_diseases(uint16_t staff)
{
    const Thing* t = players_staff(staff);
    if (!t)
        return;
    const int player = t->owner;
    const uint16_t qualifications = t->staff.qualifications;
    make_treatable_where(player, [&](int row) {
        const uint16_t mask = simulation_hooks().expertise_staff_mask(row);
        const int machine = simulation_hooks().expertise_object_kind(row);
        // Here one qualification in common with the row's mask is enough, not every bit. A mask of
        // 0 never matches, and a machine of 0 means the row needs none.
        return has_room_of_kind(simulation_hooks().expertise_room_kind(row), player) && surgeons_enough(mask, player) &&
               (qualifications & mask) != 0 && (machine == 0 || list_head(player, LIST_FIRST_OBJECT + machine) != 0);
    });
}

void note_diseases_for_room(uint16_t room)
{
    const Room* r = players_room(room);
    if (!r)
        return;
    const int player = r->owner;
    make_treatable_where(player, [&](int row) {
        const uint16_t mask = simulation_hooks().expertise_staff_mask(row);
        // A row that asks for no staff is made treatable by any room of its kind except a research
        // room; any other row needs all of its qualifications present.
        return simulation_hooks().expertise_room_kind(row) == r->kind &&
               (mask == 0 ? r->kind != ROOM_RESEARCH : every_bit_staffed(mask, player));
    });
}

void note_diseases_for_staff(uint16_t staff)
{
    const Thing* t = players_staff(staff);
    if (!t)
        return;
    const int player = t->owner;
    const uint16_t qualifications = t->staff.qualifications;
    const bool ward = row_treatable(EXPERTISE_WARD, player) != 0;
    // Counted off before the checks below, so the counts used there leave this staff member out.
    uncount_staff_kinds(qualifications, player);
    const Rodadezi* h = rodadezi_record(player);
    uint16_t lost = 0;
    for (int bit = 0; bit < STAFF_QUALIFICATION_BITS; ++bit) {
        if (!(qualifications & (1u << bit)))
            continue;
        // The surgeon bit is also lost while fewer than SURGEONS_KEPT surgeons are recorded: with
        // 2 left, the surgery rows go even though SURGEONS_NEEDED is 2.
        if (staff_with_bit(bit, player) == 0 || (bit == SURGEON_BIT && (!h || h->surgeons < SURGEONS_KEPT)))
            lost = static_cast<uint16_t>(lost | (1u << bit));
    }
    // A row is cleared if its mask shares any lost bit.
    if (lost)
        for (int row = FIRST_EXPERTISE_ROW; row <= LAST_EXPERTISE_ROW; ++row)
            if (row_treatable(row, player) && (simulation_hooks().expertise_staff_mask(row) & lost))
                set_treatable(row, player, false);
    follow_ward(player, ward);
}

void forget_diseases_for_room(uint16_t room)
{
    const Room* r = players_room(room);
    if (!r)
        return;
    // Another room id from 1 upward with the same kind and owner keeps the rows as they are; id 0
    // is not checked.
    for (int i = 1; i < MAX_ROOMS; ++i) {
        const Room* other = room_record(i);
        if (i != room && other && other->kind == r->kind && other->owner == r->owner)
            return;
    }
    const int player = r->owner;
    const bool ward = row_treatable(EXPERTISE_WARD, player) != 0;
    // Clears every row of the kind. If the ward row is of that kind, follow_ward then clears the
    // rows that depend on the ward as well.
    for (int row = FIRST_EXPERTISE_ROW; row <= LAST_EXPERTISE_ROW; ++row)
        if (simulation_hooks().expertise_room_kind(row) == r->kind)
            set_treatable(row, player, false);
    follow_ward(player, ward);
}
