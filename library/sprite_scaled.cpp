/*
 * Draws a plain-run sprite scaled through two span tables held in one shared GaScaleState.
 * GaScaleTablesBuild fills the tables with build_spans, and GaSpriteBlitScaled copies the sprite's
 * slice of them with take_spans, reversed under mirroring, then walks the encoded rows with blit.
 * blit decodes each source row into the first destination line of its row span. For opaque output
 * it then copies only the written columns to the span's other lines. The output functor is picked
 * once per call, so each colour mode gets its own instantiation. The public drawers call build and
 * then blit back to back, and GaSpriteDrawScaledRemap sets the remap flag only around them.
 */
#include "library/sprite_scaled.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "library/byte_runs.h"
#include "library/pixel_rule.h"
#include "library/screen.h"
#include "library/sprite_plain_runs.h"
#include "library/spritesheet.h"

namespace {

// The colour written for an encoded colour p over the old buffer byte.
struct Plain {
    uint8_t operator()(uint8_t p, uint8_t) const { return p; }
};
struct Remapped {
    const uint8_t* table;
    uint8_t operator()(uint8_t p, uint8_t) const { return table[p]; }
};
// Tables are 256 by 256: with p = 3 and old = 10, SourceFirst reads entry 778 and OldFirst reads
// entry 2563.
struct SourceFirst { // flag 0x4: entry [p][old]
    const uint8_t* table;
    uint8_t operator()(uint8_t p, uint8_t old) const { return table[p * 256 + old]; }
};
struct OldFirst { // flag 0x8: entry [old][p]
    const uint8_t* table;
    uint8_t operator()(uint8_t p, uint8_t old) const { return table[old * 256 + p]; }
};

// The spans of source positions 0 .. n - 1: entry first + k, or
// first + n - 1 - k walking backwards, cut to [0, limit).
void take_spans(GaScaleSpan* out, const GaScaleSpan* table, int32_t first, int32_t n, bool backwards, int32_t limit)
{
    // Entry k of out is the span for source position k, so a mirrored source column 0 takes the
    // slice's last entry. An entry outside 0 to 255 becomes an empty span, and every span is cut
    // to [0, limit) with a count never below 0.
    const int64_t lim = std::max(limit, 0);
    for (int32_t k = 0; k < n; ++k) {
        const int64_t entry = backwards ? int64_t{first} + n - 1 - k : int64_t{first} + k;
        GaScaleSpan span{0, 0};
        if (entry >= 0 && entry < GA_SCALE_SPANS) {
            const int64_t start = std::clamp<int64_t>(table[entry].start, 0, lim);
            const int64_t end = std::clamp<int64_t>(int64_t{table[entry].start} + table[entry].count, start, lim);
            span = GaScaleSpan{static_cast<int32_t>(start), static_cast<int32_t>(end - start)};
        }
        out[k] = span;
    }
}

// Destination columns [start, end) that one literal run wrote.
struct Extent {
    int32_t start, end;
};

// True for outputs that never read the old byte, which is what lets blit copy a finished line
// rather than decode the row again.
template <class Output>
constexpr bool OPAQUE = std::is_same_v<Output, Plain> || std::is_same_v<Output, Remapped>;

// Decodes one row from `p` and fills the column span of every literal
// pixel on the destination line `line`. Pixels beyond the sprite's width
// are not drawn. In the opaque modes the columns each literal run wrote
// are listed in `extents`; the count is returned.
template <class Output>
int32_t blit_line(const uint8_t* p, const uint8_t* end, uint8_t* line, const GaScaleSpan* columns, int32_t width,
                  Output out, Extent* extents)
{
    int32_t k = 0;
    int32_t runs = 0;
    while (p < end && k < width) {
        const uint8_t b = *p++;
        if (b == 0)
            break;
        if (b >= 128) {
            k += 256 - b;
            continue;
        }
        const int32_t there = std::min<int32_t>(b, static_cast<int32_t>(end - p));
        // A run past the sprite's width is cut: with width 10, k = 8 and b = 5 only 2 pixels are
        // drawn, yet p still steps over all 5 bytes and k advances by b.
        const int32_t n = std::min(there, width - k);
        // Starts empty, so a run whose spans were all clipped to nothing records no extent.
        Extent e{INT32_MAX, 0};
        for (int32_t i = 0; i < n; ++i) {
            const GaScaleSpan c = columns[k + i];
            if (c.count <= 0)
                continue;
            uint8_t* d = line + c.start;
            if constexpr (OPAQUE<Output>) {
                const uint8_t colour = out(p[i], 0);
                if (c.count == 1)
                    *d = colour;
                else
                    ga_fill_bytes(d, colour, static_cast<size_t>(c.count));
                // Spans built by build_spans are neighbours, in either order under mirroring, so
                // the smallest start and largest end bound what this run wrote.
                e.start = std::min(e.start, c.start);
                e.end = std::max(e.end, c.start + c.count);
            } else {
                for (int32_t m = 0; m < c.count; ++m)
                    d[m] = out(p[i], d[m]);
            }
        }
        if (OPAQUE<Output> && e.start < e.end)
            extents[runs++] = e;
        p += there;
        k += b;
    }
    return runs;
}

template <class Output>
void blit(const uint8_t* p, const uint8_t* end, uint8_t* origin, int64_t stride, const GaScaleSpan* columns,
          const GaScaleSpan* rows, int32_t width, int32_t height, Output out)
{
    Extent extents[GA_SCALE_SPANS];
    for (int32_t j = 0; j < height; ++j) {
        const GaScaleSpan r = rows[j];
        if (r.count > 0) {
            uint8_t* first = origin + int64_t{r.start} * stride;
            const int32_t runs = blit_line(p, end, first, columns, width, out, extents);
            for (int32_t m = 1; m < r.count; ++m) {
                uint8_t* line = first + m * stride;
                if constexpr (OPAQUE<Output>) {
                    // Further lines of the span take the pixels each run
                    // wrote, and only those: gaps between runs stay.
                    for (int32_t e = 0; e < runs; ++e)
                        std::memcpy(line + extents[e].start, first + extents[e].start,
                                    static_cast<size_t>(extents[e].end - extents[e].start));
                } else {
                    // A translucent line decodes the row again, to blend
                    // with its own background.
                    blit_line(p, end, line, columns, width, out, extents);
                }
            }
        }
        // blit_line took p by value, so this is what moves to the next encoded row, even for a row
        // whose span is empty. Drawing stops when the data ends before a row's 0 byte.
        if (!plain_runs_skip_row(p, end))
            return;
    }
}

void build_spans(GaScaleSpan* out, int32_t at, int32_t source, int32_t target, int32_t limit)
{
    const int64_t lim = std::max(limit, 0);
    const int64_t step = (int64_t{target} << 16) / source; // 16.16 destination pixels per source pixel
    // Half a step in: shrinking 4 to 2 gives a step of 0.5 and spans {0,0}, {0,1}, {1,0}, {1,1},
    // so only source positions 1 and 3 are drawn.
    const int64_t base = int64_t{at} * 65536 + (step >> 1);
    const int32_t n = std::min(source, GA_SCALE_SPANS);
    // Each span starts where the previous one ended, so there are no overlaps or gaps. Positions
    // clamped to the window size get count 0.
    int64_t start = std::clamp<int64_t>(base >> 16, 0, lim);
    for (int32_t i = 0; i < n; ++i) {
        const int64_t end = std::clamp<int64_t>((base + (i + 1) * step) >> 16, 0, lim);
        out[i] = GaScaleSpan{static_cast<int32_t>(start), static_cast<int32_t>(std::max<int64_t>(end - start, 0))};
        start = end;
    }
}

} // namespace

