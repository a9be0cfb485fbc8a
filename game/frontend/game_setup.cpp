/*
 * Runs the game set-up as a page machine kept in game_setup_state. The name prompt is reached from
 * the title, and the options page (tutorial, resolution and level-set buttons) from the main
 * menu's new game. Each page goes through an enter step (latches, translucency, keyboard, an 800
 * ms pause, zoom boxes), then an opening step that runs the zoom boxes until they settle, then a
 * live step that draws it every frame. After the step, run_game_setup calls game_setup_key and, on
 * the options page, game_setup_click, which hands buttons to game_setup_button. Leaving either
 * page returns to the front end or starts the level.
 */
#include "game/frontend/game_setup.h"

#include <cstdio>
#include <cstring>

#include "game/display/font_cache.h"
#include "game/display/font_metrics.h"
#include "game/display/game_keyboard.h"
#include "game/display/main_loop_state.h"
#include "game/display/startup_state.h"
#include "game/display/utilities.h"
#include "game/files/level_sets.h"
#include "game/frontend/briefing_text.h"
#include "game/frontend/front_end.h"
#include "game/frontend/front_end_steps.h"
#include "game/frontend/level_start.h"
#include "game/frontend/new_game.h"
#include "game/settings/language.h"
#include "game/settings/options.h"
#include "game/settings/player_details.h"
#include "game/settings/text.h"
#include "game/sound/sound.h"
#include "game/ui/panel/tutorial.h"
#include "game/ui/panels.h"
#include "game/view/layout_entries.h"
#include "game/view/screen_layout.h"
#include "game/view/zoom_boxes.h"
#include "game/world/interface_hooks.h"
#include "game/world/sounds.h"
#include "library/keyboard.h"
#include "library/screen.h"
#include "library/sprite_fill_runs.h"
#include "library/text.h"
#include "library/translucency.h"

GameSetupState& game_setup_state()
{
    static GameSetupState state;
    return state;
}

// The reset also sets the game resolution to RESOLUTION_HIGH, so a fresh state starts on the
// high-resolution choice.
void game_setup_state_reset()
{
    game_setup_state() = GameSetupState{};
    game_setup_state().game_resolution = RESOLUTION_HIGH;
}

