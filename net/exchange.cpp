#include "net/exchange.h"

#include <algorithm>
#include <cstring>

#include "library/clock.h"
#include "net/debug_print.h"
#include "net/network.h"
#include "net/service_provider.h"
#include "platform/byte_order.h"
#include "platform/transports.h"

namespace {

uint8_t* slot_of(uint32_t index)
{
    NetworkState& n = network_state();
    return static_cast<uint8_t*>(n.composite_buffer) + index * n.record_size;
}

uint32_t composite_bytes()
{
    const NetworkState& n = network_state();
    return n.max_players * n.record_size;
}

// The active row of a player id, or max_players.
uint32_t row_of(uint32_t id)
{
    const NetworkState& n = network_state();
    for (uint32_t i = 0; i < n.max_players; ++i)
        if (n.player_map[i].active && n.player_map[i].id == id)
            return i;
    return n.max_players;
}

bool is_host()
{
    const NetworkState& n = network_state();
    return n.local_id == n.host_id;
}

void write_record_header(void* record)
{
    const NetworkState& n = network_state();
    ServiceProvider::EncodeMessageStub(record, n.record_size - MESSAGE_STUB_SIZE, USER_DATA_MSG, n.sequence);
}

uint32_t next_sequence(uint32_t sequence) { return sequence + 1 == EXCHANGE_SEQUENCES ? 0 : sequence + 1; }
uint32_t previous_sequence(uint32_t sequence) { return sequence == 0 ? EXCHANGE_SEQUENCES - 1 : sequence - 1; }

// Who takes the host's role when the host goes: the lowest id of the other
// active players, as the host migration of a delete-player message picks.
uint32_t next_host_id()
{
    const NetworkState& n = network_state();
    uint32_t next = NO_PLAYER_ID;
    for (uint32_t i = 0; i < n.max_players; ++i) {
        const PlayerMapEntry& row = n.player_map[i];
        if (row.active && row.id != n.host_id && (next == NO_PLAYER_ID || row.id < next))
            next = row.id;
    }
    return next;
}

// A record for the running exchange: its sequence, or a newcomer's first
// record (sequence 15) while none of that player's has been taken.
bool record_of_this_exchange(uint32_t row, uint32_t sequence)
{
    const NetworkState& n = network_state();
    if (sequence == SEQUENCE_UNKNOWN)
        return !n.record_taken[row];
    return sequence == n.sequence;
}

// The sequence a composite's header carries (its first slot's header).
uint32_t header_sequence(const void* message)
{
    uint32_t sequence = 0;
    ServiceProvider::DecodeMessageStub(message, nullptr, nullptr, &sequence);
    return sequence;
}

// One receipt of every kind of message; waits for traffic until the
// time-out's end when nothing came, unless told not to (right after a
// time-out, whose requests and drops want looking at first).
void receive_or_wait(bool may_wait)
{
    NetworkState& n = network_state();
    const uint32_t taken = n.provider->MessagesTaken();
    n.provider->Receive(RECEIVE_ALL);
    if (!may_wait || n.provider->MessagesTaken() != taken)
        return;
    const uint32_t waited = GaTimerMilliseconds() - n.timer_start_ms;
    platform::wait_for_traffic(waited < n.timeout_ms ? n.timeout_ms - waited + 1 : 1);
}

bool timed_out()
{
    const NetworkState& n = network_state();
    return GaTimerMilliseconds() - n.timer_start_ms > n.timeout_ms;
}

// The highest base: 10 x the median of the last replies measured, at
// least the least base. None before the first measure: until then the
// growth after each time-out is what finds a slow link's reply time.
uint32_t base_ceiling()
{
    const NetworkState& n = network_state();
    const uint32_t kept = std::min(n.replies_measured, EXCHANGE_MEASURE_WINDOW);
    if (kept == 0)
        return UINT32_MAX;
    uint32_t replies[EXCHANGE_MEASURE_WINDOW];
    std::copy(n.recent_replies_ms, n.recent_replies_ms + kept, replies);
    std::nth_element(replies, replies + kept / 2, replies + kept);
    return std::max(EXCHANGE_CEILING_FACTOR * replies[kept / 2], LEAST_EXCHANGE_BASE_MS);
}

// After the n-th time-out the wait is base x (n + 1), and the base grows
// up to its ceiling.
void next_timeout(uint32_t retries)
{
    NetworkState& n = network_state();
    n.timer_start_ms = GaTimerMilliseconds();
    n.timeout_ms = n.base_timeout_ms * (retries + 1);
    n.base_timeout_ms = std::min(n.base_timeout_ms + EXCHANGE_TIMEOUT_GROWTH_MS, base_ceiling());
}

// An exchange that needed no request: its time counts towards the base.
void measure()
{
    NetworkState& n = network_state();
    const uint32_t reply = GaTimerMilliseconds() - n.timer_start_ms;
    n.recent_replies_ms[n.replies_measured++ % EXCHANGE_MEASURE_WINDOW] = reply;
    n.base_timeout_ms = std::min(n.base_timeout_ms, base_ceiling());
    if (n.exchange_count == 0 || reply > n.longest_reply_ms)
        n.longest_reply_ms = reply;
    if (++n.exchange_count == EXCHANGE_MEASURE_WINDOW) {
        n.exchange_count = 0;
        const uint32_t base = EXCHANGE_REPLY_FACTOR * n.longest_reply_ms;
        n.base_timeout_ms = std::clamp(base, LEAST_EXCHANGE_BASE_MS, base_ceiling());
    }
}

bool all_received()
{
    const NetworkState& n = network_state();
    for (uint32_t i = 0; i < n.max_players; ++i)
        if (n.player_map[i].active && !n.player_map[i].received)
            return false;
    return true;
}

// What a caller's buffer and record size allow; the records carry a header.
bool exchange_possible()
{
    const NetworkState& n = network_state();
    if (!n.provider) {
        NetDebugPrint("  WARNING network: exchange without a service provider\n");
        return false;
    }
    return n.composite_buffer && n.record_size >= MESSAGE_STUB_SIZE && n.local_index < n.max_players;
}

// The composite copy holds a composite only once the host broadcast one:
// its own header says so.
bool composite_copy_holds_composite()
{
    const NetworkState& n = network_state();
    if (!n.composite_copy || n.composite_copy_size < composite_bytes())
        return false;
    uint32_t length = 0;
    uint32_t type = 0;
    ServiceProvider::DecodeMessageStub(n.composite_copy, &length, &type, nullptr);
    return type == USER_DATA_MSG && length + MESSAGE_STUB_SIZE == composite_bytes();
}

} // namespace

