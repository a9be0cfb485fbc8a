/*
 * Implements the movie kit's C API over MovieDecoder. MovieOpen takes a free entry in a fixed
 * table of MOVIE_MAX_OPEN slots, makes a decoder and a Movie record, and reads the first frame.
 * The record's slot field is how every later call finds its entry. Pacing depends on a caller
 * repeating MovieDecodeFrame, then MovieWait until it returns 0, then MovieNextFrame. The clock
 * starts at the first MovieDecodeFrame, and MovieClose frees the stream and the record and empties
 * the slot.
 */
#include "platform/movie_kit.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/clock.h"
#include "platform/movie_decoder.h"

namespace platform {

namespace {

struct OpenMovie {
    Movie* record = nullptr;
    std::unique_ptr<MovieDecoder> decoder;
    MovieInfo info;
    MovieFrame frame; // the current frame
    AilStream* stream = nullptr;
    uint8_t* buffer = nullptr;
    // The destination rectangle set by MovieSetBuffer. buffer stays null until then, so decoding
    // before that call draws nothing.
    uint32_t left = 0;
    uint32_t top = 0;
    uint32_t pitch = 0;
    uint32_t height = 0;
    bool started = false;
    uint64_t start_ms = 0;
    // MovieWait multiplies this by the frame time to find when the next frame is due.
    uint64_t shown = 0; // frames shown since the clock started
};

struct MovieKitState {
    MovieAllocFunction allocate = nullptr;
    MovieFreeFunction release = nullptr;
    AilDigitalDriver* driver = nullptr;
    OpenMovie movies[MOVIE_MAX_OPEN];
};

MovieKitState& kit()
{
    static MovieKitState k;
    return k;
}

// The slot index is range-checked and the entry must point back at this very record; otherwise
// every API call ignores it.
OpenMovie* find(Movie* movie)
{
    if (!movie || movie->slot >= MOVIE_MAX_OPEN)
        return nullptr;
    OpenMovie& m = kit().movies[movie->slot];
    return m.record == movie ? &m : nullptr;
}

// Uses the caller's memory functions when set, or malloc and free otherwise.
void* allocate(uint32_t size)
{
    MovieKitState& k = kit();
    return k.allocate ? k.allocate(size) : std::malloc(size);
}

void release(void* block)
{
    MovieKitState& k = kit();
    if (k.release)
        k.release(block);
    else
        std::free(block);
}

// Reads the next frame into the current one; after the last frame the
// decoder starts over. A frame that cannot be read leaves the picture as it
// was, without a palette or sound.
void advance(OpenMovie& m)
{
    // Reading into a separate frame keeps the current picture intact when both reads fail. The
    // rewind makes the first frame follow the last, palette included.
    MovieFrame next;
    bool read = m.decoder->read_frame(next);
    if (!read && m.decoder->rewind())
        read = m.decoder->read_frame(next);
    if (read) {
        m.frame = std::move(next);
    } else {
        m.frame.has_palette = false;
        m.frame.audio.clear();
    }
    Movie& r = *m.record;
    // Rewritten on every advance, so new_palette is 1 only for a frame that brings a palette,
    // while palette keeps the last one brought.
    r.new_palette = m.frame.has_palette ? 1 : 0;
    if (m.frame.has_palette)
        std::memcpy(r.palette, m.frame.palette, sizeof r.palette);
}

uint64_t now_ms() { return clock().milliseconds(); }

} // namespace

int movies_open()
{
    int n = 0;
    for (const OpenMovie& m : kit().movies)
        n += m.record != nullptr;
    return n;
}

void movie_kit_reset()
{
    // Closing goes through MovieClose, which still uses the current release function, so the
    // memory functions are cleared only afterwards.
    for (OpenMovie& m : kit().movies)
        if (m.record)
            MovieClose(m.record);
    kit().allocate = nullptr;
    kit().release = nullptr;
    kit().driver = nullptr;
}

} // namespace platform

using namespace platform;

void MovieSetMemoryFunctions(MovieAllocFunction allocate, MovieFreeFunction release)
{
    kit().allocate = allocate;
    kit().release = release;
}

void MovieUseDigitalDriver(AilDigitalDriver* driver) { kit().driver = driver; }

