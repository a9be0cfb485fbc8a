// The names the window layouts give windows, buttons and hotspot rows for
// input scripts: both resolutions name the same things, a button's name
// finds its window's button, and every name points at something a player
// can click or wait for.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/ui/layout_names.h"
#include "game/ui/window_system.h"
#include "game/ui/window_tables.h"

namespace {

struct Layout {
    const WindowLayout& layout;
    const WindowLayoutNames& names;
};
const Layout HIGH{WINDOW_LAYOUT_HIGH, WINDOW_LAYOUT_HIGH_NAMES};
const Layout LOW{WINDOW_LAYOUT_LOW, WINDOW_LAYOUT_LOW_NAMES};

std::set<std::string> all_names(const Layout& l)
{
    std::set<std::string> out;
    for (int kind = 0; kind < l.layout.window_count; ++kind)
        if (l.names.windows[kind])
            out.insert(l.names.windows[kind]);
    for (int i = 0; i < l.layout.buttons_total; ++i)
        if (l.names.buttons[i])
            out.insert(l.names.buttons[i]);
    for (int row = 0; row < l.layout.hotspot_rows; ++row)
        if (l.names.hotspots[row])
            out.insert(l.names.hotspots[row]);
    return out;
}

TEST(LayoutNames, BothResolutionsNameTheSameThings)
{
    const std::set<std::string> high = all_names(HIGH);
    EXPECT_EQ(high, all_names(LOW));
    for (const char* name : {"hire", "hire.hire", "hire.close", "jukebox.close", "confirm.yes", "panel.build"})
        EXPECT_TRUE(high.count(name)) << name;
}

// A named button acts when clicked (it has a handler and is no piece of
// art), lies inside its window, and its name finds it in the tables in force.
TEST(LayoutNames, ANamedButtonIsOneThatActsInsideItsWindow)
{
    for (int tables : {TABLES_HIGH, TABLES_LOW}) {
        select_window_tables(tables == TABLES_LOW ? 1 : 13);
        const Layout& l = tables == TABLES_LOW ? LOW : HIGH;
        int named = 0;
        for (int kind = 0; kind < l.layout.window_count; ++kind) {
            const Window& w = l.layout.windows[kind];
            for (int n = 1; n <= l.layout.button_count[kind]; ++n) {
                const char* name = l.names.buttons[l.layout.first_button[kind] + n - 1];
                if (!name)
                    continue;
                ++named;
                const Button& b = l.layout.buttons[l.layout.first_button[kind] + n - 1];
                EXPECT_TRUE(b.handler) << name;
                EXPECT_NE(b.flags, BUTTON_PASSIVE) << name;
                EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.width <= w.width && b.y + b.height <= w.height) << name;
                int found_kind = -1;
                int found_number = -1;
                ASSERT_TRUE(named_button(name, found_kind, found_number)) << name;
                EXPECT_EQ(found_kind, kind) << name;
                EXPECT_EQ(found_number, n) << name;
                EXPECT_EQ(named_window_kind(l.names.windows[kind]), kind) << name;
            }
        }
        EXPECT_GT(named, 50);
    }
    select_window_tables(13);
    int kind = 0;
    int number = 0;
    EXPECT_FALSE(named_button("hire", kind, number)) << "a window's name is not a button's";
    EXPECT_FALSE(named_button("hire.nothing", kind, number));
    EXPECT_EQ(named_window_kind("nothing"), -1);
}

// The control panel's rows: each named row is a row of the panel's list.
TEST(LayoutNames, ThePanelsRowsAreNamedInItsList)
{
    for (const Layout* l : {&HIGH, &LOW}) {
        int screen = 0;
        for (int row = 0; row < l->layout.hotspot_rows; ++row) {
            if (l->layout.hotspots[row].x1 < 0) {
                ++screen;
                continue;
            }
            const char* name = l->names.hotspots[row];
            if (name && std::string(name).rfind("panel.", 0) == 0) {
                EXPECT_EQ(screen, 3) << name;
            }
        }
    }
    select_window_tables(13);
    const int build = named_hotspot_row("panel.build");
    ASSERT_GE(build, 0);
    const Hotspot& h = WINDOW_LAYOUT_HIGH.hotspots[build];
    EXPECT_EQ(h.text, 6u) << "the row whose tooltip is \"Build a room\"";
    EXPECT_EQ(named_hotspot_row("panel.nothing"), -1);
}

} // namespace
