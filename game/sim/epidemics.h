// Epidemics: contagion passed from patient to patient in the corridors, the
// epidemic that a diagnosed contagious patient starts, its declaration or
// cover-up, and the vaccination of the marked cases by the nurses.
#pragma once
#include <cstdint>
#include <vector>

// The status icons of a case: marked for vaccination, a nurse on her way,
// vaccinated (game/sim/patients.h names ICON_VACCINATED), an epidemic case
// (game/world/status_icons.h names ICON_EPIDEMIC).
constexpr int ICON_VACCINATION_MARK = 14;
constexpr int ICON_NURSE_COMING = 15;
// Half-days a cover-up lasts before the inspector comes.
constexpr uint16_t COVER_UP_HALF_DAYS = 100;
// A nurse vaccinating (staff state 64).
constexpr uint8_t STAFF_VACCINATE = 64;
// count_epidemic_patients's modes.
constexpr int EPIDEMIC_COUNT = 0;
constexpr int EPIDEMIC_MARK = 1;
constexpr int EPIDEMIC_CURE = 2;

// The hospital's vaccination list, linked through vaccination_next.
void vaccination_list_add(uint16_t patient);
void vaccination_list_remove(uint16_t patient);
bool on_vaccination_list(uint16_t patient);

// The player's marked cases of the illness outside rooms, in index order:
// those a cure by count_epidemic_patients counts.
std::vector<uint16_t> marked_epidemic_cases(int disease, int player);
// Every patient of the player outside rooms that is a marked case (or every
// one when `all` is set) loses its mark and contagion and must leave.
void end_epidemic_for_patients(bool all, int player);
// The game-wide count of contagious patients the spread made (the advisor
// reads it) and the last illness passed on.
int contagious_count();
int last_illness_passed();

// A contagious patient of the player with the player's epidemic illness,
// not yet on the vaccination list: the player may mark it.
bool vaccination_target(uint16_t patient, int player);

// The duty states: a marked, unassigned case outside rooms that the staff
// member can reach from his room's door (or his cell).
bool find_vaccination_target(uint16_t staff);
// An idle nurse (the world's wandering state) takes the first case she can
// reach: 1 when she set off.
int assign_vaccination_job(uint16_t nurse);
// The staff states count the player's idle nurses each tick.
void count_idle_nurse(int player);
// Staff state 64.
void vaccinate_patient_state(uint16_t nurse);
