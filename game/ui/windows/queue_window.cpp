/*
 * Draws and runs the room queue window: the row of queuing figures, the room's four counts, and
 * the drag and menu handling that moves, dismisses, removes, reroutes or transfers a queued
 * person. One static QueueWindowState carries the room, the selected position and its person, the
 * drag kind and the previous frame's mouse buttons. Each frame, draw_queue_window compares the
 * mouse with that state to spot fresh presses and releases, and it finishes a drag on release.
 * Actions go out as local commands, mostly through queue_window_button.
 */
#include "game/ui/windows/queue_window.h"

#include <algorithm>
#include <cstdio>

#include "game/core/command_codes.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/sim/staff.h"
#include "game/ui/staff_card.h"
#include "game/ui/string_lists.h"
#include "game/ui/tooltips.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_system.h"
#include "game/ui/window_tables.h"
#include "game/world/interface_hooks.h"
#include "game/world/map.h"
#include "game/world/object_types.h"
#include "game/world/queues.h"
#include "game/world/room_edit.h"
#include "game/world/rooms.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "game/world/things.h"
#include "library/screen.h"

namespace {

constexpr int SECTION_LABELS = 48;
constexpr int MENU_FIRST_TEXT = 4;
constexpr int TEXT_FONT = 1;
// Room kinds up to this one (corridors, reception, the staff's own rooms)
// have no door worth showing from their queue.
constexpr int LAST_PLAIN_ROOM_KIND = 6;
constexpr int GAP_DIVISOR = 40; // the selection's gap: a fortieth of the screen's width
constexpr int MENU_ITEMS = 2;
constexpr int PLAYERS = 4;
constexpr int INTERACTION_CARRY = 3;
constexpr int INTERACTION_MODE_2 = 2;

void post(int code, int arg1, int arg2)
{
    ui_hooks().post_local_command(static_cast<uint8_t>(code), static_cast<uint16_t>(arg1), static_cast<uint16_t>(arg2));
}

void play(Sound sound) { sound_hooks().play_world_sound(sound); }

const Room* shown_room() { return room_record(queue_window_state().room); }

bool low() { return window_tables().current == TABLES_LOW; }
// Figure sizes in pixels at each table size; they are used for the hit box and for placing the
// menu.
int figure_half_width() { return low() ? 5 : 10; }
int figure_height() { return low() ? 30 : 60; }

bool over(const UiRect& r) { return pointer_on(r); }

bool over_button(const Window* window, int number)
{
    const Button* b = window_button(const_cast<Window*>(window), number);
    // Button coordinates are relative to the window, so they are offset by its corner, and the far
    // edges are inclusive.
    return b && over(UiRect{static_cast<int16_t>(window->x + b->x), static_cast<int16_t>(window->y + b->y),
                            static_cast<int16_t>(window->x + b->x + b->width - 1),
                            static_cast<int16_t>(window->y + b->y + b->height - 1)});
}

// The menu's corner: beside the selected figure.
UiRect menu_row(const Window* window, int row)
{
    // Only the template's size is used: rows stack down from the queue row's top, each as tall as
    // the template, starting two pixels right of the selected figure.
    const UiRect& size = ui_rect(UI_RECT_QUEUE_MENU_ROW);
    const int h = size.y2 - size.y1 + 1;
    const UiRect r = window_area(window, UI_RECT_QUEUE_ROW);
    const int x = queue_person_x(window, queue_window_state().selection) + figure_half_width() + 2;
    const int y = r.y1 + row * h;
    return UiRect{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + size.x2 - size.x1),
                  static_cast<int16_t>(y + h - 1)};
}

// The other hospitals of the menu's rows: in a network game the other
// active players, else every other hospital of the level.
int other_hospitals() { return is_network_game() ? std::max(0, ui_hooks().count_network_players() - 1) : PLAYERS - 1; }

int other_hospital(int n)
{
    if (is_network_game())
        return ui_hooks().nth_other_active_player(n + 1);
    const int local = local_player();
    // Outside a network game the local index is skipped: with local player 1, n of 0, 1 and 2 give
    // hospitals 0, 2 and 3.
    return n < local ? n : n + 1;
}

