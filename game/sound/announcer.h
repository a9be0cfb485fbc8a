// The hospital's announcer: a queue of four announcements, spoken one at a
// time on their own channel; when a higher priority arrives at a full queue
// it takes the place of a lower one, and long silences are filled with
// random remarks.
#pragma once
#include <cstdint>

struct GaSampleSlot;

constexpr int ANNOUNCEMENT_COUNT = 219; // numbers 0 to 218
constexpr int ANNOUNCEMENT_QUEUE = 4;
constexpr int ANNOUNCEMENT_SAMPLE_BASE = 500; // a row's sample is its offset plus this
constexpr int ANNOUNCER_QUIET_FRAMES = 2000;  // a remark follows a longer silence
constexpr int FIRST_REMARK = 138;             // remarks are rows 138 to 170
constexpr int LAST_REMARK = 170;
// A long silence draws a row from the one before the first remark to the
// last; that row is empty, so one draw in 34 stays silent.
constexpr int REMARK_DRAW_FIRST = FIRST_REMARK - 1;
constexpr int REMARK_DRAW_ROWS = LAST_REMARK - REMARK_DRAW_FIRST + 1;

struct AnnouncementSlot {
    uint8_t offset; // the sample is offset + 500; 0 empty
    uint8_t priority;
};

struct AnnouncerState {
    AnnouncementSlot queue[ANNOUNCEMENT_QUEUE]; // slot 0 is spoken next
    uint8_t speaking;                           // offset being spoken; 0 none
    GaSampleSlot* voice;                        // the slot that speaks it
    uint16_t quiet_frames;
};

AnnouncerState& announcer_state();
void announcer_state_reset();

// Row n of the announcement table (0 to 218).
const AnnouncementSlot& announcement(int n);

// Queues announcement n: only with announcements on, a row that names a
// sample, a receptionist in the local hospital and the game running.
void queue_announcement(int n);
// Empties the queue (new game, level start, restart).
void clear_announcements();
// Once a frame: notices the end of what is spoken, starts the next, and
// counts the silence.
void announcer_step();
