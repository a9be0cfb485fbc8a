/*
 * Builds XMIDI byte images from songs. events_chunk turns a song's messages into the EVNT body,
 * and form_body puts that body, with an optional TIMB chunk before it, under the XMID form type.
 * The two public writers emit one such FORM on its own, or several inside CAT after an XDIR form
 * that holds their count. Chunk sizes are big-endian, counts inside chunks are little-endian, and
 * every chunk is padded to an even length.
 */
#include "tools/datakit/xmidi_writer.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_order.h"

namespace datakit {

namespace {

void put_id(std::vector<uint8_t>& out, const char* id)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(id[i]));
}

// Seven bits per byte, most significant group first, with the top bit set on every byte but the
// last; e.g. 200 = 1 * 128 + 72 gives 0x81 0x48, and 0 gives the single byte 0x00.
void put_vlq(std::vector<uint8_t>& out, uint32_t v)
{
    uint8_t bytes[5];
    int n = 0;
    bytes[n++] = v & 0x7F;
    while (v >>= 7)
        bytes[n++] = static_cast<uint8_t>(0x80 | (v & 0x7F));
    while (n)
        out.push_back(bytes[--n]);
}

// An interval: bytes of at most 127 that add up.
void put_interval(std::vector<uint8_t>& out, uint32_t ticks)
{
    // E.g. 300 ticks give 127, 127, 46; zero ticks write nothing at all, so events on the same
    // tick follow each other directly.
    while (ticks > 127) {
        out.push_back(127);
        ticks -= 127;
    }
    if (ticks)
        out.push_back(static_cast<uint8_t>(ticks));
}

void put_chunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& body)
{
    put_id(out, id);
    append_be32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    // The size field counts the body without the pad byte, so an odd body of 5 bytes is recorded
    // as 5 but takes 6.
    if (body.size() & 1)
        out.push_back(0);
}

std::vector<uint8_t> events_chunk(const XmidiSong& song)
{
    // The sort works on a copy, so the caller's song is left untouched. It is stable, so events on
    // one tick keep their given order, e.g. a program change listed before a note-on.
    std::vector<XmidiNote> events = song.events;
    std::stable_sort(events.begin(), events.end(),
                     [](const XmidiNote& a, const XmidiNote& b) { return a.tick < b.tick; });
    std::vector<uint8_t> out;
    uint32_t now = 0;
    uint32_t last_end = 0;
    for (const XmidiNote& e : events) {
        put_interval(out, e.tick - now);
        now = e.tick;
        out.push_back(e.status);
        out.push_back(e.data1 & 0x7F);
        const uint8_t kind = e.status >> 4;
        // Program change (0xC) and channel pressure (0xD) carry a single data byte, so data2 is
        // skipped for them.
        if (kind != 0xC && kind != 0xD)
            out.push_back(e.data2 & 0x7F);
        if (kind == 0x9) {
            put_vlq(out, e.duration);
            last_end = std::max(last_end, e.tick + e.duration);
        }
        last_end = std::max(last_end, e.tick);
    }
    // When end_tick is 0, last_end places the mark at the latest of every event's tick and every
    // note-on's tick plus duration. An end_tick earlier than the last event gives an interval of
    // 0.
    const uint32_t end = song.end_tick ? song.end_tick : last_end;
    put_interval(out, end > now ? end - now : 0);
    out.push_back(0xFF);
    out.push_back(0x2F);
    out.push_back(0x00);
    return out;
}

std::vector<uint8_t> form_body(const XmidiSong& song)
{
    std::vector<uint8_t> body;
    put_id(body, "XMID");
    if (!song.timbres.empty()) {
        std::vector<uint8_t> timb;
        // The count is of patch, bank pairs, so an odd trailing byte is dropped; e.g. 5 bytes give
        // a count of 2 and copy 4 bytes.
        const uint16_t count = static_cast<uint16_t>(song.timbres.size() / 2);
        append_le16(timb, count);
        timb.insert(timb.end(), song.timbres.begin(), song.timbres.begin() + 2 * count);
        put_chunk(body, "TIMB", timb);
    }
    put_chunk(body, "EVNT", events_chunk(song));
    return body;
}

} // namespace

std::vector<uint8_t> write_xmidi_form(const XmidiSong& song)
{
    std::vector<uint8_t> out;
    put_chunk(out, "FORM", form_body(song));
    return out;
}

std::vector<uint8_t> write_xmidi(const std::vector<XmidiSong>& songs)
{
    std::vector<uint8_t> out;
    std::vector<uint8_t> dir;
    put_id(dir, "XDIR");
    const uint16_t count = static_cast<uint16_t>(songs.size());
    std::vector<uint8_t> info;
    append_le16(info, count);
    put_chunk(dir, "INFO", info);
    put_chunk(out, "FORM", dir);

    std::vector<uint8_t> cat;
    put_id(cat, "XMID");
    for (const XmidiSong& song : songs)
        put_chunk(cat, "FORM", form_body(song));
    put_chunk(out, "CAT ", cat);
    return out;
}

} // namespace datakit