// The menu's rows: its two items, then one per other hospital.
int menu_rows() { return MENU_ITEMS + other_hospitals(); }

void draw_queue_menu(const Window* window)
{
    const UiRect& area = ui_rect(UI_RECT_GAME_AREA);
    for (int row = 0; row < menu_rows(); ++row) {
        const UiRect r = menu_row(window, row);
        fill_box_in(r.x1, r.y1, r.x2, r.y2, over(r) ? QUEUE_MENU_LIT_COLOUR : QUEUE_MENU_COLOUR, area);
        const char* text = "";
        if (row < MENU_ITEMS) {
            text = ui_text(SECTION_LABELS, MENU_FIRST_TEXT + row);
        } else {
            // Hospital rows follow the two fixed items; a missing record leaves the row blank.
            const Rodadezi* h = rodadezi_record(other_hospital(row - MENU_ITEMS));
            text = h ? h->name : "";
        }
        draw_text_in(text, TEXT_FONT, TEXT_OWN_COLOURS, r.x1 + 2, r.y1 + 1, r, GA_DRAW_TEXT_LEFT);
    }
    const UiRect first = menu_row(window, 0);
    // The tooltip hotspots are placed from the first row's corner, so they follow the menu.
    check_hotspot_tooltip(first.x1, first.y1, HOTSPOT_SCREEN_QUEUE_2);
}

void draw_queue(const Window* window)
{
    const QueueWindowState& s = queue_window_state();
    const int n = queue_count(s.room);
    const UiRect row = window_area(window, UI_RECT_QUEUE_ROW);
    uint16_t hovered = 0;
    ui_hooks().pointer_action(&hovered);
    for (int i = 1; i <= n; ++i) {
        const uint16_t person = queue_person_at(s.room, i);
        // A person carried by a left drag is drawn at the pointer instead, and empty positions are
        // skipped.
        if (person == 0 || (s.drag == QUEUE_DRAG_LEFT && i == s.selection))
            continue;
        ui_hooks().draw_standing_person(person, queue_person_x(window, i), row.y2, person == hovered);
    }
}

void draw_counts(const Window* window, const Room& room)
{
    const UiRect labels = window_area(window, UI_RECT_QUEUE_LABELS);
    // Four equal lines, each holding a left-aligned label and a right-aligned number: labels 40
    // pixels tall give 10 pixels a line; the first count adds the incoming people to those already
    // queuing.
    const int line = (labels.y2 - labels.y1 + 1) / 4;
    const int values[4] = {room.queue_length + room.queue_incoming, room.queue_incoming, room.patient_count,
                           room.queue_limit};
    for (int i = 0; i < 4; ++i) {
        const UiRect r{labels.x1, static_cast<int16_t>(labels.y1 + i * line), labels.x2,
                       static_cast<int16_t>(labels.y1 + (i + 1) * line - 1)};
        draw_text_in(ui_text(SECTION_LABELS, i), TEXT_FONT, TEXT_OWN_COLOURS, r.x1, r.y1, r, GA_DRAW_TEXT_LEFT);
        char text[12];
        std::snprintf(text, sizeof text, "%d", values[i]);
        draw_text_in(text, TEXT_FONT, TEXT_OWN_COLOURS, r.x1, r.y1, r, GA_DRAW_TEXT_RIGHT);
    }
}

// The room a dragged person is sent to: the highlighted room, else the room
// of the receptionist under the pointer or of whoever uses the reception
// desk under it.
uint16_t drop_target()
{
    // A room already lit by the drag wins over whatever is under the pointer.
    if (edit_selection().edit_room != 0)
        return edit_selection().edit_room;
    uint16_t under = 0;
    ui_hooks().pointer_action(&under);
    const Thing* t = thing_record(under);
    if (!t)
        return 0;
    if (t->kind == THING_STAFF && t->sub_kind == STAFF_RECEPTIONIST)
        return static_cast<uint16_t>(t->room);
    if ((t->kind == THING_OBJECT || t->kind == THING_ANIMATED_OBJECT) && t->sub_kind == OBJECT_RECEPTION_DESK) {
        // For a desk the target is its current user's room; a desk with no user gives 0.
        const Thing* user = thing_record(t->object.user);
        return user ? static_cast<uint16_t>(user->room) : 0;
    }
    return 0;
}

