/*
 * Runs one frame's record exchange between two machines. StartTwoPlayerExchange copies the local
 * record into its own slot of the shared composite buffer, stamps its header with the current
 * sequence, sends it and keeps it, while the record sent before it is also kept.
 * CompleteTwoPlayerExchange then pumps the provider until TwoPlayerCallback accepts the other
 * machine's record into the other slot. While waiting, it asks for resends on a growing time-out
 * and deletes the other player when the retries run out. TwoPlayerReqExDataMsgCallback serves the
 * other side's resend requests from the two kept records. Start must run before Complete, because
 * Complete measures its wait from the send time and time-out that Start sets.
 */
#include "net/two_player_exchange.h"

#include <algorithm>
#include <cstring>

#include "library/clock.h"
#include "net/debug_print.h"
#include "net/exchange.h"
#include "net/network.h"
#include "net/service_provider.h"
#include "platform/byte_order.h"
#include "platform/transports.h"

namespace {

// The first value past the 0 to 14 range of real sequences, so it can mark a sequence not yet
// known without matching any real one.
constexpr uint32_t UNKNOWN_SEQUENCE = 15;
constexpr uint32_t SEQUENCES = 15; // 0 to 14
constexpr uint32_t CLOCK_STEP_MS = 10;

// Wraps after the last sequence: next_sequence(14) gives 0.
uint32_t next_sequence(uint32_t sequence) { return (sequence + 1) % SEQUENCES; }

// Takes the sequence out of a record's little-endian header word with the message layout's shift
// and mask, so that a resend request can be matched to a kept record.
uint32_t sequence_of(const uint8_t* record)
{
    return (read_le32(record) >> MESSAGE_SEQUENCE_SHIFT) & MESSAGE_SEQUENCE_MASK;
}

// Whether the library is set up for an exchange of two: a provider, a
// composite buffer with both slots, and records that travel whole.
bool exchange_ready(const char* who)
{
    // Checking these fields keeps slot() inside the composite buffer and keeps every record copy
    // within the MAX_MESSAGE_SIZE keep buffers.
    const NetworkState& n = network_state();
    if (n.provider && n.composite_buffer && n.record_size >= MESSAGE_STUB_SIZE && n.record_size <= MAX_MESSAGE_SIZE &&
        n.local_index < n.max_players && n.other_index < n.max_players)
        return true;
    NetDebugPrint("  WARNING network: %s() no exchange of two players is set up\n", who);
    return false;
}

uint8_t* slot(uint32_t index)
{
    const NetworkState& n = network_state();
    // Slots lie record_size bytes apart: with a record size of 40, slot 1 starts at byte 40.
    return static_cast<uint8_t*>(n.composite_buffer) + index * n.record_size;
}

// When this is false there is nobody to exchange with, and Start and Complete return 0 without
// waiting.
bool other_active() { return network_state().player_map[network_state().other_index].active != 0; }

// The wait after the retries-th time-out: b, b, 2b, then 4b more each time.
uint32_t timeout_after(uint32_t retries)
{
    // A non-zero override replaces the whole schedule. Without it and with b = 250: retries 1 and
    // 2 wait 250, retry 3 waits 500, retry 4 waits 1000 and retry 5 waits 2000.
    const NetworkState& n = network_state();
    if (n.timeout_override_ms)
        return n.timeout_override_ms;
    const uint32_t b = n.base_timeout_ms;
    if (retries <= 2)
        return b;
    if (retries == 3)
        return 2 * b;
    return 4 * b * (retries - 3);
}

// Runs only for exchanges that needed no resend, and keeps the longest round trip of the current
// run. After TWO_PLAYER_MEASURED such exchanges the base time-out becomes three times that round
// trip, but no less than TWO_PLAYER_MIN_BASE_MS: a longest reply of 60 ms gives max(180, 250) =
// 250, and one of 120 ms gives 360.
void measure()
{
    NetworkState& n = network_state();
    TwoPlayerExchange& t = two_player_exchange();
    const uint32_t reply = GaTimerMilliseconds() - t.send_time;
    // The first exchange of a run replaces whatever longest reply was left from the previous run.
    if (n.exchange_count == 0 || reply > t.longest_reply)
        t.longest_reply = reply;
    if (++n.exchange_count == TWO_PLAYER_MEASURED) {
        n.exchange_count = 0;
        n.base_timeout_ms = std::max(3 * t.longest_reply, TWO_PLAYER_MIN_BASE_MS);
    }
}

void request_resend()
{
    NetworkState& n = network_state();
    uint8_t request[8];
    // The request names this side's id and the sequence it still waits for, and the other side
    // answers it in TwoPlayerReqExDataMsgCallback.
    ServiceProvider::EncodeRequestExchangeDataMessage(request, n.local_id, n.sequence);
    n.provider->Send(n.other_id, request);
}

} // namespace

