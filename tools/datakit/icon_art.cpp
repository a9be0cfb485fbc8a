/*
 * Draws the status-icon badges and registers their pulsing animations. Pen maps a 16-unit square
 * onto the picture and fills shapes by testing each pixel's centre. icon_look picks a badge ramp
 * and tone, pictogram draws the sign, and status_icon_image stacks an ink rim, the badge, a
 * highlight arc and the sign. add_status_icon_animations builds a cycle of plain and bright
 * pictures for each icon that has an animation row.
 */
#include "tools/datakit/icon_art.h"

#include <cmath>
#include <string>
#include <vector>

#include "game/world/status_icons.h"
#include "tools/datakit/canvas.h"
#include "tools/datakit/data_set.h"

namespace datakit {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int PULSE = 6; // frames of each look in the loop

// Drawing in the icon's 16-unit square, scaled to the picture.
struct Pen {
    // image is the picture drawn into, and its width is also used as its height; s is pixels per
    // unit, the picture's size over 16.
    IndexedImage& image;
    double s;
    int X(double x) const { return static_cast<int>(std::lround(x * s - 0.5)); }
    // Fills each pixel whose centre, mapped back into units, lies within r of the centre; at size
    // 9 (s 0.5625), pixel 4's centre maps to unit 8, the middle.
    void circle(double cx, double cy, double r, uint8_t c)
    {
        const int size = image.width;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const double dx = (x + 0.5) / s - cx, dy = (y + 0.5) / s - cy;
                if (dx * dx + dy * dy <= r * r)
                    image.at(x, y) = c;
            }
    }
    void poly(std::vector<std::pair<double, double>> pts, uint8_t c)
    {
        // Filled by the pixel centres inside (even-odd).
        const int size = image.width;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const double px = (x + 0.5) / s, py = (y + 0.5) / s;
                bool in = false;
                // Casts a ray rightward from the pixel centre and flips `in` at each edge it
                // crosses. The strict comparison counts a shared vertex once, and only edges that
                // span py reach the division, so yj never equals yi there.
                for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    const auto [xi, yi] = pts[i];
                    const auto [xj, yj] = pts[j];
                    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
                        in = !in;
                }
                if (in)
                    image.at(x, y) = c;
            }
    }
    void rect(double x, double y, double w, double h, uint8_t c) { poly({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, c); }
    // A stroke of the given width between two points, round at its ends.
    void line(double x1, double y1, double x2, double y2, double width, uint8_t c)
    {
        const double dx = x2 - x1, dy = y2 - y1, l = std::hypot(dx, dy);
        // The normal, half the width long, sets the band's two sides; for a zero-length stroke it
        // is zero and only the end discs draw.
        const double nx = l > 0 ? -dy / l * width / 2 : 0, ny = l > 0 ? dx / l * width / 2 : 0;
        poly({{x1 + nx, y1 + ny}, {x2 + nx, y2 + ny}, {x2 - nx, y2 - ny}, {x1 - nx, y1 - ny}}, c);
        circle(x1, y1, width / 2, c);
        circle(x2, y2, width / 2, c);
    }
    void arc(double cx, double cy, double r, double a0, double a1, double width, uint8_t c)
    {
        // Ten straight pieces approximate the curve, and their rounded ends join them.
        const int steps = 10;
        for (int i = 0; i < steps; ++i) {
            const double t0 = a0 + (a1 - a0) * i / steps, t1 = a0 + (a1 - a0) * (i + 1) / steps;
            line(cx + r * std::cos(t0), cy + r * std::sin(t0), cx + r * std::cos(t1), cy + r * std::sin(t1), width, c);
        }
    }
};

struct IconLook {
    const char* badge; // ramp of the badge
    double tone;
};

