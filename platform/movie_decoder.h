// Movie decoders: what the movie kit (platform/movie_kit.h) reads Smacker
// movies with, one frame at a time in order, each frame as 8-bit pixels with
// its palette and the sound that comes with it. The real back end is FFmpeg
// (the smk demuxer is forced: the ".sm2" and ".sm4" names say nothing to
// FFmpeg); the null back end is a fake decoder whose movies tests put in by
// name.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct MovieInfo {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t frame_count = 0;
    uint32_t frame_us = 100000; // microseconds a frame is shown
};

struct MovieFrame {
    std::vector<uint8_t> pixels; // width x height, row by row
    bool has_palette = false;    // the frame brings a palette
    uint8_t palette[768] = {};   // 8-bit red, green, blue
    // Sound that comes with the frame: left, right pairs at the rate the
    // decoder was opened for (none when it was opened silent).
    std::vector<int16_t> audio;
};

class MovieDecoder {
public:
    virtual ~MovieDecoder() = default;
    // Opens a movie by its DOS name; `audio_rate` 0 decodes no sound. False
    // with the reason in `error` when the file is missing or not a movie.
    virtual bool open(const std::string& dos_name, int audio_rate, MovieInfo& info, std::string& error) = 0;
    // The next frame in order; false after the last one (or when the file
    // is damaged from there on).
    virtual bool read_frame(MovieFrame& frame) = 0;
    // Back to before the first frame.
    virtual bool rewind() = 0;
};

// The real back end, FFmpeg, lives beside the other real back ends; a
// program that plays movies hands it over with use_real_movies() before the
// first movie. Without it the real back end opens no movie.
std::unique_ptr<MovieDecoder> make_ffmpeg_movie_decoder();
void use_real_movies();
using MovieDecoderFactory = std::unique_ptr<MovieDecoder> (*)();
void set_real_movie_decoder(MovieDecoderFactory factory);

// The fake decoder's movies. A frame without a palette keeps the last one;
// its pixels are cut or padded with 0 to the movie's size, its audio given
// out as it stands whatever the rate.
struct FakeMovie {
    MovieInfo info;
    std::vector<MovieFrame> frames;
};
// Names match without regard to case or to the kind of separator.
void add_fake_movie(const std::string& dos_name, FakeMovie movie);
void clear_fake_movies();
// Fake decoders open now.
int fake_movies_open();
std::unique_ptr<MovieDecoder> make_fake_movie_decoder();

enum class MovieBackend { real, null };
// Takes effect at the next MovieOpen.
void set_movie_backend(MovieBackend backend);
MovieBackend movie_backend();
// A decoder of the back end in use; null when the real one was not handed over.
std::unique_ptr<MovieDecoder> make_movie_decoder();

} // namespace platform
