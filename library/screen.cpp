/*
 * Sets the display into a mode from a fixed table, through the BIOS or VESA, and copies an 8-bit
 * work buffer, or boxes of it, into video memory. The graphics record and a writable copy of the
 * mode table live together in one static GaScreenState. Which modes the machine supports is asked
 * once, on the first GaScreenModeInfo call, which GaScreenSetup makes before switching. Each write
 * to video memory here passes through to_video, which splits it at 64 KB bank edges and reports it
 * through ga_video_written. The copies to the screen sit between GaMousePlaceOnScreen and
 * GaMouseRemoveFromScreen.
 */
#include "library/screen.h"

#include <algorithm>
#include <cstring>

#include "library/mouse.h"
#include "library/palette.h"
#include "library/text.h"
#include "library/vesa.h"
#include "platform/display.h"

namespace {

// Row indexes are the mode numbers callers pass. A mode number below 0x100 is set through the
// BIOS, one from 0x100 through VESA; rows holding 0 are never marked available, and the zero-width
// last row ends the availability scan.
constexpr GaScreenMode MODE_TABLE[GA_SCREEN_MODE_ROWS] = {
    {0, 0, 0, 0, 0, "MODE_INVALID"},
    {320, 200, 8, 0, 0x13, "MODE_320_200_8"},
    {320, 200, 16, 0, 0, "MODE_320_200_16"},
    {320, 200, 24, 0, 0, "MODE_320_200_24"},
    {320, 240, 8, 0, 0, "MODE_320_240_8"},
    {320, 240, 16, 0, 0, "MODE_320_240_16"},
    {320, 240, 24, 0, 0, "MODE_320_240_24"},
    {512, 384, 8, 0, 0, "MODE_512_384_8"},
    {512, 384, 16, 0, 0, "MODE_512_384_16"},
    {512, 384, 24, 0, 0, "MODE_512_384_24"},
    {640, 400, 8, 0, 0x100, "MODE_640_400_8"},
    {640, 400, 16, 0, 0, "MODE_640_400_16"},
    {640, 400, 24, 0, 0, "MODE_640_400_24"},
    {640, 480, 8, 0, 0x101, "MODE_640_480_8"},
    {640, 480, 16, 0, 0, "MODE_640_480_16"},
    {640, 480, 24, 0, 0, "MODE_640_480_24"},
    {800, 600, 8, 0, 0x103, "MODE_800_600_8"},
    {800, 600, 16, 0, 0, "MODE_800_600_16"},
    {800, 600, 24, 0, 0, "MODE_800_600_24"},
    {1024, 768, 8, 0, 0x105, "MODE_1024_768_8"},
    {1024, 768, 16, 0, 0, "MODE_1024_768_16"},
    {1024, 768, 24, 0, 0, "MODE_1024_768_24"},
    {1280, 1024, 8, 0, 0x107, "MODE_1280_1024_8"},
    {1280, 1024, 16, 0, 0, "MODE_1280_1024_16"},
    {1280, 1024, 24, 0, 0, "MODE_1280_1024_24"},
    {1600, 1200, 8, 0, 0, "MODE_1600_1200_8"},
    {1600, 1200, 16, 0, 0, "MODE_1600_1200_16"},
    {1600, 1200, 24, 0, 0, "MODE_1600_1200_24"},
    {0, 0, 0, 0, 0, "MODE_INVALID"},
};

GaScreenState& state_storage()
{
    // Built once, on first use, from a copy of the table, so the availability marks written later
    // never touch the constant table.
    static GaScreenState s = [] {
        GaScreenState init{};
        std::memcpy(init.modes, MODE_TABLE, sizeof MODE_TABLE);
        return init;
    }();
    return s;
}

void check_mode_table()
{
    GaScreenState& st = state_storage();
    GaVesaGetInfo();
    for (int row = 1; row < GA_SCREEN_MODE_ROWS && st.modes[row].width != 0; ++row)
        if (st.modes[row].mode_number >= 0x100)
            st.modes[row].available = GaVesaIsModeAvailable(static_cast<uint16_t>(st.modes[row].mode_number));
    // The BIOS 320×200 row is marked available without asking VESA.
    st.modes[MODE_320_200_8].available = 1;
    // GaScreenModeInfo runs this check only once until the next state reset.
    st.modes_checked = 1;
}

// Writes `n` bytes at `offset` of video memory, a bank at a time in banked
// modes; `write(destination, start, count)` fills each piece. Nothing goes
// past the 64 KB window. The display shows the change at its next pump.
template <typename Write>
void to_video(uint32_t offset, uint32_t n, Write write)
{
    GaScreen& s = ga_screen();
    // Reported once per call, before any byte is written, even when n is 0.
    ga_video_written();
    uint32_t done = 0;
    while (done < n) {
        const uint32_t at = offset + done;
        uint32_t in_window = at;
        if (s.banked) {
            GaVesaSetBank(static_cast<uint16_t>(at / GA_VIDEO_BANK_SIZE));
            in_window = at % GA_VIDEO_BANK_SIZE;
        } else if (at >= GA_VIDEO_BANK_SIZE) {
            return; // unbanked modes have only the one window
        }
        // With offset 65000 and n 1000 in a banked mode, bank 0 takes 536 bytes at 65000 and bank
        // 1 the other 464 at 0; unbanked, the second piece is dropped.
        const uint32_t piece = std::min(n - done, GA_VIDEO_BANK_SIZE - in_window);
        write(s.video_memory + in_window, done, piece);
        done += piece;
    }
}

uint32_t buffer_bytes(const GaScreen& s)
{
    // A non-positive side gives 0, so whole-buffer clears and copies do nothing.
    if (s.buffer_width <= 0 || s.buffer_height <= 0)
        return 0;
    return static_cast<uint32_t>(s.buffer_width) * static_cast<uint32_t>(s.buffer_height);
}

// Cuts a screen rectangle to the screen, moving the source corner with it.
bool clip_to_screen(const GaScreen& s, int32_t& sx, int32_t& sy, int32_t& x, int32_t& y, int32_t& w, int32_t& h)
{
    // 64-bit sums keep x + w from overflowing. Example: x −10, w 50, sx 0 gives x 0, w 40, sx 10.
    // Only the screen's bounds are applied, never the source buffer's.
    int64_t x0 = x, y0 = y, x1 = int64_t{x} + w, y1 = int64_t{y} + h;
    int64_t sx0 = sx, sy0 = sy;
    if (x0 < 0) {
        sx0 -= x0;
        x0 = 0;
    }
    if (y0 < 0) {
        sy0 -= y0;
        y0 = 0;
    }
    x1 = std::min<int64_t>(x1, s.screen_width);
    y1 = std::min<int64_t>(y1, s.screen_height);
    if (x1 <= x0 || y1 <= y0)
        return false;
    sx = static_cast<int32_t>(sx0);
    sy = static_cast<int32_t>(sy0);
    x = static_cast<int32_t>(x0);
    y = static_cast<int32_t>(y0);
    w = static_cast<int32_t>(x1 - x0);
    h = static_cast<int32_t>(y1 - y0);
    return true;
}

} // namespace

