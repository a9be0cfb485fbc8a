/*
 * Runs the game clock once a frame. game_tick decides from the speed and the milliseconds since
 * the last tick whether a tick happens. When one does, it advances the tick, draws the tick's
 * random values, runs the calendar steps at half-day boundaries, steps each working player's
 * hospital and posts the commands the tick implies. The calendar steps sit in one replaceable
 * table that reset restores to the simulation's own. change_game_speed sets the speed in the
 * player details and the menu's speed marks.
 */
#include "game/session/game_clock.h"

#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/session.h"
#include "game/display/cursor.h"
#include "game/display/main_loop_state.h"
#include "game/display/utilities.h"
#include "game/session/commands.h"
#include "game/settings/player_details.h"
#include "game/sim/calendar.h"
#include "game/sim/level_tables.h"
#include "game/sim/outcome.h"
#include "game/sim/sim_state.h"
#include "game/sound/sound.h"
#include "game/ui/menus.h"
#include "game/ui/panel/advisor.h"
#include "game/ui/panel/tutorial.h"
#include "game/view/earthquake.h"
#include "game/view/world_view.h"
#include "game/world/room_edit.h"
#include "game/world/sounds.h"
#include "library/clock.h"

namespace {

const CalendarSteps SIMULATION_CALENDAR = {half_day_update, new_day, end_of_month, end_of_year, check_level_won};

// Half-day steps run on multiples of TICKS_PER_HALF_DAY, and new_day also on multiples of
// TICKS_PER_DAY. The month ends once the control block's day passes the month's length. Afterwards
// the month, as end_of_month leaves it, decides the rest: 12 or more ends the year, and otherwise
// months 3, 6 and 9 check for a win.
void run_calendar(uint32_t tick)
{
    ControlBlock* c = control_block();
    if (!c || tick % TICKS_PER_HALF_DAY != 0)
        return;
    const CalendarSteps& steps = calendar_steps();
    steps.half_day_update();
    if (tick % TICKS_PER_DAY != 0)
        return;
    steps.new_day();
    if (c->day <= month_length(c->month))
        return;
    steps.end_of_month();
    if (c->month >= 12)
        steps.end_of_year();
    else if (c->month % 3 == 0)
        steps.check_level_won();
}

void step_players()
{
    const bool network = is_network_game();
    const int local = player_state().local_player;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!player_works(p))
            continue;
        Rodadezi* r = rodadezi_record(p);
        if (!r)
            continue;
        // Each tick keeps the previous tick's staff count and restarts this tick's count at zero,
        // for whatever counts staff during the tick.
        r->staff_count_last_tick = r->staff_count_this_tick;
        r->staff_count_this_tick = 0;
        // The opening countdown runs in single-player games only.
        if (network || tutorial_state().running || r->open || r->opening_countdown == 0)
            continue;
        // When the countdown reaches zero, the hospital opens: the local player hears a fanfare,
        // while another player's opening goes to the advisor.
        r->opening_countdown = static_cast<uint16_t>(r->opening_countdown - 1);
        if (r->opening_countdown == 0) {
            if (p == local)
                play_sound_effect(SOUND_GENERAL, Sound::FANFARE, -1, -1);
            else
                post_advisor_event(ADVISOR_HOSPITAL_OPENS, p);
            r->open = 1;
        }
    }
}

void post_automatic_commands()
{
    const int local = player_state().local_player;
    // A room waiting for its door to clear finishes once the door is clear while the wait tool is
    // on; any other tool cancels the edit.
    if (const uint16_t room = room_waiting_for_clear_door(local)) {
        if (cursor_state().tool_mode == TOOL_ROOM_EDIT_WAIT) {
            if (room_door_clear(room))
                post_local_command(CMD_BLUEPRINT_DONE);
        } else {
            post_local_command(CMD_CANCEL_ROOM_EDIT);
        }
    }
    // These are posted after the room commands, so in the same frame they replace them, since a
    // later local write wins.
    if (is_network_game()) {
        if (sim_state().game_decided == 1)
            post_local_command(CMD_PLAYER_QUITS, 1);
        else if (sim_state().game_decided == 2)
            post_local_command(CMD_GAME_DECIDED);
    }
}

} // namespace

