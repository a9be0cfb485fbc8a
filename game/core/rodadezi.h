// The hospital records: one Rodadezi per player (four in *RODADEZI) and the
// local player's books, the ControlBlock in *CONTROL. Both areas are saved
// and loaded whole, so their layout is a file format: little-endian, no
// padding, every offset fixed.
#pragma once
#include <cstddef>
#include <cstdint>

// These counts size the arrays below, so changing one moves every later field of the record. That
// breaks the offset asserts and the saved-game layout that rests on them.
constexpr int DISEASE_COUNT = 47;
constexpr int OBJECT_KIND_COUNT = 62;
constexpr int STATEMENT_ROWS = 50;
constexpr int RAT_HOLES = 40;

// Rodadezi.in_game while the hospital takes part.
constexpr uint8_t IN_GAME = 2;
// Rodadezi.emergency_state once the player has accepted an emergency.
constexpr int8_t EMERGENCY_ACCEPTED = 10;
// Rodadezi.visitor_state once the player has accepted a VIP's visit.
constexpr uint8_t VIP_ACCEPTED = 2;
// Rodadezi.visitor_state while the invitation waits for its answer.
constexpr uint8_t VIP_INVITED = 1;

#pragma pack(push, 1)
// One condition's block within a hospital record is 38 bytes. The 47 blocks run from +544 to +2330
// (544 + 47 x 38).
struct RodadeziDisease {
    int32_t reputation;       // 0..1000
    int32_t reputation_sum;
    int32_t reputation_count;
    int32_t charge;
    int32_t price_factor;     // 10000 = 100 %
    int32_t earnings;
    uint16_t drug_cost;
    // unused (+26) and unused2 (+34) are spare spans that gather_spare_bytes and
    // scatter_spare_bytes copy, so they are not free for new fields.
    uint8_t unused;
    uint8_t cure_percentage;
    uint8_t treatable;
    uint8_t known;
    uint16_t cures;
    uint16_t deaths;
    uint8_t unused2[2];
    uint16_t sent_home;
};
// The asserts pin every offset. Any field added or resized must keep them, because the saved area
// is read back by these offsets.
static_assert(sizeof(RodadeziDisease) == 38);
static_assert(offsetof(RodadeziDisease, reputation) == 0);
static_assert(offsetof(RodadeziDisease, reputation_sum) == 4);
static_assert(offsetof(RodadeziDisease, reputation_count) == 8);
static_assert(offsetof(RodadeziDisease, charge) == 12);
static_assert(offsetof(RodadeziDisease, price_factor) == 16);
static_assert(offsetof(RodadeziDisease, earnings) == 20);
static_assert(offsetof(RodadeziDisease, drug_cost) == 24);
static_assert(offsetof(RodadeziDisease, unused) == 26);
static_assert(offsetof(RodadeziDisease, cure_percentage) == 27);
static_assert(offsetof(RodadeziDisease, treatable) == 28);
static_assert(offsetof(RodadeziDisease, known) == 29);
static_assert(offsetof(RodadeziDisease, cures) == 30);
static_assert(offsetof(RodadeziDisease, deaths) == 32);
static_assert(offsetof(RodadeziDisease, unused2) == 34);
static_assert(offsetof(RodadeziDisease, sent_home) == 36);

// One object kind's block is 14 bytes. The 62 blocks run from +2330 to +3198 (2330 + 62 x 14).
struct RodadeziObjectKind {
    int32_t price;
    // For example, year 3 and month 4 give 40.
    int32_t available_month;  // year x 12 + month; 0: only by research
    uint16_t strength;
    uint16_t owned;
    uint8_t available;
    uint8_t improvement;
};
static_assert(sizeof(RodadeziObjectKind) == 14);
static_assert(offsetof(RodadeziObjectKind, price) == 0);
static_assert(offsetof(RodadeziObjectKind, available_month) == 4);
static_assert(offsetof(RodadeziObjectKind, strength) == 8);
static_assert(offsetof(RodadeziObjectKind, owned) == 10);
static_assert(offsetof(RodadeziObjectKind, available) == 12);
static_assert(offsetof(RodadeziObjectKind, improvement) == 13);

// A rat hole is a 2-byte map cell and a direction byte, packed into 3 bytes with no padding.
struct RatHole {
    uint16_t cell;
    uint8_t direction;
};
static_assert(sizeof(RatHole) == 3);

