#include "game/files/save_regions.h"

#include <algorithm>
#include <cstring>

#include "game/core/interaction.h"
#include "game/core/map_changes.h"
#include "game/core/memory_areas.h"
#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/session.h"
#include "game/core/ticks.h"
#include "game/files/files_hooks.h"
#include "game/settings/options.h"
#include "game/settings/text.h"
#include "library/clock.h"
#include "game/sim/awards.h"
#include "game/sim/carried_list.h"
#include "game/sim/census.h"
#include "game/sim/computer_buckets.h"
#include "game/sim/level_tables.h"
#include "game/sim/rivals.h"
#include "game/sim/saved_words.h"
#include "game/sim/sim_state.h"
#include "game/sim/event_state.h"
#include "game/ui/panel/advisor.h"
#include "game/view/world_view.h"
#include "game/world/map.h"
#include "game/world/parcels.h"
#include "game/world/player_calls.h"

SaveRegions& save_regions()
{
    static SaveRegions regions;
    return regions;
}

void save_regions_reset()
{
    save_regions() = SaveRegions{};
    save_regions().version = SAVE_VERSION;
}

namespace {

template <typename T>
uint8_t* bytes_of(T& value)
{
    return reinterpret_cast<uint8_t*>(&value);
}

// Rows ROW_MAP..ROW_PLAYERCALL are memory areas.
constexpr MemoryAreaId ROW_AREA[] = {AREA_MAP,     AREA_THING,    AREA_ROOMS,    AREA_PAGERS,
                                     AREA_CONTROL, AREA_LISTHEAD, AREA_RODADEZI, AREA_PLAYERCALL};
static_assert(sizeof ROW_AREA / sizeof ROW_AREA[0] == ROW_PLAYERCALL - ROW_MAP + 1);

bool is_area_row(int row) { return row >= ROW_MAP && row <= ROW_PLAYERCALL; }

// Where each row's bytes live now; null while a memory area is not taken.
uint8_t* row_address(int row)
{
    if (is_area_row(row))
        return area_data(ROW_AREA[row - ROW_MAP]);
    switch (row) {
    case ROW_VERSION:
        return bytes_of(save_regions().version);
    case ROW_LEVEL:
        return bytes_of(shell_options().level_number);
    case ROW_LEVEL_SET:
        return bytes_of(shell_options().level_set_name);
    case ROW_PARCELS:
        return bytes_of(parcel_state().parcel_owner);
    case ROW_VIEW_FIRST:
        return bytes_of(world_view(MAIN_VIEW).scroll_x);
    case ROW_VIEW_SECOND:
        return bytes_of(world_view(MAIN_VIEW).scroll_y);
    case ROW_TICK_CALLS:
        return bytes_of(game_clock().call_count);
    case ROW_TICK:
        return bytes_of(game_clock().tick);
    case ROW_MAIN_SEED:
        return bytes_of(random_state().main_seed);
    case ROW_INTERACTION:
        return bytes_of(interaction_block());
    case ROW_AWARDS:
        return bytes_of(awards_state());
    case ROW_EVENTS:
        return bytes_of(event_state());
    case ROW_SHARED_FLAGS:
        return bytes_of(advisor_state().saved_flags);
    default:
        return nullptr;
    }
}

// The rows' lengths are those of what they point at.
static_assert(sizeof(ShellOptions::level_number) == SAVE_ROW_LENGTH[ROW_LEVEL]);
static_assert(sizeof(ShellOptions::level_set_name) == SAVE_ROW_LENGTH[ROW_LEVEL_SET]);
static_assert(sizeof(ParcelState::parcel_owner) == SAVE_ROW_LENGTH[ROW_PARCELS]);
static_assert(sizeof(WorldView::scroll_x) == SAVE_ROW_LENGTH[ROW_VIEW_FIRST]);
static_assert(sizeof(WorldView::scroll_y) == SAVE_ROW_LENGTH[ROW_VIEW_SECOND]);
static_assert(sizeof(GameClock::call_count) == SAVE_ROW_LENGTH[ROW_TICK_CALLS]);
static_assert(sizeof(GameClock::tick) == SAVE_ROW_LENGTH[ROW_TICK]);
static_assert(sizeof(RandomState::main_seed) == SAVE_ROW_LENGTH[ROW_MAIN_SEED]);
static_assert(sizeof(InteractionBlock) == SAVE_ROW_LENGTH[ROW_INTERACTION]);
static_assert(sizeof(AwardsState) == SAVE_ROW_LENGTH[ROW_AWARDS]);
static_assert(sizeof(EventState) == SAVE_ROW_LENGTH[ROW_EVENTS]);
static_assert(sizeof(AdvisorState::saved_flags) == SAVE_ROW_LENGTH[ROW_SHARED_FLAGS]);

// The first byte at or after `offset` in the row that sits `field` bytes
// into a record of `record` bytes, as an index into the bytes from `offset`.
uint32_t first_field_byte(uint32_t offset, uint32_t record, uint32_t field)
{
    return (field + record - offset % record) % record;
}

void clear_map_highlight(uint8_t* bytes, uint32_t offset, uint32_t length)
{
    for (uint32_t i = first_field_byte(offset, sizeof(MapCell), offsetof(MapCell, flags)); i < length;
         i += sizeof(MapCell))
        bytes[i] &= static_cast<uint8_t>(~CELL_HIGHLIGHT_BITS);
}

void clear_call_panels(uint8_t* bytes, uint32_t offset, uint32_t length)
{
    for (uint32_t b = 0; b < sizeof(PlayerCall::panel); ++b)
        for (uint32_t i = first_field_byte(offset, sizeof(PlayerCall), offsetof(PlayerCall, panel) + b); i < length;
             i += sizeof(PlayerCall))
            bytes[i] = 0;
}

// What has no region of its own goes as a list in the spare bytes of the
// four hospital records (game/sim/carried_list.h).
constexpr size_t CARRIED_LIST_BYTES = RODADEZI_SPARE_BYTES * MAX_PLAYERS;
static_assert(sizeof(Rodadezi) * MAX_PLAYERS == 18788);

int booking_month() { return sim_state().month_index % COMPUTER_BUCKET_MONTHS; }

// Spare bytes that a loaded file brought and that held no list are kept
// while there is nothing to carry.
void write_carried_state(uint8_t* records)
{
    uint8_t list[CARRIED_LIST_BYTES];
    if (!write_carried_list(list, sizeof list, booking_month()))
        console_print("The saved game holds the rivals' takings of the next months in part only\n");
    if (list[0] != 0)
        scatter_spare_bytes(records, MAX_PLAYERS, list);
}

// A list is taken and its bytes cleared, so that the records in memory stay
// as the saving game had them. Other bytes stay as they came; the buckets
// are then empty and the census block clear, as in a game just begun.
void read_carried_state(uint8_t* records)
{
    uint8_t list[CARRIED_LIST_BYTES];
    gather_spare_bytes(records, MAX_PLAYERS, list);
    if (!read_carried_list(list, sizeof list, booking_month())) {
        clear_computer_buckets();
        census_stats_reset();
        return;
    }
    std::memset(list, 0, sizeof list);
    scatter_spare_bytes(records, MAX_PLAYERS, list);
}

// Where in its frame a game is saved: the main loop saves between a frame's
// tick and the world's step of it, which reads the tick's draws; the next
// tick comes by the time since the last. A load comes at a frame of its own.
constexpr uint32_t MOST_SINCE_TICK = 1023;
constexpr uint32_t STEP_STILL_DUE = 1u << 10;
constexpr int PERCENT_SHIFT = 11;
constexpr int SIX_SHIFT = 18;
constexpr int ONE_TO_FOUR_SHIFT = 21;

uint32_t frame_point()
{
    const GameClock& g = game_clock();
    const bool due = g.step_after_load || (g.step_due && !g.paused);
    const uint32_t since = g.resuming ? g.resume_since_tick : GaTimerMilliseconds() - g.last_tick_time;
    return std::min(since, MOST_SINCE_TICK) | (due ? STEP_STILL_DUE : 0) |
           (g.random_percent & 0x7Fu) << PERCENT_SHIFT | (g.random_six & 7u) << SIX_SHIFT |
           ((g.random_one_to_four - 1u) & 3u) << ONE_TO_FOUR_SHIFT;
}

constexpr size_t FRAME_POINT_AT = offsetof(InteractionWords, frame_point);

void write_frame_point(uint8_t* interaction)
{
    const uint32_t point = frame_point();
    std::memcpy(interaction + FRAME_POINT_AT, &point, sizeof point);
}

// The loaded game's clock goes on from the frame point, which is cleared.
// A file from before holds 0: no step due, and draws of 0, 0 and 1.
void read_frame_point(uint8_t* interaction)
{
    uint32_t point;
    std::memcpy(&point, interaction + FRAME_POINT_AT, sizeof point);
    std::memset(interaction + FRAME_POINT_AT, 0, sizeof point);
    GameClock& g = game_clock();
    g.step_due = 0;
    g.step_after_load = (point & STEP_STILL_DUE) ? 1 : 0;
    g.resuming = 1;
    g.resume_since_tick = static_cast<uint16_t>(point & MOST_SINCE_TICK);
    g.random_percent = static_cast<uint16_t>(point >> PERCENT_SHIFT & 0x7Fu);
    g.random_six = static_cast<uint8_t>(point >> SIX_SHIFT & 7u);
    g.random_one_to_four = static_cast<uint8_t>((point >> ONE_TO_FOUR_SHIFT & 3u) + 1);
    mark_tick(g, level_tables().gbv.ModifyFreq);
}

} // namespace