int GaNetwork_Exchange(void* own_record)
{
    NetworkSeam& seam = network_seam();
    ++seam.exchanges;
    if (seam.exchange) {
        const NetworkState& n = network_state();
        if (n.composite_buffer && n.record_size > 0)
            seam.exchange(n.composite_buffer, static_cast<int>(n.record_size), own_record);
        return 0;
    }
    if (GaNetwork_StartExchange(own_record) != 0)
        return -1;
    return GaNetwork_CompleteExchange(own_record);
}

int GaNetwork_StartExchange(void* own_record)
{
    if (!exchange_possible() || !own_record)
        return -1;
    return network_state().two_player ? StartTwoPlayerExchange(own_record) : StartMultiPlayerExchange(own_record);
}

int GaNetwork_CompleteExchange(void* own_record)
{
    if (!exchange_possible() || !own_record)
        return -1;
    return network_state().two_player ? CompleteTwoPlayerExchange(own_record) : CompleteMultiPlayerExchange(own_record);
}

int StartMultiPlayerExchange(void* record)
{
    NetworkState& n = network_state();
    n.current_record = record;
    n.provider->Receive(RECEIVE_ADD_PLAYER | RECEIVE_DELETE_PLAYER);
    for (uint32_t i = 0; i < n.max_players; ++i)
        if (n.player_map[i].active)
            n.player_map[i].received = 0;
    std::memcpy(slot_of(n.local_index), record, n.record_size);
    n.player_map[n.local_index].received = 1;
    n.timer_start_ms = GaTimerMilliseconds();
    n.timeout_ms = n.base_timeout_ms;
    if (is_host())
        return 0;
    write_record_header(record);
    if (n.provider->Send(n.host_id, record) != 0) {
        NetDebugPrint("  WARNING network: GaNetwork_StartExchange() failure on SP::Send()\n");
        n.current_record = nullptr;
        return -1;
    }
    return 0;
}

