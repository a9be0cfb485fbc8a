// The machine's clocks: a hundredths-of-a-second counter since start-up and
// the local date and time. The real back end follows the host's steady clock;
// the virtual one only moves when the program waits, so headless runs repeat.
#pragma once
#include <cstdint>
#include <memory>

namespace platform {

struct DateTime {
    int year;      // e.g. 1997
    int month;     // 1-12
    int day;       // 1-31
    int weekday;   // 0 = Sunday
    int hour;
    int minute;
    int second;
    int hundredths;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Hundredths of a second since the clock was made; never goes backwards.
    virtual uint32_t hundredths() = 0;
    // Milliseconds since the clock was made, for timing finer than the
    // hundredths (the display's retrace); by default from the hundredths.
    virtual uint64_t milliseconds() { return uint64_t{hundredths()} * 10; }
    // Blocks (or, for the virtual clock, advances) for the given milliseconds.
    virtual void sleep_ms(uint32_t ms) = 0;
    // Local date and time now.
    virtual DateTime now() = 0;
};

// Real back end: the host's steady clock in 10 ms steps, the host's local time.
std::unique_ptr<Clock> make_real_clock();

// Null back end: starts at `start` and moves only by sleep_ms (and advance).
class VirtualClock : public Clock {
public:
    explicit VirtualClock(const DateTime& start);
    uint32_t hundredths() override;
    uint64_t milliseconds() override;
    void sleep_ms(uint32_t ms) override;
    DateTime now() override;
    // Moves the clock on without a wait, for tests.
    void advance_ms(uint32_t ms);

private:
    DateTime start_;
    uint64_t elapsed_ms_ = 0;
};

// The fixed start of every virtual clock: Monday 1 January 1996, 09:00:00.
DateTime virtual_clock_start();

// The clock in use; the real one unless a null platform installed another.
Clock& clock();
void set_clock(std::unique_ptr<Clock> c);

// Work that must run on the main thread whenever the program reads the clock
// or waits (display, input, audio). Empty until a layer sets it. The network
// transports' pumps (platform/transports.h) run after it.
using PumpHook = void (*)();
void set_pump_hook(PumpHook hook);
void pump();

// Days since 1 January 1970 for a civil date, and back; used to roll dates.
int64_t days_from_civil(int year, int month, int day);
void civil_from_days(int64_t days, int& year, int& month, int& day);

} // namespace platform
