/*
 * Draws the sprites of the confirmation box and the building windows from the palette and a parsed
 * window layout. parse_window_layout reads the layout text into windows, buttons and named
 * rectangles; button_sprite_sizes gives each sprite a button names the size of that button. Fixed
 * role tables say what each sprite number shows and in which look; each is drawn into a
 * transparent image of its size and stored, run-encoded, at its own index of a sprite sheet. Sheet
 * entries no role names stay default, among them entry 0.
 */
#include "tools/datakit/window_art.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "tools/datakit/canvas.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/sprite_runs.h"

namespace datakit {

namespace {

// The kind number that marks the confirmation box's window and buttons in the layout.
constexpr int CONFIRM_KIND = 4;

int parse_number(const std::string& word, int line)
{
    try {
        size_t used = 0;
        // Base 0 takes decimal, 0x hexadecimal and leading-0 octal; the whole word must be used,
        // so "12px" fails. A word stoll cannot read at all also ends up in the error below, with
        // the line number.
        const long long v = std::stoll(word, &used, 0);
        if (used == word.size())
            return static_cast<int>(v);
    } catch (const std::exception&) {
    }
    throw std::runtime_error("line " + std::to_string(line) + ": bad value '" + word + "'");
}

// ---- the pieces, each drawn into an image of its own size

struct Artist {
    const GamePalette& p;
    // Holds the palette by reference, so the palette must outlive the drawing; panel(n) is shade n
    // of the "panel" ramp.
    uint8_t panel(int shade) const { return p.shade("panel", shade); }
    uint8_t ink() const { return p.shade("ink", 0); }
    uint8_t white() const { return p.shade("paper", 7); }
};

void plate(const Artist& a, IndexedImage& im, int x, int y, int w, int h)
{
    // Raised panel in panel shades 11, 17 and 4, with the ink colour as its last argument.
    bevel_panel(im, x, y, w, h, a.panel(11), a.panel(17), a.panel(4), false, a.ink());
}

// Sunken pieces: the bevel inverted.
void strip(const Artist& a, IndexedImage& im, int x, int y, int w, int h)
{
    // Same bevel call with the pressed flag set and no ink argument, so the piece reads as sunk
    // into the plate.
    bevel_panel(im, x, y, w, h, a.panel(7), a.panel(15), a.panel(3), true);
}

void well(const Artist& a, IndexedImage& im, int x, int y, int w, int h)
{
    bevel_panel(im, x, y, w, h, a.p.shade("paper", 6), a.p.shade("paper", 7), a.panel(4), true);
}

void socket(const Artist& a, IndexedImage& im, int x, int y, int w, int h)
{
    bevel_panel(im, x, y, w, h, a.panel(5), a.panel(13), a.panel(2), true);
}

// A gold disc with a question mark, in a square of `size`.
void badge(const Artist& a, IndexedImage& im, int x, int y, int size)
{
    const int r = size / 2;
    const int cx = x + r;
    const int cy = y + r;
    fill_ellipse(im, cx, cy, r, r, a.ink());
    // The gold disc is one pixel smaller than the ink disc, leaving a one-pixel ink rim; both
    // radii stay at least 1.
    fill_ellipse(im, cx, cy, std::max(1, r - 1), std::max(1, r - 1), a.p.shade("clothes_gold", 4));
    // Below 14 pixels the mark is a 3 x 6 bitmap covering columns cx-1 to cx+1 and rows cy-3 to
    // cy+2.
    if (size < 14) {
        // Too small for strokes: the mark pixel by pixel.
        static const char* const MARK[] = {".#.", "#.#", "..#", ".#.", "...", ".#."};
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 3; ++col)
                if (MARK[row][col] == '#')
                    put_pixel(im, cx - 1 + col, cy - 3 + row, a.ink());
        return;
    }
    // The mark is laid out on a 20-unit square scaled by u: at size 20, u = 1, so L(1, -6, 3, -4)
    // runs from (cx+1, cy-6) to (cx+3, cy-4), and each stroke is doubled one pixel right; from 14
    // to 19 it is single width.
    const double u = size / 20.0;
    const auto L = [&](double x1, double y1, double x2, double y2) {
        const auto X = [&](double v) { return cx + static_cast<int>(std::lround(v * u)); };
        const auto Y = [&](double v) { return cy + static_cast<int>(std::lround(v * u)); };
        draw_line(im, X(x1), Y(y1), X(x2), Y(y2), a.ink());
        if (u >= 1)
            draw_line(im, X(x1) + 1, Y(y1), X(x2) + 1, Y(y2), a.ink());
    };
    L(-3, -3, -2, -5);
    L(-2, -5, 1, -6);
    L(1, -6, 3, -4);
    L(3, -4, 2, -2);
    L(2, -2, 0, 0);
    L(0, 0, 0, 2);
    L(0, 4, 0, 5);
}

void stud(const Artist& a, IndexedImage& im, int x, int y, int size)
{
    const int r = size / 2;
    fill_ellipse(im, x + r, y + r, r, r, a.ink());
    fill_ellipse(im, x + r, y + r, std::max(1, r - 1), std::max(1, r - 1), a.p.shade("metal", 5));
    // A lighter pixel up and left of centre.
    put_pixel(im, x + r - 1, y + r - 1, a.p.shade("metal", 7));
}

void rule(const Artist& a, IndexedImage& im, int x, int y, int w, int h)
{
    // Dark upper half over light lower half, each at least one row: h = 3 gives one dark row and
    // two light ones.
    fill_rect(im, x, y, w, std::max(1, h / 2), a.panel(4));
    fill_rect(im, x, y + std::max(1, h / 2), w, std::max(1, h - h / 2), a.panel(17));
}

enum class Look { normal, lit, disabled };

// An answer: a green plate with a tick (yes) or a red one with a cross
// (no). Lit, the bevel is pressed in and the mark sits a pixel down and
// right; disabled, plate and mark are grey and flat.
void answer(const Artist& a, IndexedImage& im, int x, int y, int w, int h, bool yes, Look look)
{
    // Disabled uses grey whatever the answer; otherwise "go" for yes and "alert" for no.
    const char* ramp = look == Look::disabled ? "grey" : yes ? "go" : "alert";
    const double face = look == Look::lit ? 0.7 : 0.5;
    const bool pressed = look == Look::lit;
    const uint8_t light = a.p.along(ramp, look == Look::disabled ? 0.62 : 0.9);
    const uint8_t dark = a.p.along(ramp, look == Look::disabled ? 0.38 : 0.15);
    bevel_panel(im, x, y, w, h, a.p.along(ramp, face), light, dark, pressed,
                look == Look::disabled ? a.p.shade("grey", 6) : a.ink());
    const uint8_t mark = look == Look::disabled ? a.p.shade("grey", 8) : a.white();
    const int shift = pressed ? 1 : 0;
    const int cx = x + w / 2 + shift;
    const int cy = y + h / 2 + shift;
    // For h = 20: s = 6 and three strokes; the first tick stroke runs from (cx-6, cy-1) to (cx-2,
    // cy+3), then to (cx+6, cy-7).
    const int s = std::max(2, h * 3 / 10); // half the mark's height
    const int thick = h >= 20 ? 3 : 2;
    // Each stroke is redrawn one pixel further down (tick) or right (cross), offsets -1 up to
    // thick-2, to build its width.
    for (int t = 0; t < thick; ++t) {
        if (yes) {
            draw_line(im, cx - s, cy + t - 1, cx - s / 3, cy + s * 2 / 3 + t - 1, mark);
            draw_line(im, cx - s / 3, cy + s * 2 / 3 + t - 1, cx + s, cy - s + t - 1, mark);
        } else {
            draw_line(im, cx - s + t - 1, cy - s, cx + s + t - 1, cy + s, mark);
            draw_line(im, cx + s + t - 1, cy - s, cx - s + t - 1, cy + s, mark);
        }
    }
}

enum class Piece { whole, plate, strip, badge, well, stud, rule, socket, yes, no };

struct Role {
    int sprite;
    Piece piece;
    Look look;
};

// Sprite numbers of the 640 x 480 box: its pieces separately, then the yes and no answers in
// normal, lit and disabled looks.
const Role HIGH_ROLES[] = {
    {1, Piece::plate, Look::normal},  {2, Piece::strip, Look::normal}, {3, Piece::badge, Look::normal},
    {4, Piece::well, Look::normal},   {5, Piece::stud, Look::normal},  {6, Piece::rule, Look::normal},
    {7, Piece::socket, Look::normal}, {8, Piece::yes, Look::normal},   {9, Piece::yes, Look::lit},
    {10, Piece::yes, Look::disabled}, {11, Piece::no, Look::normal},   {12, Piece::no, Look::lit},
    {13, Piece::no, Look::disabled},
};

// At 320 x 200 the box is one whole sprite, and only the answers are separate.
const Role LOW_ROLES[] = {
    {1, Piece::whole, Look::normal}, {2, Piece::yes, Look::normal}, {3, Piece::yes, Look::lit},
    {4, Piece::yes, Look::disabled}, {5, Piece::no, Look::normal},  {6, Piece::no, Look::lit},
    {7, Piece::no, Look::disabled},
};

// The 320 x 200 plate in one piece: its strip, badge, the well round the
// question's rectangle and the sockets round the answers, where the layout
// puts them.
void whole_plate(const Artist& a, IndexedImage& im, const WindowLayoutSource& layout)
{
    const int w = im.width;
    const int h = im.height;
    plate(a, im, 0, 0, w, h);
    // Margins scale with the image: a 160 x 90 plate gets a 5-pixel edge and a 10-row strip.
    const int edge = std::max(3, w / 30);
    const int strip_h = std::max(8, h / 9);
    strip(a, im, edge, edge, w - 2 * edge, strip_h);
    // The badge is two pixels smaller than the strip, so (strip_h - (strip_h - 2)) / 2 is always
    // 1, a one-pixel gap above and below it.
    badge(a, im, edge + 1, edge + (strip_h - (strip_h - 2)) / 2, strip_h - 2);
    const auto window = std::find_if(layout.windows.begin(), layout.windows.end(),
                                     [](const LayoutWindow& lw) { return lw.kind == CONFIRM_KIND; });
    const auto text = layout.rects.find("confirm_text");
    if (window == layout.windows.end() || text == layout.rects.end())
        throw std::runtime_error("the layout has no confirmation box or no confirm_text rectangle");
    const auto& r = text->second;
    // confirm_text holds inclusive corners in layout coordinates; subtracting the window's
    // position makes them local, and the well reaches two pixels beyond them on every side, hence
    // width r[2] - r[0] + 1 + 4.
    well(a, im, r[0] - window->x - 2, r[1] - window->y - 2, r[2] - r[0] + 5, r[3] - r[1] + 5);
    // Sockets go only round confirmation buttons with nonzero flags, two pixels out on each side.
    for (const LayoutButton& b : layout.buttons)
        if (b.kind == CONFIRM_KIND && b.flags != 0)
            socket(a, im, b.x - 2, b.y - 2, b.width + 4, b.height + 4);
}

} // namespace

