/*
 * Runs the saved-game screen frame by frame through the shared LoadScreenState. Entering opens
 * panel 17 at high resolution, marks which slots hold a file of a saved game's size and starts the
 * zoom boxes. Once they are done, the list state each frame redraws the slot labels and handles
 * Esc and clicks, and their state changes take effect the next frame. A click on a valid slot
 * leads to the load state, which shows the loading picture, starts the slot's level and loads the
 * game, or returns to the list with nothing reported on any failure. Closing fades out and returns
 * to the front end.
 */
#include "game/frontend/load_screen.h"

#include <cstdio>

#include "game/display/cursor.h"
#include "game/display/display.h"
#include "game/display/font_cache.h"
#include "game/display/game_keyboard.h"
#include "game/display/main_loop_state.h"
#include "game/display/resolution_sprites.h"
#include "game/display/startup_state.h"
#include "game/display/utilities.h"
#include "game/files/save_game.h"
#include "game/files/save_regions.h"
#include "game/frontend/front_end.h"
#include "game/frontend/front_end_steps.h"
#include "game/frontend/frontend_hooks.h"
#include "game/frontend/game_setup.h"
#include "game/frontend/new_game.h"
#include "game/settings/install_settings.h"
#include "game/settings/language.h"
#include "game/settings/text.h"
#include "game/sound/sound.h"
#include "game/ui/panels.h"
#include "game/view/dirty_cells.h"
#include "game/view/layout_entries.h"
#include "game/view/screen_layout.h"
#include "game/view/world_view.h"
#include "game/view/zoom_boxes.h"
#include "game/world/interface_hooks.h"
#include "game/world/sounds.h"
#include "library/files.h"
#include "library/screen.h"
#include "library/sprite_fill_runs.h"
#include "library/text.h"
#include "library/translucency.h"

LoadScreenState& load_screen_state()
{
    // hovered starts at no button, so the first button hovered plays the row sound.
    static LoadScreenState state = [] {
        LoadScreenState init{};
        init.hovered = LOAD_NO_BUTTON;
        return init;
    }();
    return state;
}

void load_screen_state_reset()
{
    load_screen_state() = LoadScreenState{};
    load_screen_state().hovered = LOAD_NO_BUTTON;
}

