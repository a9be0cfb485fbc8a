/*
 * Runs the jukebox window: it draws the track rows with their indicators and titles, the current
 * title and the repeat and play lamps, and maps button releases and releases over a row to the
 * music hooks. The music state is read fresh through read_music on each call and is not kept here.
 * window_state().choice is set while the left button is held during a draw; on the first draw
 * after the release, the row under the pointer acts and choice is cleared. The buttons act only
 * while jukebox_active holds.
 */
#include "game/ui/windows/jukebox_window.h"

#include "game/ui/staff_card.h"
#include "game/ui/tooltips.h"
#include "game/ui/ui_drawing.h"
#include "game/ui/ui_hooks.h"
#include "game/ui/window_system.h"
#include "game/ui/window_tables.h"
#include "game/world/sound_hooks.h"
#include "game/world/sounds.h"
#include "library/screen.h"

namespace {

constexpr int TITLE_FONT = 2;
constexpr int ROW_FONT = 1;
constexpr int LOW_FIRST_SPRITE = 479;
constexpr int DIRTY_FRAMES = 2;

// In the low tables the roles are shifted by 479.
int sprite(int role) { return window_tables().current == TABLES_LOW ? LOW_FIRST_SPRITE + role : role; }

JukeboxMusic music()
{
    JukeboxMusic m{};
    ui_hooks().read_music(&m);
    // A track count outside 0 to JUKEBOX_TRACKS is read as 0, so the row loops never run past the
    // track arrays.
    if (m.track_count < 0 || m.track_count > JUKEBOX_TRACKS)
        m.track_count = 0;
    return m;
}

// The buttons act only while the jukebox is the window open.
bool jukebox_active()
{
    const WindowState& w = window_state();
    // Active only at stage 1 with no room kind chosen.
    return w.stage == 1 && w.chosen_room_kind == 0;
}

void play_or_pause(const JukeboxMusic& m)
{
    UiHooks& h = ui_hooks();
    // While playing, this pauses the music. Otherwise it resumes the sequence and plays the
    // current track, unless the music is unavailable.
    if (m.playing) {
        h.pause_music_sequence();
        h.set_music_flags(0, -1);
        return;
    }
    h.set_music_flags(1, -1);
    h.resume_music_sequence();
    if (!h.music_unavailable())
        h.play_music_track(m.current);
}

void act(int number)
{
    // Every handled button except close ends with a click sound; close plays its own sound, and an
    // unknown number plays nothing.
    const JukeboxMusic m = music();
    UiHooks& h = ui_hooks();
    switch (number) {
    case JUKEBOX_PLAY:
        play_or_pause(m);
        break;
    case JUKEBOX_PREVIOUS:
        // Previous works only while playing and not repeating.
        if (!m.repeat && m.playing) {
            h.end_music_sequence();
            h.previous_music_track();
        }
        break;
    case JUKEBOX_NEXT:
        // The front end moves on to the next enabled track once this one
        // has ended.
        if (!m.repeat && m.playing)
            h.end_music_sequence();
        break;
    case JUKEBOX_STOP:
        if (m.playing)
            h.stop_music();
        break;
    case JUKEBOX_REPEAT:
        // Toggles repeat.
        h.set_music_flags(-1, m.repeat ? 0 : 1);
        break;
    case JUKEBOX_CLOSE:
        h.post_leave_build_command();
        sound_hooks().play_world_sound(Sound::CLOSE);
        return;
    default:
        return;
    }
    sound_hooks().play_world_sound(Sound::CLICK);
}

// A release over a row: its title selects the track, its indicator takes
// it in or out of the playlist.
void row_release(const Window* window, const JukeboxMusic& m, int track)
{
    const JukeboxRow r = jukebox_row(window, track);
    UiHooks& h = ui_hooks();
    WindowState& w = window_state();
    // The title's hit area starts one pixel past the indicator, so the two areas never overlap.
    const UiRect title{static_cast<int16_t>(r.lamp_x2 + 1), static_cast<int16_t>(r.y1), static_cast<int16_t>(r.x2),
                       static_cast<int16_t>(r.y2)};
    const UiRect lamp{static_cast<int16_t>(r.x1), static_cast<int16_t>(r.y1), static_cast<int16_t>(r.lamp_x2),
                      static_cast<int16_t>(r.y2)};
    if (pointer_on(title)) {
        w.choice = 0;
        if (track != m.current) {
            h.set_music_flags(1, 0);
            h.play_music_track(track);
        }
    } else if (pointer_on(lamp)) {
        w.choice = 0;
        // When the current track's switch is flipped, the music moves on to the next track.
        h.set_track_enabled(track, !m.enabled[track]);
        sound_hooks().play_world_sound(Sound::CLICK);
        if (track == m.current) {
            h.end_music_sequence();
            h.next_music_track();
        }
    }
}

} // namespace