namespace {

constexpr int SETUP_TEXTS = 29;
constexpr int NAME_PROMPT_TEXT = 0;
constexpr int TUTORIAL_TEXT = 6;
constexpr int YES_TEXT = 16;
constexpr int NO_TEXT = 17;
constexpr int START_TEXT = 18;
constexpr int MESSAGE_TEXTS = 2;
constexpr int DEFAULT_NAME_TEXT = 1;
constexpr int SMALL_SCREEN_TEXT = 29;
constexpr int LEVEL_SET_TEXT = 30;

constexpr int SETUP_PANEL = 12;
constexpr int NAME_PROMPT_FONT = 35;
constexpr int LABEL_FONT = 33;
constexpr uint32_t OPENING_PAUSE_MS = 800;
constexpr uint8_t TRANSLUCENCY_PERCENT = 30;
// Masks for init_zoom_boxes, matching the order of setup_lists: 1 for list 0, the options page,
// and 2 for list 1, the name prompt.
constexpr uint32_t NAME_PANELS = 2;    // the name prompt's box
constexpr uint32_t OPTIONS_PANELS = 1; // the options page
constexpr int BACK_BUTTON_SPRITE = 1;

constexpr uint8_t KEY_ESC = 1;
constexpr uint8_t KEY_BACKSPACE = 14;
constexpr uint8_t KEY_ENTER = 28;
constexpr uint8_t KEY_PAD_ENTER = 156;
constexpr uint8_t KEY_DELETE = 83;
constexpr uint8_t KEY_CHARACTERS = 127;


// The labels of the options page, each centred in a band 33 pixels high.
constexpr int32_t LABEL_X = 175;
constexpr int32_t LABEL_BAND = 33;
constexpr int32_t TUTORIAL_LABEL_Y = 303;
constexpr int32_t SMALL_SCREEN_LABEL_Y = 341;

// The name prompt's place over the title.
constexpr int32_t PROMPT_WIDTH = 347;
constexpr int32_t PROMPT_X = 90;
constexpr int32_t PROMPT_HEIGHT = 44;
constexpr int32_t PROMPT_Y = 422;

// The zoom boxes of the two pages: list 0 the options page, list 1 the
// name prompt. Built from the layout when a page opens.
ZoomItem options_items[SETUP_BUTTONS + 3];
ZoomItem name_items[2];
const ZoomItem* setup_lists[ZOOM_LIST_COUNT] = {options_items, name_items};

ZoomItem zoom_item(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int8_t group, bool filled)
{
    // The coordinates are narrowed to int16_t to fit ButtonRect.
    return button_zoom_item(ButtonRect{static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                                       static_cast<int16_t>(y2)},
                            group, filled);
}

void build_zoom_items()
{
    int n = 0;
    const int32_t d = GEOMETRY_SETUP_DESCRIPTION_BOX;
    // The page's panel around every button, then the description and the
    // buttons, whose pictures the back button has of its own.
    options_items[n++] = zoom_item(120, 196, 545, 448, 1, false);
    options_items[n++] =
        zoom_item(layout_geometry(d), layout_geometry(d + 1), layout_geometry(d + 2), layout_geometry(d + 3), 2, true);
    for (int b = 0; b < SETUP_BUTTONS; ++b) {
        if (b == SETUP_BACK_BUTTON)
            continue;
        const ButtonRect r = setup_button_rect(b);
        options_items[n++] = button_zoom_item(r, 2, false);
    }
    options_items[n] = ZoomItem{};
    // The last coordinates are inclusive: the prompt box spans x 90 to 436 and y 422 to 465.
    name_items[0] = zoom_item(PROMPT_X, PROMPT_Y, PROMPT_X + PROMPT_WIDTH - 1, PROMPT_Y + PROMPT_HEIGHT - 1, 2, true);
    name_items[1] = ZoomItem{};
}

void start_zoom_boxes(uint32_t mask)
{
    // The lists are rebuilt at every page opening, so the boxes follow the current layout before
    // init_zoom_boxes uses them.
    build_zoom_items();
    set_zoom_item_lists(setup_lists);
    init_zoom_boxes(mask);
}

void load_page_translucency(const char* file) { load_screen_translucency(TRANSLUCENCY_PERCENT, file); }

// The remapped press is stored for game_setup_key, which acts on it and clears it in the same
// frame.
void read_key() { game_setup_state().key = static_cast<uint8_t>(remap_scan_code(static_cast<int>(next_key_press()))); }

void take_default_name()
{
    PlayerDetails& d = player_details();
    // Only an empty name is replaced; a typed one is kept.
    if (d.name[0] == '\0')
        std::snprintf(d.name, sizeof d.name, "%s", language_text(MESSAGE_TEXTS, DEFAULT_NAME_TEXT));
}

void draw_name_prompt()
{
    GaScreen& s = ga_screen();
    GaScreenSetGraphicsWindow(0, 0, s.screen_width, s.screen_height);
    GaTextSetWindow(0, 0, s.screen_width, s.screen_height);
    select_font(NAME_PROMPT_FONT);
    const char* prompt = language_text(SETUP_TEXTS, NAME_PROMPT_TEXT);
    char text[64];
    // The prompt, the name and a trailing asterisk are drawn as one string, cut to 63 characters.
    // Only the prompt's width sets x, so the text starts where the prompt alone would be centred
    // in the 347-pixel box and grows to the right.
    std::snprintf(text, sizeof text, "%s : %s*", prompt, player_details().name);
    const int32_t x = (PROMPT_WIDTH - GaTextStringWidth(prompt)) / 2 + PROMPT_X;
    // The font's line height is centred in the 44-pixel box: a 20-pixel line gives y 422 + 12 =
    // 434.
    const int32_t y = (PROMPT_HEIGHT - font_line_height()) / 2 + PROMPT_Y;
    s.draw_flags = 0;
    GaTextDraw(x, y, text);
}

// A label at x 175, centred in its band.
void draw_label(const char* text, int32_t band_top)
{
    select_font(LABEL_FONT);
    // A 13-pixel-high label in the band at 303 is drawn at y 303 + 10 = 313.
    GaTextDraw(LABEL_X, band_top + (LABEL_BAND - GaTextStringHeight(text)) / 2, text);
}

// Of a pair of buttons the chosen one shows pressed.
void draw_choice(int yes_button, int no_button, bool yes_chosen)
{
    const char* yes = language_text(SETUP_TEXTS, YES_TEXT);
    const char* no = language_text(SETUP_TEXTS, NO_TEXT);
    // The chosen button is drawn with draw_box_text and the other with draw_button_text;
    // game_setup_click adds the pressed frame to the chosen one.
    if (yes_chosen) {
        draw_box_text(setup_button_rect(yes_button), yes);
        draw_button_text(setup_button_rect(no_button), no);
    } else {
        draw_button_text(setup_button_rect(yes_button), yes);
        draw_box_text(setup_button_rect(no_button), no);
    }
}

void draw_options_page()
{
    GaScreen& s = ga_screen();
    GaScreenSetGraphicsWindow(0, 0, s.screen_width, s.screen_height);
    GaTextSetWindow(0, 0, s.screen_width, s.screen_height);
    const GameSetupState& g = game_setup_state();
    // The set arrows are drawn only when there is more than one set, the same test button_live
    // uses for their clicks.
    if (level_set_state().count > 1) {
        draw_button_text(setup_button_rect(SETUP_PREVIOUS_SET), "{");
        draw_button_text(setup_button_rect(SETUP_NEXT_SET), "|");
    }
    draw_button_text(setup_button_rect(SETUP_START_BUTTON), language_text(SETUP_TEXTS, START_TEXT));
    draw_choice(SETUP_TUTORIAL_ON, SETUP_TUTORIAL_OFF, tutorial_state().running != 0);
    draw_choice(SETUP_LOW_RESOLUTION, SETUP_HIGH_RESOLUTION, g.game_resolution == RESOLUTION_LOW);

    s.draw_flags = 0;
    GaTextSetWindow(0, 0, s.screen_width, s.screen_height);
    GaTextSetOrigin(0, 0, s.screen_width);
    draw_label(language_text(SETUP_TEXTS, TUTORIAL_TEXT), TUTORIAL_LABEL_Y);
    draw_label(language_text(MESSAGE_TEXTS, SMALL_SCREEN_TEXT), SMALL_SCREEN_LABEL_Y);

    // The set's heading and description, centred one above the other.
    const int32_t d = GEOMETRY_SETUP_DESCRIPTION_BOX;
    const int32_t x1 = layout_geometry(d);
    const int32_t y1 = layout_geometry(d + 1);
    const int32_t width = layout_geometry(d + 2) - x1 + 1;
    const int32_t height = layout_geometry(d + 3) - y1 + 1;
    const char* heading = language_text(MESSAGE_TEXTS, LEVEL_SET_TEXT);
    const char* description = level_set_state().description;
    const int32_t line = GaTextStringHeight(heading);
    // Origin x1, the box's width and centred drawing make x 0 centre each line across the
    // description box.
    GaTextSetOrigin(x1, 0, width);
    s.draw_flags = GA_DRAW_TEXT_CENTRE;
    // The two lines are centred as a pair: in a 100-pixel box with 16-pixel lines, the heading
    // starts 34 pixels down and the description 16 pixels below it.
    const int32_t top = y1 + (height - 2 * line) / 2;
    GaTextDraw(0, top, heading);
    GaTextDraw(0, top + line, description);
    s.draw_flags = 0;
}

// Buttons 4 and 5 only act while there is another set to go to.
bool button_live(int button)
{
    return (button != SETUP_PREVIOUS_SET && button != SETUP_NEXT_SET) || level_set_state().count > 1;
}

void add_letter(uint8_t key)
{
    // Only scan codes below 127 are looked up in the shifted key table. The character must be a
    // letter from A to Z or a to z, and it is stored through fold_upper_case.
    if (key >= KEY_CHARACTERS)
        return;
    const uint8_t c = GaKeyTableShifted[key];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter)
        return;
    char* name = player_details().name;
    const size_t length = std::strlen(name);
    // Once the name has PLAYER_NAME_LETTERS letters, further letters are dropped with no sound.
    if (length >= PLAYER_NAME_LETTERS)
        return;
    name[length] = static_cast<char>(fold_upper_case(c));
    name[length + 1] = '\0';
    play_sound_effect(SOUND_GENERAL, Sound::LETTER_TYPED, -1, -1);
}