// A record is 4697 bytes at one-byte packing, so many multi-byte fields sit at odd offsets (score
// at 45, balance at 53). A pointer taken to one of those fields is unaligned.
struct Rodadezi {
    // The name fills +0 to +40, so level follows at 41.
    char name[41];
    uint8_t level;
    uint8_t player_type;           // 0 empty, 1 human, 2 computer
    uint8_t in_game;               // 2 while the hospital takes part
    uint8_t win_progress;
    int32_t score;
    int32_t score_at_level_start;
    int32_t balance;               // changed through book_transaction
    // unused1 is 4 bytes at +57. It is the first spare span, and a saved game keeps other state
    // there.
    uint8_t unused1[4];
    int32_t loan;
    int32_t rating;
    // This field holds 3 x 12 ints, 144 bytes, from +69 to +213.
    int32_t insurance_owed[3][12];
    int32_t drinks_takings;
    int32_t other_takings;
    int32_t research_points_waiting;
    // One int per condition: 47 x 4 = 188 bytes, from +225 to +413.
    int32_t research_points[DISEASE_COUNT];
    // research_needed is 5 ints (+413 to +433), and research_allocation is 5 halfwords (+433 to
    // +443).
    int32_t research_needed[5];
    uint16_t research_allocation[5];
    int32_t hospital_value;
    int32_t objects_value;
    int32_t balance_year_start;
    int32_t patients_year_start;
    uint16_t market_share;
    uint16_t arrivals_this_month;
    uint16_t entrance_rooms[4];
    uint16_t helipad_cell;
    uint16_t emergency_time_left;  // half-days
    // unused2 is 2 bytes at +475. It is the second spare span, between emergency_time_left and
    // emergency_bonus.
    uint8_t unused2[2];
    uint16_t emergency_bonus;
    uint16_t emergency_helicopter;
    uint8_t helicopter_landed;
    // This field is a signed byte, so it ranges over -128..127. EMERGENCY_ACCEPTED (10) is the
    // value it holds once an emergency is accepted.
    int8_t emergency_state;
    uint8_t emergency_to_bring;
    uint8_t emergency_condition;
    uint8_t emergency_saved;
    uint8_t emergency_total;
    uint8_t emergency_inside;
    uint8_t emergency_win_percent;
    uint16_t cures;
    uint16_t deaths;
    uint16_t patients;
    uint16_t diagnoses;
    uint16_t owned_cells;
    // This field is a signed 32-bit tick at +499, and it is not aligned to four bytes.
    int32_t visitor_due_tick;
    uint16_t visitor_thing;
    uint8_t visitor_kind;
    // VIP_INVITED (1) marks an invitation awaiting its answer, and VIP_ACCEPTED (2) marks an
    // accepted visit.
    uint8_t visitor_state;
    uint16_t visitor_rating;
    uint16_t invitations_refused;
    uint16_t days_since_visit;
    uint16_t inspector_thing;
    uint16_t epidemic_fine;
    uint16_t contagious_patients;
    uint16_t coverup_time_left;
    uint8_t inspector_verdict;
    uint8_t inspector_present;
    uint8_t epidemic_condition;
    uint8_t last_epidemic_condition;
    uint8_t coverup_running;
    uint8_t inspection_due;
    uint16_t days_since_incident_roll;
    uint16_t saved_heating_level;
    uint8_t incident;
    // This field is a signed byte, unlike its unsigned neighbours, so it can hold values below
    // zero.
    int8_t incident_days_left;
    uint8_t set_at_level_start;
    uint8_t accepted_insurers;
    uint16_t policy_certainty;
    uint16_t policy_guess_threshold;
    uint16_t policy_send_home_threshold;
    uint16_t policy_rest_threshold;
    uint8_t policy_flag;
    // The 47 condition blocks run from +544 to +2330. Each block carries two spare spans, 141
    // bytes in all across the records' conditions.
    RodadeziDisease diseases[DISEASE_COUNT];
    // The 62 object-kind blocks follow directly, from +2330 to +3198, and reputation comes next.
    RodadeziObjectKind object_kinds[OBJECT_KIND_COUNT];
    int32_t reputation;
    int32_t reputation_sum;
    int32_t reputation_count;
    uint16_t patient_happiness;
    uint16_t staff_happiness;
    uint16_t price_level;
    uint16_t plants_bought;
    uint16_t radiators_bought;
    uint8_t heating_level;
    uint8_t heating_locked;
    uint8_t objects_bought;
    uint8_t objects_class12_bought;
    uint16_t machines_exploded;
    uint16_t objects_class4_bought;
    uint16_t staff_employed;
    uint16_t staff_per_kind[4];
    uint16_t surgeons;
    uint16_t objects_class3_bought;
    uint16_t litter_level;
    uint16_t last_litter_cell;
    uint8_t rat_holes_used;
    // Forty holes of 3 bytes take +3247 to +3367. rat_holes_used, just before, is a byte, so its
    // count fits 0..255.
    RatHole rat_holes[RAT_HOLES];
    uint16_t rats_shot;
    uint16_t shots_fired;
    // plant_jobs runs from +3371 to +3949, and repair_jobs from +3949 to +4527. Each is 578 bytes.
    uint8_t plant_jobs[578];
    uint8_t repair_jobs[578];
    // These three fields make up the player's 61-byte blueprint.
    uint8_t blueprint[19];
    // held_sync is 20 x 2 = 40 bytes at +4546. Together with blueprint (19 bytes) and
    // building_state (2 bytes), the three fields cover +4527 to +4588.
    uint16_t held_sync[20];
    uint8_t building_state[2];
    uint16_t first_vaccination;
    uint16_t staff_count_last_tick;
    uint16_t staff_count_this_tick;
    uint16_t vaccination_jobs_open;
    uint16_t held_thing;
    uint16_t held_thing_cell;
    // This field is an unsigned 32-bit tick at +4600. It is the only unsigned 32-bit field in the
    // record.
    uint32_t cp_next_action_tick;
    uint16_t cp_pending_action;
    uint16_t cp_argument;
    uint16_t cp_count;
    uint16_t cp_from_task_list;
    // Eight rows of 6 bytes, 48 bytes from +4612 to +4660.
    uint8_t cp_tasks[8][6];
    int32_t cp_wage_bill;
    int32_t cp_rooms_built;
    int32_t patient_demand;
    uint16_t cp_action_position;
    uint16_t cp_resume_position;
    uint8_t cp_section;
    uint8_t cp_personality;
    uint16_t cp_staff_skill[5];
    // unused3 is 6 bytes at +4688. It is the last spare span, and open follows at +4694.
    uint8_t unused3[6];
    // Single player: 1 once the hospital is open to patients; a closed one
    // opens when its countdown runs out, and never while the countdown is 0.
    // Network game: the focus condition of research (0 none).
    uint8_t open;
    uint16_t opening_countdown; // ticks; runs in single-player games only
};
// The total is 4697, ending with the 2-byte countdown at +4695. Four records fill 18788 bytes,
// which is the size given to *RODADEZI.
static_assert(sizeof(Rodadezi) == 4697);
static_assert(offsetof(Rodadezi, name) == 0);
static_assert(offsetof(Rodadezi, level) == 41);
static_assert(offsetof(Rodadezi, player_type) == 42);
static_assert(offsetof(Rodadezi, in_game) == 43);
static_assert(offsetof(Rodadezi, win_progress) == 44);
static_assert(offsetof(Rodadezi, score) == 45);
static_assert(offsetof(Rodadezi, score_at_level_start) == 49);
static_assert(offsetof(Rodadezi, balance) == 53);
static_assert(offsetof(Rodadezi, unused1) == 57);
static_assert(offsetof(Rodadezi, loan) == 61);
static_assert(offsetof(Rodadezi, rating) == 65);
static_assert(offsetof(Rodadezi, insurance_owed) == 69);
static_assert(offsetof(Rodadezi, drinks_takings) == 213);
static_assert(offsetof(Rodadezi, other_takings) == 217);
static_assert(offsetof(Rodadezi, research_points_waiting) == 221);
static_assert(offsetof(Rodadezi, research_points) == 225);
static_assert(offsetof(Rodadezi, research_needed) == 413);
static_assert(offsetof(Rodadezi, research_allocation) == 433);
static_assert(offsetof(Rodadezi, hospital_value) == 443);
static_assert(offsetof(Rodadezi, objects_value) == 447);
static_assert(offsetof(Rodadezi, balance_year_start) == 451);
static_assert(offsetof(Rodadezi, patients_year_start) == 455);
static_assert(offsetof(Rodadezi, market_share) == 459);
static_assert(offsetof(Rodadezi, arrivals_this_month) == 461);
static_assert(offsetof(Rodadezi, entrance_rooms) == 463);
static_assert(offsetof(Rodadezi, helipad_cell) == 471);
static_assert(offsetof(Rodadezi, emergency_time_left) == 473);
static_assert(offsetof(Rodadezi, unused2) == 475);
static_assert(offsetof(Rodadezi, emergency_bonus) == 477);
static_assert(offsetof(Rodadezi, emergency_helicopter) == 479);
static_assert(offsetof(Rodadezi, helicopter_landed) == 481);
static_assert(offsetof(Rodadezi, emergency_state) == 482);
static_assert(offsetof(Rodadezi, emergency_to_bring) == 483);
static_assert(offsetof(Rodadezi, emergency_condition) == 484);
static_assert(offsetof(Rodadezi, emergency_saved) == 485);
static_assert(offsetof(Rodadezi, emergency_total) == 486);
static_assert(offsetof(Rodadezi, emergency_inside) == 487);
static_assert(offsetof(Rodadezi, emergency_win_percent) == 488);
static_assert(offsetof(Rodadezi, cures) == 489);
static_assert(offsetof(Rodadezi, deaths) == 491);
static_assert(offsetof(Rodadezi, patients) == 493);
static_assert(offsetof(Rodadezi, diagnoses) == 495);
static_assert(offsetof(Rodadezi, owned_cells) == 497);
static_assert(offsetof(Rodadezi, visitor_due_tick) == 499);
static_assert(offsetof(Rodadezi, visitor_thing) == 503);
static_assert(offsetof(Rodadezi, visitor_kind) == 505);
static_assert(offsetof(Rodadezi, visitor_state) == 506);
static_assert(offsetof(Rodadezi, visitor_rating) == 507);
static_assert(offsetof(Rodadezi, invitations_refused) == 509);
static_assert(offsetof(Rodadezi, days_since_visit) == 511);
static_assert(offsetof(Rodadezi, inspector_thing) == 513);
static_assert(offsetof(Rodadezi, epidemic_fine) == 515);
static_assert(offsetof(Rodadezi, contagious_patients) == 517);
static_assert(offsetof(Rodadezi, coverup_time_left) == 519);
static_assert(offsetof(Rodadezi, inspector_verdict) == 521);
static_assert(offsetof(Rodadezi, inspector_present) == 522);
static_assert(offsetof(Rodadezi, epidemic_condition) == 523);
static_assert(offsetof(Rodadezi, last_epidemic_condition) == 524);
static_assert(offsetof(Rodadezi, coverup_running) == 525);
static_assert(offsetof(Rodadezi, inspection_due) == 526);
static_assert(offsetof(Rodadezi, days_since_incident_roll) == 527);
static_assert(offsetof(Rodadezi, saved_heating_level) == 529);
static_assert(offsetof(Rodadezi, incident) == 531);
static_assert(offsetof(Rodadezi, incident_days_left) == 532);
static_assert(offsetof(Rodadezi, set_at_level_start) == 533);
static_assert(offsetof(Rodadezi, accepted_insurers) == 534);
static_assert(offsetof(Rodadezi, policy_certainty) == 535);
static_assert(offsetof(Rodadezi, policy_guess_threshold) == 537);
static_assert(offsetof(Rodadezi, policy_send_home_threshold) == 539);
static_assert(offsetof(Rodadezi, policy_rest_threshold) == 541);
static_assert(offsetof(Rodadezi, policy_flag) == 543);
static_assert(offsetof(Rodadezi, diseases) == 544);
static_assert(offsetof(Rodadezi, object_kinds) == 2330);
static_assert(offsetof(Rodadezi, reputation) == 3198);
static_assert(offsetof(Rodadezi, reputation_sum) == 3202);
static_assert(offsetof(Rodadezi, reputation_count) == 3206);
static_assert(offsetof(Rodadezi, patient_happiness) == 3210);
static_assert(offsetof(Rodadezi, staff_happiness) == 3212);
static_assert(offsetof(Rodadezi, price_level) == 3214);
static_assert(offsetof(Rodadezi, plants_bought) == 3216);
static_assert(offsetof(Rodadezi, radiators_bought) == 3218);
static_assert(offsetof(Rodadezi, heating_level) == 3220);
static_assert(offsetof(Rodadezi, heating_locked) == 3221);
static_assert(offsetof(Rodadezi, objects_bought) == 3222);
static_assert(offsetof(Rodadezi, objects_class12_bought) == 3223);
static_assert(offsetof(Rodadezi, machines_exploded) == 3224);
static_assert(offsetof(Rodadezi, objects_class4_bought) == 3226);
static_assert(offsetof(Rodadezi, staff_employed) == 3228);
static_assert(offsetof(Rodadezi, staff_per_kind) == 3230);
static_assert(offsetof(Rodadezi, surgeons) == 3238);
static_assert(offsetof(Rodadezi, objects_class3_bought) == 3240);
static_assert(offsetof(Rodadezi, litter_level) == 3242);
static_assert(offsetof(Rodadezi, last_litter_cell) == 3244);
static_assert(offsetof(Rodadezi, rat_holes_used) == 3246);
static_assert(offsetof(Rodadezi, rat_holes) == 3247);
static_assert(offsetof(Rodadezi, rats_shot) == 3367);
static_assert(offsetof(Rodadezi, shots_fired) == 3369);
static_assert(offsetof(Rodadezi, plant_jobs) == 3371);
static_assert(offsetof(Rodadezi, repair_jobs) == 3949);
static_assert(offsetof(Rodadezi, blueprint) == 4527);
static_assert(offsetof(Rodadezi, held_sync) == 4546);
static_assert(offsetof(Rodadezi, building_state) == 4586);
static_assert(offsetof(Rodadezi, first_vaccination) == 4588);
static_assert(offsetof(Rodadezi, staff_count_last_tick) == 4590);
static_assert(offsetof(Rodadezi, staff_count_this_tick) == 4592);
static_assert(offsetof(Rodadezi, vaccination_jobs_open) == 4594);
static_assert(offsetof(Rodadezi, held_thing) == 4596);
static_assert(offsetof(Rodadezi, held_thing_cell) == 4598);
static_assert(offsetof(Rodadezi, cp_next_action_tick) == 4600);
static_assert(offsetof(Rodadezi, cp_pending_action) == 4604);
static_assert(offsetof(Rodadezi, cp_argument) == 4606);
static_assert(offsetof(Rodadezi, cp_count) == 4608);
static_assert(offsetof(Rodadezi, cp_from_task_list) == 4610);
static_assert(offsetof(Rodadezi, cp_tasks) == 4612);
static_assert(offsetof(Rodadezi, cp_wage_bill) == 4660);
static_assert(offsetof(Rodadezi, cp_rooms_built) == 4664);
static_assert(offsetof(Rodadezi, patient_demand) == 4668);
static_assert(offsetof(Rodadezi, cp_action_position) == 4672);
static_assert(offsetof(Rodadezi, cp_resume_position) == 4674);
static_assert(offsetof(Rodadezi, cp_section) == 4676);
static_assert(offsetof(Rodadezi, cp_personality) == 4677);
static_assert(offsetof(Rodadezi, cp_staff_skill) == 4678);
static_assert(offsetof(Rodadezi, unused3) == 4688);
static_assert(offsetof(Rodadezi, open) == 4694);
static_assert(offsetof(Rodadezi, opening_countdown) == 4695);

