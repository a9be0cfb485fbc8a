/*
 * Draws the game's face banks. Each variant of each part is painted on a whole face image: the
 * background gradient, then the shaded head, then that part's features (hair; eyes and nose; or
 * mouth and collar). Only that part's band of rows is then copied into the bank. Face holds the
 * palette, the scale and the image, and turns coordinates given in 65 x 75 face units into pixels,
 * so the same drawing code serves the large bank at scale 1 and the small one at 0.48. The head is
 * redrawn the same way under every part, so the bands of any three variants line up.
 */
#include "tools/datakit/face_art.h"

#include <cmath>

#include "tools/datakit/canvas.h"

namespace datakit {

namespace {

// Geometry in the units of the 65 x 75 face; scaled for the small bank.
struct Face {
    const GamePalette& p;
    double s;
    IndexedImage image;

    // Rounds to the nearest pixel after scaling: at 0.48, 32.5 becomes 15.6 and so 16.
    int u(double v) const { return static_cast<int>(std::lround(v * s)); }
    uint8_t skin(int shade) const { return p.shade("skin_tan", shade); }
    void ellipse(double cx, double cy, double rx, double ry, uint8_t c) { fill_ellipse(image, u(cx), u(cy), u(rx), u(ry), c); }
    void rect(double x, double y, double w, double h, uint8_t c)
    {
        // A side that scales below half a pixel still gets one pixel. At 0.48 the lip's 1-unit
        // height becomes 0.48, rounds to 0 and is raised to 1.
        fill_rect(image, u(x), u(y), std::max(1, u(w)), std::max(1, u(h)), c);
    }
    void poly(std::vector<std::pair<double, double>> pts, uint8_t c)
    {
        std::vector<Point> q;
        for (auto& [x, y] : pts)
            q.push_back({u(x), u(y)});
        fill_polygon(image, q, c);
    }
};

// The head is lit from the upper left: shade by the distance from a point
// up and left of its centre, dithered.
void draw_head(Face& f)
{
    const double cx = 32.5, cy = 40, rx = 20, ry = 25;
    for (int y = 0; y < f.image.height; ++y)
        for (int x = 0; x < f.image.width; ++x) {
            // Samples each pixel at its centre, in face units, so the head's outline comes from
            // the same ellipse at every scale.
            const double ux = (x + 0.5) / f.s, uy = (y + 0.5) / f.s;
            const double dx = (ux - cx) / rx, dy = (uy - cy) / ry;
            // Skips pixels outside the ellipse centred at (32.5, 40) with radii 20 and 25, and
            // those below row 64.
            if (dx * dx + dy * dy > 1 || uy > 64)
                continue;
            // The light falls off with the scaled distance from (24.5, 30). At the head's centre
            // lx = ly = 0.4, so the distance is 0.566, light = 1 - 0.311 = 0.689 and the shade
            // fraction is 0.35 + 0.6 x 0.689 = 0.76. At (24.5, 30) itself the fraction reaches its
            // top of 0.95, and any distance of 1.82 or more gives the floor of 0.35.
            const double lx = (ux - (cx - 8)) / rx, ly = (uy - (cy - 10)) / ry;
            const double light = 1.0 - std::min(1.0, std::sqrt(lx * lx + ly * ly) * 0.55);
            f.image.at(x, y) = dithered_shade(f.p, "skin_tan", 0.35 + 0.6 * light, x, y);
        }
    // Neck, in the shade under the chin.
    f.rect(25, 58, 15, 17, f.skin(3));
    // The neck is painted after the head, so it covers the chin's lower rows between x 25 and 40;
    // its top three rows then get a shade of their own.
    f.rect(25, 58, 15, 3, f.skin(2));
    // Ears.
    f.ellipse(12.5, 38, 3, 5, f.skin(4));
    // Each ear is centred on the head's left or right edge (32.5 -/+ 20), so it stands half
    // outside the outline.
    f.ellipse(52.5, 38, 3, 5, f.skin(3));
}

// Colour comes from v % 6 and style from v / 6 and v % 3, so within each group of six, v and v + 3
// share a style. For example v = 1 is style 1 in hair_fair at 0.5, v = 4 is the same style at
// 0.85, and v = 7 is style 4 (flat top) in hair_fair at 0.5.
void draw_hair(Face& f, int v)
{
    static const char* const RAMPS[] = {"hair_brown", "hair_fair", "grey", "hair_brown", "hair_fair", "hair_brown"};
    static const double BASES[] = {0.25, 0.5, 0.75, 0.6, 0.85, 0.05};
    const char* ramp = RAMPS[v % 6];
    const double base = BASES[v % 6];
    // The three tones sit 0.2 below and 0.25 above the base along the ramp. Most styles lay a dark
    // shape first and a smaller mid shape over it, leaving a dark rim.
    const uint8_t dark = f.p.along(ramp, base - 0.2), mid = f.p.along(ramp, base), light = f.p.along(ramp, base + 0.25);
    const int style = v / 6 * 3 + v % 3; // 0..8 over the 18 variants, each style in two colours
    // style is already 0..8 for v in 0..17, so the default branch is style 8.
    switch (style % 9) {
    case 0: // short crop
        f.ellipse(32.5, 24, 21, 13, dark);
        f.ellipse(31, 22, 19, 10, mid);
        f.rect(14, 24, 37, 2, f.skin(5));
        break;
    case 1: // side parting
        f.ellipse(32.5, 25, 22, 14, dark);
        f.ellipse(32, 23, 20, 12, mid);
        f.poly({{13, 28}, {24, 16}, {44, 15}, {52, 24}, {52, 18}, {30, 9}, {13, 20}}, mid);
        f.rect(24, 14, 1.5, 9, dark);
        f.ellipse(40, 17, 6, 2, light);
        break;
    case 2: // curls
        // Seven curls sit on an arc over the head, from 0.05 pi to 0.95 pi: i = 0 lands near
        // (14.7, 22.4) and i = 3 at (32.5, 14) on top.
        for (int i = 0; i < 7; ++i) {
            const double a = 3.14159 * (0.05 + 0.9 * i / 6);
            f.ellipse(32.5 - 18 * std::cos(a), 24 - 10 * std::sin(a), 6, 6, dark);
        }
        // The mid and light dots come in a second loop, after every dark curl, so no dark curl
        // hides a neighbour's highlight; each sits one unit further up and left than the one under
        // it.
        for (int i = 0; i < 7; ++i) {
            const double a = 3.14159 * (0.05 + 0.9 * i / 6);
            f.ellipse(31.5 - 17 * std::cos(a), 23 - 10 * std::sin(a), 4, 4, mid);
            f.ellipse(30.5 - 17 * std::cos(a), 22 - 10 * std::sin(a), 1.5, 1.5, light);
        }
        break;
    case 3: // bob, down to the ears
        f.ellipse(32.5, 26, 22, 15, dark);
        f.ellipse(32, 24, 20, 12, mid);
        f.rect(11, 26, 5, 15, dark);
        f.rect(49, 26, 5, 15, dark);
        f.ellipse(38, 16, 6, 2, light);
        break;
    case 4: // flat top
        f.rect(13, 10, 39, 14, dark);
        f.rect(14, 10, 37, 11, mid);
        f.rect(16, 11, 20, 2, light);
        break;
    case 5: // bun
        f.ellipse(32.5, 9, 8, 6, dark);
        f.ellipse(31.5, 8, 6, 4, mid);
        f.ellipse(32.5, 25, 21, 12, dark);
        f.ellipse(32.5, 24, 19, 10, mid);
        f.rect(22, 16, 21, 1.5, light);
        break;
    case 6: // fringe
        f.ellipse(32.5, 24, 21, 13, dark);
        f.ellipse(31, 22, 19, 10, mid);
        f.rect(16, 21, 33, 5, mid);
        f.rect(18, 25, 29, 1.5, dark);
        break;
    case 7: // swept back
        f.ellipse(32.5, 24, 22, 13, dark);
        f.ellipse(33, 22, 20, 10, mid);
        f.poly({{52, 28}, {41, 16}, {21, 15}, {13, 24}, {13, 18}, {35, 9}, {52, 20}}, mid);
        f.ellipse(28, 15, 7, 2, light);
        break;
    default: // short, with a lighter streak
        f.ellipse(32.5, 23, 21, 12, dark);
        f.ellipse(32, 21, 19, 9, mid);
        f.rect(22, 13, 16, 2, light);
        f.rect(14, 23, 37, 2, f.skin(5));
        break;
    }
}

// The eye style comes from v / 3, the brow's place along hair_brown from v % 3 (0, 0.35 or 0.7),
// and the brow lift from v being odd. For example v = 13 gives style 4, brows at 0.35, raised one
// unit.
void draw_eyes(Face& f, int v)
{
    const uint8_t ink = f.p.shade("ink", 0), white = f.p.shade("grey", 13);
    const uint8_t brow = f.p.along("hair_brown", (v % 3) * 0.35);
    const int style = v / 3; // 0..5
    // Brows, a little raised on some faces.
    const double lift = v % 2 ? 1 : 0;
    f.rect(19, 30 - lift, 9, 2, brow);
    f.rect(37, 30 - lift, 9, 2, brow);
    switch (style) {
    case 0: // dots
        f.rect(22, 35, 3, 3, ink);
        f.rect(40, 35, 3, 3, ink);
        break;
    case 1: // open, with whites
    case 4:
        f.ellipse(23.5, 36, 4, 2.5, white);
        f.ellipse(41.5, 36, 4, 2.5, white);
        // Style 4 shares style 1's open eyes but takes the square under the pupil from the water
        // ramp instead of hair_brown.
        f.rect(23, 35, 2.5, 3, style == 4 ? f.p.shade("water", 2) : f.p.shade("hair_brown", 2));
        f.rect(41, 35, 2.5, 3, style == 4 ? f.p.shade("water", 2) : f.p.shade("hair_brown", 2));
        f.rect(23.5, 35.5, 1, 1, ink);
        f.rect(41.5, 35.5, 1, 1, ink);
        break;
    case 2: // content, closed
        f.rect(20, 36, 7, 1.5, ink);
        f.rect(38, 36, 7, 1.5, ink);
        break;
    case 3: { // round glasses
        const uint8_t rim = f.p.shade("metal", 1);
        f.ellipse(23.5, 36, 6, 5, rim);
        f.ellipse(41.5, 36, 6, 5, rim);
        f.ellipse(23.5, 36, 4.5, 3.5, f.p.shade("water", 5));
        f.ellipse(41.5, 36, 4.5, 3.5, f.p.shade("water", 5));
        f.rect(23, 35, 2, 2.5, ink);
        f.rect(41, 35, 2, 2.5, ink);
        f.rect(29, 35, 7, 1.2, rim);
        break;
    }
    default: { // square glasses
        const uint8_t rim = f.p.shade("ink", 1);
        f.rect(17, 32, 13, 9, rim);
        f.rect(35, 32, 13, 9, rim);
        f.rect(18.5, 33.5, 10, 6, f.p.shade("water", 5));
        f.rect(36.5, 33.5, 10, 6, f.p.shade("water", 5));
        f.rect(22, 35, 2.5, 2.5, ink);
        f.rect(40, 35, 2.5, 2.5, ink);
        f.rect(30, 34, 5, 1.2, rim);
        break;
    }
    }
    // The nose: a shadow on the right, a light on the left.
    f.poly({{32, 38}, {35, 46}, {31, 47}}, f.skin(3));
    f.rect(30.5, 45.5, 3, 1.5, f.skin(2));
    f.rect(31, 40, 1, 5, f.skin(6));
}

// The collar's shades depend on v % 3 and the mouth on v / 6. With a ramp of 16 shades, v % 3 == 2
// gives n = 12, so by integer division the collar, left lapel, right lapel and hem take shades 7,
// 11, 6 and 3.
void draw_mouth(Face& f, int v)
{
    const uint8_t lip = f.p.shade("clothes_red", 3), ink = f.p.shade("ink", 0);
    // Any member of staff may be shown with any variant, so no part of a
    // face belongs to one kind or one sex: a plain grey collar under every
    // uniform, no cap, no moustache or beard.
    const char* cloth = "grey";
    const int n = f.p.ramp_size(cloth) - (v % 3) * 2;
    // The collar spans the bottom of the face from x 6 to 59 and dips to a point at (32.5, 70)
    // under the neck, where the two lapels meet.
    f.poly({{6, 75}, {14, 66}, {26, 63}, {32.5, 70}, {39, 63}, {51, 66}, {59, 75}}, f.p.shade(cloth, n * 5 / 8));
    f.poly({{26, 63}, {32.5, 70}, {28, 75}, {22, 75}}, f.p.shade(cloth, n - 1));
    f.poly({{39, 63}, {32.5, 70}, {37, 75}, {43, 75}}, f.p.shade(cloth, n / 2));
    f.rect(6, 74, 53, 1, f.p.shade(cloth, n / 4));
    const int mouth = v / 6; // 0..2
    switch (mouth) {
    case 0: // smile
        f.rect(26, 53, 13, 1.5, ink);
        f.rect(24.5, 51.5, 2, 1.5, ink);
        f.rect(38.5, 51.5, 2, 1.5, ink);
        f.rect(28, 54.5, 9, 1, lip);
        break;
    case 1: // a straight mouth
        f.rect(27, 54, 11, 1.5, ink);
        f.rect(28, 55.5, 9, 1, lip);
        break;
    default: // open, cheerful
        f.ellipse(32.5, 53.5, 5, 2.5, ink);
        f.rect(28.5, 51.5, 8, 1.5, f.p.shade("grey", 13));
        break;
    }
}

} // namespace

// The bytes are part-major. In the high layout each variant of a part is 65 x 25 = 1,625 bytes,
// part 1 starts at byte 29,250, and the whole bank is 65 x 75 x 18 = 87,750 bytes.
std::vector<uint8_t> make_face_bank(const DataSet& set, const FaceLayout& layout, double scale)
{
    const int height = layout.heights[0] + layout.heights[1] + layout.heights[2];
    std::vector<uint8_t> bank;
    int top = 0;
    for (int part = 0; part < 3; ++part) {
        for (int v = 0; v < FACE_VARIANTS; ++v) {
            // A fresh image for each variant means nothing carries over from the previous one; the
            // face is always drawn whole and cut afterwards.
            Face f{set.palette, scale, IndexedImage(layout.width, height, 0)};
            vertical_gradient(f.image, set.palette, "panel", 0, 0, layout.width, height, 0.85, 0.65);
            draw_head(f);
            if (part == 0)
                draw_hair(f, v);
            else if (part == 1)
                draw_eyes(f, v);
            else
                draw_mouth(f, v);
            // Only this part's rows are kept, so shapes that reach outside the band, such as the
            // bob's sides down to row 41, are cut off.
            for (int y = top; y < top + layout.heights[part]; ++y)
                for (int x = 0; x < layout.width; ++x)
                    bank.push_back(f.image.at(x, y));
        }
        // top advances only after all 18 variants of a part are done.
        top += layout.heights[part];
    }
    return bank;
}

void write_face_banks(const DataSet& set)
{
    set.write("qdata/face01v.dat", make_face_bank(set, FACE_LAYOUT_HIGH, 1.0));
    // 65 x 0.48 = 31.2 and 75 x 0.48 = 36, so the scaled face fits the low layout's 32 columns and
    // 36 rows.
    set.write("qdatam/face01m.dat", make_face_bank(set, FACE_LAYOUT_LOW, 0.48));
}

} // namespace datakit
