/*
 * Draws and runs the machine window for whichever thing sits in the machine slot. It shows the
 * machine's kind name, bracketed while the local hospital has it on its repair job list, then its
 * room's patient count and a strength bar made of one-pixel columns of a single sprite. A click
 * walks the window's button list and turns each hovered or pressed button into a local command.
 * Replacing goes through a confirmation box first. Each entry point fetches the machine afresh
 * from the slot, so a slot holding no object leaves drawing and clicks doing nothing.
 */
#include "game/ui/windows/machine_window.h"

#include <algorithm>
#include <cstdio>

#include "game/core/command_codes.h"
#include "game/core/players.h"
#include "game/core/rodadezi.h"
#include "game/ui/confirm_box.h"
#include "game/ui/staff_card.h"
#include "game/ui/string_lists.h"
#include "game/ui/text_format.h"
#include "game/ui/thing_windows.h"
#include "game/ui/tooltips.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_system.h"
#include "game/ui/window_tables.h"
#include "game/world/jobs.h"
#include "game/world/object_types.h"
#include "game/world/rooms.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "game/world/things.h"
#include "library/screen.h"

namespace {

constexpr int SECTION_OBJECT_NAMES = 1;
constexpr int SECTION_QUESTIONS = 34;
constexpr int QUESTION_REPLACE = 2;
constexpr int TEXT_FONT = 1;
constexpr int LOW_FIRST_SPRITE = 419;
constexpr int SPRITE_BAR = 11;

Thing* shown_machine()
{
    Thing* t = thing_record(slot_thing(SLOT_MACHINE));
    // Only objects and animated objects count as machines; any other kind gives null, which every
    // caller treats as nothing to show.
    return t && (t->kind == THING_OBJECT || t->kind == THING_ANIMATED_OBJECT) ? t : nullptr;
}

void post(int code, int arg1, int arg2)
{
    ui_hooks().post_local_command(static_cast<uint8_t>(code), static_cast<uint16_t>(arg1), static_cast<uint16_t>(arg2));
}

void play(Sound sound) { sound_hooks().play_world_sound(sound); }

const char* kind_name(int kind)
{
    const ObjectType* type = object_type(kind);
    return type ? ui_text(SECTION_OBJECT_NAMES, type->text) : "";
}

uint16_t next_machine(uint16_t thing)
{
    const Thing* t = thing_record(thing);
    // Steps to the next thing of the current one's kind; without a record the thing itself comes
    // back, so the picture stays put.
    return t ? next_thing_of_class(thing, t->kind, 0xFF, 0xFF) : thing;
}

void replace(uint16_t machine, const Thing& t)
{
    Rodadezi* h = rodadezi_record(local_player());
    // A missing local hospital record or a sub-kind past the kind table stops here, before
    // object_kinds is indexed.
    if (!h || t.sub_kind >= OBJECT_KIND_COUNT)
        return;
    const int32_t price = h->object_kinds[t.sub_kind].price;
    // The hospital must hold at least the price and have a positive balance; otherwise the click
    // is silent and no box opens.
    if (h->balance < price || h->balance <= 0)
        return;
    const FormatArg args[] = {FormatArg::string(kind_name(t.sub_kind)), FormatArg::number(price)};
    // The question is filled with the kind's name and the price before the box opens, so it shows
    // them from its first frame.
    format_text(confirm_box_state().text, CONFIRM_TEXT_SIZE, ui_text(SECTION_QUESTIONS, QUESTION_REPLACE), args);
    open_confirm_box(CMD_REPLACE_MACHINE, machine, 0, CMD_CONFIRM_NO, 0, 0);
    play(Sound::CLICK);
}

void act(int number, uint16_t machine, const Thing& t)
{
    switch (number) {
    case MACHINE_CLOSE:
        post(CMD_CLOSE_THING_WINDOW, SLOT_MACHINE, 0);
        play(Sound::CLOSE);
        break;
    case MACHINE_CALL_HANDYMAN:
        post(CMD_CALL_HANDYMAN, machine, 0);
        play(Sound::CLICK);
        break;
    case MACHINE_REPLACE:
        replace(machine, t);
        break;
    default:
        break;
    }
}

void draw_text_area(const char* text, const UiRect& r)
{
    draw_text_in(text, TEXT_FONT, TEXT_OWN_COLOURS, r.x1, r.y1, r, GA_DRAW_TEXT_LEFT);
}

} // namespace