// One statement line is 8 bytes. The 50 lines take +1208 to +1608 of the ControlBlock.
struct BankStatementRow {
    int32_t amount;
    uint8_t category;
    uint8_t day;      // 1-31
    uint8_t month;    // 0-11
    uint8_t argument; // the condition (categories 7, 8, 9, 11) or the insurance company (17)
};
static_assert(sizeof(BankStatementRow) == 8);
static_assert(offsetof(BankStatementRow, amount) == 0);
static_assert(offsetof(BankStatementRow, category) == 4);
static_assert(offsetof(BankStatementRow, day) == 5);
static_assert(offsetof(BankStatementRow, month) == 6);
static_assert(offsetof(BankStatementRow, argument) == 7);

// The ControlBlock is 1617 bytes, matching the size given to *CONTROL, and it holds only the local
// player's books.
struct ControlBlock {
    int32_t staff_costs;       // this month, positive
    int32_t income;            // this month
    int32_t expenses;          // this month, positive
    int32_t cures;             // this month
    int32_t deaths;            // this month
    int32_t income_last_year;
    int32_t expenses_last_year;
    // These 4 bytes at +28 are not among the spare spans, which cover Rodadezi records only.
    uint8_t unused[4];
    // The graphs are 8 x 3 x 12 ints, 1152 bytes, from +32 to +1184.
    int32_t graphs[8][3][12];
    int32_t reputation_year_start;
    int32_t cures_year_start;
    int32_t deaths_year_start;
    int32_t staff_year_start;
    int32_t staff_year_start_copy;
    int32_t brought_forward;
    BankStatementRow statement[STATEMENT_ROWS];
    uint16_t year;             // 0..999
    uint16_t owned_cells_year_start;
    uint16_t heating_price;
    uint8_t statement_rows;    // 0..49
    uint8_t day;               // 1 at level start
    uint8_t month;             // 0..11
};
static_assert(sizeof(ControlBlock) == 1617);
static_assert(offsetof(ControlBlock, staff_costs) == 0);
static_assert(offsetof(ControlBlock, income) == 4);
static_assert(offsetof(ControlBlock, expenses) == 8);
static_assert(offsetof(ControlBlock, cures) == 12);
static_assert(offsetof(ControlBlock, deaths) == 16);
static_assert(offsetof(ControlBlock, income_last_year) == 20);
static_assert(offsetof(ControlBlock, expenses_last_year) == 24);
static_assert(offsetof(ControlBlock, unused) == 28);
static_assert(offsetof(ControlBlock, graphs) == 32);
static_assert(offsetof(ControlBlock, reputation_year_start) == 1184);
static_assert(offsetof(ControlBlock, cures_year_start) == 1188);
static_assert(offsetof(ControlBlock, deaths_year_start) == 1192);
static_assert(offsetof(ControlBlock, staff_year_start) == 1196);
static_assert(offsetof(ControlBlock, staff_year_start_copy) == 1200);
static_assert(offsetof(ControlBlock, brought_forward) == 1204);
static_assert(offsetof(ControlBlock, statement) == 1208);
static_assert(offsetof(ControlBlock, year) == 1608);
static_assert(offsetof(ControlBlock, owned_cells_year_start) == 1610);
static_assert(offsetof(ControlBlock, heating_price) == 1612);
static_assert(offsetof(ControlBlock, statement_rows) == 1614);
static_assert(offsetof(ControlBlock, day) == 1615);
static_assert(offsetof(ControlBlock, month) == 1616);
#pragma pack(pop)

