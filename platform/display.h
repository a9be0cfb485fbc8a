// The display adapter as the library sees it: a VGA card with a VESA BIOS.
// It keeps the BIOS mode, the VESA services (controller and mode
// information written into conventional memory, mode set, window position),
// video memory seen through a 64 KB window at 0xA0000 whose position moves
// in granularity units, the DAC palette behind its ports, and a vertical
// retrace that follows the clock.
//
// The base class is the whole emulated card and is the null back end: tests
// read its frame and DAC. The real back end shows the same frame in a window,
// once for each change: a change of mode or palette, or a picture the
// program put into video memory and marked with frame_changed().
#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace platform {

constexpr uint32_t VIDEO_WINDOW_SIZE = 65536;
constexpr uint16_t BIOS_TEXT_MODE = 0x03;
constexpr uint16_t BIOS_MODE_320_200_8 = 0x13;
// INT 10h AX after a VESA call: 0x004F success, 0x014F failure; a BIOS
// without VESA leaves AX as it was (AL = 0x4F not returned).
constexpr uint16_t VESA_OK = 0x004F;
constexpr uint16_t VESA_FAILED = 0x014F;
// Refreshes per second. The retrace bit is set in the first tenth of each
// refresh, and reads set once per refresh: on the card, writing a palette
// or a frame after seeing it takes that long, so every wait for the retrace
// is a wait for a new refresh.
constexpr uint32_t DISPLAY_REFRESH_HZ = 70;

// VGA ports the library uses.
constexpr uint16_t VGA_DAC_PIXEL_MASK = 0x3C6;
constexpr uint16_t VGA_DAC_READ_INDEX = 0x3C7;
constexpr uint16_t VGA_DAC_WRITE_INDEX = 0x3C8;
constexpr uint16_t VGA_DAC_DATA = 0x3C9;
constexpr uint16_t VGA_INPUT_STATUS = 0x3DA;
constexpr uint8_t VGA_STATUS_RETRACE = 0x08;

struct DisplayConfig {
    bool vesa = true;
    // The controller's mode list; each must be one of the 8-bit modes the
    // card knows (0x100, 0x101, 0x103, 0x105, 0x107).
    std::vector<uint16_t> vesa_modes{0x100, 0x101, 0x103, 0x105, 0x107};
    uint16_t granularity_kb = 64;
    uint32_t memory_kb = 2048;
};

class Display {
public:
    explicit Display(const DisplayConfig& config = DisplayConfig{});
    virtual ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // INT 10h function 0Fh: the current BIOS mode.
    uint16_t bios_get_mode() const { return bios_mode_; }
    // INT 10h function 00h: 0x13 is 320 x 200 in 256 colours, anything else
    // is a text mode (nothing to show).
    void bios_set_mode(uint16_t mode);

    // INT 10h function 4F00h: the controller information block at
    // segment:0 in conventional memory, its mode list inside the block.
    uint16_t vesa_controller_info(uint16_t segment);
    // 4F01h: the mode information block at segment:0.
    uint16_t vesa_mode_info(uint16_t mode, uint16_t segment);
    // 4F02h (bit 15 of the mode keeps video memory).
    uint16_t vesa_set_mode(uint16_t mode);
    // 4F05h, BH = 0: window 0 (A) or 1 (B) to `position` granularity units.
    // Video memory is read and written through window A.
    uint16_t vesa_set_window(uint8_t window, uint16_t position);

    // The 64 KB at 0xA0000.
    uint8_t* video_memory() { return window_.data(); }

    void port_write(uint16_t port, uint8_t value);
    uint8_t port_read(uint16_t port);
    // Waits on the clock for a retrace not yet seen, and takes it.
    void wait_retrace();

    // The program changed what video memory shows (a swap, a copy, the
    // pointer): a window shows the frame at its next pump. Writes through
    // video_memory() cannot be seen otherwise; DAC writes and mode sets
    // mark the frame themselves.
    void frame_changed() { frame_changed_ = true; }
    // A change not yet shown.
    bool frame_change_pending() const { return frame_changed_; }
    // Times a back end showed the frame in its window (tests count them).
    uint32_t presents() const { return presents_; }

    // What the screen shows: 0 x 0 in a text mode.
    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels of the current mode, width x height bytes, from video memory.
    std::vector<uint8_t> frame();
    // The 256 DAC entries, 6-bit red, green, blue each.
    const uint8_t* dac() const { return dac_; }
    uint8_t pixel_mask() const { return pixel_mask_; }
    // Times window A moved to another position (tests count bank switches).
    uint32_t window_moves() const { return window_moves_; }
    uint16_t window_position(uint8_t window) const { return window_position_[window & 1]; }

