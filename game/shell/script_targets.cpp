/*
 * Answers a script player's questions through four callbacks that install_script_queries hands to
 * the platform layer: whether a name is known, whether a wait holds, where a named target sits on
 * screen, and what mouse motion reaches a point. Names are matched against the full-screen table,
 * the UI rectangle names and the window layout names of both resolutions. Screens are judged from
 * the panel screen state and the main-loop mode, and windows by whether they are on the window
 * stack. Places come from window and button positions, tooltip origins for hotspot rows, or the
 * high layout's rectangles.
 */
#include "game/shell/script_targets.h"

#include <string>
#include <string_view>

#include "game/display/main_loop_state.h"
#include "game/ui/layout_names.h"
#include "game/ui/panels.h"
#include "game/ui/screens/awards_screen.h"
#include "game/ui/screens/bank_manager_screen.h"
#include "game/ui/screens/bank_statement_screen.h"
#include "game/ui/screens/casebook_screen.h"
#include "game/ui/screens/fax.h"
#include "game/ui/screens/graphs_screen.h"
#include "game/ui/screens/hall_of_fame.h"
#include "game/ui/screens/level_end.h"
#include "game/ui/screens/policy_screen.h"
#include "game/ui/screens/research_screen.h"
#include "game/ui/screens/staff_management.h"
#include "game/ui/screens/status_report.h"
#include "game/ui/tooltips.h"
#include "game/ui/window_system.h"
#include "game/ui/window_tables.h"
#include "library/mouse.h"
#include "library/screen.h"
#include "platform/input.h"

