/*
 * Reads XMIDI images, an IFF container holding either one FORM XMID or a FORM XDIR followed by a
 * CAT XMID of several FORM XMID sequences. find_sequences checks the container and collects the
 * sequence forms in order. read_sequence walks one form, taking its TIMB list and decoding its
 * single EVNT chunk with read_events into events with absolute ticks. Both public calls repeat the
 * container walk on every call, and xmidi_read clears its output on any failure and reports the
 * first reason found.
 */
#include "platform/xmidi.h"

#include <cstring>

#include "platform/byte_order.h"

namespace platform {

namespace {

// body points into the image, and size is the declared length, already checked against the
// enclosing region.
struct Chunk {
    char id[4];
    const uint8_t* body;
    uint32_t size;
};

bool id_is(const char* id, const char* want) { return std::memcmp(id, want, 4) == 0; }

// Walks the chunks of one IFF region. A chunk whose length runs past the
// region ends the walk with an error.
class ChunkWalker {
public:
    ChunkWalker(const uint8_t* begin, const uint8_t* end) : p_(begin), end_(end) {}

    // False at the end of the region or on a bad chunk (then bad() is true).
    bool next(Chunk& c)
    {
        // Reaching the end exactly is a clean finish. Fewer than 8 bytes left is a cut-off header
        // and marks the walk bad.
        if (p_ == end_)
            return false;
        if (end_ - p_ < 8) {
            bad_ = true;
            return false;
        }
        std::memcpy(c.id, p_, 4);
        // IFF chunk lengths are big-endian, unlike the little-endian TIMB count read later.
        c.size = read_be32(p_ + 4);
        c.body = p_ + 8;
        if (c.size > static_cast<size_t>(end_ - c.body)) {
            bad_ = true;
            return false;
        }
        p_ = c.body + c.size;
        // Chunks start on even offsets; a final odd chunk may lack its pad.
        if ((c.size & 1) && p_ != end_)
            ++p_;
        return true;
    }

    bool bad() const { return bad_; }

private:
    const uint8_t* p_;
    const uint8_t* end_;
    bool bad_ = false;
};

// The FORM XMID chunks of an image, in order; false when the container is
// malformed.
bool find_sequences(const uint8_t* data, size_t size, std::vector<Chunk>& forms, std::string& why)
{
    // 12 bytes is the least room for one chunk header plus a 4-byte form type.
    if (!data || size < 12) {
        why = "too short for an XMIDI image";
        return false;
    }
    ChunkWalker top(data, data + size);
    Chunk c;
    if (!top.next(c) || !id_is(c.id, "FORM") || c.size < 4) {
        why = "no FORM chunk at the start";
        return false;
    }
    if (id_is(reinterpret_cast<const char*>(c.body), "XMID")) {
        forms.push_back(c);
        return true;
    }
    if (!id_is(reinterpret_cast<const char*>(c.body), "XDIR")) {
        why = "the first FORM is neither XDIR nor XMID";
        return false;
    }
    // Check the directory's own chunks (INFO) lie inside it.
    ChunkWalker dir(c.body + 4, c.body + c.size);
    Chunk d;
    // The loop body is empty because walking the directory's chunks only checks their bounds.
    while (dir.next(d)) {
    }
    if (dir.bad()) {
        why = "bad chunk inside FORM XDIR";
        return false;
    }
    // Chunks between the directory and the catalogue are skipped. Only the first CAT is used, and
    // forms inside it that are not XMID are ignored.
    while (top.next(c)) {
        if (!id_is(c.id, "CAT "))
            continue;
        if (c.size < 4 || !id_is(reinterpret_cast<const char*>(c.body), "XMID")) {
            why = "CAT chunk is not of type XMID";
            return false;
        }
        ChunkWalker cat(c.body + 4, c.body + c.size);
        Chunk f;
        while (cat.next(f)) {
            if (id_is(f.id, "FORM") && f.size >= 4 && id_is(reinterpret_cast<const char*>(f.body), "XMID"))
                forms.push_back(f);
        }
        if (cat.bad()) {
            why = "bad chunk inside CAT XMID";
            return false;
        }
        if (forms.empty()) {
            why = "CAT XMID holds no sequence";
            return false;
        }
        return true;
    }
    why = top.bad() ? "bad chunk after FORM XDIR" : "no CAT XMID chunk";
    return false;
}

// A MIDI variable-length quantity of at most four bytes.
bool read_vlq(const uint8_t*& p, const uint8_t* end, uint32_t& value)
{
    // Each byte adds seven bits, and a set high bit means more bytes follow: 0x81 0x00 gives 128.
    // Running out of input, or a fourth byte that still has its high bit set, is refused.
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (p == end)
            return false;
        const uint8_t b = *p++;
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80))
            return true;
    }
    return false;
}

