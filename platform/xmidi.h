// Reader of XMIDI music images: IFF containers (FORM XDIR with its INFO
// chunk, then CAT XMID holding one FORM XMID per sequence; or a lone
// FORM XMID) whose EVNT chunk holds the events. Time runs in fixed 120 Hz
// ticks; an interval is a run of bytes below 0x80 that add up; a note-on
// carries its own duration, so there are no note-offs. Everything is checked
// against the image's size: a malformed image is refused, never read past.
//
// No third-party code here, so the fuzz harness links it alone.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

constexpr uint32_t XMIDI_TICKS_PER_SECOND = 120;

// Controllers that steer playback rather than the synthesizer.
constexpr uint8_t XMIDI_CONTROLLER_FOR_LOOP = 116;  // value: passes, 0 = endless
constexpr uint8_t XMIDI_CONTROLLER_NEXT_LOOP = 117; // value >= 64 next, < 64 break
// XMIDI's own controllers (channel locks, bank select, callbacks, branches)
// lie in this range and never reach the synthesizer.
constexpr uint8_t XMIDI_CONTROLLER_FIRST = 110;
constexpr uint8_t XMIDI_CONTROLLER_LAST = 120;

// One channel message at an absolute tick.
struct XmidiEvent {
    uint32_t tick;     // 120 Hz ticks from the start of the sequence
    uint32_t duration; // note-on: ticks until its note ends; otherwise 0
    uint8_t status;    // 0x80 to 0xEF
    uint8_t data1;
    uint8_t data2;     // 0 for messages with one data byte
};

struct XmidiTimbre {
    uint8_t patch;
    uint8_t bank;
};

struct XmidiSequence {
    std::vector<XmidiEvent> events; // in file order, ticks never decrease
    std::vector<XmidiTimbre> timbres;
    uint32_t end_tick = 0;          // the end-of-track mark, or the last event's end
};

// Largest tick the reader accepts (about 200 days of music).
constexpr uint32_t XMIDI_MAX_TICK = 0x7FFFFFFF;

// Number of sequences in the image, 0 when it is not a well-formed XMIDI
// container.
int xmidi_sequence_count(const uint8_t* data, size_t size);

// Decodes sequence `index` (from 0). False, with a reason in `error` when
// given, for anything malformed; `out` is then left empty.
bool xmidi_read(const uint8_t* data, size_t size, int index, XmidiSequence& out, std::string* error = nullptr);

} // namespace platform
