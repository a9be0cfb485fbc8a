/*
 * Builds and applies a sine-wave distortion. build_wave_tables fills a row-shift table and a
 * column-step table and stores pitch, amplitude, divisor and count in the shared WaveState.
 * wavy_row_copy reads both tables from that state, so it shows a wave only when the tables were
 * built into the state's own arrays. The copy walks the source byte by byte, one step per column,
 * and writes every byte except colour 254 into the window.
 */
#include "game/view/wave.h"

#include <algorithm>

#include "game/core/sine_table.h"
#include "game/view/pixel_buffer.h"
#include "library/screen.h"

WaveState& wave_state()
{
    static WaveState state;
    return state;
}

void wave_state_reset() { wave_state() = WaveState{}; }

void build_wave_tables(int32_t* column_steps, int32_t* row_shifts, int count, int n, int pitch, int divisor,
                       int amplitude)
{
    if (divisor < 1 || count < 0 || n < 0)
        return;
    const int32_t* sine = sine_table();
    // A larger divisor shortens the wave: 17 gives one turn about every 17 entries, allowing for
    // integer division.
    const int step = SINE_STEPS_PER_TURN / divisor;
    auto wave = [&](int i) {
        return static_cast<int32_t>((int64_t{amplitude} * sine[(i * step) % SINE_STEPS_PER_TURN]) >> 16);
    };
    for (int i = 0; i < n; ++i)
        row_shifts[i] = amplitude + wave(i);
    for (int i = 0; i < count; ++i)
        column_steps[i] = wave(i);
    // One byte right, plus the change of the vertical wave in rows.
    for (int i = 0; i + 1 < count; ++i)
        column_steps[i] = pitch * (column_steps[i + 1] - column_steps[i]) + 1;

    WaveState& w = wave_state();
    w.pitch = pitch;
    w.amplitude = amplitude;
    w.divisor = divisor;
    // Only entries built in both tables count.
    w.count = std::min(count, n);
}

void wavy_row_copy(int x, int y, const uint8_t* source, int width, int height, int phase)
{
    const WaveState& w = wave_state();
    const uint8_t* data = pixel_buffer_data();
    const GaScreen& s = ga_screen();
    const int entries = std::min(w.count, WAVE_ENTRIES);
    if (!data || !source || !s.work_buffer || phase < 0 || phase >= entries)
        return;
    // Row r reads row shift [phase + r] and column c column step [phase + c].
    width = std::min(width, entries - phase);
    // Capping at entries - phase keeps phase + r and phase + c inside the built entries.
    height = std::min(height, entries - phase);
    const int first_column = std::max(0, -x);
    const int end_column = std::min(width, s.window_width - x);
    const int first_row = std::max(0, -y);
    const int end_row = std::min(height, s.window_height - y);
    if (first_column >= end_column || first_row >= end_row)
        return;

    constexpr int64_t BUFFER_BYTES = int64_t{PIXEL_BUFFER_SIDE} * PIXEL_BUFFER_SIDE;
    // The offset from the buffer start is kept as a signed count, so the bounds test below can
    // catch reads before or after the buffer.
    const int64_t start =
        (source - data) + int64_t{w.row_shifts[phase] - w.amplitude} * w.pitch - w.amplitude;
    for (int r = first_row; r < end_row; ++r) {
        int64_t at = start + int64_t{r} * w.pitch + w.row_shifts[phase + r];
        // Columns clipped off the left still add their steps, so the first visible column reads
        // the byte it would in an unclipped copy.
        for (int c = 0; c < first_column; ++c)
            at += w.column_steps[phase + c];
        uint8_t* to =
            s.work_buffer + static_cast<size_t>(s.window_y + y + r) * static_cast<size_t>(s.buffer_width) + s.window_x + x;
        for (int c = first_column; c < end_column; ++c) {
            // Reads outside the pixel buffer are skipped and count as transparent.
            if (at >= 0 && at < BUFFER_BYTES && data[at] != PIXEL_TRANSPARENT)
                to[c] = data[at];
            at += w.column_steps[phase + c];
        }
    }
}