Movie* MovieOpen(const char* name, uint32_t track_flags, int32_t)
{
    MovieKitState& k = kit();
    if (!name)
        return nullptr;
    // Takes the lowest free slot; when every slot is in use the open fails.
    int slot = 0;
    while (slot < MOVIE_MAX_OPEN && k.movies[slot].record)
        ++slot;
    if (slot == MOVIE_MAX_OPEN)
        return nullptr;
    OpenMovie& m = k.movies[slot];
    m = OpenMovie{};
    // Any of the track bits asks for a stream. The decoder gets that stream's rate, or 0 for no
    // sound.
    if (track_flags & MOVIE_TRACKS_ALL)
        m.stream = AIL_allocate_stream_handle(k.driver);
    m.decoder = make_movie_decoder();
    std::string error;
    if (!m.decoder || !m.decoder->open(name, m.stream ? AIL_stream_rate(m.stream) : 0, m.info, error)) {
        // Each failure path releases the stream and resets the slot, so it reads as free again.
        AIL_release_stream_handle(m.stream);
        m = OpenMovie{};
        return nullptr;
    }
    auto* record = static_cast<Movie*>(allocate(sizeof(Movie)));
    if (!record) {
        AIL_release_stream_handle(m.stream);
        m = OpenMovie{};
        return nullptr;
    }
    // The zeroed record has new_palette and palette at 0 until advance fills them for the first
    // frame.
    std::memset(record, 0, sizeof *record);
    record->width = m.info.width;
    record->height = m.info.height;
    record->frame_count = m.info.frame_count;
    record->slot = static_cast<uint32_t>(slot);
    m.record = record;
    advance(m);
    return record;
}

void MovieSetBuffer(Movie* movie, uint32_t left, uint32_t top, uint32_t pitch, uint32_t height, uint8_t* buffer,
                    uint32_t)
{
    OpenMovie* m = find(movie);
    if (!m)
        return;
    m->buffer = buffer;
    m->left = left;
    m->top = top;
    m->pitch = pitch;
    m->height = height;
}

void MovieDecodeFrame(Movie* movie)
{
    OpenMovie* m = find(movie);
    if (!m)
        return;
    if (!m->started) {
        m->started = true;
        m->start_ms = now_ms();
    }
    const uint32_t w = m->info.width;
    // Drawing needs a buffer, a corner inside the picture and a full frame of pixels, and then
    // columns and rows are clipped to what fits. Worked: a 320-wide movie at left 100 in a
    // 320-pitch buffer copies 220 columns a row.
    if (m->buffer && m->left < m->pitch && m->top < m->height && m->frame.pixels.size() >= size_t{w} * m->info.height) {
        const uint32_t cols = w < m->pitch - m->left ? w : m->pitch - m->left;
        const uint32_t rows = m->info.height < m->height - m->top ? m->info.height : m->height - m->top;
        for (uint32_t y = 0; y < rows; ++y)
            std::memcpy(m->buffer + size_t{m->top + y} * m->pitch + m->left, m->frame.pixels.data() + size_t{y} * w,
                        cols);
    }
    if (m->stream && !m->frame.audio.empty())
        AIL_write_stream(m->stream, m->frame.audio.data(), static_cast<uint32_t>(m->frame.audio.size() / 2));
}

void MovieNextFrame(Movie* movie)
{
    OpenMovie* m = find(movie);
    if (!m)
        return;
    ++m->shown;
    advance(*m);
}

int32_t MovieWait(Movie* movie)
{
    OpenMovie* m = find(movie);
    if (!m || !m->started)
        return 0;
    // Worked: with 66,667 µs frames and 3 frames shown, the next is due 200 ms after the start
    // (200,001 / 1000, integer division).
    const uint64_t due = m->start_ms + m->shown * m->info.frame_us / 1000;
    const uint64_t now = now_ms();
    if (now >= due)
        return 0;
    const uint64_t left = due - now;
    // Sleeps at most 10 ms, so a caller polls instead of blocking for a whole frame.
    platform::clock().sleep_ms(static_cast<uint32_t>(left < 10 ? left : 10));
    return 1;
}

void MovieClose(Movie* movie)
{
    OpenMovie* m = find(movie);
    if (!m)
        return;
    AIL_release_stream_handle(m->stream);
    Movie* record = m->record;
    *m = OpenMovie{};
    release(record);
}
