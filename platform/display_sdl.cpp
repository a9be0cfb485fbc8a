// The real display: an SDL window showing the card's frame through a
// streaming texture, scaled by nearest neighbour to the largest 4:3 picture
// the window holds. The window opens at the first graphics mode; in a text
// mode it shows black. A frame is presented at the pump after it changed
// (and after the window was resized or uncovered), once however many
// changes came before, and only when it looks different from the frame
// presented last; it goes through the palette straight from video
// memory into the texture, with nothing allocated.
#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "platform/display.h"
#include "platform/quiet_stderr.h"
#include "platform/sdl_events.h"

namespace platform {

namespace {

// The video drivers built into SDL, in the order SDL tries them.
std::vector<std::string> video_drivers()
{
    std::vector<std::string> names;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        names.emplace_back(SDL_GetVideoDriver(i));
    return names;
}

std::string join(const std::vector<std::string>& names)
{
    std::string out;
    for (size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return out.empty() ? "none" : out;
}

SdlEventListener& listener()
{
    static SdlEventListener l = nullptr;
    return l;
}

constexpr int INITIAL_WINDOW_WIDTH = 640;
constexpr int INITIAL_WINDOW_HEIGHT = 480;

class SdlDisplay : public Display {
public:
    SdlDisplay() = default;

    ~SdlDisplay() override
    {
        if (texture_)
            SDL_DestroyTexture(texture_);
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        if (window_)
            SDL_DestroyWindow(window_);
        if (started_)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool start(std::string* error)
    {
        const char* requested = std::getenv("SDL_VIDEODRIVER");
        // The drivers tried on the way are named in the message below.
        const bool started = [] {
            const QuietStderr quiet;
            return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        }();
        if (!started) {
            if (error) {
                const std::string tried = requested && *requested ? std::string("SDL_VIDEODRIVER=") + requested
                                                                  : "tried " + join(video_drivers());
                *error = "No window: SDL could not start its video (" + tried + "): " + SDL_GetError();
            }
            return false;
        }
        started_ = true;
        const std::string refusal = sdl_video_refusal(video_drivers(), SDL_GetCurrentVideoDriver(), requested);
        if (!refusal.empty()) {
            if (error)
                *error = refusal;
            return false;
        }
        return true;
    }

    bool read_window(std::vector<uint32_t>& pixels, int& width, int& height) override
    {
        if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0)
            return false;
        pixels.assign(static_cast<size_t>(width) * height, 0);
        return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) == 0;
    }

    void resize_window(int width, int height) override
    {
        if (window_)
            SDL_SetWindowSize(window_, width, height);
        pump();
    }

    void pump() override
    {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_WINDOWEVENT) {
                frame_must_show(); // resized or uncovered: show again
                continue;
            }
            if (e.type == SDL_QUIT)
                request_close();
            if (SdlEventListener l = listener())
                l(e);
        }
        if (take_frame_change())
            present();
    }

    void picture_size(int& w, int& h) const override
    {
        int ww = 0;
        int wh = 0;
        if (window_)
            SDL_GetWindowSize(window_, &ww, &wh);
        if (ww <= 0 || wh <= 0) {
            w = width();
            h = height();
            return;
        }
        const SDL_Rect r = picture_rect(ww, wh);
        w = r.w;
        h = r.h;
    }

protected:
    void mode_changed() override
    {
        if (width() > 0 && !window_)
            open_window();
        if (texture_ && (texture_width_ != width() || texture_height_ != height())) {
            SDL_DestroyTexture(texture_);
            texture_ = nullptr;
        }
        if (renderer_ && !texture_ && width() > 0) {
            // Opaque pixels in the format window surfaces commonly have,
            // so that a software renderer copies rather than blends.
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width(),
                                         height());
            if (texture_)
                SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
            texture_width_ = width();
            texture_height_ = height();
        }
    }