bool job_list_contains(const JobList& list, uint16_t thing)
{
    for (int i = job_count(list) - 1; i >= 0; --i)
        if (list.entries[i].thing == thing)
            return true;
    return false;
}

int strength_bar_columns(int value, int range, int width)
{
    if (width <= 0)
        return 0;
    // Fixed point with 16 fraction bits: value 50, range 100 and width 40 give a step of 100 x
    // 65536 / 40 = 163840 and 50 x 65536 / 163840 = 20 columns.
    const int64_t step = int64_t{range} * 65536 / width;
    if (step <= 0)
        return 0;
    return static_cast<int>(std::clamp<int64_t>(int64_t{value} * 65536 / step, 0, width));
}

int machine_strength_left(int32_t strength, int32_t uses)
{
    if (strength <= 0 || uses >= strength)
        return 0;
    // Done in 64 bits so the product by 100 cannot overflow; strength 10 with 3 uses gives 7 x 100
    // / 10 = 70.
    return static_cast<int>((int64_t{strength} - uses) * 100 / strength);
}

int machine_bar_figure(const Thing& machine)
{
    // Against the machine's own strength, at which it breaks down: the
    // hospital's strength for the kind is what a new or replaced machine
    // gets, and research raises it while repairs lower a machine's own.
    return machine_strength_left(machine.object.strength, machine.object.uses);
}

void machine_window_click(Window* window, Button*)
{
    const uint16_t machine = slot_thing(SLOT_MACHINE);
    const Thing* t = shown_machine();
    if (!t)
        return;
    // Numbers count buttons from 1 in list order, matching MachineButton; every hovered or pressed
    // button acts, not only the first.
    int number = 1;
    for (const Button* b = window ? window->first : nullptr; b; b = b->next, ++number)
        if (b->flags & (BUTTON_HOVER | BUTTON_PRESSED))
            act(number, machine, *t);
}

void draw_machine_window(Window* window)
{
    // Read before picture_area_mouse so a change of slot during this frame can be spotted below.
    const uint16_t machine = slot_thing(SLOT_MACHINE);
    const Thing* t = shown_machine();
    if (!window || !t)
        return;
    check_hotspot_tooltip(0, 0, HOTSPOT_SCREEN_MACHINE);
    char text[96];
    Rodadezi* local = rodadezi_record(local_player());
    const bool waiting = local && job_list_contains(job_list(local->repair_jobs), machine);
    std::snprintf(text, sizeof text, waiting ? "(%s)" : "%s", kind_name(t->sub_kind));
    draw_text_area(text, window_area(window, UI_RECT_MACHINE_NAME));
    if (const Room* room = t->object.room ? room_record(t->object.room) : nullptr) {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(room->patient_count));
        draw_text_area(text, window_area(window, UI_RECT_MACHINE_PATIENTS));
    }
    const int left = machine_bar_figure(*t);
    const UiRect bar = window_area(window, UI_RECT_MACHINE_STRENGTH);
    // The width counts both edges, so at 100 percent the columns fill every pixel of the
    // rectangle.
    const int columns = strength_bar_columns(left, 100, bar.x2 - bar.x1 + 1);
    const GaSprite* column =
        ui_hooks().window_sprite(window_tables().current == TABLES_LOW ? LOW_FIRST_SPRITE + SPRITE_BAR : SPRITE_BAR);
    for (int i = 0; column && i < columns; ++i)
        draw_sprite_clipped(column, bar.x1 + i, bar.y1, ui_rect(UI_RECT_GAME_AREA));
    picture_area_mouse(window, SLOT_MACHINE, UI_RECT_MACHINE_PICTURE, next_machine);
    if (slot_thing(SLOT_MACHINE) != machine) {
        // A right click stepped to the next machine: the main view and the
        // window's picture go to it.
        ui_hooks().follow_in_main_view(SLOT_MACHINE);
        ui_hooks().follow_in_window_view(SLOT_MACHINE);
    }
    set_graphics_window_to(UI_RECT_GAME_AREA);
}
