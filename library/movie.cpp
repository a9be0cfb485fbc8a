/*
 * Plays a movie through the movie kit, either decoding each frame straight into its destination or
 * into a movie-sized frame buffer that GaMovieBlitFrame copies out with doubling. GaMoviePlay
 * picks the path: a post-frame hook or any doubling flag chooses the buffered one, otherwise the
 * direct one. Both paths open the movie through open_movie, which settles sound and routes the
 * kit's memory through GaMovieKitAlloc and GaMovieKitFree into the state's allocate and release
 * pointers. Each frame is converted palette, decode, show, advance, then a wait that polls the
 * skip keys. The shared state's palette array holds each converted palette.
 */
#include "library/movie.h"

#include <algorithm>
#include <cstring>

#include "library/keyboard.h"
#include "library/memory.h"
#include "library/palette.h"
#include "library/screen.h"
#include "library/sound.h"
#include "platform/movie_kit.h"

namespace {

constexpr int32_t VGA_WIDTH = 320;
constexpr int32_t VGA_HEIGHT = 200;
constexpr uint8_t SCAN_ESCAPE = 1;
constexpr uint8_t SCAN_ENTER = 28;
constexpr uint8_t SCAN_SPACE = 57;
// Any of these flags needs the buffered path, since only GaMovieBlitFrame doubles or interlaces.
constexpr uint32_t DOUBLING = MOVIE_DOUBLE | MOVIE_INTERLACE | MOVIE_DOUBLE_WIDTH;

// Value-initialised, so there is no hook and the palette is zero. GaMovieStateReset builds its
// state here too.
GaMovieState make_state()
{
    GaMovieState s{};
    s.allocate = GaMemoryAlloc;
    s.release = GaMemoryFree;
    return s;
}

GaMovieState& state_storage()
{
    static GaMovieState s = make_state();
    return s;
}

bool vga_mode() { return ga_screen().current_mode == MODE_320_200_8; }

// Where a picture goes: a buffer, its width and its height.
struct Destination {
    uint8_t* pixels;
    int32_t pitch;
    int32_t height;
};

Destination work_buffer()
{
    const GaScreen& s = ga_screen();
    return {s.work_buffer, s.buffer_width, s.buffer_height};
}

Destination vga_memory() { return {ga_screen().video_memory, VGA_WIDTH, VGA_HEIGHT}; }

// The movie palette in the DAC's 6-bit values.
const uint8_t* convert_palette(const Movie& movie)
{
    // Writes into the shared state's array, so the returned pointer holds only until the next
    // conversion. Shifting right by 2 maps 8-bit to 6-bit: 255 becomes 63 and 4 becomes 1.
    uint8_t* out = state_storage().palette;
    for (int i = 0; i < 768; ++i)
        out[i] = static_cast<uint8_t>(movie.palette[i] >> 2);
    return out;
}

bool skip_wanted(uint32_t flags)
{
    if (flags & MOVIE_NO_SKIP)
        return false;
    const GaKeyState& keys = ga_keyboard_state().key_state;
    // Escape, Enter, Space or a recorded left press. GaMoviePlay clears press_left first, so a
    // click made before the movie cannot skip it.
    return keys.keys[SCAN_ESCAPE] || keys.keys[SCAN_ENTER] || keys.keys[SCAN_SPACE] || ga_screen().press_left;
}

void* kit_allocate(uint32_t size) { return GaMovieKitAlloc(size); }
void kit_release(void* block) { GaMovieKitFree(block); }

// The sound step both paths begin with, then the file.
Movie* open_movie(const char* name, uint32_t& flags)
{
    // `flags` is a reference: with no digital driver, MOVIE_SILENT is set for the caller too, and
    // MovieOpen then opens no tracks.
    if (!(flags & MOVIE_SILENT)) {
        if (GaSoundIsSoundInstalled() && GaSoundGetDigitalDriver())
            MovieUseDigitalDriver(GaSoundGetDigitalDriver());
        else
            flags |= MOVIE_SILENT;
    }
    // Set before MovieOpen so the decoder's allocations during opening already go through
    // GaMovieKitAlloc.
    MovieSetMemoryFunctions(kit_allocate, kit_release);
    return MovieOpen(name, (flags & MOVIE_SILENT) ? 0 : MOVIE_TRACKS_ALL, -1);
}

// Centres `size` in `room`; a picture larger than its room starts at its
// corner (and is cut).
uint32_t centred(int64_t room, int64_t size) { return room > size ? static_cast<uint32_t>((room - size) / 2) : 0; }

// One movie row onto one screen row at column `x`, each pixel once or
// twice across, cut to the destination.
void put_row(const Destination& d, int32_t y, int32_t x, const uint8_t* row, int32_t pixels, bool twice)
{
    if (y < 0 || y >= d.height || !d.pixels)
        return;
    // The pitch is the row length in bytes.
    uint8_t* out = d.pixels + static_cast<int64_t>(y) * d.pitch;
    if (!twice) {
        const int32_t from = x < 0 ? -x : 0;
        // Example: pitch 320, x = -10, 340 pixels gives from = 10 and to = 330, so row[10..329]
        // lands on columns 0..319. With x at or past the pitch, `to` is not above `from` and
        // nothing is copied.
        const int32_t to = x + pixels > d.pitch ? d.pitch - x : pixels;
        if (to > from)
            std::memcpy(out + x + from, row + from, static_cast<size_t>(to - from));
        return;
    }
    // The pixels whose both copies fall inside, then the two at the edges
    // that may be half inside.
    const int32_t lo = x < 0 ? (1 - x) / 2 : 0;
    // Example: x = -3 gives lo = 2 (columns 1 and 2); pixel 1 would fall on columns -1 and 0, so
    // the edge loop writes only column 0. With pitch 320 and x = 1, hi = 159, and pixel 159 keeps
    // only column 319.
    const int32_t hi = std::min<int32_t>(pixels, x < d.pitch ? (d.pitch - x) / 2 : 0);
    for (int32_t i = lo; i < hi; ++i)
        out[x + 2 * i] = out[x + 2 * i + 1] = row[i];
    for (const int32_t i : {lo - 1, hi}) {
        if (i < 0 || i >= pixels || (i >= lo && i < hi))
            continue;
        for (int32_t at = x + 2 * i; at < x + 2 * i + 2; ++at)
            if (at >= 0 && at < d.pitch)
                out[at] = row[i];
    }
}

} // namespace