    // The last graphics frame: the current one, or the one on the screen
    // when the card last left a graphics mode. False when there never was one.
    bool last_frame(std::vector<uint8_t>& pixels, int& width, int& height, uint8_t dac[768]);

    // Main-thread work of the back end: window events, showing the frame.
    virtual void pump() {}
    // True once the user asked to close the window.
    bool close_requested() const { return close_requested_; }
    // Real back ends, for tests: the window's pixels as last shown
    // (0xAARRGGBB), and a new window size.
    virtual bool read_window(std::vector<uint32_t>&, int&, int&) { return false; }
    virtual void resize_window(int, int) {}
    // The size in window pixels of the picture that shows the frame, so the
    // input can turn window motion into frame pixels; the frame's own size
    // where there is no window.
    virtual void picture_size(int& w, int& h) const
    {
        w = width_;
        h = height_;
    }

protected:
    // A back end is told when the mode (and so the frame size) changed.
    virtual void mode_changed() {}
    void request_close() { close_requested_ = true; }
    // For a back end's pump: true once for each run of changes that left
    // the screen looking different from what the back end showed last (the
    // pixels of the mode, the palette and the pixel mask), which it then
    // shows (counted in presents()). A frame copied again unchanged is not
    // shown again.
    bool take_frame_change();
    // The window must show the frame again even if it did not change
    // (resized or uncovered).
    void frame_must_show()
    {
        frame_changed_ = true;
        must_show_ = true;
    }
    // The pixels of the current mode in video memory, without a copy:
    // `count` of the width x height are there (fewer only when video
    // memory is smaller than the mode). Valid until the next call into the
    // card.
    const uint8_t* frame_pixels(size_t& count);

private:
    void set_graphics(int width, int height);
    void set_text();
    void flush_window();
    void load_window();
    void clear_memory();
    void keep_last_frame();

    DisplayConfig config_;
    uint16_t bios_mode_ = BIOS_TEXT_MODE;
    uint16_t vesa_mode_ = 0; // 0: a BIOS mode is in force
    int width_ = 0;
    int height_ = 0;
    // Zeroed by the runtime as its pages are first touched: a mode set
    // clears only what the window wrote.
    struct FreeBytes {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t[], FreeBytes> memory_;
    size_t memory_size_;
    size_t memory_written_ = 0; // bytes from the start that may not be 0
    std::vector<uint8_t> window_;
    uint16_t window_position_[2] = {0, 0};
    uint32_t window_moves_ = 0;

    uint8_t dac_[768] = {};
    uint8_t pixel_mask_ = 0xFF;
    uint8_t read_index_ = 0;
    uint8_t write_index_ = 0;
    int read_component_ = 0;
    int write_component_ = 0;

    std::vector<uint8_t> last_pixels_;
    int last_width_ = 0;
    int last_height_ = 0;
    uint8_t last_dac_[768] = {};

    uint64_t retrace_seen_ = UINT64_MAX; // the refresh whose retrace was last read
    bool close_requested_ = false;
    bool frame_changed_ = false;
    bool must_show_ = true;
    uint32_t presents_ = 0;
    // What the back end showed last, to compare a changed frame with.
    std::vector<uint8_t> shown_pixels_;
    int shown_width_ = 0;
    int shown_height_ = 0;
    uint8_t shown_dac_[768] = {};
    uint8_t shown_mask_ = 0xFF;
};

// Null back end: the card alone.
std::unique_ptr<Display> make_null_display(const DisplayConfig& config = DisplayConfig{});
// Real back end: an SDL window that opens at the first graphics mode. Null
// (with the reason in `error`) when SDL's video cannot start, or when SDL
// fell back to a video driver that shows no window without being asked to.
std::unique_ptr<Display> make_sdl_display(std::string* error = nullptr);

// Why the video driver SDL started cannot serve as a window, or "" when it
// can. SDL tries `drivers` in order and started `picked`; `requested` is
// SDL_VIDEODRIVER (null or empty when unset). The drivers that show nothing
// (offscreen, dummy, evdev) are taken only when the user asked for them.
std::string sdl_video_refusal(const std::vector<std::string>& drivers, const char* picked, const char* requested);

// The display in use: a null one until another is set.
Display& display();
// Replaces the display; the old one writes its frame dump first.
void set_display(std::unique_ptr<Display> d);
// The display's main-thread work, for the clock's pump hook.
void pump_display();

// Writes pixels and a 6-bit palette as an 8-bit BMP; false on a write error.
bool write_bmp(const std::string& path, const uint8_t* pixels, int width, int height, const uint8_t dac[768]);
// When HOSPITAL_FRAME_DUMP names a file, writes the display's last graphics
// frame there. The display in use does this when it is replaced and when
// the program ends.
void dump_frame_if_asked(Display& d);

} // namespace platform