namespace {

// The full screens by the panel screen they show.
struct ScreenName {
    const char* name;
    int panel;
};
// A full screen's name maps to the panel a shown panel screen must have. The search is linear and
// the first match wins.
constexpr ScreenName SCREENS[] = {
    {"town_map", PANEL_ROW_TOWN_MAP},
    {"casebook", CASEBOOK_PANEL},
    {"bank_statement", STATEMENT_PANEL},
    {"graphs", GRAPHS_PANEL},
    {"policy", POLICY_PANEL},
    {"research", RESEARCH_PANEL},
    {"bank_manager", BANK_PANEL},
    {"staff_management", STAFF_PANEL},
    {"bid", PANEL_ROW_BID},
    {"hall_of_fame", HALL_PANEL},
    {"awards", AWARDS_PANEL},
    {"league", LEAGUE_PANEL},
    {"fax", FAX_PANEL},
    {"status_report", STATUS_PANEL},
    {"letter", LETTER_PANEL},
};
constexpr std::string_view GAME_SCREEN = "game";

const ScreenName* screen_named(std::string_view name)
{
    for (const ScreenName& s : SCREENS)
        if (name == s.name)
            return &s;
    return nullptr;
}

bool screen_shows(std::string_view name)
{
    const PanelScreenState& p = panel_screen_state();
    // "game" is the one screen outside the table. It holds only when no panel screen is shown and
    // the loop is in a game mode.
    if (name == GAME_SCREEN) {
        const uint16_t mode = main_loop_state().mode;
        return !p.shown && (mode == MODE_GAME || mode == MODE_GAME_MODAL);
    }
    // A table name holds only while a panel screen is shown and its panel matches. An unknown name
    // never holds.
    const ScreenName* s = screen_named(name);
    return s && p.shown && p.panel == s->panel;
}

int rect_named(std::string_view name)
{
    // Gives the name's index in UI_RECT_NAMES, or -1 when no name matches.
    for (int i = 0; i < UI_RECT_COUNT; ++i)
        if (name == UI_RECT_NAMES[i])
            return i;
    return -1;
}

// Either resolution's tables may be in force when the script is read.
bool layout_knows(const WindowLayoutNames& names, const WindowLayout& layout, const std::string& name, bool window)
{
    // Window names are checked over window_count kinds, and other names over the buttons and
    // hotspot rows. Null name entries are skipped.
    if (window) {
        for (int kind = 0; kind < layout.window_count; ++kind)
            if (names.windows[kind] && name == names.windows[kind])
                return true;
        return false;
    }
    for (int i = 0; i < layout.buttons_total; ++i)
        if (names.buttons[i] && name == names.buttons[i])
            return true;
    for (int row = 0; row < layout.hotspot_rows; ++row)
        if (names.hotspots[row] && name == names.hotspots[row])
            return true;
    return false;
}

bool known(std::string_view name, bool target, platform::ScriptWait kind)
{
    const std::string n(name);
    // For a screen wait, a non-target name must be a screen. Targets may also be rectangle names.
    // Any other non-target name must be a window, and a target must be a button or hotspot in
    // either resolution.
    if (!target && kind == platform::ScriptWait::screen)
        return name == GAME_SCREEN || screen_named(name);
    if (target && rect_named(name) >= 0)
        return true;
    return layout_knows(WINDOW_LAYOUT_HIGH_NAMES, WINDOW_LAYOUT_HIGH, n, !target) ||
           layout_knows(WINDOW_LAYOUT_LOW_NAMES, WINDOW_LAYOUT_LOW, n, !target);
}

bool window_open(std::string_view name)
{
    // When no window comes back the name counts as not open. Otherwise that exact window must be
    // on the stack.
    const Window* w = window_of_kind(named_window_kind(std::string(name).c_str()));
    if (!w)
        return false;
    for (const Window* open : window_system_state().window_stack)
        if (open == w)
            return true;
    return false;
}

bool holds(platform::ScriptWait kind, std::string_view name)
{
    // Screen waits break out of the switch to screen_shows, and any other kind value ends there
    // too.
    switch (kind) {
    case platform::ScriptWait::window:
        return window_open(name);
    case platform::ScriptWait::closed:
        return !window_open(name);
    case platform::ScriptWait::screen:
        break;
    }
    return screen_shows(name);
}

// A button of an open window, where the window is now; a hotspot row from
// the origin its screen last passed; a rectangle of the full screens,
// which show at 640 x 480 in either game resolution.
bool place(std::string_view target, int& x, int& y)
{
    const std::string name(target);
    const UiRect& area = ui_rect(UI_RECT_GAME_AREA);
    int kind = 0;
    int number = 0;
    // A button counts only while its window is open and the button exists and is not hidden. For
    // example, area.x1 0, window x 100, button x 20 and width 40 give x 140.
    if (named_button(name.c_str(), kind, number)) {
        Window* w = window_of_kind(kind);
        const Button* b = window_button(w, number);
        if (!window_open(current_layout_names().windows[kind]) || !b || (b->flags & BUTTON_HIDDEN))
            return false;
        x = area.x1 + w->x + b->x + b->width / 2;
        y = area.y1 + w->y + b->y + b->height / 2;
        return true;
    }
    const int row = named_hotspot_row(name.c_str());
    if (row >= 0) {
        const Hotspot& h = current_window_layout().hotspots[row];
        int screen = 0;
        // Each earlier row with a negative x1 starts another screen. With x1 negative at rows 0
        // and 3, row 4 uses screen 2's origin.
        for (int r = 0; r < row; ++r)
            screen += current_window_layout().hotspots[r].x1 < 0;
        x = tooltip_state().origin_x[screen] + (h.x1 + h.x2) / 2;
        y = tooltip_state().origin_y[screen] + (h.y1 + h.y2) / 2;
        return true;
    }
    const int rect = rect_named(target);
    if (rect < 0)
        return false;
    // Rectangles always come from the high layout, whatever resolution is in force.
    const UiRect& r = WINDOW_LAYOUT_HIGH.rects[rect];
    x = (r.x1 + r.x2) / 2;
    y = (r.y1 + r.y2) / 2;
    return true;
}

// The driver's counts that the mouse module turns into exactly the pixels
// from where the pointer will be (motion not yet applied included) to the
// point.
void motion_to(int x, int y, int& dx, int& dy)
{
    const GaScreen& s = ga_screen();
    const GaMouseState& m = ga_mouse_state();
    const int sx = m.sensitivity_x > 0 ? m.sensitivity_x : 1;
    const int sy = m.sensitivity_y > 0 ? m.sensitivity_y : 1;
    // With pointer 100, pending 5, target 150, sensitivity 2 and remainder 1, dx is (150 - 105) *
    // 2 - 1 = 89. A sensitivity of zero or less counts as 1.
    dx = (x - (s.pointer_x + m.pending_x)) * sx - m.remainder_x;
    dy = (y - (s.pointer_y + m.pending_y)) * sy - m.remainder_y;
}

} // namespace

void install_script_queries()
{
    platform::ScriptQueries q;
    q.known = known;
    q.holds = holds;
    q.place = place;
    q.motion_to = motion_to;
    platform::set_script_queries(q);
}
