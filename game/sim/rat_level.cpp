#include "game/sim/rat_level.h"

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/sim/events.h"
#include "game/sim/explosions.h"
#include "game/sim/rats.h"
#include "game/sim/staff.h"
#include "game/world/interface_hooks.h"
#include "game/world/map.h"
#include "game/world/object_types.h"
#include "game/world/sound_hooks.h"

// Outside a rat-shooting level the hit margins are 4 and 16.
void rat_level_state_reset()
{
    RatLevelState& s = rat_level_state();
    s = RatLevelState{};
    s.inner_margin = RAT_INNER_MARGIN;
    s.outer_margin = RAT_OUTER_MARGIN;
}

int rat_inner_margin() { return rat_level_state().inner_margin; }
int rat_outer_margin() { return rat_level_state().outer_margin; }

const SpecialLevelRow* special_level_row(int row)
{
    static constexpr SpecialLevelRow ROWS[SPECIAL_LEVEL_ROWS] = {
        {},
        {100, 10, 32, 10, 5684990, 3, 50},
        {50, 15, 32, 10, 2467894, 5, 30},
        {0, 0, 0, 0, 4598213, 3, 30},
    };
    return row >= 0 && row < SPECIAL_LEVEL_ROWS ? &ROWS[row] : nullptr;
}

namespace {

// A handyman from the hire list put down on the cell for the player.
void drop_handyman(int cell, int player)
{
    const uint16_t staff = create_staff(STAFF_HANDYMAN, 0);
    if (staff)
        drop_person(static_cast<uint16_t>(cell), staff, 0, player);
}

// A draw of the second stream that passes one time in `divisor`; it is
// taken only while `done` is below `most`.
bool second_chance(int done, int most, int divisor)
{
    return done < most && divisor > 0 && secondary_random() % divisor == 0;
}

void set_power(RatLevelState& s, int power)
{
    static constexpr uint16_t MARGIN[4] = {2, 4, 8, 16};
    static constexpr uint8_t SHOTS[4] = {0, 10, 5, 3};
    s.power = static_cast<uint8_t>(power);
    s.inner_margin = MARGIN[power];
    s.shots_left = SHOTS[power];
}

} // namespace

void start_rat_mode(int row)
{
    const SpecialLevelRow* r = special_level_row(row);
    if (!r || row == 0)
        return;
    random_state().main_seed = r->seed;
    random_state().second_seed = r->seed;
    const int local = local_player();
    const Rodadezi* h = rodadezi_record(local);
    const MapCell* cells = map_cells();
    if (h && cells) {
        int litter = 0;
        int holes = 0;
        int staff = 0;
        for (int cell = 0; cell < MAP_CELLS; ++cell) {
            if (cells[cell].owner_bits != (1u << local))
                continue;
            if (second_chance(litter, r->litter_count, r->litter_divisor)) {
                put_litter(cell, local, 1 + secondary_random() % 3);
                ++litter;
            }
            if (second_chance(holes, r->hole_count, r->hole_divisor) && h->last_litter_cell != 0) {
                add_rat_hole(local);
                ++holes;
            }
            if (second_chance(staff, r->staff_count, r->staff_divisor)) {
                const uint16_t handyman = create_staff(STAFF_HANDYMAN, 0);
                if (handyman) {
                    drop_person(static_cast<uint16_t>(cell), handyman, 0, local);
                    ++staff;
                }
            }
        }
    }
    RatLevelState& s = rat_level_state();
    s.row = static_cast<uint8_t>(row);
    s.power = 0;
    s.outer_margin = RAT_OUTER_MARGIN;
    s.inner_margin = RAT_INNER_MARGIN;
    interface_hooks().change_game_speed(RAT_LEVEL_SPEED);
}

void update_rat_level()
{
    RatLevelState& s = rat_level_state();
    s.outer_margin = RAT_OUTER_MARGIN;
    if (s.row == 0) {
        s.inner_margin = RAT_INNER_MARGIN;
        return;
    }
    const int local = local_player();
    Rodadezi* h = rodadezi_record(local);
    if (!h)
        return;
    if (h->rats_shot - s.rats_shot_at_power_change > RATS_PER_POWER_CHANGE) {
        s.rats_shot_at_power_change = h->rats_shot;
        s.mark_next_rat = 1;
        set_power(s, 1 + static_cast<int>(game_random() % 3));
    }
    const int rats = 1 + static_cast<int>(game_random() % 5);
    for (int i = 0; i < rats; ++i)
        spawn_rat(local);
    const uint32_t tick = game_clock().tick;
    if (h->litter_level <= RAT_LEVEL_CLEAN_LITTER || tick >= RAT_LEVEL_TICKS) {
        interface_hooks().end_bonus_level(s.return_level);
        sound_hooks().stop_music();
    }
    // A return level from a damaged save could make the period 0 or less:
    // no handyman then.
    const int period = RAT_HANDYMAN_PERIOD - 2 * s.return_level;
    if (period > 0 && tick % static_cast<uint32_t>(period) == 0)
        drop_handyman(cell_index(RAT_HANDYMAN_X, RAT_HANDYMAN_Y), local);
}

void rat_blast(uint16_t cell, int) { spawn_explosion_debris(cell, RAT_BLAST_ANIMATION); }

void leave_shot_rat_litter(int cell, int player) { put_litter(cell, player, SHOT_RAT_LITTER); }

// The fax keypad's code: a rat runs at once between two of the local
// hospital's holes, as the hidden rat key does. It comes from this
// machine's interface, not from a command, so a network game has none.
void arm_immediate_rat()
{
    if (!is_network_game())
        spawn_rat(local_player());
}
