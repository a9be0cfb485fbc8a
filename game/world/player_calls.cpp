#include "game/world/player_calls.h"

#include <cstring>

#include "game/core/memory_areas.h"
#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/world/interface_hooks.h"
#include "game/world/simulation_hooks.h"
#include "game/world/sound_hooks.h"
#include "game/world/staff_calls.h"

namespace {

constexpr int ANNOUNCE_EPIDEMIC = 175;   // .. 177
constexpr int ANNOUNCE_INSPECTION = 178; // .. 180
constexpr int ANNOUNCEMENT_CHOICES = 3;
constexpr int32_t VIP_ARRIVAL_TICKS = 1500;
constexpr uint8_t VIP_COMING = 2;
// The epidemic's default answer when its call expires, sent with a message
// value that tells the fax handler that no fax is shown.
constexpr int FAX_ANSWER_COVER_UP = 11;
constexpr uint16_t FAX_VALUE_NOT_SHOWN = 99;

PlayerCallState state;

bool kind_ok(int kind) { return kind >= 1 && kind <= PLAYER_CALL_KINDS; }
bool player_ok(int player) { return player >= 0 && player < MAX_PLAYERS; }

int head_entry(int kind) { return LIST_FIRST_CALL + kind; }

// Record `index` when it holds a call of the kind for the player.
PlayerCall* call_of(int index, int kind, int player)
{
    PlayerCall* c = player_call(index);
    return c && c->kind == kind && c->player == player ? c : nullptr;
}

int first_free_call()
{
    for (int i = 1; i < PLAYER_CALLS; ++i)
        if (PlayerCall* c = player_call(i); c && c->kind == 0)
            return i;
    return 0;
}

// The players an archive or restore goes over: player 0 alone in a
// single-player game, every player still in a network game.
bool takes_part(int player)
{
    if (!is_network_game())
        return player == 0;
    const Rodadezi* h = rodadezi_record(player);
    return h && h->in_game == IN_GAME;
}

// The next sequence number. The counter only grows; it also stays above
// every call in the table (a game saved before the counter was kept there
// brings its calls without it), and never gives 0, which means "any call".
uint16_t take_sequence()
{
    // The counter is the sequence field of record 0, which is never a call,
    // so that it is saved, resent and hashed with the table.
    PlayerCall& counter = player_call_table()[0];
    uint32_t next = counter.sequence;
    for (int i = 1; i < PLAYER_CALLS; ++i)
        if (const PlayerCall* c = player_call(i); c && c->kind != 0 && c->sequence >= next)
            next = c->sequence + 1u;
    if (next == 0 || next > 0xFFFF)
        next = 1;
    counter.sequence = static_cast<uint16_t>(next + 1 > 0xFFFF ? 1 : next + 1);
    return static_cast<uint16_t>(next);
}

// Frees the call; a call that was its player's head of the kind leaves the
// head empty, for the caller to fill.
void free_call(int index)
{
    PlayerCall* c = player_call(index);
    if (!c)
        return;
    interface_hooks().release_call_icon(static_cast<uint16_t>(index));
    if (kind_ok(c->kind) && player_ok(c->player) && list_head(c->player, head_entry(c->kind)) == index)
        set_list_head(c->player, head_entry(c->kind), 0);
    std::memset(c, 0, sizeof *c);
}

void expire(int index)
{
    const PlayerCall c = *player_call(index);
    Rodadezi* h = rodadezi_record(c.player);
    if (c.kind == CALL_VIP_INVITATION && h) {
        h->visitor_due_tick = static_cast<int32_t>(game_clock().tick + VIP_ARRIVAL_TICKS);
        h->visitor_state = VIP_COMING;
        h->invitations_refused = 0;
    } else if (c.kind == CALL_EPIDEMIC && is_local_player(c.player)) {
        // Each machine answers for its own player; the answer then runs
        // for everybody in lock-step.
        interface_hooks().set_fax_message_value(FAX_VALUE_NOT_SHOWN);
        interface_hooks().post_fax_choice(FAX_ANSWER_COVER_UP);
    } else if (c.kind == CALL_VERDICT && c.argument == VERDICT_EMERGENCY && h) {
        h->emergency_state = 0;
    } else if (c.kind == CALL_VERDICT && c.argument == VERDICT_VIP && h) {
        // An unread verdict ends the visit as reading it does, so that
        // the next invitation can come.
        h->visitor_state = 0;
    }
    const bool was_head = kind_ok(c.kind) && player_ok(c.player) && list_head(c.player, head_entry(c.kind)) == index;
    free_call(index);
    if (!was_head)
        return;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (list_head(p, head_entry(c.kind)) != 0)
            continue;
        for (int i = 1; i < PLAYER_CALLS; ++i)
            if (call_of(i, c.kind, p)) {
                set_list_head(p, head_entry(c.kind), static_cast<uint16_t>(i));
                break;
            }
    }
}

} // namespace