// The fields of a hospital record that only the local machine writes, each
// machine for its own player: the census's win progress and averages, and the
// year end's score growth, value and rating. The machines of a network game
// may differ in them and compare everything else; a rule that writes a field
// for the local player alone adds its row here.
struct LocalOnlyField {
    // Sixteen bits are enough, because the record is 4697 bytes long.
    uint16_t offset;
    uint16_t size;
};
// Six fields, 1 + 4 + 4 + 4 + 2 + 2 = 17 bytes. shared_fields_equal zeroes each of them in both
// copies before comparing.
inline constexpr LocalOnlyField LOCAL_ONLY_FIELDS[] = {
    {offsetof(Rodadezi, win_progress), sizeof(Rodadezi::win_progress)},
    {offsetof(Rodadezi, score), sizeof(Rodadezi::score)},
    {offsetof(Rodadezi, rating), sizeof(Rodadezi::rating)},
    {offsetof(Rodadezi, hospital_value), sizeof(Rodadezi::hospital_value)},
    {offsetof(Rodadezi, patient_happiness), sizeof(Rodadezi::patient_happiness)},
    {offsetof(Rodadezi, staff_happiness), sizeof(Rodadezi::staff_happiness)},
};
// True when two copies of a hospital record agree in every byte outside the
// local-only fields.
bool shared_fields_equal(const Rodadezi& a, const Rodadezi& b);

// The bytes a hospital record leaves spare (+57, +475, +26 and +34 of each
// condition's block, +4688), 153 a record. A saved game carries state
// there that has no field of its own in the file (the rivals' buckets,
// game/sim/computer_buckets.h); in memory they stay as a load left them.
constexpr size_t RODADEZI_SPARE_BYTES = 4 + 2 + DISEASE_COUNT * 3 + 6;
// Copies the spare bytes of the `records` hospital records at `records`
// (a saved game's region) into `spare`, record by record in the order
// above, or back.
void gather_spare_bytes(const uint8_t* records, int count, uint8_t* spare);
// The inverse of gather_spare_bytes: it writes the bytes from spare back into each record's spans
// in the same order, and leaves every other record byte as it was.
void scatter_spare_bytes(uint8_t* records, int count, const uint8_t* spare);

// Player p's record in *RODADEZI; null while the area is not taken or p is
// not a player index.
Rodadezi* rodadezi_record(int player);
// The ControlBlock in *CONTROL; null while the area is not taken.
ControlBlock* control_block();
