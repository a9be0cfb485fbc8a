/*
 * Reads and writes the VGA DAC through the platform display's ports, fades it toward a target, and
 * finds the palette entry nearest a colour. Fades keep their start palette, step and in_progress
 * flag in one static state. Mode 1 runs a whole fade in one call; any other mode advances one step
 * per call until the last. GaPaletteStopFade clears in_progress, so the next stepped call captures
 * the DAC afresh.
 */
#include "library/palette.h"

#include <cstring>

#include "library/screen.h"
#include "platform/display.h"

namespace {

GaPaletteFadeState& state_storage()
{
    static GaPaletteFadeState s{};
    return s;
}

// Step s of n: start + (target - start) x s / n, truncating toward zero.
void write_step(const uint8_t* target, int s, int n)
{
    const GaPaletteFadeState& f = state_storage();
    uint8_t out[GA_PALETTE_SIZE];
    for (int i = 0; i < GA_PALETTE_SIZE; ++i)
        out[i] = static_cast<uint8_t>(f.start[i] + (int{target[i]} - int{f.start[i]}) * s / n);
    // Each step waits for vertical blank before it reaches the DAC.
    GaScreenWaitVbi();
    GaPaletteSet(out);
}

} // namespace

GaPaletteFadeState& ga_palette_fade_state() { return state_storage(); }

void GaPaletteStateReset() { state_storage() = GaPaletteFadeState{}; }

int GaPaletteGet(uint8_t* palette) { return GaPaletteGetRange(palette, 0, 256); }

int GaPaletteSet(const uint8_t* palette)
{
    platform::Display& d = platform::display();
    // A mask of 0xFF lets all eight bits of each pixel index reach the DAC.
    d.port_write(platform::VGA_DAC_PIXEL_MASK, 0xFF);
    for (int i = 0; i < 256; ++i) {
        d.port_write(platform::VGA_DAC_WRITE_INDEX, static_cast<uint8_t>(i));
        for (int c = 0; c < 3; ++c)
            d.port_write(platform::VGA_DAC_DATA, palette[i * 3 + c]);
    }
    return 1;
}

int GaPaletteGetRange(uint8_t* buffer, int first, int count)
{
    platform::Display& d = platform::display();
    // Set once; the DAC moves to the next entry after each red, green and blue triple, so count
    // entries fill 3 x count bytes.
    d.port_write(platform::VGA_DAC_READ_INDEX, static_cast<uint8_t>(first));
    for (int i = 0; i < 3 * count; ++i)
        buffer[i] = d.port_read(platform::VGA_DAC_DATA);
    return 1;
}

int GaPaletteSetRange(const uint8_t* palette, int first, int count)
{
    platform::Display& d = platform::display();
    d.port_write(platform::VGA_DAC_PIXEL_MASK, 0xFF);
    for (int i = 0; i < count; ++i) {
        d.port_write(platform::VGA_DAC_WRITE_INDEX, static_cast<uint8_t>(first + i));
        for (int c = 0; c < 3; ++c)
            d.port_write(platform::VGA_DAC_DATA, palette[i * 3 + c]);
    }
    return 1;
}

int GaPaletteFade(const uint8_t* target, int steps, int mode)
{
    GaPaletteFadeState& f = state_storage();
    // No caller fades in 0 steps; it would divide by zero, so it is 1.
    const int n = steps < 1 ? 1 : steps;
    if (mode == 1) {
        GaPaletteGet(f.start);
        if (!target) {
            std::memset(f.black, 0, sizeof f.black);
            target = f.black;
        }
        // Steps 0 to n give n + 1 writes: the first repeats the start, and the last is exactly the
        // target.
        for (int s = 0; s <= n; ++s)
            write_step(target, s, n);
        f.in_progress = 0;
        return n + 1;
    }
    // Example with n = 3: four calls return 0, 1, 2 and 3. The fourth clears in_progress, so a
    // fifth call starts a new fade from the current DAC.
    if (!f.in_progress) {
        f.step = 0;
        f.in_progress = 1;
        GaPaletteGet(f.start);
        // The black target is cleared only when a fade starts without a target; later steps reuse
        // it through the null target.
        if (!target)
            std::memset(f.black, 0, sizeof f.black);
    } else {
        ++f.step;
        if (f.step >= n)
            f.in_progress = 0;
    }
    const int s = f.step < n ? f.step : n;
    write_step(target ? target : f.black, s, n);
    return s;
}

int GaPaletteStopFade()
{
    state_storage().in_progress = 0;
    return 1;
}

int GaPaletteFindColour(const uint8_t* palette, int red, int green, int blue)
{
    // Masked to 0-255. The squared distance is at most 3 x 255², which fits in 32 bits.
    const int r = red & 0xFF;
    const int g = green & 0xFF;
    const int b = blue & 0xFF;
    int32_t distance[256];
    int32_t best = INT32_MAX;
    for (int i = 0; i < 256; ++i) {
        const int dr = palette[i * 3] - r;
        const int dg = palette[i * 3 + 1] - g;
        const int db = palette[i * 3 + 2] - b;
        distance[i] = dr * dr + dg * dg + db * db;
        if (distance[i] == 0)
            return i;
        if (distance[i] < best)
            best = distance[i];
    }
    int candidates[256];
    int count = 0;
    for (int i = 0; i < 256; ++i)
        if (distance[i] == best)
            candidates[count++] = i;
    if (count == 1)
        return candidates[0];

    // Equally near: the smallest sum of absolute differences.
    auto manhattan = [&](int i) {
        auto abs = [](int v) { return v < 0 ? -v : v; };
        return abs(palette[i * 3] - r) + abs(palette[i * 3 + 1] - g) + abs(palette[i * 3 + 2] - b);
    };
    int best_sum = INT32_MAX;
    for (int k = 0; k < count; ++k)
        if (manhattan(candidates[k]) < best_sum)
            best_sum = manhattan(candidates[k]);
    int kept = 0;
    for (int k = 0; k < count; ++k)
        if (manhattan(candidates[k]) == best_sum)
            candidates[kept++] = candidates[k];
    if (kept == 1)
        return candidates[0];

    // Equal again: the entry with the smallest 2G² + 2R² + B², the first of them.
    int chosen = candidates[0];
    int32_t best_weight = INT32_MAX;
    for (int k = 0; k < kept; ++k) {
        const int i = candidates[k];
        const int32_t weight = 2 * palette[i * 3 + 1] * palette[i * 3 + 1] + 2 * palette[i * 3] * palette[i * 3] +
                               palette[i * 3 + 2] * palette[i * 3 + 2];
        if (weight < best_weight) {
            best_weight = weight;
            chosen = i;
        }
    }
    return chosen;
}
