/*
 * Runs the emergency schedule. pick_next_emergency arms one pending emergency from the level's
 * unused emergency_control rows. Once emergency_due allows it, update_emergencies offers it to
 * every working player through a player call, and each player's copy is kept in an offer slot.
 * Accepting copies the slot into the hospital record and frees it, and start_accepted_emergency
 * then starts its clock. Emergency states above EMERGENCY_LAUNCH count down daily; at the launch a
 * helicopter is created, which the two state functions lower to land and later raise and delete
 * together with its shadow.
 */
#include "game/sim/emergencies.h"

#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/session.h"
#include "game/core/ticks.h"
#include "game/sim/arrivals.h"
#include "game/sim/event_state.h"
#include "game/sim/events.h"
#include "game/sim/level_tables.h"
#include "game/sim/screen_flags.h"
#include "game/sim/sim_state.h"
#include "game/world/animation.h"
#include "game/world/effect_things.h"
#include "game/world/interface_hooks.h"
#include "game/world/map.h"
#include "game/world/player_calls.h"
#include "game/world/sound_hooks.h"
#include "game/world/things.h"

namespace {

// The schedule counts a month as this many ticks.
constexpr uint32_t SCHEDULE_MONTH_TICKS = 1500;
// The fax type of an epidemic, which holds back an offer.
constexpr int FAX_EPIDEMIC = 5;
// The announcer's first emergency message, by illness.
constexpr int ANNOUNCE_EMERGENCY = 31;
constexpr int ANNOUNCED_ILLNESSES = 36;
constexpr uint8_t HELICOPTER_FRAME_TICKS = 2;
constexpr uint8_t HELICOPTER_FACING = 1;

// While a coverup runs or any emergency is in hand, whether accepted or running, no new offer is
// made.
bool offer_held_back(const Rodadezi& h) { return h.coverup_running != 0 || h.emergency_state != 0; }

void free_offer(EmergencyOffer& slot, int player)
{
    // The slot is cleared and the count decremented together, so offers_outstanding tracks the
    // slots in use. The count never drops below zero.
    slot = EmergencyOffer{};
    uint8_t& outstanding = emergency_schedule().offers_outstanding[player];
    if (outstanding > 0)
        --outstanding;
}

// The offer's call is still posted, or kept while its fax is open.
bool offer_call_live(uint16_t sequence, int player)
{
    // Live calls are searched from index 1, matching by kind, player and sequence number.
    for (int i = 1; i < PLAYER_CALLS; ++i)
        if (const PlayerCall* c = player_call(i);
            c && c->kind == CALL_EMERGENCY_OFFER && c->player == player && c->sequence == sequence)
            return true;
    const PlayerCall& kept = player_call_state().archive[player][CALL_EMERGENCY_OFFER];
    return kept.kind == CALL_EMERGENCY_OFFER && kept.sequence == sequence;
}

// Offers whose call ran out unanswered, or was taken back, are forgotten,
// so that they do not hold back the offers to come.
void forget_lapsed_offers(int player)
{
    for (EmergencyOffer& slot : emergency_schedule().offers[player])
        if (slot.in_use && !offer_call_live(slot.call, player))
            free_offer(slot, player);
}

} // namespace

void emergency_schedule_reset() { emergency_schedule() = EmergencySchedule{}; }

void pick_next_emergency()
{
    PendingEmergency& e = event_state().pending;
    EmergencySchedule& s = emergency_schedule();
    e.armed = 0;
    const int month = sim_state().month_index;
    // Rows are tried in order, and each is marked used as soon as it is looked at, even when its
    // months rule it out. Every row is therefore considered once per reset; when all are used,
    // nothing is armed.
    for (int r = 0; r < EMERGENCY_CONTROL_ROWS; ++r) {
        if (s.rows_used & (1u << r))
            continue;
        s.rows_used |= 1u << r;
        const EmergencyRow& row = level_tables().emergency_control[r];
        // A row is dropped if its end month has been reached, or if its months are empty or
        // reversed.
        if (month >= row.EndMonth || row.StartMonth >= row.EndMonth)
            continue;
        // The due tick falls anywhere from the start of StartMonth through the end of EndMonth.
        // For example, StartMonth 2 and EndMonth 4 give a window of 3 × 1500 = 4500 ticks, so
        // due_tick is 3000 plus a value below 4500.
        const uint32_t window = (uint32_t{row.EndMonth} - row.StartMonth + 1) * SCHEDULE_MONTH_TICKS;
        e.due_tick = game_random() % window + uint32_t{row.StartMonth} * SCHEDULE_MONTH_TICKS;
        e.illness = row.Illness;
        e.percentage = row.PercWin;
        e.bonus = row.Bonus;
        // A settings file may give Max below Min: the count is Min then.
        e.patients = row.Min;
        if (row.Max >= row.Min)
            e.patients = static_cast<uint8_t>(row.Min + game_random() % (uint32_t{row.Max} - row.Min + 1));
        e.armed = 1;
        return;
    }
}

