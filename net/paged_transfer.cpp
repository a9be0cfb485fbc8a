#include "net/paged_transfer.h"

#include <cstring>

#include "library/clock.h"
#include "net/debug_print.h"
#include "net/network.h"
#include "net/service_provider.h"
#include "platform/byte_order.h"
#include "platform/transports.h"

namespace {

// A command that arrived: its word, and the payload's length.
struct Command {
    uint32_t command;
    uint32_t payload;
    const uint8_t* words; // after the command word
};

// The provider id of a slot's player, after taking in players who came or
// went; false for a slot outside the map or without a player.
bool partner_of(uint32_t index, uint32_t* id, const char* function)
{
    NetworkState& n = network_state();
    if (!n.provider)
        return false;
    n.provider->Receive(RECEIVE_ADD_PLAYER | RECEIVE_DELETE_PLAYER);
    if (index >= n.max_players) {
        NetDebugPrint("  Warning: %s() player index %u is out of range (max = %u)\n", function, index, n.max_players);
        return false;
    }
    if (!n.player_map[index].active) {
        NetDebugPrint("  Warning: %s() player index %u has no player\n", function, index);
        return false;
    }
    *id = n.player_map[index].id;
    return true;
}

// The command that came while this side's last command was being sent (a
// provider receives while a guaranteed send waits for its acknowledgement),
// else one receipt of every kind of message and the partner's command if
// one came: the command held is taken before another can arrive over it.
// Commands of anyone else are dropped: there is one transfer at a time.
// Waits for traffic, at most `wait_ms`, when nothing came at all.
bool next_command(uint32_t partner, uint32_t wait_ms, Command* out)
{
    NetworkState& n = network_state();
    TransferState& t = transfer_state();
    if (!t.arrived) {
        const uint32_t taken = n.provider->MessagesTaken();
        n.provider->Receive(RECEIVE_ALL);
        if (!t.arrived) {
            if (n.provider->MessagesTaken() == taken)
                platform::wait_for_traffic(wait_ms ? wait_ms : 1);
            return false;
        }
    }
    t.arrived = 0;
    if (t.sender != partner) {
        NetDebugPrint("  Warning: transfer command from %u, not from the partner %u, ignored\n", t.sender, partner);
        return false;
    }
    ServiceProvider::DecodeMessageStub(t.received, &out->payload, nullptr, nullptr);
    if (out->payload < 4)
        return false;
    out->command = read_le32(t.received + MESSAGE_STUB_SIZE);
    out->words = t.received + MESSAGE_STUB_SIZE + 4;
    return true;
}

// Sends a command of `words` words from the sending buffer (DATA's page
// bytes already stand after its page number).
int send_command(uint32_t to, uint32_t command, std::initializer_list<uint32_t> words, uint32_t extra = 0)
{
    TransferState& t = transfer_state();
    write_le32(t.sending + MESSAGE_STUB_SIZE, command);
    uint32_t at = MESSAGE_STUB_SIZE + 4;
    for (uint32_t w : words) {
        write_le32(t.sending + at, w);
        at += 4;
    }
    ServiceProvider::EncodeMessageStub(t.sending, at + extra - MESSAGE_STUB_SIZE, UNIDIRECTIONAL_MSG, 0);
    return network_state().provider->Send(to, t.sending);
}

uint32_t left_of(uint32_t start, uint32_t limit)
{
    const uint32_t gone = GaTimerMilliseconds() - start;
    return gone < limit ? limit - gone : 1;
}

} // namespace

TransferState& transfer_state()
{
    static TransferState state;
    return state;
}

void transfer_state_reset() { transfer_state() = TransferState{}; }

void* UnidirectionalMsgCallback(uint32_t sender, uint32_t size, uint32_t)
{
    TransferState& t = transfer_state();
    if (size > TRANSFER_BUFFER_SIZE) {
        NetDebugPrint("  Warning: UnidirectionalMsgCallback invalid length %u vs %u", size, TRANSFER_BUFFER_SIZE);
        return nullptr;
    }
    t.arrived = 1;
    t.sender = sender;
    return t.received;
}

int GaNetwork_Send(uint32_t player_index, const void* data, uint32_t size)
{
    uint32_t partner = 0;
    if (!partner_of(player_index, &partner, "GaNetwork_Send"))
        return -1;
    // No block of 0 bytes: its last page would lie before the first.
    if (size == 0 || !data) {
        NetDebugPrint("  Warning : GaNetwork_Send() nothing to send\n");
        return -1;
    }
    // A command left from an earlier transfer is not this one's answer.
    TransferState& t = transfer_state();
    t.arrived = 0;
    if (send_command(partner, RTS, {size, TRANSFER_PAGE_SIZE, TRANSFER_WINDOW}) != 0) {
        NetDebugPrint("  Warning : GaNetwork_Send() failure on SP::Send() for RTS\n");
        return -1;
    }
    const uint32_t last_page = (size - 1) / TRANSFER_PAGE_SIZE;
    uint32_t timer = GaTimerMilliseconds();
    const auto* block = static_cast<const uint8_t*>(data);
    for (;;) {
        Command c;
        if (!next_command(partner, left_of(timer, TRANSFER_SENDER_WAIT_MS + 1), &c)) {
            if (GaTimerMilliseconds() - timer > TRANSFER_SENDER_WAIT_MS) {
                NetDebugPrint("  Warning : GaNetwork_Send() timeout on CTS or END\n");
                return -1;
            }
            continue;
        }
        if (c.command == END)
            return 0;
        if (c.command == ABORT)
            return -1;
        if (c.command != CTS || c.payload < 12)
            continue;
        const uint32_t first = read_le32(c.words);
        const uint32_t last = read_le32(c.words + 4);
        if (first > last_page || last > last_page) {
            NetDebugPrint("  Warning : GaNetwork_Send() requested page numbers %u to %u are out of range\n", first,
                          last);
            return -1;
        }
        bool failed = false;
        for (uint32_t page = first; page <= last; ++page) {
            const uint32_t offset = page * TRANSFER_PAGE_SIZE;
            const uint32_t bytes = size - offset < TRANSFER_PAGE_SIZE ? size - offset : TRANSFER_PAGE_SIZE;
            std::memcpy(t.sending + MESSAGE_STUB_SIZE + 8, block + offset, bytes);
            if (send_command(partner, DATA, {page}, bytes) != 0) {
                NetDebugPrint("  Warning: GaNetwork_Send() failure on SP::Send() for DATA Page  # %u\n", page);
                failed = true;
            } else {
                timer = GaTimerMilliseconds();
            }
        }
        if (failed)
            return -1;
    }
}