GaScreen& ga_screen() { return state_storage().screen; }

GaScreenState& ga_screen_state() { return state_storage(); }

void GaScreenStateReset()
{
    GaScreenState& s = state_storage();
    // The value-initialised record zeroes the mode table too, so the table is copied in again.
    s = GaScreenState{};
    std::memcpy(s.modes, MODE_TABLE, sizeof MODE_TABLE);
}

int GaScreenModeInfo(int mode)
{
    if (mode < 0 || mode >= GA_SCREEN_MODE_ROWS)
        return 0;
    // The hardware check runs on the first query after start-up or a reset.
    if (!state_storage().modes_checked)
        check_mode_table();
    return state_storage().modes[mode].available;
}

int GaScreenSetup(int mode, int buffer_width, int buffer_height, const uint8_t* palette)
{
    // An out-of-range row or one the machine cannot show fails with −1 before anything changes.
    if (GaScreenModeInfo(mode) == 0)
        return -1;
    GaScreenState& st = state_storage();
    GaScreen& s = st.screen;
    platform::Display& d = platform::display();
    GaMouseSuspend();
    // Only the mode found before the first setup is saved, so GaScreenReset returns to it however
    // many modes were set in between.
    if (!st.bios_mode_saved) {
        s.saved_bios_mode = d.bios_get_mode();
        st.bios_mode_saved = 1;
    }
    const GaScreenMode& row = st.modes[mode];
    if (row.mode_number < 0x100) {
        s.banked = 0;
        d.bios_set_mode(static_cast<uint16_t>(row.mode_number));
    } else {
        s.banked = 1;
        GaVesaSetMode(static_cast<uint16_t>(row.mode_number));
    }
    s.video_memory = d.video_memory();
    s.screen_width = row.width;
    s.screen_height = row.height;
    s.buffer_width = buffer_width;
    s.buffer_height = buffer_height;
    s.current_mode = static_cast<uint16_t>(mode);
    s.draw_flags = 0;
    s.text_colour = 0;
    // The window is cut to the buffer size stored just above, so this call must follow those
    // fields.
    GaScreenSetGraphicsWindow(0, 0, s.screen_width, s.screen_height);
    GaTextSetWindow(0, 0, s.screen_width, s.screen_height);
    if (palette)
        GaPaletteSet(palette);
    s.mode_set = 1;
    s.set_up = 1;
    ++s.video_writes;
    return 1;
}