bool emergency_due()
{
    const PendingEmergency& e = event_state().pending;
    const bool network = is_network_game();
    // In a game of one player, an open epidemic fax holds the emergency back.
    if (!network && interface_hooks().fax_message_shown() == FAX_EPIDEMIC)
        return false;
    if (game_clock().tick < e.due_tick || !e.armed)
        return false;
    const EmergencySchedule& s = emergency_schedule();
    // Any one working player blocks the offer for everyone. The blocks are a posted epidemic call,
    // a coverup or emergency in hand, a hospital still counting down to its opening (one-player
    // games only), or all offer slots full.
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        const Rodadezi* h = rodadezi_record(p);
        if (!h || !player_works(p))
            continue;
        if (count_player_calls(CALL_EPIDEMIC, 0, p) > 0 || offer_held_back(*h))
            return false;
        if (!network && h->open == 0 && h->opening_countdown != 0)
            return false;
        if (s.offers_outstanding[p] >= EMERGENCY_OFFER_SLOTS)
            return false;
    }
    // Even then, the offer waits while the arrival interval is zero.
    return arrival_state().interval != 0;
}

void record_emergency_offer(uint16_t sequence, int player)
{
    // Sequence 0 stands for no posted call, so no slot is taken.
    if (sequence == 0 || player < 0 || player >= MAX_PLAYERS)
        return;
    EmergencySchedule& s = emergency_schedule();
    const PendingEmergency& e = event_state().pending;
    // If every slot is in use the offer is not recorded. emergency_due refuses to fire at
    // EMERGENCY_OFFER_SLOTS outstanding, so a free slot is there when it is called from
    // update_emergencies.
    for (EmergencyOffer& slot : s.offers[player]) {
        if (slot.in_use)
            continue;
        slot = EmergencyOffer{sequence, e.bonus, 1, e.illness, e.patients, e.percentage};
        s.offers_outstanding[player] = static_cast<uint8_t>(s.offers_outstanding[player] + 1);
        return;
    }
}

EmergencyOffer* find_emergency_offer(uint16_t sequence, int player)
{
    if (sequence == 0 || player < 0 || player >= MAX_PLAYERS)
        return nullptr;
    for (EmergencyOffer& slot : emergency_schedule().offers[player])
        if (slot.in_use && slot.call == sequence)
            return &slot;
    return nullptr;
}

void accept_emergency(uint16_t offer, int player)
{
    Rodadezi* h = rodadezi_record(player);
    EmergencyOffer* found = find_emergency_offer(offer, player);
    // One emergency at a time: an offer accepted while another runs stays.
    if (!h || !found || h->emergency_state != 0)
        return;
    // The terms are copied into the hospital before free_offer clears the slot that `slot` refers
    // to.
    EmergencyOffer& slot = *found;
    h->emergency_condition = slot.illness;
    h->emergency_total = slot.patients;
    h->emergency_to_bring = slot.patients;
    h->emergency_bonus = slot.bonus;
    h->emergency_win_percent = slot.percentage;
    free_offer(slot, player);
    // Copied, not yet started: CMD_ACCEPT_EMERGENCY starts it.
    h->emergency_state = EMERGENCY_ACCEPTED;
    // start_accepted_emergency acts only while time left is 0, so an accepted emergency is started
    // once.
    h->emergency_time_left = 0;
}

bool start_accepted_emergency(int player)
{
    Rodadezi* h = rodadezi_record(player);
    if (!h || h->emergency_state != EMERGENCY_ACCEPTED || h->emergency_time_left != 0)
        return false;
    h->emergency_time_left = EMERGENCY_HALF_DAYS;
    h->emergency_saved = 0;
    return true;
}

void decline_emergency(uint16_t sequence, int player)
{
    // A network game posts the declined offer again; alone, it is gone.
    if (is_network_game())
        return;
    if (EmergencyOffer* slot = find_emergency_offer(sequence, player))
        free_offer(*slot, player);
}

