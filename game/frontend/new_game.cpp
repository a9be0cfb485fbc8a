/*
 * Sets up a new game once and then each level. start_new_game prepares fonts, the view, menus,
 * sequence and string indexes, music, wave tables and footprint extents, then either posts the
 * start screen or, for a direct start, begins a level and may go straight on to a saved game.
 * start_level writes the local player's name and level into its hospital record, clears the
 * level's memory areas while keeping those fields, fixes the clock and random seeds, loads the
 * level file, and then sets up every hospital, the insurers, rivals, emergencies, disasters and
 * interface state. Everything is shared through global accessors, so the order of these calls
 * matters.
 */
#include "game/frontend/new_game.h"

#include <cstdio>
#include <cstring>

#include "game/core/map_changes.h"
#include "game/core/memory_areas.h"
#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/display/bookmarks.h"
#include "game/display/display.h"
#include "game/display/font_cache.h"
#include "game/display/main_loop_state.h"
#include "game/display/utilities.h"
#include "game/files/level_file.h"
#include "game/files/save_game.h"
#include "game/files/level_settings.h"
#include "game/session/commands.h"
#include "game/session/game_clock.h"
#include "game/session/lobby.h"
#include "game/settings/install_settings.h"
#include "game/settings/language.h"
#include "game/settings/options.h"
#include "game/settings/player_details.h"
#include "game/settings/text.h"
#include "game/sim/arrivals.h"
#include "game/sim/census.h"
#include "game/sim/charges.h"
#include "game/sim/disasters.h"
#include "game/sim/emergencies.h"
#include "game/sim/event_state.h"
#include "game/sim/events.h"
#include "game/sim/level_tables.h"
#include "game/sim/money.h"
#include "game/sim/outcome.h"
#include "game/sim/rat_level.h"
#include "game/sim/reputation.h"
#include "game/sim/research.h"
#include "game/sim/rivals.h"
#include "game/sim/sim_state.h"
#include "game/sim/sim_topics.h"
#include "game/sim/staff.h"
#include "game/sound/announcer.h"
#include "game/sound/block_pool.h"
#include "game/sound/music.h"
#include "game/sound/sample_bank.h"
#include "game/ui/menus.h"
#include "game/ui/panel/advisor.h"
#include "game/ui/panels.h"
#include "game/ui/screens/casebook_screen.h"
#include "game/ui/screens/save_slots.h"
#include "game/ui/string_lists.h"
#include "game/ui/tooltips.h"
#include "game/ui/window_system.h"
#include "game/ui/windows/hire_window.h"
#include "game/view/wave.h"
#include "game/view/world_view.h"
#include "game/world/action_sequences.h"
#include "game/world/footprint_extents.h"
#include "game/world/objects.h"
#include "game/world/player_calls.h"
#include "game/world/things.h"
#include "library/clock.h"
#include "library/files.h"
#include "library/text.h"