int GaScreenReset()
{
    GaScreen& s = ga_screen();
    // Without a mode set by GaScreenSetup there is nothing to undo, and −1 comes back.
    if (!s.mode_set)
        return -1;
    GaMouseSuspend();
    platform::display().bios_set_mode(s.saved_bios_mode);
    s.mode_set = 0;
    s.set_up = 0;
    return 1;
}

int GaScreenIsSetUp() { return ga_screen().set_up; }

GaBufferRect ga_rect_in_buffer(int32_t x, int32_t y, int32_t width, int32_t height)
{
    const GaScreen& s = ga_screen();
    int64_t x1 = x, x2 = int64_t{x} + width, y1 = y, y2 = int64_t{y} + height;
    // Corner 10 with size −4 gives the span 6 to 10.
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    // A negative buffer size counts as 0, which yields an empty rectangle at the edge.
    const int64_t bw = std::max(s.buffer_width, 0);
    const int64_t bh = std::max(s.buffer_height, 0);
    x1 = std::clamp<int64_t>(x1, 0, bw);
    x2 = std::clamp<int64_t>(x2, 0, bw);
    y1 = std::clamp<int64_t>(y1, 0, bh);
    y2 = std::clamp<int64_t>(y2, 0, bh);
    return GaBufferRect{static_cast<int32_t>(x1), static_cast<int32_t>(y1), static_cast<int32_t>(x2 - x1),
                        static_cast<int32_t>(y2 - y1)};
}

int GaScreenSetGraphicsWindow(int32_t x, int32_t y, int32_t width, int32_t height)
{
    GaScreen& s = ga_screen();
    const GaBufferRect r = ga_rect_in_buffer(x, y, width, height);
    const int64_t bw = std::max(s.buffer_width, 0);
    const int64_t bh = std::max(s.buffer_height, 0);
    s.window_x = r.x;
    s.window_y = r.y;
    s.window_width = r.width;
    s.window_height = r.height;
    // The origin is the corner asked for, so drawing positions stay where
    // the caller meant them. Where the window measured from that corner
    // would leave the buffer (a corner left of or above it, or a reversed
    // size near its edge) the origin is the clamped corner instead, so no
    // drawer writes outside the buffer.
    int64_t ox = x;
    int64_t oy = y;
    // Buffer width 320, x 330, width −40: the window runs from 290 to 320, width 30; 330 + 30
    // passes 320, so the origin moves to 290.
    if (ox < 0 || ox + s.window_width > bw)
        ox = r.x;
    if (oy < 0 || oy + s.window_height > bh)
        oy = r.y;
    // Null while no work buffer is set.
    s.window_origin = s.work_buffer ? s.work_buffer + oy * bw + ox : nullptr;
    return 1;
}

int GaScreenClear(uint8_t colour)
{
    GaScreen& s = ga_screen();
    if (s.work_buffer)
        std::memset(s.work_buffer, colour, buffer_bytes(s));
    return 1;
}

int GaScreenClearWindow(uint8_t colour)
{
    GaScreen& s = ga_screen();
    if (!s.work_buffer)
        return 1;
    // Rows step by the buffer width from the window's corner; the window already lies inside the
    // buffer.
    for (int32_t r = 0; r < s.window_height; ++r)
        std::memset(s.work_buffer + (int64_t{s.window_y} + r) * s.buffer_width + s.window_x, colour,
                    static_cast<size_t>(s.window_width));
    return 1;
}

int GaScreenSwap()
{
    GaScreen& s = ga_screen();
    GaMousePlaceOnScreen();
    if (s.work_buffer) {
        const uint8_t* source = s.work_buffer;
        // The whole buffer goes out as one run from video offset 0, split only at bank edges.
        to_video(0, buffer_bytes(s),
                 [source](uint8_t* to, uint32_t at, uint32_t n) { std::memcpy(to, source + at, n); });
    }
    GaMouseRemoveFromScreen();
    return 1;
}