int HostDataCollection()
{
    NetworkState& n = network_state();
    uint32_t retries = 0;
    bool may_wait = true;
    n.composite_arrived = 0;
    for (;;) {
        // A player a round ahead sent the composite of this round, which
        // the host before made of every record: the round is complete.
        if (n.composite_arrived) {
            NetDebugPrint("  GaNETWORK : exchange %u completed by a player's composite\n", n.sequence);
            for (uint32_t i = 0; i < n.max_players; ++i)
                n.player_map[i].received = n.player_map[i].active;
            return 0;
        }
        if (all_received()) {
            if (retries == 0)
                measure();
            return 0;
        }
        may_wait = !timed_out();
        if (!may_wait) {
            NetDebugPrint("Timed out waiting for client\n");
            ++retries;
            for (uint32_t i = 0; i < n.max_players; ++i) {
                const PlayerMapEntry missing = n.player_map[i];
                if (!missing.active || missing.received)
                    continue;
                if (retries <= EXCHANGE_REQUESTS) {
                    ServiceProvider::EncodeRequestExchangeDataMessage(n.request_message, n.local_id, n.sequence);
                    n.provider->Send(missing.id, n.request_message);
                    continue;
                }
                // Dropped: every active player hears of it, this machine too
                // (delivered at once, it makes the row inactive).
                NetDebugPrint("  GaNETWORK : exchange %u: silent player %u dropped\n", n.sequence, missing.id);
                ServiceProvider::EncodeDeletePlayerMessage(n.delete_message, missing.id);
                for (uint32_t j = 0; j < n.max_players; ++j)
                    if (n.player_map[j].active && n.player_map[j].id != missing.id)
                        n.provider->Send(n.player_map[j].id, n.delete_message);
            }
            next_timeout(retries);
        }
        receive_or_wait(may_wait);
    }
}

int HostDataBroadcast()
{
    NetworkState& n = network_state();
    const uint32_t size = composite_bytes();
    ServiceProvider::EncodeMessageStub(n.composite_buffer, size - MESSAGE_STUB_SIZE, USER_DATA_MSG, n.sequence);
    if (n.composite_copy && n.composite_copy_size >= size)
        std::memcpy(n.composite_copy, n.composite_buffer, size);
    int result = 0;
    for (uint32_t i = 0; i < n.max_players; ++i) {
        const PlayerMapEntry& row = n.player_map[i];
        if (!row.active || row.id == n.host_id)
            continue;
        if (n.provider->Send(row.id, n.composite_buffer) != 0) {
            NetDebugPrint("  WARNING network: GaNetwork_CompleteExchange() failure on SP::Send()\n");
            result = -1;
        }
    }
    return result;
}

namespace {

int host_completion()
{
    if (HostDataCollection() != 0) {
        NetDebugPrint("  WARNING network: GaNetwork_CompleteExchange() failure on HostDataCollection()\n");
        return -1;
    }
    if (HostDataBroadcast() != 0) {
        NetDebugPrint("  WARNING network: GaNetwork_CompleteExchange() failure on HostDataBroadcast()\n");
        return -1;
    }
    return 0;
}

// The composite that arrived is kept: once this machine hosts, a player a
// round behind asks it for it.
void keep_composite()
{
    NetworkState& n = network_state();
    if (n.composite_copy && n.composite_copy_size >= composite_bytes())
        std::memcpy(n.composite_copy, n.composite_buffer, composite_bytes());
}

// Drops the host on this machine alone: delivered at once, the message
// runs the host migration.
void drop_host()
{
    NetworkState& n = network_state();
    ServiceProvider::EncodeDeletePlayerMessage(n.delete_message, n.host_id);
    n.provider->Send(n.local_id, n.delete_message);
}

int client_completion(void* record)
{
    NetworkState& n = network_state();
    n.composite_arrived = 0;
    n.host_answered = 0;
    n.host_silent = 0;
    n.adopted_host = NO_PLAYER_ID;
    uint32_t retries = 0;
    // The time-out after whose request the host last answered (or took
    // the role): a host that answers is alive and only collecting.
    uint32_t answered_at = 0;
    bool answered_since_time_out = false;
    bool dropped_host = false;
    bool may_wait = true;
    for (;;) {
        uint32_t host = n.host_id;
        receive_or_wait(may_wait);
        may_wait = true;
        if (n.host_answered) {
            n.host_answered = 0;
            answered_at = retries;
            answered_since_time_out = true;
            n.host_silent = 0;
        }
        if (n.adopted_host != NO_PLAYER_ID) {
            // The composite came from the player next in the host order,
            // which has taken over from the silent host: that host is gone.
            NetDebugPrint("  GaNETWORK : composite %u taken from player %u in place of the silent host %u\n",
                          n.sequence, n.adopted_host, host);
            n.adopted_host = NO_PLAYER_ID;
            if (n.host_id == host)
                drop_host();
            host = n.host_id;
            dropped_host = false;
        }
        if (n.host_id != host || dropped_host) {
            NetDebugPrint("  GaNETWORK : exchange %u: player %u is the host now\n", n.sequence, n.host_id);
            dropped_host = false;
            n.host_silent = 0;
            answered_at = retries;
            if (is_host())
                return host_completion();
            // The new host has not had this machine's record.
            write_record_header(record);
            if (n.provider->Send(n.host_id, record) != 0)
                NetDebugPrint("  WARNING network: GaNetwork_CompleteExchange() failure on SP::Send()\n");
        }
        if (n.composite_arrived) {
            keep_composite();
            if (retries == 0)
                measure();
            return 0;
        }
        if (!timed_out())
            continue;
        NetDebugPrint("Timed out waiting for host\n");
        ++retries;
        n.host_silent = answered_since_time_out ? 0 : 1;
        answered_since_time_out = false;
        const bool keep = retries <= EXCHANGE_REQUESTS ||
                          (retries - answered_at <= EXCHANGE_ANSWER_KEEPS && retries < EXCHANGE_LONGEST_SERIES);
        if (retries > EXCHANGE_REQUESTS)
            NetDebugPrint("  GaNETWORK : time-out %u of exchange %u, host %u last answered after request %u: %s\n",
                          retries, n.sequence, n.host_id, answered_at, keep ? "kept" : "dropped");
        if (keep) {
            ServiceProvider::EncodeRequestCompositeExchangeDataMessage(n.composite_request_message, n.local_id,
                                                                       n.sequence);
            n.provider->Send(n.host_id, n.composite_request_message);
        } else {
            // Each client drops a silent host on its own; the host migration
            // of the delete-player message makes the same player host
            // everywhere.
            drop_host();
            dropped_host = true;
        }
        next_timeout(retries);
        may_wait = false;
    }
}

} // namespace

