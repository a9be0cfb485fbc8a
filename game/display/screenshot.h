// Screenshots: the work buffer and the palette in a raw image file,
// "scrshots\hosp<nnnn>.lbm", numbered on from the last one on disk.
#pragma once
#include <cstdint>

constexpr uint32_t SCREENSHOT_BUFFER_SIZE = 400000;
constexpr int SCREENSHOT_LAST = 9999;
constexpr int SCREENSHOT_UNKNOWN = -2; // the files have not been counted yet
constexpr int SCREENSHOT_HEADER_SIZE = 32;

struct ScreenshotState {
    int32_t counter; // the number written last; SCREENSHOT_UNKNOWN at start
    uint8_t* buffer; // taken from the game heap at the first screenshot
};

ScreenshotState& screenshot_state();
// Forgets the buffer (the heap it came from is reset with it).
void screenshot_state_reset();
// The screenshot number is looked for again at the next screenshot.
void forget_screenshot_counter();

// Writes the next screenshot; nothing when the buffer cannot be had, the
// picture does not fit it or the numbers are used up.
void take_screenshot();