ClearLocalBytes local_bytes_clearer(int row)
{
    switch (row) {
    case ROW_MAP:
        return clear_map_highlight;
    case ROW_PLAYERCALL:
        return clear_call_panels;
    default:
        return nullptr;
    }
}

bool fill_save_regions()
{
    SaveRegions& regions = save_regions();
    bool complete = true;
    for (int row = 0; row < SAVE_ROW_COUNT; ++row) {
        uint8_t* address = complete ? row_address(row) : nullptr;
        // A row never reaches past the area it covers.
        if (address && is_area_row(row) && memory_areas().areas[ROW_AREA[row - ROW_MAP]].size != SAVE_ROW_LENGTH[row])
            address = nullptr;
        if (!address)
            complete = false;
        regions.rows[row] = SaveRegion{address, address ? SAVE_ROW_LENGTH[row] : 0};
    }
    regions.rows[SAVE_ROW_COUNT] = SaveRegion{nullptr, 0};
    if (!complete)
        return false;

    if (is_network_game()) {
        regions.transfer_total = 0;
        for (int row = 0; row < SAVE_ROW_COUNT; ++row)
            if (is_synchronised_region(row))
                regions.transfer_total += SAVE_ROW_LENGTH[row];
        if (session_state().host_index == local_player())
            files_hooks().compute_page_checksums();
    }
    return true;
}

void copy_regions_to_image(uint8_t* image)
{
    const SaveRegion* rows = save_regions().rows;
    for (const SaveRegion* r = rows; r->address; ++r) {
        std::memcpy(image, r->address, r->length);
        if (r - rows == ROW_MAP)
            clear_map_highlight(image, 0, r->length);
        if (r - rows == ROW_RODADEZI)
            write_carried_state(image);
        if (r - rows == ROW_INTERACTION)
            write_frame_point(image);
        image += r->length;
    }
}

void copy_image_to_regions(const uint8_t* image)
{
    const SaveRegion* rows = save_regions().rows;
    uint8_t* records = nullptr;
    for (const SaveRegion* r = rows; r->address; ++r) {
        std::memcpy(r->address, image, r->length);
        if (r - rows == ROW_MAP)
            clear_map_highlight(r->address, 0, r->length);
        if (r - rows == ROW_RODADEZI)
            records = r->address;
        if (r - rows == ROW_INTERACTION)
            read_frame_point(r->address);
        image += r->length;
    }
    // The list is in the order of the month the image holds.
    if (records)
        read_carried_state(records);
    note_map_change();
}
