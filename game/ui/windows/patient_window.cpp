/*
 * Draws and runs the patient window for the thing in the patient slot: three meters, a panel that
 * a switch flips between a health graph and the rooms visited, and five action buttons.
 * fully_diagnosed, may_send_home and may_replan are used by drawing, clicking and tooltips alike,
 * so a button is covered, ignores clicks and loses its tooltip under matching conditions. The
 * panel mode and the switch's frame wait live in the shared thing-window state, so they last
 * across frames and across patients.
 */
#include "game/ui/windows/patient_window.h"

#include <algorithm>
#include <cstdio>

#include "game/core/command_codes.h"
#include "game/ui/staff_card.h"
#include "game/ui/string_lists.h"
#include "game/ui/thing_windows.h"
#include "game/ui/tooltips.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_system.h"
#include "game/ui/window_tables.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "game/world/things.h"
#include "library/lines.h"
#include "library/screen.h"

namespace {

constexpr int SECTION_INTERFACE = 31;
constexpr int SECTION_ROOMS = 3;
constexpr int SECTION_PANEL_TEXTS = 58;
constexpr int TEXT_CURED = 8;
constexpr int LIST_FONT = 3;
constexpr uint8_t LIST_BOX_COLOUR = 169;
constexpr int GRAPH_SAMPLES = 9;
constexpr int HISTORY = 10;
constexpr int LOW_FIRST_SPRITE = 299; // sprite 1 of this window is 300 of the shared bank
constexpr int SPRITE_METER = 21;

Thing* shown_patient()
{
    Thing* t = thing_record(slot_thing(SLOT_PATIENT));
    return t && t->kind == THING_PATIENT ? t : nullptr;
}

// The low tables shift each role by LOW_FIRST_SPRITE; the high tables use the role as it stands.
int sprite(int role) { return window_tables().current == TABLES_LOW ? LOW_FIRST_SPRITE + role : role; }

void post(int code, int arg1, int arg2)
{
    ui_hooks().post_local_command(static_cast<uint8_t>(code), static_cast<uint16_t>(arg1), static_cast<uint16_t>(arg2));
}

void play(Sound sound) { sound_hooks().play_world_sound(sound); }

uint16_t next_patient(uint16_t thing) { return next_thing_of_class(thing, THING_PATIENT, 0xFF, 0xFF); }

void act(int number, uint16_t index, const Thing& p)
{
    switch (number) {
    case PATIENT_CLOSE:
        post(CMD_CLOSE_THING_WINDOW, SLOT_PATIENT, 0);
        play(Sound::CLOSE);
        break;
    case PATIENT_CASEBOOK:
        // Each action checks its rule again here, so a covered button does nothing and plays no
        // sound when clicked.
        if (fully_diagnosed(p)) {
            ui_hooks().open_casebook(p.patient.disease);
            play(Sound::CLICK);
        }
        break;
    case PATIENT_SEND_HOME:
        if (may_send_home(p)) {
            post(CMD_SEND_HOME, index, 0);
            play(Sound::SEND_AWAY);
        }
        break;
    case PATIENT_QUEUE:
        if (p.patient.queue_room != 0) {
            post(CMD_OPEN_QUEUE_WINDOW, p.patient.queue_room, 0);
            play(Sound::CLICK);
        }
        break;
    case PATIENT_REPLAN:
        if (may_replan(p)) {
            post(CMD_REPLAN_PATIENT, index, 0);
            play(Sound::CLICK);
        }
        break;
    default:
        break;
    }
}

void cover(const Window* window, int number)
{
    // Paints over the button's whole rectangle in screen coordinates; a number with no button is
    // skipped.
    const Button* b = window_button(const_cast<Window*>(window), number);
    if (b)
        fill_box_in(window->x + b->x, window->y + b->y, window->x + b->x + b->width - 1,
                    window->y + b->y + b->height - 1, COVER_COLOUR, ui_rect(UI_RECT_GAME_AREA));
}

void draw_meter(const Window* window, int rect, int value)
{
    const UiRect r = window_area(window, rect);
    draw_meter_bar(value, r.x1, r.y1, r.x2 - r.x1 + 1, sprite(SPRITE_METER), 100, 0, 100, true);
}

// Eight segments through the nine latest samples (the used entries are the
// leading non-zero ones), each a tenth of the graph wide.
void draw_health_graph(const UiRect& g, const Thing& p)
{
    int used = 0;
    while (used < HISTORY && p.patient.health_history[used] != 0)
        ++used;
    // With all ten entries used, first is 1 and samples 1 to 9 give eight segments; fewer than two
    // used samples draw nothing.
    const int first = std::max(0, used - GRAPH_SAMPLES);
    const int width = g.x2 - g.x1 + 1;
    const int height = g.y2 - g.y1 + 1;
    const auto y_of = [&](int sample) {
        // A sample is read as a percentage of the height: 60 on a 50-pixel graph gives 60 x 10 x
        // 50 / 1000 = 30 pixels, and at least 1 keeps low samples on the graph.
        const int h = std::clamp(sample * 10 * height / 1000, 1, height);
        return g.y2 + 1 - h;
    };
    set_graphics_window_to(UI_RECT_GAME_AREA);
    const uint8_t colour = ui_hooks().nearest_colour(16, 52, 16);
    for (int i = first; i + 1 < used; ++i) {
        // Each segment spans a tenth of the width, so eight segments reach four fifths of the way
        // across.
        const int x1 = g.x1 + (i - first) * width / 10;
        const int x2 = g.x1 + (i - first + 1) * width / 10;
        GaDrawLine(x1, y_of(p.patient.health_history[i]), x2, y_of(p.patient.health_history[i + 1]), colour);
    }
}

void draw_rooms_visited(const UiRect& g, const Thing& p)
{
    const UiRect& area = ui_rect(UI_RECT_GAME_AREA);
    fill_box_in(g.x1, g.y1, g.x2, g.y2, LIST_BOX_COLOUR, area);
    const bool low = window_tables().current == TABLES_LOW;
    // Line pitch in pixels for the list font at each table size; the high tables also indent each
    // name by a space.
    const int line = low ? 7 : 11;
    const int rooms = ui_hooks().language_section_count(SECTION_ROOMS);
    int y = g.y1 + 1;
    char text[96];
    for (int i = 0; i < HISTORY && p.patient.visited_rooms[i] != 0; ++i, y += line) {
        // A code from the patient's record: one the section lacks reads "".
        const int code = p.patient.visited_rooms[i];
        std::snprintf(text, sizeof text, low ? "%s" : " %s", code < rooms ? ui_text(SECTION_ROOMS, code) : "");
        draw_text_in(text, LIST_FONT, TEXT_OWN_COLOURS, g.x1 + 1, y, g, GA_DRAW_TEXT_LEFT);
    }
    // The cured note lands on the line after the last room, since y has already stepped past it.
    if (p.patient.diagnosis_flags & DIAGNOSIS_CURED)
        draw_text_in(ui_text(SECTION_PANEL_TEXTS, TEXT_CURED), LIST_FONT, TEXT_OWN_COLOURS, g.x1 + 1, y, g,
                     GA_DRAW_TEXT_LEFT);
}

} // namespace

