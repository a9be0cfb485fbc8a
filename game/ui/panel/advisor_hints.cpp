// The advisor's hint table and the condition of each code. Every product
// that can pass 32 bits is taken in 64; a step whose divisor is 0 (a goal
// or gbv.LeaveMax of 0) is skipped.
#include <cstdlib>

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/sim/census.h"
#include "game/sim/disasters.h"
#include "game/sim/disease_needs.h"
#include "game/sim/level_tables.h"
#include "game/sim/sim_state.h"
#include "game/ui/panel/advisor.h"
#include "game/ui/text_format.h"
#include "game/ui/ui_hooks.h"
#include "game/world/objects.h"
#include "game/world/rooms.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "game/world/staff_calls.h"

namespace {

// The row index is the hint's place in the table; code picks the branch of evaluate. Code 12
// appears in both row 19 and row 32, so both rows test the way-blocked queue. Rows 14 and 15 are
// the two that rearm_monthly_hints names. Rows 17 and 18, the request words, stay for 130 ticks.
constexpr AdvisorHint HINTS[ADVISOR_ROWS + 1] = {
    {0, 0, 0},      {106, 250, 0},  {28, 250, 30},  {135, 250, 30}, {141, 250, 30}, {138, 250, 30}, {139, 250, 30},
    {140, 250, 30}, {21, 250, 0},   {77, 250, 0},   {72, 250, 20},  {94, 250, 20},  {120, 250, 20}, {3, 250, 20},
    {111, 250, 30}, {114, 250, 30}, {117, 250, 20}, {4, 130, 0},    {5, 130, 0},    {12, 250, 0},   {89, 250, 20},
    {123, 250, 0},  {6, 250, 20},   {99, 250, 20},  {7, 250, 20},   {8, 250, 20},   {9, 250, 20},   {10, 250, 20},
    {20, 250, 20},  {118, 250, 20}, {119, 250, 20}, {11, 250, 20},  {12, 250, 20},  {13, 250, 20},  {14, 250, 20},
    {15, 250, 20},  {16, 250, 20},  {17, 250, 20},  {18, 250, 20},  {19, 250, 20},  {134, 250, 0},  {122, 250, 0},
    {121, 350, 0},  {68, 250, 0},   {137, 350, 0},  {22, 350, 0},   {23, 250, 0},   {24, 250, 0},   {25, 250, 0},
    {26, 250, 0},   {27, 250, 0},   {69, 250, 20},  {70, 250, 20},  {136, 250, 20}, {65, 250, 20},  {66, 250, 20},
    {67, 250, 20},  {100, 250, 20}, {101, 250, 20}, {75, 250, 20},  {92, 250, 20},  {90, 250, 15},  {91, 250, 20},
    {74, 250, 20},  {73, 250, 20},  {102, 150, 20}, {84, 350, 20},  {103, 150, 20}, {85, 150, 20},  {86, 150, 20},
    {80, 100, 20},  {83, 350, 20},  {79, 150, 20},  {87, 100, 20},  {78, 350, 20},  {93, 100, 20},  {71, 75, 20},
    {82, 75, 20},   {76, 100, 20},  {81, 100, 20},  {105, 100, 30}, {104, 100, 30}, {110, 75, 20},  {107, 250, 30},
};

// Language sections.
constexpr int OWN = 10;
// Message indices below refer to these sections of the language text. FIRST_FORM holds wordings
// given once, after first_time() claims its one-shot byte.
constexpr int ALTERNATIVE = 27;
constexpr int FIRST_FORM = 61;
constexpr int DIRECT = 20;
constexpr int DIRECT_2 = 21;
constexpr int OBJECT_NAMES = 1;
constexpr int CONDITION_NAMES = 3;
constexpr int RESEARCH_NAMES = 16;
constexpr int INTERFACE = 31;
constexpr int VISITOR_NAMES = 40;
constexpr int ROOM_NAMES = 52;

// The one-shot bytes of the player's details, by what they remember.
enum OneShot : uint8_t {
    // Indexes into the bytes from advisor_one_shots, all below ADVISOR_ONE_SHOTS. A byte set to 1
    // stays set, so its first-time wording is not given again while those bytes are kept.
    SHOT_MACHINES = 0,
    SHOT_VISITOR,
    SHOT_DRINKS,
    SHOT_WARMTH,
    SHOT_RADIATOR,
    SHOT_RADIATOR_AGAIN,
    SHOT_HELICOPTER,
    SHOT_CLAIM,
    SHOT_PSYCHIATRIST,
    SHOT_RESEARCHER,
    SHOT_SURGEON,
    SHOT_POACHED,
    SHOT_QUAKE,
    SHOT_QUESTION,
    SHOT_COVER_UP,
    SHOT_RATS,
    SHOT_RESEARCH_ROOM,
    SHOT_EPIDEMIC,
};

constexpr int STAFF_NURSE = 0;
constexpr int STAFF_DOCTOR = 1;
constexpr int STAFF_HANDYMAN = 2;
constexpr int STAFF_RECEPTIONIST = 3;
// Bits tested against disease_needs().staff_mask after check_disease_needs has filled it.
constexpr uint16_t QUALIFIED_NURSE = 0x04;
constexpr uint16_t QUALIFIED_SURGEON = 0x20;
constexpr uint16_t QUALIFIED_PSYCHIATRIST = 0x40;
constexpr int OBJECT_DRINKS = 7;
constexpr int OBJECT_TOILET = 51;
// Series indices for graph(). NEWEST is the column whose value graph() reads.
constexpr int PATIENTS_SERIES = 4;
constexpr int CURES_SERIES = 6;
constexpr int NEWEST = 11;
// Quakes weaker than this end without a message from code 77.
constexpr int QUAKE_SAID = 8;

// What a condition's evaluation reads, gathered once.
struct View {
    AdvisorState& a;
    Rodadezi& h;
    const CensusStats& c;
    const LevelTables& t;
    int player;
    int row;
    int n;
    bool present;
    bool open;
    int month;

