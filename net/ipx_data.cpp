// The IPX provider's traffic: library messages in data packets, sent once
// ("GNDN") or acknowledged ("GNDA") and resent ("GNDG") with a sequence per
// sender and receiver, and the polling passes that take every packet in.
#include <cstring>

#include "library/clock.h"
#include "net/debug_print.h"
#include "net/ipx_service_provider.h"
#include "platform/byte_order.h"

namespace {

// The shorter of two waits in hundredths, so the sleep below ends at whichever wait runs out
// first.
uint32_t sooner(uint32_t a, uint32_t b) { return a < b ? a : b; }

} // namespace

// Only a guaranteed value of exactly 1 asks for an acknowledged GNDG send; every other value sends
// a single GNDN.
int IPXServiceProvider::SendMessage(uint32_t destination, const void* message, uint32_t guaranteed)
{
    const int result = SendMessageToPlayer(destination, message, guaranteed == 1 ? TAG_GNDG : TAG_GNDN);
    if (result != 0)
        NetDebugPrint("ERROR SendMessageToPlayer\n");
    return result;
}

// Checks the session, the destination's row and the message's stub, then sends the packet kept in
// data_packet. A GNDN send returns at once. A GNDG send loops: it handles other arriving traffic,
// resends every IPX_DATA_RESEND hundredths, and returns -1 once more than IPX_DATA_WAIT hundredths
// pass with no matching acknowledgement.
int IPXServiceProvider::SendMessageToPlayer(uint32_t destination, const void* message, IpxTag tag)
{
    const auto fail = [] {
        NetDebugPrint("Ended up with ret == GA_ERROR\n");
        return -1;
    };
    if (!started) {
        NetDebugPrint("m_connectToSession = FALSE\n");
        return fail();
    }
    const IpxPlayerRow* row = Row(destination);
    if (destination >= SessionMaxPlayers() || !row) {
        NetDebugPrint("Invalid player id %u\n", destination);
        return fail();
    }
    if (!ipx_row_in_use(*row)) {
        NetDebugPrint("sender->SocketNumber = FALSE\n");
        return fail();
    }
    uint32_t payload = 0;
    if (!message || DecodeMessageStub(message, &payload, nullptr, nullptr) != 0)
        return fail();
    // The header travels too: a larger message would be cut on the wire.
    const uint32_t whole = payload + MESSAGE_STUB_SIZE;
    if (whole > IPX_MAX_MESSAGE) {
        NetDebugPrint("Invalid length: %u vs %u\n", whole, IPX_MAX_MESSAGE);
        return fail();
    }
    const IpxAddress to = row->address;
    data_packet = IpxDataPacket{};
    std::memcpy(data_packet.header.tag, IPX_TAG_TEXT[tag], IPX_TAG_SIZE);
    data_packet.header.sender = local_id;
    // The receiver echoes this counter in its acknowledgement, and WaitForAck matches on it
    // together with the destination's id.
    data_packet.header.counter = counter++;
    if (tag == TAG_GNDG)
        data_packet.header.sequence = send_sequences[destination]++;
    std::memcpy(data_packet.message, message, whole);
    SendTo(to, &data_packet, IPX_DATA_SIZE);
    if (tag != TAG_GNDG)
        return 0;

    const uint8_t awaited = data_packet.header.counter;
    const uint32_t began = GaTimerHundredths();
    uint32_t last_send = began;
    for (;;) {
        int taken = 0;
        // WaitForAck also takes in and acknowledges data packets that arrived meanwhile, adding
        // them to taken.
        if (WaitForAck(awaited, destination, &taken))
            return 0;
        taken += PollPacketsWhileSending();
        if (Since(began) > IPX_DATA_WAIT) {
            NetDebugPrint("DIDN'T GET AN ACK\n");
            return fail();
        }
        // A resend carries the same counter and sequence, so a receiver that already delivered it
        // only acknowledges it again.
        if (Since(last_send) >= IPX_DATA_RESEND) {
            SendTo(to, &data_packet, IPX_DATA_SIZE);
            last_send = GaTimerHundredths();
        }
        // Sleeps only when this pass took in nothing; the deadline's wait reaches IPX_DATA_WAIT +
        // 1 because the give-up test above needs more than IPX_DATA_WAIT.
        if (taken == 0)
            WaitHundredths(sooner(LeftUntil(last_send, IPX_DATA_RESEND), LeftUntil(began, IPX_DATA_WAIT + 1)));
    }
}

// Scans every receive block once and returns 1 when an acknowledgement of counter awaited from
// player was among them. Every acknowledgement is freed, matching or not. Valid data packets are
// taken and handled, so a guaranteed packet sent here is acknowledged while this machine waits on
// its own. Other packets stay in their blocks.
int IPXServiceProvider::WaitForAck(uint8_t awaited, uint32_t player, int* taken)
{
    int found = 0;
    for (uint32_t i = 0; i < IPX_GAME_RECEIVE_BLOCKS; ++i) {
        uint32_t length = 0;
        IpxAddress source{};
        if (!Holds(i, &length, &source))
            continue;
        const uint8_t* data = Block(i) + ECB_DATA;
        const IpxTag tag = ipx_packet_tag(data, length);
        if (tag == TAG_GNDA && length >= IPX_DATA_ACK_SIZE) {
            IpxPacketHeader ack;
            std::memcpy(&ack, data, sizeof ack);
            // Both must match, since one counter numbers this machine's sends to all players.
            if (ack.counter == awaited && ack.sender == player)
                found = 1;
            // Any other acknowledgement is of a send that gave up.
            Repost(i);
            if (taken)
                ++*taken;
        } else if ((tag == TAG_GNDG || tag == TAG_GNDN) && ValidatePacket(data, length, session_key)) {
            Received r;
            Take(i, &r);
            if (taken)
                ++*taken;
            HandleDataPacket(r.bytes, r.length, r.source);
        }
    }
    return found;
}

