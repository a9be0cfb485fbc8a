#include "net/exchange.h"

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

// After the n-th time-out the wait is base x (n + 1), and the base grows.
void next_timeout(uint32_t retries)
{
    NetworkState& n = network_state();
    n.timer_start_ms = GaTimerMilliseconds();
    n.timeout_ms = n.base_timeout_ms * (retries + 1);
    n.base_timeout_ms += EXCHANGE_TIMEOUT_GROWTH_MS;
}

// An exchange that needed no request: its time counts towards the base.
void measure()
{
    NetworkState& n = network_state();
    const uint32_t reply = GaTimerMilliseconds() - n.timer_start_ms;
    if (n.exchange_count == 0 || reply > n.longest_reply_ms)
        n.longest_reply_ms = reply;
    if (++n.exchange_count == EXCHANGE_MEASURE_WINDOW) {
        n.exchange_count = 0;
        const uint32_t base = EXCHANGE_REPLY_FACTOR * n.longest_reply_ms;
        n.base_timeout_ms = base < BASE_EXCHANGE_TIMEOUT_MS ? BASE_EXCHANGE_TIMEOUT_MS : base;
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
    for (;;) {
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

int client_completion(void* record)
{
    NetworkState& n = network_state();
    n.composite_arrived = 0;
    uint32_t retries = 0;
    bool dropped_host = false;
    bool may_wait = true;
    for (;;) {
        const uint32_t host = n.host_id;
        receive_or_wait(may_wait);
        may_wait = true;
        if (n.host_id != host || dropped_host) {
            dropped_host = false;
            if (is_host())
                return host_completion();
            // The new host has not had this machine's record.
            write_record_header(record);
            if (n.provider->Send(n.host_id, record) != 0)
                NetDebugPrint("  WARNING network: GaNetwork_CompleteExchange() failure on SP::Send()\n");
        }
        if (n.composite_arrived) {
            if (retries == 0)
                measure();
            return 0;
        }
        if (!timed_out())
            continue;
        NetDebugPrint("Timed out waiting for host\n");
        ++retries;
        if (retries <= EXCHANGE_REQUESTS) {
            ServiceProvider::EncodeRequestCompositeExchangeDataMessage(n.composite_request_message, n.local_id,
                                                                       n.sequence);
            n.provider->Send(n.host_id, n.composite_request_message);
        } else {
            // Each client drops a silent host on its own; the host migration
            // of the delete-player message makes the same player host
            // everywhere.
            ServiceProvider::EncodeDeletePlayerMessage(n.delete_message, n.host_id);
            n.provider->Send(n.local_id, n.delete_message);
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
        if (sequence != n.sequence && sequence != SEQUENCE_UNKNOWN)
            return unexpected(sequence, n.sequence);
        n.player_map[row].received = 1;
        return slot_of(row);
    }
    if (size == composite_bytes()) {
        if (sender != n.host_id) {
            NetDebugPrint("  WARNING network: UserDataMsgCallback() data is not from host\n");
            return nullptr;
        }
        if (row_of(n.host_id) == n.max_players)
            return invalid_id(n.host_id);
        if (n.sequence == SEQUENCE_UNKNOWN)
            n.sequence = sequence;
        else if (sequence != n.sequence)
            return unexpected(sequence, n.sequence);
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
        n.player_map[row].received = 1;
        return slot_of(row);
    }
    NetDebugPrint("  WARNING network: UserDataMsgCallback() invalid length: %u\n", size);
    return nullptr;
}

void RequestExchangeDataMsgCallback(uint32_t id, uint32_t sequence, uint32_t)
{
    NetworkState& n = network_state();
    if (!n.current_record) {
        NetDebugPrint("  WARNING network: RequestExchangeDataMsgCallback() NULL data pointer\n");
        return;
    }
    if (n.sequence == SEQUENCE_UNKNOWN) {
        n.sequence = sequence;
    } else if (sequence != n.sequence) {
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
    const uint32_t previous = n.sequence == 0 ? EXCHANGE_SEQUENCES - 1 : n.sequence - 1;
    if (sequence != n.sequence && sequence != previous) {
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
