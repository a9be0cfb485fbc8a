#include "tools/datakit/block_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "game/world/tile_tables.h"
#include "tools/datakit/canvas.h"
#include "tools/datakit/iso_render.h"
#include "tools/datakit/props.h"

namespace datakit {

namespace {

// ---------------------------------------------------------------- floors

// A small hash of whole numbers, for speckle that stays put.
uint32_t mix(int a, int b, int seed)
{
    uint32_t h = static_cast<uint32_t>(a) * 374761393u + static_cast<uint32_t>(b) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Noise on a grid of `cells` steps per tile, so both sizes show the same
// grain (a step is two pixels wide on the large tiles, one on the small).
int grain(double x, double y, int cells, int seed, int modulo)
{
    const int i = static_cast<int>(std::floor(x * cells)), j = static_cast<int>(std::floor(y * cells));
    return static_cast<int>(mix(i, j, seed) % static_cast<uint32_t>(modulo));
}

// Whether a line at every multiple of `step` passes through the pixel at
// (v): lines are one pixel wide at either tile size.
bool on_line(double v, double step, double width)
{
    const double d = v / step - std::floor(v / step);
    return d * step < width;
}

struct FloorPoint {
    double x, y;     // in the tile, 0..1
    double px_world; // one pixel in world units
    int px, py;      // the pixel, for dithering
};

using FloorPaint = std::function<uint8_t(const FloorPoint&)>;

FloorPaint grass(const GamePalette& p, int base, int seed)
{
    return [&p, base, seed](const FloorPoint& f) {
        int s = base + (grain(f.x, f.y, 16, seed, 6) == 0 ? 1 : 0) - (grain(f.x, f.y, 16, seed + 7, 5) == 0 ? 1 : 0);
        if (grain(f.x, f.y, 32, seed + 3, 31) == 0)
            s += 1; // a blade catching the light
        return p.shade("plant", s);
    };
}

FloorPaint flowers(const GamePalette& p)
{
    const FloorPaint g = grass(p, 4, 11);
    return [&p, g](const FloorPoint& f) {
        const int k = grain(f.x, f.y, 12, 5, 29);
        if (k == 0)
            return p.shade("fire", 1);
        if (k == 1)
            return p.shade("paper", 7);
        if (k == 2)
            return p.shade("violet", 3);
        return g(f);
    };
}

// Square tiles `n` to a cell side, grout in `grout`, a faint checker.
FloorPaint tiles(const GamePalette& p, const char* ramp, int base, int n, int grout, int checker)
{
    return [&p, ramp, base, n, grout, checker](const FloorPoint& f) {
        const double step = 1.0 / n;
        if (on_line(f.x, step, f.px_world) || on_line(f.y, step, f.px_world * 2))
            return p.shade(ramp, grout);
        const int i = static_cast<int>(std::floor(f.x * n)), j = static_cast<int>(std::floor(f.y * n));
        int s = base + (((i + j) & 1) ? checker : 0);
        // The edge of a tile nearest the light is a little brighter.
        if (on_line(f.x - f.px_world, step, f.px_world) || on_line(f.y - 2 * f.px_world, step, f.px_world * 2))
            s += 1;
        return p.shade(ramp, s);
    };
}

FloorPaint boards(const GamePalette& p, const char* ramp, int base)
{
    return [&p, ramp, base](const FloorPoint& f) {
        constexpr int N = 4;
        const int row = static_cast<int>(std::floor(f.y * N));
        const double shift = (row % 2) * 0.5;
        if (on_line(f.y, 1.0 / N, f.px_world * 2) || on_line(f.x + shift, 1.0, f.px_world))
            return p.shade(ramp, base - 2);
        int s = base + (mix(row, static_cast<int>(std::floor(f.x + shift)), 3) % 3 == 0 ? -1 : 0);
        if (grain(f.x * 0.25, f.y, 32, row, 9) == 0)
            s -= 1; // grain
        return p.shade(ramp, s);
    };
}

FloorPaint speckle(const GamePalette& p, const char* ramp, int base, int seed, int rarity)
{
    return [&p, ramp, base, seed, rarity](const FloorPoint& f) {
        const int k = grain(f.x, f.y, 16, seed, rarity);
        return p.shade(ramp, base + (k == 0 ? -1 : k == 1 ? 1 : 0));
    };
}

FloorPaint paving(const GamePalette& p, const char* ramp, int base)
{
    return [&p, ramp, base](const FloorPoint& f) {
        const int row = static_cast<int>(std::floor(f.y * 2));
        const double shift = (row % 2) * 0.25;
        if (on_line(f.y, 0.5, f.px_world * 2) || on_line(f.x + shift, 0.5, f.px_world))
            return p.shade(ramp, base - 2);
        return p.shade(ramp, base + (grain(f.x, f.y, 16, 9, 7) == 0 ? -1 : 0));
    };
}

FloorPaint checker(const GamePalette& p, const char* ramp, int a, int b, int n)
{
    return [&p, ramp, a, b, n](const FloorPoint& f) {
        const int i = static_cast<int>(std::floor(f.x * n)), j = static_cast<int>(std::floor(f.y * n));
        return p.shade(ramp, ((i + j) & 1) ? a : b);
    };
}

FloorPaint flat(uint8_t colour)
{
    return [colour](const FloorPoint&) { return colour; };
}

// The blueprint: paper of the plan colour with a fine grid.
FloorPaint blueprint(const GamePalette& p, const char* ramp, int base)
{
    return [&p, ramp, base](const FloorPoint& f) {
        if (on_line(f.x, 0.25, f.px_world) || on_line(f.y, 0.25, f.px_world * 2))
            return p.shade(ramp, base + 3);
        return p.shade(ramp, base);
    };
}

// A blueprint with a mark: a ring about a point of the cell (a quarter of
// the room's centre emblem), or a bar along one edge (where a door or a
// window will stand).
FloorPaint blueprint_ring(const GamePalette& p, double cx, double cy)
{
    const FloorPaint plan = blueprint(p, "ink", 2);
    return [&p, plan, cx, cy](const FloorPoint& f) {
        const double d = std::hypot(f.x - cx, f.y - cy);
        if (std::fabs(d - 0.62) < 0.07 || d < 0.18)
            return p.shade("paper", 7);
        return plan(f);
    };
}

FloorPaint blueprint_edge(const GamePalette& p, int edge, bool window)
{
    const FloorPaint plan = blueprint(p, "ink", 2);
    return [&p, plan, edge, window](const FloorPoint& f) {
        const double d = edge == 0 ? f.y : edge == 1 ? 1 - f.x : edge == 2 ? 1 - f.y : f.x;
        const double along = edge % 2 == 0 ? f.x : f.y;
        if (d < 0.16 && along > 0.2 && along < 0.8)
            return window ? p.shade("water", 5) : p.shade("fire", 1);
        return plan(f);
    };
}

// A landing pad of three by three tiles (column i, row j of it): concrete,
// a yellow ring and a white H painted over all nine.
FloorPaint helipad(const GamePalette& p, int i, int j)
{
    return [&p, i, j](const FloorPoint& f) {
        const double u = i + f.x - 1.5, v = j + f.y - 1.5, r = std::hypot(u, v);
        const bool bar = std::fabs(std::fabs(u) - 0.5) < 0.11 && std::fabs(v) < 0.72;
        const bool cross = std::fabs(v) < 0.09 && std::fabs(u) < 0.5;
        if (bar || cross)
            return p.shade("paper", 7);
        if (std::fabs(r - 1.28) < 0.09)
            return p.shade("fire", 1);
        return p.shade("grey", 8 + (grain(f.x, f.y, 16, 45, 7) == 0 ? -1 : 0));
    };
}

FloorPaint floor_paint(int code, const GamePalette& p)
{
    switch (code) {
    case 0:
        return grass(p, 2, 1);
    case 1:
        return grass(p, 3, 2);
    case 2:
        return grass(p, 2, 3);
    case 3:
        return paving(p, "paper", 4);
    case 4:
        return speckle(p, "grey", 4, 4, 5);
    case 5:
        return tiles(p, "grey", 8, 1, 6, 0);
    case 6:
        return flowers(p);
    case 7:
        return speckle(p, "wood", 4, 7, 4);
    case 8:
        return speckle(p, "clothes_gold", 4, 8, 6);
    case 9:
        return speckle(p, "grey", 7, 9, 3);
    case 10:
    case 11: {
        const FloorPaint road = speckle(p, "grey", 4, 4, 5);
        return [&p, road, code](const FloorPoint& f) {
            const double across = code == 10 ? f.x : f.y, along = code == 10 ? f.y : f.x;
            if (std::fabs(across - 0.5) < 0.04 && along > 0.2 && along < 0.7)
                return p.shade("paper", 7);
            return road(f);
        };
    }
    case 12:
        return tiles(p, "grey", 7, 4, 4, -1);
    case 13:
        return grass(p, 3, 13);
    case 14:
        return speckle(p, "water", 2, 14, 9);
    case 15:
        return paving(p, "grey", 9);
    case 16:
        return boards(p, "wood", 7);
    case 17:
        return tiles(p, "floor", 5, 2, 3, -1);
    case 18:
        return speckle(p, "wall_in", 7, 18, 7);
    case 19:
        return speckle(p, "grey", 9, 19, 11);
    case 20:
        return checker(p, "metal", 5, 6, 4);
    case 21:
        return speckle(p, "carpet", 4, 21, 3);
    case 22:
        return tiles(p, "paper", 6, 1, 4, 0);
    case 23:
        return blueprint(p, "ink", 2);
    case 36:
        return blueprint_ring(p, 1, 0);
    case 37:
        return blueprint_ring(p, 0, 1);
    case 38:
        return blueprint_ring(p, 1, 1);
    case 39:
        return blueprint_ring(p, 0, 0);
    case 66:
        return blueprint(p, "alert", 2);
    case 41: case 42: case 43: case 44: case 45: case 46: case 47: case 48: case 49:
        return helipad(p, (code - 41) % 3, (code - 41) / 3);
    case OVERLAY_HIGHLIGHT_1:
        return flat(p.shade("fire", 1));
    case OVERLAY_HIGHLIGHT_2:
        return flat(p.shade("alert", 4));
    default:
        break;
    }
    if (code >= 24 && code <= 35) // where a door (24..31) or a window (32..35) will stand
        return blueprint_edge(p, code % 4, code >= 32);
    // The further floors: the room floors again in other colours.
    static const char* const RAMPS[] = {"floor", "wall_in", "paper", "metal", "wood", "carpet", "grey", "panel"};
    const char* ramp = RAMPS[code % 8];
    switch ((code / 8) % 5) {
    case 0:
        return tiles(p, ramp, 5, 2, 3, -1);
    case 1:
        return checker(p, ramp, 4, 6, 2);
    case 2:
        return boards(p, ramp, 6);
    case 3:
        return speckle(p, ramp, 5, code, 5);
    default:
        return tiles(p, ramp, 6, 3, 4, 1);
    }
}

// Pixel (x, y) of a tile at width w lies in its diamond when its centre
// does; no centre falls on an edge, so the diamonds of neighbouring tiles
// never share a pixel and leave none out.
bool in_diamond(int x, int y, int w)
{
    const double dx = std::fabs(x + 0.5 - w / 2.0) / (w / 2.0), dy = std::fabs(y + 0.5 - w / 4.0) / (w / 4.0);
    return dx + dy < 1.0;
}

IndexedImage floor_picture(int code, const GamePalette& p, int w)
{
    const FloorPaint paint = floor_paint(code, p);
    IndexedImage image(w, w / 2, TRANSPARENT);
    for (int y = 0; y < w / 2; ++y)
        for (int x = 0; x < w; ++x) {
            if (!in_diamond(x, y, w))
                continue;
            // The pixel's centre relative to the top corner, back to the
            // tile's own units.
            const double u = 2 * (x + 0.5 - w / 2.0) / w, v = 4 * (y + 0.5) / w;
            const FloorPoint f{(u + v) / 2, (v - u) / 2, 1.0 / w, x, y};
            image.at(x, y) = paint(f);
        }
    return image;
}

// ---------------------------------------------------------------- edges

constexpr double WALL_HEIGHT = 1.35;
constexpr double WALL_THICK = 0.12;

// A piece standing on an edge of the tile, built along the edge: `along`
// runs from the tile's top corner (0) to its right corner (north edge) or
// left corner (west edge); `across` runs from the face the viewer sees (0)
// to the back (1), negative values standing out in front.
struct EdgeBuilder {
    Scene& scene;
    bool west;
    double length() const { return west ? 1.0 : 1.0 + WALL_THICK; }
    void slab(double a0, double a1, double c0, double c1, double z0, double z1, int surface) const
    {
        if (west)
            scene.box({WALL_THICK - c1 * WALL_THICK, a0, z0}, {WALL_THICK - c0 * WALL_THICK, a1, z1}, surface);
        else
            scene.box({a0, -c1 * WALL_THICK, z0}, {a1, -c0 * WALL_THICK, z1}, surface);
    }
    // A point at `along`, `across` (in thicknesses) and height z.
    Vec3 at(double a, double c, double z) const
    {
        return west ? Vec3{WALL_THICK - c * WALL_THICK, a, z} : Vec3{a, -c * WALL_THICK, z};
    }
};

struct WallLook {
    const char* ramp;
    double tone;
    const char* trim; // the skirting and the dado
    double trim_tone;
};

// The four room styles; style 1 is also the building's own wall.
constexpr WallLook WALL_LOOKS[4] = {
    {"wall_in", 0.74, "wall_in", 0.38},
    {"paper", 0.66, "panel", 0.42},
    {"floor", 0.78, "wood", 0.45},
    {"violet", 0.78, "violet", 0.35},
};

struct WallSurfaces {
    int face, cap, trim, frame, glass;
};

WallSurfaces wall_surfaces(Scene& s, const WallLook& look)
{
    WallSurfaces w;
    w.face = s.add_surface({look.ramp, look.tone, 0.55, false, Outline::TOP, {}});
    w.cap = s.add_surface({"grey", 0.32, 0.3, false, Outline::TOP, {}});
    w.trim = s.add_surface({look.trim, look.trim_tone, 0.5, false, Outline::NONE, {}});
    w.frame = s.add_surface({"paper", 0.85, 0.4, false, Outline::NONE, {}});
    w.glass = s.add_surface({"water", 0.7, 0.5, false, Outline::NONE, [](const Vec3& pt, const Vec3&) {
                                 // a light streak across the pane
                                 const double k = pt.x + pt.y + pt.z * 0.8;
                                 return (k - std::floor(k / 0.5) * 0.5) < 0.08 ? 1 : 0;
                             }});
    return w;
}

enum class Opening { NONE, DOOR, WINDOW, WIDE_WINDOW, GLASS };

// A full-height wall piece, with an opening cut into it.
void wall_piece(Scene& s, bool west, const WallLook& look, Opening opening)
{
    const EdgeBuilder e{s, west};
    const WallSurfaces w = wall_surfaces(s, look);
    const double L = e.length(), H = WALL_HEIGHT, cap = H - 0.05;
    double a0 = 0, a1 = 0, z0 = 0, z1 = 0;
    switch (opening) {
    case Opening::NONE:
        break;
    case Opening::DOOR:
        a0 = 0.2, a1 = 0.8, z0 = 0, z1 = 1.0;
        break;
    case Opening::WINDOW:
        a0 = 0.27, a1 = 0.73, z0 = 0.5, z1 = 1.05;
        break;
    case Opening::WIDE_WINDOW:
        a0 = 0.12, a1 = 0.88, z0 = 0.36, z1 = 1.12;
        break;
    case Opening::GLASS:
        a0 = 0.06, a1 = L - 0.06, z0 = 0.12, z1 = cap - 0.05;
        break;
    }
    if (opening == Opening::NONE) {
        e.slab(0, L, 0, 1, 0, cap, w.face);
    } else {
        e.slab(0, a0, 0, 1, 0, cap, w.face);
        e.slab(a1, L, 0, 1, 0, cap, w.face);
        e.slab(a0, a1, 0, 1, z1, cap, w.face);
        if (z0 > 0)
            e.slab(a0, a1, 0, 1, 0, z0, w.face);
    }
    e.slab(0, L, -0.02, 1.02, cap, H, w.cap);
    // Skirting, and a dado rail on the building's own style.
    const double skirt_end = opening == Opening::DOOR ? a0 : L;
    e.slab(0, skirt_end, -0.25, 0, 0, 0.08, w.trim);
    if (opening == Opening::DOOR)
        e.slab(a1, L, -0.25, 0, 0, 0.08, w.trim);
    if (&look == &WALL_LOOKS[1] && opening != Opening::GLASS) {
        const double rail = 0.52;
        const bool cut = z0 < rail + 0.04 && opening != Opening::NONE;
        e.slab(0, cut ? a0 : L, -0.2, 0, rail, rail + 0.04, w.trim);
        if (cut)
            e.slab(a1, L, -0.2, 0, rail, rail + 0.04, w.trim);
    }
    switch (opening) {
    case Opening::NONE:
        break;
    case Opening::DOOR:
        e.slab(a0 - 0.04, a0, -0.3, 1.3, 0, z1 + 0.04, w.frame);
        e.slab(a1, a1 + 0.04, -0.3, 1.3, 0, z1 + 0.04, w.frame);
        e.slab(a0 - 0.04, a1 + 0.04, -0.3, 1.3, z1, z1 + 0.04, w.frame);
        break;
    case Opening::WINDOW:
    case Opening::WIDE_WINDOW:
    case Opening::GLASS:
        e.slab(a0, a1, 0.4, 0.6, z0, z1, w.glass);
        e.slab(a0 - 0.03, a0, -0.2, 1.2, z0, z1, w.frame);
        e.slab(a1, a1 + 0.03, -0.2, 1.2, z0, z1, w.frame);
        e.slab(a0 - 0.03, a1 + 0.03, -0.2, 1.2, z1, z1 + 0.03, w.frame);
        e.slab(a0 - 0.05, a1 + 0.05, -0.5, 1.2, z0 - 0.04, z0, w.frame); // the sill
        if (opening != Opening::WINDOW)
            e.slab((a0 + a1) / 2 - 0.015, (a0 + a1) / 2 + 0.015, 0.3, 0.7, z0, z1, w.frame);
        break;
    }
}

// A low partition; `posts` 1 at its start, 2 at its end, 3 both.
void low_wall(Scene& s, bool west, int posts)
{
    const EdgeBuilder e{s, west};
    const WallSurfaces w = wall_surfaces(s, WALL_LOOKS[1]);
    const int post = s.add_surface({"wood", 0.5, 0.55, false, Outline::SILHOUETTE, {}});
    const double L = e.length(), H = 0.55;
    e.slab(0, L, 0, 1, 0, H - 0.05, w.face);
    e.slab(0, L, -0.1, 1.1, H - 0.05, H, w.cap);
    if (posts & 1)
        e.slab(0, 0.1, -0.3, 1.3, 0, H + 0.08, post);
    if (posts & 2)
        e.slab(L - 0.1 - WALL_THICK, L - WALL_THICK, -0.3, 1.3, 0, H + 0.08, post);
}

void fence(Scene& s, bool west)
{
    const EdgeBuilder e{s, west};
    const int wood = s.add_surface({"wood", 0.62, 0.55, false, Outline::SILHOUETTE, {}});
    const double L = e.length();
    for (const double a : {0.06, 0.56})
        e.slab(a, a + 0.07, -0.2, 1.2, 0, 0.48, wood);
    for (const double z : {0.16, 0.34})
        e.slab(0, L, 0.2, 0.8, z, z + 0.06, wood);
}

void hedge(Scene& s, bool west)
{
    const EdgeBuilder e{s, west};
    const int leaves = s.add_surface({"plant", 0.55, 0.6, false, Outline::SILHOUETTE, [](const Vec3& p, const Vec3&) {
                                          return grain(p.x + p.z, p.y - p.z, 14, 31, 4) == 0 ? -1 : 0;
                                      }});
    e.slab(0, e.length(), -0.6, 1.4, 0, 0.5, leaves);
}

void rail(Scene& s, bool west, const char* ramp)
{
    const EdgeBuilder e{s, west};
    const int metal = s.add_surface({ramp, 0.6, 0.5, false, Outline::SILHOUETTE, {}});
    const double L = e.length();
    for (const double a : {0.1, 0.5, 0.9})
        e.slab(a, a + 0.05, 0.3, 0.7, 0, 0.42, metal);
    e.slab(0, L, 0.2, 0.8, 0.38, 0.44, metal);
}

void kerb(Scene& s, bool west)
{
    const EdgeBuilder e{s, west};
    const int stone = s.add_surface({"grey", 0.62, 0.55, false, Outline::SILHOUETTE, {}});
    e.slab(0, e.length(), -0.5, 1.0, 0, 0.1, stone);
}

// The wall overlay laid over a highlighted wall: the body of a plain north
// wall in one colour, so it lines up with the wall it tints.
void wall_overlay(Scene& s)
{
    const EdgeBuilder e{s, false};
    const int tint = s.add_surface({"fire", 0.85, 0.0, false, Outline::NONE, {}});
    e.slab(0, e.length(), -0.02, 1.02, 0, WALL_HEIGHT, tint);
}

// Decorative pieces on open land: a few props, each in a spot of its own
// on the tile so that a field of them looks scattered.
// Codes 182..189 are what grows on land for sale (the level start scatters
// them); 160..171 the pieces a level map sets out (160 a tree, 161 a bush,
// 162 a lamp post, 163 flowers, 164 shrubs, 165 a sign, 166 a bollard, 167
// a planter); the rest take the same props in turn.
PropKind decoration_kind(int code)
{
    static const PropKind WILD[] = {PropKind::BUSH, PropKind::TREE,  PropKind::ROCKS,   PropKind::FLOWERS,
                                    PropKind::TUFT, PropKind::STUMP, PropKind::BOULDER, PropKind::SHRUBS};
    static const PropKind SET_OUT[] = {PropKind::TREE,     PropKind::BUSH,    PropKind::LAMP,  PropKind::FLOWERS,
                                       PropKind::SHRUBS,   PropKind::SIGNPOST, PropKind::BOLLARD, PropKind::PLANTER,
                                       PropKind::ROCKS,    PropKind::TUFT,    PropKind::STUMP, PropKind::BOULDER};
    if (code >= 182 && code <= 189)
        return WILD[code - 182];
    return SET_OUT[(code - 160 + 12 * 4) % 12];
}

void decoration(Scene& s, int code)
{
    const PropKind kind = decoration_kind(code);
    const double x = 0.3 + 0.4 * ((code * 7) % 5) / 4.0, y = 0.3 + 0.4 * ((code * 3) % 5) / 4.0;
    add_prop(s, kind, {x, y, 0}, code);
}

bool edge_scene(int code, Scene& s)
{
    const bool west = code % 2 == 1;
    if (code >= 80 && code <= 95)
        wall_piece(s, west, WALL_LOOKS[((code - 80) / 2) % 4], Opening::NONE);
    else if (code >= 96 && code <= 111)
        wall_piece(s, west, WALL_LOOKS[((code - 96) / 2) % 4], Opening::WINDOW);
    else if (code >= 195 && code <= 210)
        wall_piece(s, code % 2 == 0, WALL_LOOKS[((code - 195) / 2) % 4], Opening::WIDE_WINDOW);
    else if (code >= 126 && code <= 133)
        wall_piece(s, west, WALL_LOOKS[(code - 126) / 2], Opening::DOOR);
    else if (code >= 112 && code <= 125) {
        static const int POSTS[14] = {0, 0, 1, 1, 0, 0, 2, 2, 0, 0, 1, 1, 1, 1};
        low_wall(s, west, POSTS[code - 112]);
    } else if (code == 140 || code == 141)
        fence(s, west);
    else if (code == 146 || code == 147)
        hedge(s, west);
    else if (code >= 142 && code <= 145)
        return false; // object-use marks show nothing
    else if (code == OVERLAY_WALL)
        wall_overlay(s);
    else if (code == 148 || code == 149 || code == 158 || code == 159)
        rail(s, west, "metal");
    else if (code >= 151 && code <= 155)
        rail(s, west, code % 2 ? "wood" : "metal");
    else if (code == 156 || code == 157 || (code >= 160 && code <= 194))
        decoration(s, code);
    else if (code >= 212 && code <= 219)
        wall_piece(s, west, WALL_LOOKS[((code - 212) / 2) % 4], Opening::GLASS);
    else if (code >= 220 && code <= 231)
        kerb(s, west);
    else
        return false; // 134..139 and 211: no piece
    return true;
}

// The rendering moved so that its left edge is the tile's left corner and
// its bottom the tile's bottom corner, as blocks are drawn.
IndexedImage anchor_on_tile(const Rendering& r, int w)
{
    const int left = r.origin_x - w / 2;  // the tile's left corner in the rendering
    const int bottom = r.origin_y + w / 2; // one past the tile's bottom corner
    const int top = std::min(0, r.origin_y);
    const int width = std::max(w, r.image.width - left);
    IndexedImage out(width, bottom - top, TRANSPARENT);
    for (int y = 0; y < r.image.height; ++y)
        for (int x = 0; x < r.image.width; ++x) {
            const uint8_t c = r.image.at(x, y);
            const int ox = x - left, oy = y - top;
            if (c != TRANSPARENT && ox >= 0 && ox < out.width && oy >= 0 && oy < out.height)
                out.at(ox, oy) = c;
        }
    return out;
}

} // namespace

IndexedImage block_picture(int code, const GamePalette& palette, int tile_width)
{
    if (code < 80)
        return floor_picture(code, palette, tile_width);
    Scene s;
    if (!edge_scene(code, s))
        return IndexedImage();
    return anchor_on_tile(render_scene(s, palette, tile_width), tile_width);
}

uint8_t floor_centre_colour(int code, const GamePalette& palette, int tile_width)
{
    const IndexedImage image = floor_picture(code, palette, tile_width);
    return image.at(tile_width / 2, tile_width / 4);
}

std::vector<SheetSprite> block_sheet(const GamePalette& palette, int tile_width)
{
    std::vector<SheetSprite> sprites(static_cast<size_t>(block_sheet_entry(BLOCK_TYPES - 1)) + 1);
    for (int code = 0; code < BLOCK_TYPES; ++code) {
        const IndexedImage image = block_picture(code, palette, tile_width);
        if (image.width > 0 && image.height > 0)
            sprites[static_cast<size_t>(block_sheet_entry(code))] = plain_run_sprite(image, TRANSPARENT);
    }
    return sprites;
}

void write_block_sheets(const DataSet& set)
{
    set.write_sheet("data/vblk-0", block_sheet(set.palette, 64));
    set.write_sheet("datam/mblk-0", block_sheet(set.palette, 32));
}

} // namespace datakit
