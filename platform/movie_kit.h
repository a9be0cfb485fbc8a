// The movie kit: shows a Smacker movie frame by frame into a rectangle of a
// caller's 8-bit buffer, gives each frame's palette in the movie record, plays
// the movie's sound on a stream voice of the sound kit's digital driver
// (platform/soundkit.h), and paces the frames on the clock. Frames are read
// by a MovieDecoder (platform/movie_decoder.h): FFmpeg, or the tests' fake.
//
// The record is the first thing a MovieOpen hands out and the only memory
// the kit takes through its memory functions; frames and sound live in the
// decoder.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/soundkit.h"

#pragma pack(push, 1)
// The movie record: what the player reads, then the kit's own slot.
struct Movie {
    uint32_t width;
    uint32_t height;
    uint32_t frame_count;
    uint32_t new_palette; // non-zero when the frame about to be shown brings a palette
    uint8_t palette[768]; // 8-bit red, green, blue of the last palette brought
    uint32_t slot;        // the kit's
};
#pragma pack(pop)
static_assert(sizeof(Movie) == 788);
static_assert(offsetof(Movie, new_palette) == 12);
static_assert(offsetof(Movie, palette) == 16);

// MovieOpen's track flags: all seven sound tracks (the kit plays the first
// one the movie has), or none.
constexpr uint32_t MOVIE_TRACKS_ALL = 0xFE000;
constexpr int MOVIE_MAX_OPEN = 4;

using MovieAllocFunction = void* (*)(uint32_t size);
using MovieFreeFunction = void (*)(void* block);
// Where movie records come from (default: the C runtime).
void MovieSetMemoryFunctions(MovieAllocFunction allocate, MovieFreeFunction release);

// The driver that later movies play their sound through; null for none.
void MovieUseDigitalDriver(AilDigitalDriver* driver);
// The movie record with the first frame current, or null when the file
// cannot be opened or is not a movie. `extra_buffer` is kept for form.
Movie* MovieOpen(const char* name, uint32_t track_flags, int32_t extra_buffer);
// Frames decode from now on into the rectangle of `buffer` (a `pitch` wide,
// `height` high picture) whose corner is (left, top); what falls outside
// the picture is cut. `flags` is kept for form.
void MovieSetBuffer(Movie* movie, uint32_t left, uint32_t top, uint32_t pitch, uint32_t height, uint8_t* buffer,
                    uint32_t flags);
// Puts the current frame into the buffer and its sound into the stream. The
// first call starts the movie's clock.
void MovieDecodeFrame(Movie* movie);
// The next frame becomes current (after the last one, the first again); the
// record then tells whether it brings a palette.
void MovieNextFrame(Movie* movie);
// Non-zero while the next frame is not yet due; waits a little (at most
// 10 ms) before saying so, so a caller's loop around it does not spin.
int32_t MovieWait(Movie* movie);
void MovieClose(Movie* movie);

namespace platform {
// Movies open now (tests).
int movies_open();
// Closes every movie and forgets the memory functions and the driver.
void movie_kit_reset();
} // namespace platform
