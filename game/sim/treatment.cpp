/*
 * Carries out a treatment and its effects on the patient. attempt_cure rolls the hospital's cure
 * percentage for the disease and charges for the treatment. On success cure_patient undoes the
 * disease's look through set_disease_appearance, which also counts the cure and clears the
 * disease; on failure the patient loses health and goes back to the GP's office step. In both
 * cases attempt_cure then sends the patient out of the room and books the drug cost.
 * change_patient_health holds changes in health_pending while the patient is in a room and applies
 * them, samples the health history and starts death at 0 once he is outside.
 */
#include "game/sim/treatment.h"

#include <cstdlib>

#include "game/core/books.h"
#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/sim/charges.h"
#include "game/sim/death.h"
#include "game/sim/diagnosis.h"
#include "game/sim/events.h"
#include "game/sim/level_tables.h"
#include "game/sim/money.h"
#include "game/sim/patients.h"
#include "game/sim/reputation.h"
#include "game/sim/screen_flags.h"
#include "game/sim/script_entries.h"
#include "game/world/rooms.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "game/world/status_icons.h"
#include "game/world/things.h"

namespace {

constexpr int ICON_BAND_WORST = 5; // health 20 or less
constexpr int ICON_BAND_BEST = 1;  // health 81..100
constexpr int BAND_WIDTH = 20;
constexpr int BAND_TOP = 100;
// A new history sample is taken only when health has moved by at least this much from the last
// sample times 10.
constexpr int SAMPLE_STEP = 50;
// The charge kind used after a failed cure.
constexpr int CHARGE_NEXT_STEP = 3;
// The patient step a failed cure returns to.
constexpr int STEP_GP_OFFICE = 1;
constexpr int HAPPINESS_MOST = 100;
constexpr int CONTENT_HAPPINESS = 5;
// This model changes layer values where other models swap parts through change_person_model.
constexpr int MODEL_ONE = 1;
constexpr int MODEL_WITHOUT_HEAD = 14;
// Apply and undo use the same offsets, so the two cancel out.
constexpr int HEAD_GROWS = 5;
constexpr int HEAD_SWELLS = 4;

// The model changes of the disease looks (change_person_model's actions).
enum LookAction {
    LOOK_3_ON = 1,
    LOOK_3_OFF = 2,
    LOOK_15_ON = 3,
    LOOK_4_ON = 5,
    LOOK_4_OFF = 6,
    LOOK_7_ON = 7,
    LOOK_7_OFF = 8,
    LOOK_5_ON = 9,
    LOOK_5_OFF = 10,
    LOOK_9_ON = 13,
    LOOK_9_OFF = 14,
};

void add_flags(uint8_t& flags, uint8_t bits) { flags = static_cast<uint8_t>(flags | bits); }
void clear_flags(uint8_t& flags, uint8_t bits) { flags = static_cast<uint8_t>(flags & ~bits); }

void apply_disease_look(uint16_t patient, Thing& t, int disease)
{
    uint8_t* look = t.layers;
    // Diseases without a case here leave the look as it is.
    switch (disease) {
    case 2:
        look[0] = static_cast<uint8_t>(look[0] + HEAD_GROWS);
        look[2] = 0;
        break;
    case 3:
        look[0] = 1;
        change_person_model(patient, LOOK_3_ON);
        look[2] = 0;
        break;
    case 4:
        look[0] = 1;
        change_person_model(patient, LOOK_4_ON);
        look[2] = 0;
        break;
    case 5:
        look[0] = 1;
        change_person_model(patient, LOOK_5_ON);
        break;
    case 7:
        if (t.sub_kind == MODEL_ONE)
            look[0] = static_cast<uint8_t>(look[0] + HEAD_SWELLS);
        else
            change_person_model(patient, LOOK_7_ON);
        break;
    case 8:
        look[0] = 1;
        // undo_disease_look restores sub_kind from saved_model.
        t.patient.saved_model = t.sub_kind;
        t.sub_kind = MODEL_WITHOUT_HEAD;
        break;
    case 9:
        if (t.sub_kind == MODEL_ONE) {
            // n is 1 to 3, so the bits give (1,0), (0,1) or (1,1) and never both zero.
            const uint32_t n = game_random() % 3 + 1;
            look[2] = static_cast<uint8_t>(n & 1);
            look[3] = static_cast<uint8_t>(n >> 1);
        } else {
            change_person_model(patient, LOOK_9_ON);
            look[2] = static_cast<uint8_t>(game_random() & 3);
            look[3] = static_cast<uint8_t>(game_random() % 6);
            look[4] = static_cast<uint8_t>(game_random() % 6);
        }
        break;
    case 10:
        change_person_model(patient, LOOK_7_ON);
        look[0] = 6;
        break;
    case 15:
        change_person_model(patient, LOOK_15_ON);
        break;
    default:
        break;
    }
}

// The cure counted for the player's hospital, the disease and the patient.
void count_cure(uint16_t patient, Thing& t, int disease)
{
    // Hospital counters need the record, but the reputation event and the clearing happen either
    // way.
    Rodadezi* h = rodadezi_record(t.owner);
    if (h) {
        ++h->cures;
        if (is_local_player(t.owner)) {
            set_screen_flag(t.owner, SCREEN_CURE);
            if (ControlBlock* c = control_block())
                ++c->cures;
        }
        if (disease >= 0 && disease < DISEASE_COUNT)
            ++h->diseases[disease].cures;
    }
    apply_reputation_event(disease, REPUTATION_CURE, 0, t.owner, 0);
    // Clearing the disease lets cure_patient skip a second count.
    t.patient.disease = 0;
    t.patient.known_disease = 0;
    cure_contagion(patient);
    if (t.patient.care_flags & CARE_EMERGENCY) {
        if (h)
            ++h->emergency_saved;
        clear_flags(t.patient.care_flags, CARE_EMERGENCY);
        clear_status_icon(patient, ICON_EMERGENCY);
    }
    count_patient_once(patient);
}

// The band icon for the health: 5 at 20 or less up to 1 at 81..100; none
// above.
int health_band(int health)
{
    // 100 and 81 give 1, 80 gives 2, 20 and 0 give 5, and 101 gives none.
    return health > BAND_TOP ? 0 : health <= 0 ? ICON_BAND_WORST : ICON_BAND_WORST - (health - 1) / BAND_WIDTH;
}

bool shows_band_icon(const Thing& t) { return t.icon >= ICON_BAND_BEST && t.icon <= ICON_BAND_WORST; }

} // namespace