// Gives each icon's badge ramp and how far along it the badge shade sits, from 0 to 1; numbers not
// listed get a mid grey.
IconLook icon_look(int icon)
{
    switch (icon) {
    case 1: case 2: case 3: case 4: case 5: case 26: return {"paper", 0.85};
    case 6: case 19: case 22: return {"alert", 0.55};
    case 7: case 10: case 11: case 15: case 20: case 27: return {"overalls", 0.55};
    case 8: case 24: return {"fire", 0.25};
    case 9: return {"clothes_gold", 0.75};
    case 12: case 14: return {"sky", 0.8};
    case 13: case 16: case 21: case 23: return {"go", 0.5};
    case 17: return {"fire", 0.5};
    case 18: return {"water", 0.75};
    case 25: return {"grey", 0.55};
    case 28: return {"fire", 0.45};
    default: return {"grey", 0.5};
    }
}

void question_mark(Pen& p, uint8_t c)
{
    // With y growing downward, the arc runs from the left over the top to below right, ending at
    // (9.6, 7.9), where the stroke down to the dot begins.
    p.arc(8, 6.3, 2.3, PI, 2.25 * PI, 1.9, c);
    p.line(9.6, 7.9, 8, 9.6, 1.9, c);
    p.circle(8, 12.3, 1.15, c);
}

void check_mark(Pen& p, uint8_t c)
{
    p.line(4.6, 8.4, 7, 10.8, 2.1, c);
    p.line(7, 10.8, 11.6, 5.2, 2.1, c);
}

void heart(Pen& p, uint8_t c)
{
    p.circle(6.2, 6.9, 2.5, c);
    p.circle(9.8, 6.9, 2.5, c);
    p.poly({{3.8, 7.6}, {12.2, 7.6}, {8, 12.6}}, c);
}