    int staff(int kind) const { return h.staff_per_kind[kind]; }
    int handymen() const { return staff(STAFF_HANDYMAN); }
    // The row has not yet been shown this level.
    bool once() const { return a.rows[row].shown == 0; }
    // Claims the byte as it answers. With no bytes, an out-of-range index or a byte already set,
    // it gives false and changes nothing.
    bool first_time(int shot) const
    {
        uint8_t* bytes = ui_hooks().advisor_one_shots();
        if (!bytes || shot < 0 || shot >= ADVISOR_ONE_SHOTS || bytes[shot])
            return false;
        bytes[shot] = 1;
        return true;
    }
    // A nonzero list head means the player has at least one room, or object, of that kind.
    bool has_room(int kind) const { return list_head(player, LIST_FIRST_ROOM + kind) != 0; }
    bool has_object(int kind) const { return list_head(player, LIST_FIRST_OBJECT + kind) != 0; }
    bool bit(uint32_t b) const { return (a.saved_flags & b) != 0; }
    void clear(uint32_t b) const { a.saved_flags &= ~b; }
    // The goal of the win or lose row of the criterion; false without one.
    bool goal(int criterion, bool win, int32_t& value) const
    {
        const int r = find_criteria_row(criterion, win);
        if (r == 0)
            return false;
        value = (win ? t.win_criteria : t.lose_criteria)[r].Value;
        return true;
    }
    // The value in the NEWEST column of the series, or 0 when there is no control block.
    int32_t graph(int series) const
    {
        const ControlBlock* cb = control_block();
        return cb ? cb->graphs[series][0][NEWEST] : 0;
    }
};

// A missing string is formatted as an empty one.
const char* text(int section, int index)
{
    const char* s = ui_hooks().language_text(section, index);
    return s ? s : "";
}

// The message written into the advisor text, with its arguments.
bool say(const View& v, int section, int index, std::span<const FormatArg> args = {})
{
    format_text(v.a.text, sizeof v.a.text, text(section, index), args);
    return true;
}
bool say_number(const View& v, int section, int index, int64_t value)
{
    const FormatArg args[] = {FormatArg::number(static_cast<int32_t>(value))};
    return say(v, section, index, args);
}
bool say_text(const View& v, int section, int index, const char* s)
{
    const FormatArg args[] = {FormatArg::string(s)};
    return say(v, section, index, args);
}

// Slot 0 is nonzero exactly when the queue has an entry, because popping moves the rest forward
// and 0 marks an empty slot.
bool queue_has(const View& v, int queue) { return v.a.queues[queue][0] != 0; }
int queue_front(const View& v, int queue) { return v.a.queues[queue][0]; }

// Code 4: a direct message of section 20.
bool direct_message(const View& v)
{
    const int w = v.a.pending_message;
    if (w == 0)
        return false;
    v.a.pending_message = 0;
    if (w == 2) {
        format_text(v.a.text, sizeof v.a.text, text(DIRECT, 2), {});
        for (int p = 0; p < MAX_PLAYERS; ++p) {
            if (!v.a.hospital_named[p])
                continue;
            v.a.hospital_named[p] = 0;
            const Rodadezi* o = rodadezi_record(p);
            if (!o)
                continue;
            // The stored name need not be terminated, so it is copied into a zeroed buffer one
            // byte longer.
            char name[sizeof o->name + 1] = {};
            for (size_t i = 0; i < sizeof o->name && o->name[i]; ++i)
                name[i] = o->name[i];
            // The advisor text is both an argument and the result, so the joined text goes through
            // a second buffer.
            char joined[ADVISOR_TEXT_SIZE];
            const FormatArg args[] = {FormatArg::string(v.a.text), FormatArg::string(name)};
            format_text(joined, sizeof joined, "%s %s", args);
            format_text(v.a.text, sizeof v.a.text, joined, {});
        }
        return true;
    }
    if (w == 8) {
        if (v.first_time(SHOT_VISITOR))
            return say(v, FIRST_FORM, 8);
        return say_text(v, DIRECT, 8, text(VISITOR_NAMES, v.h.visitor_kind));
    }
    return say(v, DIRECT, w);
}

bool machine_wear(const View& v)
{
    if (v.c.machines == 0 || !v.present)
        return false;
    const uint64_t w = v.c.machine_wear;
    if (w * 20 > 4864)
        return v.handymen() > 0 ? say(v, OWN, 3) : say(v, ALTERNATIVE, 33);
    if (w * 5 > 1024)
        return say(v, ALTERNATIVE, 31);
    if (w * 5 > 768)
        return v.handymen() > 0 ? say(v, ALTERNATIVE, 32) : say(v, ALTERNATIVE, 34);
    if (w * 2 > 256) {
        if (v.first_time(SHOT_MACHINES))
            return say(v, FIRST_FORM, 10);
        if (v.handymen() > 0)
            return say(v, ALTERNATIVE, 35);
    }
    return false;
}

// Codes 7 and 100: the second (doctors) or first (nurses) patient count.
bool long_visits(const View& v, int copy, int idle_kind, int code)
{
    const int leave = v.t.gbv.LeaveMax;
    const uint32_t count = v.c.patient_count_copies[copy];
    if (v.n <= 3 || !v.present || count == 0 || v.c.without_work[idle_kind] != 0)
        return false;
    if (static_cast<int64_t>(v.c.visit_time_copies[copy]) * 256 / count > static_cast<int64_t>(leave) * 128)
        return say(v, OWN, code);
    return false;
}

// A loan smaller than a third of the balance is spoken of first. Otherwise, with win criterion 2
// and the hospital open, it says either that net worth passed the goal or, when net worth is
// within a tenth below it, how much is left. With goal 50000 and net 46000 it says 4000.
bool money_goals(const View& v)
{
    const int64_t balance = v.h.balance;
    const int64_t loan = v.h.loan;
    if (loan != 0 && loan * 3 < balance)
        return say(v, ALTERNATIVE, 56);
    int32_t goal = 0;
    if (!v.goal(2, true, goal) || !v.open)
        return false;
    const int64_t net = balance - loan;
    if (net > goal && v.bit(ADVISOR_FLAG_LOW_BALANCE))
        return say_number(v, ALTERNATIVE, 55, goal);
    if (goal - std::llabs(goal) / 10 < net && net < goal && v.bit(ADVISOR_FLAG_LOW_BALANCE))
        return say_number(v, OWN, 20, goal - net);
    return false;
}

// With lose criterion 2, the gap from the lose goal to the balance is split into four bands of a
// tenth of the goal's size. With the goal at -20000, a balance of -17000 lies below -16000, giving
// ALTERNATIVE 29 and 3000. There is no message once net worth reaches the win goal.
bool low_balance(const View& v)
{
    int32_t lose = 0;
    int32_t win = 0;
    const int64_t balance = v.h.balance;
    const int64_t net = balance - v.h.loan;
    if (v.goal(2, false, lose) && v.open) {
        if (!v.goal(2, true, win) || win <= net)
            return false;
        for (int i = 0; i < 4; ++i) {
            const int64_t upper = lose + std::llabs(lose) * (i + 1) / 10;
            if (lose < balance && balance < upper)
                return say_number(v, ALTERNATIVE, 28 + i, balance - lose);
        }
        return false;
    }
    // Signed: a balance below zero is low.
    if (balance <= v.t.start_cash / 10) {
        if (v.h.loan == 0)
            return say(v, OWN, 72);
        if (v.h.loan < v.h.rating)
            return say(v, ALTERNATIVE, 15);
    }
    return false;
}

// Average patient warmth above 80 is hot and below 20 cold; from 20 to 80 nothing is said and no
// sound plays. The radiator wording goes first to SHOT_RADIATOR, then, once that byte is set, to
// SHOT_RADIATOR_AGAIN, and after that the alternative wording is used.
bool warmth(const View& v)
{
    if (v.n <= 10 || !v.present)
        return false;
    const int t = v.c.patient_warmth / v.n;
    bool said = false;
    Sound sound{};
    if (t > 120) {
        said = say(v, ALTERNATIVE, 52);
        sound = Sound::FANFARE;
    } else if (t > 80) {
        said = v.first_time(SHOT_WARMTH) ? say(v, FIRST_FORM, 14) : say(v, OWN, 17);
        sound = Sound::FANFARE;
    } else if (t < 10) {
        said = say(v, ALTERNATIVE, 53);
        sound = Sound::TOO_COLD;
    } else if (t < 20) {
        uint8_t* shots = ui_hooks().advisor_one_shots();
        if (v.h.radiators_bought == 0 && v.first_time(SHOT_RADIATOR))
            said = say(v, FIRST_FORM, 12);
        else if (v.h.radiators_bought == 0 && shots && shots[SHOT_RADIATOR] && v.first_time(SHOT_RADIATOR_AGAIN))
            said = say(v, FIRST_FORM, 13);
        else
            said = say(v, ALTERNATIVE, 13);
        sound = Sound::TOO_COLD;
    }
    if (said)
        sound_hooks().play_world_sound(sound);
    return said;
}

// Code 66 tests reputation against win criterion 1 after month 5: passed, within 10 percent, or
// otherwise the signed shortfall. With goal 600 and reputation 560, 40×100/600 = 6, giving
// ALTERNATIVE 60. Code 67 does the same for hospital value against criterion 6 after month 6.
bool criterion_goal_progress(const View& v, int code)
{
    int32_t goal = 0;
    if (code == 66) {
        if (!v.goal(1, true, goal) || !v.open || v.month <= 5)
            return false;
        const int64_t rep = v.h.reputation;
        if (rep > goal)
            return say_number(v, ALTERNATIVE, 59, goal);
        if (goal != 0 && (goal - rep) * 100 / goal < 10)
            return say_number(v, ALTERNATIVE, 60, goal);
        return say_number(v, OWN, 66, rep - goal);
    }
    if (!v.goal(6, true, goal) || !v.open || v.month <= 6)
        return false;
    const int64_t value = v.h.hospital_value;
    if (value > goal)
        return say_number(v, ALTERNATIVE, 61, goal);
    if (goal != 0 && (goal - value) * 100 / goal < 10)
        return say_number(v, ALTERNATIVE, 62, goal - value);
    if (value < goal)
        return say_number(v, OWN, 67, goal);
    return false;
}

// Codes 78 to 87, 102, 103: a finished room whose disease still lacks.
bool room_needs(const View& v, int code)
{
    const DiseaseNeeds& d = disease_needs();
    const int last = v.a.last_room;
    auto done = [&](int section, int index, int next_room) {
        v.a.last_room = static_cast<uint8_t>(next_room);
        return say(v, section, index);
    };
    switch (code) {
    case 78:
        check_disease_needs(4, v.player);
        if ((d.staff_mask & QUALIFIED_PSYCHIATRIST) && d.missing_room_kind != 8 && last == 8)
            return v.first_time(SHOT_PSYCHIATRIST) ? done(FIRST_FORM, 4, 0) : done(OWN, 78, 0);
        return false;
    case 79:
        check_disease_needs(5, v.player);
        if ((d.staff_mask & QUALIFIED_NURSE) && d.missing_room_kind != 11 && last == 11)
            return done(OWN, 79, 0);
        return false;
    case 84:
    case 85:
    case 102:
    case 103: {
        check_disease_needs(19, v.player);
        // Codes 84 and 102 need exactly two surgeons missing, 85 and 103 exactly one; 102 and 103
        // also need no ward.
        const int needed = code == 84 || code == 102 ? 2 : 1;
        const bool ward = code == 102 || code == 103;
        if (!(d.staff_mask & QUALIFIED_SURGEON) || d.missing_room_kind == 10 || d.surgeons_missing != needed ||
            last != 10 || (ward && !d.no_ward))
            return false;
        if (code == 84 || code == 102)
            return v.first_time(SHOT_SURGEON) ? done(FIRST_FORM, 3, 1) : done(OWN, code, 1);
        return done(OWN, code, 1);
    }
    case 86:
        check_disease_needs(19, v.player);
        if (d.staff_mask == 0 && d.missing_room_kind != 10 && d.no_ward && last == 10)
            return done(OWN, 86, 0);
        return false;
    case 87:
        check_disease_needs(19, v.player);
        if (!d.no_ward && d.no_nurse && last == 9)
            return done(OWN, 87, 0);
        return false;
    default:
        return false;
    }
}

// The pending record is consumed even when nothing is said. Doctors in rooms 8, 28 and 10 get
// their own messages, while room 29 stays silent. Other rooms name the room in one of two wordings
// picked from the presentation stream.
bool staff_dropped(const View& v)
{
    AdvisorState& a = v.a;
    if (!a.staff_drop_pending)
        return false;
    a.staff_drop_pending = 0;
    const int room = a.staff_drop_room;
    const char* name = text(ROOM_NAMES, room);
    switch (a.staff_drop_kind) {
    case STAFF_DOCTOR:
        if (room == 8)
            return say(v, OWN, 125);
        if (room == 28)
            return say(v, OWN, 123);
        if (room == 10)
            return say(v, OWN, 124);
        if (room == 29)
            return false;
        return say_text(v, OWN, 126 + secondary_random() % 2, name);
    case STAFF_NURSE:
        if (room == 29)
            return false;
        return say_text(v, OWN, 128 + secondary_random() % 2, name);
    case STAFF_RECEPTIONIST:
        return say(v, OWN, 130);
    default:
        return false;
    }
}

// The bands of codes 111 and 114 on x.
int progress_band(int64_t x)
{
    if (25 < x && x < 50)
        return 2;
    if (5 < x && x < 25)
        return 1;
    if (0 < x && x < 5)
        return 0;
    return -1;
}

// Queue events, request bits and pending records are consumed inside the branches, often before it
// is known whether anything will be said.
bool evaluate(const View& v, int code)
{
    AdvisorState& a = v.a;
    const CensusStats& c = v.c;
    const GlobalValues& g = v.t.gbv;
    const int level = v.h.level;
    switch (code) {
    case 3:
        return machine_wear(v);
    case 4:
        return direct_message(v);
    case 5:
        return a.second_message != 0 && say(v, DIRECT_2, a.second_message);
    case 7:
        return long_visits(v, 1, STAFF_DOCTOR, 7);
    case 8:
        // Needs at least six doctors with more than a third of them idle. For example, 9 doctors
        // with 4 idle holds, because 4 is greater than 3.
        return v.staff(STAFF_DOCTOR) >= 6 && c.without_work[STAFF_DOCTOR] > v.staff(STAFF_DOCTOR) / 3 && v.present &&
               say(v, OWN, 8);
    case 9:
        // After month 4, once per level, when the newest patients graph value is zero.
        return v.month > 4 && v.open && v.once() && v.graph(PATIENTS_SERIES) == 0 && say(v, OWN, 9);
    case 10:
        return v.month > 4 && v.open && v.once() && v.graph(CURES_SERIES) == 0 && v.graph(PATIENTS_SERIES) > 0 &&
               v.h.patients > a.patients_left && say(v, OWN, 10);
    // The average visit must exceed half of LeaveMax. d then scales the gap between total waiting
    // and visit time by LeaveMax. A gap under a tenth of LeaveMax gives OWN 11; with LeaveMax 100
    // and a gap of 5, d is 12 and 120 < 256.
    case 11: {
        if (v.n <= 5 || !v.present || g.LeaveMax == 0)
            return false;
        if (static_cast<int64_t>(c.visit_time) * 256 / v.n <= static_cast<int64_t>(g.LeaveMax) * 128)
            return false;
        const int64_t d = (static_cast<int64_t>(c.waiting_time) - c.visit_time) * 256 / g.LeaveMax;
        return d * 10 < 256 ? say(v, OWN, 11) : say(v, ALTERNATIVE, 50);
    }
    case 12:
        if (!queue_has(v, ADVISOR_WAY_BLOCKED))
            return false;
        pop_advisor_event(ADVISOR_WAY_BLOCKED);
        return say(v, OWN, 12);
    // Thresholds of 8 and 4 infections. The epidemic bit is left set here.
    case 13:
        if (!v.bit(ADVISOR_FLAG_EPIDEMIC))
            return false;
        if (a.infections >= 8)
            return say(v, ALTERNATIVE, 2);
        return a.infections >= 4 && say(v, ALTERNATIVE, 1);
    // Walk-outs come first and their count is reset once spoken. Otherwise average happiness,
    // scaled by 1024, is compared with VeryUnhappy and then Unhappy.
    case 14: {
        if (v.n <= 5 || !v.present)
            return false;
        const int64_t h = static_cast<int64_t>(c.patient_happiness) * 1024 / v.n;
        if (a.patients_left > 1) {
            a.patients_left = 0;
            return say(v, ALTERNATIVE, 7);
        }
        if (a.patients_left == 1) {
            a.patients_left = 0;
            return say(v, ALTERNATIVE, 49);
        }
        if (h < static_cast<int64_t>(g.VeryUnhappy) * 1024)
            return say(v, ALTERNATIVE, 6);
        return h < static_cast<int64_t>(g.Unhappy) * 1024 && say(v, OWN, 14);
    }
    case 15: {
        if (v.n <= 5 || !v.present)
            return false;
        const int r = c.patient_refreshment / v.n;
        const bool drinks = v.has_object(OBJECT_DRINKS);
        if (r < 10)
            return drinks ? say(v, ALTERNATIVE, 51) : say(v, OWN, 5);
        if (r < 30) {
            if (v.first_time(SHOT_DRINKS))
                return say(v, FIRST_FORM, 15);
            return drinks ? say(v, ALTERNATIVE, 4) : say(v, OWN, 15);
        }
        return false;
    }
    case 17:
        return warmth(v);
    case 18: {
        const int staff = v.h.staff_employed;
        if (staff <= 10 || !v.present)
            return false;
        const int s = c.staff_warmth / staff;
        if (s > 80) {
            sound_hooks().play_world_sound(Sound::FANFARE);
            return say(v, OWN, 18);
        }
        if (s < 20) {
            sound_hooks().play_world_sound(Sound::TOO_COLD);
            return say(v, ALTERNATIVE, 54);
        }
        return false;
    }
    // The last test holds above three quarters of BowelFull when there is no toilet. With
    // BowelFull 80, an average above 60 holds.
    case 19: {
        if (v.n <= 10 || !v.present)
            return false;
        const int b = c.patient_bowel / v.n;
        const bool toilet = v.has_object(OBJECT_TOILET);
        if (b > g.BowelOverflows)
            return say(v, ALTERNATIVE, toilet ? 12 : 38);
        if (b > g.BowelFull)
            return say(v, ALTERNATIVE, toilet ? 11 : 10);
        return b * 4 > g.BowelFull * 3 && !toilet && say(v, OWN, 19);
    }
    case 20:
        return money_goals(v);
    case 21:
        if (!a.helicopter_landed)
            return false;
        a.helicopter_landed = 0;
        return v.first_time(SHOT_HELICOPTER) ? say(v, FIRST_FORM, 16) : say(v, OWN, 21);
    case 22:
    case 137: {
        const int queue = code == 22 ? ADVISOR_PROMOTED_DOCTOR : ADVISOR_PROMOTED_CONSULTANT;
        if (!queue_has(v, queue))
            return false;
        pop_advisor_event(queue);
        return say(v, OWN, code);
    }
    // Maps each code to its event queue and the language section that names the queued value.
    case 23:
    case 26:
    case 27:
    case 24:
    case 25:
    case 121: {
        int queue = ADVISOR_OBJECT_RESEARCHED;
        int section = OBJECT_NAMES;
        if (code == 24 || code == 25) {
            queue = code == 24 ? ADVISOR_DRUG_FOUND : ADVISOR_DRUG_IMPROVED;
            section = CONDITION_NAMES;
        } else if (code == 26 || code == 27) {
            queue = code == 26 ? ADVISOR_MACHINE_IMPROVED : ADVISOR_OBJECT_AVAILABLE;
        } else if (code == 121) {
            queue = ADVISOR_RESEARCH_DONE;
            section = RESEARCH_NAMES;
        }
        if (!queue_has(v, queue))
            return false;
        const int value = queue_front(v, queue);
        pop_advisor_event(queue);
        return say_text(v, OWN, code, text(section, value));
    }
    case 28:
        if (!v.bit(ADVISOR_FLAG_PAY_CLAIM) || !v.first_time(SHOT_CLAIM))
            return false;
        v.clear(ADVISOR_FLAG_PAY_CLAIM);
        return say(v, OWN, 28);
    // m is the margin, in percentage points, between the lose goal and the death rate. With goal
    // 20, 200 patients and 30 deaths, m is 5, giving ALTERNATIVE 58. With 10 deaths, m is 15, and
    // it says 200×20/100−10 = 30 deaths remain.
    case 65: {
        int32_t goal = 0;
        if (!v.goal(5, false, goal) || !v.open || v.h.patients == 0 || !v.bit(ADVISOR_FLAG_DEATH))
            return false;
        v.clear(ADVISOR_FLAG_DEATH);
        const int64_t m = goal - static_cast<int64_t>(v.h.deaths) * 100 / v.h.patients;
        if (m < 10)
            return say(v, ALTERNATIVE, 58);
        if (m < 25)
            return say_number(v, OWN, 65, static_cast<int64_t>(v.h.patients) * goal / 100 - v.h.deaths);
        return false;
    }
    case 66:
    case 67:
        return criterion_goal_progress(v, code);
    // Queue values 5, 6 and 8 name an interface string; any other value is popped without a
    // message.
    case 68: {
        if (!queue_has(v, ADVISOR_QUALIFIED))
            return false;
        const int value = queue_front(v, ADVISOR_QUALIFIED);
        pop_advisor_event(ADVISOR_QUALIFIED);
        const int which = value == 5 ? 63 : value == 6 ? 64 : value == 8 ? 65 : 0;
        return which != 0 && say_text(v, OWN, 68, text(INTERFACE, which));
    }
    case 69:
        return v.once() && v.h.litter_level > 0 && v.handymen() == 0 && say(v, OWN, 69);
    // Litter is scaled per 16384 owned cells. With 100 cells and litter 10, the scaled value is
    // 1638, above 1536, so the litter sound plays.
    case 70: {
        if (v.h.owned_cells == 0 || !v.present)
            return false;
        const int64_t l = static_cast<int64_t>(v.h.litter_level) * 16384 / v.h.owned_cells;
        if (l > 1536) {
            sound_hooks().play_world_sound(Sound::LITTER);
            return say(v, ALTERNATIVE, v.handymen() > 0 ? 18 : 17);
        }
        if (l > 768)
            return say(v, ALTERNATIVE, 16);
        if (l > 256) {
            if (v.handymen() > 1)
                return say(v, OWN, 70);
            if (v.handymen() == 0)
                return say(v, ALTERNATIVE, 19);
        }
        return false;
    }
    case 71:
        return v.once() && v.h.deaths == 1 && say(v, OWN, 71);
    case 72:
        return low_balance(v);
    case 73:
        return v.h.staff_employed > level + 5 && !v.has_room(25) && say(v, OWN, 73);
    // p counts plants per 16384 cells, and q is the average wait in 64ths of LeaveMax, so q > 48
    // means waits above three quarters of it. Long waits are tested first, then deep unhappiness;
    // otherwise it praises plant cover of 1024 to 2048 per 16384 cells.
    case 74: {
        if (v.n <= 8 || v.h.owned_cells == 0 || !v.present || g.LeaveMax == 0)
            return false;
        const int64_t p = static_cast<int64_t>(object_state().local_plants) * 16384 / v.h.owned_cells;
        const int64_t q = static_cast<int64_t>(c.waiting_time) * 64 / (static_cast<int64_t>(v.n) * g.LeaveMax);
        const int64_t h = static_cast<int64_t>(c.patient_happiness) * 1024 / v.n;
        if (q > 48) {
            if (p < 256)
                return say(v, ALTERNATIVE, 20);
            return p < 512 && say(v, ALTERNATIVE, 21);
        }
        if (h < static_cast<int64_t>(g.VeryUnhappy) * 1024) {
            if (p < 256)
                return say(v, ALTERNATIVE, 22);
            return p < 512 && say(v, ALTERNATIVE, 23);
        }
        return 1024 <= p && p <= 2048 && say(v, OWN, 74);
    }
    // Shortage per patient, scaled by 1024. It is positive when patients found no bench and
    // negative as patients sit, each seating counting -5. Above 1024, the shortage exceeds one per
    // patient.
    case 75: {
        if (v.n <= 5 || !v.present)
            return false;
        const int64_t s = static_cast<int64_t>(a.bench_shortage) * 1024 / v.n;
        const int benches = object_state().local_benches;
        if (s > 4096)
            return say(v, ALTERNATIVE, 27);
        if (s > 1024)
            return say(v, ALTERNATIVE, 24);
        if (benches > level + 8 && s < -5120)
            return say(v, ALTERNATIVE, 26);
        if (benches > 8 && s < -1024)
            return say(v, ALTERNATIVE, 25);
        return benches > 4 && say(v, OWN, 75);
    }
    // More than four deaths or cures, the matching bit set, and a one-in-four draw. The bit is
    // cleared only when the draw succeeds, so later frames try again.
    case 76:
    case 81: {
        const bool deaths = code == 76;
        const int count = deaths ? v.h.deaths : v.h.cures;
        const uint32_t flag = deaths ? ADVISOR_FLAG_DEATH : ADVISOR_FLAG_CURE;
        if (count <= 4 || !v.bit(flag) || secondary_random() % 4 != 0)
            return false;
        v.clear(flag);
        if (secondary_random() % 2 == 0)
            return say_number(v, OWN, code, count);
        return say_number(v, ALTERNATIVE, deaths ? 37 : 36, count);
    }
    case 77: {
        // Each quake that ended, once; a light one that ended before the
        // strong shaking passes unspoken.
        if (!v.bit(ADVISOR_FLAG_QUAKE))
            return false;
        v.clear(ADVISOR_FLAG_QUAKE);
        const int strength = sim_state().last_quake_strength;
        return strength >= QUAKE_SAID && say_number(v, OWN, 77, strength / 2);
    }
    case 78:
    case 79:
    case 84:
    case 85:
    case 86:
    case 87:
    case 102:
    case 103:
        return room_needs(v, code);
    // A finished consultant room (kind 22) or research room (kind 28) with none of its staff
    // counted by the census.
    case 80:
    case 83: {
        const int kind = code == 80 ? 22 : 28;
        const int counted = code == 80 ? c.consultants : c.researchers;
        if (!v.has_room(kind) || counted != 0 || a.last_room != kind || !v.present)
            return false;
        a.last_room = 0;
        if (code == 83 && v.first_time(SHOT_RESEARCHER))
            return say(v, FIRST_FORM, 2);
        return say(v, OWN, code);
    }
    case 82:
        return v.once() && v.h.cures == 1 && say(v, OWN, 82);
    case 89:
        if (!queue_has(v, ADVISOR_STAFF_POACHED))
            return false;
        pop_advisor_event(ADVISOR_STAFF_POACHED);
        return v.first_time(SHOT_POACHED) ? say(v, FIRST_FORM, 9) : say(v, OWN, 89);
    // Scaling by 1638400, which is 16384×100, makes the thresholds average plant values of 8.25,
    // 22, 38.5, 46.75 and 52.25. Averages from 38.5 to 46.75 give no message.
    case 90: {
        const int plants = object_state().local_plants;
        if (plants < 3 || !v.present)
            return false;
        const int64_t h = static_cast<int64_t>(object_state().plant_total) * 1638400 / plants;
        if (h < 13516800) {
            if (v.handymen() == 0)
                return say(v, ALTERNATIVE, 39);
            return v.handymen() > 1 && say(v, ALTERNATIVE, 40);
        }
        if (h < 36044800)
            return say(v, ALTERNATIVE, 41);
        if (h < 63078400)
            return say(v, OWN, 90);
        if (h > 85606400)
            return say(v, ALTERNATIVE, 43);
        return h > 76595200 && say(v, ALTERNATIVE, 42);
    }
    // More than 2048 plants per 16384 cells, that is, over one plant per eight cells.
    case 91:
        return v.h.owned_cells > 0 && v.present &&
               static_cast<int64_t>(object_state().local_plants) * 16384 / v.h.owned_cells > 2048 && say(v, OWN, 91);
    case 92:
        return object_state().local_plants > 0 && v.handymen() == 0 && say(v, OWN, 92);
    case 93:
        if (c.machines == 0 || v.handymen() != 0 || a.last_room == 0 || !v.present)
            return false;
        a.last_room = 0;
        return say(v, OWN, 93);
    case 94:
        return c.doctors_cracked_up == 1 && v.present && say(v, OWN, 94);
    case 100:
        return long_visits(v, 0, STAFF_NURSE, 100);
    case 101:
        // Needs at least four nurses with more than a quarter of them idle.
        return v.staff(STAFF_NURSE) >= 4 && c.without_work[STAFF_NURSE] > v.staff(STAFF_NURSE) / 4 && v.present &&
               say(v, OWN, 101);
    case 104:
        if (!v.has_room(7) || v.staff(STAFF_DOCTOR) != 0 || a.last_room != 7 || level != 1)
            return false;
        a.last_room = 0;
        return say(v, OWN, 104);
    case 105:
        // The reception rooms' list head is set only once a receptionist
        // has taken a desk: a desk standing without one counts as the
        // reception too, which is when the hint is needed.
        if (!(v.has_room(ROOM_RECEPTION) || v.has_object(OBJECT_RECEPTION_DESK)) ||
            v.staff(STAFF_RECEPTIONIST) != 0 || level != 1)
            return false;
        a.last_room = 0;
        return say(v, OWN, 105);
    case 106:
        return disaster_state().phase == DISASTER_LIGHT_SHAKING && v.first_time(SHOT_QUAKE) && say(v, OWN, 106);
    // Three to six finished rooms; one of three wordings, from 107 to 109, is chosen at random.
    case 107:
        return a.finished_rooms > 2 && a.finished_rooms < 7 && say(v, OWN, 107 + secondary_random() % 3);
    case 111:
    case 114: {
        // Code 114's census value is kept x 256: it is taken back to a
        // percentage so that both codes band the same scale.
        const bool win = code == 111;
        // Code 111 waits until month level+3 has passed, and 114 until month 6. 100 minus the
        // progress picks the band and message. For example, a win progress of 80 gives 20, band 1
        // and OWN 112.
        if (level <= 1 || v.month <= (win ? level + 3 : 6) || !v.present)
            return false;
        const int64_t value = win ? c.win_progress_average : c.lose_progress_average / 256;
        const int band = progress_band(100 - value);
        return band >= 0 && say(v, OWN, (win ? 111 : 114) + band);
    }
    case 117:
        if (!v.bit(ADVISOR_FLAG_CHARGES_TOO_HIGH) || a.last_priced_condition == 0)
            return false;
        v.clear(ADVISOR_FLAG_CHARGES_TOO_HIGH);
        return say_text(v, OWN, 117, text(CONDITION_NAMES, a.last_priced_condition));
    case 118:
        // A price level above 150 counts as high; from 1 to 59 counts as low.
        return v.h.price_level > 150 && say(v, OWN, 118);
    case 119:
        return v.h.price_level > 0 && v.h.price_level < 60 && say(v, OWN, 119);
    case 120:
        return c.worst_machine_kind != 0 && v.present &&
               say_text(v, OWN, 120, text(OBJECT_NAMES, c.worst_machine_kind));
    case 122:
        if (!queue_has(v, ADVISOR_AUTOPSY_FOUND_OUT))
            return false;
        pop_advisor_event(ADVISOR_AUTOPSY_FOUND_OUT);
        return say(v, OWN, 122);
    case 123:
        return staff_dropped(v);
    // A missing record leaves the name empty.
    case 134: {
        if (!queue_has(v, ADVISOR_HOSPITAL_OPENS))
            return false;
        const int p = queue_front(v, ADVISOR_HOSPITAL_OPENS);
        pop_advisor_event(ADVISOR_HOSPITAL_OPENS);
        const Rodadezi* o = rodadezi_record(p);
        char name[sizeof o->name + 1] = {};
        for (size_t i = 0; o && i < sizeof o->name && o->name[i]; ++i)
            name[i] = o->name[i];
        return say_text(v, OWN, 134, name);
    }
    case 135:
        if (!v.bit(ADVISOR_FLAG_PATIENT_QUESTION) || !v.first_time(SHOT_QUESTION))
            return false;
        v.clear(ADVISOR_FLAG_PATIENT_QUESTION);
        return say(v, OWN, 135);
    // Needs more than three cures per level number and the cure bit, which is consumed. Past the
    // goal, it praises only while the lose progress average is above 25; short of it, it says how
    // many cures are left.
    case 136: {
        int32_t goal = 0;
        if (!v.goal(4, true, goal) || !v.open || !v.bit(ADVISOR_FLAG_CURE) || v.h.cures <= level * 3)
            return false;
        v.clear(ADVISOR_FLAG_CURE);
        if (v.h.cures > goal && c.lose_progress_average > 25 && v.present)
            return say_number(v, ALTERNATIVE, 57, goal);
        return v.h.cures < goal && say_number(v, OWN, 136, goal - v.h.cures);
    }
    case 138:
        if (!v.bit(ADVISOR_FLAG_COVER_UP) || !v.first_time(SHOT_COVER_UP))
            return false;
        v.clear(ADVISOR_FLAG_COVER_UP);
        return say(v, FIRST_FORM, 7);
    case 139:
        return v.h.rat_holes_used > 0 && v.first_time(SHOT_RATS) && say(v, FIRST_FORM, 5);
    case 140:
        if (a.last_room != 28 || !v.first_time(SHOT_RESEARCH_ROOM))
            return false;
        a.last_room = 0;
        return say(v, FIRST_FORM, 1);
    case 141:
        if (!v.bit(ADVISOR_FLAG_EPIDEMIC) || !v.first_time(SHOT_EPIDEMIC))
            return false;
        v.clear(ADVISOR_FLAG_EPIDEMIC);
        return say(v, FIRST_FORM, 11);
    default:
        // Codes 6, 16, 99 and 110 never hold.
        return false;
    }
}

} // namespace

// Out-of-range rows give the empty row 0.
const AdvisorHint& advisor_hint(int row) { return HINTS[row >= 0 && row <= ADVISOR_ROWS ? row : 0]; }

bool evaluate_advisor_hint(int row)
{
    if (row < 1 || row > ADVISOR_ROWS)
        return false;
    const int player = local_player();
    Rodadezi* h = rodadezi_record(player);
    if (!h)
        return false;
    AdvisorState& a = advisor_state();
    const ControlBlock* cb = control_block();
    const CensusStats& c = census_stats();
    const View v{a,
                 *h,
                 c,
                 level_tables(),
                 player,
                 row,
                 c.patients > 0 ? c.patients : 1,
                 a.patients_present != 0,
                 is_network_game() || h->open != 0,
                 cb ? cb->month : 0};
    // Cleared first so that only text written by this evaluation counts: a branch that gives true
    // without saying anything leaves the row unheld.
    a.text[0] = '\0';
    return evaluate(v, HINTS[row].code) && a.text[0] != '\0';
}