namespace {

constexpr int DEFAULT_NAME_SECTION = 2; // the interface texts' default player name
constexpr int DEFAULT_NAME_TEXT = 1;
constexpr uint8_t PLAYER_HUMAN = 1;
constexpr uint8_t HOSPITAL_IN_GAME = 2;
constexpr int INSURER_CHOICES = 8;
constexpr int32_t START_SCORE = 10000;
constexpr int32_t START_RATING = 15000;
constexpr uint8_t START_HEATING = 5;
constexpr uint16_t START_RESEARCH_SHARE = 20;
constexpr uint16_t HEATING_PRICE = 750;

// The areas a new level starts from empty.
constexpr MemoryAreaId LEVEL_AREAS[] = {AREA_THING,    AREA_MAP,     AREA_ROOMS,    AREA_PAGERS,
                                        AREA_RODADEZI, AREA_CONTROL, AREA_LISTHEAD, AREA_PLAYERCALL};

// Converts to unsigned before the modulo, so a negative or too large local player number still
// gives an index from 0 to MAX_PLAYERS - 1.
int local_player_index() { return static_cast<int>(static_cast<uint32_t>(local_player()) % MAX_PLAYERS); }

// Only an empty name is replaced by the interface text; a name the player already set is left
// alone.
void take_default_name()
{
    PlayerDetails& d = player_details();
    if (d.name[0] == '\0')
        std::snprintf(d.name, sizeof d.name, "%s", language_text(DEFAULT_NAME_SECTION, DEFAULT_NAME_TEXT));
}

// Zeroes the area's full recorded size when it has data. The map change is noted even when the
// area has none.
void clear_area(MemoryAreaId id)
{
    if (uint8_t* data = area_data(id))
        std::memset(data, 0, memory_areas().areas[id].size);
    note_map_change();
}

// What survives the clearing of the local hospital.
struct KeptHospital {
    char name[sizeof(Rodadezi::name)];
    uint8_t level;
    uint8_t player_type;
    int32_t score;
};

// Copies the kept fields out, clears the areas and simulation state, then restores them. Without a
// local record, kept keeps whatever the caller put in it.
void clear_level_state(KeptHospital& kept)
{
    Rodadezi* local = rodadezi_record(local_player_index());
    if (local) {
        std::memcpy(kept.name, local->name, sizeof kept.name);
        kept.level = local->level;
        kept.player_type = local->player_type;
        kept.score = local->score;
    }
    // The year is added while the control block still holds it; the clearing below zeroes it. The
    // sum wraps at 16 bits.
    if (const ControlBlock* c = control_block())
        player_details().level_start_count = static_cast<uint16_t>(player_details().level_start_count + c->year);

    for (MemoryAreaId id : LEVEL_AREAS)
        clear_area(id);
    // The interaction block holds the simulation's saved words; the level
    // that follows a bonus level is kept across the clearing.
    const uint8_t return_level = rat_level_state().return_level;
    reset_saved_words();
    rat_level_state().return_level = return_level;
    event_state_reset();
    census_stats_reset();
    // The calls' table is empty: their numbering starts again with it, so
    // that a level's calls are numbered alike on every machine whatever
    // each played before.
    player_call_state_reset();
    // Every network criterion counts as unused again for the new level.
    for (NetCriteriaRow& row : level_tables().net_criteria)
        row.used = 0;
    // The cleared control block would otherwise start on day 0.
    if (ControlBlock* c = control_block())
        c->day = 1;
    if (local) {
        std::memcpy(local->name, kept.name, sizeof kept.name);
        local->level = kept.level;
        local->player_type = kept.player_type;
        local->score = kept.score;
    }
}

// The level's rat hunt or pre-placed staff, then the applicants.
void set_up_level_kind(const TownRow& town)
{
    // A rat hunt sets the flag and loads its panels before rat mode starts from the town's special
    // row. A staff level places its staff from that row. Every kind then fills the hire list.
    if (town.level_kind == LEVEL_KIND_RAT_HUNT) {
        sim_state().rat_hunt = 1;
        load_rat_panel_bank();
        start_rat_mode(town.special_row);
    } else if (town.level_kind == LEVEL_KIND_STAFF) {
        create_level_staff(town.special_row);
    }
    fill_hire_list();
}

} // namespace

void start_new_game()
{
    select_font(0);
    GaTextSetWindow(0, 0, display_width(), display_height());
    init_world_view();
    window_state().open_kind = WINDOW_NONE;
    build_menu_bar();
    index_paired_sequences();
    index_hotspot_lists();
    index_action_sequences();
    index_string_lists();
    find_name_list_entries();
    init_music();
    clear_announcements();
    game_clock().last_tick_time = GaTimerMilliseconds();
    player_details().game_speed = SPEED_DEFAULT;
    WaveState& wave = wave_state();
    build_wave_tables(wave.column_steps, wave.row_shifts, WAVE_ENTRIES, WAVE_ENTRIES, WAVE_PITCH, WAVE_DIVISOR,
                      WAVE_AMPLITUDE);
    compute_footprint_extents();

    const ShellOptions& o = shell_options();
    // A direct start skips the start screen: the level begins at once, the player details are
    // read, and the palette is applied without a fade.
    if (o.direct_start) {
        take_default_name();
        start_level(o.level_number, true);
        load_player_details();
        main_loop_state().immediate_palette = interface_colours().current_palette;
        if (!o.start_at_level) {
            // An empty slot is no saved game of another hospital: the game
            // says the file is missing and plays the level just started.
            char path[SAVE_PATH_SIZE + 64];
            // If no path can be built, the load command is still posted. Only a built path whose
            // file is missing falls through to the message and the start screen.
            if (!save_file_path(o.quick_slot, path, sizeof path) || GaFileExists(path)) {
                post_local_command(CMD_LOAD_START_GAME, o.quick_slot);
                return;
            }
            console_print("-S: no saved game in slot %d (%s is missing), so level %d starts instead\n", o.quick_slot,
                          path, o.level_number);
        }
    }
    // Reached by a normal start, and by a direct start that plays its level or finds no saved
    // game.
    post_local_command(CMD_SHOW_START);
}