void release_left_drag(const Window* window)
{
    QueueWindowState& s = queue_window_state();
    // The close button is tested first, so releasing over it closes the window even with nothing
    // selected.
    if (over_button(window, QUEUE_CLOSE)) {
        post(CMD_CLOSE_QUEUE_WINDOW, 0, 0);
        play(Sound::CLOSE);
        return;
    }
    if (s.selection == 0)
        return;
    if (over(window_area(window, UI_RECT_QUEUE_FRONT))) {
        queue_window_button(0);
        play(Sound::CLICK);
    } else if (over(window_area(window, UI_RECT_QUEUE_BACK))) {
        queue_window_button(1);
        play(Sound::CLICK);
    } else if (!over(window_area(window, UI_RECT_QUEUE_ROW)) && !pointer_over_window(window)) {
        if (const uint16_t target = drop_target(); target != 0) {
            post(CMD_SEND_TO_ROOM, target, s.dragged_person);
            play(Sound::CLICK);
        }
    }
}

void release_right_drag(const Window* window)
{
    const QueueWindowState& s = queue_window_state();
    if (s.selection == 0)
        return;
    // Row 0 takes the person out of the queue (button 5) and row 1 sends them home (button 4).
    // Outside a network game the hospital rows also send home; in one, a hospital row posts a
    // transfer to that hospital.
    for (int row = 0; row < menu_rows(); ++row) {
        if (!over(menu_row(window, row)))
            continue;
        if (row == 0) {
            queue_window_button(5);
            play(Sound::CLICK);
        } else if (row == 1 || !is_network_game()) {
            queue_window_button(4);
            play(Sound::SEND_AWAY);
        } else {
            post(CMD_TRANSFER_PATIENT, s.selected_person, other_hospital(row - MENU_ITEMS));
            play(Sound::SEND_AWAY);
        }
    }
}

} // namespace

QueueWindowState& queue_window_state()
{
    static QueueWindowState state;
    return state;
}

void queue_window_state_reset() { queue_window_state() = QueueWindowState{}; }

int queue_count(uint16_t room)
{
    const Room* r = room_record(room);
    if (!r)
        return 0;
    int n = 0;
    // Stops at the queue's length or at the first empty link, whichever comes first, so a looping
    // chain still ends.
    while (n < r->queue_length && nth_in_room_queue(room, n + 1) != 0)
        ++n;
    return n;
}

bool queue_has_position(uint16_t room, int n) { return n >= 1 && n <= queue_count(room); }

uint16_t queue_person_at(uint16_t room, int n)
{
    const Room* r = room_record(room);
    // Positions outside 1 to the queue's length give 0 without following the chain.
    return r && n >= 1 && n <= r->queue_length ? nth_in_room_queue(room, n) : 0;
}

int queue_person_x(const Window* window, int n)
{
    const QueueWindowState& s = queue_window_state();
    const int count = queue_count(s.room);
    const UiRect row = window_area(window, UI_RECT_QUEUE_ROW);
    if (count == 0)
        return row.x1;
    // A 200-pixel row holding 4 people gives spacing 50, with centres at 25, 75, 125 and 175 from
    // its left edge.
    const int spacing = (row.x2 - row.x1 + 1) / count;
    const int gap = ga_screen().screen_width / GAP_DIVISOR;
    int x = row.x1 + (n - 1) * spacing + spacing / 2;
    // The selected figure moves one gap right and every later one two gaps, opening space on both
    // sides of it. On a 640-wide screen the gap is 16, so with selection 2 the centres become 25,
    // 91, 157 and 207.
    if (s.selection != 0 && n >= s.selection)
        x += gap;
    if (s.selection != 0 && n > s.selection)
        x += gap;
    return x;
}

