#include "library/sprite_plain_runs.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "library/byte_runs.h"
#include "library/pixel_rule.h"
#include "library/screen.h"
#include "library/spritesheet.h"

namespace {

// The source colour drawn for an encoded colour p.
struct OwnColour {
    uint8_t operator()(uint8_t p) const { return p; }
};
struct RemapColour {
    const uint8_t* table;
    uint8_t operator()(uint8_t p) const { return table[p]; }
};
struct OneColour {
    uint8_t colour;
    uint8_t operator()(uint8_t) const { return colour; }
};

// How the source colour c meets the old buffer byte (GaPixelRule, with the
// choice made once per call rather than per pixel).
struct Opaque {
    uint8_t operator()(uint8_t c, uint8_t) const { return c; }
};
struct SourceFirst { // flag 0x4: entry [c][old]
    const uint8_t* table;
    uint8_t operator()(uint8_t c, uint8_t old) const { return table[c * 256 + old]; }
};
struct OldFirst { // flag 0x8: entry [old][c]
    const uint8_t* table;
    uint8_t operator()(uint8_t c, uint8_t old) const { return table[old * 256 + c]; }
};

// Writes runs of source bytes; mirrored runs go from `d` downwards in
// memory. Each buffer byte is read before it is written, and only once.
template <class Colour, class Blend, bool Mirror>
struct Writer {
    Colour colour;
    Blend blend;