GaMovieState& ga_movie_state() { return state_storage(); }

void GaMovieStateReset() { state_storage() = make_state(); }

void GaMovieSetAllocator(GaMovieAllocFunction allocate) { state_storage().allocate = allocate; }
void GaMovieSetDeallocator(GaMovieFreeFunction release) { state_storage().release = release; }

void* GaMovieKitAlloc(uint32_t size)
{
    // Zero or all-bits-set sizes, or no installed allocator, give null without calling anything.
    if (size == 0 || size == UINT32_MAX || !state_storage().allocate)
        return nullptr;
    return state_storage().allocate(size);
}

void GaMovieKitFree(void* block)
{
    if (state_storage().release)
        state_storage().release(block);
}

int GaMoviePlay(const char* name, uint32_t flags)
{
    ga_screen().press_left = 0;
    // The buffered path never writes VGA memory directly through MOVIE_TO_SCREEN; GaMovieBlitFrame
    // chooses VGA by the mode.
    if (state_storage().post_frame_hook || (flags & DOUBLING))
        return GaMoviePlayBuffered(name, flags & ~uint32_t{MOVIE_TO_SCREEN});
    // Direct writes to VGA memory assume the 320 x 200 layout, so other modes fall back to the
    // work buffer.
    if (!vga_mode())
        flags &= ~uint32_t{MOVIE_TO_SCREEN};
    return GaMoviePlayDirect(name, flags);
}

int GaMoviePlayDirect(const char* name, uint32_t flags)
{
    Movie* movie = open_movie(name, flags);
    if (!movie)
        return GA_MOVIE_NOT_PLAYED;
    const bool to_screen = flags & MOVIE_TO_SCREEN;
    const Destination d = to_screen ? vga_memory() : work_buffer();
    // The kit decodes in place at the centred offset. Negative sizes are passed as 0.
    MovieSetBuffer(movie, centred(d.pitch, movie->width), centred(d.height, movie->height),
                   static_cast<uint32_t>(d.pitch > 0 ? d.pitch : 0), static_cast<uint32_t>(d.height > 0 ? d.height : 0),
                   d.pixels, 0);
    // With MOVIE_LOOP the frame count never ends the loop; only a skip returns.
    for (uint32_t n = 0; (flags & MOVIE_LOOP) || n < movie->frame_count; ++n) {
        if (to_screen) {
            // Straight to the screen the frame is visible as it decodes, so its palette is set
            // first.
            if (movie->new_palette)
                GaPaletteSet(convert_palette(*movie));
            MovieDecodeFrame(movie);
            ga_video_written();
        } else {
            // Converted before decoding, then set after the vertical blank, just before the swap
            // shows the frame.
            const uint8_t* palette = movie->new_palette ? convert_palette(*movie) : nullptr;
            MovieDecodeFrame(movie);
            if (palette) {
                GaScreenWaitVbi();
                GaPaletteSet(palette);
            }
            GaScreenSwap();
        }
        MovieNextFrame(movie);
        // Keys are polled at least once per frame, and again each time MovieWait returns nonzero.
        do {
            if (skip_wanted(flags)) {
                MovieClose(movie);
                return GA_MOVIE_SKIPPED;
            }
        } while (MovieWait(movie));
    }
    MovieClose(movie);
    return GA_MOVIE_ENDED;
}