int GaScreenCopyBox(const uint8_t* source, int32_t source_x, int32_t source_y, int32_t screen_x, int32_t screen_y,
                    int32_t width, int32_t height)
{
    GaScreen& s = ga_screen();
    GaMousePlaceOnScreen();
    if (clip_to_screen(s, source_x, source_y, screen_x, screen_y, width, height)) {
        for (int32_t r = 0; r < height; ++r) {
            // Source rows step by the buffer width, screen rows by the screen width.
            const uint8_t* row = source + (int64_t{source_y} + r) * s.buffer_width + source_x;
            const auto offset = static_cast<uint32_t>((screen_y + r) * s.screen_width + screen_x);
            to_video(offset, static_cast<uint32_t>(width),
                     [row](uint8_t* to, uint32_t at, uint32_t n) { std::memcpy(to, row + at, n); });
        }
    }
    GaMouseRemoveFromScreen();
    return 1;
}

int GaScreenCopyBoxClear(uint8_t* source, int32_t source_x, int32_t source_y, int32_t screen_x, int32_t screen_y,
                         int32_t width, int32_t height, uint8_t colour)
{
    GaScreen& s = ga_screen();
    GaMousePlaceOnScreen();
    if (clip_to_screen(s, source_x, source_y, screen_x, screen_y, width, height)) {
        for (int32_t r = 0; r < height; ++r) {
            uint8_t* row = source + (int64_t{source_y} + r) * s.buffer_width + source_x;
            const auto offset = static_cast<uint32_t>((screen_y + r) * s.screen_width + screen_x);
            to_video(offset, static_cast<uint32_t>(width),
                     [row](uint8_t* to, uint32_t at, uint32_t n) { std::memcpy(to, row + at, n); });
            // Each source row is cleared only after it has been copied out.
            std::memset(row, colour, static_cast<size_t>(width));
        }
    }
    GaMouseRemoveFromScreen();
    return 1;
}

int GaScreenFill(uint8_t colour)
{
    GaScreen& s = ga_screen();
    // Fills as many bytes as the work buffer holds, from the top of the screen, whether or not a
    // work buffer is set.
    to_video(0, buffer_bytes(s), [colour](uint8_t* to, uint32_t, uint32_t n) { std::memset(to, colour, n); });
    return 1;
}

int GaScreenXorLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    GaScreen& s = ga_screen();
    int32_t lo_x = std::min(x1, x2), hi_x = std::max(x1, x2);
    int32_t lo_y = std::min(y1, y2), hi_y = std::max(y1, y2);
    // The bounds are the window's size capped at the screen's, measured from the screen's corner
    // rather than the window's position.
    const int32_t w = std::min(s.window_width, s.screen_width);
    const int32_t h = std::min(s.window_height, s.screen_height);
    // When the line misses that area entirely, −1 comes back and nothing is drawn.
    if (hi_x < 0 || lo_x > w - 1 || hi_y < 0 || lo_y > h - 1)
        return -1;
    lo_x = std::max(lo_x, 0);
    hi_x = std::min(hi_x, w - 1);
    lo_y = std::max(lo_y, 0);
    hi_y = std::min(hi_y, h - 1);
    // The pointer must not be drawn while the line is toggled.
    const int32_t deferred = s.pointer_deferred;
    s.pointer_deferred = 1;
    auto toggle = [](uint8_t* to, uint32_t, uint32_t n) {
        for (uint32_t i = 0; i < n; ++i)
            to[i] ^= 0x80;
    };
    if (lo_x == hi_x) {
        // A vertical line costs one one-byte write per row, and each reports a video write.
        for (int32_t y = lo_y; y <= hi_y; ++y)
            to_video(static_cast<uint32_t>(y * s.screen_width + lo_x), 1, toggle);
    } else {
        to_video(static_cast<uint32_t>(lo_y * s.screen_width + lo_x), static_cast<uint32_t>(hi_x - lo_x + 1), toggle);
    }
    // The earlier value is put back rather than cleared, so a caller that had already deferred the
    // pointer keeps it deferred.
    s.pointer_deferred = deferred;
    return 1;
}

void ga_video_written()
{
    ++ga_screen().video_writes;
    platform::display().frame_changed();
}

int GaScreenWaitVbi()
{
    // The display's wait ends at the start of a retrace, even when the
    // clock has moved past it by the time the port could be read again.
    platform::Display& d = platform::display();
    // When the retrace bit is already set, the call returns at once without waiting.
    if (!(d.port_read(platform::VGA_INPUT_STATUS) & platform::VGA_STATUS_RETRACE))
        d.wait_retrace();
    return 1;
}

// These three always report success and do nothing else.
int GaScreenLock() { return 1; }
int GaScreenUnlock() { return 1; }
int GaScreenIsActive() { return 1; }