void pictogram(Pen& p, int icon, const GamePalette& pal)
{
    // These two fixed shades serve many signs; other colours come from each icon's own ramps.
    const uint8_t white = pal.shade("paper", 7), dark = pal.shade("ink", 0);
    switch (icon) {
    case 1: case 2: case 3: case 4: case 5: {
        // Heart colours for icons 1 to 5 in order, indexed by icon - 1.
        static const char* const RAMPS[] = {"go", "go", "fire", "fire", "alert"};
        static const int SHADES[] = {4, 6, 1, 4, 4};
        heart(p, pal.shade(RAMPS[icon - 1], SHADES[icon - 1]));
        if (icon == 5)
            p.line(8.6, 5.4, 7.2, 9.6, 0.9, white); // a crack
        break;
    }
    case 6:
        p.rect(7, 3.5, 2, 9, white);
        p.rect(3.5, 7, 9, 2, white);
        break;
    case 7:
        p.poly({{3.5, 8}, {8, 3.8}, {12.5, 8}}, white);
        p.rect(4.8, 7.8, 6.4, 4.6, white);
        p.rect(7.2, 9.6, 1.8, 2.8, pal.shade("overalls", 3));
        break;
    case 8:
        p.circle(6, 6.8, 1.1, dark);
        p.circle(10, 6.8, 1.1, dark);
        p.arc(8, 12.5, 3, 1.2 * PI, 1.8 * PI, 1.3, dark);
        break;
    case 9:
        p.circle(8, 8, 4.6, pal.shade("clothes_gold", 2));
        p.rect(7.2, 5, 1.6, 6, white);
        p.rect(5, 7.2, 6, 1.6, white);
        break;
    case 10:
        // Two sleepy letters
        for (const double k : {0.0, 1.0}) {
            // k 0 gives a Z at (4.5, 4.5), 3.5 wide with 1.4 strokes; k 1 gives a smaller one at
            // (9, 8), 2.5 wide with 1.1 strokes.
            const double x = 4.5 + 4.5 * k, y = 4.5 + 3.5 * k, w = 3.5 - 1.0 * k, width = 1.4 - 0.3 * k;
            p.line(x, y, x + w, y, width, white);
            p.line(x + w, y, x, y + w, width, white);
            p.line(x, y + w, x + w, y + w, width, white);
        }
        break;
    case 11:
        p.rect(5, 3.8, 3, 4.2, white);
        p.poly({{4.2, 8}, {12, 8}, {10.5, 10.5}, {8, 11}, {8.6, 12.6}, {5.8, 12.6}, {5.8, 10.6}}, white);
        break;
    case 12:
        p.poly({{4.8, 4.2}, {11.2, 4.2}, {10.2, 12.2}, {5.8, 12.2}}, white);
        p.poly({{5.3, 7}, {10.7, 7}, {10.1, 11.6}, {5.9, 11.6}}, pal.shade("water", 3));
        break;
    case 13:
        p.circle(8, 8, 3.2, pal.shade("go", 1));
        for (int i = 0; i < 6; ++i) {
            const double a = i * PI / 3;
            p.line(8 + 3 * std::cos(a), 8 + 3 * std::sin(a), 8 + 4.8 * std::cos(a), 8 + 4.8 * std::sin(a), 1.1,
                   pal.shade("go", 1));
        }
        break;
    case 14: case 15: {
        // A syringe: barrel, plunger and needle.
        const uint8_t c = icon == 14 ? pal.shade("overalls", 3) : white;
        p.line(5.2, 10.8, 9.6, 6.4, 3.0, c);
        // Only the coloured syringe of icon 14 gets the water stripe inside its barrel.
        if (icon == 14)
            p.line(5.6, 10.4, 9.2, 6.8, 1.2, pal.shade("water", 4));
        p.line(3.6, 12.4, 5.2, 10.8, 1.0, c);
        p.line(2.6, 11.4, 4.6, 13.4, 1.2, c);
        p.line(9.6, 6.4, 12.8, 3.2, 0.8, c);
        break;
    }
    case 16:
        p.poly({{8, 3.5}, {12, 5}, {11.4, 9.5}, {8, 12.8}, {4.6, 9.5}, {4, 5}}, white);
        p.line(6, 8, 7.6, 9.8, 1.4, pal.shade("go", 3));
        p.line(7.6, 9.8, 10.3, 6.3, 1.4, pal.shade("go", 3));
        break;
    case 17:
        p.line(8, 4, 8, 10, 2.4, white);
        p.circle(8, 11.2, 2.2, white);
        p.circle(8, 11.2, 1.3, pal.shade("alert", 4));
        p.line(8, 7, 8, 10.5, 1, pal.shade("alert", 4));
        break;
    case 18:
        for (int i = 0; i < 3; ++i) {
            // Three strokes through the centre, 60 degrees apart and starting from vertical, make
            // six arms.
            const double a = i * PI / 3 + PI / 2;
            p.line(8 + 4.5 * std::cos(a), 8 + 4.5 * std::sin(a), 8 - 4.5 * std::cos(a), 8 - 4.5 * std::sin(a), 1.3, white);
        }
        break;
    case 19:
        p.circle(8, 8, 4.2, pal.shade("clothes_gold", 5));
        p.circle(8, 8, 2.6, pal.shade("clothes_gold", 2));
        p.line(4, 12, 12, 4, 1.5, white);
        break;
    case 20: case 21:
        p.circle(7, 7, 3.4, white);
        // Icon 21 differs only in its lens colour and the tick drawn inside it.
        p.circle(7, 7, 2.1, icon == 20 ? pal.shade("overalls", 3) : pal.shade("go", 3));
        p.line(9.4, 9.4, 12.3, 12.3, 2, white);
        if (icon == 21) {
            p.line(5.8, 7, 6.8, 8, 0.9, white);
            p.line(6.8, 8, 8.3, 5.9, 0.9, white);
        }
        break;
    case 22:
        p.line(5, 5, 11, 11, 2.2, white);
        p.line(11, 5, 5, 11, 2.2, white);
        break;
    case 23:
        check_mark(p, white);
        break;
    case 24:
        question_mark(p, dark);
        break;
    case 25:
        p.poly({{5, 3.8}, {11, 3.8}, {8, 8}}, white);
        p.poly({{8, 8}, {11, 12.2}, {5, 12.2}}, white);
        p.poly({{6.6, 11.2}, {9.4, 11.2}, {8, 9.4}}, pal.shade("clothes_gold", 4));
        break;
    case 26:
        for (int i = 0; i < 3; ++i)
            p.circle(4.8 + 3.2 * i, 8, 1.3, dark);
        break;
    case 27:
        question_mark(p, white);
        break;
    case 28:
        p.line(5, 11, 9.5, 6.5, 2, white);
        p.circle(10.6, 5.4, 2.6, white);
        p.circle(11.6, 4.4, 1.2, pal.shade("fire", 4));
        break;
    // Other numbers draw no sign, leaving the bare badge.
    default:
        break;
    }
}

} // namespace

