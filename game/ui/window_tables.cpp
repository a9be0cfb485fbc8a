/*
 * Copies both resolutions' generated layouts into the WindowTables records the windows run on,
 * chaining each window's buttons through next, and answers lookups in the copy in force. The
 * copies are filled on the first call to window_tables(). window_tables_reset copies the layouts
 * over them again, and select_window_tables picks which copy the other lookups read.
 */
#include "game/ui/window_tables.h"

#include <initializer_list>

#include "library/screen.h"

namespace {

const WindowLayout& layout_of(int tables) { return tables == TABLES_LOW ? WINDOW_LAYOUT_LOW : WINDOW_LAYOUT_HIGH; }

// A resolution's records from its layout: the buttons copied and linked
// window by window.
void copy_layout(WindowTables& t, int tables)
{
    const WindowLayout& layout = layout_of(tables);
    Window* windows = t.windows[tables];
    Button* buttons = t.buttons[tables];
    for (int i = 0; i < BUTTON_ARRAY_SIZE; ++i)
        buttons[i] = i < layout.buttons_total ? layout.buttons[i] : Button{};
    for (int kind = 0; kind < WINDOW_TABLE_ROWS; ++kind) {
        windows[kind] = kind < layout.window_count ? layout.windows[kind] : Window{};
        const int first = layout.first_button[kind];
        const int count = layout.button_count[kind];
        // A window row without buttons, or one whose run would pass the array's end, keeps a null
        // list. For first 5 and count 3, the window starts at buttons[5], 5 links to 6 and 6 to 7,
        // and button 7 keeps the next it was copied with.
        if (kind >= layout.window_count || first < 0 || count <= 0 || first + count > BUTTON_ARRAY_SIZE)
            continue;
        windows[kind].first = &buttons[first];
        for (int i = first; i + 1 < first + count; ++i)
            buttons[i].next = &buttons[i + 1];
    }
}

void fill_tables(WindowTables& t)
{
    copy_layout(t, TABLES_HIGH);
    copy_layout(t, TABLES_LOW);
    t.current = TABLES_HIGH;
}

} // namespace

WindowTables& window_tables()
{
    // Filled before its first use, so that the tables hold their windows
    // whether or not the state was reset yet.
    static WindowTables tables;
    // The comma expression runs fill_tables exactly once, on the first call.
    [[maybe_unused]] static const bool filled = (fill_tables(tables), true);
    return tables;
}

void window_tables_reset() { fill_tables(window_tables()); }

void select_window_tables(int resolution) { window_tables().current = resolution == 1 ? TABLES_LOW : TABLES_HIGH; }

const WindowLayout& current_window_layout() { return layout_of(window_tables().current); }

Window* window_of_kind(int kind)
{
    if (kind < 0 || kind >= current_window_layout().window_count)
        return nullptr;
    return &window_tables().windows[window_tables().current][kind];
}

int window_kind(const Window* window)
{
    const WindowTables& t = window_tables();
    for (int tables : {TABLES_HIGH, TABLES_LOW}) {
        const Window* first = t.windows[tables];
        if (window >= first && window < first + layout_of(tables).window_count)
            return static_cast<int>(window - first);
    }
    return -1;
}

const UiRect& ui_rect(int rect)
{
    static const UiRect none{};
    // A number outside the layout gets a shared zeroed rectangle rather than reading past rects.
    if (rect < 0 || rect >= UI_RECT_COUNT)
        return none;
    return current_window_layout().rects[rect];
}

void set_graphics_window_to(int rect)
{
    const UiRect& r = ui_rect(rect);
    GaScreenSetGraphicsWindow(r.x1, r.y1, r.x2 - r.x1 + 1, r.y2 - r.y1 + 1);
}