GaScaleState& ga_scale_state()
{
    static GaScaleState s{};
    return s;
}

void GaScaleStateReset() { ga_scale_state() = GaScaleState{}; }

void GaScaleTablesBuild(int32_t x, int32_t y, int32_t source_width, int32_t source_height, int32_t target_width,
                        int32_t target_height)
{
    // Keeps build_spans from dividing by zero.
    if (source_width < 1 || source_height < 1)
        return;
    const GaScreen& s = ga_screen();
    GaScaleTables& t = ga_scale_state().tables;
    t.mode = (target_width > source_width || target_height > source_height) ? 1 : 0;
    build_spans(t.columns, x, source_width, target_width, s.window_width);
    build_spans(t.rows, y, source_height, target_height, s.window_height);
}

void GaSpriteBlitScaled(int32_t first_column, int32_t first_row, const GaSprite* sprite)
{
    if (!sprite || sprite->width == 0 || sprite->height == 0)
        return;
    const GaScreen& s = ga_screen();
    // Spans are relative to window_origin, so without it there is nowhere to draw.
    if (!s.window_origin)
        return;
    const GaScaleState& state = ga_scale_state();
    const uint16_t flags = s.draw_flags;
    const int32_t width = sprite->width;
    const int32_t height = sprite->height;
    GaScaleSpan columns[GA_SCALE_SPANS];
    GaScaleSpan rows[GA_SCALE_SPANS];
    // Spans are clamped again, to the current window, which may differ from the one the tables
    // were built for.
    take_spans(columns, state.tables.columns, first_column, width, (flags & GA_DRAW_MIRROR) != 0, s.window_width);
    take_spans(rows, state.tables.rows, first_row, height, (flags & GA_DRAW_UPSIDE_DOWN) != 0, s.window_height);

    uint32_t available = 0;
    const uint8_t* p = GaSpriteData(sprite, &available);
    if (!p)
        return;
    const uint8_t* end = p + available;
    uint8_t* origin = s.window_origin;
    const int64_t stride = s.buffer_width;
    // The remap flag wins: flags 0x4 and 0x8 are not consulted on this branch.
    if (flags & GA_DRAW_REMAP) {
        if (state.remap)
            blit(p, end, origin, stride, columns, rows, width, height, Remapped{state.remap});
        else
            blit(p, end, origin, stride, columns, rows, width, height, Plain{});
        return;
    }
    const GaPixelRule rule = GaPixelRule::from_screen();
    if (rule.plain())
        blit(p, end, origin, stride, columns, rows, width, height, Plain{});
    else if (rule.source_first)
        blit(p, end, origin, stride, columns, rows, width, height, SourceFirst{rule.table});
    else
        blit(p, end, origin, stride, columns, rows, width, height, OldFirst{rule.table});
}

