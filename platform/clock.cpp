/*
 * Holds the process-wide clock and pump hook; clock() makes the real clock on first use. Every
 * read or wait runs pump, which runs the hook and then the network transports' pumps, so
 * main-thread work goes on while the program polls the time. VirtualClock counts milliseconds from
 * a fixed start date and rolls the date with the day-count conversions.
 */
#include "platform/clock.h"

#include "platform/transports.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace platform {

namespace {

struct ClockState {
    std::unique_ptr<Clock> current;
    PumpHook pump = nullptr;
};

ClockState& state()
{
    static ClockState s;
    return s;
}

class RealClock : public Clock {
public:
    RealClock() : start_(std::chrono::steady_clock::now()) {}

    // Goes through milliseconds() so that a read of the hundredths pumps too.
    uint32_t hundredths() override { return static_cast<uint32_t>(milliseconds() / 10); }

    uint64_t milliseconds() override
    {
        auto elapsed = std::chrono::steady_clock::now() - start_;
        const auto now = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
        // A frame reads the clock a dozen times within a millisecond or
        // two: the window's events and the script's are taken once a
        // millisecond, which no event can tell from every read. The
        // network's transports, which a machine waiting for its peers reads
        // the clock for, are served at every read.
        if (now != pumped_at_) {
            pumped_at_ = now;
            pump();
        } else {
            pump_transports();
        }
        return now;
    }

    void sleep_ms(uint32_t ms) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        pump();
    }

    DateTime now() override
    {
        auto wall = std::chrono::system_clock::now();
        std::time_t t = std::chrono::system_clock::to_time_t(wall);
        std::tm tm{};
        localtime_r(&t, &tm);
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(wall.time_since_epoch()).count() % 1000;
        return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday,
                        tm.tm_hour,        tm.tm_min,     tm.tm_sec,  static_cast<int>(ms / 10)};
    }

private:
    std::chrono::steady_clock::time_point start_;
    // Starting at UINT64_MAX means the first read always runs the full pump.
    uint64_t pumped_at_ = UINT64_MAX; // the millisecond of the last pump a read made
};

} // namespace

// Counts from 1 January 1970: for (1970, 1, 1) the year becomes 1969, era 4, yoe 369, doy 306 and
// doe 135080, and 584388 + 135080 − 719468 gives 0. The year is counted from March, which is why
// January and February move to the year before.
int64_t days_from_civil(int year, int month, int day)
{
    // Howard Hinnant's civil-date algorithm.
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Negative day counts give dates before 1970.
void civil_from_days(int64_t z, int& year, int& month, int& day)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

std::unique_ptr<Clock> make_real_clock() { return std::make_unique<RealClock>(); }

DateTime virtual_clock_start() { return DateTime{1996, 1, 1, 1, 9, 0, 0, 0}; }

VirtualClock::VirtualClock(const DateTime& start) : start_(start) {}

uint32_t VirtualClock::hundredths()
{
    // Pumps even though reading does not move this clock, so a program spinning on the time still
    // serves the display and the transports.
    pump();
    return static_cast<uint32_t>(elapsed_ms_ / 10);
}

uint64_t VirtualClock::milliseconds()
{
    pump();
    return elapsed_ms_;
}

void VirtualClock::sleep_ms(uint32_t ms)
{
    elapsed_ms_ += ms;
    pump();
}

// Unlike sleep_ms, this does not pump.
void VirtualClock::advance_ms(uint32_t ms) { elapsed_ms_ += ms; }

// From 09:00:00.00, which is 3,240,000 hundredths, 54,000,000 ms adds 5,400,000 hundredths. The
// total is exactly one day, so the result is 2 January 1996 at 00:00 with weekday 2.
DateTime VirtualClock::now()
{
    const int64_t start_hs = ((static_cast<int64_t>(start_.hour) * 60 + start_.minute) * 60 + start_.second) * 100 +
                             start_.hundredths;
    const int64_t total_hs = start_hs + static_cast<int64_t>(elapsed_ms_ / 10);
    const int64_t day_hs = 24LL * 60 * 60 * 100;
    const int64_t days = total_hs / day_hs;
    int64_t in_day = total_hs % day_hs;

    DateTime d{};
    civil_from_days(days_from_civil(start_.year, start_.month, start_.day) + days, d.year, d.month, d.day);
    d.weekday = static_cast<int>((start_.weekday + days) % 7);
    d.hundredths = static_cast<int>(in_day % 100);
    in_day /= 100;
    d.second = static_cast<int>(in_day % 60);
    in_day /= 60;
    d.minute = static_cast<int>(in_day % 60);
    d.hour = static_cast<int>(in_day / 60);
    return d;
}

Clock& clock()
{
    auto& s = state();
    if (!s.current)
        s.current = make_real_clock();
    return *s.current;
}

void set_clock(std::unique_ptr<Clock> c) { state().current = std::move(c); }

void set_pump_hook(PumpHook hook) { state().pump = hook; }

void pump()
{
    // The hook runs first, then the transports.
    if (PumpHook hook = state().pump)
        hook();
    pump_transports();
}

} // namespace platform