namespace {

constexpr int LOAD_PANEL = 17;
constexpr int LABEL_TEXTS = 39;
constexpr int GAME_LABEL = 0;
constexpr int EMPTY_LABEL = 1;
constexpr int LIST_FONT = 1;
constexpr int CLOSE_SPRITE = 1;
constexpr uint8_t KEY_ESC = 1;
constexpr uint32_t OPENING_PAUSE_MS = 800;
constexpr uint8_t LIST_TRANSLUCENCY = 30;
constexpr uint8_t GAME_TRANSLUCENCY = 66;
constexpr int POINTER_GAME = 0;

// The screen's zoom boxes: mask 13 opens list 0 (the panel around the
// slots) and list 2 (the slot buttons, whose regions are then live).
constexpr uint32_t LOAD_PANELS = 13;
// Bit 2 is the button list; the click step checks it to know the slot regions are live.
constexpr uint32_t BUTTON_PANELS = 1u << 2;
// Each list ends with an empty item: one panel box, then one item per slot button.
ZoomItem panel_items[2];
ZoomItem button_items[LOAD_BUTTONS + 1];
const ZoomItem* load_lists[ZOOM_LIST_COUNT] = {panel_items, nullptr, button_items};

void start_zoom_boxes()
{
    const ButtonRect first = load_button_rect(0);
    const ButtonRect close = load_button_rect(LOAD_CLOSE_BUTTON);
    // The panel box spans from 14 pixels above and left of the first button to 8 pixels past the
    // close button: a first button at (100, 80) and a close button ending at (400, 300) give (86,
    // 66) to (408, 308).
    panel_items[0] =
        button_zoom_item(ButtonRect{static_cast<int16_t>(first.left - 14), static_cast<int16_t>(first.top - 14),
                                    static_cast<int16_t>(close.right + 8), static_cast<int16_t>(close.bottom + 8)},
                         1, false);
    panel_items[1] = ZoomItem{};
    for (int i = 0; i < LOAD_BUTTONS; ++i)
        button_items[i] = button_zoom_item(load_button_rect(i), 2, false);
    button_items[LOAD_BUTTONS] = ZoomItem{};
    set_zoom_item_lists(load_lists);
    init_zoom_boxes(LOAD_PANELS);
}

void list_translucency() { load_screen_translucency(LIST_TRANSLUCENCY, "qdata/ghost1.dat"); }

void enter()
{
    LoadScreenState& l = load_screen_state();
    leave_panel_screen(ACTION_NONE, 0, 1);
    ga_screen().press_left = 0;
    enter_panel_screen(LOAD_PANEL, 0, 0, 0, RESOLUTION_HIGH);
    list_translucency();
    GaScreen& s = ga_screen();
    GaTextSetWindow(0, 0, s.screen_width, s.screen_height);
    // Slot validity is worked out once here, not each frame.
    compute_slot_validity();
    l.hovered = LOAD_NO_BUTTON;
    install_game_keyboard();
    // Keys held before the screen opened are cleared, so they do not act on the list.
    clear_key();
    l.key = 0;
    s.release_left = 0;
    wait_milliseconds(OPENING_PAUSE_MS);
    start_zoom_boxes();
}

void leave()
{
    LoadScreenState& l = load_screen_state();
    l.hovered = 0;
    fade_out_palette();
    // The game's translucency table goes back in before the front end.
    load_game_translucency();
    main_loop_state().mode = MODE_FRONT_END;
    front_end_state().state = FRONT_END_ENTER;
    select_cursor_sprite(POINTER_GAME);
}

// Starts the slot's level and loads the slot into it; false when the game
// could not be had.
bool load_chosen_slot()
{
    const int slot = load_screen_state().chosen_slot;
    fade_out_palette();
    if (!show_loading_screen())
        return false;
    const uint8_t* palette = startup_state().palette;
    GaGhostTableLoad(palette, GAME_TRANSLUCENCY, "qdata/ghost66.dat");
    // A loaded game always runs at the high resolution, whatever the set-up page chose.
    game_setup_state().game_resolution = RESOLUTION_HIGH;
    load_resolution_sprites();
    // The slot's level is read first, since start_level needs it before the save is loaded; a
    // negative level means it could not be read.
    const int level = read_save_level(slot);
    if (level < 0)
        return false;
    start_level(level, true);
    if (!load_game(slot, SAVE_FILE))
        return false;

    // The panel screen is left only once the load has worked, so a failure returns to a list still
    // on screen.
    leave_panel_screen(ACTION_NONE, 0, 1);
    frontend_hooks().prepare_direct_start_screen();
    enter_loaded_game();
    return true;
}

} // namespace

ButtonRect load_button_rect(int button)
{
    // A button out of range takes button 0's rectangle.
    const int at = GEOMETRY_LOAD_REGIONS + 4 * (button >= 0 && button <= LOAD_CLOSE_BUTTON ? button : 0);
    return ButtonRect{static_cast<int16_t>(layout_geometry(at)), static_cast<int16_t>(layout_geometry(at + 1)),
                      static_cast<int16_t>(layout_geometry(at + 2)), static_cast<int16_t>(layout_geometry(at + 3))};
}

void compute_slot_validity()
{
    LoadScreenState& l = load_screen_state();
    for (int slot = 0; slot < LOAD_SLOTS; ++slot) {
        char path[SAVE_PATH_SIZE + 64];
        // A slot counts as valid only when its path can be built and its file's length equals
        // SAVED_GAME_SIZE, so a missing or short file shows as empty.
        l.valid[slot] =
            save_file_path(slot, path, sizeof path) && GaFileLengthRnc(path) == static_cast<int>(SAVED_GAME_SIZE) ? 1
                                                                                                                  : 0;
    }
}