void update_emergencies()
{
    // Lapsed offers are freed first, so their slots no longer count against emergency_due later in
    // this same update.
    for (int p = 0; p < MAX_PLAYERS; ++p)
        if (rodadezi_record(p) && player_works(p))
            forget_lapsed_offers(p);
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        Rodadezi* h = rodadezi_record(p);
        if (!h || !player_works(p) || h->emergency_state != EMERGENCY_LAUNCH)
            continue;
        // The helicopter is placed one map row below the helipad cell. If none can be created, the
        // emergency is dropped: nobody to bring and state 0.
        const uint16_t heli = create_helicopter(p, 0, static_cast<uint16_t>(h->helipad_cell + MAP_SIZE),
                                                ANIMATION_HELICOPTER, ANIMATION_HELICOPTER_SHADOW);
        if (heli) {
            h->emergency_helicopter = heli;
            h->emergency_state = EMERGENCY_UNDER_WAY;
            h->helicopter_landed = 0;
        } else {
            h->emergency_to_bring = 0;
            h->emergency_state = 0;
        }
    }
    if (emergency_due()) {
        const int illness = event_state().pending.illness;
        // Offers go out only if at least one working player knows the illness. Either way the
        // pending emergency is replaced, so one that nobody knows is lost.
        bool known = false;
        for (int p = 0; p < MAX_PLAYERS; ++p) {
            const Rodadezi* h = rodadezi_record(p);
            if (h && player_works(p) && illness < DISEASE_COUNT && h->diseases[illness].known == 1)
                known = true;
        }
        if (known)
            for (int p = 0; p < MAX_PLAYERS; ++p)
                if (rodadezi_record(p) && player_works(p))
                    record_emergency_offer(post_player_call(CALL_EMERGENCY_OFFER, 0, EMERGENCY_OFFER_DAYS, p), p);
        pick_next_emergency();
    }
    // The countdown runs after the launch check, so a state that reaches EMERGENCY_LAUNCH here
    // launches in the next update.
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        Rodadezi* h = rodadezi_record(p);
        if (h && player_works(p) && h->emergency_state > EMERGENCY_LAUNCH)
            --h->emergency_state;
    }
}

uint16_t create_helicopter(int player, int sub_kind, uint16_t cell, int animation, int shadow_animation)
{
    // The cell is checked on the map before any thing record is taken.
    if (!map_cell(cell))
        return 0;
    const uint16_t index = allocate_thing(RESERVE_STAFF);
    Thing* t = thing_record(index);
    if (!t)
        return 0;
    t->kind = THING_HELICOPTER;
    t->sub_kind = static_cast<uint8_t>(sub_kind);
    t->owner = static_cast<uint8_t>(player);
    // Positions are in 1/256 of a cell, centred with +128. For example, cell 2*MAP_SIZE+3 gives x
    // = 3*256+128 = 896 and y = 2*256+128 = 640.
    const auto x = static_cast<uint16_t>((cell % MAP_SIZE) * 256 + 128);
    const auto y = static_cast<uint16_t>((cell / MAP_SIZE) * 256 + 128);
    t->x = x;
    t->y = y;
    link_thing_to_tile(index, x, y);
    t->frame_ticks = HELICOPTER_FRAME_TICKS;
    t->facing = HELICOPTER_FACING;
    t->speed = HELICOPTER_SPEED;
    t->helicopter.height = HELICOPTER_HEIGHT;
    show_start_row(index, static_cast<uint32_t>(animation));
    t->state = HELICOPTER_DESCENDING;
    t->helicopter.shadow = create_effect_thing(cell, 0, player, shadow_animation);
    const Rodadezi* h = rodadezi_record(player);
    // The announcement is queued only on the owner's own machine, and only for conditions below
    // ANNOUNCED_ILLNESSES.
    if (h && is_local_player(player) && h->emergency_condition < ANNOUNCED_ILLNESSES)
        sound_hooks().queue_announcement(ANNOUNCE_EMERGENCY + h->emergency_condition);
    return index;
}

void helicopter_arrive_state(uint16_t helicopter)
{
    Thing* t = thing_record(helicopter);
    if (!t || t->kind != THING_HELICOPTER)
        return;
    step_frame(*t);
    // Each call lowers the height by speed, clamped at 0. Starting at 400 with speed 8, the
    // helicopter touches down on the 50th call.
    if (t->helicopter.height > 0) {
        t->helicopter.height = static_cast<int16_t>(t->helicopter.height - t->speed);
        if (t->helicopter.height < 0)
            t->helicopter.height = 0;
        return;
    }
    // Only a sub_kind 0 helicopter switches to landed and marks the hospital; any other stays in
    // its state at height 0.
    if (t->sub_kind != 0)
        return;
    t->state = HELICOPTER_LANDED;
    if (Rodadezi* h = rodadezi_record(t->owner)) {
        h->helicopter_landed = 1;
        if (is_local_player(t->owner))
            screen_flags().landing = 1;
    }
}

void helicopter_leave_state(uint16_t helicopter)
{
    Thing* t = thing_record(helicopter);
    if (!t || t->kind != THING_HELICOPTER)
        return;
    step_frame(*t);
    // It climbs by speed each call while below HELICOPTER_HEIGHT, and is removed on the first call
    // at or above it.
    if (t->helicopter.height <= HELICOPTER_HEIGHT - 1) {
        t->helicopter.height = static_cast<int16_t>(t->helicopter.height + t->speed);
        return;
    }
    // The hospital is unlinked only if this is still its emergency helicopter.
    if (Rodadezi* h = rodadezi_record(t->owner); h && h->emergency_helicopter == helicopter) {
        h->helicopter_landed = 0;
        h->emergency_helicopter = 0;
    }
    // The shadow is deleted only if its record still holds an effect thing.
    if (const Thing* shadow = thing_record(t->helicopter.shadow); shadow && shadow->kind == THING_EFFECT)
        delete_thing(t->helicopter.shadow);
    delete_thing(helicopter);
}