TwoPlayerExchange& two_player_exchange()
{
    // One exchange state for the whole program, shared by every function here.
    static TwoPlayerExchange state;
    return state;
}

// Value-initialising clears both kept sizes, so no record can be served for a resend until the
// next send.
void two_player_exchange_reset() { two_player_exchange() = TwoPlayerExchange{}; }

int StartTwoPlayerExchange(void* record)
{
    // Returns -1 when the exchange is not set up or the send fails, and 0 otherwise, including
    // when nobody else is active.
    if (!exchange_ready("StartTwoPlayerExchange"))
        return -1;
    NetworkState& n = network_state();
    TwoPlayerExchange& t = two_player_exchange();
    // Alone, only an add-player message is taken in; it may make the other player active, which is
    // why the check is repeated below.
    if (!other_active())
        n.provider->Receive(RECEIVE_ADD_PLAYER);
    // Cleared before receiving, so that a record arriving during this call counts for this
    // exchange.
    t.record_arrived = 0;
    if (other_active()) {
        n.provider->Receive(RECEIVE_ALL);
        n.provider->Receive(RECEIVE_REQUEST_EXCHANGE_DATA);
    }
    // The own record fills its slot even when alone, so the composite buffer always holds it.
    std::memcpy(slot(n.local_index), record, n.record_size);
    if (!other_active())
        return 0;
    // The header is written into the caller's buffer in place: the payload size is the record size
    // less the stub, followed by the type and the current sequence.
    ServiceProvider::EncodeMessageStub(record, n.record_size - MESSAGE_STUB_SIZE, USER_DATA_MSG, n.sequence);
    if (n.provider->Send(n.other_id, record) != 0) {
        NetDebugPrint("  WARNING network: StartTwoPlayerExchange() failure on SP::Send()\n");
        return -1;
    }
    // Complete measures its first time-out from this moment.
    t.send_time = GaTimerMilliseconds();
    t.timeout = n.timeout_override_ms ? n.timeout_override_ms : n.base_timeout_ms;
    // The shift has to happen before the new record is kept; in the other order the record before
    // it would be overwritten and lost. On the first exchange last_size is 0 and nothing is
    // copied.
    std::memcpy(t.previous_record, t.last_record, t.last_size);
    t.previous_size = t.last_size;
    std::memcpy(t.last_record, record, n.record_size);
    t.last_size = n.record_size;
    return 0;
}

int CompleteTwoPlayerExchange(void*)
{
    if (!exchange_ready("CompleteTwoPlayerExchange"))
        return -1;
    NetworkState& n = network_state();
    TwoPlayerExchange& t = two_player_exchange();
    if (!other_active())
        return 0;
    // Counts the time-outs of this exchange only.
    uint32_t retries = 0;
    for (;;) {
        n.provider->Receive(RECEIVE_ALL);
        if (t.record_arrived) {
            // Only exchanges that needed no resend are timed, so a retry's long wait never raises
            // the base time-out.
            if (retries == 0)
                measure();
            break;
        }
        if (GaTimerMilliseconds() - t.send_time > t.timeout) {
            NetDebugPrint("Timed out (%u) waiting for seq %u - %u ms\n", retries, n.sequence, t.timeout);
            ++retries;
            NetDebugPrint("Retries = %u\n", retries);
            if (retries > TWO_PLAYER_RETRIES) {
                // Delivered here at once: the other player's slot goes.
                uint8_t remove[8];
                ServiceProvider::EncodeDeletePlayerMessage(remove, n.other_id);
                n.provider->Send(n.local_id, remove);
                NetDebugPrint("Sent delete player message\n");
                return -1;
            }
            NetDebugPrint("Requesting resend of packet (%u)\n", n.sequence);
            request_resend();
            // Later time-outs are counted from the latest resend request, not from the first send.
            t.send_time = GaTimerMilliseconds();
            t.timeout = timeout_after(retries);
        }
        // Losing the other player ends the wait as a success, with the sequence still advanced
        // below.
        if (!other_active())
            break;
        // With a time-out of 250 and 100 ms already waited, the wait is capped at 160 ms, so the
        // next pass lands just past the deadline. Once past the deadline, the cap is a single
        // clock step.
        const uint32_t waited = GaTimerMilliseconds() - t.send_time;
        platform::wait_for_traffic(waited <= t.timeout ? t.timeout - waited + CLOCK_STEP_MS : CLOCK_STEP_MS);
    }
    // A machine whose sequence is still unknown stays at 15 and does not advance.
    if (n.sequence != UNKNOWN_SEQUENCE)
        n.sequence = next_sequence(n.sequence);
    return 0;
}

