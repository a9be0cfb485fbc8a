/*
 * Runs doctors in a training room. staff_trainee_state seats a doctor who is not a consultant, or
 * else walks him to a random free cell of the room. staff_consultant_state claims the lectern and
 * then runs lectures, projector lessons and skeleton lessons, each of which calls teach_students.
 * teach_students counts the seated students, rolls one skill draw and passes each weaker student a
 * share of the lesson through learn, which can award qualifications. Both handlers clear the
 * seek-work flag, then pass the resignation check and training_room_checks before acting.
 * seek_work moves staff between training rooms using find_training_room for consultants and
 * find_best_work_room for trainees.
 */
#include "game/sim/training.h"

#include <algorithm>

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/sim/level_tables.h"
#include "game/sim/script_entries.h"
#include "game/sim/staff.h"
#include "game/sim/staff_duty.h"
#include "game/world/handyman.h"
#include "game/world/interface_hooks.h"
#include "game/world/map.h"
#include "game/world/rooms.h"
#include "game/world/routing.h"
#include "game/world/scripts.h"
#include "game/world/staff_calls.h"
#include "game/world/things.h"
#include "game/world/treatable_diseases.h"

namespace {

// Each lesson branch draws out of 1000, so 100 means a 10% chance per branch.
constexpr int CHANCE_IN_1000 = 100;
// A student's skill after a lesson stays in this range, so one below 30 jumps to 30.
constexpr int SKILL_LEAST = 30;
constexpr int SKILL_MOST = 1000;
// Every four seated students add one to the lesson's base divisor.
constexpr int STUDENTS_PER_DIVISOR = 4;

// The qualifications training gives, in the order of the training counters
// and of gbv.AbilityThreshold, with the advisor's event for each.
struct Speciality {
    // The array position is also the index into staff.training and gbv.AbilityThreshold.
    uint16_t bit;
    // Sent with ADVISOR_QUALIFIED when the player is local.
    int advisor_event;
};
constexpr Speciality SPECIALITIES[3] = {
    {QUALIFIED_SURGEON, 5},
    {QUALIFIED_PSYCHIATRIST, 6},
    {QUALIFIED_RESEARCHER, 8},
};

bool is_training_room(const Room* r, int player) { return r && r->kind == ROOM_KIND_TRAINING && r->owner == player; }

bool is_consultant(const Thing& t) { return (t.staff.qualifications & QUALIFIED_CONSULTANT) != 0; }

bool is_doctor(const Thing& t) { return t.kind == THING_STAFF && t.sub_kind == STAFF_DOCTOR; }

// A doctor of the room who is not a consultant, seated at a seat that has
// him as its user.
bool seated_student(uint16_t index, const Thing& t)
{
    if (!is_doctor(t) || is_consultant(t))
        return false;
    // The seat must name him as its user, so a doctor still walking to a seat does not count.
    const Thing* seat = thing_record(t.target);
    return seat && (seat->kind == THING_OBJECT || seat->kind == THING_ANIMATED_OBJECT) &&
           seat->sub_kind == OBJECT_TRAINING_SEAT && seat->object.user == index;
}

// The checks the trainee and the consultant share after the resignation
// check: true when he was sent off.
bool training_room_checks(uint16_t staff, Thing& t, bool consultant)
{
    const Room* r = person_room(t);
    // The room is missing, waiting to be cleared or being furnished.
    if (!r || r->awaiting_clear || r->state == ROOM_FURNISHING) {
        staff_leave_room(staff);
        return true;
    }
    if (seek_work_if_flagged(staff))
        return true;
    if (t.staff.staff_flags & STAFF_FLAG_STOP) {
        // STOP is among the low flags, so it is cleared along with them.
        t.staff.staff_flags = static_cast<uint8_t>(t.staff.staff_flags & ~STAFF_FLAGS_LOW);
        staff_leave_room(staff);
        return true;
    }
    if (consultant) {
        // A consultant keeps the room only while staff_post_free allows it.
        if (!staff_post_free(staff)) {
            staff_leave_room(staff);
            return true;
        }
        t.staff.staff_flags = static_cast<uint8_t>(t.staff.staff_flags | STAFF_FLAG_TRAINING);
    }
    // Returns true only when sending to the staff room succeeded; otherwise the handler carries
    // on.
    return ((t.staff.staff_flags & STAFF_FLAG_REST) || staff_tired(t)) && send_staff_to_staff_room(staff);
}

// A student gains what the lesson gives: skill, and progress in each
// speciality of `lacking`, up to the qualification.
void learn(uint16_t student, Thing& s, int q, int value, uint16_t lacking)
{
    const GlobalValues& g = level_tables().gbv;
    // With TrainingRate 10: q 4 gives +2 skill, and q 12 gives 0, which becomes +1.
    const int gain = g.TrainingRate / q;
    s.staff.skill = static_cast<uint16_t>(std::clamp(s.staff.skill + (gain != 0 ? gain : 1), SKILL_LEAST, SKILL_MOST));
    // For example, value 20 and q 4 give 5 points of progress.
    const int progress = std::max(value / q, 1);
    for (int i = 0; i < 3; ++i) {
        const Speciality& sp = SPECIALITIES[i];
        if (!(lacking & sp.bit))
            continue;
        uint8_t& counter = s.staff.training[i];
        // The counter saturates at 255.
        counter = static_cast<uint8_t>(std::min(counter + progress, 255));
        // He qualifies once the counter is strictly above the threshold. One lesson can grant
        // several specialities, each refreshing the treatable diseases and the staff counts.
        if (counter <= g.AbilityThreshold[i] || (s.staff.qualifications & sp.bit))
            continue;
        s.staff.qualifications = static_cast<uint16_t>(s.staff.qualifications | sp.bit);
        // Only the surgeon qualification raises the hospital's surgeon count.
        if (Rodadezi* h = rodadezi_record(s.owner); h && sp.bit == QUALIFIED_SURGEON)
            ++h->surgeons;
        if (is_local_player(s.owner))
            interface_hooks().post_advisor_event(ADVISOR_QUALIFIED, sp.advisor_event);
        update_treatable_diseases(student);
        count_staff_kinds(sp.bit, s.owner);
    }
}

} // namespace