int GaMoviePlayBuffered(const char* name, uint32_t flags)
{
    Movie* movie = open_movie(name, flags);
    if (!movie)
        return GA_MOVIE_NOT_PLAYED;
    const uint32_t w = movie->width;
    const uint32_t h = movie->height;
    // Computed in 64 bits; for example 320 x 200 needs 64000 bytes. A size of zero, or one too
    // large for 32 bits, means no buffer and GA_MOVIE_NOT_PLAYED.
    const uint64_t bytes = uint64_t{w} * h;
    auto* frame =
        bytes && bytes < UINT32_MAX ? static_cast<uint8_t*>(GaMemoryAlloc(static_cast<uint32_t>(bytes))) : nullptr;
    if (!frame) {
        MovieClose(movie);
        return GA_MOVIE_NOT_PLAYED;
    }
    // The frame buffer's pitch is the movie's own width.
    MovieSetBuffer(movie, 0, 0, w, h, frame, 0);
    int result = GA_MOVIE_ENDED;
    // `result` ends the outer loop after a skip; the inner break leaves only the wait loop.
    for (uint32_t n = 0; result == GA_MOVIE_ENDED && ((flags & MOVIE_LOOP) || n < movie->frame_count); ++n) {
        const uint8_t* palette = movie->new_palette ? convert_palette(*movie) : nullptr;
        MovieDecodeFrame(movie);
        GaScreenWaitVbi();
        if (palette)
            GaPaletteSet(palette);
        GaMovieBlitFrame(frame, static_cast<int32_t>(w), static_cast<int32_t>(h), flags);
        MovieNextFrame(movie);
        while (MovieWait(movie)) {
            if (skip_wanted(flags)) {
                result = GA_MOVIE_SKIPPED;
                break;
            }
        }
    }
    MovieClose(movie);
    // Freed only after MovieClose, since the kit decodes into it.
    GaMemoryFree(frame);
    return result;
}

void GaMovieBlitFrame(const uint8_t* frame, int32_t w, int32_t h, uint32_t flags)
{
    const GaMoviePostFrameHook hook = state_storage().post_frame_hook;
    // A hook forces the work buffer, so the hook can draw over the frame before the swap.
    const bool to_vga = vga_mode() && !hook;
    const Destination d = to_vga ? vga_memory() : work_buffer();
    const bool two_rows = flags & (MOVIE_DOUBLE | MOVIE_INTERLACE);
    const bool wide = flags & MOVIE_DOUBLE_WIDTH;
    const int64_t out_h = two_rows ? 2 * int64_t{h} : h;
    const int64_t out_w = wide ? 2 * int64_t{w} : w;
    // Negative when the output is larger than the destination: 120 rows doubled to 240 in 200
    // gives top = -20, and put_row drops the rows outside.
    const int32_t top = static_cast<int32_t>((d.height - out_h) / 2);
    const int32_t left = static_cast<int32_t>((d.pitch - out_w) / 2);
    // The doubling copies move groups of four movie pixels.
    const bool doubles = flags & (MOVIE_DOUBLE | MOVIE_DOUBLE_WIDTH);
    // A width of 318 becomes 316, so the last two columns are not drawn.
    const int32_t pixels = doubles ? w / 4 * 4 : w;
    for (int32_t r = 0; r < h; ++r) {
        const uint8_t* row = frame + static_cast<int64_t>(r) * w;
        // Interlacing puts rows two apart and leaves the rows between untouched; MOVIE_DOUBLE also
        // fills y + 1.
        const int32_t y = top + (two_rows ? 2 * r : r);
        put_row(d, y, left, row, pixels, wide);
        if (flags & MOVIE_DOUBLE)
            put_row(d, y + 1, left, row, pixels, wide);
    }
    if (to_vga) {
        ga_video_written();
    } else {
        if (hook)
            hook(d.pixels, d.pitch, d.height);
        GaScreenSwap();
    }
}