// Bytes below 0x80 are delays that add to the running tick, and each note-on is followed by its
// duration as a variable-length quantity. last_end tracks the latest tick plus duration, which
// gives the length of a sequence that has no end mark.
bool read_events(const uint8_t* p, const uint8_t* end, XmidiSequence& out, std::string& why)
{
    uint64_t tick = 0;
    uint64_t last_end = 0;
    bool ended = false;
    // A rough guess of one event per three bytes, to cut down reallocations while pushing.
    out.events.reserve(static_cast<size_t>(end - p) / 3);
    while (p < end && !ended) {
        const uint8_t b = *p++;
        if (b < 0x80) {
            // Interval bytes add up.
            tick += b;
            if (tick > XMIDI_MAX_TICK) {
                why = "sequence too long";
                return false;
            }
            continue;
        }
        XmidiEvent e{static_cast<uint32_t>(tick), 0, b, 0, 0};
        const uint8_t kind = b >> 4;
        int data_bytes = 0;
        switch (kind) {
        case 0x8: case 0x9: case 0xA: case 0xB: case 0xE:
            data_bytes = 2;
            break;
        case 0xC: case 0xD:
            data_bytes = 1;
            break;
        // Meta and system-exclusive events are skipped rather than stored. Only meta type 0x2F
        // matters, and it ends the read. Any other status from 0xF1 upwards that is neither F7 nor
        // FF is refused.
        default: {
            uint32_t length = 0;
            if (b == 0xFF) {
                if (p == end) {
                    why = "truncated meta event";
                    return false;
                }
                const uint8_t type = *p++;
                if (!read_vlq(p, end, length) || length > static_cast<size_t>(end - p)) {
                    why = "bad meta event length";
                    return false;
                }
                p += length;
                if (type == 0x2F)
                    ended = true;
            } else if (b == 0xF0 || b == 0xF7) {
                if (!read_vlq(p, end, length) || length > static_cast<size_t>(end - p)) {
                    why = "bad system-exclusive length";
                    return false;
                }
                p += length; // the synthesizer is reset by the player instead
            } else {
                why = "unknown status byte";
                return false;
            }
            continue;
        }
        }
        if (end - p < data_bytes) {
            why = "truncated channel message";
            return false;
        }
        e.data1 = p[0];
        if (data_bytes == 2)
            e.data2 = p[1];
        p += data_bytes;
        // Checking both bytes at once catches a status byte sitting where data was expected.
        if ((e.data1 | e.data2) & 0x80) {
            why = "data byte above 127";
            return false;
        }
        if (kind == 0x9 && !read_vlq(p, end, e.duration)) {
            why = "bad note duration";
            return false;
        }
        // Events other than note-ons keep duration 0 and so extend last_end only to their own
        // tick.
        const uint64_t stop = tick + e.duration;
        if (stop > last_end)
            last_end = stop;
        out.events.push_back(e);
    }
    // Without an end mark the sequence ends when its last note does.
    const uint64_t end_tick = ended ? tick : last_end;
    if (end_tick > XMIDI_MAX_TICK) {
        why = "sequence too long";
        return false;
    }
    out.end_tick = static_cast<uint32_t>(end_tick);
    return true;
}

// A TIMB chunk is a little-endian count followed by two bytes per entry. For example, size 6
// allows a count of 2, since (6-2)/2 is 2, and refuses 3. A later TIMB replaces an earlier one.
// Exactly one EVNT chunk is required, and other chunk types are ignored.
bool read_sequence(const Chunk& form, XmidiSequence& out, std::string& why)
{
    ChunkWalker w(form.body + 4, form.body + form.size);
    Chunk c;
    bool have_events = false;
    while (w.next(c)) {
        if (id_is(c.id, "TIMB")) {
            if (c.size < 2) {
                why = "TIMB chunk too short";
                return false;
            }
            const uint32_t count = read_le16(c.body);
            if (count > (c.size - 2) / 2) {
                why = "TIMB count runs past its chunk";
                return false;
            }
            out.timbres.clear();
            for (uint32_t i = 0; i < count; ++i)
                out.timbres.push_back({c.body[2 + 2 * i], c.body[3 + 2 * i]});
        } else if (id_is(c.id, "EVNT")) {
            if (have_events) {
                why = "more than one EVNT chunk";
                return false;
            }
            if (!read_events(c.body, c.body + c.size, out, why))
                return false;
            have_events = true;
        }
    }
    if (w.bad()) {
        why = "bad chunk inside FORM XMID";
        return false;
    }
    if (!have_events) {
        why = "no EVNT chunk";
        return false;
    }
    return true;
}

} // namespace

// A malformed container gives 0. The sequences themselves are not decoded here, so a counted
// sequence can still be refused by xmidi_read.
int xmidi_sequence_count(const uint8_t* data, size_t size)
{
    std::vector<Chunk> forms;
    std::string why;
    if (!find_sequences(data, size, forms, why))
        return 0;
    return static_cast<int>(forms.size());
}

// index counts from 0 in the order find_sequences collected the forms.
bool xmidi_read(const uint8_t* data, size_t size, int index, XmidiSequence& out, std::string* error)
{
    out = XmidiSequence{};
    std::vector<Chunk> forms;
    std::string why;
    bool ok = find_sequences(data, size, forms, why);
    if (ok && (index < 0 || static_cast<size_t>(index) >= forms.size())) {
        why = "no sequence of that number";
        ok = false;
    }
    // When ok is still true here, index has been checked to lie within forms.
    if (ok)
        ok = read_sequence(forms[static_cast<size_t>(index)], out, why);
    if (!ok) {
        out = XmidiSequence{};
        if (error)
            *error = why;
    }
    return ok;
}

} // namespace platform
