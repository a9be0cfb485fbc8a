/*
 * Saves the visible part of the screen's work buffer, with the current palette, as a numbered raw
 * image file. screenshot_state keeps the last number written and a buffer taken from the game heap
 * on first use. The number is found once, by probing the disk for the first missing file, and then
 * counts up to SCREENSHOT_LAST. build_image lays out the header, the palette and the pixels in
 * that buffer before a single save.
 */
#include "game/display/screenshot.h"

#include <cstdio>
#include <cstring>

#include "library/files.h"
#include "library/memory.h"
#include "library/palette.h"
#include "library/screen.h"
#include "platform/byte_order.h"

ScreenshotState& screenshot_state()
{
    static ScreenshotState state{SCREENSHOT_UNKNOWN, nullptr};
    return state;
}

void screenshot_state_reset() { screenshot_state() = ScreenshotState{SCREENSHOT_UNKNOWN, nullptr}; }

void forget_screenshot_counter() { screenshot_state().counter = SCREENSHOT_UNKNOWN; }

namespace {

// The raw image layout's signature, "mhwanh".
constexpr uint8_t SIGNATURE[6] = {0x6D, 0x68, 0x77, 0x61, 0x6E, 0x68};
constexpr uint16_t RAW_VERSION = 4;
constexpr uint16_t PALETTE_ENTRIES = 256;

// %04d gives four digits, so 7 becomes hosp0007.lbm and 9999 still fits the 32-byte name arrays.
void screenshot_name(char* out, size_t size, int n) { std::snprintf(out, size, "scrshots\\hosp%04d.lbm", n); }

// The number before the first that cannot be opened.
int last_screenshot_on_disk()
{
    char name[32];
    for (int n = 0; n <= SCREENSHOT_LAST; ++n) {
        screenshot_name(name, sizeof name, n);
        const int handle = GaFileOpen(name, GA_FILE_READ_ONLY);
        // With hosp0000 to hosp0004 on disk the probe fails at 5 and returns 4. With none it
        // returns -1, so the first file written is number 0.
        if (handle < 0)
            return n - 1;
        GaFileClose(handle);
    }
    return SCREENSHOT_LAST;
}

// Header, palette (each 6-bit component times 4) and pixels; the length.
uint32_t build_image(uint8_t* out)
{
    const GaScreen& s = ga_screen();
    const uint16_t width = static_cast<uint16_t>(s.screen_width);
    const uint16_t height = static_cast<uint16_t>(s.screen_height);
    std::memset(out, 0, SCREENSHOT_HEADER_SIZE);
    std::memcpy(out, SIGNATURE, sizeof SIGNATURE);
    // Seven big-endian 16-bit fields follow the 6-byte signature, filling bytes 6..19. The rest of
    // the 32-byte header stays zero from the memset.
    const uint16_t fields[] = {RAW_VERSION,     width,           height,         PALETTE_ENTRIES,
                               PALETTE_ENTRIES, PALETTE_ENTRIES, PALETTE_ENTRIES};
    uint8_t* p = out + sizeof SIGNATURE;
    for (uint16_t field : fields) {
        write_be16(p, field);
        p += 2;
    }
    uint8_t* palette = out + SCREENSHOT_HEADER_SIZE;
    GaPaletteGet(palette);
    // The palette arrives as 6-bit components and is scaled to 0..252 for the file.
    for (int i = 0; i < GA_PALETTE_SIZE; ++i)
        palette[i] = static_cast<uint8_t>(palette[i] * 4);
    uint8_t* pixels = palette + GA_PALETTE_SIZE;
    // Rows are copied one at a time because the work buffer's rows lie buffer_width apart, while
    // the file packs them width apart.
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels + y * width, s.work_buffer + y * s.buffer_width, width);
    return SCREENSHOT_HEADER_SIZE + GA_PALETTE_SIZE + uint32_t{width} * height;
}

} // namespace

void take_screenshot()
{
    ScreenshotState& st = screenshot_state();
    if (!st.buffer)
        st.buffer = static_cast<uint8_t*>(GaMemoryAlloc(SCREENSHOT_BUFFER_SIZE));
    const GaScreen& s = ga_screen();
    // Gives up before a number is used if there is no buffer, the screen is empty or wider than
    // its buffer, or header, palette and pixels would overrun the buffer. The product is taken in
    // 64 bits so it cannot wrap.
    if (!st.buffer || !s.work_buffer || s.screen_width <= 0 || s.screen_height <= 0 ||
        s.screen_width > s.buffer_width ||
        SCREENSHOT_HEADER_SIZE + GA_PALETTE_SIZE +
                uint64_t{static_cast<uint32_t>(s.screen_width)} * static_cast<uint32_t>(s.screen_height) >
            SCREENSHOT_BUFFER_SIZE)
        return;
    if (st.counter == SCREENSHOT_UNKNOWN)
        st.counter = last_screenshot_on_disk();
    if (st.counter >= SCREENSHOT_LAST)
        return;
    ++st.counter;
    const uint32_t length = build_image(st.buffer);
    char name[32];
    screenshot_name(name, sizeof name, st.counter);
    GaFileSaveAt(name, st.buffer, length);
}
