// What the world asks of the hospital simulation. The world sits below the
// simulation and never includes its headers; it calls these, and the
// simulation (game/sim/) implements them.
#pragma once
#include <cstdint>

// A machine blows up: debris, damage around it, the people in its room
// killed, the room a wreck, the owner's explosion count and reputation.
void explode_machine(uint16_t object);
// Rings of debris particles with the animation around the cell.
void spawn_explosion_debris(uint16_t cell, int animation);
// The player's rat holes in columns x..x + width - 1, rows y..y + height - 1
// are removed, and the litter on those of the cells the player alone owns.
void clear_rat_holes_in_area(int player, int x, int y, int width, int height);
// The player's rat hole at the cell, if any, is removed.
void remove_rat_holes_at(int player, int cell);
// Takes a staff member off his current work (job lists, calls, his room's
// repair state, the patient he dealt with).
void detach_staff_from_work(uint16_t staff);
// The player's research flag of an expertise row.
constexpr int EXPERTISE_RESEARCH_BENCH = 44; // enabled while the hospital has a research bench
void set_expertise_research_flag(int row, int player, bool on);

// The level's weights for choosing a reception desk: points per person in
// the queue (gbv.QPoints) and per cell of distance (gbv.DistPoints).
int level_queue_points();
// The price of a cell of land (gbv.LandCostPerTile).
int level_land_cost_per_tile();
int level_distance_points();

// The machine (object kind) a diagnosis or treatment row of the level's
// expertise table needs; 0 none.
int expertise_object_kind(int row);
// The rest of a row as the world reads it: the staff qualifications it
// needs (StaffQualification bits), the room kind it is done in, and whether
// it needs the ward's row (EXPERTISE_WARD) to be treatable first.
constexpr int EXPERTISE_WARD = 42;
uint16_t expertise_staff_mask(int row);
int expertise_room_kind(int row);
bool expertise_needs_ward(int row);
// gbv.LeaveMax: the waiting after which a patient goes home.
int level_leave_max();
// gbv.NoStaffPoints: what a room without staff adds to its score when a
// patient's room is chosen.
int level_no_staff_points();
// The game's freeze flag: while it is set no player call is posted.
bool game_frozen();

// The thing loop and the action scripts.
//
// The census of the hospital statistics around and inside the thing loop;
// they work only in census ticks.
void census_reset();
void census_start();
void census_patient(uint16_t patient);
void census_staff(uint16_t staff);
void census_object(uint16_t object);
void census_finish();
// Every tick for every staff member, before its state handler.
void update_staff_needs(uint16_t staff);
// 1 when the resignation rules acted for the staff member in this tick.
int check_staff_resignation(uint16_t staff);
// 1 when the staff member set off for a staff room.
int send_staff_to_staff_room(uint16_t staff);
// 1 when the staff member took a staff call and set off for its room.
int staff_answer_call(uint16_t staff);
// 1 when the nurse took a vaccination job and set off.
int assign_vaccination_job(uint16_t nurse);
// The player's count of idle nurses rises by one.
void count_idle_nurse(int player);
// Moves a debris particle; deletes it when it has run out.
void update_debris(uint16_t particle);
// A new arrival joins the hire list: its kind's count and the total rise.
void count_hire_list_arrival(uint16_t applicant);
// An applicant leaves the hire list: the counts fall, the record is cleared.
void free_hire_list_entry(uint16_t applicant);
// Out of its room and queue, with the leaving entries queued.
void leave_current_room(uint16_t person);
// Enters the room at the cell, or leaves the current one when none.
void update_person_room(uint16_t person, uint16_t cell);
void release_room_staff_slot(uint16_t staff);
void send_patient_to_waiting_area(uint16_t patient);
// Out of its room, queue and calls, walking to the hospital's way out with
// icon 7.
void send_patient_home(uint16_t patient);
// The patient's needs at a pause of its walk.
void update_patient_needs(uint16_t person);
// 1 when the person started using something near it (then it stops
// walking for this tick).
int choose_nearby_object(uint16_t person);
// A walk that cannot go on (no route, or walled in): the person may be
// sent away from a room just built, take its return state, or be boxed in.
void check_person_in_new_room(uint16_t patient);
void check_staff_in_new_room(uint16_t staff);
// Pager calls for the room's staff that the patient's current step needs.
void call_staff_for_patient(uint16_t patient, uint16_t room);
// The patient's player counts one more patient who gave up waiting.
void count_patient_gave_up(int player);
// The death figure has reached its patient.
void death_figure_take_patient(uint16_t figure);
// A VIP visitor or the inspector arrived: where it walks next.
void vip_walk_target(uint16_t visitor);
void start_paired_sequence(uint16_t person, int sequence);
// 1 when the look changed.
int change_person_model(uint16_t person, int row);
// Staff members of kind 4 among the room's occupants.
int count_staff_in_room(uint16_t room);
void add_research_points(uint16_t staff, int amount);
void perform_autopsy(uint16_t patient);
void recover_tiredness(uint16_t staff, int amount);
// The year's count of drinks sold.
void count_drink_sold();
// The level's values that the scripts' effects give.
struct EffectLevelValues {
    int16_t drink_happy;   // gbv.DrinkHappy: happiness from a drink
    int16_t toilet_happy;  // gbv.ToiletHappy
    int16_t bowel_full;    // gbv.BowelFull
    uint16_t rest_sofa;    // gbv.RestSofa: tiredness a rest takes away
    uint16_t rest_snooker; // gbv.RestSnooker
    uint16_t rest_game;    // gbv.RestGame
};
EffectLevelValues level_effect_values();
// The state in which the staff member works in a room of the kind (room
// kind 0: outside rooms).
uint16_t staff_work_cell(int room_kind, uint16_t staff);