void run_load_screen()
{
    select_font(LIST_FONT);
    LoadScreenState& l = load_screen_state();
    switch (l.state) {
    case LOAD_SCREEN_ENTER:
        enter();
        l.state = LOAD_SCREEN_OPENING;
        break;
    case LOAD_SCREEN_OPENING:
        copy_background();
        run_zoom_boxes();
        if (zoom_boxes_done() == 0)
            l.state = LOAD_SCREEN_LIST;
        break;
    case LOAD_SCREEN_LIST:
        l.key = static_cast<uint8_t>(remap_scan_code(static_cast<int>(next_key_press())));
        copy_background();
        run_zoom_boxes();
        draw_slot_labels();
        load_screen_key();
        load_screen_click();
        break;
    case LOAD_SCREEN_LOAD:
        if (!load_chosen_slot()) {
            // Back to the list, with nothing reported.
            interface_colours().current_palette = startup_state().palette;
            list_translucency();
            l.state = LOAD_SCREEN_LIST;
        } else {
            // After a load the next visit starts again from the enter step.
            l.state = LOAD_SCREEN_ENTER;
        }
        break;
    case LOAD_SCREEN_LEAVE:
        leave();
        l.state = LOAD_SCREEN_ENTER;
        break;
    default:
        l.state = LOAD_SCREEN_ENTER;
        break;
    }
}

void load_screen_key()
{
    LoadScreenState& l = load_screen_state();
    if (l.key == KEY_ESC) {
        // Esc plays the close sound and leaves; any key is cleared each frame.
        play_sound_effect(SOUND_GENERAL, Sound::CLOSE, -1, -1);
        l.state = LOAD_SCREEN_LEAVE;
    }
    l.key = 0;
}

void load_screen_click()
{
    LoadScreenState& l = load_screen_state();
    GaScreen& s = ga_screen();
    const ButtonRect close = load_button_rect(LOAD_CLOSE_BUTTON);
    if (const GaSprite* sprite = panel_sheet_sprite(CLOSE_SPRITE))
        GaSpriteDrawFillRuns(close.left, close.top, sprite);
    const ZoomBoxState& z = zoom_box_state();
    // Buttons respond only when the button list is both wanted and done.
    if (z.wanted & z.done & BUTTON_PANELS) {
        for (int i = 0; i <= LOAD_CLOSE_BUTTON; ++i) {
            const ButtonRect r = load_button_rect(i);
            // A release inside a button acts and ends the loop, so later buttons are not checked
            // that frame.
            if (s.release_left && button_contains(r, s.last_release_x, s.last_release_y)) {
                play_sound_effect(SOUND_GENERAL, Sound::CONFIRM, -1, -1);
                draw_pressed_button(r);
                load_screen_button(i);
                break;
            }
            if (button_contains(r, s.pointer_x, s.pointer_y)) {
                draw_pressed_button(r);
                // The row sound plays only when the hovered button changes; moving off every
                // button keeps the old value, so coming back to it is silent.
                if (l.hovered != i) {
                    play_sound_effect(SOUND_GENERAL, Sound::ROW_CHANGED, -1, -1);
                    l.hovered = static_cast<uint16_t>(i);
                }
            }
        }
    }
    // The release is dropped every frame, so one made outside the buttons or before they were live
    // cannot act later.
    s.release_left = 0;
}

void load_screen_button(int button)
{
    LoadScreenState& l = load_screen_state();
    if (button == LOAD_CLOSE_BUTTON) {
        l.state = LOAD_SCREEN_LEAVE;
    } else if (button >= 0 && button < LOAD_SLOTS && l.valid[button]) {
        l.chosen_slot = static_cast<uint8_t>(button);
        l.state = LOAD_SCREEN_LOAD;
    }
}

void draw_slot_labels()
{
    const LoadScreenState& l = load_screen_state();
    for (int i = 0; i < LOAD_BUTTONS; ++i) {
        char label[64];
        // Valid slots show the game label with the slot's number counted from 0.
        if (l.valid[i])
            std::snprintf(label, sizeof label, "%s %d", language_text(LABEL_TEXTS, GAME_LABEL), i);
        else
            std::snprintf(label, sizeof label, "%s", language_text(LABEL_TEXTS, EMPTY_LABEL));
        draw_button_text(load_button_rect(i), label);
    }
}
