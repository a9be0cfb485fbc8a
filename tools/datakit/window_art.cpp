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

constexpr int CONFIRM_KIND = 4;

int parse_number(const std::string& word, int line)
{
    try {
        size_t used = 0;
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
    uint8_t panel(int shade) const { return p.shade("panel", shade); }
    uint8_t ink() const { return p.shade("ink", 0); }
    uint8_t white() const { return p.shade("paper", 7); }
};

void plate(const Artist& a, IndexedImage& im, int x, int y, int w, int h)
{
    bevel_panel(im, x, y, w, h, a.panel(11), a.panel(17), a.panel(4), false, a.ink());
}

// Sunken pieces: the bevel inverted.
void strip(const Artist& a, IndexedImage& im, int x, int y, int w, int h)
{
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
    fill_ellipse(im, cx, cy, std::max(1, r - 1), std::max(1, r - 1), a.p.shade("clothes_gold", 4));
    if (size < 14) {
        // Too small for strokes: the mark pixel by pixel.
        static const char* const MARK[] = {".#.", "#.#", "..#", ".#.", "...", ".#."};
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 3; ++col)
                if (MARK[row][col] == '#')
                    put_pixel(im, cx - 1 + col, cy - 3 + row, a.ink());
        return;
    }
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
    put_pixel(im, x + r - 1, y + r - 1, a.p.shade("metal", 7));
}

void rule(const Artist& a, IndexedImage& im, int x, int y, int w, int h)
{
    fill_rect(im, x, y, w, std::max(1, h / 2), a.panel(4));
    fill_rect(im, x, y + std::max(1, h / 2), w, std::max(1, h - h / 2), a.panel(17));
}

enum class Look { normal, lit, disabled };

// An answer: a green plate with a tick (yes) or a red one with a cross
// (no). Lit, the bevel is pressed in and the mark sits a pixel down and
// right; disabled, plate and mark are grey and flat.
void answer(const Artist& a, IndexedImage& im, int x, int y, int w, int h, bool yes, Look look)
{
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
    const int s = std::max(2, h * 3 / 10); // half the mark's height
    const int thick = h >= 20 ? 3 : 2;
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

const Role HIGH_ROLES[] = {
    {1, Piece::plate, Look::normal},  {2, Piece::strip, Look::normal}, {3, Piece::badge, Look::normal},
    {4, Piece::well, Look::normal},   {5, Piece::stud, Look::normal},  {6, Piece::rule, Look::normal},
    {7, Piece::socket, Look::normal}, {8, Piece::yes, Look::normal},   {9, Piece::yes, Look::lit},
    {10, Piece::yes, Look::disabled}, {11, Piece::no, Look::normal},   {12, Piece::no, Look::lit},
    {13, Piece::no, Look::disabled},
};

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
    const int edge = std::max(3, w / 30);
    const int strip_h = std::max(8, h / 9);
    strip(a, im, edge, edge, w - 2 * edge, strip_h);
    badge(a, im, edge + 1, edge + (strip_h - (strip_h - 2)) / 2, strip_h - 2);
    const auto window = std::find_if(layout.windows.begin(), layout.windows.end(),
                                     [](const LayoutWindow& lw) { return lw.kind == CONFIRM_KIND; });
    const auto text = layout.rects.find("confirm_text");
    if (window == layout.windows.end() || text == layout.rects.end())
        throw std::runtime_error("the layout has no confirmation box or no confirm_text rectangle");
    const auto& r = text->second;
    well(a, im, r[0] - window->x - 2, r[1] - window->y - 2, r[2] - r[0] + 5, r[3] - r[1] + 5);
    for (const LayoutButton& b : layout.buttons)
        if (b.kind == CONFIRM_KIND && b.flags != 0)
            socket(a, im, b.x - 2, b.y - 2, b.width + 4, b.height + 4);
}

} // namespace

WindowLayoutSource parse_window_layout(const std::string& text)
{
    WindowLayoutSource out;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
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
            need(13);
            out.windows.push_back({n(1), n(2), n(3), n(4), n(5)});
        } else if (w[0] == "button") {
            need(11);
            out.buttons.push_back(
                {n(1), n(2), n(3), n(4), n(5), static_cast<uint32_t>(parse_number(w[6], number)), n(8), n(9), n(10)});
        } else if (w[0] == "rect") {
            need(6);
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
    std::vector<SheetSprite> sprites(1);
    for (const Role& role : high ? std::vector<Role>(std::begin(HIGH_ROLES), std::end(HIGH_ROLES))
                                 : std::vector<Role>(std::begin(LOW_ROLES), std::end(LOW_ROLES))) {
        const auto size = sizes.find(role.sprite);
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
        sprites.resize(std::max<size_t>(sprites.size(), static_cast<size_t>(role.sprite) + 1));
        sprites[static_cast<size_t>(role.sprite)] = fill_run_sprite(im, TRANSPARENT);
    }
    return sprites;
}

} // namespace datakit
