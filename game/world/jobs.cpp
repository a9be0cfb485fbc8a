/*
 * Keeps a handyman job list inside a caller's byte buffer, where each entry names a thing, a
 * priority and an optional claim by one handyman until a tick. update_job_list adds or raises
 * jobs, take_job picks and claims the best workable one, and remove_job or
 * release_jobs_of_handyman drop an entry or a handyman's claims. A stored count above JOB_ENTRIES
 * is read as JOB_ENTRIES throughout.
 */
#include "game/world/jobs.h"

#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/world/blueprints.h"
#include "game/world/rooms.h"
#include "game/world/things.h"

namespace {

constexpr int FAR_AWAY = 16384;

// Where a job's thing stands it may not be worked on: a room being
// cleared, furnished or rebuilt by the handyman's own hospital.
bool room_closed_to_work(int room, int player)
{
    // A room index that fails room_index_ok never closes a job.
    const Room* r = room_index_ok(room) ? room_record(room) : nullptr;
    return r && (r->awaiting_clear || r->state == ROOM_FURNISHING || blueprint_room(player) == room);
}

int squared_distance(const Thing& a, const Thing& b)
{
    // The low 8 bits of each coordinate are dropped before squaring. The result is only compared,
    // so no root is taken.
    const int dx = (a.x >> 8) - (b.x >> 8);
    const int dy = (a.y >> 8) - (b.y >> 8);
    return dx * dx + dy * dy;
}

const Thing* job_thing(uint16_t thing)
{
    const Thing* t = thing_record(thing);
    return t && (t->kind == THING_OBJECT || t->kind == THING_ANIMATED_OBJECT) ? t : nullptr;
}

} // namespace

JobList& job_list(uint8_t* bytes) { return *reinterpret_cast<JobList*>(bytes); }

int job_count(const JobList& list) { return list.count < JOB_ENTRIES ? list.count : JOB_ENTRIES; }

int update_job_list(uint8_t* bytes, uint16_t thing, int priority)
{
    JobList& list = job_list(bytes);
    const int count = job_count(list);
    if (count >= JOB_ENTRIES)
        return 0;
    // The priority is clamped to a byte, so -3 is stored as 0 and 300 as 255.
    const uint8_t wanted = static_cast<uint8_t>(priority < 0 ? 0 : priority > 255 ? 255 : priority);
    for (int i = count - 1; i >= 0; --i) {
        JobEntry& e = list.entries[i];
        if (e.thing != thing)
            continue;
        // A thing already listed keeps its one entry. Its priority only rises, so adding it again
        // at a lower priority changes nothing but still returns 1.
        if (wanted > e.priority)
            e.priority = wanted;
        return 1;
    }
    // New jobs start unclaimed.
    list.entries[count] = JobEntry{thing, 0, 0, wanted};
    list.count = static_cast<uint16_t>(count + 1);
    return 1;
}

int remove_job(uint8_t* bytes, uint16_t thing)
{
    JobList& list = job_list(bytes);
    const int count = job_count(list);
    for (int i = count - 1; i >= 0; --i) {
        if (list.entries[i].thing != thing)
            continue;
        // The last entry moves into the gap, so entry order is not kept.
        list.entries[i] = list.entries[count - 1];
        list.count = static_cast<uint16_t>(count - 1);
        return 1;
    }
    return 0;
}

uint16_t take_job(uint8_t* bytes, uint16_t handyman, uint16_t room, int min_priority)
{
    JobList& list = job_list(bytes);
    const Thing* h = thing_record(handyman);
    if (!h)
        return 0;
    const uint32_t now = game_clock().tick;
    int best = -1;
    int best_priority = -1;
    int best_distance = FAR_AWAY;
    for (int i = job_count(list) - 1; i >= 0; --i) {
        const JobEntry& e = list.entries[i];
        const Thing* t = job_thing(e.thing);
        // A room of 0 accepts a job in any room.
        if (!t || (room != 0 && t->object.room != room))
            continue;
        // Another handyman's claim blocks the job only until reserved_until passes; after that the
        // job can be taken over.
        if (e.handyman != 0 && e.handyman != handyman && e.reserved_until > now)
            continue;
        if (e.priority < min_priority || room_closed_to_work(t->object.room, h->owner))
            continue;
        const int distance = squared_distance(*h, *t);
        // The highest priority wins, and at equal priority the nearer thing. For example, priority
        // 4 at distance 9 and priority 4 at distance 2 give the second, while priority 5 at
        // distance 100 would beat both.
        if (e.priority > best_priority || (e.priority == best_priority && distance < best_distance)) {
            best = i;
            best_priority = e.priority;
            best_distance = distance;
        }
    }
    if (best < 0)
        return 0;
    JobEntry& chosen = list.entries[best];
    chosen.handyman = handyman;
    // The claim is renewed also when a handyman takes its own job again.
    chosen.reserved_until = now + JOB_RESERVATION_TICKS;
    return chosen.thing;
}

int highest_job_priority(uint8_t* bytes)
{
    const JobList& list = job_list(bytes);
    const int count = job_count(list);
    // An empty list reports PRIORITY_URGENT, not 0.
    if (count == 0)
        return PRIORITY_URGENT;
    int highest = 0;
    for (int i = 0; i < count; ++i)
        if (list.entries[i].priority > highest)
            highest = list.entries[i].priority;
    return highest;
}

uint16_t find_job_of_handyman(uint8_t* bytes, uint16_t handyman)
{
    if (handyman == 0)
        return 0;
    const JobList& list = job_list(bytes);
    // The claim's tick is not checked, so an expired claim still counts here.
    for (int i = job_count(list) - 1; i >= 0; --i)
        if (list.entries[i].handyman == handyman)
            return list.entries[i].thing;
    return 0;
}

void release_jobs_of_handyman(uint8_t* bytes, uint16_t handyman)
{
    if (handyman == 0)
        return;
    JobList& list = job_list(bytes);
    for (int i = job_count(list) - 1; i >= 0; --i) {
        JobEntry& e = list.entries[i];
        if (e.handyman == handyman) {
            // Entries stay listed; only the claim is dropped, so other handymen can take them.
            e.handyman = 0;
            e.reserved_until = 0;
        }
    }
}
