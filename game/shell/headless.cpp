/*
 * Reads the settings for test and tool runs from environment values. A flag counts only when it is
 * exactly "1", and a count must be a positive decimal number that fits in 32 bits. A bad count
 * sets no limit and is kept so the caller can report it. headless_settings_from parses the given
 * strings, and read_headless_settings feeds it the environment and adds the script, no-mouse and
 * presents settings.
 */
#include "game/shell/headless.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool is_one(const char* value) { return value && std::strcmp(value, "1") == 0; }

uint32_t frame_count(const char* value)
{
    if (!value || !*value)
        return 0;
    uint64_t n = 0;
    for (const char* p = value; *p; ++p) {
        // Any non-digit, such as a sign or a space, gives 0, the same as a written 0.
        if (*p < '0' || *p > '9')
            return 0;
        n = n * 10 + static_cast<uint64_t>(*p - '0');
        // Checked after each digit, so "4294967296" returns 0 long before the 64-bit value could
        // overflow.
        if (n > UINT32_MAX)
            return 0;
    }
    return static_cast<uint32_t>(n);
}

// "TICK,FRAMES": both positive decimal numbers; false for anything else.
bool tick_and_frames(const char* value, uint32_t& tick, uint32_t& frames)
{
    const char* comma = std::strchr(value, ',');
    if (!comma)
        return false;
    // The first part is copied so that it ends at the comma: "500,30" gives tick 500 and frames
    // 30, while "500," fails because the empty second part gives 0.
    const std::string first(value, comma);
    tick = frame_count(first.c_str());
    frames = frame_count(comma + 1);
    return tick != 0 && frames != 0;
}

} // namespace

HeadlessSettings headless_settings_from(const char* headless, const char* frames, const char* state_hash,
                                        const char* ticks, const char* drift, const char* tick_report,
                                        const char* display_away)
{
    const uint32_t limit = frame_count(frames);
    // An empty string counts as unset, not bad; only a non-empty value that parses to 0 is kept.
    const char* bad = frames && *frames && limit == 0 ? frames : nullptr;
    const uint32_t tick_limit = frame_count(ticks);
    const char* bad_ticks = ticks && *ticks && tick_limit == 0 ? ticks : nullptr;
    const uint32_t drift_tick = frame_count(drift);
    const char* bad_drift = drift && *drift && drift_tick == 0 ? drift : nullptr;
    const uint32_t report = frame_count(tick_report);
    const char* bad_report = tick_report && *tick_report && report == 0 ? tick_report : nullptr;
    // The initializers must follow the order of the struct's fields; the display-away values start
    // zeroed and unset.
    HeadlessSettings s{is_one(headless), limit,      is_one(state_hash), nullptr, false,      bad,  tick_limit,
                       bad_ticks,        drift_tick, bad_drift,          report,  bad_report, false, 0,
                       0,                nullptr};
    // On failure both numbers are zeroed again, because one half may already have parsed.
    if (display_away && *display_away &&
        !tick_and_frames(display_away, s.display_away_tick, s.display_away_frames)) {
        s.display_away_tick = 0;
        s.display_away_frames = 0;
        s.bad_display_away = display_away;
    }
    return s;
}

HeadlessSettings read_headless_settings()
{
    HeadlessSettings s = headless_settings_from(
        std::getenv("HOSPITAL_HEADLESS"), std::getenv("HOSPITAL_FRAMES"), std::getenv("HOSPITAL_STATE_HASH"),
        std::getenv("HOSPITAL_TICKS"), std::getenv("HOSPITAL_DRIFT_TICK"), std::getenv("HOSPITAL_TICK_REPORT"),
        std::getenv("HOSPITAL_DISPLAY_AWAY"));
    const char* script = std::getenv("HOSPITAL_INPUT");
    // An empty script path counts as no script.
    s.input_script = script && *script ? script : nullptr;
    s.no_mouse = is_one(std::getenv("HOSPITAL_NO_MOUSE"));
    s.print_presents = is_one(std::getenv("HOSPITAL_PRESENTS"));
    return s;
}
