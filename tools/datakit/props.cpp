/*
 * Builds small outdoor props from the scene's shapes. add_prop places the pieces of one prop kind
 * about a ground point, and add_foliage makes the leafy crowns shared by the bush, tree, shrubs
 * and planter. A seed fed through vary jitters sizes and placements, so the same seed always gives
 * the same prop. Each call adds its own surfaces to the scene before the shapes that use them.
 */
#include "tools/datakit/props.h"

#include <cmath>

namespace datakit {

namespace {

// A fraction 0..1 from a seed and a salt.
double vary(int seed, int salt)
{
    // Mixes seed and salt into 32 bits. The result runs from 0 to 0.999 in steps of 0.001, and the
    // same pair always gives the same value, so each salt gives a detail its own jitter.
    uint32_t h = static_cast<uint32_t>(seed) * 2654435761u ^ static_cast<uint32_t>(salt) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return (h % 1000) / 1000.0;
}

int surface(Scene& s, const char* ramp, double tone, bool dither = false)
{
    return s.add_surface({ramp, tone, 0.55, dither, Outline::SILHOUETTE, {}});
}

} // namespace

void add_foliage(Scene& s, Vec3 c, double r, int seed, double tone)
{
    const int leaves = s.add_surface({"plant", tone, 0.6, true, Outline::SILHOUETTE, {}});
    s.ellipsoid(c, {r, r, r * 0.85}, leaves);
    // Four side balls a quarter turn apart, each turned up to almost another quarter by vary so it
    // stays in its own quadrant. They sit 0.55 r out and 0.1 to 0.35 r above the centre.
    for (int i = 0; i < 4; ++i) {
        const double a = (i + vary(seed, i)) * 1.5708;
        const double d = r * 0.55;
        s.ellipsoid({c.x + d * std::cos(a), c.y + d * std::sin(a), c.z + r * (0.1 + 0.25 * vary(seed, i + 9))},
                    {r * 0.55, r * 0.55, r * 0.5}, leaves);
    }
}

void add_prop(Scene& s, PropKind kind, Vec3 at, int seed)
{
    switch (kind) {
    case PropKind::BUSH:
        // The radius runs from 0.2 to 0.25 with the seed.
        add_foliage(s, {at.x, at.y, 0.18}, 0.2 + 0.05 * vary(seed, 1), seed, 0.48);
        break;
    case PropKind::TREE: {
        const int bark = surface(s, "wood", 0.35);
        s.cylinder(at, 0.05, 0.05, 0.9, bark);
        // The crown of radius 0.32 is centred at 1.05, so the top of the 0.9 trunk ends inside it.
        add_foliage(s, {at.x, at.y, 1.05}, 0.32, seed, 0.5);
        break;
    }
    case PropKind::ROCKS: {
        const int stone = surface(s, "grey", 0.55, true);
        // Three stones at x -0.12, 0 and 0.12 about the point, each shifted up to 0.1 in y and
        // 0.07 to 0.1 long by the seed.
        for (int i = 0; i < 3; ++i)
            s.ellipsoid({at.x + 0.12 * (i - 1), at.y + 0.1 * vary(seed, i), 0.03},
                        {0.07 + 0.03 * vary(seed, i + 3), 0.06, 0.05}, stone);
        break;
    }
    case PropKind::FLOWERS: {
        const int stem = surface(s, "plant", 0.5);
        static const char* const PETALS[] = {"fire", "violet", "clothes_red", "paper"};
        for (int i = 0; i < 5; ++i) {
            const double dx = 0.2 * (vary(seed, i) - 0.5), dy = 0.2 * (vary(seed, i + 5) - 0.5);
            s.cylinder({at.x + dx, at.y + dy, 0}, 0.012, 0.012, 0.18, stem);
            // Each flower takes the next of the four petal ramps from the seed on. Seed 2 gives
            // ramps 2, 3, 0, 1, 2, so the first and fifth flower always match.
            const int petal = surface(s, PETALS[(seed + i) % 4], 0.75);
            s.ellipsoid({at.x + dx, at.y + dy, 0.2}, {0.04, 0.04, 0.03}, petal);
        }
        break;
    }
    case PropKind::TUFT: {
        const int grass = surface(s, "plant", 0.55);
        for (int i = 0; i < 5; ++i) {
            // Five blades a fifth of a turn apart, each turned up to one more radian by vary,
            // leaning 0.09 out from the root.
            const double a = i * 1.2566 + vary(seed, i);
            s.capsule({at.x, at.y, 0}, {at.x + 0.09 * std::cos(a), at.y + 0.09 * std::sin(a), 0.2}, 0.015, grass);
        }
        break;
    }
    case PropKind::STUMP: {
        const int bark = surface(s, "wood", 0.35);
        const int top = surface(s, "wood", 0.75);
        s.cylinder(at, 0.11, 0.11, 0.14, bark);
        // A thin, lighter and narrower disc on the top shows the cut face.
        s.cylinder({at.x, at.y, 0.14}, 0.09, 0.09, 0.005, top);
        break;
    }
    case PropKind::BOULDER: {
        const int stone = surface(s, "grey", 0.5, true);
        s.ellipsoid({at.x, at.y, 0.1}, {0.2, 0.16, 0.15}, stone);
        break;
    }
    case PropKind::SHRUBS:
        add_foliage(s, {at.x - 0.12, at.y, 0.13}, 0.14, seed, 0.42);
        // Two crowns of different size and height; the second uses seed + 1 so their side balls
        // fall differently.
        add_foliage(s, {at.x + 0.12, at.y + 0.05, 0.16}, 0.17, seed + 1, 0.52);
        break;
    case PropKind::LAMP: {
        const int metal = surface(s, "ink", 0.3);
        const int light = s.add_surface({"fire", 0.9, 0.2, false, Outline::SILHOUETTE, {}});
        s.cylinder(at, 0.03, 0.03, 1.3, metal);
        s.box({at.x - 0.08, at.y - 0.08, 1.3}, {at.x + 0.08, at.y + 0.08, 1.34}, metal);
        // The globe sits at 1.25, just under the cap at 1.3 to 1.34 on top of the pole.
        s.ellipsoid({at.x, at.y, 1.25}, {0.06, 0.06, 0.07}, light);
        break;
    }
    case PropKind::SIGNPOST: {
        const int wood = surface(s, "wood", 0.45);
        const int board = surface(s, "paper", 0.8);
        s.box({at.x - 0.02, at.y - 0.02, 0}, {at.x + 0.02, at.y + 0.02, 0.8}, wood);
        s.box({at.x - 0.02, at.y - 0.2, 0.55}, {at.x + 0.02, at.y + 0.2, 0.78}, board);
        break;
    }
    case PropKind::BOLLARD: {
        const int stone = surface(s, "metal", 0.45);
        const int band = surface(s, "paper", 0.85);
        s.cylinder(at, 0.06, 0.06, 0.35, stone);
        // The light band is slightly wider than the post, so it shows all round it near the top.
        s.cylinder({at.x, at.y, 0.26}, 0.065, 0.065, 0.05, band);
        break;
    }
    case PropKind::PLANTER: {
        const int pot = surface(s, "brick", 0.55);
        s.box({at.x - 0.18, at.y - 0.18, 0}, {at.x + 0.18, at.y + 0.18, 0.22}, pot);
        // The crown is centred at 0.32 with a vertical radius of about 0.14, so its lower part
        // sinks below the pot's 0.22 rim.
        add_foliage(s, {at.x, at.y, 0.32}, 0.16, seed, 0.55);
        break;
    }
    }
}

} // namespace datakit