bool seek_work(uint16_t staff)
{
    Thing* t = duty_staff(staff);
    if (!t)
        return false;
    const bool consultant = is_consultant(*t);
    const uint16_t current = static_cast<uint16_t>(t->room);
    // With no room found it returns false and changes nothing.
    const uint16_t room = consultant ? find_training_room(t->owner, current) : find_best_work_room(t->owner, current);
    const Room* r = room != 0 ? room_record(room) : nullptr;
    if (!r)
        return false;
    // His current work is released before he walks out.
    release_staff_work(staff);
    t->room_on_way = room;
    // On arrival he enters the consultant or trainee state; if the walk fails he leaves the room.
    walk_out_and_on(staff, *t,
                    {.entry = ENTRY_INTO_ROOM, .cell = r->door_cell,
                     .after = consultant ? STAFF_CONSULTANT : STAFF_TRAINEE, .on_failure = STAFF_STATE_LEAVE_ROOM,
                     .scripted_at_once = false});
    return true;
}

bool seek_work_if_flagged(uint16_t staff)
{
    Thing* t = duty_staff(staff);
    // If seek_work fails the flag stays set, so a later call tries again.
    if (!t || !(t->staff.staff_flags & STAFF_FLAG_SEEK_WORK) || !seek_work(staff))
        return false;
    t->staff.staff_flags = static_cast<uint8_t>(t->staff.staff_flags & ~STAFF_FLAGS_LOW);
    return true;
}