void content_staff(uint16_t staff)
{
    Thing* s = thing_record(staff);
    if (!s || s->kind != THING_STAFF)
        return;
    const int happiness = s->happiness + CONTENT_HAPPINESS;
    // Only the upper bound of 100 is applied.
    s->happiness = static_cast<int16_t>(happiness > HAPPINESS_MOST ? HAPPINESS_MOST : happiness);
}

void play_patient_sound(uint16_t patient, Sound sound)
{
    // The sound plays only for a valid patient record and is given no position.
    if (patient_record(patient))
        sound_hooks().play_world_sound(sound);
}

void set_disease_appearance(uint16_t patient, int disease, int mode)
{
    Thing* p = patient_record(patient);
    if (!p)
        return;
    if (mode == APPEARANCE_APPLY) {
        apply_disease_look(patient, *p, disease);
        // The disease is stored only after its look is applied.
        p->patient.disease = static_cast<uint8_t>(disease);
    } else if (mode == APPEARANCE_UNDO) {
        undo_disease_look(patient, disease);
        // Undoing also counts the cure, which clears the disease.
        count_cure(patient, *p, disease);
    }
}

void undo_disease_look(uint16_t patient, int disease)
{
    Thing* p = patient_record(patient);
    if (!p)
        return;
    Thing& t = *p;
    uint8_t* look = t.layers;
    switch (disease) {
    case 2:
        look[0] = static_cast<uint8_t>(look[0] - HEAD_GROWS);
        break;
    case 3:
        change_person_model(patient, LOOK_3_OFF);
        break;
    case 4:
        change_person_model(patient, LOOK_4_OFF);
        break;
    case 5:
        change_person_model(patient, LOOK_5_OFF);
        break;
    case 7:
        if (t.sub_kind == MODEL_ONE)
            look[0] = static_cast<uint8_t>(look[0] - HEAD_SWELLS);
        else
            change_person_model(patient, LOOK_7_OFF);
        break;
    case 8:
        t.sub_kind = t.patient.saved_model;
        break;
    case 9:
        if (t.sub_kind == MODEL_ONE) {
            look[2] = 0;
            look[3] = 0;
        } else {
            change_person_model(patient, LOOK_9_OFF);
        }
        break;
    case 10:
        // The layer is set to a fixed 7 rather than reverting to an earlier value.
        look[0] = 7;
        break;
    default:
        break;
    }
}

void change_patient_health(uint16_t patient, int amount)
{
    Thing* p = patient_record(patient);
    if (!p)
        return;
    Thing& t = *p;
    PatientFields& f = t.patient;
    // The band comes from the health before this change.
    const int band = health_band(f.health);
    if (shows_band_icon(t) && (band == 0 || band == ICON_BAND_BEST))
        clear_status_icon(patient, t.icon);
    if (band != 0)
        set_status_icon(patient, band);
    // Patients at 0 or below take no change.
    if (f.health <= 0)
        return;
    // Inside a room the change is only added to health_pending, capped at twice HEALTH_FULL either
    // way. The first call outside the room applies it. For example, health 60, pending -20 and
    // amount +5 give 45.
    if (t.room != 0) {
        const int pending = f.health_pending + amount;
        f.health_pending = static_cast<int16_t>(pending < -HEALTH_FULL * 2  ? -HEALTH_FULL * 2
                                                : pending > HEALTH_FULL * 2 ? HEALTH_FULL * 2
                                                                            : pending);
        return;
    }
    int health = f.health + amount + f.health_pending;
    f.health_pending = 0;
    health = health < 0 ? 0 : health > HEALTH_FULL ? HEALTH_FULL : health;
    f.health = static_cast<int16_t>(health);
    record_health_sample(patient);
    // Reaching 0 starts death; cure_patient's full-health call therefore does nothing for a
    // patient already at 0.
    if (health == 0)
        start_patient_death(patient);
}