bool fully_diagnosed(const Thing& p) { return p.patient.diagnosis_progress >= FULLY_DIAGNOSED; }

bool may_send_home(const Thing& p)
{
    return !(p.patient.diagnosis_flags & (DIAGNOSIS_CURED | DIAGNOSIS_SENT_HOME)) && p.patient.health > 0;
}

bool may_replan(const Thing& p)
{
    return p.patient.step != 0 && !(p.patient.diagnosis_flags & (DIAGNOSIS_UNDER_WAY | DIAGNOSIS_GAVE_UP)) &&
           p.patient.disease != p.patient.known_disease && fully_diagnosed(p) && p.patient.health > 0;
}

void patient_window_click(Window* window, Button*)
{
    const uint16_t index = slot_thing(SLOT_PATIENT);
    const Thing* p = shown_patient();
    if (!p)
        return;
    int number = 1;
    // Numbers count buttons from 1 in list order, matching PatientButton; each hovered or pressed
    // button acts.
    for (const Button* b = window ? window->first : nullptr; b; b = b->next, ++number)
        if (b->flags & (BUTTON_HOVER | BUTTON_PRESSED))
            act(number, index, *p);
}

void draw_patient_window(Window* window)
{
    if (!window)
        return;
    // Runs before the patient is fetched, so a right click that steps to the next patient shows
    // that one in the same frame.
    picture_area_mouse(window, SLOT_PATIENT, UI_RECT_PATIENT_PICTURE, next_patient);
    const Thing* p = shown_patient();
    if (!p)
        return;
    // The picture shows the patient wherever it walks.
    ui_hooks().follow_in_window_view(SLOT_PATIENT);
    ThingWindowState& s = thing_window_state();
    // The wait counts down once per drawn frame and a flip reloads it, so holding the switch
    // alternates the panel every TOGGLE_WAIT_FRAMES frames.
    if (s.patient_toggle_wait > 0)
        --s.patient_toggle_wait;
    // The switch: held over it, it flips at most once every five frames.
    const Button* toggle = window_button(window, PATIENT_SWITCH);
    if (toggle && ga_screen().held_left && s.patient_toggle_wait == 0 &&
        pointer_in_rect(window->x + toggle->x, window->y + toggle->y, window->x + toggle->x + toggle->width - 1,
                        window->y + toggle->y + toggle->height - 1)) {
        s.patient_panel_mode = s.patient_panel_mode ? 0 : 1;
        s.patient_toggle_wait = TOGGLE_WAIT_FRAMES;
    }
    // Covers are painted before the meters and panel; the replan button may be covered twice,
    // which only repaints the same box.
    if (!fully_diagnosed(*p)) {
        cover(window, PATIENT_CASEBOOK);
        cover(window, PATIENT_REPLAN);
    }
    if (p->patient.queue_room == 0)
        cover(window, PATIENT_QUEUE);
    if (!may_replan(*p)) {
        cover(window, PATIENT_REPLAN);
        // The send-home cover looks only at the cured and sent-home flags, and only when
        // replanning is not allowed.
        if (p->patient.diagnosis_flags & (DIAGNOSIS_CURED | DIAGNOSIS_SENT_HOME))
            cover(window, PATIENT_SEND_HOME);
    }
    draw_meter(window, UI_RECT_PATIENT_HAPPINESS, p->happiness);
    draw_meter(window, UI_RECT_PATIENT_REFRESHMENT, p->patient.refreshment);
    draw_meter(window, UI_RECT_PATIENT_WARMTH, p->warmth);
    const UiRect graph = window_area(window, UI_RECT_PATIENT_GRAPH);
    if (s.patient_panel_mode)
        draw_health_graph(graph, *p);
    else
        draw_rooms_visited(graph, *p);
    set_graphics_window_to(UI_RECT_GAME_AREA);
    check_hotspot_tooltip(0, 0, HOTSPOT_SCREEN_PATIENT);
}

void patient_casebook_tooltip(const Hotspot* row)
{
    const Thing* p = shown_patient();
    // Each tooltip shows only when its button would act, under the same rule act uses.
    if (p && fully_diagnosed(*p))
        set_tooltip_text(ui_text(SECTION_INTERFACE, row->text));
}

void patient_queue_tooltip(const Hotspot* row)
{
    const Thing* p = shown_patient();
    if (p && p->patient.queue_room != 0)
        set_tooltip_text(ui_text(SECTION_INTERFACE, row->text));
}

void patient_replan_tooltip(const Hotspot* row)
{
    const Thing* p = shown_patient();
    if (p && may_replan(*p))
        set_tooltip_text(ui_text(SECTION_INTERFACE, row->text));
}