    void run(uint8_t* d, const uint8_t* src, int32_t n) const
    {
        constexpr bool opaque = std::is_same_v<Blend, Opaque>;
        if constexpr (opaque && std::is_same_v<Colour, OwnColour>) {
            if constexpr (Mirror)
                ga_copy_bytes_reversed(d, src, static_cast<size_t>(n));
            else
                std::memcpy(d, src, static_cast<size_t>(n));
        } else if constexpr (opaque && std::is_same_v<Colour, OneColour>) {
            ga_fill_bytes(Mirror ? d - (n - 1) : d, colour.colour, static_cast<size_t>(n));
        } else {
            for (int32_t i = 0; i < n; ++i) {
                uint8_t* q = Mirror ? d - i : d + i;
                *q = blend(colour(src[i]), *q);
            }
        }
    }
};

// What one call draws, settled before the first row.
struct Rows {
    const uint8_t* p;
    const uint8_t* end;
    uint8_t* window; // buffer address of window pixel (0, 0)
    int64_t stride;  // buffer width
    int64_t y;
    int64_t height;
    int64_t first, last; // encoded rows drawn, [first, last)
    bool upside_down;
    int64_t origin; // window column of pixel column 0: x, or x + width - 1 mirrored
    int32_t lo, hi; // the row's pixel columns that land inside the window
};

// Draws one row: the literal pixels of columns [lo, hi), each at window
// column origin + j (origin - j mirrored). A run that reaches past hi is cut
// there and the rest of the row is passed over, so a row wider than its
// sprite cannot leave the window. False when the data ends first.
template <class W, bool Mirror>
bool draw_row(const uint8_t*& p, const uint8_t* end, uint8_t* line, int64_t origin, int32_t lo, int32_t hi,
              const W& w)
{
    int32_t j = 0;
    while (p < end) {
        const uint8_t b = *p++;
        if (b == 0)
            return true;
        if (b >= 128) {
            j += 256 - b;
        } else {
            int32_t n = b;
            if (end - p < n)
                n = static_cast<int32_t>(end - p);
            const int32_t a = std::max(j, lo);
            const int32_t e = std::min(j + n, hi);
            if (a < e)
                w.run(Mirror ? line + (origin - a) : line + (origin + a), p + (a - j), e - a);
            p += n;
            j += n;
        }
        if (j >= hi)
            return plain_runs_skip_row(p, end);
    }
    return false;
}

template <class Colour, class Blend, bool Mirror>
void draw_rows(Rows r, Colour colour, Blend blend)
{
    const Writer<Colour, Blend, Mirror> w{colour, blend};
    for (int64_t i = r.first; i < r.last; ++i) {
        const int64_t v = r.upside_down ? r.height - 1 - i : i;
        uint8_t* line = r.window + (r.y + v) * r.stride;
        if (!draw_row<Writer<Colour, Blend, Mirror>, Mirror>(r.p, r.end, line, r.origin, r.lo, r.hi, w))
            return;
    }
}

template <class Colour, class Blend>
void draw_with(const Rows& r, bool mirror, Colour colour, Blend blend)
{
    if (mirror)
        draw_rows<Colour, Blend, true>(r, colour, blend);
    else
        draw_rows<Colour, Blend, false>(r, colour, blend);
}

// The placement and clipping that every plain-run drawer shares: encoded
// row i, pixel column j lands at box (j, i), or (width - 1 - j, i) mirrored,
// with row height - 1 - i upside down; box (u, v) is window (x + u, y + v).
template <class Colour>
void draw_plain_runs(int32_t x, int32_t y, const GaSprite* sprite, Colour colour)
{
    if (!sprite || sprite->width == 0 || sprite->height == 0)
        return;
    const GaScreen& s = ga_screen();
    if (!s.work_buffer || s.window_width <= 0 || s.window_height <= 0)
        return;
    const uint16_t flags = s.draw_flags;
    const int64_t width = sprite->width;
    const int64_t height = sprite->height;
    const int64_t window_width = s.window_width;
    const int64_t window_height = s.window_height;

    Rows r{};
    r.height = height;
    r.y = y;
    r.upside_down = (flags & GA_DRAW_UPSIDE_DOWN) != 0;
    if (!r.upside_down) {
        r.first = std::max<int64_t>(0, -r.y);
        r.last = std::min(height, window_height - r.y);
    } else {
        r.first = std::max<int64_t>(0, r.y + height - window_height);
        r.last = std::min(height, r.y + height);
    }
    if (r.first >= r.last || x >= window_width || x + width <= 0)
        return;
    const bool mirror = (flags & GA_DRAW_MIRROR) != 0;
    if (!mirror) {
        r.origin = x;
        r.lo = static_cast<int32_t>(std::max<int64_t>(0, -r.origin));
        r.hi = static_cast<int32_t>(std::min(width, window_width - r.origin));
    } else {
        r.origin = x + width - 1;
        r.lo = static_cast<int32_t>(std::max<int64_t>(0, r.origin + 1 - window_width));
        r.hi = static_cast<int32_t>(std::min(width, r.origin + 1));
    }

    uint32_t available = 0;
    r.p = GaSpriteData(sprite, &available);
    if (!r.p)
        return;
    r.end = r.p + available;
    for (int64_t i = 0; i < r.first; ++i)
        if (!plain_runs_skip_row(r.p, r.end))
            return;
    r.stride = s.buffer_width;
    r.window = s.work_buffer + int64_t{s.window_y} * r.stride + s.window_x;

    const GaPixelRule rule = GaPixelRule::from_screen();
    if (rule.plain())
        draw_with(r, mirror, colour, Opaque{});
    else if (rule.source_first)
        draw_with(r, mirror, colour, SourceFirst{rule.table});
    else
        draw_with(r, mirror, colour, OldFirst{rule.table});
}

} // namespace

void GaSpriteDraw(int32_t x, int32_t y, const GaSprite* sprite) { draw_plain_runs(x, y, sprite, OwnColour{}); }

int GaSpriteDrawOneColour(int32_t x, int32_t y, const GaSprite* sprite, int32_t colour)
{
    draw_plain_runs(x, y, sprite, OneColour{static_cast<uint8_t>(colour)});
    return 1;
}

int GaSpriteDrawRemap(int32_t x, int32_t y, const GaSprite* sprite, const uint8_t* remap)
{
    if (remap)
        draw_plain_runs(x, y, sprite, RemapColour{remap});
    else
        draw_plain_runs(x, y, sprite, OwnColour{});
    return 1;
}

bool plain_runs_skip_row(const uint8_t*& p, const uint8_t* end)
{
    while (p < end) {
        const uint8_t b = *p++;
        if (b == 0)
            return true;
        if (b < 128) {
            if (end - p < b)
                break;
            p += b;
        }
    }
    p = end;
    return false;
}