void record_health_sample(uint16_t patient)
{
    Thing* p = patient_record(patient);
    if (!p)
        return;
    int8_t* history = p->patient.health_history;
    constexpr int SLOTS = sizeof p->patient.health_history;
    int used = 0;
    // The first zero marks the end of the used slots.
    while (used < SLOTS && history[used] != 0)
        ++used;
    const int last = used > 0 ? history[used - 1] : 0;
    const int health = p->patient.health;
    // For example, last sample 7 and health 45 give 25, so nothing is recorded; health 15 gives
    // 55, so 1 is recorded.
    if (std::abs(last * 10 - health) < SAMPLE_STEP)
        return;
    const auto sample = static_cast<int8_t>(health / 10);
    if (used < SLOTS) {
        history[used] = sample;
        return;
    }
    // When the slots are full, slot 0 is kept, the rest shift down and the newest sample goes
    // last.
    for (int i = 1; i + 1 < SLOTS; ++i)
        history[i] = history[i + 1];
    history[SLOTS - 1] = sample;
}

void cure_patient(uint16_t staff, uint16_t patient)
{
    Thing* p = patient_record(patient);
    if (!p)
        return;
    PatientFields& f = p->patient;
    // A cure already counted (its condition cleared to row 0, as the
    // machine that undoes a look counts it) is not counted twice.
    if (f.disease != 0)
        set_disease_appearance(patient, f.disease, APPEARANCE_UNDO);
    content_staff(staff);
    clear_flags(f.care_flags, CARE_WAITS_FOR_PLAYER);
    clear_status_icon(patient, ICON_WAITING_FOR_PLAYER);
    add_flags(f.diagnosis_flags, DIAGNOSIS_CURED);
    // Inside a room this only goes to health_pending.
    change_patient_health(patient, HEALTH_FULL);
    play_patient_sound(patient, Sound::GOOD_NEWS);
}

bool has_cure_chance(uint16_t patient)
{
    const Thing* p = patient_record(patient);
    const Rodadezi* h = p ? rodadezi_record(p->owner) : nullptr;
    // Returns false for a missing record or an out-of-range disease.
    return h && p->patient.disease < DISEASE_COUNT && h->diseases[p->patient.disease].cure_percentage != 0;
}

void attempt_cure(uint16_t staff, uint16_t patient)
{
    Thing* p = patient_record(patient);
    if (!p)
        return;
    Thing& t = *p;
    PatientFields& f = t.patient;
    f.waiting_time = 0;
    f.visit_time = 0;
    remember_diagnosis_room(patient);
    // Out-of-range diseases use row 0.
    const int disease = f.disease < DISEASE_COUNT ? f.disease : 0;
    const Rodadezi* h = rodadezi_record(t.owner);
    // A wrong diagnosis gives a chance of 0, which no draw from 0 up can pass. Chance 70 cures on
    // draws 0 to 69.
    const int chance = h && !(f.diagnosis_flags & DIAGNOSIS_WRONG) ? h->diseases[disease].cure_percentage : 0;
    if (random_between(0, 99) < chance) {
        charge_patient(patient, CHARGE_TREATMENT);
        f.step = 0;
        cure_patient(staff, patient);
    } else {
        charge_patient(patient, CHARGE_TREATMENT);
        const ExpertiseRow& e = level_tables().expertise[disease];
        // Emergencies and critical diseases lose full health.
        if ((f.care_flags & CARE_EMERGENCY) || e.critical) {
            change_patient_health(patient, -HEALTH_FULL);
            play_patient_sound(patient, Sound::PATIENT_DIES);
        } else {
            // For example, chance 5 costs HEALTH_FULL - 50. The death sound is checked against the
            // health before the loss.
            const int loss = HEALTH_FULL - 10 * chance;
            if (loss >= f.health)
                play_patient_sound(patient, Sound::PATIENT_DIES);
            change_patient_health(patient, -loss);
        }
        f.step = STEP_GP_OFFICE;
        charge_patient(patient, CHARGE_NEXT_STEP);
    }
    const Thing* s = thing_record(staff);
    // The room comes from the staff member when he is valid staff, otherwise from the patient.
    const uint32_t room_index = s && s->kind == THING_STAFF ? s->room : t.room;
    const Room* r = room_index_ok(static_cast<int>(room_index)) ? room_record(static_cast<int>(room_index)) : nullptr;
    // The return state is set before the leave entry is queued.
    t.return_state = PATIENT_CHOOSE_ROOM;
    queue_and_run(patient, ENTRY_PATIENT_LEAVE_ROOM, r ? room_way_out(*r) : 0);
    // The drug cost is booked as a negative amount against the staff member's owner when there is
    // one.
    const int player = s && s->kind == THING_STAFF ? s->owner : t.owner;
    if (const Rodadezi* payer = rodadezi_record(player))
        book_transaction(MONEY_TREATMENT, -static_cast<int32_t>(payer->diseases[disease].drug_cost),
                         static_cast<uint16_t>(disease), static_cast<uint16_t>(player));
}