uint16_t find_training_room(int player, uint16_t current)
{
    for (int i = 1; i < MAX_ROOMS; ++i) {
        const Room* r = room_record(i);
        // Rooms are tried in index order, skipping the current one.
        if (i == current || !is_training_room(r, player))
            continue;
        const bool taught = find_in_room(static_cast<uint16_t>(i), [](uint16_t, const Thing& t) {
                                return is_doctor(t) && is_consultant(t);
                            }) != 0;
        // The first room with no consultant doctor in it is taken.
        if (!taught)
            return static_cast<uint16_t>(i);
    }
    return 0;
}

uint16_t find_best_work_room(int player, uint16_t current)
{
    uint16_t best = 0;
    // Starting this low lets any room with a real score win. The strict > below keeps the first
    // room on ties.
    int best_score = -10000;
    for (int i = 1; i < MAX_ROOMS; ++i) {
        const Room* r = room_record(i);
        if (i == current || !is_training_room(r, player))
            continue;
        int score = 0;
        // Seats add one each; the walk ends at the first record that is not an object.
        for (int o = r->first_object, guard = 0; o > 0 && guard < MAX_THINGS; ++guard) {
            const Thing* object = thing_record(o);
            if (!object || (object->kind != THING_OBJECT && object->kind != THING_ANIMATED_OBJECT))
                break;
            if (object->sub_kind == OBJECT_TRAINING_SEAT)
                ++score;
            o = object->object.next_object;
        }
        // Each doctor who is not a consultant takes one off, so 6 seats and 4 students score 2.
        find_in_room(static_cast<uint16_t>(i), [&score](uint16_t, const Thing& t) {
            if (is_doctor(t) && !is_consultant(t))
                --score;
            return false;
        });
        if (score > best_score) {
            best_score = score;
            best = static_cast<uint16_t>(i);
        }
    }
    return best;
}

void teach_students(uint16_t consultant, int lesson)
{
    const Thing* c = duty_staff(consultant);
    // The lesson must index gbv.TrainingValue.
    if (!c || lesson < 0 || lesson > LESSON_SKELETON)
        return;
    // A consultant without skill has nothing to pass on (and the draw would
    // divide by 0).
    if (c->staff.skill == 0)
        return;
    const int value = level_tables().gbv.TrainingValue[lesson];
    // The draw is rolled once for the whole lesson. Only students below it learn, so a student at
    // or above the consultant's skill never does.
    const int draw = static_cast<int>(game_random() % c->staff.skill);
    const uint16_t room = static_cast<uint16_t>(c->room);
    int students = 0;
    find_in_room(room, [&students](uint16_t index, const Thing& t) {
        if (seated_student(index, t))
            ++students;
        return false;
    });
    // 0 to 3 students give 1, and 4 to 7 give 2.
    const int d = students / STUDENTS_PER_DIVISOR + 1;
    int k = 1;
    const uint16_t specialities =
        c->staff.qualifications & (QUALIFIED_SURGEON | QUALIFIED_PSYCHIATRIST | QUALIFIED_RESEARCHER);
    find_in_room(room, [&](uint16_t index, Thing& t) {
        if (!seated_student(index, t))
            return false;
        const uint16_t lacking = static_cast<uint16_t>(specialities & ~t.staff.qualifications);
        // k grows in visiting order for each student lacking a speciality. With five such students
        // and d = 2, the divisors are 4, 6, 8, 10 and 12.
        if (lacking != 0)
            ++k;
        if (t.staff.skill < draw)
            learn(index, t, d * k, value, lacking);
        return false;
    });
}