LayoutBox layout_box(const WindowLayoutSource& layout, const std::string& name)
{
    const auto found = layout.rects.find(name);
    if (found == layout.rects.end())
        throw std::runtime_error("the window layout has no rectangle '" + name + "'");
    const std::array<int, 4>& r = found->second;
    // Corners are inclusive: {10, 20, 19, 29} is a 10 x 10 box at (10, 20).
    return LayoutBox{r[0], r[1], r[2] - r[0] + 1, r[3] - r[1] + 1};
}

WindowLayoutSource parse_window_layout(const std::string& text)
{
    WindowLayoutSource out;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // '#' starts a comment running to the end of the line.
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty())
            continue;
        const auto n = [&](size_t i) { return parse_number(w.at(i), number); };
        const auto need = [&](size_t count) {
            if (w.size() < count)
                throw std::runtime_error("line " + std::to_string(number) + ": too few values");
        };
        if (w[0] == "window") {
            // A window line needs 13 words but only words 1 to 5 are kept. A button needs 11 and
            // keeps words 1 to 5, word 6 as a uint32_t, and words 8 to 10.
            need(13);
            out.windows.push_back({n(1), n(2), n(3), n(4), n(5)});
        } else if (w[0] == "button") {
            need(11);
            out.buttons.push_back(
                {n(1), n(2), n(3), n(4), n(5), static_cast<uint32_t>(parse_number(w[6], number)), n(8), n(9), n(10)});
        } else if (w[0] == "rect") {
            need(6);
            // A rect line is a name and its four corners; a later line of the same name replaces
            // an earlier one.
            out.rects[w[1]] = {n(2), n(3), n(4), n(5)};
        } else if (w[0] != "hotspot") {
            throw std::runtime_error("line " + std::to_string(number) + ": unknown line '" + w[0] + "'");
        }
    }
    return out;
}