CalendarSteps& calendar_steps()
{
    // The table is copied from the default on first use; tests may overwrite entries until
    // calendar_steps_reset.
    static CalendarSteps steps = SIMULATION_CALENDAR;
    return steps;
}

void calendar_steps_reset() { calendar_steps() = SIMULATION_CALENDAR; }

void game_tick()
{
    GameClock& g = game_clock();
    PlayerDetails& details = player_details();
    const uint32_t now = GaTimerMilliseconds();
    ++g.call_count;
    // A loaded game's clock goes on as the saved game's would have: its
    // last tick that long ago, and a frame since.
    if (g.resuming) {
        g.resuming = 0;
        g.last_tick_time = now - g.resume_since_tick - FRAME_MS;
    }
    view_state().people_drawn = 0;
    if (g.force_max_speed)
        details.game_speed = SPEED_MAX;

    // The speed may come from a player-details file: one below 1 counts as 1
    // rather than dividing by it.
    const int speed = details.game_speed > 0 ? details.game_speed : 1;
    // For example, speed 4 gives 250 ms, so a tick comes no sooner than 250 ms after the last.
    const uint32_t interval = static_cast<uint32_t>(1000 / speed);
    // A network game and a requested extra tick take a tick on every call, whatever the interval.
    if (now - g.last_tick_time < interval && !g.single_extra_tick && !is_network_game()) {
        g.tick_skipped = 1;
        return;
    }
    // A paused clock still restarts the interval, so resuming waits a full interval before the
    // first tick.
    g.last_tick_time = now;
    g.tick_skipped = 0;
    if (g.paused)
        return;

    ++g.tick;
    g.step_due = 1;
    mark_tick(g, level_tables().gbv.ModifyFreq);
    // These are three game_random draws each tick, in this order; changing their number or order
    // changes every later game_random value.
    g.random_percent = static_cast<uint16_t>(game_random() % 100);
    g.random_six = static_cast<uint8_t>(game_random() % 6);
    g.random_one_to_four = static_cast<uint8_t>((game_random() & 3) + 1);
    SimState& sim = sim_state();
    if (sim.receptionist_countdown > 0)
        --sim.receptionist_countdown;

    run_calendar(g.tick);
    step_players();

    update_screen_free_flag();
    if (sim.quake_strength) {
        earthquake_shake(sim.quake_strength, sim.quake_divisor);
        // The request is saved with the game, so that a quake is spoken of
        // once however often the game is saved and loaded.
        if (!sim.quake_strength)
            advise_quake_ended();
    }

    post_automatic_commands();
}

void change_game_speed(int code)
{
    MenuState& menu = menu_state();
    for (uint8_t& mark : menu.speed_marks)
        mark = 0;
    GameClock& g = game_clock();
    int speed = player_details().game_speed;
    int mark = 0;
    switch (code) {
    case -1:
        // Clamping both ways also brings an out-of-range speed from the player details back
        // between 1 and SPEED_MAX. For example, speed 3 gives 2 with mark 2.
        speed = speed - 1 < 1 ? 1 : (speed - 1 > SPEED_MAX ? SPEED_MAX : speed - 1);
        mark = 2;
        break;
    case 1:
        speed = speed + 1 > SPEED_MAX ? SPEED_MAX : (speed + 1 < 1 ? 1 : speed + 1);
        mark = 4;
        break;
    case 10:
        speed = 1;
        mark = 1;
        break;
    case 20:
        speed = 5;
        mark = 2;
        break;
    case 30:
        speed = 22;
        mark = 3;
        break;
    case 40:
        speed = 25;
        mark = 4;
        break;
    case 50:
        speed = SPEED_MAX;
        mark = 5;
        break;
    // An unknown code leaves the speed and flags alone, but the marks are already cleared.
    default:
        return;
    }
    player_details().game_speed = static_cast<int16_t>(speed);
    // Only the maximum preset sets both flags; any other code clears them.
    const uint8_t max = code == 50 ? 1 : 0;
    g.force_max_speed = max;
    g.repeat_steps = max;
    // The mark numbers run from 1 to 5 and index the menu's speed marks from 0.
    menu.speed_marks[mark - 1] = 1;
}
