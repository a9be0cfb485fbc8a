// The movie player: shows a Smacker movie full-screen from start to end, or
// until a skip key or click, with its sound through the sound layer's digital
// driver. Frames go straight into the work buffer (or, in the 320 x 200 mode,
// VGA memory), or through a frame buffer of the movie's size and a copy that
// doubles rows, columns or both, or interlaces; the calling screen can draw
// over each frame of that path through the post-frame hook. The movie kit
// (platform/movie_kit.h) decodes and paces the frames.
#pragma once
#include <cstdint>

enum GaMovieFlags : uint32_t {
    MOVIE_SILENT = 0x1,        // no sound (also set when no digital driver is installed)
    MOVIE_NO_SKIP = 0x2,       // keys and clicks do not end the movie
    MOVIE_DOUBLE = 0x4,        // every movie row on two screen rows
    MOVIE_INTERLACE = 0x8,     // movie rows on every second screen row; the others kept
    MOVIE_DOUBLE_WIDTH = 0x80, // every pixel twice across
    MOVIE_TO_SCREEN = 0x100,   // straight into VGA memory: the 320 x 200 mode's direct path only
    MOVIE_LOOP = 0x400,        // play on past the last frame until skipped
};

// Called after each frame of the buffered path has been drawn into the work
// buffer, before the buffer is shown.
using GaMoviePostFrameHook = void (*)(uint8_t* work_buffer, int32_t width, int32_t height);
using GaMovieAllocFunction = void* (*)(uint32_t size);
using GaMovieFreeFunction = int (*)(void* block);

struct GaMovieState {
    GaMoviePostFrameHook post_frame_hook; // null: none; a hook forces the buffered path
    GaMovieAllocFunction allocate;        // the decoder's memory: GaMemoryAlloc at first
    GaMovieFreeFunction release;          // GaMemoryFree at first
    uint8_t palette[768];                 // the movie's palette in 6-bit values
};

GaMovieState& ga_movie_state();
// No hook, the heap's allocation functions.
void GaMovieStateReset();

enum GaMovieResult : int { GA_MOVIE_NOT_PLAYED = 0, GA_MOVIE_ENDED = 1, GA_MOVIE_SKIPPED = 2 };

// 1 played to its end, 2 ended by a skip key or click, 0 not opened (or no
// memory for the frame buffer).
int GaMoviePlay(const char* name, uint32_t flags);
void GaMovieSetAllocator(GaMovieAllocFunction allocate);
void GaMovieSetDeallocator(GaMovieFreeFunction release);
// The decoder's memory: null for a size of 0 or all bits set.
void* GaMovieKitAlloc(uint32_t size);
void GaMovieKitFree(void* block);

int GaMoviePlayDirect(const char* name, uint32_t flags);
int GaMoviePlayBuffered(const char* name, uint32_t flags);
// Copies a movie frame to the screen by the doubling flags.
void GaMovieBlitFrame(const uint8_t* frame, int32_t width, int32_t height, uint32_t flags);
