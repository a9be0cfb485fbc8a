/*
 * Maps each announcement number, through a table built at compile time, to a sample offset and a
 * priority, and keeps a four-slot queue in one static AnnouncerState. queue_announcement copies a
 * table row into the queue when the local hospital has a receptionist. announcer_step runs once a
 * frame: it waits for the current voice to finish, then plays slot 0 and shifts the queue up.
 * After a long quiet, it queues a random remark through queue_announcement.
 */
#include "game/sound/announcer.h"

#include <array>

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/settings/player_details.h"
#include "game/sim/sim_state.h"
#include "game/sound/sound.h"
#include "game/world/sounds.h"

AnnouncerState& announcer_state()
{
    static AnnouncerState state;
    return state;
}

void announcer_state_reset() { announcer_state() = AnnouncerState{}; }

namespace {

constexpr int RECEPTIONIST = 3;          // the staff kind counted in staff_per_kind
constexpr int REMARK_FIRST_OFFSET = 200; // samples 700 to 744
constexpr int REMARK_LAST_OFFSET = 244;

// Rows inside these inclusive ranges name no sample and get offset 0; the ranges cover 72 of the
// 219 rows.
constexpr bool is_empty_row(int n)
{
    constexpr std::array<std::array<int, 2>, 12> ranges = {{{0, 6},
                                                            {25, 26},
                                                            {29, 29},
                                                            {31, 32},
                                                            {67, 83},
                                                            {85, 87},
                                                            {89, 96},
                                                            {99, 99},
                                                            {103, 116},
                                                            {118, 120},
                                                            {123, 128},
                                                            {130, 137}}};
    for (const auto& r : ranges)
        if (n >= r[0] && n <= r[1])
            return true;
    return false;
}

// The table: the remark rows spread over samples 700 to 744; every other
// row that names a sample takes the next offset from 1 in row order. The
// data kit writes a sample for every offset from 1 to 244.
constexpr std::array<AnnouncementSlot, ANNOUNCEMENT_COUNT + 1> make_table()
{
    std::array<AnnouncementSlot, ANNOUNCEMENT_COUNT + 1> t{};
    int next = 1;
    for (int n = 0; n < ANNOUNCEMENT_COUNT; ++n) {
        // Every row has priority 10 except row 7 and rows 194 to 203, which have 1, and row 212,
        // which has 20.
        uint8_t priority = 10;
        if (n == 7 || (n >= 194 && n <= 203))
            priority = 1;
        else if (n == 212)
            priority = 20;
        int offset = 0;
        // The 33 remark rows are spread linearly over offsets 200 to 244 with integer division:
        // row 138 gives 200, row 154 gives 200 + 16 * 44 / 32 = 222, and row 170 gives 244.
        if (n >= FIRST_REMARK && n <= LAST_REMARK)
            offset = REMARK_FIRST_OFFSET +
                     (n - FIRST_REMARK) * (REMARK_LAST_OFFSET - REMARK_FIRST_OFFSET) / (LAST_REMARK - FIRST_REMARK);
        else if (!is_empty_row(n))
            offset = next++;
        t[static_cast<size_t>(n)] = AnnouncementSlot{static_cast<uint8_t>(offset), priority};
    }
    return t;
}

constexpr std::array<AnnouncementSlot, ANNOUNCEMENT_COUNT + 1> TABLE = make_table();

bool local_receptionist()
{
    const Rodadezi* h = rodadezi_record(local_player());
    return h && h->staff_per_kind[RECEPTIONIST] != 0;
}

} // namespace

const AnnouncementSlot& announcement(int n) { return TABLE[static_cast<size_t>(n)]; }

void queue_announcement(int n)
{
    if (!player_details().announcements_on || n < 0 || n >= ANNOUNCEMENT_COUNT)
        return;
    const AnnouncementSlot& row = TABLE[static_cast<size_t>(n)];
    if (row.offset == 0 || !local_receptionist() || game_clock().paused)
        return;
    AnnouncementSlot* queue = announcer_state().queue;
    // The first empty slot takes the row, so the queue plays in arrival order.
    for (int i = 0; i < ANNOUNCEMENT_QUEUE; ++i) {
        if (queue[i].offset == 0) {
            queue[i] = row;
            return;
        }
    }
    // Full: the last of slots 1 to 3 with a lower priority gives way; slot
    // 0 is never replaced.
    for (int i = ANNOUNCEMENT_QUEUE - 1; i >= 1; --i) {
        if (queue[i].priority < row.priority) {
            queue[i] = row;
            return;
        }
    }
}

void clear_announcements()
{
    for (AnnouncementSlot& slot : announcer_state().queue)
        slot = AnnouncementSlot{};
}

void announcer_step()
{
    AnnouncerState& a = announcer_state();
    if (!player_details().announcements_on || sim_state().rat_hunt || game_clock().paused)
        return;
    if (a.speaking) {
        if (!a.voice || !GaSoundIsSamplePlaying(0, 0, a.voice->voice))
            a.speaking = 0;
    } else if (a.queue[0].offset) {
        GaSampleSlot* slot = play_cached_sample(SOUND_ANNOUNCER, a.queue[0].offset + ANNOUNCEMENT_SAMPLE_BASE,
                                                player_details().third_volume, 64, 100, 0, 2);
        // When no slot is returned, the row is still removed from the queue below, so a failed
        // start is not retried.
        if (slot) {
            a.voice = slot;
            a.speaking = a.queue[0].offset;
        }
        for (int i = 0; i + 1 < ANNOUNCEMENT_QUEUE; ++i)
            a.queue[i] = a.queue[i + 1];
        a.queue[ANNOUNCEMENT_QUEUE - 1] = AnnouncementSlot{};
        // The silence count restarts only when an announcement is taken from the queue; it keeps
        // counting while one is spoken.
        a.quiet_frames = 0;
    }
    if (++a.quiet_frames > ANNOUNCER_QUIET_FRAMES) {
        // The draw covers rows 137 to 170; row 137 is empty and is dropped by queue_announcement.
        queue_announcement(REMARK_DRAW_FIRST + secondary_random() % REMARK_DRAW_ROWS);
        a.quiet_frames = 0;
    }
}
