// Time services: the millisecond counter that all frame and tick timing
// reads, the calendar date and time of day, the drive speed test, and a
// simple byte-run packer.
#pragma once
#include <cstdint>

struct GaDate {
    uint8_t day;     // 1-31
    uint8_t month;   // 1-12
    uint16_t year;
    uint8_t weekday; // 0 = Sunday
};

struct GaTime {
    uint8_t hours;
    uint8_t minutes;
    uint8_t seconds;
    uint8_t hundredths;
};

struct GaDriveSpeedLevel {
    int32_t level;
    int32_t minimum_bytes_per_second;
};
// Rising order, ended by the row whose level is 99.
extern const GaDriveSpeedLevel GaDriveSpeedLevels[];

// Hundredths of a second since start-up.
uint32_t GaTimerHundredths();
// Milliseconds since start-up, in steps of 10; wraps after 2^32 ms.
uint32_t GaTimerMilliseconds();
int GaDateGet(GaDate* date);
int GaTimeGet(GaTime* time);

// Reads `count / block` blocks of `block` bytes of the file into the buffer
// and rates the bytes per second: the level of the last row reached, 0 below
// the first, -1 when the file cannot be opened or the clock did not move.
int GaDriveSpeedTest(const char* name, void* buffer, uint32_t block, uint32_t count);

// Byte-run format: n (1-127) then b is n copies of b; n >= 128 alone is
// 256 - n zero bytes.
uint32_t GaRunLengthPackedSize(const uint8_t* buffer, uint32_t length);
uint32_t GaRunLengthPack(uint8_t* buffer, uint32_t length);
uint32_t GaRunLengthUnpackedSize(const uint8_t* packed, uint32_t length);
uint32_t GaRunLengthUnpack(uint8_t* buffer, uint32_t packed_length);