std::map<int, std::pair<int, int>> button_sprite_sizes(const WindowLayoutSource& layout, int kind)
{
    std::map<int, std::pair<int, int>> sizes;
    for (const LayoutButton& b : layout.buttons)
        if (b.kind == kind)
            for (int sprite : {b.normal, b.active, b.disabled})
                sizes.emplace(sprite, std::make_pair(b.width, b.height));
    return sizes;
}

std::vector<SheetSprite> confirm_box_sprites(const GamePalette& palette, const WindowLayoutSource& layout, bool high)
{
    const Artist a{palette};
    const auto sizes = button_sprite_sizes(layout, CONFIRM_KIND);
    // Starts with one default entry so that index 0 exists and stays unused.
    std::vector<SheetSprite> sprites(1);
    for (const Role& role : high ? std::vector<Role>(std::begin(HIGH_ROLES), std::end(HIGH_ROLES))
                                 : std::vector<Role>(std::begin(LOW_ROLES), std::end(LOW_ROLES))) {
        const auto size = sizes.find(role.sprite);
        // Every sprite in the role table must be named by some confirmation button, since its size
        // comes only from there.
        if (size == sizes.end())
            throw std::runtime_error("no button of the confirmation box names sprite " + std::to_string(role.sprite));
        const auto [w, h] = size->second;
        IndexedImage im(w, h, TRANSPARENT);
        switch (role.piece) {
        case Piece::whole:
            whole_plate(a, im, layout);
            break;
        case Piece::plate:
            plate(a, im, 0, 0, w, h);
            break;
        case Piece::strip:
            strip(a, im, 0, 0, w, h);
            break;
        case Piece::badge:
            // Badge and stud are drawn in the square of the image's shorter side, at its top-left.
            badge(a, im, 0, 0, std::min(w, h));
            break;
        case Piece::well:
            well(a, im, 0, 0, w, h);
            break;
        case Piece::stud:
            stud(a, im, 0, 0, std::min(w, h));
            break;
        case Piece::rule:
            rule(a, im, 0, 0, w, h);
            break;
        case Piece::socket:
            socket(a, im, 0, 0, w, h);
            break;
        case Piece::yes:
        case Piece::no:
            answer(a, im, 0, 0, w, h, role.piece == Piece::yes, role.look);
            break;
        }
        // The sheet grows as needed so that the sprite number is its index.
        sprites.resize(std::max<size_t>(sprites.size(), static_cast<size_t>(role.sprite) + 1));
        sprites[static_cast<size_t>(role.sprite)] = fill_run_sprite(im, TRANSPARENT);
    }
    return sprites;
}

} // namespace datakit

