// The null back end's movie decoder: movies that tests put in by name.
#include <map>

#include "platform/movie_decoder.h"

namespace platform {

namespace {

// Process-wide state shared by every fake decoder: the movies tests added under normalized keys,
// how many decoders hold a movie now, and which back end make_movie_decoder picks.
struct FakeMovies {
    std::map<std::string, FakeMovie> movies;
    // Counts decoders that hold a movie, not open calls, so a decoder that opens a second name
    // still counts once.
    int open = 0;
    MovieBackend backend = MovieBackend::real;
    MovieDecoderFactory real = nullptr;
};

FakeMovies& fakes()
{
    static FakeMovies f;
    return f;
}

// Makes lookups ignore case and slash direction: "movies/intro.smk" becomes "MOVIES\INTRO.SMK".
// Only ASCII letters change case.
std::string key(const std::string& name)
{
    std::string k = name;
    for (char& c : k) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (c == '/')
            c = '\\';
    }
    return k;
}

class FakeMovieDecoder : public MovieDecoder {
public:
    ~FakeMovieDecoder() override
    {
        if (movie_)
            --fakes().open;
    }

    bool open(const std::string& dos_name, int, MovieInfo& info, std::string& error) override
    {
        auto it = fakes().movies.find(key(dos_name));
        if (it == fakes().movies.end()) {
            error = dos_name + ": no such movie";
            return false;
        }
        if (!movie_)
            ++fakes().open;
        movie_ = &it->second;
        info = movie_->info;
        next_ = 0;
        return true;
    }

    bool read_frame(MovieFrame& frame) override
    {
        if (!movie_ || next_ >= movie_->frames.size())
            return false;
        frame = movie_->frames[next_++];
        // Pads or cuts the copied pixels to width × height with zeros, so a test may store short
        // or empty pixel vectors: a 4×2 movie always yields 8 bytes.
        frame.pixels.resize(static_cast<size_t>(movie_->info.width) * movie_->info.height, 0);
        return true;
    }

    bool rewind() override
    {
        next_ = 0;
        return movie_ != nullptr;
    }

private:
    const FakeMovie* movie_ = nullptr;
    size_t next_ = 0;
};

} // namespace

void add_fake_movie(const std::string& dos_name, FakeMovie movie) { fakes().movies[key(dos_name)] = std::move(movie); }

void clear_fake_movies() { fakes().movies.clear(); }

int fake_movies_open() { return fakes().open; }

std::unique_ptr<MovieDecoder> make_fake_movie_decoder() { return std::make_unique<FakeMovieDecoder>(); }

void set_movie_backend(MovieBackend backend) { fakes().backend = backend; }

MovieBackend movie_backend() { return fakes().backend; }

void set_real_movie_decoder(MovieDecoderFactory factory) { fakes().real = factory; }

std::unique_ptr<MovieDecoder> make_movie_decoder()
{
    if (movie_backend() == MovieBackend::null)
        return make_fake_movie_decoder();
    // With no real factory set, this returns null, which MovieOpen treats as a failed open.
    return fakes().real ? fakes().real() : nullptr;
}

} // namespace platform