int GaSpriteDrawScaled(int32_t x, int32_t y, const GaSprite* sprite, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return 1;
    const GaScreen& s = ga_screen();
    if (s.draw_flags & GA_DRAW_REMAP)
        ga_scale_state().remap = s.remap_base ? s.remap_base + (s.remap_selector & 0x3F) * 256 : nullptr;
    if (sprite) {
        GaScaleTablesBuild(x, y, sprite->width, sprite->height, width, height);
        GaSpriteBlitScaled(0, 0, sprite);
    }
    // 0 even for a null sprite, though the remap may already have been replaced.
    return 0;
}

int GaSpriteDrawScaledRemap(int32_t x, int32_t y, const GaSprite* sprite, const uint8_t* remap, int32_t width,
                            int32_t height)
{
    if (width <= 0 || height <= 0)
        return 1;
    GaScreen& s = ga_screen();
    const uint16_t saved = s.draw_flags;
    // The remap stays in the shared state after the call; only the flags are put back.
    ga_scale_state().remap = remap;
    s.draw_flags = static_cast<uint16_t>(saved | GA_DRAW_REMAP);
    if (sprite) {
        GaScaleTablesBuild(x, y, sprite->width, sprite->height, width, height);
        GaSpriteBlitScaled(0, 0, sprite);
    }
    s.draw_flags = saved;
    return 0;
}