int CompleteMultiPlayerExchange(void* record)
{
    NetworkState& n = network_state();
    const int result = is_host() ? host_completion() : client_completion(record);
    n.current_record = nullptr;
    if (n.sequence != SEQUENCE_UNKNOWN)
        n.sequence = next_sequence(n.sequence);
    return result;
}

void* UserDataMsgCallback(uint32_t sender, uint32_t size, uint32_t sequence, uint32_t)
{
    NetworkState& n = network_state();
    if (!n.composite_buffer || n.record_size < MESSAGE_STUB_SIZE)
        return nullptr;
    const auto invalid_id = [](uint32_t id) -> void* {
        NetDebugPrint("  WARNING network: UserDataMsgCallback() invalid id: %u\n", id);
        return nullptr;
    };
    const auto unexpected = [](uint32_t got, uint32_t expected) -> void* {
        NetDebugPrint("  WARNING network: UserDataMsgCallback() Unexpected sequence number: Got %u, expected %u\n", got,
                      expected);
        return nullptr;
    };
    if (is_host()) {
        if (size == composite_bytes() && size != n.record_size) {
            // The composite of the running exchange from a player a round
            // ahead (it had it from the host before this one).
            if (sender == n.local_id || row_of(sender) == n.max_players || !n.current_record) {
                NetDebugPrint("  WARNING network: UserDataMsgCallback() data is not from host\n");
                return nullptr;
            }
            if (sequence != n.sequence)
                return unexpected(sequence, n.sequence);
            n.composite_arrived = 1;
            return n.composite_buffer;
        }
        if (size != n.record_size) {
            NetDebugPrint("  WARNING network: UserDataMsgCallback() invalid length: %u\n", size);
            return nullptr;
        }
        if (sender == n.host_id) {
            NetDebugPrint("  WARNING network: UserDataMsgCallback() host got data from itself\n");
            return nullptr;
        }
        const uint32_t row = row_of(sender);
        if (row == n.max_players)
            return invalid_id(sender);
        if (!record_of_this_exchange(row, sequence))
            return unexpected(sequence, n.sequence);
        n.player_map[row].received = 1;
        n.record_taken[row] = 1;
        return slot_of(row);
    }
    if (size == composite_bytes()) {
        if (sender != n.host_id) {
            // The player next in the host order took over from a host
            // that has gone silent here too: its composite of the running
            // exchange is taken, and the old host dropped.
            const bool takes_over = n.current_record && n.host_silent && n.sequence != SEQUENCE_UNKNOWN &&
                                    sequence == n.sequence && sender != n.local_id && sender == next_host_id();
            if (!takes_over) {
                NetDebugPrint("  WARNING network: UserDataMsgCallback() data is not from host\n");
                return nullptr;
            }
            n.adopted_host = sender;
            n.composite_arrived = 1;
            return n.composite_buffer;
        }
        if (row_of(n.host_id) == n.max_players)
            return invalid_id(n.host_id);
        if (n.sequence == SEQUENCE_UNKNOWN) {
            n.sequence = sequence;
        } else if (sequence != n.sequence) {
            // The host answered a request with its previous composite: it
            // lives, still collecting this exchange's records.
            if (n.current_record && sequence == previous_sequence(n.sequence))
                n.host_answered = 1;
            return unexpected(sequence, n.sequence);
        }
        n.composite_arrived = 1;
        return n.composite_buffer;
    }
    if (size == n.record_size) {
        // A client that already takes this machine for the new host.
        if (sender == n.local_id) {
            NetDebugPrint("  WARNING network: UserDataMsgCallback() client acting as host got data from itself\n");
            return nullptr;
        }
        const uint32_t row = row_of(sender);
        if (row == n.max_players)
            return invalid_id(sender);
        // A record of another exchange would be merged into this one.
        if (n.sequence != SEQUENCE_UNKNOWN && !record_of_this_exchange(row, sequence))
            return unexpected(sequence, n.sequence);
        n.player_map[row].received = 1;
        n.record_taken[row] = 1;
        return slot_of(row);
    }
    NetDebugPrint("  WARNING network: UserDataMsgCallback() invalid length: %u\n", size);
    return nullptr;
}