// Returns whether the level file loaded. The rest of the set-up runs either way, so a failed load
// still leaves a started level.
bool start_level(int level, bool read_settings)
{
    const int local = local_player_index();
    take_default_name();
    if (Rodadezi* h = rodadezi_record(local)) {
        // The whole field, so that nothing of an older name stays past the end.
        std::memset(h->name, 0, sizeof h->name);
        std::snprintf(h->name, sizeof h->name, "%s", player_details().name);
        h->player_type = PLAYER_HUMAN;
        // The name and level must be written before clear_level_state, which keeps exactly these
        // fields. Any level outside 0 to LAST_LEVEL becomes 1.
        h->level = static_cast<uint8_t>(level >= 0 && level <= LAST_LEVEL ? level : 1);
    }
    if (read_settings)
        read_level_config(level);

    // Zeroed, so the fields are defined even when there is no local record to copy.
    KeptHospital kept{};
    clear_level_state(kept);
    // A new level's one view, over the screen above the control panel (a
    // change of resolution left it over the whole screen).
    init_world_view();

    GameClock& clock = game_clock();
    clock.call_count = 0;
    clock.tick = 1;
    // Both seeds start from the same fixed value at each level start, so the level's random draws
    // always begin from the same point.
    random_state().main_seed = RANDOM_LEVEL_SEED;
    random_state().second_seed = RANDOM_LEVEL_SEED;

    const bool loaded = load_level_file(level);
    if (!loaded)
        console_print("Level %d: its level file could not be loaded\n", level);
    release_level_block();
    flush_sample_cache();

    // Uses the level kept through the clearing. A value past the table falls back to row 1.
    const TownRow& town = level_tables().towns[kept.level < TOWN_ROWS ? kept.level : 1];
    derive_start_cash();
    set_up_level_kind(town);
    for (int p = 0; p < MAX_PLAYERS; ++p)
        init_rodadezi(p);

    main_loop_state().new_frame = 1;
    update_arrival_rate();
    if (ControlBlock* c = control_block()) {
        // init_rodadezi has just set the balance to the start cash, so the first figure brought
        // forward is that cash.
        if (const Rodadezi* h = rodadezi_record(local))
            c->brought_forward = h->balance;
        c->heating_price = HEATING_PRICE;
    }
    // Built from the player name and cut to SAVE_BASE_NAME_SIZE, so a long name is shortened.
    std::snprintf(new_game_state().save_base_name, SAVE_BASE_NAME_SIZE, "save/%s.h", player_details().name);

    choose_insurers();
    // Computer rivals only appear in a single-player level that is not a rat hunt.
    if (!is_network_game() && !sim_state().rat_hunt)
        setup_computer_players();
    pick_next_emergency();
    schedule_disaster();
    reset_advisor();
    reset_casebook_cursor();
    scan_save_slots();
    reset_menu_state();
    clear_bookmarks();
    if (is_network_game())
        net_criteria_progress(local);
    start_level_music();

    for (int p = 0; p < MAX_PLAYERS; ++p)
        chat_clear_line(p);
    chat_close();
    // The interface's words of the last level go; its first frame is drawn
    // whole.
    reset_window_words();
    close_game_windows();
    return loaded;
}

