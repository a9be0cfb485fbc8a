/*
 * Draws the full-screen pictures and sprite sheets of the game's panel screens and writes them
 * into the data set. The screens are the statement, policy, research, bank, casebook, town map,
 * auction, hall of fame, awards, status report, graphs and staff, plus the letter's buttons. Every
 * picture starts from the shared wall and places its parts at boxes named in the window layout
 * file, so the art follows that layout. Each sprite sheet holds the pressed, lit or animated forms
 * of those parts at fixed indices, and index 0 is always left as an empty sprite.
 * write_panel_screens parses the layout once and passes it, with the set's palette, to every
 * builder. Parts keep the TRANSPARENT index wherever nothing is drawn.
 */
#include "tools/datakit/panel_screen_art.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/datakit/canvas.h"
#include "tools/datakit/sprite_runs.h"
#include "tools/datakit/window_art.h"

namespace datakit {

namespace {

// The index every part image is created with, and the one handed to paste and fill_run_sprite. A
// button's or plate's untouched background therefore stays out of the picture it is laid on and
// out of its sprite.
constexpr uint8_t TRANSPARENT = 254;
// The policy knob's size in pixels; KNOB_WIDTH also sets where each groove starts, half a knob in
// from its track box's left edge.
constexpr int KNOB_WIDTH = 64;
constexpr int KNOB_HEIGHT = 24;
// How far the knob's centre runs along policy tracks 1 to 3, in pixels; REST_SLIDER_TRAVEL is the
// shorter run of track 4.
constexpr int SLIDER_TRAVEL = 299;
constexpr int REST_SLIDER_TRAVEL = 251;

using Box = LayoutBox;

// Shorthand for layout_box. Every name asked for below, such as "stat_close" or "pol_track_1", has
// to be present in the parsed layout text.
Box box(const WindowLayoutSource& layout, const std::string& name) { return layout_box(layout, name); }

// The wall behind every panel screen: tiles in the panel ramp with a header
// band and a frame.
IndexedImage wall(const GamePalette& p)
{
    // The wall covers the whole 640 x 480 screen. The gradient paints all of it over the initial
    // index 0, then the seams cut it into 48 x 24 tiles, and a one-pixel ink frame closes the
    // edge.
    IndexedImage img(640, 480, 0);
    vertical_gradient(img, p, "panel", 0, 0, 640, 480, 0.55, 0.35);
    for (int y = 0; y < 480; y += 24)
        fill_rect(img, 0, y, 640, 1, p.shade("panel", 8));
    for (int x = 0; x < 640; x += 48)
        fill_rect(img, x, 0, 1, 480, p.shade("panel", 8));
    frame_rect(img, 0, 0, 640, 480, p.shade("ink", 0));
    return img;
}

// A square button with a cross on it, raised or pressed.
IndexedImage close_button(const GamePalette& p, int side, bool pressed)
{
    IndexedImage img(side, side, TRANSPARENT);
    bevel_panel(img, 0, 0, side, side, p.shade("alert", pressed ? 3 : 4), p.shade("alert", 6), p.shade("alert", 1),
                pressed, p.shade("ink", 0));
    // A pressed form moves its sign one pixel down and right and swaps the bevel to sunken;
    // bank_button, arrow_button, board_arrow_button and switch_button do the same.
    const int o = pressed ? 1 : 0;
    // The cross runs from a quarter in to a quarter from the far edge, so side 20 gives a = 5 and
    // b = 14. Each diagonal is drawn three times, one pixel left, centred and one pixel right, for
    // a three-pixel stroke.
    const int a = side / 4, b = side - side / 4 - 1;
    for (int d = -1; d <= 1; ++d) {
        draw_line(img, a + o + d, a + o, b + o + d, b + o, p.shade("grey", 13));
        draw_line(img, b + o + d, a + o, a + o + d, b + o, p.shade("grey", 13));
    }
    return img;
}

// The bank manager's button: a small bank with columns under a roof.
IndexedImage bank_button(const GamePalette& p, int w, int h, bool pressed)
{
    IndexedImage img(w, h, TRANSPARENT);
    bevel_panel(img, 0, 0, w, h, p.shade("go", pressed ? 2 : 3), p.shade("go", 5), p.shade("go", 0), pressed,
                p.shade("ink", 0));
    const int o = pressed ? 1 : 0;
    // The roof is a triangle 32 wide and 6 tall. Five columns at offsets -12, -6, 0, 6 and 12 from
    // the centre stand from two pixels under it down to three above the base, and a 35-pixel
    // plinth fills the last three rows. All of it follows the one-pixel press shift.
    const int cx = w / 2 + o, top = 4 + o, base = h - 5 + o;
    fill_polygon(img, {{cx - 16, top + 6}, {cx, top}, {cx + 16, top + 6}}, p.shade("paper", 7));
    for (int c = -12; c <= 12; c += 6)
        fill_rect(img, cx + c - 1, top + 8, 3, base - top - 10, p.shade("paper", 6));
    fill_rect(img, cx - 17, base - 2, 35, 3, p.shade("paper", 7));
    return img;
}

// Builders size each part from the same box's w and h, so the part fills the box it is laid in.
void paste_at(IndexedImage& img, const IndexedImage& part, const Box& b) { paste(img, part, b.x, b.y, TRANSPARENT); }

IndexedImage statement_picture(const GamePalette& p, const WindowLayoutSource& layout)
{
    IndexedImage img = wall(p);
    // The ledger sheet, from the name down to below the closing line.
    bevel_panel(img, 24, 4, 592, 424, p.shade("paper", 6), p.shade("paper", 7), p.shade("paper", 2), false,
                p.shade("ink", 0));
    // The headings' band runs from heading 0's left edge to heading 4's right edge and is as tall
    // as heading 0. Its left and right ends also bound the rules, the column lines and the closing
    // row below.
    const Box first = box(layout, "stat_heading_0");
    const Box last = box(layout, "stat_heading_4");
    const Box closing = box(layout, "stat_heading_5");
    const int left = first.x, right = last.x + last.w;
    fill_rect(img, left, first.y, right - left, first.h, p.shade("paper", 4));
    // Faint rules every 14 pixels under the headings, and the column bands.
    for (int y = 40 + 13; y < closing.y; y += 14)
        fill_rect(img, left, y, right - left, 1, p.shade("paper", 5));
    // The rules start at the fixed row 53 (40 + 13), not at the headings' box, and go on every 14
    // pixels while above closing.y: 53, 67, 81 and so on. Each of headings 1 to 4 then gets a
    // one-pixel column line just left of its box, from the band's top to the closing row's bottom.
    for (int i = 1; i <= 4; ++i) {
        const Box c = box(layout, "stat_heading_" + std::to_string(i));
        fill_rect(img, c.x - 1, first.y, 1, closing.y + closing.h - first.y, p.shade("paper", 3));
    }
    // An ink line two pixels above the closing row marks the total. The closing row's band then
    // runs from its own box's left edge to the headings' right edge.
    fill_rect(img, left, closing.y - 2, right - left, 1, p.shade("ink", 1));
    fill_rect(img, closing.x, closing.y, right - closing.x, closing.h, p.shade("paper", 4));
    // Both buttons are pasted raised; statement_sprites builds their pressed forms from the same
    // boxes, so the sizes match.
    paste_at(img, close_button(p, box(layout, "stat_close").w, false), box(layout, "stat_close"));
    const Box bank = box(layout, "stat_bank");
    paste_at(img, bank_button(p, bank.w, bank.h, false), bank);
    return img;
}

std::vector<SheetSprite> statement_sprites(const GamePalette& p, const WindowLayoutSource& layout)
{
    // Sheet order: 1 is the pressed close button and 2 the pressed bank button.
    const Box bank = box(layout, "stat_bank");
    return {SheetSprite{}, fill_run_sprite(close_button(p, box(layout, "stat_close").w, true), TRANSPARENT),
            fill_run_sprite(bank_button(p, bank.w, bank.h, true), TRANSPARENT)};
}

IndexedImage policy_picture(const GamePalette& p, const WindowLayoutSource& layout)
{
    IndexedImage img = wall(p);
    const Box top = box(layout, "pol_label_0");
    const Box sw = box(layout, "pol_switch");
    // The wooden panel reaches 40 pixels past label 0 on each side and runs from 20 above it to 24
    // below the switch's bottom, so its height follows where the layout puts the switch.
    bevel_panel(img, top.x - 40, top.y - 20, top.w + 80, sw.y + sw.h + 24 - (top.y - 20), p.shade("wood", 7),
                p.shade("wood", 10), p.shade("wood", 3), false, p.shade("ink", 0));
    for (int k = 1; k <= 4; ++k) {
        const Box t = box(layout, "pol_track_" + std::to_string(k));
        // Track 4 takes the shorter travel. The groove starts at x1, the knob's centre at the
        // track's left end (t.x + 32), and with three pixels spare at each end it is travel + 7
        // wide.
        const int travel = k == 4 ? REST_SLIDER_TRAVEL : SLIDER_TRAVEL;
        const int x1 = t.x + KNOB_WIDTH / 2, cy = t.y + t.h / 2;
        // The groove the knob runs in, with a tick every tenth of it.
        bevel_panel(img, x1 - 3, cy - 3, travel + 7, 7, p.shade("ink", 1), p.shade("ink", 0), p.shade("wood", 9), true);
        // Eleven ticks fall at x1 + travel * i / 10 in integer steps, so travel 299 puts them at
        // offsets 0, 29, 59, ..., 149, ..., 299. Ticks 0, 5 and 10 are five pixels long and the
        // rest three, drawn down from the track's top and up from its bottom.
        for (int i = 0; i <= 10; ++i) {
            const int x = x1 + travel * i / 10;
            fill_rect(img, x, t.y, 1, i % 5 == 0 ? 5 : 3, p.shade("wood", 2));
            fill_rect(img, x, t.y + t.h - (i % 5 == 0 ? 5 : 3), 1, i % 5 == 0 ? 5 : 3, p.shade("wood", 2));
        }
    }
    // A sunken well three pixels round the switch box; the switch sprites are built at that box's
    // own size.
    bevel_panel(img, sw.x - 3, sw.y - 3, sw.w + 6, sw.h + 6, p.shade("wood", 4), p.shade("wood", 2),
                p.shade("wood", 10), true);
    paste_at(img, close_button(p, box(layout, "pol_close").w, false), box(layout, "pol_close"));
    return img;
}

IndexedImage knob(const GamePalette& p)
{
    // The grip notches sit at x = KNOB_WIDTH / 2, the same half-width from which policy_picture
    // starts each groove.
    IndexedImage img(KNOB_WIDTH, KNOB_HEIGHT, TRANSPARENT);
    bevel_panel(img, 0, 0, KNOB_WIDTH, KNOB_HEIGHT, p.shade("metal", 6), p.shade("metal", 7), p.shade("metal", 2),
                false, p.shade("ink", 0));
    // The grip: a notch at the knob's middle, above and below its text.
    fill_rect(img, KNOB_WIDTH / 2, 1, 1, 3, p.shade("alert", 3));
    fill_rect(img, KNOB_WIDTH / 2, KNOB_HEIGHT - 4, 1, 3, p.shade("alert", 3));
    return img;
}

// The switch: its lit half says which answer holds, green "yes" on the
// left and red "no" on the right.
IndexedImage switch_picture(const GamePalette& p, const Box& sw, bool yes)
{
    // The left half is sunken exactly when yes holds, and the right half when it doesn't. The lit
    // shades follow: yes gives green 4/6 beside red 1/2, no gives green 1/2 beside red 4/6. An odd
    // width gives the right half the extra pixel, so w = 61 splits into 30 and 31.
    IndexedImage img(sw.w, sw.h, TRANSPARENT);
    const int half = sw.w / 2;
    bevel_panel(img, 0, 0, half, sw.h, p.shade("go", yes ? 4 : 1), p.shade("go", yes ? 6 : 2), p.shade("go", 0), yes,
                p.shade("ink", 0));
    bevel_panel(img, half, 0, sw.w - half, sw.h, p.shade("alert", yes ? 1 : 4), p.shade("alert", yes ? 2 : 6),
                p.shade("alert", 0), !yes, p.shade("ink", 0));
    // A tick on the yes half, a bar on the no half.
    const uint8_t mark = p.shade("grey", 13);
    // Both signs are drawn in both states; only the halves' shades and bevels change. The tick is
    // three one-pixel strokes stacked downward, its short arm meeting the long one at (half/2 - 3,
    // cy + 4).
    const int cy = sw.h / 2;
    for (int d = 0; d < 3; ++d) {
        draw_line(img, half / 2 - 8, cy + d - 1, half / 2 - 3, cy + 4 + d, mark);
        draw_line(img, half / 2 - 3, cy + 4 + d, half / 2 + 8, cy - 7 + d, mark);
    }
    fill_rect(img, half + half / 2 - 9, cy - 1, 18, 3, mark);
    return img;
}

std::vector<SheetSprite> policy_sprites(const GamePalette& p, const WindowLayoutSource& layout)
{
    // Sheet order: 1 is the knob, 2 the switch on no, 3 the switch on yes, 4 the pressed close
    // button.
    const Box sw = box(layout, "pol_switch");
    return {SheetSprite{}, fill_run_sprite(knob(p), TRANSPARENT),
            fill_run_sprite(switch_picture(p, sw, false), TRANSPARENT),
            fill_run_sprite(switch_picture(p, sw, true), TRANSPARENT),
            fill_run_sprite(close_button(p, box(layout, "pol_close").w, true), TRANSPARENT)};
}

// A small square button with an arrow: up, down, left (minus) or right
// (plus), raised or pressed.
enum Arrow { ARROW_UP, ARROW_DOWN, ARROW_LEFT, ARROW_RIGHT };
IndexedImage arrow_button(const GamePalette& p, int w, int h, Arrow arrow, bool pressed)
{
    IndexedImage img(w, h, TRANSPARENT);
    bevel_panel(img, 0, 0, w, h, p.shade("metal", pressed ? 3 : 5), p.shade("metal", 7), p.shade("metal", 1), pressed,
                p.shade("ink", 0));
    const int o = pressed ? 1 : 0;
    // The triangle scales with the smaller side, r = min(w, h) / 4. A 24 x 20 button gives r = 5,
    // a base 2r = 10 wide and a depth of r + r/2 = 7 from base to tip.
    const int cx = w / 2 + o, cy = h / 2 + o, r = std::min(w, h) / 4;
    std::vector<Point> tri;
    switch (arrow) {
    case ARROW_UP:
        tri = {{cx - r, cy + r / 2}, {cx, cy - r}, {cx + r, cy + r / 2}};
        break;
    case ARROW_DOWN:
        tri = {{cx - r, cy - r / 2}, {cx, cy + r}, {cx + r, cy - r / 2}};
        break;
    case ARROW_LEFT:
        tri = {{cx + r / 2, cy - r}, {cx - r, cy}, {cx + r / 2, cy + r}};
        break;
    // ARROW_RIGHT takes this branch: base at cx - r/2, tip at cx + r.
    default:
        tri = {{cx - r / 2, cy - r}, {cx + r, cy}, {cx - r / 2, cy + r}};
        break;
    }
    fill_polygon(img, tri, p.shade("ink", 0));
    return img;
}

// A one-colour box with a one-pixel edge. Passing the same index for both gives a solid block,
// which is how the one-pixel bar slices below are made.
IndexedImage plain_box(int w, int h, uint8_t fill, uint8_t edge)
{
    IndexedImage img(w, h, fill);
    frame_rect(img, 0, 0, w, h, edge);
    return img;
}

SheetSprite sprite_of(const IndexedImage& img) { return fill_run_sprite(img, TRANSPARENT); }

// The research lab: five benches with their share dials and progress
// troughs, two machines in the top corners.
IndexedImage research_picture(const GamePalette& p, const WindowLayoutSource& layout)
{
    // The benches are numbered 0 to 4 in the layout names. Each bar's trough is a fixed 294 pixels
    // wide, starting two pixels left of the bar box and two above and below it, whatever the bar
    // box's own width.
    IndexedImage img = wall(p);
    bevel_panel(img, 24, 88, 612, 300, p.shade("metal", 4), p.shade("metal", 6), p.shade("metal", 1), false,
                p.shade("ink", 0));
    for (int q = 0; q < 5; ++q) {
        const std::string n = std::to_string(q);
        const Box figure = box(layout, "res_figure_" + n);
        bevel_panel(img, figure.x, figure.y, figure.w, figure.h, p.shade("paper", 6), p.shade("paper", 7),
                    p.shade("paper", 2), true);
        const Box bar = box(layout, "res_bar_" + n);
        bevel_panel(img, bar.x - 2, bar.y - 2, 294, bar.h + 4, p.shade("ink", 1), p.shade("ink", 0),
                    p.shade("metal", 7), true);
        // The lower and raise buttons are pasted raised, as left and right arrows.
        // research_sprites takes the pressed forms from bench 0's lower box, so they match the
        // picture only where every bench's buttons share bench 0's size.
        paste_at(img,
                 arrow_button(p, box(layout, "res_lower_" + n).w, box(layout, "res_lower_" + n).h, ARROW_LEFT, false),
                 box(layout, "res_lower_" + n));
        paste_at(img,
                 arrow_button(p, box(layout, "res_raise_" + n).w, box(layout, "res_raise_" + n).h, ARROW_RIGHT, false),
                 box(layout, "res_raise_" + n));
    }
    const Box total = box(layout, "res_total");
    bevel_panel(img, total.x, total.y, total.w, total.h, p.shade("paper", 6), p.shade("paper", 7), p.shade("paper", 2),
                true);
    paste_at(img, close_button(p, box(layout, "res_close").w, false), box(layout, "res_close"));
    return img;
}

// A machine's frame: a cabinet whose lamp row lights one lamp after
// another, and a dial whose needle turns.
IndexedImage machine_frame(const GamePalette& p, int f, bool dial)
{
    // Every frame is 64 x 64, and f picks the step. On a dial the needle goes to one of eight
    // offsets, DX[f % 8] and DY[f % 8], turning clockwise on screen from straight up; f = 2 gives
    // (20, 0), due right.
    IndexedImage img(64, 64, TRANSPARENT);
    bevel_panel(img, 0, 0, 64, 64, p.shade("metal", 3), p.shade("metal", 6), p.shade("metal", 1), false,
                p.shade("ink", 0));
    if (dial) {
        fill_ellipse(img, 32, 32, 22, 22, p.shade("paper", 7));
        static const int DX[8] = {0, 14, 20, 14, 0, -14, -20, -14};
        static const int DY[8] = {-20, -14, 0, 14, 20, 14, 0, -14};
        draw_line(img, 32, 32, 32 + DX[f % 8], 32 + DY[f % 8], p.shade("alert", 3));
    } else {
        // Without a dial, eight 5 x 8 lamps sit at x = 6 + 7i, from 6 to 59. Lamp f is lit, and an
        // f outside 0 to 7 lights none.
        for (int i = 0; i < 8; ++i)
            fill_rect(img, 6 + i * 7, 28, 5, 8, i == f ? p.shade("go", 6) : p.shade("go", 1));
    }
    return img;
}

std::vector<SheetSprite> research_sprites(const GamePalette& p, const WindowLayoutSource& layout)
{
    const Box lower = box(layout, "res_lower_0");
    // Sheet order: 1 and 2 are the pressed left and right arrows at bench 0's lower-button size,
    // and 3 is a 4-pixel-wide slice of a progress bar as tall as bench 0's bar. 4 is the pressed
    // close button, then come the dial's eight frames at 5 to 12 and the lamp cabinet's eight at
    // 13 to 20.
    std::vector<SheetSprite> out = {
        SheetSprite{}, sprite_of(arrow_button(p, lower.w, lower.h, ARROW_LEFT, true)),
        sprite_of(arrow_button(p, lower.w, lower.h, ARROW_RIGHT, true)),
        sprite_of(plain_box(4, box(layout, "res_bar_0").h, p.shade("go", 5), p.shade("go", 2))),
        sprite_of(close_button(p, box(layout, "res_close").w, true))};
    for (int f = 0; f < 8; ++f)
        out.push_back(sprite_of(machine_frame(p, f, true)));
    for (int f = 0; f < 8; ++f)
        out.push_back(sprite_of(machine_frame(p, f, false)));
    return out;
}

// The bank: a counter with the figures' slots on the left, the insurers'
// board on the right, the loan buttons under it, the statement ledger and
// the town map's plan in the bottom corners.
IndexedImage bank_picture(const GamePalette& p, const WindowLayoutSource& layout)
{
    IndexedImage img = wall(p);
    // The counter is a fixed 320 x 290 panel at (20, 30).
    bevel_panel(img, 20, 30, 320, 290, p.shade("wood", 6), p.shade("wood", 9), p.shade("wood", 2), false,
                p.shade("ink", 0));
    // The four value slots and two rate slots are sunken plates inset 40 pixels from each side of
    // their boxes, so a box narrower than 81 pixels shows no plate.
    for (int k = 0; k < 4; ++k) {
        const Box v = box(layout, "bm_value_" + std::to_string(k));
        bevel_panel(img, v.x + 40, v.y, v.w - 80, v.h, p.shade("paper", 6), p.shade("paper", 7), p.shade("paper", 2),
                    true);
    }
    for (int k = 0; k < 2; ++k) {
        const Box v = box(layout, "bm_rate_" + std::to_string(k));
        bevel_panel(img, v.x + 40, v.y, v.w - 80, v.h, p.shade("paper", 6), p.shade("paper", 7), p.shade("paper", 2),
                    true);
    }
    // The insurers' board is a fixed 260 x 300 panel at (352, 36).
    bevel_panel(img, 352, 36, 260, 300, p.shade("panel", 8), p.shade("panel", 12), p.shade("panel", 3), false,
                p.shade("ink", 0));
    for (const char* name : {"bm_repay", "bm_borrow"}) {
        const Box b = box(layout, name);
        bevel_panel(img, b.x, b.y, b.w, b.h, p.shade("go", 3), p.shade("go", 5), p.shade("go", 0), false,
                    p.shade("ink", 0));
    }
    // Repay carries a minus, a 21 x 3 bar at its centre. Borrow carries the same bar crossed by a
    // 3 x 21 one, a plus.
    const Box repay = box(layout, "bm_repay"), borrow = box(layout, "bm_borrow");
    fill_rect(img, repay.x + repay.w / 2 - 10, repay.y + repay.h / 2 - 1, 21, 3, p.shade("grey", 13));
    fill_rect(img, borrow.x + borrow.w / 2 - 10, borrow.y + borrow.h / 2 - 1, 21, 3, p.shade("grey", 13));
    fill_rect(img, borrow.x + borrow.w / 2 - 1, borrow.y + borrow.h / 2 - 10, 3, 21, p.shade("grey", 13));
    const Box ledger = box(layout, "bm_statement");
    bevel_panel(img, ledger.x, ledger.y, ledger.w, ledger.h, p.shade("paper", 6), p.shade("paper", 7),
                p.shade("paper", 2), false, p.shade("ink", 0));
    // Ledger rules run every 8 pixels from 8 below the ledger's top to 4 above its bottom, with an
    // 8-pixel margin on each side.
    for (int y = ledger.y + 8; y < ledger.y + ledger.h - 4; y += 8)
        fill_rect(img, ledger.x + 8, y, ledger.w - 16, 1, p.shade("paper", 3));
    const Box plan = box(layout, "bm_town_map");
    bevel_panel(img, plan.x, plan.y, plan.w, plan.h, p.shade("plant", 4), p.shade("plant", 6), p.shade("plant", 1),
                false, p.shade("ink", 0));
    // The plan's roads are two-pixel grey strips every 24 pixels from 16 in, each two pixels short
    // of the plan's top and bottom.
    for (int x = plan.x + 16; x < plan.x + plan.w; x += 24)
        fill_rect(img, x, plan.y + 2, 2, plan.h - 4, p.shade("grey", 10));
    paste_at(img, close_button(p, box(layout, "bm_close").w, false), box(layout, "bm_close"));
    return img;
}

std::vector<SheetSprite> bank_sprites(const GamePalette& p, const WindowLayoutSource& layout)
{
    const Box sheet = box(layout, "bm_sheet");
    // The graph sheet is drawn in an image of bm_sheet's size, so bm_graph's grid is shifted by
    // the sheet's origin. Its rules run every 20 pixels from the graph's top down to its bottom
    // edge inclusive.
    IndexedImage graph(sheet.w, sheet.h, TRANSPARENT);
    bevel_panel(graph, 0, 0, sheet.w, sheet.h, p.shade("paper", 7), p.shade("paper", 7), p.shade("paper", 3), false,
                p.shade("ink", 0));
    const Box g = box(layout, "bm_graph");
    for (int y = g.y; y <= g.y + g.h; y += 20)
        fill_rect(graph, g.x - sheet.x, y - sheet.y, g.w, 1, p.shade("paper", 4));
    const Box back = box(layout, "bm_back");
    const Box company = box(layout, "bm_company_0");
    IndexedImage button(company.w, company.h, TRANSPARENT);
    bevel_panel(button, 0, 0, company.w, company.h, p.shade("paper", 6), p.shade("paper", 7), p.shade("paper", 2),
                false, p.shade("ink", 0));
    // Sheet order: 1 is the graph sheet, 2 the back button as a raised left arrow, 3 a company
    // button at company 0's size. 4 is the repay button's pressed plate, 5 the pressed close
    // button, and 6 to 12 the idle figures.
    std::vector<SheetSprite> out = {
        SheetSprite{},
        sprite_of(graph),
        sprite_of(arrow_button(p, back.w, back.h, ARROW_LEFT, false)),
        sprite_of(button),
        sprite_of(plain_box(box(layout, "bm_repay").w, box(layout, "bm_repay").h, p.shade("go", 2), p.shade("ink", 0))),
        sprite_of(close_button(p, box(layout, "bm_close").w, true))};
    // The idle figures: a clerk's head turning, a lamp blinking, a clock's
    // pendulum.
    for (int k = 0; k < 7; ++k) {
        IndexedImage f(64, 64, TRANSPARENT);
        // Each figure is one ellipse, 20 pixels in half-height, whose half-width cycles 12, 16, 20
        // with k % 3. k 0 to 2 take the pale skin ramp, 3 and 4 fire, and 5 and 6 metal, at shade
        // 4 + k % 3; so k = 4 is a fire ellipse of half-width 16 at shade 5.
        fill_ellipse(f, 32, 32, 12 + k % 3 * 4, 20, p.shade(k < 3 ? "skin_pale" : k < 5 ? "fire" : "metal", 4 + k % 3));
        out.push_back(sprite_of(f));
    }
    return out;
}

// The casebook: a book opened on its list page (left) and its details
// page (right) with the buttons at its foot.
IndexedImage casebook_picture(const GamePalette& p, const WindowLayoutSource& layout)
{
    IndexedImage img = wall(p);
    // The cover is a 616 x 424 panel carrying two pages: the list page, 240 wide at x 16, and the
    // details page, 368 wide, butting it at x 256.
    bevel_panel(img, 12, 4, 616, 424, p.shade("clothes_red", 2), p.shade("clothes_red", 4), p.shade("clothes_red", 0),
                false, p.shade("ink", 0));
    bevel_panel(img, 16, 36, 240, 384, p.shade("paper", 6), p.shade("paper", 7), p.shade("paper", 3), false);
    bevel_panel(img, 256, 36, 368, 384, p.shade("paper", 6), p.shade("paper", 7), p.shade("paper", 3), false);
    // The title's label, a slip of the pages' paper on the cover, so that
    // the ink of the title reads on it.
    const Box title = box(layout, "cb_title");
    bevel_panel(img, title.x - 4, title.y, title.w + 8, title.h, p.shade("paper", 6), p.shade("paper", 7),
                p.shade("paper", 3), false);
    const Box selected = box(layout, "cb_rows");
    // The highlighted list row is a band one cb_rows height tall, drawn eight of those heights
    // below the rows box's top.
    fill_rect(img, selected.x, selected.y + 8 * selected.h, selected.w, selected.h, p.shade("paper", 4));
    // The six value slots are sunken plates inset two pixels from each side.
    for (int k = 0; k < 6; ++k) {
        const Box v = box(layout, "cb_value_" + std::to_string(k));
        bevel_panel(img, v.x + 2, v.y, v.w - 4, v.h, p.shade("paper", 7), p.shade("paper", 7), p.shade("paper", 3),
                    true);
    }
    const Box cure = box(layout, "cb_cure");
    frame_rect(img, cure.x, cure.y, cure.w, cure.h, p.shade("paper", 3));
    const struct {
        const char* name;
        Arrow arrow;
    } buttons[] = {{"cb_prev", ARROW_UP}, {"cb_next", ARROW_DOWN}, {"cb_lower", ARROW_LEFT}, {"cb_raise", ARROW_RIGHT}};
    for (const auto& b : buttons) {
        const Box at = box(layout, b.name);
        paste_at(img, arrow_button(p, at.w, at.h, b.arrow, false), at);
    }
    paste_at(img, close_button(p, box(layout, "cb_close").w, false), box(layout, "cb_close"));
    return img;
}

// The casebook's icons: 64 x 64 plates with a sign on each.
IndexedImage icon_plate(const GamePalette& p, const char* ramp, int sign)
{
    IndexedImage img(64, 64, TRANSPARENT);
    bevel_panel(img, 0, 0, 64, 64, p.shade(ramp, 4), p.shade(ramp, 6), p.shade(ramp, 1), false, p.shade("ink", 0));
    const uint8_t mark = p.shade("grey", 13);
    // Signs 0 to 5 each have their own drawing. Any other value, such as the 6 used below, gets
    // the diagonal cross.
    switch (sign) {
    case 0: // a cross of treatment
        fill_rect(img, 26, 12, 12, 40, mark);
        fill_rect(img, 12, 26, 40, 12, mark);
        break;
    case 1: // a pill
        fill_ellipse(img, 32, 32, 20, 10, mark);
        // A dark line down the pill's middle, in the plate's own ramp, splits it into two halves.
        fill_rect(img, 31, 22, 2, 21, p.shade(ramp, 1));
        break;
    case 2: // a scalpel
        draw_line(img, 14, 50, 50, 14, mark);
        draw_line(img, 15, 50, 51, 14, mark);
        fill_rect(img, 12, 46, 8, 6, mark);
        break;
    case 3: // a padlock
        fill_rect(img, 20, 30, 24, 20, mark);
        frame_rect(img, 24, 16, 16, 16, mark);
        break;
    case 4: // a couch
        fill_rect(img, 12, 34, 40, 10, mark);
        fill_rect(img, 12, 24, 10, 12, mark);
        break;
    case 5: // a tick
        for (int d = 0; d < 4; ++d) {
            draw_line(img, 14, 32 + d, 26, 44 + d, mark);
            draw_line(img, 26, 44 + d, 50, 18 + d, mark);
        }
        break;
    default: // a cross of refusal
        for (int d = 0; d < 4; ++d) {
            draw_line(img, 16 + d, 16, 46 + d, 48, mark);
            draw_line(img, 46 + d, 16, 16 + d, 48, mark);
        }
        break;
    }
    return img;
}

std::vector<SheetSprite> casebook_sprites(const GamePalette& p, const WindowLayoutSource& layout)
{
    const Box raise = box(layout, "cb_raise"), prev = box(layout, "cb_prev");
    // Sheet order: 1 and 2 are the pressed right and left arrows at cb_raise's size, 3 and 4 the
    // pressed up and down arrows at cb_prev's size, 5 the pressed close button, and 6 to 12 the
    // plates with signs 0 to 6.
    std::vector<SheetSprite> out = {SheetSprite{},
                                    sprite_of(arrow_button(p, raise.w, raise.h, ARROW_RIGHT, true)),
                                    sprite_of(arrow_button(p, raise.w, raise.h, ARROW_LEFT, true)),
                                    sprite_of(arrow_button(p, prev.w, prev.h, ARROW_UP, true)),
                                    sprite_of(arrow_button(p, prev.w, prev.h, ARROW_DOWN, true)),
                                    sprite_of(close_button(p, box(layout, "cb_close").w, true)),
                                    sprite_of(icon_plate(p, "panel", 0)),
                                    sprite_of(icon_plate(p, "metal", 1)),
                                    sprite_of(icon_plate(p, "clothes_red", 2)),
                                    sprite_of(icon_plate(p, "grey", 3)),
                                    sprite_of(icon_plate(p, "carpet", 4)),
                                    sprite_of(icon_plate(p, "go", 5)),
                                    sprite_of(icon_plate(p, "alert", 6))};
    // The sheet's numbers up to 72: the research rows' two plates at 66
    // and 72, small blanks between.
    while (out.size() < 66)
        out.push_back(sprite_of(IndexedImage(1, 1, TRANSPARENT)));
    // Padding with 1 x 1 blanks up to 66 entries puts this tick plate at index 66. The second
    // padding puts the padlock plate at index 72, so the sheet ends with 73 entries.
    out.push_back(sprite_of(icon_plate(p, "go", 5)));
    while (out.size() < 72)
        out.push_back(sprite_of(IndexedImage(1, 1, TRANSPARENT)));
    out.push_back(sprite_of(icon_plate(p, "grey", 3)));
    return out;
}

// The town map: a frame round the plan's place (its 384 x 384 pixels are
// drawn by the program), the layer and heating buttons with their figures'
// slots on the left, the information strip and the balance under it.
IndexedImage town_picture(const GamePalette& p, const WindowLayoutSource& layout)
{
    IndexedImage img = wall(p);
    // A sunken frame 392 pixels square at (226, 21), with the plan's 384-pixel ground filled four
    // pixels inside it at (230, 25).
    bevel_panel(img, 226, 21, 392, 392, p.shade("plant", 2), p.shade("plant", 4), p.shade("plant", 0), true,
                p.shade("ink", 0));
    fill_rect(img, 230, 25, 384, 384, p.shade("plant", 3));
    bevel_panel(img, 8, 52, 210, 280, p.shade("wood", 6), p.shade("wood", 9), p.shade("wood", 2), false,
                p.shade("ink", 0));
    // Five layer buttons, raised green, each with its figure slot. The sixth slot, tm_figure_5,
    // has no layer button and is drawn after the loop.
    for (int k = 0; k < 5; ++k) {
        const Box b = box(layout, "tm_layer_" + std::to_string(k));
        bevel_panel(img, b.x, b.y, b.w, b.h, p.shade("go", 4), p.shade("go", 6), p.shade("go", 1), false,
                    p.shade("ink", 0));
        const Box f = box(layout, "tm_figure_" + std::to_string(k));
        bevel_panel(img, f.x, f.y, f.w, f.h, p.shade("paper", 6), p.shade("paper", 7), p.shade("paper", 2), true);
    }
    const Box f5 = box(layout, "tm_figure_5");
    bevel_panel(img, f5.x, f5.y, f5.w, f5.h, p.shade("paper", 6), p.shade("paper", 7), p.shade("paper", 2), true);
    const Box down = box(layout, "tm_heat_down"), up = box(layout, "tm_heat_up");
    paste_at(img, arrow_button(p, down.w, down.h, ARROW_LEFT, false), down);
    paste_at(img, arrow_button(p, up.w, up.h, ARROW_RIGHT, false), up);
    const Box info = box(layout, "tm_info_0");
    // The information strip is fixed at 384 wide, the plan's width, and reaches two pixels beyond
    // its box above and below.
    bevel_panel(img, info.x, info.y - 2, 384, info.h + 4, p.shade("paper", 6), p.shade("paper", 7), p.shade("paper", 2),
                true);
    const Box balance = box(layout, "tm_balance");
    bevel_panel(img, balance.x, balance.y, balance.w, balance.h, p.shade("ink", 1), p.shade("ink", 0),
                p.shade("ink", 3), true);
    paste_at(img, close_button(p, box(layout, "tm_close").w, false), box(layout, "tm_close"));
    return img;
}

std::vector<SheetSprite> town_sprites(const GamePalette& p, const WindowLayoutSource& layout)
{
    const Box layer = box(layout, "tm_layer_0");
    const Box down = box(layout, "tm_heat_down");
    // Sheet order: 1 to 5 are the layer buttons switched off, all sunken red at layer 0's size. 6
    // and 7 are the pressed heat arrows, 8 the pressed close button, 9 a one-pixel-wide slice of
    // the heat bar, and 10 to 19 the glows for levels 1 to 10.
    std::vector<SheetSprite> out = {SheetSprite{}};
    for (int k = 0; k < 5; ++k) { // the layer buttons switched off
        IndexedImage off(layer.w, layer.h, TRANSPARENT);
        bevel_panel(off, 0, 0, layer.w, layer.h, p.shade("alert", 1), p.shade("alert", 2), p.shade("alert", 0), true,
                    p.shade("ink", 0));
        out.push_back(sprite_of(off));
    }
    out.push_back(sprite_of(arrow_button(p, down.w, down.h, ARROW_LEFT, true)));
    out.push_back(sprite_of(arrow_button(p, down.w, down.h, ARROW_RIGHT, true)));
    out.push_back(sprite_of(close_button(p, box(layout, "tm_close").w, true)));
    out.push_back(sprite_of(plain_box(1, box(layout, "tm_heat_bar").h, p.shade("fire", 3), p.shade("fire", 3))));
    for (int level = 1; level <= 10; ++level) { // the heat glow grows with the level
        // The radius is 2 + level with a core of half that. Level 1 gives a 7 x 7 image of radius
        // 3 with core 1; level 10 gives a 25 x 25 image of radius 12 with core 6.
        const int r = 2 + level;
        IndexedImage glow(2 * r + 1, 2 * r + 1, TRANSPARENT);
        fill_ellipse(glow, r, r, r, r, p.shade("fire", 4));
        fill_ellipse(glow, r, r, r / 2, r / 2, p.shade("fire", 2));
        out.push_back(sprite_of(glow));
    }
    return out;
}

// The auction room: the price board, the gavel's stand, the bid buttons.
IndexedImage bid_picture(const GamePalette& p, const WindowLayoutSource& layout)
{
    IndexedImage img = wall(p);
    const Box price = box(layout, "bid_price");
    bevel_panel(img, price.x, price.y, price.w, price.h, p.shade("paper", 6), p.shade("paper", 7), p.shade("paper", 2),
                true);
    // The gavel's stand is a fixed 64 x 330 post at (262, 88); the price board above follows its
    // layout box.
    bevel_panel(img, 262, 88, 64, 330, p.shade("wood", 6), p.shade("wood", 9), p.shade("wood", 2), false);
    for (const char* name : {"bid_button_0", "bid_button_1"}) {
        const Box b = box(layout, name);
        bevel_panel(img, b.x, b.y, b.w, b.h, p.shade("go", 3), p.shade("go", 5), p.shade("go", 0), false,
                    p.shade("ink", 0));
    }
    return img;
}

std::vector<SheetSprite> bid_sprites(const GamePalette& p, const WindowLayoutSource& layout)
{
    const Box b = box(layout, "bid_button_0");
    // Sheet order: 1 is the pressed bid button at button 0's size, 2 a 1 x 1 blank, then 3 to 10
    // the gavel's frames. Three entries come before the loop, so each frame's k is also its index.
    std::vector<SheetSprite> out = {SheetSprite{}, sprite_of(plain_box(b.w, b.h, p.shade("go", 1), p.shade("ink", 0))),
                                    sprite_of(IndexedImage(1, 1, TRANSPARENT))};
    for (int k = 3; k <= 10; ++k) { // the gavel, raised higher the longer the wait
        IndexedImage g(64, 64, TRANSPARENT);
        fill_rect(g, 8, 52, 48, 8, p.shade("wood", 3));
        // The lift grows by 5 per frame, and the handle and head rise by half of it. k = 3 puts
        // the handle at y 30 and the head at 22; k = 10 (lift 35, half 17) puts them at 13 and 5.
        // The block under them stays at y 52.
        const int lift = (k - 3) * 5;
        fill_rect(g, 30, 20 - lift / 2 + 10, 4, 24, p.shade("wood", 8));
        fill_rect(g, 20, 12 - lift / 2 + 10, 24, 10, p.shade("wood", 5));
        out.push_back(sprite_of(g));
    }
    return out;
}

// The hall of fame's buttons: a wooden button with a gilt arrow up or down.
IndexedImage board_arrow_button(const GamePalette& p, int w, int h, bool up, bool pressed)
{
    IndexedImage img(w, h, TRANSPARENT);
    bevel_panel(img, 0, 0, w, h, p.shade("wood", pressed ? 5 : 7), p.shade("wood", 10), p.shade("wood", 2), pressed,
                p.shade("ink", 0));
    const int o = pressed ? 1 : 0;
    const int cx = w / 2 + o, cy = h / 2 + o;
    // d flips the triangle. Up puts the 18-pixel base four below the centre and the tip six above
    // it; down mirrors both about the centre row.
    const int d = up ? -1 : 1;
    fill_polygon(img, {{cx - 9, cy - 4 * d}, {cx + 9, cy - 4 * d}, {cx, cy + 6 * d}}, p.shade("clothes_gold", 6));
    return img;
}

// The hall of fame: a wooden honours board with a gilt title band, the
// column labels' strip and ten engraved row plates; the buttons below.
IndexedImage hall_picture(const GamePalette& p, const WindowLayoutSource& layout)
{
    IndexedImage img = wall(p);
    const Box title = box(layout, "fame_title");
    const Box last = box(layout, "fame_row_9");
    // The board spans the title box's width, from 12 above the title to 16 below row 9's bottom.
    // The gilt band sits 8 in from each side and starts 4 above the title.
    bevel_panel(img, title.x, title.y - 12, title.w, last.y + last.h + 16 - (title.y - 12), p.shade("wood", 5),
                p.shade("wood", 9), p.shade("wood", 1), false, p.shade("ink", 0));
    bevel_panel(img, title.x + 8, title.y - 4, title.w - 16, title.h + 4, p.shade("clothes_gold", 4),
                p.shade("clothes_gold", 7), p.shade("clothes_gold", 1), false);
    const Box l1 = box(layout, "fame_label_1");
    const Box l3 = box(layout, "fame_label_3");
    // The labels' strip runs from label 1's left edge to label 3's right edge, at label 1's
    // height.
    fill_rect(img, l1.x, l1.y, l3.x + l3.w - l1.x, l1.h, p.shade("wood", 3));
    for (int k = 0; k < 10; ++k) {
        const Box r = box(layout, "fame_row_" + std::to_string(k));
        // Row plates alternate shades: 7 for even rows, 6 for odd.
        bevel_panel(img, r.x, r.y, r.w, r.h, p.shade("wood", k % 2 ? 6 : 7), p.shade("wood", 9), p.shade("wood", 3),
                    true);
    }
    const Box first = box(layout, "fame_first");
    const Box second = box(layout, "fame_second");
    paste_at(img, board_arrow_button(p, first.w, first.h, true, false), first);
    paste_at(img, board_arrow_button(p, second.w, second.h, false, false), second);
    paste_at(img, close_button(p, box(layout, "fame_close").w, false), box(layout, "fame_close"));
    return img;
}

std::vector<SheetSprite> hall_sprites(const GamePalette& p, const WindowLayoutSource& layout)
{
    const Box first = box(layout, "fame_first");
    const Box second = box(layout, "fame_second");
    // Sheet order: 1 and 2 are the pressed up and down buttons, 3 the pressed close button.
    return {SheetSprite{}, fill_run_sprite(board_arrow_button(p, first.w, first.h, true, true), TRANSPARENT),
            fill_run_sprite(board_arrow_button(p, second.w, second.h, false, true), TRANSPARENT),
            fill_run_sprite(close_button(p, box(layout, "fame_close").w, true), TRANSPARENT)};
}

// The awards: a stage with a curtain for the awards and trophies, and six
// notice boards for the league table.
IndexedImage switch_button(const GamePalette& p, int w, int h, bool pressed)
{
    IndexedImage img(w, h, TRANSPARENT);
    bevel_panel(img, 0, 0, w, h, p.shade("go", pressed ? 2 : 3), p.shade("go", 5), p.shade("go", 0), pressed,
                p.shade("ink", 0));
    const int o = pressed ? 1 : 0;
    // Three paper bars five pixels apart, starting 6 from the top and 12 in from each side. The
    // same button serves the awards' switch and the graphs' scale button.
    for (int i = 0; i < 3; ++i)
        fill_rect(img, 12 + o, 6 + o + i * 5, w - 24, 2, p.shade("paper", 7));
    return img;
}

IndexedImage awards_picture(const GamePalette& p, const WindowLayoutSource& layout)
{
    IndexedImage img = wall(p);
    // The curtain behind the stage and the boards of the stage.
    for (int x = 0; x < 640; x += 16)
        vertical_gradient(img, p, "clothes_red", x, 0, 12, 400, 0.7, 0.3);
    // The curtain strips above are 12 wide every 16 pixels, leaving 4-pixel gaps of wall, over
    // rows 0 to 399. The floor fills rows 400 to 479, with a seam every 40 pixels.
    fill_rect(img, 0, 400, 640, 80, p.shade("wood", 5));
    for (int x = 0; x < 640; x += 40)
        fill_rect(img, x, 400, 1, 80, p.shade("wood", 2));
    for (int i = 0; i < 3; ++i) {
        const Box t = box(layout, "awd_trophy_" + std::to_string(i));
        // Each of the three trophy boxes gets a 10-pixel plinth along its bottom, 4 pixels wider
        // on each side. awards_sprites sizes the cups from trophy 0's box.
        bevel_panel(img, t.x - 4, t.y + t.h - 10, t.w + 8, 10, p.shade("metal", 5), p.shade("metal", 7),
                    p.shade("metal", 2), false);
    }
    paste_at(img, close_button(p, box(layout, "awd_leave").w, false), box(layout, "awd_leave"));
    const Box sw = box(layout, "awd_switch");
    // Both award pictures carry the switch raised; sprite 2 of awards_sprites is its pressed form.
    paste_at(img, switch_button(p, sw.w, sw.h, false), sw);
    return img;
}

IndexedImage league_picture(const GamePalette& p, const WindowLayoutSource& layout)
{
    IndexedImage img = wall(p);
    // A gilt title plate fixed at (220, 20). Then come six category boards, framed four pixels
    // round their boxes, each with an ink rule 18 pixels below its box's top.
    bevel_panel(img, 220, 20, 200, 34, p.shade("clothes_gold", 4), p.shade("clothes_gold", 7),
                p.shade("clothes_gold", 1), false, p.shade("ink", 0));
    for (int j = 0; j < 6; ++j) {
        const Box c = box(layout, "awd_cat_" + std::to_string(j));
        bevel_panel(img, c.x - 4, c.y - 4, c.w + 8, c.h + 8, p.shade("paper", 6), p.shade("paper", 7),
                    p.shade("paper", 2), false, p.shade("ink", 0));
        fill_rect(img, c.x, c.y + 18, c.w, 1, p.shade("ink", 2));
    }
    paste_at(img, close_button(p, box(layout, "awd_leave").w, false), box(layout, "awd_leave"));
    const Box sw = box(layout, "awd_switch");
    paste_at(img, switch_button(p, sw.w, sw.h, false), sw);
    return img;
}

// A cup on a plinth; `tint` picks the metal.
IndexedImage cup(const GamePalette& p, int w, int h, std::string_view tint)
{
    IndexedImage img(w, h, TRANSPARENT);
    const int cx = w / 2;
    // The bowl is a trapezoid running from a third of the width either side of centre at y 6 down
    // to 8 pixels wide at half height. Handles are ellipses at the bowl's top corners; a 6-wide
    // stem runs down to three quarters of the height, and there the base, half the width wide, is
    // h/4 - 10 high.
    fill_polygon(img, {{cx - w / 3, 6}, {cx + w / 3, 6}, {cx + 4, h / 2}, {cx - 4, h / 2}}, p.shade(tint, 6));
    fill_ellipse(img, cx - w / 3, 16, 5, 8, p.shade(tint, 4));
    fill_ellipse(img, cx + w / 3, 16, 5, 8, p.shade(tint, 4));
    fill_rect(img, cx - 3, h / 2, 6, h / 4, p.shade(tint, 5));
    fill_rect(img, cx - w / 4, h * 3 / 4, w / 2, h / 4 - 10, p.shade(tint, 3));
    return img;
}

IndexedImage medal(const GamePalette& p, int side, std::string_view ribbon, std::string_view disc)
{
    IndexedImage img(side, side, TRANSPARENT);
    // A ribbon 24 wide at the top narrows to 8 at half height. Below it, a disc two thirds down
    // has radius side/4, with an inner disc of side/6 in the disc ramp's darker shade.
    fill_polygon(img, {{side / 2 - 12, 0}, {side / 2 + 12, 0}, {side / 2 + 4, side / 2}, {side / 2 - 4, side / 2}},
                 p.shade(ribbon, 4));
    fill_ellipse(img, side / 2, side * 2 / 3, side / 4, side / 4, p.shade(disc, 6));
    fill_ellipse(img, side / 2, side * 2 / 3, side / 6, side / 6, p.shade(disc, 4));
    return img;
}

IndexedImage plate(const GamePalette& p, int w, int h, std::string_view ramp, int shade)
{
    IndexedImage img(w, h, TRANSPARENT);
    // The bevel's edges take shade + 2 and shade - 3: shade 4 gives 6 and 1, shade 5 gives 7 and
    // 2.
    bevel_panel(img, 0, 0, w, h, p.shade(ramp, shade), p.shade(ramp, shade + 2), p.shade(ramp, shade - 3), false,
                p.shade("ink", 0));
    return img;
}

std::vector<SheetSprite> awards_sprites(const GamePalette& p, const WindowLayoutSource& layout)
{
    // 67 entries, indices 0 to 66. Only 1, 2, 12 to 29, 60 and 66 are drawn; the rest stay empty
    // SheetSprites.
    std::vector<SheetSprite> s(67);
    const Box sw = box(layout, "awd_switch");
    s[1] = fill_run_sprite(close_button(p, box(layout, "awd_leave").w, true), TRANSPARENT);
    s[2] = fill_run_sprite(switch_button(p, sw.w, sw.h, true), TRANSPARENT);
    const Box t = box(layout, "awd_trophy_0");
    // 12 to 14 are the cups in gold, metal and wood, at trophy 0's size.
    s[12] = fill_run_sprite(cup(p, t.w, t.h, "clothes_gold"), TRANSPARENT);
    s[13] = fill_run_sprite(cup(p, t.w, t.h, "metal"), TRANSPARENT);
    s[14] = fill_run_sprite(cup(p, t.w, t.h, "wood"), TRANSPARENT);
    const Box d = box(layout, "awd_hide_award");
    // 15 is a fixed 40 x 16 red plate. 16 to 18 and 19 to 21 form two sets, each a detail sheet, a
    // band 24 narrower than the hidden-award box and a 24-pixel square, in gold and red, then
    // metal and gold; 22 is another gold square.
    s[15] = fill_run_sprite(plate(p, 40, 16, "alert", 4), TRANSPARENT);
    // A sprite is at most 255 pixels high: the detail's sheet covers the
    // top of its region.
    const int sheet_h = std::min(d.h, 240);
    s[16] = fill_run_sprite(plate(p, d.w, sheet_h, "paper", 6), TRANSPARENT);
    s[17] = fill_run_sprite(plate(p, d.w - 24, 24, "clothes_gold", 4), TRANSPARENT);
    s[18] = fill_run_sprite(plate(p, 24, 24, "clothes_red", 4), TRANSPARENT);
    s[19] = fill_run_sprite(plate(p, d.w, sheet_h, "paper", 6), TRANSPARENT);
    s[20] = fill_run_sprite(plate(p, d.w - 24, 24, "metal", 5), TRANSPARENT);
    s[21] = fill_run_sprite(plate(p, 24, 24, "clothes_gold", 4), TRANSPARENT);
    s[22] = fill_run_sprite(plate(p, 24, 24, "clothes_gold", 4), TRANSPARENT);
    const Box a = box(layout, "awd_award_0");
    // 23 is a two-ring gilt frame at award 0's size, and 24 to 29 are six boards of that size in
    // the listed ramps at shade 5.
    IndexedImage frame(a.w, a.h, TRANSPARENT);
    frame_rect(frame, 0, 0, a.w, a.h, p.shade("clothes_gold", 6));
    frame_rect(frame, 1, 1, a.w - 2, a.h - 2, p.shade("clothes_gold", 3));
    s[23] = fill_run_sprite(frame, TRANSPARENT);
    const char* const boards[6] = {"wood", "paper", "metal", "sky", "violet", "go"};
    for (int j = 0; j < 6; ++j)
        s[24 + j] = fill_run_sprite(plate(p, a.w, a.h, boards[j], 5), TRANSPARENT);
    // 60 and 66 are medals as wide as award 0's box: a sky ribbon on a gold disc, and a grey
    // ribbon on a brick disc.
    s[60] = fill_run_sprite(medal(p, a.w, "sky", "clothes_gold"), TRANSPARENT);
    s[66] = fill_run_sprite(medal(p, a.w, "grey", "brick"), TRANSPARENT);
    return s;
}

// The status report: a clipboard with the hospitals' name plates on the
// left, the mood scales and the comment card below, the goal columns'
// floor in the middle and the pie's table top on the right.
IndexedImage name_plate(const GamePalette& p, int w, int h, bool pressed)
{
    IndexedImage img(w, h, TRANSPARENT);
    // Only the face shade and the bevel change with pressed: 4 and sunken against 6 and raised.
    bevel_panel(img, 0, 0, w, h, p.shade("paper", pressed ? 4 : 6), p.shade("paper", 7), p.shade("paper", 2), pressed,
                p.shade("ink", 0));
    return img;
}

// A goal column's piece: a slab one pixel high (the body) or its lit top.
IndexedImage column_piece(const GamePalette& p, std::string_view ramp, bool top)
{
    IndexedImage img(16, 1, TRANSPARENT);
    // A 16 x 1 slab. A body shades its columns 3 for x 0 to 3, 5 for 4 to 11 and 4 for 12 to 15; a
    // top is shade 7 all across.
    for (int x = 0; x < 16; ++x)
        put_pixel(img, x, 0, p.shade(ramp, top ? 7 : (x < 4 ? 3 : x < 12 ? 5 : 4)));
    return img;
}

// A goal's badge: a disc with a sign of what it measures.
IndexedImage goal_icon(const GamePalette& p, int code)
{
    IndexedImage img(24, 24, TRANSPARENT);
    // A 24 x 24 image: an ink disc of radius 11 under a paper disc of radius 10, leaving a
    // one-pixel rim. Code 0, or any code past 6, leaves the disc blank.
    fill_ellipse(img, 11, 11, 11, 11, p.shade("ink", 0));
    fill_ellipse(img, 11, 11, 10, 10, p.shade("paper", 7));
    const uint8_t ink = p.shade("ink", 1);
    switch (code) {
    case 1: // reputation: a star
        fill_polygon(img, {{11, 3}, {14, 9}, {20, 10}, {15, 14}, {17, 20}, {11, 16}, {5, 20}, {7, 14}, {2, 10}, {8, 9}},
                     p.shade("clothes_gold", 6));
        break;
    case 2: // money: a coin stack
        // Four 11 x 2 coins stacked upward three pixels apart, each a shade lighter than the one
        // under it.
        for (int i = 0; i < 4; ++i)
            fill_rect(img, 6, 16 - i * 3, 11, 2, p.shade("clothes_gold", 4 + i));
        break;
    case 3: // diagnoses: a magnifying glass
        fill_ellipse(img, 9, 9, 5, 5, ink);
        fill_ellipse(img, 9, 9, 3, 3, p.shade("sky", 6));
        draw_line(img, 13, 13, 18, 18, ink);
        draw_line(img, 14, 13, 19, 18, ink);
        break;
    case 4: // cures: a cross
        fill_rect(img, 9, 4, 5, 15, p.shade("go", 4));
        fill_rect(img, 4, 9, 15, 5, p.shade("go", 4));
        break;
    case 5: // deaths: a falling line
        draw_line(img, 4, 6, 18, 17, p.shade("alert", 3));
        draw_line(img, 4, 7, 18, 18, p.shade("alert", 3));
        break;
    case 6: // value: a house
        fill_polygon(img, {{4, 11}, {11, 4}, {18, 11}}, p.shade("brick", 5));
        fill_rect(img, 6, 11, 11, 8, p.shade("paper", 5));
        break;
    default:
        break;
    }
    return img;
}

IndexedImage report_picture(const GamePalette& p, const WindowLayoutSource& layout)
{
    IndexedImage img = wall(p);
    const Box title = box(layout, "rep_title");
    bevel_panel(img, title.x, title.y, title.w, title.h, p.shade("clothes_gold", 4), p.shade("clothes_gold", 7),
                p.shade("clothes_gold", 1), false, p.shade("ink", 0));
    // The four player plates are pasted raised; sprite 6 of report_sprites is the pressed form, at
    // plate 0's size.
    for (int i = 0; i < 4; ++i)
        paste_at(img,
                 name_plate(p, box(layout, "rep_player_" + std::to_string(i)).w,
                            box(layout, "rep_player_" + std::to_string(i)).h, false),
                 box(layout, "rep_player_" + std::to_string(i)));
    // The three mood scales: cold to warm colours under a frame.
    const char* const ramps[3] = {"go", "sky", "fire"};
    const char* const names[3] = {"rep_happiness", "rep_refreshment", "rep_warmth"};
    // Each mood scale is a gradient down its box in its own ramp, happiness green, refreshment sky
    // and warmth fire, framed in ink one pixel outside the box.
    for (int i = 0; i < 3; ++i) {
        const Box b = box(layout, names[i]);
        vertical_gradient(img, p, ramps[i], b.x, b.y, b.w, b.h, 0.8, 0.4);
        frame_rect(img, b.x - 1, b.y - 1, b.w + 2, b.h + 2, p.shade("ink", 0));
    }
    // The goals' floor, the share's and goals' headings' plates, the pie's
    // table top.
    bevel_panel(img, 250, 176, 180, 92, p.shade("panel", 3), p.shade("panel", 5), p.shade("panel", 1), true);
    // The share and goals headings get plates reaching two pixels beyond their boxes above and
    // below. The goals' floor just above is fixed at (250, 176).
    for (const char* name : {"rep_share", "rep_goals"}) {
        const Box b = box(layout, name);
        bevel_panel(img, b.x, b.y - 2, b.w, b.h + 4, p.shade("paper", 5), p.shade("paper", 7), p.shade("paper", 2),
                    false);
    }
    // The table top is two ellipses: a dark rim of 100 x 54 and the lighter top of 98 x 50, four
    // pixels higher, which leaves a thicker edge at the bottom.
    fill_ellipse(img, 506, 134, 100, 54, p.shade("wood", 3));
    fill_ellipse(img, 506, 130, 98, 50, p.shade("wood", 6));
    paste_at(img, close_button(p, box(layout, "rep_close").w, false), box(layout, "rep_close"));
    return img;
}

std::vector<SheetSprite> report_sprites(const GamePalette& p, const WindowLayoutSource& layout)
{
    // 16 entries. 1 to 4 are the column pieces (green body and top, then red body and top), 5 a 5
    // x 10 marker pointing down, 6 the pressed name plate and 7 the comment card. 8 is the pressed
    // close button, and 9 to 15 are the goal icons for codes 0 to 6.
    std::vector<SheetSprite> s(16);
    s[1] = sprite_of(column_piece(p, "go", false));
    s[2] = sprite_of(column_piece(p, "go", true));
    s[3] = sprite_of(column_piece(p, "alert", false));
    s[4] = sprite_of(column_piece(p, "alert", true));
    IndexedImage marker(5, 10, TRANSPARENT);
    fill_polygon(marker, {{0, 0}, {4, 0}, {2, 9}}, p.shade("ink", 0));
    s[5] = sprite_of(marker);
    const Box plate = box(layout, "rep_player_0");
    s[6] = sprite_of(name_plate(p, plate.w, plate.h, true));
    const Box comment = box(layout, "rep_comment");
    // The card runs from the fixed point (245, 300) to six pixels past the comment box's right and
    // bottom edges, so its size depends on where the layout puts rep_comment.
    s[7] = sprite_of(plain_box(comment.x + comment.w + 6 - 245, comment.y + comment.h + 6 - 300, p.shade("paper", 7),
                               p.shade("ink", 1)));
    s[8] = sprite_of(close_button(p, box(layout, "rep_close").w, true));
    for (int code = 0; code < 7; ++code)
        s[9 + code] = sprite_of(goal_icon(p, code));
    return s;
}

// The graphs: a sheet of squared paper for the plot, the line buttons
// below and the scale button.
IndexedImage line_button(const GamePalette& p, int w, int h, bool pressed)
{
    IndexedImage img(w, h, TRANSPARENT);
    bevel_panel(img, 0, 0, w, h, p.shade("paper", pressed ? 4 : 6), p.shade("paper", 7), p.shade("paper", 2), pressed,
                p.shade("ink", 0));
    return img;
}

IndexedImage graphs_picture(const GamePalette& p, const WindowLayoutSource& layout)
{
    IndexedImage img = wall(p);
    const Box plot = box(layout, "gr_plot");
    // The squared sheet starts 40 left of and 30 above the plot box, runs to x 630, and is 70
    // pixels taller than the plot.
    bevel_panel(img, plot.x - 40, plot.y - 30, 600 - (plot.x - 40) + 30, plot.h + 70, p.shade("paper", 7),
                p.shade("paper", 7), p.shade("paper", 3), false, p.shade("ink", 0));
    // Grid rows run every 16 pixels from the plot's top to its bottom edge inclusive, and columns
    // every 36. The plot's last row is then redrawn in ink as the axis.
    for (int y = plot.y; y <= plot.y + plot.h; y += 16)
        fill_rect(img, plot.x, y, plot.w, 1, p.shade("sky", 6));
    for (int x = plot.x; x <= plot.x + plot.w; x += 36)
        fill_rect(img, x, plot.y, 1, plot.h, p.shade("sky", 6));
    fill_rect(img, plot.x, plot.y + plot.h - 1, plot.w, 1, p.shade("ink", 1));
    // Eight raised line buttons, gr_line_0 to gr_line_7.
    for (int i = 0; i < 8; ++i) {
        const Box b = box(layout, "gr_line_" + std::to_string(i));
        paste_at(img, line_button(p, b.w, b.h, false), b);
    }
    const Box scale = box(layout, "gr_scale");
    paste_at(img, switch_button(p, scale.w, scale.h, false), scale);
    paste_at(img, close_button(p, box(layout, "gr_close").w, false), box(layout, "gr_close"));
    return img;
}

std::vector<SheetSprite> graphs_sprites(const GamePalette& p, const WindowLayoutSource& layout)
{
    const Box line = box(layout, "gr_line_0");
    const Box scale = box(layout, "gr_scale");
    IndexedImage off = line_button(p, line.w, line.h, false);
    // Sprite 2 marks a line switched off: the raised button with its face filled grey from three
    // pixels inside each edge. Sprite 1 is the pressed button, 3 the pressed scale switch and 4
    // the pressed close button.
    fill_rect(off, 3, 3, line.w - 6, line.h - 6, p.shade("grey", 6));
    return {SheetSprite{}, sprite_of(line_button(p, line.w, line.h, true)), sprite_of(off),
            sprite_of(switch_button(p, scale.w, scale.h, true)),
            sprite_of(close_button(p, box(layout, "gr_close").w, true))};
}

// The staff management screen: a filing cabinet's drawer of ten record
// cards, the category tabs above it, the picture frame of the view and the
// card of the selected member on the right.
IndexedImage staff_button(const GamePalette& p, int w, int h, std::string_view ramp, bool pressed)
{
    IndexedImage img(w, h, TRANSPARENT);
    bevel_panel(img, 0, 0, w, h, p.shade(ramp, pressed ? 3 : 5), p.shade(ramp, 7), p.shade(ramp, 1), pressed,
                p.shade("ink", 0));
    return img;
}

IndexedImage staff_picture(const GamePalette& p, const WindowLayoutSource& layout)
{
    IndexedImage img = wall(p);
    const Box rows = box(layout, "sm_rows");
    const Box heads = box(layout, "sm_headings");
    // The cabinet reaches 8 pixels left of the rows box and 44 right of it, from 8 above the
    // headings down to 60 below the rows box's bottom.
    bevel_panel(img, rows.x - 8, heads.y - 8, rows.w + 16 + 36, rows.y + rows.h + 60 - (heads.y - 8),
                p.shade("metal", 4), p.shade("metal", 6), p.shade("metal", 1), false, p.shade("ink", 0));
    fill_rect(img, heads.x, heads.y, heads.w, heads.h, p.shade("paper", 4));
    // Ten record cards 22 pixels tall stack down from the rows box's top, even cards at shade 7
    // and odd at 6; their height does not follow rows.h.
    for (int i = 0; i < 10; ++i)
        bevel_panel(img, rows.x, rows.y + i * 22, rows.w, 22, p.shade("paper", i % 2 ? 6 : 7), p.shade("paper", 7),
                    p.shade("paper", 3), false);
    const Box track = box(layout, "sm_track");
    bevel_panel(img, track.x, track.y, track.w, track.h, p.shade("metal", 2), p.shade("metal", 1), p.shade("metal", 5),
                true);
    // The category tabs of click regions 0 to 3 (doctors, nurses,
    // receptionists, handymen), each a figure in its kind's colours where
    // the layout puts it.
    const char* const coats[4] = {"coat", "nurse", "suit", "overalls"};
    for (int i = 0; i < 4; ++i) {
        const Box c = box(layout, "sm_cat_" + std::to_string(i));
        paste_at(img, staff_button(p, c.w, c.h, "sky", false), c);
        // Each tab's figure has a head of radius 5 centred 11 below the tab's top. Its coat is a
        // trapezoid from 17 below the top to 5 above the bottom, filled in the category's ramp and
        // outlined in ink.
        const int cx = c.x + c.w / 2, top = c.y + 5;
        fill_ellipse(img, cx, top + 6, 5, 5, p.shade("skin_tan", 5));
        fill_polygon(img, {{cx - 10, c.y + c.h - 5}, {cx - 6, top + 12}, {cx + 6, top + 12}, {cx + 10, c.y + c.h - 5}},
                     p.shade(coats[i], 6));
        outline_polygon(img,
                        {{cx - 10, c.y + c.h - 5}, {cx - 6, top + 12}, {cx + 6, top + 12}, {cx + 10, c.y + c.h - 5}},
                        p.shade("ink", 1));
    }
    // The buttons' signs: a cross to dismiss, an arrow up for a rise (two
    // for everyone's, a coin beside it for $500), a coin for the bonus.
    const uint8_t sign = p.shade("paper", 7);
    // The arrow is a triangle 16 wide with its tip 8 above (cx, cy) and a 7 x 7 shaft under it.
    // The coin is a gold disc of radius 7 holding a darker one of radius 4.
    auto arrow = [&](int cx, int cy) {
        fill_polygon(img, {{cx - 8, cy + 2}, {cx, cy - 8}, {cx + 8, cy + 2}}, sign);
        fill_rect(img, cx - 3, cy + 2, 7, 7, sign);
    };
    auto coin = [&](int cx, int cy) {
        fill_ellipse(img, cx, cy, 7, 7, p.shade("clothes_gold", 6));
        fill_ellipse(img, cx, cy, 4, 4, p.shade("clothes_gold", 4));
    };
    for (const char* name : {"sm_dismiss", "sm_raise", "sm_bonus", "sm_raise_all", "sm_raise_flat"}) {
        const Box b = box(layout, name);
        const std::string_view n = name;
        // The dismiss button is red and the rest are green. The final else serves sm_raise_flat,
        // the one name left once the others are matched.
        paste_at(img, staff_button(p, b.w, b.h, n == "sm_dismiss" ? "alert" : "go", false), b);
        const int cx = b.x + b.w / 2, cy = b.y + b.h / 2;
        if (n == "sm_dismiss") {
            for (int d = -1; d <= 1; ++d) {
                draw_line(img, cx - 8 + d, cy - 8, cx + 8 + d, cy + 8, sign);
                draw_line(img, cx + 8 + d, cy - 8, cx - 8 + d, cy + 8, sign);
            }
        } else if (n == "sm_raise") {
            arrow(cx, cy);
        } else if (n == "sm_bonus") {
            coin(cx, cy);
        } else if (n == "sm_raise_all") {
            arrow(cx - 10, cy);
            arrow(cx + 10, cy);
        } else {
            arrow(cx - 10, cy);
            coin(cx + 10, cy);
        }
    }
    for (const char* name : {"sm_page_up", "sm_page_down"}) {
        const Box b = box(layout, name);
        // The page buttons reuse the hall of fame's wooden arrow buttons, pointing up for
        // sm_page_up and down for sm_page_down.
        paste_at(img, board_arrow_button(p, b.w, b.h, std::string_view(name) == "sm_page_up", false), b);
    }
    const Box view = box(layout, "sm_view");
    bevel_panel(img, view.x - 6, view.y - 6, view.w + 12, view.h + 12, p.shade("wood", 6), p.shade("wood", 9),
                p.shade("wood", 2), false, p.shade("ink", 0));
    const Box face = box(layout, "sm_face");
    const Box rating = box(layout, "sm_rating");
    // The member's card starts 10 left of the face box and is view.w + 8 wide. It runs from 6
    // above the face down to 8 below the rating box.
    bevel_panel(img, face.x - 10, face.y - 6, view.w + 12 - 4, rating.y + rating.h + 8 - (face.y - 6),
                p.shade("paper", 6), p.shade("paper", 7), p.shade("paper", 2), false, p.shade("ink", 0));
    for (const char* name : {"sm_ranks", "sm_specialists", "sm_training", "sm_rating", "sm_new_wage", "sm_rise"}) {
        const Box b = box(layout, name);
        // The six fields are sunken with their light edge on the sunken side, in paper shade 5.
        bevel_panel(img, b.x, b.y, b.w, b.h, p.shade("paper", 5), p.shade("paper", 3), p.shade("paper", 7), true);
    }
    paste_at(img, close_button(p, box(layout, "sm_close").w, false), box(layout, "sm_close"));
    return img;
}

// A qualification mark: a small badge with a letter-free sign; the
// training form is greyed with a dashed rim.
IndexedImage qualification_mark(const GamePalette& p, int side, int slot, bool training)
{
    // The badge is a disc in the slot's ramp, or grey for the training form, inside a one-pixel
    // ink rim. It carries slot % 3 + 1 bars five pixels apart: slots 0 and 3 show one bar, 1 and 4
    // two, 2 and 5 three. Outside training, slot indexes the six-entry ramp table, so it must be 0
    // to 5.
    IndexedImage img(side, side, TRANSPARENT);
    const char* const ramps[6] = {"sky", "go", "clothes_gold", "alert", "violet", "metal"};
    const std::string_view ramp = training ? "grey" : ramps[slot];
    fill_ellipse(img, side / 2, side / 2, side / 2 - 1, side / 2 - 1, p.shade("ink", 0));
    fill_ellipse(img, side / 2, side / 2, side / 2 - 2, side / 2 - 2, p.shade(ramp, 5));
    for (int i = 0; i <= slot % 3; ++i)
        fill_rect(img, side / 2 - 6 + i * 5, side / 2 - 4, 3, 9, p.shade(ramp, 8));
    return img;
}

std::vector<SheetSprite> staff_sprites(const GamePalette& p, const WindowLayoutSource& layout)
{
    // 17 entries. 1 is a pressed green button at the dismiss size and 2 the chosen tab's frame. 3
    // is a 1 x 6 green slice, 4 the track's knob, 5 the pressed close button, 6 the pressed
    // page-up button and 7 a one-pixel slice of the rating bar. The six marks fill 8 to 13, and
    // the training forms of slots 3 to 5 fill 14 to 16.
    std::vector<SheetSprite> s(17);
    const Box b = box(layout, "sm_dismiss");
    const Box c = box(layout, "sm_cat_0");
    const Box page = box(layout, "sm_page_up");
    s[1] = sprite_of(staff_button(p, b.w, b.h, "go", true));
    // The chosen tab: a gilt frame round it.
    IndexedImage chosen(c.w, c.h, TRANSPARENT);
    // Three nested one-pixel rings stepping inward, at shades 6, 5 and 4 from the outside.
    for (int k = 0; k < 3; ++k)
        frame_rect(chosen, k, k, c.w - 2 * k, c.h - 2 * k, p.shade("clothes_gold", 6 - k));
    s[2] = sprite_of(chosen);
    s[3] = sprite_of(plain_box(1, 6, p.shade("go", 5), p.shade("go", 5)));
    s[4] = sprite_of(plain_box(box(layout, "sm_track").w, 8, p.shade("metal", 7), p.shade("ink", 0)));
    s[5] = sprite_of(close_button(p, box(layout, "sm_close").w, true));
    s[6] = sprite_of(board_arrow_button(p, page.w, page.h, true, true));
    s[7] = sprite_of(plain_box(1, box(layout, "sm_rating").h, p.shade("clothes_gold", 6), p.shade("clothes_gold", 6)));
    // The marks are square, as tall as the sm_ranks box.
    const int side = box(layout, "sm_ranks").h;
    for (int slot = 0; slot < 6; ++slot)
        s[8 + slot] = sprite_of(qualification_mark(p, side, slot, false));
    for (int slot = 3; slot < 6; ++slot)
        s[14 + slot - 3] = sprite_of(qualification_mark(p, side, slot, true));
    return s;
}

// The letter's buttons: accept, a green plate with an arrow on to the next
// town; stay, a blue one with a house; each lit when the pointer is on it.
IndexedImage letter_button(const GamePalette& p, int w, int h, bool stay, bool lit)
{
    IndexedImage img(w, h, TRANSPARENT);
    const std::string_view ramp = stay ? "sky" : "go";
    // Lit changes only the face shade, 5 against 3; the bevel stays raised. Stay carries a house,
    // with roof, walls and a door in the ramp's dark shade. Accept carries a right arrow: a 22 x 9
    // shaft and a triangular head.
    bevel_panel(img, 0, 0, w, h, p.shade(ramp, lit ? 5 : 3), p.shade(ramp, 7), p.shade(ramp, 1), false,
                p.shade("ink", 0));
    const int cx = w / 2, cy = h / 2;
    const uint8_t sign = p.shade("paper", 7);
    if (stay) {
        fill_polygon(img, {{cx - 14, cy}, {cx, cy - 12}, {cx + 14, cy}}, sign);
        fill_rect(img, cx - 10, cy, 21, 11, sign);
        fill_rect(img, cx - 3, cy + 4, 6, 7, p.shade(ramp, 2));
    } else {
        fill_rect(img, cx - 18, cy - 4, 22, 9, sign);
        fill_polygon(img, {{cx + 4, cy - 12}, {cx + 18, cy}, {cx + 4, cy + 12}}, sign);
    }
    return img;
}

std::vector<SheetSprite> letter_sprites(const WindowLayoutSource& layout, const GamePalette& p)
{
    // Unlike the other builders, this one takes the layout before the palette. Sheet order: 1 and
    // 2 are accept unlit and lit, 3 and 4 stay unlit and lit.
    const Box a = box(layout, "lt_accept");
    const Box b = box(layout, "lt_stay");
    return {SheetSprite{}, sprite_of(letter_button(p, a.w, a.h, false, false)),
            sprite_of(letter_button(p, a.w, a.h, false, true)), sprite_of(letter_button(p, b.w, b.h, true, false)),
            sprite_of(letter_button(p, b.w, b.h, true, true))};
}
} // namespace

void write_panel_screens(const DataSet& set)
{
    // The layout text is parsed once and shared. Each screen writes its picture's raw pixels to a
    // ".dat" file and its sprites as a sheet under the next number, as with stat01v and stat02v.
    // The awards write two pictures and put their sheet at award03v. Each picture name written
    // here also appears in PANEL_PALETTES, so write_palette_files gives it a ".pal".
    const WindowLayoutSource layout = parse_window_layout(set.source_text("layout/windows-640x480.txt"));
    set.write("qdata/stat01v.dat", statement_picture(set.palette, layout).pixels);
    set.write_sheet("qdata/stat02v", statement_sprites(set.palette, layout));
    set.write("qdata/pol01v.dat", policy_picture(set.palette, layout).pixels);
    set.write_sheet("qdata/pol02v", policy_sprites(set.palette, layout));
    set.write("qdata/res01v.dat", research_picture(set.palette, layout).pixels);
    set.write_sheet("qdata/res02v", research_sprites(set.palette, layout));
    set.write("qdata/bank01v.dat", bank_picture(set.palette, layout).pixels);
    set.write_sheet("qdata/bank02v", bank_sprites(set.palette, layout));
    set.write("qdata/drugn01v.dat", casebook_picture(set.palette, layout).pixels);
    set.write_sheet("qdata/drugn02v", casebook_sprites(set.palette, layout));
    set.write("qdata/town01v.dat", town_picture(set.palette, layout).pixels);
    set.write_sheet("qdata/town02v", town_sprites(set.palette, layout));
    set.write("qdata/bid01v.dat", bid_picture(set.palette, layout).pixels);
    set.write_sheet("qdata/bid02v", bid_sprites(set.palette, layout));
    set.write("qdata/fame01v.dat", hall_picture(set.palette, layout).pixels);
    set.write_sheet("qdata/fame02v", hall_sprites(set.palette, layout));
    set.write("qdata/award01v.dat", awards_picture(set.palette, layout).pixels);
    set.write("qdata/award02v.dat", league_picture(set.palette, layout).pixels);
    set.write_sheet("qdata/award03v", awards_sprites(set.palette, layout));
    set.write("qdata/rep01v.dat", report_picture(set.palette, layout).pixels);
    set.write_sheet("qdata/rep02v", report_sprites(set.palette, layout));
    set.write("qdata/graph01v.dat", graphs_picture(set.palette, layout).pixels);
    set.write_sheet("qdata/graph02v", graphs_sprites(set.palette, layout));
    set.write("qdata/staff01v.dat", staff_picture(set.palette, layout).pixels);
    set.write_sheet("qdata/staff02v", staff_sprites(set.palette, layout));
    // The letter gets only a sprite sheet, with no picture here and no entry in PANEL_PALETTES.
    set.write_sheet("qdata/lettr02v", letter_sprites(layout, set.palette));
}

} // namespace datakit
