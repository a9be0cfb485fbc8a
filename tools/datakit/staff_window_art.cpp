/*
 * Draws the palette-indexed pictures of the hire window and of several per-thing windows from a
 * window layout, and run-encodes each picture into a SheetSprite. Both entry points first draw a
 * whole plate: a raised bevelled panel with sunken wells at the layout's named rectangles.
 * Rectangles cut from that plate become plate pieces, alongside push buttons in three looks
 * (normal, lit, disabled) with a drawn mark, a one-pixel gradient column for meters, and
 * qualification icons. hire_window_sprites returns its sprites in a fixed role order.
 * thing_window_sprites keys them by the sprite numbers the layout's buttons name, putting extra
 * pieces after the highest such number.
 */
#include "tools/datakit/staff_window_art.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "tools/datakit/canvas.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/sprite_runs.h"

namespace datakit {

namespace {

// Holds a reference to the palette, so the palette must outlive it. The panel ramp is chosen by
// shade, ink is shade 0 of "ink", and white is shade 7 of "paper".
struct Ink {
    const GamePalette& p;
    uint8_t panel(int shade) const { return p.shade("panel", shade); }
    uint8_t ink() const { return p.shade("ink", 0); }
    uint8_t white() const { return p.shade("paper", 7); }
};

enum class Look { normal, lit, disabled };

// A rectangle of the layout relative to the window's corner: x, y, w, h.
struct Area {
    // Position of the top-left pixel plus width and height in pixels.
    int x, y, w, h;
};

Area area(const WindowLayoutSource& layout, const std::string& name)
{
    const auto r = layout.rects.find(name);
    if (r == layout.rects.end())
        throw std::runtime_error("the window layout has no rectangle " + name);
    const auto& v = r->second;
    // Layout rectangles are inclusive corner pairs, hence the +1. For example, corners (10,20) and
    // (19,29) give x 10, y 20, w 10, h 10. An unknown name throws instead of drawing at a default
    // spot.
    return {v[0], v[1], v[2] - v[0] + 1, v[3] - v[1] + 1};
}

void sunken(const Ink& a, IndexedImage& im, const Area& r, uint8_t fill)
{
    // The bevel sits one pixel outside r on every side, so the whole area keeps the fill colour
    // and the border frames it from outside.
    bevel_panel(im, r.x - 1, r.y - 1, r.w + 2, r.h + 2, fill, a.panel(17), a.panel(3), true);
}

// The plate: a raised panel with a title strip, the applicant area sunk in
// it, and inside that the face's frame, a socket per qualification slot, the
// skill bar's trough and the description's well.
IndexedImage hire_plate(const Ink& a, const WindowLayoutSource& layout, int w, int h)
{
    IndexedImage im(w, h, TRANSPARENT);
    bevel_panel(im, 0, 0, w, h, a.panel(11), a.panel(17), a.panel(4), false, a.ink());
    // The margin grows with the width but is never below 3 pixels, so a 300-wide plate gets 10.
    const int edge = std::max(3, w / 30);
    const Area applicant = area(layout, "hire_applicant");
    // The strip runs from the margin to just above the applicant area and is at least 6 rows high
    // even when that area starts near the top.
    bevel_panel(im, edge, edge, w - 2 * edge, std::max(6, applicant.y - 2 * edge), a.panel(7), a.panel(15), a.panel(3),
                true);
    // A red cross on the strip says what the window is for.
    const int cy = edge + std::max(6, applicant.y - 2 * edge) / 2;
    // The arm thickness is an eighth of the applicant area's top, at least 2, and each bar is
    // three arms long. For example, applicant.y 40 gives arm 5 and two 15 by 5 bars crossing at
    // the strip's centre.
    const int arm = std::max(2, applicant.y / 8);
    fill_rect(im, w / 2 - arm * 3 / 2, cy - arm / 2, arm * 3, std::max(1, arm), a.p.shade("alert", 5));
    fill_rect(im, w / 2 - arm / 2, cy - arm * 3 / 2, std::max(1, arm), arm * 3, a.p.shade("alert", 5));
    sunken(a, im, applicant, a.panel(15));
    const Area face = area(layout, "hire_face");
    sunken(a, im, face, a.panel(6));
    // Each slot row holds three square sockets whose side is the rectangle's height, one pixel
    // apart. Only the rectangle's position and height are used, not its width.
    for (const char* slots : {"hire_ranks", "hire_specialisms"}) {
        const Area r = area(layout, slots);
        const int size = r.h;
        for (int i = 0; i < 3; ++i)
            bevel_panel(im, r.x + i * (size + 1), r.y, size, size, a.panel(13), a.panel(17), a.panel(8), true);
    }
    sunken(a, im, area(layout, "hire_skill"), a.panel(5));
    sunken(a, im, area(layout, "hire_text"), a.p.shade("paper", 6));
    return im;
}

// A small figure in a staff kind's clothes: head, shoulders and body.
void figure(IndexedImage& im, int cx, int cy, int size, uint8_t clothes, uint8_t skin, uint8_t outline)
{
    const int head = std::max(2, size / 5);
    fill_ellipse(im, cx, cy - size / 4, head + 1, head + 1, outline);
    // The outline disc is drawn first and one pixel larger, so the skin disc leaves a one-pixel
    // ring.
    fill_ellipse(im, cx, cy - size / 4, head, head, skin);
    const int body_w = std::max(3, size * 2 / 5);
    // The body starts one row below the head. For example, size 20 at cy 10 gives a head of radius
    // 4 centred at y 5, with the body spanning rows 10 to 18.
    const int top = cy - size / 4 + head + 1;
    const int bottom = cy + size / 2 - 1;
    // The outline rectangle is one pixel larger on every side, so after the clothes fill only a
    // one-pixel frame stays.
    fill_rect(im, cx - body_w / 2 - 1, top - 1, body_w + 2, bottom - top + 2, outline);
    fill_rect(im, cx - body_w / 2, top, body_w, bottom - top, clothes);
}

// One of the eight buttons: 0..3 the staff kinds, 4 previous, 5 hire, 6
// close, 7 next. Lit, the bevel is pressed in and the mark moves a pixel
// down and right; disabled, everything is grey.
IndexedImage hire_button(const Ink& a, int which, Look look, int w, int h)
{
    IndexedImage im(w, h, TRANSPARENT);
    const bool pressed = look == Look::lit;
    const bool grey = look == Look::disabled;
    // Hire takes the go ramp and close takes the alert ramp, and all other buttons use the panel
    // ramp. A disabled button uses grey whatever its role.
    const char* ramp = grey ? "grey" : which == 5 ? "go" : which == 6 ? "alert" : "panel";
    // Coloured and grey faces are taken from their ramp at 0.5, or 0.7 when pressed, while
    // panel-ramp buttons use panel shade 12, or 14 when pressed.
    const uint8_t face = which >= 5 || grey ? a.p.along(ramp, pressed ? 0.7 : 0.5) : a.panel(pressed ? 14 : 12);
    // The bevel's two edge colours come from near the ramp's ends, at 0.9 and 0.15, and are pulled
    // in to 0.62 and 0.38 for the grey look.
    bevel_panel(im, 0, 0, w, h, face, a.p.along(ramp, grey ? 0.62 : 0.9), a.p.along(ramp, grey ? 0.38 : 0.15), pressed,
                grey ? a.p.shade("grey", 6) : a.ink());
    const int shift = pressed ? 1 : 0;
    const int cx = w / 2 + shift;
    const int cy = h / 2 + shift;
    // The mark's half-size is 30% of the smaller side, at least 3. For example, a 24 by 20 button
    // gets 6.
    const int s = std::max(3, std::min(w, h) * 3 / 10);
    const uint8_t mark = grey ? a.p.shade("grey", 9) : a.white();
    if (which < 4) {
        static const char* const CLOTHES[] = {"coat", "nurse", "overalls", "suit"};
        // CLOTHES is indexed by which, so only buttons 0 to 3 reach here. The doctor's coat is
        // taken at 0.95 along its ramp and the other kinds at 0.55.
        const uint8_t clothes = grey ? a.p.shade("grey", 8) : a.p.along(CLOTHES[which], which == 0 ? 0.95 : 0.55);
        const uint8_t skin = grey ? a.p.shade("grey", 11) : a.p.shade("skin_pale", 5);
        figure(im, cx, cy, h * 4 / 5, clothes, skin, grey ? a.p.shade("grey", 4) : a.ink());
        if (which == 0)
            fill_rect(im, cx - 1, cy + h / 8, 2, std::max(2, h / 6), a.p.shade("alert", 5)); // the doctor's badge
        return im;
    }
    // Strokes are drawn as 3 parallel lines on buttons at least 20 high, else 2. Each copy is
    // offset one pixel, starting one above the nominal line, so the stroke straddles it.
    const int thick = h >= 20 ? 3 : 2;
    for (int t = 0; t < thick; ++t) {
        switch (which) {
        case 4: // previous: an arrow to the left
            draw_line(im, cx + s / 2, cy - s + t - 1, cx - s / 2, cy + t - 1, mark);
            draw_line(im, cx - s / 2, cy + t - 1, cx + s / 2, cy + s + t - 1, mark);
            break;
        case 7: // next: to the right
            draw_line(im, cx - s / 2, cy - s + t - 1, cx + s / 2, cy + t - 1, mark);
            draw_line(im, cx + s / 2, cy + t - 1, cx - s / 2, cy + s + t - 1, mark);
            break;
        case 5: // hire: a tick
            draw_line(im, cx - s, cy + t - 1, cx - s / 3, cy + s * 2 / 3 + t - 1, mark);
            draw_line(im, cx - s / 3, cy + s * 2 / 3 + t - 1, cx + s, cy - s + t - 1, mark);
            break;
        // Buttons 2 to 25 give which 0 to 7, so only 6, close, reaches this default.
        default: // close: a cross
            draw_line(im, cx - s + t - 1, cy - s, cx + s + t - 1, cy + s, mark);
            draw_line(im, cx + s + t - 1, cy - s, cx - s + t - 1, cy + s, mark);
            break;
        }
    }
    return im;
}

// The qualification icons, each in a square of `size`: 0 junior (one
// chevron), 1 doctor (a red cross), 2 consultant (a gold star), 3 surgeon
// (a scalpel), 4 psychiatrist (a couch), 5 researcher (a flask).
IndexedImage qualification_icon(const Ink& a, int which, int size)
{
    IndexedImage im(size, size, TRANSPARENT);
    const int c = size / 2;
    // The unit scales every shape with the socket, at least 1 pixel. For example, a 16-pixel
    // socket gives centre 8 and unit 2.
    const int u = std::max(1, size / 8);
    fill_ellipse(im, c, c, c - 1, c - 1, a.ink());
    // A one-pixel ink ring around a white disc forms each icon's background.
    fill_ellipse(im, c, c, c - 2, c - 2, a.white());
    switch (which) {
    case 0:
        // The chevron is drawn u+1 times, one row lower each time, to give it thickness.
        for (int t = 0; t < u + 1; ++t) {
            draw_line(im, c - 2 * u - 1, c + t, c, c - 2 * u + t, a.p.shade("coat", 2));
            draw_line(im, c, c - 2 * u + t, c + 2 * u + 1, c + t, a.p.shade("coat", 2));
        }
        break;
    case 1:
        fill_rect(im, c - 3 * u, c - u, 6 * u + 1, 2 * u + 1, a.p.shade("alert", 5));
        fill_rect(im, c - u, c - 3 * u, 2 * u + 1, 6 * u + 1, a.p.shade("alert", 5));
        break;
    case 2: {
        std::vector<Point> star;
        for (int i = 0; i < 10; ++i) {
            // The star's ten vertices alternate between an outer radius of 3.6u+0.5 and an inner
            // radius of 1.6u+0.2. They start straight up at minus pi over two and step 36 degrees.
            const double r = (i % 2 == 0 ? 3.6 : 1.6) * u + (i % 2 == 0 ? 0.5 : 0.2);
            const double angle = -M_PI / 2 + i * M_PI / 5;
            star.push_back({static_cast<int>(std::lround(c + r * std::cos(angle))),
                            static_cast<int>(std::lround(c + r * std::sin(angle)))});
        }
        fill_polygon(im, star, a.p.shade("clothes_gold", 4));
        outline_polygon(im, star, a.p.shade("clothes_gold", 1));
        break;
    }
    case 3:
        // The blade is u/2+1 lines thick, each one row higher, and the handle that follows is a
        // single line.
        for (int t = 0; t <= u / 2; ++t)
            draw_line(im, c - 3 * u, c + 3 * u - t, c + u, c - u - t, a.p.shade("metal", 3));
        draw_line(im, c + u, c - u, c + 3 * u, c - 3 * u, a.p.shade("metal", 6));
        break;
    case 4:
        // A seat, a back on the left above it, and two legs under its ends make up the couch.
        fill_rect(im, c - 3 * u, c, 6 * u + 1, 2 * u, a.p.shade("clothes_red", 4));
        fill_rect(im, c - 3 * u, c - 2 * u, 2 * u, 2 * u, a.p.shade("clothes_red", 5));
        fill_rect(im, c - 3 * u, c + 2 * u, u, u, a.p.shade("wood", 3));
        fill_rect(im, c + 2 * u, c + 2 * u, u, u, a.p.shade("wood", 3));
        break;
    // This branch covers 5 and any larger value.
    default:
        fill_rect(im, c - u / 2, c - 3 * u, u + 1, 2 * u, a.p.shade("metal", 5));
        fill_polygon(im, {{c - u / 2, c - u}, {c + u / 2 + 1, c - u}, {c + 3 * u, c + 3 * u}, {c - 3 * u, c + 3 * u}},
                     a.p.shade("go", 5));
        break;
    }
    return im;
}

} // namespace

std::vector<SheetSprite> hire_window_sprites(const GamePalette& palette, const WindowLayoutSource& layout, bool high)
{
    const Ink a{palette};
    // At 640 by 480 the role numbers are the sprite numbers. At 320 by 200 the layout names
    // sprites from 200 on, so base 199 maps role 1 to sprite 200.
    const int base = high ? 0 : HIRE_LOW_FIRST_SPRITE - 1;
    const auto sizes = button_sprite_sizes(layout, HIRE_WINDOW_KIND);
    // Returns the width and height of the layout button that names this role's sprite, and throws
    // if no button names it.
    const auto size_of = [&](int role) {
        const auto s = sizes.find(base + role);
        if (s == sizes.end())
            throw std::runtime_error("no button of the hire window names sprite " + std::to_string(base + role));
        return s->second;
    };
    // At high resolution, element 0 is an empty placeholder so each role's index equals its sprite
    // number. At low resolution, element 0 is role 1.
    std::vector<SheetSprite> sprites(high ? 1 : 0);
    // Sprites are pushed in call order, so the add calls below must run in role order: 1, 2 to 25,
    // 26, 27 to 32, then 33.
    const auto add = [&](const IndexedImage& im) { sprites.push_back(fill_run_sprite(im, TRANSPARENT)); };
    const auto window = std::find_if(layout.windows.begin(), layout.windows.end(),
                                     [](const LayoutWindow& lw) { return lw.kind == HIRE_WINDOW_KIND; });
    if (window == layout.windows.end())
        throw std::runtime_error("the layout has no hire window");
    const IndexedImage whole = hire_plate(a, layout, window->width, window->height);
    // The plate in two pieces: the top half's rows, then the rest.
    const auto half = [&](int role, int first_row) {
        const auto [w, h] = size_of(role);
        IndexedImage im(w, h, TRANSPARENT);
        // Copies a piece of the plate starting at first_row. Coordinates are clamped to the last
        // column and row, so a piece larger than the plate repeats the edge pixels.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                im.at(x, y) = whole.at(std::min(x, whole.width - 1), std::min(first_row + y, whole.height - 1));
        return im;
    };
    // Role 1 is the top piece from row 0, and role 33 starts at role 1's height, so the two pieces
    // meet without a gap.
    add(half(1, 0));
    for (int role = 2; role <= 25; ++role) {
        const auto [w, h] = size_of(role);
        // Roles come in threes, normal then lit then disabled, and (role-2)/3 picks the button.
        // For example, role 14 is button 4, previous, normal, and role 25 is button 7, disabled.
        const Look look = (role - 2) % 3 == 0 ? Look::normal : (role - 2) % 3 == 1 ? Look::lit : Look::disabled;
        add(hire_button(a, (role - 2) / 3, look, w, h));
    }
    const Area skill = area(layout, "hire_skill");
    IndexedImage column(1, skill.h, TRANSPARENT);
    for (int y = 0; y < skill.h; ++y)
        put_pixel(column, 0, y, palette.along("go", 0.35 + 0.5 * y / std::max(1, skill.h - 1)));
    add(column);
    // The icons are sized to the rank sockets' height so each one fits a socket.
    const int slot = area(layout, "hire_ranks").h;
    for (int icon = 0; icon < 6; ++icon)
        add(qualification_icon(a, icon, slot));
    add(half(33, size_of(1).second));
    return sprites;
}

namespace {

enum class Mark {
    play,
    previous,
    next,
    stop,
    repeat,
    minus,
    plus,
    front,
    back,
    cross,
    tick,
    graph,
    book,
    house,
    queue,
    replan,
    dismiss,
    pick_up,
    broom,
    drop,
    wrench,
    handyman,
    replace
};

void mark(const Ink& a, IndexedImage& im, Mark m, int cx, int cy, int s, uint8_t c, bool grey)
{
    // The stroke is 2 pixels thick when s is at least 6, else 1. thick repeats each line shifted
    // right and shifted down by each step, widening it in both axes.
    const int t = s >= 6 ? 2 : 1;
    const auto thick = [&](int x1, int y1, int x2, int y2) {
        for (int i = 0; i < t; ++i) {
            draw_line(im, x1 + i, y1, x2 + i, y2, c);
            draw_line(im, x1, y1 + i, x2, y2 + i, c);
        }
    };
    switch (m) {
    case Mark::cross:
        thick(cx - s, cy - s, cx + s, cy + s);
        thick(cx + s, cy - s, cx - s, cy + s);
        break;
    case Mark::play:
        fill_polygon(im, {{cx - s * 2 / 3, cy - s}, {cx + s, cy}, {cx - s * 2 / 3, cy + s}}, c);
        // The play mark also gets a pause bar just to the right of the triangle.
        fill_rect(im, cx + s + 2, cy - s, std::max(1, s / 3), 2 * s + 1, c); // and pause
        break;
    case Mark::previous:
    case Mark::next: {
        const int d = m == Mark::next ? 1 : -1;
        for (int k = 0; k < 2; ++k) {
            // Two triangles s wide sit side by side. For next (d = 1), they start at cx-s and cx
            // and point right, and previous mirrors them about cx.
            const int x0 = cx - d * s + d * k * s;
            fill_polygon(im, {{x0, cy - s * 2 / 3}, {x0 + d * s, cy}, {x0, cy + s * 2 / 3}}, c);
        }
        break;
    }
    case Mark::stop:
        fill_rect(im, cx - s * 2 / 3, cy - s * 2 / 3, s * 4 / 3 + 1, s * 4 / 3 + 1, c);
        break;
    case Mark::repeat:
        thick(cx - s, cy - s / 2, cx + s, cy - s / 2);
        thick(cx + s, cy - s / 2, cx + s, cy + s / 2);
        thick(cx + s, cy + s / 2, cx - s / 2, cy + s / 2);
        thick(cx - s / 2, cy + s / 2, cx - s / 5, cy + s);
        thick(cx - s / 2, cy + s / 2, cx - s / 5, cy);
        break;
    case Mark::minus:
        thick(cx - s, cy, cx + s, cy);
        break;
    case Mark::plus:
        thick(cx - s, cy, cx + s, cy);
        thick(cx, cy - s, cx, cy + s);
        break;
    case Mark::front:
    case Mark::back: {
        // A bar with an arrow pointing at it.
        const int d = m == Mark::front ? -1 : 1;
        // The bar sits at the far end the arrow points to. The t correction keeps the bar inside
        // the box on the right-hand side, so both bars end at cx±s.
        fill_rect(im, cx + d * s - (d < 0 ? 0 : t), cy - s, t, 2 * s + 1, c);
        thick(cx - d * s, cy, cx + d * (s - 2), cy);
        thick(cx + d * (s - 2), cy, cx + d * (s / 3), cy - s * 2 / 3);
        thick(cx + d * (s - 2), cy, cx + d * (s / 3), cy + s * 2 / 3);
        break;
    }
    case Mark::tick:
        thick(cx - s, cy, cx - s / 3, cy + s * 2 / 3);
        thick(cx - s / 3, cy + s * 2 / 3, cx + s, cy - s);
        break;
    case Mark::graph:
        thick(cx - s, cy + s / 2, cx - s / 3, cy - s / 2);
        thick(cx - s / 3, cy - s / 2, cx + s / 3, cy + s / 3);
        thick(cx + s / 3, cy + s / 3, cx + s, cy - s);
        break;
    case Mark::book:
        // Coloured parts fall back to the mark colour c when grey, so a disabled button stays in
        // one hue.
        fill_rect(im, cx - s, cy - s, 2 * s + 1, 2 * s + 1, grey ? c : a.p.shade("clothes_red", 3));
        fill_rect(im, cx - s + t + 1, cy - s + 1, 2 * s - t - 1, 2 * s - 1, a.white());
        draw_line(im, cx - s + t + 1, cy, cx + s - 1, cy, c);
        break;
    case Mark::house:
        fill_polygon(im, {{cx - s - 1, cy}, {cx, cy - s - 1}, {cx + s + 1, cy}}, grey ? c : a.p.shade("brick", 4));
        fill_rect(im, cx - s * 2 / 3, cy, s * 4 / 3 + 1, s, c);
        fill_rect(im, cx - s / 5, cy + s / 3, std::max(1, s / 3), s - s / 3, grey ? a.white() : a.p.shade("wood", 3));
        break;
    case Mark::queue:
        for (int i = -1; i <= 1; ++i) {
            const int x = cx + i * (s * 2 / 3 + 1);
            fill_ellipse(im, x, cy - s / 2, std::max(1, s / 4), std::max(1, s / 4), c);
            fill_rect(im, x - std::max(1, s / 4), cy - s / 4, 2 * std::max(1, s / 4) + 1, s, c);
        }
        break;
    case Mark::replan:
        thick(cx - s, cy - s / 3, cx + s / 2, cy - s / 3);
        thick(cx + s / 2, cy - s / 3, cx + s / 5, cy - s + 1);
        thick(cx + s, cy + s / 3, cx - s / 2, cy + s / 3);
        thick(cx - s / 2, cy + s / 3, cx - s / 5, cy + s - 1);
        break;
    case Mark::dismiss:
        thick(cx - s, cy, cx + s, cy);
        thick(cx + s, cy, cx + s / 3, cy - s * 2 / 3);
        thick(cx + s, cy, cx + s / 3, cy + s * 2 / 3);
        fill_rect(im, cx - s - t, cy - s, t, 2 * s + 1, c);
        break;
    case Mark::pick_up:
        thick(cx, cy + s, cx, cy - s);
        thick(cx, cy - s, cx - s * 2 / 3, cy - s / 3);
        thick(cx, cy - s, cx + s * 2 / 3, cy - s / 3);
        break;
    case Mark::broom:
        thick(cx + s, cy - s, cx - s / 3, cy + s / 3);
        fill_polygon(im, {{cx - s / 3, cy}, {cx, cy + s / 3}, {cx - s / 2, cy + s}, {cx - s, cy + s / 2}},
                     grey ? c : a.p.shade("clothes_gold", 3));
        break;
    case Mark::drop:
        fill_polygon(im, {{cx, cy - s}, {cx + s * 2 / 3, cy + s / 4}, {cx - s * 2 / 3, cy + s / 4}},
                     grey ? c : a.p.shade("water", 3));
        fill_ellipse(im, cx, cy + s / 4, s * 2 / 3, s * 2 / 3, grey ? c : a.p.shade("water", 3));
        break;
    case Mark::wrench:
        thick(cx - s, cy + s, cx + s / 3, cy - s / 3);
        fill_ellipse(im, cx + s / 2, cy - s / 2, std::max(2, s / 2), std::max(2, s / 2), c);
        break;
    case Mark::handyman:
        // A figure size of 2s+2 keeps the figure roughly within the mark's box.
        figure(im, cx, cy, 2 * s + 2, grey ? c : a.p.along("overalls", 0.55),
               grey ? a.white() : a.p.shade("skin_pale", 5), a.ink());
        break;
    case Mark::replace:
        frame_rect(im, cx - s, cy - s / 2, s + 1, s + 1, c);
        thick(cx + 1, cy, cx + s, cy);
        thick(cx + s, cy, cx + s / 2, cy - s / 2);
        thick(cx + s, cy, cx + s / 2, cy + s / 2);
        break;
    }
}

IndexedImage marked_button(const Ink& a, Mark m, Look look, int w, int h)
{
    IndexedImage im(w, h, TRANSPARENT);
    const bool pressed = look == Look::lit;
    const bool grey = look == Look::disabled;
    // Only close (cross) and accept (tick) buttons get coloured faces, matching hire_button's
    // scheme for close and hire.
    const bool coloured = m == Mark::cross || m == Mark::tick;
    const char* ramp = grey ? "grey" : m == Mark::cross ? "alert" : m == Mark::tick ? "go" : "panel";
    const uint8_t face = grey || coloured ? a.p.along(ramp, pressed ? 0.7 : 0.5) : a.panel(pressed ? 14 : 12);
    bevel_panel(im, 0, 0, w, h, face, a.p.along(ramp, grey ? 0.62 : 0.9), a.p.along(ramp, grey ? 0.38 : 0.15), pressed,
                grey ? a.p.shade("grey", 6) : a.ink());
    const int shift = pressed ? 1 : 0;
    // The minimum half-size here is 2, one less than hire_button's.
    const int s = std::max(2, std::min(w, h) * 3 / 10);
    // The mark is white on the alert-coloured cross face, grey when disabled, and ink otherwise.
    mark(a, im, m, w / 2 + shift, h / 2 + shift, s,
         grey               ? a.p.shade("grey", 9)
         : m == Mark::cross ? a.white()
                            : a.ink(),
         grey);
    return im;
}

// One window kind's drawing recipe. kind is matched against the layout's window and button kinds,
// and wells name the rectangles sunk into the plate. marks are handed, in order, to the kind's
// flagged buttons in layout order. A null meter means no column, and ranks and specialists are
// either both set or both null in the table.
struct ThingArt {
    int kind;
    std::vector<const char*> wells;
    std::vector<Mark> marks;
    const char* meter; // the rectangle whose height the meter column takes
    const char* ranks; // with the specialists' rectangle: the six icon sockets, and the icons after the column
    const char* specialists;
};

// At most one entry per kind, since lookup takes the first match.
const ThingArt THING_ART[] = {
    {2,
     {"patient_picture", "patient_happiness", "patient_refreshment", "patient_warmth", "patient_graph"},
     {Mark::cross, Mark::graph, Mark::book, Mark::house, Mark::queue, Mark::replan},
     "patient_happiness",
     nullptr,
     nullptr},
    {0,
     {"staff_picture", "staff_face", "staff_name", "staff_happiness", "staff_energy", "staff_skill", "staff_manage"},
     {Mark::cross, Mark::dismiss, Mark::pick_up},
     "staff_skill",
     "staff_ranks",
     "staff_specialisms"},
    {1,
     {"staff_picture", "staff_face", "staff_name", "staff_happiness", "staff_energy", "staff_skill",
      "handyman_cleaning", "handyman_watering", "handyman_repairs", "handyman_manage"},
     {Mark::cross, Mark::dismiss, Mark::pick_up, Mark::broom, Mark::drop, Mark::wrench},
     "staff_skill",
     nullptr,
     nullptr},
    {3,
     {"machine_picture", "machine_name", "machine_patients", "machine_strength"},
     {Mark::cross, Mark::handyman, Mark::replace},
     "machine_strength",
     nullptr,
     nullptr},
    {6, {"queue_row", "queue_labels"}, {Mark::minus, Mark::plus, Mark::cross}, nullptr, nullptr, nullptr},
    {13,
     {"jukebox_title"},
     {Mark::play, Mark::previous, Mark::next, Mark::stop, Mark::repeat, Mark::cross},
     nullptr,
     nullptr,
     nullptr},
    {12,
     {"salary_picture", "salary_face", "salary_name", "salary_skill", "salary_text"},
     {Mark::tick, Mark::cross},
     "salary_skill",
     "salary_ranks",
     "salary_specialisms"},
};

} // namespace

std::map<int, SheetSprite> thing_window_sprites(const GamePalette& palette, const WindowLayoutSource& layout, int kind)
{
    const Ink a{palette};
    const auto art =
        std::find_if(std::begin(THING_ART), std::end(THING_ART), [&](const ThingArt& t) { return t.kind == kind; });
    const auto window = std::find_if(layout.windows.begin(), layout.windows.end(),
                                     [&](const LayoutWindow& lw) { return lw.kind == kind; });
    // A kind needs both a table entry and a layout window; otherwise it throws before any drawing.
    if (art == std::end(THING_ART) || window == layout.windows.end())
        throw std::runtime_error("no art or no layout for window kind " + std::to_string(kind));
    IndexedImage plate(window->width, window->height, TRANSPARENT);
    bevel_panel(plate, 0, 0, plate.width, plate.height, a.panel(11), a.panel(17), a.panel(4), false, a.ink());
    for (const char* name : art->wells) {
        const Area r = area(layout, name);
        // A picture is a second view of the world drawn before the window:
        // the well is left open for it.
        const std::string well = name;
        // Any well whose name contains "picture" stays transparent, so the view drawn beneath
        // shows through.
        const bool picture = well.find("picture") != std::string::npos;
        sunken(a, plate, r, picture ? TRANSPARENT : a.panel(6));
    }
    if (art->ranks)
        for (const char* slots : {art->ranks, art->specialists}) {
            const Area r = area(layout, slots);
            for (int i = 0; i < 3; ++i)
                bevel_panel(plate, r.x + i * (r.h + 1), r.y, r.h, r.h, a.panel(13), a.panel(17), a.panel(8), true);
        }
    // The queue window's front and back markers are drawn raised onto the plate, so they reach the
    // sprites only as parts of plate pieces.
    if (kind == 6)
        for (const auto& [name, m] : {std::pair{"queue_front", Mark::front}, std::pair{"queue_back", Mark::back}}) {
            const Area r = area(layout, name);
            bevel_panel(plate, r.x, r.y, r.w, r.h, a.panel(13), a.panel(17), a.panel(6), false, a.ink());
            mark(a, plate, m, r.x + r.w / 2, r.y + r.h / 2, std::max(3, std::min(r.w, r.h) / 3), a.ink(), false);
        }
    // A push button drawn over a well would hide what the window shows
    // there (a count, a meter, a figure): such a layout is refused.
    std::vector<std::string> shown(art->wells.begin(), art->wells.end());
    // The queue markers are checked for overlap like the wells.
    if (kind == 6)
        shown.insert(shown.end(), {"queue_front", "queue_back"});
    for (const LayoutButton& b : layout.buttons) {
        if (b.kind != kind || b.flags == 0)
            continue;
        for (const std::string& name : shown) {
            const Area r = area(layout, name);
            // Two rectangles overlap when each starts before the other ends on both axes;
            // rectangles that merely touch at an edge pass. Buttons with flags 0 are plate pieces
            // and are skipped above.
            if (b.x < r.x + r.w && r.x < b.x + b.width && b.y < r.y + r.h && r.y < b.y + b.height)
                throw std::runtime_error("window kind " + std::to_string(kind) + ": the button at " +
                                         std::to_string(b.x) + "," + std::to_string(b.y) + " covers " + name);
        }
    }
    std::map<int, SheetSprite> out;
    size_t marks = 0;
    int last = 0;
    for (const LayoutButton& b : layout.buttons) {
        if (b.kind != kind)
            continue;
        // last collects the highest sprite number any button of this kind names, including the
        // unused looks of plate pieces. Extra pieces are numbered from last+1 on so they never
        // collide with a button's sprite.
        last = std::max({last, b.normal, b.active, b.disabled});
        // A button with flags 0 is a piece of the plate cut at its rectangle and stored only under
        // its normal number. Clamping repeats the edge pixels if the piece runs past the plate.
        if (b.flags == 0) {
            IndexedImage piece(b.width, b.height, TRANSPARENT);
            for (int y = 0; y < b.height; ++y)
                for (int x = 0; x < b.width; ++x)
                    piece.at(x, y) = plate.at(std::min(b.x + x, plate.width - 1), std::min(b.y + y, plate.height - 1));
            out[b.normal] = fill_run_sprite(piece, TRANSPARENT);
            continue;
        }
        // Marks are consumed in the layout's button order. Too many flagged buttons throws, while
        // too few leaves the remaining marks unused.
        if (marks >= art->marks.size())
            throw std::runtime_error("window kind " + std::to_string(kind) + " has more buttons than marks");
        const Mark m = art->marks[marks++];
        out[b.normal] = fill_run_sprite(marked_button(a, m, Look::normal, b.width, b.height), TRANSPARENT);
        out[b.active] = fill_run_sprite(marked_button(a, m, Look::lit, b.width, b.height), TRANSPARENT);
        out[b.disabled] = fill_run_sprite(marked_button(a, m, Look::disabled, b.width, b.height), TRANSPARENT);
    }
    if (art->meter) {
        const Area meter = area(layout, art->meter);
        IndexedImage column(1, meter.h, TRANSPARENT);
        for (int y = 0; y < meter.h; ++y)
            put_pixel(column, 0, y, palette.along("go", 0.35 + 0.5 * y / std::max(1, meter.h - 1)));
        // The meter column takes the first number after the buttons and gets the same gradient as
        // the hire window's skill column.
        out[++last] = fill_run_sprite(column, TRANSPARENT);
    }
    // The jukebox's pieces take consecutive numbers in this order: left, middle, lit lamp, dark
    // lamp, bottom.
    if (kind == 13) {
        // A track's row: a left piece as wide as the row is high, middle
        // pieces twice that, the two indicators, the piece under the rows.
        const int h = area(layout, "jukebox_rows").h;
        IndexedImage left(h, h, TRANSPARENT);
        bevel_panel(left, 0, 0, h, h, a.panel(9), a.panel(15), a.panel(4), false);
        out[++last] = fill_run_sprite(left, TRANSPARENT);
        IndexedImage middle(2 * h, h, TRANSPARENT);
        fill_rect(middle, 0, 0, 2 * h, h, a.panel(12));
        fill_rect(middle, 0, 0, 2 * h, 1, a.panel(16));
        fill_rect(middle, 0, h - 1, 2 * h, 1, a.panel(5));
        out[++last] = fill_run_sprite(middle, TRANSPARENT);
        // Each indicator is a disc three quarters of the row height across, at least 4 pixels,
        // ringed in ink.
        const int lamp = std::max(4, h * 3 / 4);
        for (const char* ramp : {"go", "grey"}) {
            IndexedImage im(lamp, lamp, TRANSPARENT);
            fill_ellipse(im, lamp / 2, lamp / 2, lamp / 2, lamp / 2, a.ink());
            fill_ellipse(im, lamp / 2, lamp / 2, std::max(1, lamp / 2 - 1), std::max(1, lamp / 2 - 1),
                         palette.along(ramp, std::string(ramp) == "go" ? 0.8 : 0.35));
            out[++last] = fill_run_sprite(im, TRANSPARENT);
        }
        // The bottom piece is 15 row-heights wide and a third of a row high, at least 3.
        IndexedImage bottom(15 * h, std::max(3, h / 3), TRANSPARENT);
        bevel_panel(bottom, 0, 0, bottom.width, bottom.height, a.panel(9), a.panel(15), a.panel(4), false, a.ink());
        out[++last] = fill_run_sprite(bottom, TRANSPARENT);
    }
    // The six icons come last, after the column and any jukebox pieces.
    if (art->ranks) {
        const int slot = area(layout, art->ranks).h;
        for (int icon = 0; icon < 6; ++icon)
            out[++last] = fill_run_sprite(qualification_icon(a, icon, slot), TRANSPARENT);
    }
    return out;
}

} // namespace datakit
