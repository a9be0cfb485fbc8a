#include "game/sim/staff.h"

#include "game/world/rooms.h"
#include "game/world/things.h"

namespace {
constexpr uint8_t STAFF_KIND_FIFTH = 4; // the kind counted with the doctors
} // namespace

void hire_list_reset() { hire_list() = HireListState{}; }

// LEAST BODY: the staff upkeep is not built; these change nothing (and
// return 0, false or nothing).
void fill_hire_list() {}
void create_level_staff(int) {}
int drop_person(uint16_t, uint16_t, int, int) { return 0; }
void hire_applicant(uint16_t) {}
void return_to_hire_list(uint16_t) {}
void put_back_carried_person(int) {}
void pick_up_staff(uint16_t) {}
bool staff_can_be_dropped(uint16_t) { return false; }
void detach_staff_from_work(uint16_t) {}
void dismiss_staff(uint16_t, int) {}
void transfer_staff(uint16_t, int) {}
int32_t give_staff_bonus(uint16_t, int32_t, int, int, int) { return 0; }
void raise_staff_wage(uint16_t, int32_t, int, int) {}
// The pay claim and the poach mark have no bytes in the staff record until
// the staff upkeep places them.
uint16_t staff_pay_claim(uint16_t) { return 0; }
void drop_pay_claim(uint16_t) {}
void set_poach_mark(uint16_t, uint8_t) {}

// An applicant leaving the hire list is cleared.
void free_hire_list_entry(uint16_t applicant) { delete_thing(applicant); }

int count_staff_in_room(uint16_t room)
{
    const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    int count = 0;
    int index = r ? r->first_occupant : 0;
    for (int guard = 0; guard < MAX_THINGS && index > 0; ++guard) {
        const Thing* t = thing_record(index);
        if (!t)
            break;
        if (t->kind == THING_STAFF && t->sub_kind == STAFF_KIND_FIFTH)
            ++count;
        index = t->next_in_room;
    }
    return count;
}

// LEAST BODY (the staff issue, #42): the table is not read; every kind may
// work in every room group (state 0).
uint16_t staff_work_table(int, int) { return 0; }

// LEAST BODY: the staff work table is not read: a receptionist outside rooms works
// at its desk (state 12), as the table gives; anybody else keeps its state.
uint16_t staff_work_cell(int room_kind, uint16_t staff)
{
    constexpr int STAFF_RECEPTIONIST = 3;
    constexpr uint16_t RECEPTIONIST_OUTSIDE_ROOMS = 12;
    const Thing* t = thing_record(staff);
    if (!t)
        return 0;
    return room_kind == 0 && t->sub_kind == STAFF_RECEPTIONIST ? RECEPTIONIST_OUTSIDE_ROOMS : t->state;
}
