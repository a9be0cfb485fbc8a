// The saved-word table: where each saved word of the game-wide state lies in
// regions 17 to 20 of a saved game (game/files/save_regions.h). The regions
// keep their sizes, so a saved game stays 420,314 bytes; each row below is
// one record of the state registry, declared in its owner's header with its
// reset, and its accessor returns its place here.
//
// Region 17, the interaction block (376 bytes, game/core/interaction.h; also
// written into every replay frame and hashed whole):
//
//   offset size  record              owner
//        0    4  tertiary seed       game/core/random.h (the hire list's draws)
//        4   14  SimState            game/sim/sim_state.h (month index, quake shake, focus ...)
//       18   13  DisasterState       game/sim/disasters.h
//       31   11  RatLevelState       game/sim/rat_level.h
//       42   23  HireListState       game/sim/staff.h
//       65   10  ArrivalState        game/sim/arrivals.h
//       75    6  LevelInsurers       game/sim/money.h
//       81   12  NetCriterion        game/sim/outcome.h
//       93  136  EmergencySchedule   game/sim/emergencies.h (row flags, 4 x 4 offer slots, counts)
//      229  128  LeagueTables        game/sim/awards.h
//      357    8  LevelOutcome        game/sim/outcome.h (outcome, won, skip, bonus level, win bonus)
//      365    4  frame point         where in its frame the game was saved, written into a saved game
//                                    only (0 in memory; game/files/save_regions.cpp): bits 0-9 the ms
//                                    since the last tick (at most 1023), bit 10 the frame's world step
//                                    still to run, bits 11-17, 18-20 and 21-22 the tick's three draws
//                                    (GameClock: percent, one of six, one to four less one)
//      369    6  spare
//      375    1  DeathsAtYearEnd     game/sim/awards.h (the block's last byte)
//
// Region 18, AwardsState (341 bytes, game/sim/awards.h):
//        0  312  YearlyArrays        six arrays of 13 u32
//      312   29  YearlyStatistics
//
// Region 19, EventState (17 bytes, game/sim/event_state.h):
//        0   10  PendingEmergency    game/sim/emergencies.h
//       10    2  contagious count    game/sim/epidemics.h
//       12    1  last illness passed game/sim/epidemics.h
//       13    4  spare
//
// Region 20, the shared flag word (4 bytes): the advisor's saved flags
// (game/ui/panel/advisor.h), which the books set through the world's
// interface hooks.
//
// A later part that needs a word fills its row: it names and types the
// fields of its record in the owner's header. A record that grows takes the
// bytes from the region's spare; the static_asserts below keep every other
// row where it lies and the regions at their sizes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/core/interaction.h"
#include "game/sim/arrivals.h"
#include "game/sim/awards.h"
#include "game/sim/disasters.h"
#include "game/sim/emergencies.h"
#include "game/sim/event_state.h"
#include "game/sim/money.h"
#include "game/sim/outcome.h"
#include "game/sim/rat_level.h"
#include "game/sim/sim_state.h"
#include "game/sim/staff.h"

#pragma pack(push, 1)
struct InteractionWords {
    uint32_t tertiary_seed;
    SimState sim;
    DisasterState disaster;
    RatLevelState rat_level;
    HireListState hire_list;
    ArrivalState arrivals;
    LevelInsurers insurers;
    NetCriterion net_criterion;
    EmergencySchedule emergencies;
    LeagueTables league;
    LevelOutcome outcome;
    uint32_t frame_point;
    uint8_t spare[6];
    DeathsAtYearEnd deaths_at_year_end;
};
#pragma pack(pop)

static_assert(sizeof(InteractionWords) == sizeof(InteractionBlock));
static_assert(offsetof(InteractionWords, tertiary_seed) == offsetof(InteractionBlock, tertiary_seed));
static_assert(offsetof(InteractionWords, sim) == 4);
static_assert(offsetof(InteractionWords, disaster) == 18);
static_assert(offsetof(InteractionWords, rat_level) == 31);
static_assert(offsetof(InteractionWords, hire_list) == 42);
static_assert(offsetof(InteractionWords, arrivals) == 65);
static_assert(offsetof(InteractionWords, insurers) == 75);
static_assert(offsetof(InteractionWords, net_criterion) == 81);
static_assert(offsetof(InteractionWords, emergencies) == 93);
static_assert(offsetof(InteractionWords, league) == 229);
static_assert(offsetof(InteractionWords, outcome) == 357);
static_assert(offsetof(InteractionWords, frame_point) == 365);
static_assert(offsetof(InteractionWords, spare) == 369);
static_assert(offsetof(InteractionWords, deaths_at_year_end) == 375);

static_assert(sizeof(AwardsState) == 341);
static_assert(offsetof(AwardsState, yearly) == 0);
static_assert(offsetof(AwardsState, statistics) == 312);

static_assert(sizeof(EventState) == 17);
static_assert(offsetof(EventState, pending) == 0);
static_assert(offsetof(EventState, contagious) == 10);
static_assert(offsetof(EventState, last_illness_passed) == 12);
static_assert(offsetof(EventState, spare) == 13);

// The interaction block seen through the table.
InteractionWords& interaction_words();