int queue_position_at_pointer(const Window* window)
{
    QueueWindowState& s = queue_window_state();
    s.found_person = 0;
    const UiRect row = window_area(window, UI_RECT_QUEUE_ROW);
    const int n = queue_count(s.room);
    for (int i = 1; i <= n; ++i) {
        const int x = queue_person_x(window, i);
        // Each hit box spans the half width either side of the centre and the figure's height up
        // from the row's bottom; the first position hit wins.
        if (over(UiRect{static_cast<int16_t>(x - figure_half_width()), static_cast<int16_t>(row.y2 - figure_height()),
                        static_cast<int16_t>(x + figure_half_width()), row.y2})) {
            s.found_person = queue_person_at(s.room, i);
            return i;
        }
    }
    return 0;
}

void open_queue_window(uint16_t room, uint16_t)
{
    QueueWindowState& s = queue_window_state();
    s = QueueWindowState{};
    s.room = room;
    const GaScreen& g = ga_screen();
    // Seeded from the mouse as it is now, so a button still held from the click that opened the
    // window is not taken for a fresh press.
    s.held_left = g.held_left;
    s.held_right = g.held_right;
}

void queue_window_button(int button)
{
    QueueWindowState& s = queue_window_state();
    s.button = static_cast<uint8_t>(button);
    const bool selected = s.selection != 0;
    switch (button) {
    case 0:
    case 1:
    case 4:
    case 5: {
        // Indexed by the button number; slots 2 and 3 stay zero because those buttons have their
        // own cases. The commands carry the room and the selected position, not the person.
        static constexpr uint8_t CODES[] = {CMD_QUEUE_TO_FRONT, CMD_QUEUE_TO_BACK,    0, 0,
                                            CMD_DISMISS_QUEUED, CMD_REMOVE_FROM_QUEUE};
        if (selected)
            post(CODES[button], s.room, s.selection);
        break;
    }
    case 2:
        post(CMD_QUEUE_LIMIT_UP, s.room, 0);
        break;
    case 3:
        post(CMD_QUEUE_LIMIT_DOWN, s.room, 0);
        break;
    case 6:
        if (selected) {
            s.dragged_person = s.selected_person;
            interface_hooks().set_cursor_for_action(INTERACTION_CARRY);
        }
        break;
    case 7:
        interface_hooks().set_cursor_for_action(INTERACTION_MODE_2);
        break;
    case 8:
    case 9:
    case 10:
        // Button 8 needs at least two network players, 9 three and 10 four, and goes to the first,
        // second or third other active player; sending clears the selection.
        if (selected && ui_hooks().count_network_players() >= button - 6) {
            post(CMD_SEND_PATIENT_TO_PLAYER, s.selected_person, ui_hooks().nth_other_active_player(button - 7));
            s.selection = 0;
            s.selected_person = 0;
        }
        break;
    default:
        break;
    }
}

void queue_window_click(Window* window, Button*)
{
    const Room* room = shown_room();
    int number = 1;
    for (const Button* b = window ? window->first : nullptr; b; b = b->next, ++number) {
        if (!(b->flags & (BUTTON_HOVER | BUTTON_PRESSED)))
            continue;
        // The lower and raise commands are posted whatever the limit; only the sound changes when
        // it is already 0 or QUEUE_LIMIT_MAX.
        if (number == QUEUE_LOWER && room) {
            queue_window_button(3);
            play(room->queue_limit == 0 ? Sound::REFUSED : Sound::CLICK);
        } else if (number == QUEUE_RAISE && room) {
            queue_window_button(2);
            play(room->queue_limit >= QUEUE_LIMIT_MAX ? Sound::REFUSED : Sound::CLICK);
        } else if (number == QUEUE_CLOSE) {
            post(CMD_CLOSE_QUEUE_WINDOW, 0, 0);
            play(Sound::CLOSE);
        }
    }
}