JukeboxRow jukebox_row(const Window* window, int track)
{
    const UiRect first = window_area(window, UI_RECT_JUKEBOX_ROWS);
    const int h = first.y2 - first.y1 + 1;
    const int y = first.y1 + track * h;
    // Rows are stacked at the height of the first row's area, and the indicator is a square of
    // that height. For example, with rows from y 100 to 115 (16 high), track 2 runs from 132 to
    // 147 and its indicator from x1 to x1 + 15.
    return JukeboxRow{first.x1, y, first.x2, y + h - 1, first.x1 + h - 1};
}

bool jukebox_lamp_lit(const JukeboxMusic& m, int track)
{
    if (track < 0 || track >= m.track_count)
        return false;
    // Out-of-range tracks are never lit. While repeating, only the current track is lit.
    return m.repeat ? track == m.current : m.enabled[track];
}

void jukebox_window_click(Window* window, Button*)
{
    if (!jukebox_active())
        return;
    int number = 1;
    for (const Button* b = window ? window->first : nullptr; b; b = b->next, ++number)
        if (b->flags & (BUTTON_HOVER | BUTTON_PRESSED))
            act(number);
}

void draw_jukebox_window(Window* window)
{
    if (!window)
        return;
    check_hotspot_tooltip(0, 0, HOTSPOT_SCREEN_JUKEBOX);
    const GaScreen& g = ga_screen();
    WindowState& w = window_state();
    // Remembers that the left button was down, so that the release can be noticed on a later draw.
    if (g.held_left)
        w.choice = 1;
    const UiRect& area = ui_rect(UI_RECT_GAME_AREA);
    const JukeboxMusic m = music();
    // The title is shown only while music is on and the current track is in range and has a title.
    if (m.music_on && m.current >= 0 && m.current < m.track_count && m.titles[m.current]) {
        const UiRect title = window_area(window, UI_RECT_JUKEBOX_TITLE);
        draw_text_in(m.titles[m.current], TITLE_FONT, TEXT_OWN_COLOURS, title.x1, title.y1, title, GA_DRAW_TEXT_LEFT);
    }
    UiHooks& h = ui_hooks();
    // Only the lit look is drawn; otherwise the window's own background shows.
    const auto lamp = [&](int rect, bool lit) {
        const UiRect r = window_area(window, rect);
        if (lit)
            draw_sprite_clipped(h.window_sprite(sprite(JUKEBOX_LAMP_LIT)), r.x1, r.y1, area);
    };
    lamp(UI_RECT_JUKEBOX_REPEAT_LAMP, m.repeat);
    lamp(UI_RECT_JUKEBOX_PLAY_LAMP, m.playing);
    const GaSprite* left = h.window_sprite(sprite(JUKEBOX_ROW_LEFT));
    const GaSprite* middle = h.window_sprite(sprite(JUKEBOX_ROW_MIDDLE));
    // With no tracks, the bottom piece sits at the first row's top.
    int bottom_y = jukebox_row(window, 0).y1;
    for (int track = 0; track < m.track_count; ++track) {
        const JukeboxRow r = jukebox_row(window, track);
        const int middle_x = r.x1 + sprite_width(left);
        draw_sprite_clipped(left, r.x1, r.y1, area);
        tile_band(middle, middle_x, r.y1, middle_x + JUKEBOX_ROW_MIDDLES * sprite_width(middle), r.y2 + 1, area);
        const bool lit = jukebox_lamp_lit(m, track);
        draw_sprite_clipped(h.window_sprite(sprite(lit ? JUKEBOX_LAMP_LIT : JUKEBOX_LAMP_DARK)), r.x1 + 2, r.y1 + 2,
                            area);
        // On the release, each row tests the pointer. The row that acts clears choice, so the rows
        // after it do nothing.
        if (!g.held_left && w.choice)
            row_release(window, m, track);
        // The text starts three pixels past the indicator, while the hit area starts at one.
        const UiRect title{static_cast<int16_t>(r.lamp_x2 + 3), static_cast<int16_t>(r.y1), static_cast<int16_t>(r.x2),
                           static_cast<int16_t>(r.y2)};
        const bool current = m.music_on && track == m.current;
        draw_text_in(m.titles[track] ? m.titles[track] : "", current ? TITLE_FONT : ROW_FONT, TEXT_OWN_COLOURS,
                     title.x1, title.y1 + 1, title, GA_DRAW_TEXT_LEFT);
        h.mark_screen_dirty(r.x1, r.y1, r.x2 + 1, r.y2 + 1, DIRTY_FRAMES);
        bottom_y = r.y2 + 1;
    }
    // A click released anywhere but on a row (on a button, say) ends there:
    // the list acts only on a release over it, never on a pointer that
    // merely passes over it later.
    if (!g.held_left)
        w.choice = 0;
    const GaSprite* bottom = h.window_sprite(sprite(JUKEBOX_BOTTOM));
    const JukeboxRow first = jukebox_row(window, 0);
    // The bottom piece goes just under the last row drawn.
    draw_sprite_clipped(bottom, first.x1, bottom_y, area);
    h.mark_screen_dirty(first.x1, bottom_y, first.x1 + sprite_width(bottom), bottom_y + sprite_height(bottom),
                        DIRTY_FRAMES);
    set_graphics_window_to(UI_RECT_GAME_AREA);
}
