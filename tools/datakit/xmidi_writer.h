// Writer of XMIDI music images: songs given as channel messages at 120 Hz
// ticks become FORM XDIR + CAT XMID containers (or a lone FORM XMID) with
// the interval bytes, note durations and end-of-track mark the format uses.
#pragma once
#include <cstdint>
#include <vector>

namespace datakit {

struct XmidiNote {
    uint32_t tick;     // 120 Hz ticks from the song's start
    uint8_t status;    // channel message, 0x80 to 0xEF
    uint8_t data1;
    uint8_t data2;     // ignored for program change and channel pressure
    uint32_t duration; // note-on only: ticks until the note ends
};

struct XmidiSong {
    std::vector<XmidiNote> events; // any order: sorted by tick, stable
    std::vector<uint8_t> timbres;  // patch, bank pairs for the TIMB chunk; none when empty
    // Tick of the end-of-track mark; 0 puts it where the last note ends.
    uint32_t end_tick = 0;
};

// FORM XDIR (INFO: the song count) then CAT XMID with one FORM XMID a song.
std::vector<uint8_t> write_xmidi(const std::vector<XmidiSong>& songs);
// A single FORM XMID.
std::vector<uint8_t> write_xmidi_form(const XmidiSong& song);

// Shorthands for building songs.
inline XmidiNote xmidi_note(uint32_t tick, uint8_t channel, uint8_t key, uint8_t velocity, uint32_t duration)
{
    return {tick, static_cast<uint8_t>(0x90 | channel), key, velocity, duration};
}
inline XmidiNote xmidi_controller(uint32_t tick, uint8_t channel, uint8_t controller, uint8_t value)
{
    return {tick, static_cast<uint8_t>(0xB0 | channel), controller, value, 0};
}
inline XmidiNote xmidi_program(uint32_t tick, uint8_t channel, uint8_t program)
{
    return {tick, static_cast<uint8_t>(0xC0 | channel), program, 0, 0};
}

} // namespace datakit