void draw_queue_window(Window* window)
{
    const Room* room = shown_room();
    if (!window || !room)
        return;
    QueueWindowState& s = queue_window_state();
    const GaScreen& g = ga_screen();
    check_hotspot_tooltip(window->x, window->y, HOTSPOT_SCREEN_QUEUE);
    draw_counts(window, *room);
    // A selection whose person left is dropped; a drag under way keeps the
    // person it carries.
    if (s.drag == QUEUE_DRAG_NONE) {
        s.selected_person = queue_person_at(s.room, s.selection);
        if (s.selected_person == 0)
            s.selection = 0;
    }
    set_graphics_window_to(UI_RECT_GAME_AREA);
    // A fresh press over the row picks the figure under the pointer, which
    // the drag then carries.
    const bool fresh = (g.held_left && !s.held_left) || (g.held_right && !s.held_right);
    // A fresh left press on either marker of a treatment room's queue shows
    // the room: the main view centres on its door.
    const bool fresh_left = g.held_left && !s.held_left;
    if (fresh_left && s.drag == QUEUE_DRAG_NONE && room->kind > LAST_PLAIN_ROOM_KIND && room->door_cell != 0 &&
        (over(window_area(window, UI_RECT_QUEUE_FRONT)) || over(window_area(window, UI_RECT_QUEUE_BACK))))
        ui_hooks().centre_view_on_tile(0, room->door_cell % MAP_SIZE, room->door_cell / MAP_SIZE);
    if (fresh && s.drag == QUEUE_DRAG_NONE && over(window_area(window, UI_RECT_QUEUE_ROW))) {
        // The position found may be 0, which leaves nothing selected.
        s.selection = static_cast<uint8_t>(queue_position_at_pointer(window));
        s.selected_person = queue_person_at(s.room, s.selection);
    }
    // Any frame with the left button down counts as a left drag, even without a selection; a right
    // press with no selection ends any drag.
    if (g.held_left) {
        draw_queue(window);
        if (s.selection != 0)
            ui_hooks().draw_dragged_person(s.selected_person, g.pointer_x, g.pointer_y);
        s.drag = QUEUE_DRAG_LEFT;
    } else if (g.held_right) {
        draw_queue(window);
        if (s.selection != 0) {
            draw_queue_menu(window);
            s.drag = QUEUE_DRAG_RIGHT;
        } else {
            s.drag = QUEUE_DRAG_NONE;
        }
    } else {
        draw_queue(window);
    }
    set_graphics_window_to(UI_RECT_GAME_AREA);
    // Dragging out: the drag pointer, and a room of the kind under it lit.
    if (s.drag != QUEUE_DRAG_NONE && s.selection != 0 && !g.held_right) {
        // Over the window the normal pointer shows. Outside it, the lit room is cleared each frame
        // and set again only for a room of the queue room's kind.
        if (pointer_over_window(window)) {
            ui_hooks().select_pointer(0);
        } else {
            ui_hooks().select_pointer(QUEUE_POINTER_DRAG);
            s.dragged_person = s.selected_person;
            const int cell = ui_hooks().cursor_cell();
            const Room* under = room_at_tile(cell);
            edit_selection_reset();
            if (under && under->kind == room->kind)
                select_room_for_edit(cell);
        }
    }
    // On release, the drag kind picks the handler; with no drag, releasing a click over the row
    // selects the figure there. After a drag the edit selection and pointer are reset, and the
    // drag state is always cleared.
    if (!g.held_left && !g.held_right) {
        if (s.drag == QUEUE_DRAG_LEFT)
            release_left_drag(window);
        else if (s.drag == QUEUE_DRAG_RIGHT)
            release_right_drag(window);
        else if ((s.held_left || s.held_right) && over(window_area(window, UI_RECT_QUEUE_ROW))) {
            s.selection = static_cast<uint8_t>(queue_position_at_pointer(window));
            s.selected_person = queue_person_at(s.room, s.selection);
        }
        if (s.drag != QUEUE_DRAG_NONE) {
            edit_selection_reset();
            ui_hooks().select_pointer(0);
        }
        s.drag = QUEUE_DRAG_NONE;
    }
    // Stored last, so the next frame's fresh-press and release tests compare against this frame.
    s.held_left = g.held_left;
    s.held_right = g.held_right;
}