int status_icon_animation(int icon)
{
    // Returns 0 for numbers outside 1 to STATUS_ICON_COUNT - 1, so those never index the table.
    return icon > 0 && icon < STATUS_ICON_COUNT ? ::STATUS_ICONS[icon].animation : 0;
}

IndexedImage status_icon_image(int icon, const GamePalette& palette, int tile_width, bool bright)
{
    // The picture is 16 or 9 pixels; Pen's scale is size / 16, so the same unit shapes serve both
    // sizes.
    const int size = tile_width >= 64 ? 16 : 9;
    IndexedImage image(size, size, TRANSPARENT);
    Pen p{image, size / 16.0};
    const IconLook look = icon_look(icon);
    const int count = palette.ramp_size(look.badge);
    // The shade index comes from the tone: tone 0.55 on an eight-shade ramp gives lround(3.85) =
    // 4, and the bright look takes the next shade.
    const int shade = static_cast<int>(std::lround(look.tone * (count - 1)));
    // Each shape is drawn over the last, so the full-size ink disc remains only as a rim around
    // the smaller badge disc.
    p.circle(8, 8, 8.0, palette.shade("ink", 0));
    p.circle(8, 8, size >= 16 ? 6.6 : 5.8, palette.shade(look.badge, shade + (bright ? 1 : 0)));
    // A light catches the upper left of the badge.
    p.arc(8, 8, 5.6, 1.1 * PI, 1.45 * PI, 1.0, palette.shade(look.badge, std::min(count - 1, shade + 2)));
    // The sign goes last so it lies over both the badge and the highlight.
    pictogram(p, icon, palette);
    return image;
}

void add_status_icon_animations(WorldArt& art)
{
    for (int icon = 1; icon < STATUS_ICON_COUNT; ++icon) {
        const int row = status_icon_animation(icon);
        // Row 0 means no animation. A row that already has a start is left alone, so icons that
        // share a row keep the cycle built for the first of them.
        if (row == 0 || art.has_start(row))
            continue;
        std::vector<WorldFrame> frames;
        for (const bool bright : {false, true}) {
            // Separate keys keep the plain and bright pictures apart. The callback renders for
            // whatever palette and tile width it is given, anchored at the top centre.
            const std::string key = "icon/" + std::to_string(icon) + (bright ? "/bright" : "");
            const int picture = art.picture(key, [icon, bright](const GamePalette& palette, int tile_width) {
                Rendering r;
                r.image = status_icon_image(icon, palette, tile_width, bright);
                r.origin_x = r.image.width / 2;
                r.origin_y = 0;
                return r;
            });
            // Six frames of one look followed by six of the other make a twelve-frame pulse.
            for (int i = 0; i < PULSE; ++i)
                frames.push_back({{{picture, {}, 0, 0, 0}}, 0});
        }
        art.set_start(row, art.add_cycle(frames));
    }
}

} // namespace datakit