void name_page_key(uint8_t key)
{
    MainLoopState& m = main_loop_state();
    char* name = player_details().name;
    switch (key) {
    // Key 0 means no key this frame.
    case 0:
        break;
    // Esc on the name page quits the whole program, not only the page.
    case KEY_ESC:
        fade_out_palette();
        m.quit = QUIT_PROGRAM;
        play_sound_effect(SOUND_GENERAL, Sound::CLOSE, -1, -1);
        break;
    case KEY_BACKSPACE:
    case KEY_DELETE:
        // Backspace and Delete both remove the last letter; on an empty name nothing happens and
        // no sound plays.
        if (const size_t length = std::strlen(name)) {
            name[length - 1] = '\0';
            play_sound_effect(SOUND_GENERAL, Sound::LETTER_DELETED, -1, -1);
        }
        break;
    case KEY_ENTER:
    case KEY_PAD_ENTER:
        play_sound_effect(SOUND_GENERAL, Sound::CONFIRM, -1, -1);
        // Enter accepts an empty name too, and take_default_name then fills it.
        take_default_name();
        game_setup_state().page = SETUP_NAME_DONE;
        break;
    default:
        add_letter(key);
        break;
    }
}

// The zoom boxes run; the page opens once nothing moves.
void opening_step(uint8_t next)
{
    copy_background();
    run_zoom_boxes();
    // A 0 from zoom_boxes_done moves on to the live page; until then the page keeps its opening
    // step and its text is not drawn.
    if (zoom_boxes_done() == 0)
        game_setup_state().page = next;
}

