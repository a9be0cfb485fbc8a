/*
 * Reads time from the platform clock and rates drive throughput against GaDriveSpeedLevels. The
 * millisecond counter comes from the hundredths counter, so it moves in steps of 10.
 */
#include "library/clock.h"

#include "library/files.h"
#include "platform/clock.h"

const GaDriveSpeedLevel GaDriveSpeedLevels[] = {
    {1, 133120}, {2, 286720}, {3, 419840}, {4, 573440}, {6, 880640}, {8, 1187840}, {12, 1474560}, {99, 0},
};

uint32_t GaTimerHundredths() { return platform::clock().hundredths(); }

uint32_t GaTimerMilliseconds() { return GaTimerHundredths() * 10u; }

int GaDateGet(GaDate* date)
{
    platform::DateTime now = platform::clock().now();
    date->day = static_cast<uint8_t>(now.day);
    date->month = static_cast<uint8_t>(now.month);
    date->year = static_cast<uint16_t>(now.year);
    date->weekday = static_cast<uint8_t>(now.weekday);
    return 1;
}

int GaTimeGet(GaTime* time)
{
    platform::DateTime now = platform::clock().now();
    time->hours = static_cast<uint8_t>(now.hour);
    time->minutes = static_cast<uint8_t>(now.minute);
    time->seconds = static_cast<uint8_t>(now.second);
    time->hundredths = static_cast<uint8_t>(now.hundredths);
    return 1;
}

int GaDriveSpeedTest(const char* name, void* buffer, uint32_t block, uint32_t count)
{
    int handle = GaFileOpen(name, 2);
    if (handle < 0)
        return -1;
    const uint32_t start = GaTimerHundredths();
    uint32_t total = 0;
    // A zero block size reads nothing. Otherwise the count is rounded down to whole blocks: count
    // 1000, block 300 reads 3 blocks.
    const uint32_t blocks = block ? count / block : 0;
    for (uint32_t i = 0; i < blocks; ++i) {
        int got = GaFileRead(handle, buffer, block);
        // Stops at end of file or on a read error; total counts only the bytes actually read.
        if (got <= 0)
            break;
        total += static_cast<uint32_t>(got);
    }
    const uint32_t end = GaTimerHundredths();
    GaFileClose(handle);
    if (end == start)
        return -1;
    // Elapsed time is cut to whole seconds: 250 hundredths is 2 s, so 1,000,000 bytes rate 500,000
    // and reach level 3. Under one second the rate is 99999999, above every row.
    const uint32_t seconds = (end - start) / 100;
    const uint32_t rate = seconds ? total / seconds : 99999999u;
    int level = 0;
    // The rows rise, so the last row passed gives the level.
    for (const GaDriveSpeedLevel* row = GaDriveSpeedLevels; row->level != 99; ++row)
        if (rate >= static_cast<uint32_t>(row->minimum_bytes_per_second))
            level = row->level;
    return level;
}