private:
    void open_window()
    {
        window_ = SDL_CreateWindow("hospital", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, INITIAL_WINDOW_WIDTH,
                                   INITIAL_WINDOW_HEIGHT, SDL_WINDOW_RESIZABLE);
        if (!window_)
            return;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        SDL_ShowCursor(SDL_DISABLE);
    }

    void present()
    {
        if (!renderer_)
            return;
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        if (texture_ && width() > 0 && convert_frame()) {
            // The picture and the black bars beside it cover the output.
            const SDL_Rect r = picture_rect(w, h);
            const SDL_Rect bars[4] = {
                {0, 0, r.x, h}, {r.x + r.w, 0, w - r.x - r.w, h}, {r.x, 0, r.w, r.y}, {r.x, r.y + r.h, r.w, h - r.y - r.h}};
            for (const SDL_Rect& bar : bars)
                if (bar.w > 0 && bar.h > 0)
                    SDL_RenderFillRect(renderer_, &bar);
            SDL_RenderCopy(renderer_, texture_, nullptr, &r);
        } else {
            SDL_RenderClear(renderer_);
        }
        SDL_RenderPresent(renderer_);
    }

    // The frame through the DAC and the pixel mask into the texture; false
    // when the texture cannot be written.
    bool convert_frame()
    {
        // Entry i shows DAC entry i & mask, its 6-bit components widened.
        uint32_t colours[256];
        const uint8_t* d = dac();
        const uint8_t mask = pixel_mask();
        for (int i = 0; i < 256; ++i) {
            const uint8_t* e = d + (i & mask) * 3;
            auto wide = [](uint8_t c) { return uint32_t((c << 2) | (c >> 4)); };
            colours[i] = 0xFF000000u | wide(e[0]) << 16 | wide(e[1]) << 8 | wide(e[2]);
        }
        size_t count = 0;
        const uint8_t* pixels = frame_pixels(count);
        void* out = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture_, nullptr, &out, &pitch) != 0)
            return false;
        const auto frame_width = static_cast<size_t>(width());
        const auto rows = static_cast<size_t>(height());
        for (size_t y = 0; y < rows; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + y * static_cast<size_t>(pitch));
            const size_t at = y * frame_width;
            // Pixels beyond a video memory smaller than the mode are black.
            const size_t have = count > at ? std::min(frame_width, count - at) : 0;
            const uint8_t* src = pixels + at;
            size_t x = 0;
            // Eight pixels a step, read as one word, where its low byte is
            // the first pixel.
            if constexpr (std::endian::native == std::endian::little) {
                for (; x + 8 <= have; x += 8) {
                    uint64_t eight;
                    std::memcpy(&eight, src + x, 8);
                    for (int k = 0; k < 8; ++k)
                        row[x + k] = colours[(eight >> (8 * k)) & 0xFF];
                }
            }
            for (; x < have; ++x)
                row[x] = colours[src[x]];
            std::fill(row + have, row + frame_width, 0xFF000000u);
        }
        SDL_UnlockTexture(texture_);
        return true;
    }

    // The largest 4:3 rectangle inside the output, centred.
    static SDL_Rect picture_rect(int w, int h)
    {
        SDL_Rect r;
        if (w * 3 > h * 4) {
            r.h = h;
            r.w = h * 4 / 3;
        } else {
            r.w = w;
            r.h = w * 3 / 4;
        }
        r.x = (w - r.w) / 2;
        r.y = (h - r.h) / 2;
        return r;
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texture_width_ = 0;
    int texture_height_ = 0;
    bool started_ = false;
};

} // namespace

void set_sdl_event_listener(SdlEventListener l) { listener() = l; }

std::string sdl_video_refusal(const std::vector<std::string>& drivers, const char* picked, const char* requested)
{
    static const char* const windowless[] = {"offscreen", "dummy", "evdev"};
    if (!picked || (requested && *requested))
        return "";
    bool shows_nothing = false;
    for (const char* name : windowless)
        shows_nothing = shows_nothing || SDL_strcasecmp(picked, name) == 0;
    if (!shows_nothing)
        return "";
    // SDL tries the drivers in order: those before the one it started failed.
    std::vector<std::string> tried;
    for (const std::string& name : drivers) {
        if (SDL_strcasecmp(name.c_str(), picked) == 0)
            break;
        tried.push_back(name);
    }
    const std::string shown = std::string("\"") + picked + "\", which shows nothing";
    if (tried.empty())
        return "No display for a window: SDL started its video driver " + shown;
    return "No display for a window: SDL's video drivers " + join(tried) + " failed, and it fell back to " + shown;
}

std::unique_ptr<Display> make_sdl_display(std::string* error)
{
    auto d = std::make_unique<SdlDisplay>();
    if (!d->start(error))
        return nullptr;
    return d;
}

} // namespace platform
