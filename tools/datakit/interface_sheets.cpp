#include "tools/datakit/interface_sheets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/datakit/canvas.h"
#include "tools/datakit/sprite_runs.h"
#include "tools/datakit/staff_window_art.h"
#include "tools/datakit/window_art.h"

namespace datakit {

namespace {

// Drawing of a piece in units of the large screen, scaled for the small.
struct Piece {
    IndexedImage image;
    const GamePalette& p;
    double s; // 1 at 640 x 480, 0.5 at 320 x 200
    int S(double v) const { return static_cast<int>(std::lround(v * s)); }
    void rect(double x, double y, double w, double h, uint8_t c) { fill_rect(image, S(x), S(y), std::max(1, S(w)), std::max(1, S(h)), c); }
    void disc(double cx, double cy, double r, uint8_t c) { fill_ellipse(image, S(cx), S(cy), std::max(1, S(r)), std::max(1, S(r)), c); }
    void line(double x1, double y1, double x2, double y2, uint8_t c) { draw_line(image, S(x1), S(y1), S(x2), S(y2), c); }
    void poly(std::vector<std::pair<double, double>> pts, uint8_t c)
    {
        std::vector<Point> q;
        for (const auto& [x, y] : pts)
            q.push_back({S(x), S(y)});
        fill_polygon(image, q, c);
    }
    uint8_t panel(int shade) const { return p.shade("panel", shade); }
    uint8_t ink() const { return p.shade("ink", 0); }
    uint8_t white() const { return p.shade("paper", 7); }
};

Piece piece(const GamePalette& p, int w, int h, double s)
{
    return Piece{IndexedImage(std::max(1, static_cast<int>(std::lround(w * s))), std::max(1, static_cast<int>(std::lround(h * s))),
                              TRANSPARENT),
                 p, s};
}

// A button: the panel's bevel, pressed or not, with a picture drawn in a
// 32-unit square at its centre.
using Glyph = std::function<void(Piece&, double cx, double cy, bool pressed)>;

// The encoding a sheet's sprites are written in: the sheets the program
// draws whole and in place with the fast drawer (control panel, menus,
// watch, windows) take fill runs, the others plain runs.
enum class Runs { plain, fill };

SheetSprite encode(const IndexedImage& image, Runs runs)
{
    return runs == Runs::fill ? fill_run_sprite(image, TRANSPARENT) : plain_run_sprite(image, TRANSPARENT);
}

SheetSprite button(const GamePalette& p, int w, int h, double s, bool pressed, const Glyph& glyph,
                   Runs runs = Runs::plain)
{
    Piece b = piece(p, w, h, s);
    bevel_panel(b.image, 0, 0, b.image.width, b.image.height, b.panel(pressed ? 10 : 12), b.panel(pressed ? 5 : 17),
                b.panel(pressed ? 17 : 5), false, b.ink());
    if (glyph)
        glyph(b, w / 2.0 + (pressed ? 1 : 0), h / 2.0 + (pressed ? 1 : 0), pressed);
    return encode(b.image, runs);
}

// ---- glyphs, about a centre, in units of the large screen

void person_glyph(Piece& g, double cx, double cy, uint8_t c)
{
    g.disc(cx, cy - 7, 4, c);
    g.poly({{cx - 8, cy + 10}, {cx - 6, cy - 1}, {cx + 6, cy - 1}, {cx + 8, cy + 10}}, c);
}

const Glyph GLYPHS[] = {
    // bank: columns under a roof
    [](Piece& g, double cx, double cy, bool) {
        const uint8_t c = g.p.shade("clothes_gold", 4);
        g.poly({{cx - 12, cy - 4}, {cx, cy - 12}, {cx + 12, cy - 4}}, c);
        for (int i = 0; i < 4; ++i)
            g.rect(cx - 10 + 6 * i, cy - 3, 3, 11, c);
        g.rect(cx - 12, cy + 8, 24, 3, c);
    },
    // build a room: a diamond outline
    [](Piece& g, double cx, double cy, bool) {
        const uint8_t c = g.white();
        g.line(cx - 12, cy, cx, cy - 6, c);
        g.line(cx, cy - 6, cx + 12, cy, c);
        g.line(cx + 12, cy, cx, cy + 6, c);
        g.line(cx, cy + 6, cx - 12, cy, c);
        g.rect(cx - 12, cy - 10, 2, 10, c);
        g.rect(cx - 1, cy - 16, 2, 10, c);
    },
    // furnish: a chair
    [](Piece& g, double cx, double cy, bool) {
        const uint8_t c = g.p.shade("wood", 8);
        g.rect(cx - 6, cy - 12, 3, 22, c);
        g.rect(cx - 6, cy, 12, 3, c);
        g.rect(cx + 4, cy, 3, 10, c);
    },
    // edit a room: a spanner
    [](Piece& g, double cx, double cy, bool) {
        const uint8_t c = g.p.shade("metal", 6);
        g.poly({{cx - 9, cy + 11}, {cx - 11, cy + 9}, {cx + 5, cy - 7}, {cx + 7, cy - 5}}, c);
        g.disc(cx + 7, cy - 7, 5, c);
        g.disc(cx + 9, cy - 9, 2, g.panel(12));
    },
    // hire staff: a person
    [](Piece& g, double cx, double cy, bool) { person_glyph(g, cx, cy, g.p.shade("coat", 9)); },
    // staff management: two people
    [](Piece& g, double cx, double cy, bool) {
        person_glyph(g, cx - 4, cy, g.p.shade("nurse", 5));
        person_glyph(g, cx + 4, cy + 2, g.p.shade("coat", 9));
    },
    // town map: a folded map
    [](Piece& g, double cx, double cy, bool) {
        g.poly({{cx - 11, cy - 8}, {cx - 4, cy - 10}, {cx + 4, cy - 8}, {cx + 11, cy - 10}, {cx + 11, cy + 8},
                {cx + 4, cy + 10}, {cx - 4, cy + 8}, {cx - 11, cy + 10}},
               g.p.shade("plant", 5));
        g.line(cx - 4, cy - 10, cx - 4, cy + 8, g.p.shade("plant", 2));
        g.line(cx + 4, cy - 8, cx + 4, cy + 10, g.p.shade("plant", 2));
    },
    // casebook: a book
    [](Piece& g, double cx, double cy, bool) {
        g.rect(cx - 9, cy - 11, 18, 22, g.p.shade("clothes_red", 4));
        g.rect(cx - 6, cy - 9, 13, 18, g.white());
        g.rect(cx - 2, cy - 6, 4, 12, g.p.shade("alert", 4));
        g.rect(cx - 6, cy - 2, 12, 4, g.p.shade("alert", 4));
    },
    // research: a flask
    [](Piece& g, double cx, double cy, bool) {
        g.rect(cx - 3, cy - 12, 6, 8, g.white());
        g.poly({{cx - 3, cy - 5}, {cx + 3, cy - 5}, {cx + 10, cy + 10}, {cx - 10, cy + 10}}, g.white());
        g.poly({{cx - 6, cy + 2}, {cx + 6, cy + 2}, {cx + 9, cy + 9}, {cx - 9, cy + 9}}, g.p.shade("go", 5));
    },
    // status: bars
    [](Piece& g, double cx, double cy, bool) {
        const int heights[] = {8, 14, 10, 18};
        for (int i = 0; i < 4; ++i)
            g.rect(cx - 10 + 5.5 * i, cy + 9 - heights[i], 4, heights[i], g.p.shade(i % 2 ? "fire" : "go", 4));
    },
    // graphs: a rising line
    [](Piece& g, double cx, double cy, bool) {
        g.rect(cx - 11, cy - 10, 2, 21, g.white());
        g.rect(cx - 11, cy + 9, 22, 2, g.white());
        g.line(cx - 8, cy + 5, cx - 2, cy - 1, g.p.shade("alert", 5));
        g.line(cx - 2, cy - 1, cx + 3, cy + 2, g.p.shade("alert", 5));
        g.line(cx + 3, cy + 2, cx + 10, cy - 8, g.p.shade("alert", 5));
    },
    // policy: a page of lines
    [](Piece& g, double cx, double cy, bool) {
        g.rect(cx - 8, cy - 11, 16, 22, g.white());
        for (int i = 0; i < 5; ++i)
            g.rect(cx - 5, cy - 7 + 4 * i, 10, 1.5, g.p.shade("ink", 3));
    },
};

enum GlyphName { BANK, BUILD, FURNISH, EDIT, HIRE, STAFF, TOWN, CASEBOOK, RESEARCH, STATUS, GRAPHS, POLICY };

// ---- the advisor's speech bubble

// A rounded plate `inset` pixels inside the box (x, y, w, h) with corners
// of radius r.
void rounded_plate(IndexedImage& image, int x, int y, int w, int h, int r, int inset, uint8_t colour)
{
    x += inset;
    y += inset;
    w -= 2 * inset;
    h -= 2 * inset;
    r = std::max(1, r - inset);
    fill_rect(image, x + r, y, w - 2 * r, h, colour);
    fill_rect(image, x, y + r, w, h - 2 * r, colour);
    for (const int cx : {x + r, x + w - 1 - r})
        for (const int cy : {y + r, y + h - 1 - r})
            fill_ellipse(image, cx, cy, r, r, colour);
}

// The bubble drawn whole at its narrowest (one middle tile) and cut into
// its three pieces: the left end (37), the middle tile the program repeats
// to the text's width (38) and the right end with its tail toward the
// figure (39). The corners lie in the ends, so every column of the middle
// tile is the same. At 640 x 480 the bubble's dark text reads on paper;
// the small screen's light text with its shadow on the panel's middle
// shade.
void bubble_pieces(std::vector<SheetSprite>& sprites, const GamePalette& p, bool large)
{
    const int h = large ? 72 : 40; // three lines of the bubble's font and the outline
    const int tile = large ? 16 : 8;
    const int left = large ? 12 : 6;
    const int body = large ? 16 : 8; // the right end's plate, before the tail
    const int tail = large ? 12 : 6;
    const int r = large ? 10 : 5;
    const int plate = left + tile + body;
    const uint8_t edge = p.shade("ink", 0);
    const uint8_t fill = large ? p.shade("paper", 7) : p.shade("panel", 7);
    const uint8_t shadow = large ? p.shade("paper", 4) : p.shade("panel", 5);
    const uint8_t light = large ? p.shade("grey", 13) : p.shade("panel", 10);
    IndexedImage whole(plate + tail, h, TRANSPARENT);
    // The tail first, so the plate's outline closes over its root.
    const int ty = h * 3 / 10;
    const std::vector<Point> spike = {{plate - r, ty}, {plate + tail - 1, ty - h / 8}, {plate - r, ty + h / 4}};
    fill_polygon(whole, spike, edge);
    rounded_plate(whole, 0, 0, plate, h, r, 0, edge);
    // The shadow along the bottom and the light along the top inside the
    // outline, then the face.
    rounded_plate(whole, 0, 0, plate, h, r, 1, shadow);
    rounded_plate(whole, 0, 0, plate, h - 2, r, 1, light);
    rounded_plate(whole, 0, 1, plate, h - 3, r, 1, fill);
    const std::vector<Point> inner = {
        {plate - r - 1, ty + 2}, {plate + tail - 4, ty - h / 8 + 2}, {plate - r - 1, ty + h / 4 - 3}};
    fill_polygon(whole, inner, fill);
    const auto cut = [&](int x, int w) {
        IndexedImage part(w, h, TRANSPARENT);
        for (int yy = 0; yy < h; ++yy)
            for (int xx = 0; xx < w; ++xx)
                part.at(xx, yy) = whole.at(x + xx, yy);
        return encode(part, Runs::fill);
    };
    sprites[37] = cut(0, left);
    sprites[38] = cut(left, tile);
    sprites[39] = cut(left + tile, body + tail);
}

// ---- the control panel

void panel_sheet(const DataSet& set, const std::string& stem, int screen_width)
{
    const GamePalette& p = set.palette;
    const double s = screen_width / 640.0;
    // The panel is 48 rows tall at 640 x 480 and 25 at 320 x 200 (the
    // layouts' panel tops, 432 and 175).
    const int h = screen_width >= 640 ? 48 : 50;
    std::vector<SheetSprite> sprites(61);
    const auto put = [&](int n, int w, bool pressed, const Glyph& g) {
        sprites[static_cast<size_t>(n)] = button(p, w, h, s, pressed, g, Runs::fill);
    };
    // The bank button; beside it the money box, the date box and the
    // reputation scale, at the places of the layout's panel_money,
    // panel_date and panel_reputation rectangles (sprite 3 starts at x 50).
    put(1, 50, false, GLYPHS[BANK]);
    put(2, 50, true, GLYPHS[BANK]);
    put(3, 180, false, [](Piece& g, double, double, bool) {
        const auto box = [&](double x, double w) {
            g.rect(x, 5, w, 18, g.ink());
            g.rect(x + 1, 6, w - 2, 16, g.p.shade("paper", 6));
            g.rect(x + 1, 6, w - 2, 1, g.p.shade("paper", 4));
        };
        box(6, 86);
        box(96, 78);
        // The scale: bad (red) to good (green) in five steps, framed.
        g.rect(7, 29, 166, 13, g.ink());
        static const char* const RAMPS[] = {"alert", "fire", "clothes_gold", "plant", "go"};
        for (int i = 0; i < 5; ++i)
            g.rect(8 + 32.8 * i, 30, 32.8, 11, g.p.shade(RAMPS[i], 4));
        for (int i = 1; i < 5; ++i)
            g.rect(8 + 32.8 * i, 30, 1, 11, g.ink());
    });
    const int buttons[][2] = {{4, BUILD}, {6, FURNISH}, {8, EDIT}, {10, HIRE}};
    for (const auto& [n, glyph] : buttons) {
        put(n, 50, false, GLYPHS[glyph]);
        put(n + 1, 50, true, GLYPHS[glyph]);
    }
    const int screens[][2] = {{15, STAFF}, {17, TOWN}, {19, CASEBOOK}, {21, RESEARCH}, {23, STATUS}, {25, GRAPHS}, {27, POLICY}};
    for (const auto& [n, glyph] : screens) {
        put(n, 30, false, GLYPHS[glyph]);
        put(n + 1, 30, true, GLYPHS[glyph]);
    }
    // The message strip's ends and background, and its blind. The strip
    // rises a ledge above the panel's top (the layout's panel_calls
    // rectangle lies on it): the call icons rest there, where the pointer
    // that comes down onto them is still above the panel and the strip
    // stays, and the information text keeps below it. The blind runs along
    // the ledge, behind the icons.
    const int ledge = 24;
    const auto strip = [&](int n, int w, bool blind) {
        Piece g = piece(p, w, blind ? ledge : h + ledge, s);
        const int top = g.S(ledge);
        fill_rect(g.image, 0, 0, g.image.width, g.image.height, blind ? g.panel(9) : g.panel(15));
        if (!blind)
            fill_rect(g.image, 0, 0, g.image.width, top, g.panel(12));
        fill_rect(g.image, 0, 0, g.image.width, 1, g.ink());
        fill_rect(g.image, 0, g.image.height - 1, g.image.width, 1, g.ink());
        if (!blind)
            fill_rect(g.image, 0, top - 1, g.image.width, 1, g.ink());
        if (blind)
            for (int y = 3; y < g.image.height - 1; y += std::max(2, g.S(6)))
                fill_rect(g.image, 0, y, g.image.width, 1, g.panel(14));
        sprites[static_cast<size_t>(n)] = encode(g.image, Runs::fill);
    };
    strip(12, 6, false);
    strip(13, 8, false);
    strip(14, 4, false);
    strip(40, 6, true);
    strip(41, 8, true);
    strip(42, 4, true);
    // The reputation marker.
    {
        Piece g = piece(p, 7, 10, s);
        g.poly({{0, 0}, {7, 0}, {3.5, 10}}, g.white());
        sprites[36] = encode(g.image, Runs::fill);
    }
    // Call icons: a badge in the colours of its call and a sign that says
    // what the call is about; each sprite and the one after it share a sign.
    static const char* const CALLS[] = {"alert", "go", "fire", "overalls", "violet", "clothes_gold", "nurse", "metal",
                                        "clothes_red", "suit", "water", "carpet", "grey", "sky"};
    const std::function<void(Piece&)> SIGNS[] = {
        // 43: an emergency: an exclamation mark
        [](Piece& g) {
            g.rect(8.5, 3.5, 3, 9, g.white());
            g.rect(8.5, 14, 3, 3, g.white());
        },
        // 45: an epidemic: a germ with its spikes
        [](Piece& g) {
            const uint8_t c = g.p.shade("go", 6);
            for (int i = 0; i < 8; ++i) {
                const double a = i * 3.14159265 / 4;
                g.line(10 + 4 * std::cos(a), 10 + 4 * std::sin(a), 10 + 7.5 * std::cos(a), 10 + 7.5 * std::sin(a), c);
            }
            g.disc(10, 10, 4.5, c);
            g.disc(8.5, 9, 1.2, g.ink());
            g.disc(11.5, 11.5, 1, g.ink());
        },
        // 47: a pay claim: a coin with its dollar sign
        [](Piece& g) {
            g.disc(10, 10, 7, g.p.shade("clothes_gold", 5));
            g.rect(9.5, 4.5, 1, 11, g.ink());
            g.rect(7, 6.5, 6, 1.5, g.ink());
            g.rect(7, 9.5, 6, 1.5, g.ink());
            g.rect(7, 12.5, 6, 1.5, g.ink());
        },
        // 49: a visitor's invitation: a star
        [](Piece& g) {
            std::vector<std::pair<double, double>> star;
            for (int i = 0; i < 10; ++i) {
                const double a = -3.14159265 / 2 + i * 3.14159265 / 5;
                const double r = i % 2 ? 3.2 : 8;
                star.push_back({10 + r * std::cos(a), 10.5 + r * std::sin(a)});
            }
            g.poly(star, g.p.shade("clothes_gold", 7));
        },
        // 51: a patient waiting for a decision: a question mark
        [](Piece& g) {
            const uint8_t c = g.white();
            g.rect(6, 4, 8, 2.5, c);
            g.rect(12, 4, 2.5, 6, c);
            g.rect(9, 8.5, 5, 2.5, c);
            g.rect(9, 8.5, 2.5, 4, c);
            g.rect(9, 14.5, 2.5, 2.5, c);
        },
        // 53: a new disease: a bottle of medicine
        [](Piece& g) {
            g.rect(8, 3, 4, 3, g.p.shade("wood", 6));
            g.rect(6, 6, 8, 11, g.white());
            g.rect(7, 10, 6, 6, g.p.shade("alert", 5));
        },
        // 55: a verdict: a tick
        [](Piece& g) {
            const uint8_t c = g.white();
            g.poly({{4, 10}, {7, 8}, {9, 12}, {15, 4}, {17, 6}, {9, 16}}, c);
        },
    };
    for (int n = 43; n <= 56; ++n) {
        Piece g = piece(p, 20, 20, s);
        const char* ramp = CALLS[n - 43];
        bevel_panel(g.image, 0, 0, g.image.width, g.image.height, p.along(ramp, 0.55), p.along(ramp, 0.85),
                    p.along(ramp, 0.2), false, g.ink());
        SIGNS[(n - 43) / 2](g);
        sprites[static_cast<size_t>(n)] = encode(g.image, Runs::fill);
    }
    bubble_pieces(sprites, p, screen_width >= 640);
    // The rest: small plain plates, so every number names a sprite.
    for (size_t n = 0; n < sprites.size(); ++n)
        if (sprites[n].width == 0 && n != 0)
            sprites[n] = button(p, 16, 16, s, false, {}, Runs::fill);
    set.write_sheet(stem, sprites);
}

// ---- the rat level's panel (640 x 480 only): the counter of rats shot
// with the lamps of the gun's power, four gauge plates and the dial of the
// special shots left

void rat_panel_sheet(const DataSet& set, const std::string& stem)
{
    const GamePalette& p = set.palette;
    const int h = 48;
    std::vector<SheetSprite> sprites(28);
    const auto plate = [&](int w, bool lit) {
        Piece g = piece(p, w, h, 1.0);
        bevel_panel(g.image, 0, 0, g.image.width, g.image.height, g.panel(lit ? 14 : 12), g.panel(17), g.panel(5),
                    false, g.ink());
        return g;
    };
    // 10: the counter (the program writes the count at x 93, y 14 of it)
    // beside a rat, and the four lamp sockets at x 27, 41, 55 and 69.
    {
        Piece g = plate(200, false);
        const uint8_t fur = p.shade("grey", 5);
        g.disc(14, 16, 7, fur);
        g.disc(21, 12, 4, fur);
        g.disc(23, 9, 2, p.shade("skin_pale", 5));
        g.disc(23, 12, 1, g.ink());
        g.line(7, 18, 3, 24, p.shade("skin_pale", 4));
        g.rect(86, 10, 86, 22, g.ink());
        g.rect(87, 11, 84, 20, p.shade("paper", 6));
        for (const int x : {27, 41, 55, 69}) {
            g.disc(x + 6, 36, 6, g.ink());
            g.disc(x + 6, 36, 5, p.shade("grey", 3));
        }
        sprites[10] = encode(g.image, Runs::fill);
    }
    // 11-14: gauge plates, each with its lit look (16, 18, 20, 22).
    for (int i = 0; i < 4; ++i) {
        for (const bool lit : {false, true}) {
            Piece g = plate(90, lit);
            const uint8_t bar = lit ? p.shade("go", 6) : p.shade("grey", 4);
            g.rect(10, 18, 70, 12, g.ink());
            g.rect(11, 19, 68, 10, bar);
            sprites[static_cast<size_t>(lit ? 16 + 2 * i : 11 + i)] = encode(g.image, Runs::fill);
        }
    }
    // 15: the right end, where the dial stands.
    {
        Piece g = plate(80, false);
        g.disc(18, 24, 18, g.ink());
        sprites[15] = encode(g.image, Runs::fill);
    }
    // 23: a lit lamp.
    {
        Piece g = piece(p, 12, 12, 1.0);
        g.disc(6, 6, 5, p.shade("fire", 1));
        g.disc(5, 5, 2, p.shade("fire", 0));
        sprites[23] = encode(g.image, Runs::fill);
    }
    // 24-27: the dial, its needle further round for more shots left.
    for (int k = 0; k < 4; ++k) {
        Piece g = piece(p, 36, 36, 1.0);
        g.disc(18, 18, 17, p.shade("paper", 6));
        const double a = 3.14159265 * (0.75 + 0.5 * k);
        g.line(18, 18, 18 + 13 * std::cos(a), 18 + 13 * std::sin(a), p.shade("alert", 5));
        g.disc(18, 18, 2, g.ink());
        sprites[static_cast<size_t>(24 + k)] = encode(g.image, Runs::fill);
    }
    for (size_t n = 1; n < sprites.size(); ++n)
        if (sprites[n].width == 0)
            sprites[n] = button(p, 16, 16, 1.0, false, {}, Runs::fill);
    set.write_sheet(stem, sprites);
}

// ---- the menus' sheet: the information box's frame and close button

void menu_sheet(const DataSet& set, const std::string& stem, double s)
{
    const GamePalette& p = set.palette;
    std::vector<SheetSprite> sprites(31);
    const int t = 8; // frame thickness
    const auto frame_piece = [&](int n, int w, int h, bool top, bool left, bool bottom, bool right) {
        Piece g = piece(p, w, h, s);
        fill_rect(g.image, 0, 0, g.image.width, g.image.height, g.panel(12));
        const int iw = g.image.width, hh = g.image.height;
        if (top) {
            fill_rect(g.image, 0, 1, iw, 1, g.panel(17));
            fill_rect(g.image, 0, 0, iw, 1, g.ink());
        }
        if (left) {
            fill_rect(g.image, 1, 1, 1, hh - 1, g.panel(17));
            fill_rect(g.image, 0, 0, 1, hh, g.ink());
        }
        if (bottom) {
            fill_rect(g.image, 0, hh - 2, iw, 1, g.panel(5));
            fill_rect(g.image, 0, hh - 1, iw, 1, g.ink());
        }
        if (right) {
            fill_rect(g.image, iw - 2, 0, 1, hh - 1, g.panel(5));
            fill_rect(g.image, iw - 1, 0, 1, hh, g.ink());
        }
        sprites[static_cast<size_t>(n)] = encode(g.image, Runs::fill);
    };
    // The menu bar and the drop-down lists (1 to 9: corners 1, 3, 7, 9,
    // edges 2, 8, 4, 6, the centre 5): thin bevelled edges round a flat
    // fill, so that a row of 1 2 3, 4 5 6 and 7 8 9 tiles into the bar.
    const int e = 4;  // the edges' thickness
    const int m = 12; // the middle row's height
    frame_piece(1, e, e, true, true, false, false);
    frame_piece(2, 16, e, true, false, false, false);
    frame_piece(3, e, e, true, false, false, true);
    frame_piece(4, e, m, false, true, false, false);
    frame_piece(5, 16, m, false, false, false, false);
    frame_piece(6, e, m, false, false, false, true);
    frame_piece(7, e, e, false, true, true, false);
    frame_piece(8, 16, e, false, false, true, false);
    frame_piece(9, e, e, false, false, true, true);
    // The tick of a chosen item (10): a green check with a dark edge.
    {
        Piece g = piece(p, 12, 12, s);
        g.line(1, 6, 4, 10, g.ink());
        g.line(4, 10, 11, 1, g.ink());
        g.line(2, 6, 4, 9, p.shade("plant", 5));
        g.line(4, 9, 10, 1, p.shade("plant", 5));
        g.line(2, 5, 4, 8, p.shade("plant", 6));
        g.line(4, 8, 10, 0, p.shade("plant", 6));
        sprites[10] = encode(g.image, Runs::fill);
    }
    frame_piece(11, t, t, true, true, false, false);
    frame_piece(12, 16, t, true, false, false, false);
    frame_piece(13, t, t, true, false, false, true);
    frame_piece(14, t, 16, false, false, false, true);
    frame_piece(15, t, t, false, false, true, true);
    frame_piece(16, 16, t, false, false, true, false);
    frame_piece(17, t, t, false, true, true, false);
    frame_piece(18, t, 16, false, true, false, false);
    // The close button: a cross on a red plate (19); lit while the pointer
    // is over it (20), a lighter plate pressed in, the cross a pixel down
    // and right.
    for (const bool lit : {false, true}) {
        Piece g = piece(p, 14, 14, s);
        bevel_panel(g.image, 0, 0, g.image.width, g.image.height, p.shade("alert", lit ? 6 : 4),
                    p.shade("alert", lit ? 1 : 6), p.shade("alert", lit ? 7 : 1), lit, g.ink());
        const double d = lit ? 1 : 0;
        g.line(4 + d, 4 + d, 10 + d, 10 + d, g.white());
        g.line(10 + d, 4 + d, 4 + d, 10 + d, g.white());
        sprites[lit ? 20 : 19] = encode(g.image, Runs::fill);
    }
    for (size_t n = 1; n < sprites.size(); ++n)
        if (sprites[n].width == 0)
            sprites[n] = button(p, 16, 16, s, n % 2 == 0, {}, Runs::fill);
    set.write_sheet(stem, sprites);
}

// ---- the alarm clock: eighths of the dial, the clock and its highlight

void watch_sheet(const DataSet& set, const std::string& stem, double s)
{
    const GamePalette& p = set.palette;
    constexpr double PI = 3.14159265358979323846;
    std::vector<SheetSprite> sprites(17);
    // The clock (13), lit under the pointer (14), pressed (16: its bells
    // down on the dial and the face in shadow).
    const auto clock = [&](bool lit, bool pressed = false) {
        Piece g = piece(p, 40, 44, s);
        const double bells = pressed ? 9 : 6;
        g.disc(8, bells, 6, p.shade("fire", lit ? 2 : 4));
        g.disc(32, bells, 6, p.shade("fire", lit ? 2 : 4));
        g.disc(20, 24, 18, g.ink());
        g.disc(20, 24, 16, p.shade("paper", pressed ? 4 : lit ? 7 : 6));
        for (int i = 0; i < 12; ++i) {
            const double a = i * PI / 6;
            g.rect(20 + 13 * std::sin(a) - 0.5, 24 - 13 * std::cos(a) - 0.5, 1.5, 1.5, g.ink());
        }
        return encode(g.image, Runs::fill);
    };
    sprites[13] = clock(false);
    sprites[14] = clock(true);
    sprites[16] = clock(true, true);
    // The time left, as a red wedge of the dial growing by eighths.
    for (int k = 0; k <= 12; ++k) {
        if (k == 1)
            continue;
        Piece g = piece(p, 40, 44, s);
        const double part = k == 0 ? 1.0 : (13 - k) / 11.0;
        std::vector<std::pair<double, double>> pts = {{20, 24}};
        for (int i = 0; i <= 24; ++i) {
            const double a = part * 2 * PI * i / 24;
            pts.push_back({20 + 14 * std::sin(a), 24 - 14 * std::cos(a)});
        }
        g.poly(pts, p.shade("alert", 4));
        g.line(20, 24, 20, 12, g.ink());
        sprites[static_cast<size_t>(k)] = encode(g.image, Runs::fill);
    }
    // The ring round the dial while much time is left (1), and the
    // cover-up's icon beside the clock (15): a folded sheet with a finger
    // to the lips.
    {
        Piece g = piece(p, 40, 44, s);
        g.disc(20, 24, 20, p.shade("go", 4));
        g.disc(20, 24, 18, TRANSPARENT);
        sprites[1] = encode(g.image, Runs::fill);
    }
    {
        Piece g = piece(p, 30, 30, s);
        bevel_panel(g.image, 0, 0, g.image.width, g.image.height, p.shade("violet", 4), p.shade("violet", 6),
                    p.shade("violet", 1), false, g.ink());
        g.rect(7, 6, 16, 18, g.white());
        g.line(10, 11, 20, 11, g.ink());
        g.line(10, 15, 20, 15, g.ink());
        g.line(10, 19, 16, 19, g.ink());
        sprites[15] = encode(g.image, Runs::fill);
    }
    for (size_t n = 1; n < sprites.size(); ++n)
        if (sprites[n].width == 0)
            sprites[n] = button(p, 16, 16, s, false, {}, Runs::fill);
    set.write_sheet(stem, sprites);
}

// ---- the floating sums: a plate and the digits

// Digits of 3 x 5 cells (320 x 200) and 4 x 7 (640 x 480, where the view
// writes a charge of four digits a pixel apart in a field 19 pixels wide).
const char* const DIGITS_SMALL[10] = {
    "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
    "111100111001111", "111100111101111", "111001010010010", "111101111101111", "111101111001111",
};
const char* const DIGITS_LARGE[10] = {
    "0110100110011001100110010110", "0010011000100010001000100111", "0110100100010010010010001111",
    "1110000100010110000100011110", "0010011010101010111100100010", "1111100010001110000100011110",
    "0110100010001110100110010110", "1111000100010010001001000100", "0110100110010110100110010110",
    "0110100110010111000100010110",
};

void money_sheet(const DataSet& set, const std::string& stem, double s)
{
    const GamePalette& p = set.palette;
    std::vector<SheetSprite> sprites(12);
    {
        Piece g = piece(p, 42, 17, s);
        bevel_panel(g.image, 0, 0, g.image.width, g.image.height, p.shade("go", 2), p.shade("go", 5), p.shade("go", 0),
                    false, g.ink());
        g.disc(6, 8.5, 4, p.shade("clothes_gold", 4));
        g.rect(5.5, 6, 1, 5, p.shade("clothes_gold", 1));
        sprites[1] = plain_run_sprite(g.image, TRANSPARENT);
    }
    const bool large = s >= 1;
    const int w = large ? 4 : 3, h = large ? 7 : 5;
    for (int d = 0; d < 10; ++d) {
        const char* cells = large ? DIGITS_LARGE[d] : DIGITS_SMALL[d];
        IndexedImage image(w, h, TRANSPARENT);
        for (int i = 0; i < w * h; ++i)
            if (cells[i] == '1')
                image.at(i % w, i / w) = p.shade("paper", 7);
        sprites[static_cast<size_t>(2 + d)] = plain_run_sprite(image, TRANSPARENT);
    }
    set.write_sheet(stem, sprites);
}

// ---- windows, in fill runs as the window system draws them: the
// confirmation box's drawn to its layout (window_art.h); for the windows
// still to come, sketches of plates, buttons pressed and not, ticks and
// arrows

// Sprites by number into a sheet: the numbers no sprite has stay empty.
std::vector<SheetSprite> numbered_sprites(const std::map<int, SheetSprite>& sprites)
{
    std::vector<SheetSprite> out(sprites.empty() ? 1 : static_cast<size_t>(sprites.rbegin()->first) + 1);
    for (const auto& [n, sprite] : sprites)
        out[static_cast<size_t>(n)] = sprite;
    return out;
}

std::vector<SheetSprite> window_bank(const GamePalette& p, double s, int kind)
{
    std::vector<SheetSprite> sprites;
    sprites.push_back({});
    // A background plate for the window, then buttons of a few sizes, each
    // followed by its pressed look, then ticks, crosses and arrows.
    {
        Piece g = piece(p, 240, 180, s);
        bevel_panel(g.image, 0, 0, g.image.width, g.image.height, g.panel(11), g.panel(17), g.panel(4), false, g.ink());
        bevel_panel(g.image, g.S(8), g.S(8), g.image.width - 2 * g.S(8), g.S(20), g.panel(6), g.panel(3), g.panel(14),
                    false, -1);
        sprites.push_back(encode(g.image, Runs::fill));
    }
    static const int SIZES[][2] = {{60, 24}, {40, 24}, {24, 24}, {96, 20}, {16, 16}};
    for (const auto& [w, h] : SIZES)
        for (const bool pressed : {false, true})
            sprites.push_back(button(p, w, h, s, pressed, {}, Runs::fill));
    const Glyph marks[] = {
        [](Piece& g, double cx, double cy, bool) {
            g.line(cx - 5, cy, cx - 1, cy + 4, g.p.shade("go", 6));
            g.line(cx - 1, cy + 4, cx + 6, cy - 5, g.p.shade("go", 6));
        },
        [](Piece& g, double cx, double cy, bool) {
            g.line(cx - 5, cy - 5, cx + 5, cy + 5, g.p.shade("alert", 5));
            g.line(cx + 5, cy - 5, cx - 5, cy + 5, g.p.shade("alert", 5));
        },
        [](Piece& g, double cx, double cy, bool) { g.poly({{cx - 6, cy}, {cx + 4, cy - 7}, {cx + 4, cy + 7}}, g.white()); },
        [](Piece& g, double cx, double cy, bool) { g.poly({{cx + 6, cy}, {cx - 4, cy - 7}, {cx - 4, cy + 7}}, g.white()); },
        [](Piece& g, double cx, double cy, bool) { g.poly({{cx, cy - 6}, {cx - 7, cy + 4}, {cx + 7, cy + 4}}, g.white()); },
        [](Piece& g, double cx, double cy, bool) { g.poly({{cx, cy + 6}, {cx - 7, cy - 4}, {cx + 7, cy - 4}}, g.white()); },
    };
    for (const Glyph& m : marks)
        for (const bool pressed : {false, true})
            sprites.push_back(button(p, 24, 24, s, pressed, m, Runs::fill));
    // A few glyph buttons of the panel's, so each bank is recognisable.
    for (int i = 0; i < 4; ++i)
        sprites.push_back(button(p, 32, 32, s, false, GLYPHS[(kind + i) % 12], Runs::fill));
    return sprites;
}

} // namespace

int panel_piece_width(int sprite, int screen_width)
{
    const double s = screen_width / 640.0;
    int w = 16;
    if (sprite == 1 || sprite == 2)
        w = 50;
    else if (sprite == 3)
        w = 180;
    else if (sprite >= 4 && sprite <= 11)
        w = 50;
    else if (sprite >= 15 && sprite <= 28)
        w = 30;
    else if (sprite == 12 || sprite == 40)
        w = 6;
    else if (sprite == 13 || sprite == 41)
        w = 8;
    else if (sprite == 14 || sprite == 42)
        w = 4;
    return std::max(1, static_cast<int>(std::lround(w * s)));
}

void write_interface_sheets(const DataSet& set)
{
    panel_sheet(set, "data/panel02v", 640);
    panel_sheet(set, "datam/panel02m", 320);
    rat_panel_sheet(set, "data/panel04v");
    menu_sheet(set, "data/pulldv", 1.0);
    menu_sheet(set, "datam/pulldm", 0.5);
    watch_sheet(set, "data/watch01v", 1.0);
    watch_sheet(set, "datam/watch01m", 0.5);
    money_sheet(set, "data/money01v", 1.0);
    money_sheet(set, "datam/money01m", 0.5);
    const WindowLayoutSource high = parse_window_layout(set.source_text("layout/windows-640x480.txt"));
    const WindowLayoutSource low = parse_window_layout(set.source_text("layout/windows-320x200.txt"));
    for (int kind = 0; kind <= 13; ++kind) {
        if (kind == 7 || kind == 8)
            continue; // these windows have no bank of their own
        char stem[32];
        std::snprintf(stem, sizeof stem, "qdata/req%02dv", kind);
        std::vector<SheetSprite> bank;
        if (kind == HIRE_WINDOW_KIND) {
            bank = hire_window_sprites(set.palette, high, true);
        } else if (kind <= 3 || kind == 6 || kind == 12 || kind == 13) {
            bank = numbered_sprites(thing_window_sprites(set.palette, high, kind));
        } else if (kind == 4) {
            bank = confirm_box_sprites(set.palette, high, true);
        } else if (kind == 5 || kind == 9 || kind == 10) {
            bank.resize(1);
            add_building_window_sprites(bank, set.palette, high, kind, true);
        } else {
            bank = window_bank(set.palette, 1.0, kind);
        }
        set.write_sheet(stem, bank);
    }
    // The one bank of every window at 320 x 200: the confirmation box's
    // part first, the sketches after it.
    std::vector<SheetSprite> shared = confirm_box_sprites(set.palette, low, false);
    const std::vector<SheetSprite> sketches = window_bank(set.palette, 0.5, 0);
    shared.insert(shared.end(), sketches.begin() + 1, sketches.end());
    // The staff windows' parts from their own first sprites on; every other
    // window's at the numbers its layout names, none on another's.
    const std::vector<SheetSprite> hire = hire_window_sprites(set.palette, low, false);
    if (shared.size() > HIRE_LOW_FIRST_SPRITE)
        throw std::runtime_error("the shared window bank runs into the hire window's sprites");
    shared.resize(HIRE_LOW_FIRST_SPRITE);
    shared.insert(shared.end(), hire.begin(), hire.end());
    const auto put = [&shared](size_t n, const SheetSprite& sprite) {
        if (shared.size() <= n)
            shared.resize(n + 1);
        if (shared[n].width != 0)
            throw std::runtime_error("two windows' sprites at " + std::to_string(n) + " of the shared bank");
        shared[n] = sprite;
    };
    for (int kind : {0, 1, 2, 3, 6, 12, 13})
        for (const auto& [n, sprite] : thing_window_sprites(set.palette, low, kind))
            put(static_cast<size_t>(n), sprite);
    for (int kind : {5, 9, 10}) {
        std::vector<SheetSprite> building(1);
        add_building_window_sprites(building, set.palette, low, kind, false);
        for (size_t n = 1; n < building.size(); ++n)
            if (building[n].width != 0)
                put(n, building[n]);
    }
    set.write_sheet("datam/mutton01", shared);
}

} // namespace datakit