namespace datakit {

namespace {

// ---- the building windows (kinds 5, 9 and 10)

enum class Mark { none, tick, cross, minus, plus, up, back, basket };

// Which piece a sprite number shows, with its mark and look; mark is used only by push buttons and
// look only by buttons and rows.
struct ButtonRole {
    int sprite;
    enum class Kind { plate, strip, well, stud, rule, socket, row, button, flash } kind;
    Mark mark;
    Look look;
};

// A push button of the building windows: a raised panel-blue plate with
// its mark; lit, pressed in with the mark a pixel on; disabled, grey.
void build_button(const Artist& a, IndexedImage& im, Mark mark, Look look)
{
    const int w = im.width;
    const int h = im.height;
    const char* ramp = look == Look::disabled ? "grey" : "panel";
    const bool pressed = look == Look::lit;
    // Pressed raises the face from 0.45 to 0.55 along the ramp; the mark then moves one pixel down
    // and right.
    bevel_panel(im, 0, 0, w, h, a.p.along(ramp, pressed ? 0.55 : 0.45), a.p.along(ramp, 0.9), a.p.along(ramp, 0.15),
                pressed, look == Look::disabled ? a.p.shade("grey", 6) : a.ink());
    const uint8_t c = look == Look::disabled ? a.p.shade("grey", 8) : a.white();
    const int s = pressed ? 1 : 0;
    const int cx = w / 2 + s;
    const int cy = h / 2 + s;
    // The mark's half-size is three tenths of the shorter side, at least 2: a 20 x 16 button gives
    // r = 4.
    const int r = std::max(2, std::min(w, h) * 3 / 10);
    switch (mark) {
    case Mark::tick:
        // Tick and cross draw each stroke twice, one pixel apart, for a two-pixel width.
        draw_line(im, cx - r, cy, cx - r / 3, cy + r * 2 / 3, c);
        draw_line(im, cx - r / 3, cy + r * 2 / 3, cx + r, cy - r, c);
        draw_line(im, cx - r, cy + 1, cx - r / 3, cy + r * 2 / 3 + 1, c);
        draw_line(im, cx - r / 3, cy + r * 2 / 3 + 1, cx + r, cy - r + 1, c);
        break;
    case Mark::cross:
        draw_line(im, cx - r, cy - r, cx + r, cy + r, c);
        draw_line(im, cx + r, cy - r, cx - r, cy + r, c);
        draw_line(im, cx - r + 1, cy - r, cx + r + 1, cy + r, c);
        draw_line(im, cx + r + 1, cy - r, cx - r + 1, cy + r, c);
        break;
    case Mark::minus:
        // A bar 2r+1 wide over rows cy-1 and cy.
        fill_rect(im, cx - r, cy - 1, 2 * r + 1, 2, c);
        break;
    case Mark::plus:
        fill_rect(im, cx - r, cy - 1, 2 * r + 1, 2, c);
        fill_rect(im, cx - 1, cy - r, 2, 2 * r + 1, c);
        break;
    case Mark::up:
        // A triangle pointing up; back below points left.
        fill_polygon(im, {{cx, cy - r}, {cx - r, cy + r / 2}, {cx + r, cy + r / 2}}, c);
        break;
    case Mark::back:
        fill_polygon(im, {{cx - r, cy}, {cx + r / 2, cy - r}, {cx + r / 2, cy + r}}, c);
        break;
    case Mark::basket:
        // A basket: a rim across the top and sides slanting in to a bottom half as wide.
        draw_line(im, cx - r, cy - r / 2, cx + r, cy - r / 2, c);
        draw_line(im, cx - r, cy - r / 2, cx - r / 2, cy + r, c);
        draw_line(im, cx + r, cy - r / 2, cx + r / 2, cy + r, c);
        draw_line(im, cx - r / 2, cy + r, cx + r / 2, cy + r, c);
        break;
    case Mark::none:
        break;
    }
}

void draw_role(const Artist& a, IndexedImage& im, const ButtonRole& role)
{
    const int w = im.width;
    const int h = im.height;
    switch (role.kind) {
    case ButtonRole::Kind::plate:
        plate(a, im, 0, 0, w, h);
        break;
    case ButtonRole::Kind::strip:
        strip(a, im, 0, 0, w, h);
        break;
    case ButtonRole::Kind::well:
        well(a, im, 0, 0, w, h);
        break;
    case ButtonRole::Kind::stud:
        stud(a, im, 0, 0, std::min(w, h));
        break;
    case ButtonRole::Kind::rule:
        rule(a, im, 0, 0, w, h);
        break;
    case ButtonRole::Kind::socket:
        socket(a, im, 0, 0, w, h);
        break;
    case ButtonRole::Kind::row:
        // A row of a list: a flat paper strip with a rule under it; lit, a
        // shade darker.
        fill_rect(im, 0, 0, w, h, a.p.shade("paper", role.look == Look::lit ? 5 : 7));
        fill_rect(im, 0, h - 1, w, 1, a.p.shade("paper", 3));
        break;
    case ButtonRole::Kind::button:
        build_button(a, im, role.mark, role.look);
        break;
    case ButtonRole::Kind::flash:
        // The tutorial's highlight: a gold frame two pixels thick, open
        // inside.
        for (int t = 0; t < std::min(2, std::min(w, h) / 2); ++t) {
            fill_rect(im, t, t, w - 2 * t, 1, a.p.shade("clothes_gold", 5));
            fill_rect(im, t, h - 1 - t, w - 2 * t, 1, a.p.shade("clothes_gold", 5));
            fill_rect(im, t, t, 1, h - 2 * t, a.p.shade("clothes_gold", 5));
            fill_rect(im, w - 1 - t, t, 1, h - 2 * t, a.p.shade("clothes_gold", 5));
        }
        break;
    }
}

using K = ButtonRole::Kind;

// The roles of the sprites the layouts name, by sprite number; the other
// sprites (list pieces and highlights) with the size of their own.
struct ExtraSprite {
    // A sprite no layout button names, so it carries its own size.
    ButtonRole role;
    int width, height;
};

// The art of one window kind at one size: `roles` take their sizes from the layout's buttons,
// `extras` from themselves.
struct KindArt {
    int kind;
    bool high;
    std::vector<ButtonRole> roles;
    std::vector<ExtraSprite> extras;
};

// Consecutive numbers for the normal, lit and optional disabled looks: push(6, Mark::back, true)
// fills 6, 7 and 8, so the next push starts at 9.
std::vector<ButtonRole> push(int first, Mark mark, bool disabled)
{
    std::vector<ButtonRole> r{{first, K::button, mark, Look::normal}, {first + 1, K::button, mark, Look::lit}};
    if (disabled)
        r.push_back({first + 2, K::button, mark, Look::disabled});
    return r;
}

std::vector<ButtonRole> join(std::initializer_list<std::vector<ButtonRole>> parts)
{
    std::vector<ButtonRole> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::vector<KindArt> building_art()
{
    const Look n = Look::normal;
    // Kinds 5, 9 and 10 at 640 x 480, then the same kinds at 320 x 200 with sprites numbered from
    // 701, 741 and 781.
    return {
        {5,
         true,
         join({{{1, K::plate, Mark::none, n},
                {2, K::strip, Mark::none, n},
                {3, K::well, Mark::none, n},
                {4, K::socket, Mark::none, n},
                {5, K::rule, Mark::none, n}},
               push(6, Mark::back, true),
               push(9, Mark::basket, true),
               push(12, Mark::up, true),
               push(15, Mark::tick, true)}),
         {{{18, K::row, Mark::none, n}, 178, 14},
          {{19, K::plate, Mark::none, n}, 178, 5},
          {{20, K::rule, Mark::none, n}, 178, 3},
          {{21, K::flash, Mark::none, n}, 38, 22}}},
        {9,
         true,
         join({push(1, Mark::none, false),
               {{3, K::well, Mark::none, n}, {4, K::row, Mark::none, n}, {5, K::row, Mark::none, Look::lit}},
               push(6, Mark::cross, false),
               {{8, K::stud, Mark::none, n}}}),
         {{{9, K::flash, Mark::none, n}, 124, 26}, {{10, K::flash, Mark::none, n}, 150, 13}}},
        {10,
         true,
         join({push(1, Mark::tick, false),
               {{3, K::row, Mark::none, n}, {4, K::row, Mark::none, Look::lit}},
               push(5, Mark::cross, false),
               push(7, Mark::minus, false),
               push(9, Mark::plus, false),
               {{11, K::well, Mark::none, n}}}),
         {{{12, K::flash, Mark::none, n}, 55, 30}, {{13, K::flash, Mark::none, n}, 176, 18}}},
        {5,
         false,
         join({{{701, K::plate, Mark::none, n},
                {702, K::strip, Mark::none, n},
                {703, K::socket, Mark::none, n},
                {704, K::rule, Mark::none, n}},
               push(705, Mark::back, true),
               push(708, Mark::basket, true),
               push(711, Mark::up, true),
               push(714, Mark::tick, true)}),
         {{{718, K::row, Mark::none, n}, 89, 8},
          {{719, K::plate, Mark::none, n}, 89, 3},
          {{720, K::rule, Mark::none, n}, 89, 2},
          {{721, K::flash, Mark::none, n}, 19, 11}}},
        {9,
         false,
         join({push(741, Mark::none, false),
               {{743, K::well, Mark::none, n}, {744, K::row, Mark::none, n}, {745, K::row, Mark::none, Look::lit}},
               push(746, Mark::cross, false)}),
         {{{748, K::flash, Mark::none, n}, 62, 13}, {{749, K::flash, Mark::none, n}, 75, 8}}},
        {10,
         false,
         join({push(781, Mark::tick, false),
               {{783, K::row, Mark::none, n}, {784, K::row, Mark::none, Look::lit}},
               push(785, Mark::cross, false),
               push(787, Mark::minus, false),
               push(789, Mark::plus, false),
               {{791, K::well, Mark::none, n}}}),
         {{{792, K::flash, Mark::none, n}, 30, 15}, {{793, K::flash, Mark::none, n}, 100, 9}}},
    };
}

void put_sprite(std::vector<SheetSprite>& sprites, int number, const IndexedImage& im)
{
    // Grows the sheet so that the number is its index, replacing whatever sprite was there.
    sprites.resize(std::max<size_t>(sprites.size(), static_cast<size_t>(number) + 1));
    sprites[static_cast<size_t>(number)] = fill_run_sprite(im, TRANSPARENT);
}

} // namespace

void add_building_window_sprites(std::vector<SheetSprite>& sprites, const GamePalette& palette,
                                 const WindowLayoutSource& layout, int kind, bool high)
{
    const Artist a{palette};
    for (const KindArt& art : building_art()) {
        // Only the entry of this kind and size is drawn; an unlisted pair adds nothing.
        if (art.kind != kind || art.high != high)
            continue;
        const auto sizes = button_sprite_sizes(layout, kind);
        for (const ButtonRole& role : art.roles) {
            const auto size = sizes.find(role.sprite);
            // Every role sprite must be named by some button of this window kind, else this
            // throws.
            if (size == sizes.end())
                throw std::runtime_error("no button of window " + std::to_string(kind) + " names sprite " +
                                         std::to_string(role.sprite));
            IndexedImage im(size->second.first, size->second.second, TRANSPARENT);
            draw_role(a, im, role);
            put_sprite(sprites, role.sprite, im);
        }
        for (const ExtraSprite& extra : art.extras) {
            IndexedImage im(extra.width, extra.height, TRANSPARENT);
            draw_role(a, im, extra.role);
            put_sprite(sprites, extra.role.sprite, im);
        }
    }
}

} // namespace datakit