uint32_t GaNetwork_Receive(uint32_t player_index, void* buffer, uint32_t size)
{
    uint32_t partner = 0;
    if (!partner_of(player_index, &partner, "GaNetwork_Receive") || !buffer)
        return 0;
    // An RTS that came before the call is kept: the sender may be first.
    const uint32_t start = GaTimerMilliseconds();
    const auto abort = [partner] {
        if (send_command(partner, ABORT, {}) != 0)
            NetDebugPrint("  Warning : GaNetwork_Receive() failure on SP::Send() for ABORT\n");
        return 0u;
    };

    uint32_t total = 0;
    uint32_t page_size = 0;
    uint32_t window = 0;
    for (;;) {
        Command c;
        if (!next_command(partner, left_of(start, TRANSFER_RTS_WAIT_MS + 1), &c)) {
            if (GaTimerMilliseconds() - start > TRANSFER_RTS_WAIT_MS) {
                NetDebugPrint("  Warning : GaNetwork_Receive() timeout on RTS\n");
                return 0;
            }
            continue;
        }
        if (c.command != RTS || c.payload < 16)
            continue;
        total = read_le32(c.words);
        page_size = read_le32(c.words + 4);
        window = read_le32(c.words + 8);
        break;
    }
    if (page_size > TRANSFER_PAGE_SIZE) {
        NetDebugPrint("  Warning : GaNetwork_Receive() page size %u is out of range\n", page_size);
        return abort();
    }
    if (total > size) {
        NetDebugPrint("  Warning : GaNetwork_Receive() total size %u is out of range\n", total);
        return abort();
    }
    // Never sent by a sender of ours, and impossible to take.
    if (total == 0 || page_size == 0 || window > TRANSFER_MOST_WINDOW) {
        NetDebugPrint("  Warning : GaNetwork_Receive() RTS of %u bytes, pages of %u, window %u refused\n", total,
                      page_size, window);
        return abort();
    }

    auto* out = static_cast<uint8_t*>(buffer);
    const uint32_t last_page = (total - 1) / page_size;
    uint32_t next = 0;
    while (next <= last_page) {
        const uint32_t window_end = next + window < last_page ? next + window : last_page;
        if (send_command(partner, CTS, {next, window_end}) != 0) {
            NetDebugPrint("  Warning : GaNetwork_Receive() failure on SP::Send() for CTS Pages %u to %u\n", next,
                          window_end);
            return abort();
        }
        bool pending[TRANSFER_MOST_WINDOW + 1];
        for (uint32_t k = 0; k <= window_end - next; ++k)
            pending[k] = true;
        uint32_t timer = GaTimerMilliseconds();
        for (;;) {
            Command c;
            if (!next_command(partner, left_of(timer, TRANSFER_WINDOW_WAIT_MS + 1), &c)) {
                if (GaTimerMilliseconds() - timer > TRANSFER_WINDOW_WAIT_MS)
                    return abort();
                continue;
            }
            if (c.command != DATA || c.payload < 8) {
                NetDebugPrint("  Warning : GaNetwork_Receive() unexpected command %u received\n", c.command);
                continue;
            }
            const uint32_t page = read_le32(c.words);
            if (page < next || page > window_end) {
                NetDebugPrint("  Warning : GaNetwork_Receive() unexpected page %u instead of %u to %u received\n", page,
                              next, window_end);
                return abort();
            }
            // A page carries exactly its bytes: fewer would leave a hole,
            // more would not be its page.
            const uint32_t offset = page * page_size;
            const uint32_t bytes = total - offset < page_size ? total - offset : page_size;
            if (c.payload != bytes + 8) {
                NetDebugPrint("  Warning : GaNetwork_Receive() page %u carries %u bytes, not %u\n", page, c.payload - 8,
                              bytes);
                return abort();
            }
            std::memcpy(out + offset, c.words + 4, bytes);
            pending[page - next] = false;
            bool waiting = false;
            for (uint32_t k = 0; k <= window_end - next; ++k)
                waiting = waiting || pending[k];
            if (!waiting) {
                next = window_end + 1;
                break;
            }
            timer = GaTimerMilliseconds();
        }
    }
    if (send_command(partner, END, {}) != 0)
        NetDebugPrint("  Warning : GaNetwork_Receive() failure on SP::Send() for END\n");
    return total;
}
