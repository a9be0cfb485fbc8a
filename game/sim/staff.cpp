#include "game/sim/staff.h"

// Do nothing: there are no staff yet.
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