void leave_setup(bool start)
{
    fade_out_palette();
    MainLoopState& m = main_loop_state();
    if (start) {
        // Level number 0 means no level was chosen, so level 1's briefing is prepared; the level
        // start then runs from its state 0.
        prepare_level_briefing(shell_options().level_number ? shell_options().level_number : 1);
        level_start_state().state = 0;
        m.mode = MODE_LEVEL_START;
    } else {
        front_end_state().state = FRONT_END_ENTER;
        m.mode = MODE_FRONT_END;
    }
    // Both ways out restore the game's translucency table and free the scanned level sets.
    load_game_translucency();
    free_level_sets();
}

} // namespace

ButtonRect setup_button_rect(int button)
{
    // An index outside 0 to SETUP_BUTTONS - 1 falls back to button 0. Each button has four
    // geometry entries (left, top, right, bottom), so button 2 reads entries
    // GEOMETRY_SETUP_REGIONS + 8 to + 11.
    const int at = GEOMETRY_SETUP_REGIONS + 4 * (button >= 0 && button < SETUP_BUTTONS ? button : 0);
    return ButtonRect{static_cast<int16_t>(layout_geometry(at)), static_cast<int16_t>(layout_geometry(at + 1)),
                      static_cast<int16_t>(layout_geometry(at + 2)), static_cast<int16_t>(layout_geometry(at + 3))};
}

void run_game_setup()
{
    GameSetupState& g = game_setup_state();
    switch (g.page) {
    case SETUP_NAME_ENTER:
        clear_press_latches();
        clear_key();
        load_page_translucency("qdata/ghost2.dat");
        install_game_keyboard();
        // The name is emptied each time the prompt opens, so it is typed afresh.
        player_details().name[0] = '\0';
        // The 800 ms pause happens inside this frame, before the zoom boxes start.
        wait_milliseconds(OPENING_PAUSE_MS);
        start_zoom_boxes(NAME_PANELS);
        g.page = SETUP_NAME_OPENING;
        break;
    case SETUP_NAME_OPENING:
        opening_step(SETUP_NAME);
        break;
    case SETUP_NAME:
        read_key();
        copy_background();
        run_zoom_boxes();
        draw_name_prompt();
        break;
    case SETUP_NAME_DONE: {
        fade_out_palette();
        load_game_translucency();
        front_end_state().state = FRONT_END_ENTER;
        main_loop_state().mode = MODE_FRONT_END;
        take_default_name();
        // The save base name is built from the final name as save/NAME.h before the player's
        // details are loaded.
        std::snprintf(new_game_state().save_base_name, SAVE_BASE_NAME_SIZE, "save/%s.h", player_details().name);
        load_player_details();
        g.page = SETUP_NAME_ENTER;
        break;
    }
    case SETUP_OPTIONS_ENTER:
        leave_panel_screen(ACTION_NONE, 0, 1);
        clear_mouse_latches();
        enter_panel_screen(SETUP_PANEL, 0, 0, 0, RESOLUTION_HIGH);
        load_page_translucency("qdata/ghost1.dat");
        scan_level_sets(false);
        clear_key();
        install_game_keyboard();
        wait_milliseconds(OPENING_PAUSE_MS);
        start_zoom_boxes(OPTIONS_PANELS);
        g.page = SETUP_OPTIONS_OPENING;
        break;
    case SETUP_OPTIONS_OPENING:
        opening_step(SETUP_OPTIONS);
        break;
    case SETUP_OPTIONS:
        read_key();
        copy_background();
        run_zoom_boxes();
        draw_options_page();
        break;
    case SETUP_START:
    case SETUP_BACK:
        // Start and Back share the way out. The page goes back to SETUP_NAME_ENTER, which
        // FRONT_END_NEW_GAME replaces with the options entry the next time.
        leave_setup(g.page == SETUP_START);
        g.page = SETUP_NAME_ENTER;
        break;
    // An unknown page restarts at the name entry.
    default:
        g.page = SETUP_NAME_ENTER;
        break;
    }
    // The page is read after the step, so a page that became live this frame already gets its key
    // and its clicks.
    const uint8_t page = g.page;
    if (page == SETUP_NAME || page == SETUP_OPTIONS)
        game_setup_key();
    if (page == SETUP_OPTIONS)
        game_setup_click();
}