// The provider calls this for each arriving user record and gets back the other slot to copy it
// into, or null to drop it.
void* TwoPlayerCallback(uint32_t, uint32_t size, uint32_t sequence, uint32_t)
{
    NetworkState& n = network_state();
    TwoPlayerExchange& t = two_player_exchange();
    // The size is checked first, so a record of another length is never written into a slot.
    if (size != n.record_size) {
        NetDebugPrint("  WARNING network: TwoPlayerCallback() invalid length: %u\n", size);
        return nullptr;
    }
    if (!exchange_ready("TwoPlayerCallback"))
        return nullptr;
    bool accepted;
    if (n.local_id == 0) {
        // A joiner's first records carry 15 until it has taken the host's.
        accepted = sequence == n.sequence || sequence == UNKNOWN_SEQUENCE;
    } else if (n.sequence == UNKNOWN_SEQUENCE) {
        // After this the joiner matches sequences exactly, as in the branch below.
        n.sequence = sequence;
        // A resend of the own record must carry it too.
        if (t.last_size)
            ServiceProvider::EncodeMessageStub(t.last_record, t.last_size - MESSAGE_STUB_SIZE, USER_DATA_MSG, sequence);
        accepted = true;
    } else {
        accepted = sequence == n.sequence;
    }
    if (accepted) {
        // This is the flag that CompleteTwoPlayerExchange polls.
        t.record_arrived = 1;
        return slot(n.other_index);
    }
    NetDebugPrint("  WARNING network: TwoPlayerCallback() Unexpected sequence number: Got %u, expected %u\n", sequence,
                  n.sequence);
    // The next record came first: the one awaited was lost.
    if ((sequence == 0 ? SEQUENCES - 1 : sequence - 1) == n.sequence) {
        // Waiting for 14 and receiving 0 gives a predecessor of 14, which matches, so 14 is
        // requested. A record two ahead, or an older one, asks for nothing.
        NetDebugPrint("Requesting resend of seq %u because we received the next one\n", n.sequence);
        request_resend();
    }
    return nullptr;
}

void TwoPlayerReqExDataMsgCallback(uint32_t id, uint32_t sequence, uint32_t)
{
    NetworkState& n = network_state();
    TwoPlayerExchange& t = two_player_exchange();
    NetDebugPrint("Received Resend Request for seq no %u\n", sequence);
    const uint8_t* chosen = nullptr;
    bool previous = false;
    // While this side's sequence is unknown, the request's sequence cannot be matched, so whatever
    // was sent last is served.
    if (n.sequence == UNKNOWN_SEQUENCE) {
        chosen = t.last_size ? t.last_record : nullptr;
    } else {
        if (t.last_size && sequence_of(t.last_record) == sequence)
            chosen = t.last_record;
        // The previous record is checked second, so it wins when both kept records carry the
        // requested sequence.
        if (t.previous_size && sequence_of(t.previous_record) == sequence) {
            chosen = t.previous_record;
            previous = true;
        }
    }
    if (!chosen) {
        NetDebugPrint("  WARNING network: TwoPlayerReqExDataMsgCallback() could not find requested message()\n");
    } else if (!n.provider || id != n.other_id) {
        // Only the other machine asks; a record sent to the own id would
        // arrive here as the other's.
        NetDebugPrint("  WARNING network: TwoPlayerReqExDataMsgCallback() request from %u refused\n", id);
    } else if (n.provider->Send(id, chosen) != 0) {
        NetDebugPrint("  WARNING network: TwoPlayerReqExDataMsgCallback() failure on SP::Send()\n");
    } else if (previous) {
        // The requester needs the one after it as well.
        NetDebugPrint("Resending lastMessage for seq no %u as well\n", next_sequence(sequence));
        if (t.last_size)
            n.provider->Send(id, t.last_record);
    }
    // Any request, even one refused or not found, restarts this side's own wait in
    // CompleteTwoPlayerExchange from now.
    t.send_time = GaTimerMilliseconds();
}