// Does nothing unless both this player's record and the local one exist.
void init_rodadezi(int player)
{
    Rodadezi* h = rodadezi_record(player);
    const Rodadezi* local = rodadezi_record(local_player_index());
    if (!h || !local)
        return;
    const LevelTables& t = level_tables();
    const bool network = is_network_game();

    h->in_game = HOSPITAL_IN_GAME;
    // Every hospital takes its start cash from the local player's level, not its own. A level past
    // the table uses row 1.
    h->balance = static_cast<int32_t>(t.towns[local->level < TOWN_ROWS ? local->level : 1].StartCash);
    h->diseases[0].treatable = 1;
    const ObjectType* kinds = object_types();
    for (int k = 0; k < OBJECT_KIND_COUNT; ++k) {
        RodadeziObjectKind& o = h->object_kinds[k];
        o.price = kinds[k].StartCost;
        o.strength = kinds[k].StartStrength;
        // Only kinds available on this level get their start availability; other kinds keep what
        // the record already holds.
        if (kinds[k].AvailableForLevel) {
            o.available = kinds[k].StartAvail;
            o.available_month = kinds[k].WhenAvail;
        }
    }
    h->heating_level = START_HEATING;
    for (int d = 0; d < DISEASE_COUNT; ++d) {
        RodadeziDisease& row = h->diseases[d];
        row.charge = t.expertise[d].StartPrice;
        row.price_factor = FULL_PRICE;
        row.known = t.expertise[d].Known;
        set_drug_defaults(player, d);
        row.reputation_sum = REPUTATION_START_SUM;
        row.reputation_count = REPUTATION_START_COUNT;
        recompute_reputation(d, player);
    }
    for (int i = 0; i < 5; ++i)
        h->research_allocation[i] = START_RESEARCH_SHARE;
    count_owned_cells(player);
    // The score is carried over between single-player levels unless it is zero. Level 1 and
    // network games always start from START_SCORE.
    if (local->level == 1 || network || h->score == 0)
        h->score = START_SCORE;
    // The schedules consider every row of the level again.
    disaster_state().rows_used = 0;
    emergency_schedule().rows_used = 0;
    const int players = player_state().player_count;
    // In a network game the share is split evenly, e.g. 3 players give 100 / 3 = 33 each. A zero
    // count is treated as 1. A single-player hospital gets 25.
    h->market_share = static_cast<uint16_t>(network ? 100 / (players > 0 ? players : 1) : 25);
    h->policy_certainty = 1000;
    h->policy_guess_threshold = 90;
    h->policy_send_home_threshold = 10;
    h->policy_rest_threshold = t.gbv.Tired;
    h->policy_flag = 1;
    h->accepted_insurers = 7;
    h->set_at_level_start = 1;
    // A single-player hospital opens to patients when its countdown runs
    // out (at once without a delay, or on a rat hunt); a closed one whose
    // countdown is 0 would never open. A network game runs no countdown:
    // its byte holds the focus condition there, none at the start.
    if (network) {
        h->open = 0;
        h->opening_countdown = 0;
    } else if (sim_state().rat_hunt || OPENING_DELAY_TICKS == 0) {
        h->open = 1;
        h->opening_countdown = 0;
    } else {
        h->open = 0;
        h->opening_countdown = OPENING_DELAY_TICKS;
    }
    // Both figures are taken after the start cash and any score reset above, so the year and level
    // begin from those values.
    h->balance_year_start = h->balance;
    h->rating = START_RATING;
    h->score_at_level_start = h->score;
    h->reputation_sum = REPUTATION_START_SUM;
    h->reputation_count = REPUTATION_START_COUNT;
    recompute_reputation(0, player);
    average_disease_value(player);
}

// Draws LEVEL_INSURERS different companies numbered 1 to INSURER_CHOICES, without repeats. Each
// pick is taken out of left and the rest shift down. For example, with count 8 and r % 8 == 2,
// company 3 is chosen and left becomes 1,2,4,5,6,7,8 with count 7. count must stay above zero, so
// LEVEL_INSURERS may not be larger than INSURER_CHOICES.
void choose_insurers()
{
    uint16_t left[INSURER_CHOICES];
    for (int i = 0; i < INSURER_CHOICES; ++i)
        left[i] = static_cast<uint16_t>(i + 1);
    int count = INSURER_CHOICES;
    // Every machine of a network game must draw the same three.
    const bool network = is_network_game();
    LevelInsurers& insurers = level_insurers();
    for (int n = 0; n < LEVEL_INSURERS; ++n) {
        // A single-player game seeds its choice from the timer, so it varies between starts. A
        // network game uses the shared generator instead.
        const uint32_t r = network ? game_random() : GaTimerMilliseconds();
        const int i = static_cast<int>(r % static_cast<uint32_t>(count));
        insurers.company[n] = left[i];
        std::memmove(left + i, left + i + 1, sizeof(uint16_t) * static_cast<size_t>(count - i - 1));
        --count;
    }
}