void RequestExchangeDataMsgCallback(uint32_t id, uint32_t sequence, uint32_t)
{
    NetworkState& n = network_state();
    // A new host a round behind asks for this machine's record of the
    // round before: the composite of that round, kept, completes it there.
    if (n.sequence != SEQUENCE_UNKNOWN && sequence == previous_sequence(n.sequence) &&
        composite_copy_holds_composite() && header_sequence(n.composite_copy) == sequence) {
        NetDebugPrint("  GaNETWORK : player %u asked for record %u: the composite of %u sent\n", id, sequence,
                      sequence);
        if (n.provider->Send(id, n.composite_copy) != 0)
            NetDebugPrint("  WARNING network: RequestExchangeDataMsgCallback() failure on SP::Send()\n");
        return;
    }
    if (!n.current_record) {
        NetDebugPrint("  WARNING network: RequestExchangeDataMsgCallback() NULL data pointer\n");
        return;
    }
    // A machine that has just come is asked for its record before any
    // composite reached it. Its record goes again as its first (sequence
    // 15): the host may have taken it already, into the exchange whose
    // composite was lost on the way, and under the number asked for it
    // would go into a second exchange. The composite tells the sequence.
    if (n.sequence == SEQUENCE_UNKNOWN) {
        write_record_header(n.current_record);
        if (n.provider->Send(id, n.current_record) != 0)
            NetDebugPrint("  WARNING network: RequestExchangeDataMsgCallback() failure on SP::Send()\n");
        return;
    }
    if (sequence != n.sequence) {
        NetDebugPrint("  WARNING network: RequestExchangeDataMsgCallback() unexpected sequence number, got %u, "
                      "expected %u\n",
                      sequence, n.sequence);
        return;
    }
    write_record_header(n.current_record);
    if (n.provider->Send(id, n.current_record) != 0)
        NetDebugPrint("  WARNING network: RequestExchangeDataMsgCallback() failure on SP::Send()\n");
}

void RequestCompositeExchangeDataMsgCallback(uint32_t id, uint32_t sequence, uint32_t)
{
    NetworkState& n = network_state();
    // A newcomer (sequence 15) whose first composite was lost is sent the
    // last one: its first record went into it, or it takes the one after.
    const uint32_t previous = previous_sequence(n.sequence);
    if (sequence != n.sequence && sequence != previous && sequence != SEQUENCE_UNKNOWN) {
        NetDebugPrint("  WARNING network: RequestCompositeExchangeDataMsgCallback() unexpected sequence number, "
                      "got %u, expected %u\n",
                      sequence, n.sequence);
        return;
    }
    // Before the first broadcast the copy holds nothing to send.
    if (!n.provider || !composite_copy_holds_composite()) {
        NetDebugPrint("  WARNING network: RequestCompositeExchangeDataMsgCallback() no composite sent yet\n");
        return;
    }
    n.provider->Send(id, n.composite_copy);
}