void game_setup_key()
{
    GameSetupState& g = game_setup_state();
    if (g.page == SETUP_NAME) {
        name_page_key(g.key);
    } else if (g.page == SETUP_OPTIONS && g.key == KEY_ESC) {
        play_sound_effect(SOUND_GENERAL, Sound::CLOSE, -1, -1);
        g.page = SETUP_BACK;
    }
    // The key is cleared whatever the page, so each press is acted on once at most.
    g.key = 0;
}

void game_setup_click()
{
    GaScreen& s = ga_screen();
    const ZoomBoxState& z = zoom_box_state();
    // Buttons answer only when the options page's zoom box is both wanted and done.
    const bool shown = (z.wanted & z.done & OPTIONS_PANELS) != 0;
    if (shown) {
        const ButtonRect back = setup_button_rect(SETUP_BACK_BUTTON);
        if (const GaSprite* sprite = panel_sheet_sprite(BACK_BUTTON_SPRITE))
            GaSpriteDrawFillRuns(back.left, back.top, sprite);
        for (int b = 0; b < SETUP_BUTTONS; ++b) {
            const ButtonRect r = setup_button_rect(b);
            if (!button_live(b))
                continue;
            // A release over a live button triggers it and is consumed, so no later button in the
            // loop sees it. Otherwise, a held button under the pointer shows pressed.
            if (s.release_left && button_contains(r, s.last_release_x, s.last_release_y)) {
                s.release_left = 0;
                game_setup_button(b);
            } else if (s.held_left && button_contains(r, s.pointer_x, s.pointer_y)) {
                draw_pressed_button(r);
            }
        }
    }
    const GameSetupState& g = game_setup_state();
    // The chosen tutorial and resolution buttons are framed as pressed every frame, whether or not
    // the buttons answer yet.
    draw_pressed_button(setup_button_rect(tutorial_state().running ? SETUP_TUTORIAL_ON : SETUP_TUTORIAL_OFF));
    draw_pressed_button(
        setup_button_rect(g.game_resolution == RESOLUTION_LOW ? SETUP_LOW_RESOLUTION : SETUP_HIGH_RESOLUTION));
    // A release no button claimed is dropped at the end of the frame.
    s.release_left = 0;
}

void game_setup_button(int button)
{
    GameSetupState& g = game_setup_state();
    switch (button) {
    case SETUP_TUTORIAL_ON:
    case SETUP_TUTORIAL_OFF:
        tutorial_state().running = button == SETUP_TUTORIAL_ON ? 1 : 0;
        play_sound_effect(SOUND_GENERAL, Sound::CLICK, -1, -1);
        break;
    case SETUP_LOW_RESOLUTION:
    case SETUP_HIGH_RESOLUTION:
        g.game_resolution = button == SETUP_LOW_RESOLUTION ? RESOLUTION_LOW : RESOLUTION_HIGH;
        play_sound_effect(SOUND_GENERAL, Sound::CLICK, -1, -1);
        break;
    case SETUP_START_BUTTON:
        play_sound_effect(SOUND_GENERAL, Sound::CONFIRM, -1, -1);
        g.page = SETUP_START;
        break;
    case SETUP_BACK_BUTTON:
        play_sound_effect(SOUND_GENERAL, Sound::CLOSE, -1, -1);
        g.page = SETUP_BACK;
        break;
    case SETUP_PREVIOUS_SET:
    case SETUP_NEXT_SET:
        // The click sound needs another set to go to; the set is stepped whatever the count.
        if (level_set_state().count > 1)
            play_sound_effect(SOUND_GENERAL, Sound::CLICK, -1, -1);
        if (button == SETUP_PREVIOUS_SET)
            previous_level_set();
        else
            next_level_set();
        break;
    default:
        break;
    }
}