// A GNDN packet is delivered when Admits allows it and is never acknowledged. A GNDG packet is
// delivered at most once per sequence and acknowledged when admitted and its row is in use, and
// only then is 1 returned.
int IPXServiceProvider::HandleDataPacket(const uint8_t* packet, uint32_t length, const IpxAddress& source)
{
    const IpxTag tag = ipx_packet_tag(packet, length);
    if (tag == TAG_GNDN) {
        if (Admits(packet, length, source))
            ConvertSessionPacket(packet, length);
        return 0;
    }
    if (tag != TAG_GNDG || length < ipx_least_size(tag))
        return 0;
    IpxPacketHeader header;
    std::memcpy(&header, packet, sizeof header);
    // The sender's id indexes the rows and the sequence tables.
    const IpxPlayerRow* row = Row(header.sender);
    if (!row || header.sender >= SessionMaxPlayers() || header.sender >= IPX_SEQUENCE_TABLE) {
        NetDebugPrint("  WARNING network: IPXServiceProvider data from player %u outside the rows\n", header.sender);
        return 0;
    }
    // Refused: neither delivered nor acknowledged, and the sequence stays.
    if (!Admits(packet, length, source))
        return 0;
    // A resend whose acknowledgement was lost is acknowledged again but
    // not delivered twice.
    if (header.sequence == receive_sequences[header.sender]) {
        ConvertSessionPacket(packet, length);
        ++receive_sequences[header.sender];
    }
    if (!ipx_row_in_use(*row))
        return 0;
    IpxPacketHeader ack{};
    std::memcpy(ack.tag, IPX_TAG_TEXT[TAG_GNDA], IPX_TAG_SIZE);
    ack.sender = local_id;
    ack.counter = header.counter;
    // Goes to the address kept in the sender's row, not to the packet's source.
    SendTo(row->address, &ack, IPX_DATA_ACK_SIZE);
    return 1;
}

// Returns false only for tags it does not know; a join request counts as handled even off the
// host, where it is dropped.
bool IPXServiceProvider::Dispatch(const Received& r, IpxTag tag)
{
    switch (tag) {
    case TAG_GNSA:
    case TAG_GNSD: {
        IpxControlPacket c;
        std::memcpy(&c, r.bytes, sizeof c);
        AcknowledgeControlPacket(c, r.source);
        return true;
    }
    case TAG_GNCJ:
        if (role == IPX_ROLE_HOST) {
            IpxJoinRequest request;
            std::memcpy(&request, r.bytes, sizeof request);
            HandleJoinRequest(request, r.source);
        }
        return true;
    case TAG_GNQH:
    case TAG_GNQP:
        AnswerWhileWaiting(r, tag);
        return true;
    case TAG_GNDG:
    case TAG_GNDN:
        HandleDataPacket(r.bytes, r.length, r.source);
        return true;
    default:
        return false;
    }
}

// -1 before the session starts, else the count of packets taken; while the host admits new players
// it also answers SAP queries.
int IPXServiceProvider::PollPackets()
{
    if (!started)
        return -1;
    const int taken = TakeChecked([this](const Received& r, IpxTag tag) { Dispatch(r, tag); });
    if (role == IPX_ROLE_HOST && new_players_allowed)
        driver.AnswerSapQuery(IPX_SERVICE_TYPE, advertised_name, game_socket);
    FlushTimer(false);
    return taken;
}

// The polling inside a guaranteed send's wait: it dispatches packets of the known tags as
// PollPackets would, leaves acknowledgements and valid packets of other tags in place, and returns
// the count of blocks emptied.
int IPXServiceProvider::PollPacketsWhileSending()
{
    int taken = 0;
    Received r;
    for (uint32_t i = 0; i < IPX_GAME_RECEIVE_BLOCKS; ++i) {
        uint32_t length = 0;
        IpxAddress source{};
        if (!Holds(i, &length, &source))
            continue;
        const uint8_t* data = Block(i) + ECB_DATA;
        const IpxTag tag = ipx_packet_tag(data, length);
        const bool valid = ValidatePacket(data, length, session_key);
        // Acknowledgements and the packets only another pass acts on stay
        // in their blocks; what nothing would act on is dropped.
        const bool acted_on = tag == TAG_GNSA || tag == TAG_GNSD || tag == TAG_GNQH || tag == TAG_GNCJ ||
                              tag == TAG_GNQP || tag == TAG_GNDG || tag == TAG_GNDN;
        if (valid && !acted_on)
            continue;
        // An acknowledgement need not pass ValidatePacket, since WaitForAck checks only its tag
        // and length.
        if (!valid && tag == TAG_GNDA)
            continue;
        Take(i, &r);
        ++taken;
        if (valid)
            Dispatch(r, tag);
    }
    return taken;
}