PlayerCallState& player_call_state() { return state; }

void player_call_state_reset() { state = PlayerCallState{}; }

void clear_call_panel_bytes(uint8_t* calls, size_t length)
{
    for (size_t at = 0; at + sizeof(PlayerCall) <= length; at += sizeof(PlayerCall))
        std::memset(calls + at + offsetof(PlayerCall, panel), 0, sizeof(PlayerCall::panel));
}

PlayerCall* player_call_table() { return reinterpret_cast<PlayerCall*>(area_data(AREA_PLAYERCALL)); }

PlayerCall* player_call(int index)
{
    PlayerCall* calls = player_call_table();
    if (!calls || index < 1 || index >= PLAYER_CALLS)
        return nullptr;
    return calls + index;
}

uint16_t post_player_call(int kind, uint16_t argument, uint16_t countdown, int player)
{
    if (!kind_ok(kind) || !player_ok(player) || simulation_hooks().game_frozen())
        return 0;
    const int index = first_free_call();
    if (!index)
        return 0;
    if (is_local_player(player)) {
        if (kind == CALL_EPIDEMIC)
            sound_hooks().queue_announcement(ANNOUNCE_EPIDEMIC + secondary_random() % ANNOUNCEMENT_CHOICES);
        else if (kind == CALL_VERDICT && argument == VERDICT_INSPECTION)
            sound_hooks().queue_announcement(ANNOUNCE_INSPECTION + secondary_random() % ANNOUNCEMENT_CHOICES);
    }
    PlayerCall& c = *player_call(index);
    c = PlayerCall{};
    c.kind = static_cast<uint16_t>(kind);
    c.argument = argument;
    c.countdown = countdown;
    c.sequence = take_sequence();
    c.posted = 1;
    c.player = static_cast<uint8_t>(player);
    interface_hooks().add_call_icon(static_cast<uint16_t>(index));
    if (list_head(player, head_entry(kind)) == 0)
        set_list_head(player, head_entry(kind), static_cast<uint16_t>(index));
    return c.sequence;
}

void find_first_player_call(int kind, int player)
{
    if (!kind_ok(kind) || !player_ok(player))
        return;
    int best = 0;
    for (int i = 1; i < PLAYER_CALLS; ++i)
        if (const PlayerCall* c = call_of(i, kind, player); c && (!best || c->sequence < player_call(best)->sequence))
            best = i;
    if (best)
        set_list_head(player, head_entry(kind), static_cast<uint16_t>(best));
}

uint16_t remove_player_call(int kind, uint16_t sequence, int player)
{
    if (!kind_ok(kind) || !player_ok(player))
        return 0;
    for (int i = 1; i < PLAYER_CALLS; ++i) {
        const PlayerCall* c = call_of(i, kind, player);
        if (!c || (sequence != 0 && c->sequence != sequence))
            continue;
        const uint16_t argument = c->argument;
        const bool was_head = list_head(player, head_entry(kind)) == i;
        free_call(i);
        if (was_head)
            find_first_player_call(kind, player);
        return argument;
    }
    return 0;
}

int count_player_calls(int kind, uint16_t key, int player)
{
    const bool all = kind == CALL_EMERGENCY_OFFER || kind == CALL_EPIDEMIC || kind == CALL_UNTREATABLE_PATIENT ||
                     kind == CALL_PATIENT_DECISION;
    int count = 0;
    for (int i = 1; i < PLAYER_CALLS; ++i)
        if (const PlayerCall* c = call_of(i, kind, player); c && (all || c->argument == key))
            ++count;
    return count;
}

void archive_player_call(int kind)
{
    if (!kind_ok(kind))
        return;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        if (!takes_part(p))
            continue;
        const int head = list_head(p, head_entry(kind));
        const PlayerCall* c = call_of(head, kind, p);
        if (!c)
            return;
        state.archive[p][kind] = *c;
        free_call(head);
        find_first_player_call(kind, p);
    }
}

void restore_player_call(int kind)
{
    if (!kind_ok(kind))
        return;
    for (int p = 0; p < MAX_PLAYERS; ++p) {
        const PlayerCall& saved = state.archive[p][kind];
        if (!takes_part(p) || saved.kind != kind || saved.player != p)
            continue;
        const int index = first_free_call();
        if (!index)
            return;
        *player_call(index) = saved;
        interface_hooks().add_call_icon(static_cast<uint16_t>(index));
        find_first_player_call(kind, p);
    }
}

void age_player_calls()
{
    for (int i = 1; i < PLAYER_CALLS; ++i) {
        PlayerCall* c = player_call(i);
        if (!c || c->kind == 0 || c->countdown == 0)
            continue;
        if (--c->countdown == 0)
            expire(i);
    }
}