void staff_trainee_state(uint16_t staff)
{
    Thing* t = duty_staff(staff);
    if (!t)
        return;
    t->staff.staff_flags = static_cast<uint8_t>(t->staff.staff_flags & ~STAFF_FLAG_SEEK_WORK);
    if (is_consultant(*t)) {
        // A consultant is switched to his own state directly, without a script entry.
        t->state = STAFF_CONSULTANT;
        return;
    }
    if (check_staff_resignation(staff))
        return;
    // TRAINING is set before the checks, which may send him off.
    t->staff.staff_flags = static_cast<uint8_t>(t->staff.staff_flags | STAFF_FLAG_TRAINING);
    if (training_room_checks(staff, *t, false))
        return;
    if (t->last_entry == ENTRY_STUDENT_SIT)
        return; // seated already
    if (object_near_person(staff, OBJECT_TRAINING_SEAT, NEAR_FREE) != 0) {
        run_duty_entry(staff, ENTRY_STUDENT_SIT, 0, STAFF_TRAINEE, STAFF_TRAINEE);
        return;
    }
    const Room* r = person_room(*t);
    if (!r || r->width == 0 || r->height == 0)
        return;
    // No free seat is near, so he picks a random cell of the room's rectangle. The walk starts
    // only if that cell is empty, is not his own and can be reached; otherwise nothing happens on
    // this call.
    const int x = cell_column(r->top_left_cell) + static_cast<int>(game_random() % r->width);
    const int y = cell_row(r->top_left_cell) + static_cast<int>(game_random() % r->height);
    const MapCell* c = on_map(x, y) ? map_cell(cell_index(x, y)) : nullptr;
    if (c && c->first_thing <= 0 && cell_index(x, y) != thing_cell(*t) && can_walk_to(staff, cell_index(x, y)))
        run_duty_entry(staff, ENTRY_WALK, cell_index(x, y), STAFF_TRAINEE, STAFF_TRAINEE);
}

void staff_consultant_state(uint16_t staff)
{
    Thing* t = duty_staff(staff);
    if (!t)
        return;
    t->staff.staff_flags = static_cast<uint8_t>(t->staff.staff_flags & ~STAFF_FLAG_SEEK_WORK);
    if (check_staff_resignation(staff) || training_room_checks(staff, *t, true))
        return;
    Thing* lectern = thing_record(object_near_person(staff, OBJECT_LECTERN, NEAR_ANY));
    if (!lectern)
        return;
    // The first call claims the lectern and prepares. Later calls find it busy and go on to the
    // lessons.
    if (!lectern->object.busy) {
        lectern->object.busy = 1;
        run_duty_entry(staff, ENTRY_CONSULTANT_PREPARE, 0, STAFF_CONSULTANT, STAFF_CONSULTANT);
        return;
    }
    // The projector gets its own draw only when the skeleton branch was not taken.
    if (static_cast<int>(game_random() % 1000) < CHANCE_IN_1000 &&
        object_near_person(staff, OBJECT_SKELETON, NEAR_FREE) != 0) {
        teach_students(staff, LESSON_SKELETON);
        run_duty_entry(staff, ENTRY_STAFF_SKELETON, 0, STAFF_CONSULTANT, STAFF_CONSULTANT);
    } else if (static_cast<int>(game_random() % 1000) < CHANCE_IN_1000 &&
               object_near_person(staff, OBJECT_PROJECTOR, NEAR_FREE) != 0) {
        teach_students(staff, LESSON_PROJECTOR);
        run_duty_entry(staff, ENTRY_CONSULTANT_PROJECTOR, 0, STAFF_CONSULTANT, STAFF_CONSULTANT);
    } else if (t->last_entry == ENTRY_CONSULTANT_LECTURE || t->last_entry == ENTRY_CONSULTANT_LESSON) {
        teach_students(staff, LESSON_LECTURE);
        drop_script_entries(*t);
        run_duty_entry(staff, ENTRY_CONSULTANT_LESSON, 0, STAFF_CONSULTANT, STAFF_CONSULTANT);
    } else {
        // If the lecture entry fails he leaves the room.
        run_duty_entry(staff, ENTRY_CONSULTANT_LECTURE, 0, STAFF_CONSULTANT, STAFF_STATE_LEAVE_ROOM);
    }
}
