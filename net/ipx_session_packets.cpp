// The IPX provider's session packets: a player added ("GNSA") or gone
// ("GNSD") reaches every other player, who acknowledges it ("GNSK") and
// keeps the same rows; the sender waits for the acknowledgements, resends,
// and drops the players that stay silent.
#include <cstring>

#include "library/clock.h"
#include "net/debug_print.h"
#include "net/ipx_service_provider.h"
#include "platform/byte_order.h"

namespace {

// Returns the smaller of two spans in hundredths. The wait loops use it to sleep only until the
// nearer of the next resend and the overall deadline.
uint32_t sooner(uint32_t a, uint32_t b) { return a < b ? a : b; }

} // namespace

// The whole packet is zeroed first, so fields this method does not set go out as zero. Each call
// takes the next value of `counter`. The acknowledgement echoes that value back, so it tells this
// broadcast apart from earlier ones.
void IPXServiceProvider::FillControl(IpxControlPacket* packet, IpxTag tag, const IpxPlayerRow& row)
{
    *packet = IpxControlPacket{};
    std::memcpy(packet->header.tag, IPX_TAG_TEXT[tag], IPX_TAG_SIZE);
    packet->header.sender = local_id;
    packet->header.counter = counter++;
    std::memcpy(packet->key, session_key, IPX_KEY_SIZE);
    packet->row = row;
    // Both acknowledgement flags are the sender's own bookkeeping, so they are cleared in the copy
    // that goes on the wire.
    packet->row.acknowledged = 0;
    packet->row.leave_acknowledged = 0;
}

void IPXServiceProvider::ClearSequences(uint32_t id)
{
    // Ids at or past the sequence table have no slot and are ignored. Both directions are reset so
    // that a later player given this id starts counting from zero.
    if (id < IPX_SEQUENCE_TABLE) {
        send_sequences[id] = 0;
        receive_sequences[id] = 0;
    }
}

// Calls AddPlayer for each in-use row, marking the local player and the host. The host id is read
// from host_info or client_info, whichever matches the role.
void IPXServiceProvider::RebuildPlayerTable()
{
    const uint32_t host = role == IPX_ROLE_HOST ? host_info.host_id : client_info.host_id;
    uint32_t used = 0;
    for (uint32_t i = 0; i < player_row_count; ++i) {
        const IpxPlayerRow& row = player_rows[i];
        if (!ipx_row_in_use(row))
            continue;
        ++used;
        AddPlayer(row.id, row.name, row.id == local_id, row.id == host);
    }
    // The stored count is the number of in-use rows. For example, with rows 0, 1 and 3 in use it
    // is 3.
    if (role == IPX_ROLE_HOST)
        host_info.player_count = static_cast<uint16_t>(used);
    else
        client_info.player_count = static_cast<uint16_t>(used);
}

// Turns a session or data packet into the messages PutMessage queues for the game, tagged with the
// header's sender. It updates the rows to match, then rebuilds the player table if any row
// changed.
void IPXServiceProvider::ConvertSessionPacket(const uint8_t* packet, uint32_t length)
{
    const IpxTag tag = ipx_packet_tag(packet, length);
    // A packet shorter than its tag needs is ignored without a warning.
    if (length < ipx_least_size(tag))
        return;
    IpxPacketHeader header;
    std::memcpy(&header, packet, sizeof header);
    uint8_t message[IPX_MAX_MESSAGE];
    bool rows_changed = false;
    if (tag == TAG_GNSA || tag == TAG_GNSD) {
        IpxControlPacket c;
        std::memcpy(&c, packet, sizeof c);
        // Row gives null for an id outside the rows taken; such a packet is dropped before
        // anything is queued.
        IpxPlayerRow* row = Row(c.row.id);
        if (!row) {
            NetDebugPrint("  WARNING network: IPXServiceProvider session packet for player %u outside the rows\n",
                          c.row.id);
            return;
        }
        // The name is terminated in the local copy before it is encoded into the message and
        // stored in the row.
        c.row.name[NET_NAME_SIZE - 1] = '\0';
        if (tag == TAG_GNSA) {
            EncodeAddPlayerMessage(message, c.row.id, c.row.name);
            PutMessage(message, AddPlayerMessageSize(c.row.name), header.sender);
            *row = c.row;
            row->acknowledged = 0;
            row->leave_acknowledged = 0;
        } else {
            EncodeDeletePlayerMessage(message, c.row.id);
            PutMessage(message, DeletePlayerMessageSize(), header.sender);
            *row = IpxPlayerRow{};
        }
        // Both an add and a delete rewrite a row, so the table is always rebuilt for these tags.
        rows_changed = true;
    } else if (tag == TAG_GNDG || tag == TAG_GNDN) {
        const uint8_t* carried = packet + sizeof(IpxPacketHeader);
        uint32_t payload = 0;
        uint32_t type = 0;
        DecodeMessageStub(carried, &payload, &type, nullptr);
        // The payload counts only the bytes after the message stub. For example, a payload of 20
        // gives a whole of 20 plus MESSAGE_STUB_SIZE.
        const uint32_t whole = payload + MESSAGE_STUB_SIZE;
        // The message's own header must fit what a data packet carries and
        // what arrived.
        if (whole > IPX_MAX_MESSAGE || whole > length - sizeof(IpxPacketHeader)) {
            NetDebugPrint("  WARNING network: IPXServiceProvider data packet claims %u bytes, dropped\n", whole);
            return;
        }
        uint32_t id = 0;
        // A delete inside a data packet is handled like "GNSD": a delete message is queued and the
        // named row is cleared. A delete that fails to decode falls through and is queued
        // unchanged.
        if (type == DELETE_PLAYER_MSG && DecodeDeletePlayerMessage(carried, whole, &id) == 0) {
            EncodeDeletePlayerMessage(message, id);
            PutMessage(message, DeletePlayerMessageSize(), header.sender);
            if (IpxPlayerRow* row = Row(id)) {
                *row = IpxPlayerRow{};
                rows_changed = true;
            }
        } else {
            // Any other message is queued as it arrived, with the sender's id.
            PutMessage(carried, whole, header.sender);
        }
    }
    if (rows_changed)
        RebuildPlayerTable();
}

uint32_t IPXServiceProvider::HostId() const
{
    // Scans the game's player table, not the session rows. It returns the first entry flagged as
    // host, or NO_HOST when none is flagged.
    for (uint32_t i = 0; i < player_count; ++i)
        if (players[i].host)
            return players[i].id;
    return NO_HOST;
}

// Accepts a packet only when its claimed sender holds an in-use row whose stored address matches
// the source byte for byte. Adds must also come from the host and name an id in range. Deleting
// the host is allowed only from the host.
bool IPXServiceProvider::Admits(const uint8_t* packet, uint32_t length, const IpxAddress& source)
{
    // The packet check has made sure of the length its tag needs.
    const IpxTag tag = ipx_packet_tag(packet, length);
    IpxPacketHeader header;
    std::memcpy(&header, packet, sizeof header);
    const uint32_t host = HostId();
    // What the packet asks: an add or a delete of a player, or nothing of the kind.
    bool adds = false;
    bool deletes = false;
    uint32_t named = 0;
    if (tag == TAG_GNSA || tag == TAG_GNSD) {
        IpxControlPacket c;
        std::memcpy(&c, packet, sizeof c);
        adds = tag == TAG_GNSA;
        deletes = !adds;
        named = c.row.id;
        // A leave of a player already gone changes nothing: its repeat
        // (the acknowledgement was lost) is acknowledged again.
        const IpxPlayerRow* row = Row(named);
        // This early return comes before the sender checks further down.
        if (deletes && (!row || !ipx_row_in_use(*row)))
            return true;
    } else {
        const uint8_t* carried = packet + sizeof(IpxPacketHeader);
        // The bytes after the header are the bound for decoding the carried message.
        const uint32_t room = length - static_cast<uint32_t>(sizeof(IpxPacketHeader));
        uint32_t type = 0;
        DecodeMessageStub(carried, nullptr, &type, nullptr);
        // Each flag is set only when the type matches and decoding succeeds. Anything else is
        // judged by the sender check alone.
        adds = type == ADD_PLAYER_MSG && DecodeAddPlayerMessage(carried, room, &named, nullptr) == 0;
        deletes = type == DELETE_PLAYER_MSG && DecodeDeletePlayerMessage(carried, room, &named) == 0;
    }
    const IpxPlayerRow* row = Row(header.sender);
    const char* why = nullptr;
    // The checks run in order and the first failure gives the reason. For example, with host 0, a
    // "GNSA" from player 2 is refused as an add not from the host.
    if (!row || header.sender >= SessionMaxPlayers() || !ipx_row_in_use(*row) ||
        std::memcmp(&row->address, &source, sizeof source) != 0)
        why = "not from the player it names";
    else if (adds && header.sender != host)
        why = "an add not from the host";
    else if (adds && named >= SessionMaxPlayers())
        why = "an add of an id out of range";
    else if (deletes && named == host && header.sender != host)
        why = "a delete of the host not from the host";
    if (!why)
        return true;
    // The counter is raised before printing, so the log shows the running total including this
    // refusal.
    ++refused_packets;
    NetDebugPrint("  WARNING network: IPXServiceProvider refused \"%.4s\" %u claiming player %u: %s\n",
                  IPX_TAG_TEXT[tag], refused_packets, header.sender, why);
    return false;
}

// The steps run in this order: admit, check the row, send a "GNSK", clear sequences for a leave,
// then apply the packet. If there is no local row, the acknowledgement's row stays zeroed.
void IPXServiceProvider::AcknowledgeControlPacket(const IpxControlPacket& packet, const IpxAddress& source)
{
    const IpxTag tag = ipx_packet_tag(reinterpret_cast<const uint8_t*>(&packet), IPX_CONTROL_SIZE);
    // A packet refused is neither acknowledged nor applied.
    if (!Admits(reinterpret_cast<const uint8_t*>(&packet), IPX_CONTROL_SIZE, source))
        return;
    if (!Row(packet.row.id)) {
        NetDebugPrint("  WARNING network: IPXServiceProvider session packet for player %u outside the rows\n",
                      packet.row.id);
        return;
    }
    IpxControlPacket ack{};
    std::memcpy(ack.header.tag, IPX_TAG_TEXT[TAG_GNSK], IPX_TAG_SIZE);
    ack.header.sender = local_id;
    // The acknowledgement echoes the sender's counter, which ControlPass matches against the value
    // it awaits.
    ack.header.counter = packet.header.counter;
    std::memcpy(ack.key, session_key, IPX_KEY_SIZE);
    if (const IpxPlayerRow* own = Row(local_id)) {
        ack.row = *own;
        ack.row.acknowledged = 0;
        ack.row.leave_acknowledged = 0;
    }
    SendTo(source, &ack, IPX_CONTROL_SIZE);
    if (tag == TAG_GNSD)
        ClearSequences(packet.row.id);
    ConvertSessionPacket(reinterpret_cast<const uint8_t*>(&packet), IPX_CONTROL_SIZE);
}

// Lets the host keep answering while it is blocked in a wait loop. It returns true when the tag is
// one it handles. A client answers nothing.
bool IPXServiceProvider::AnswerWhileWaiting(const Received& r, IpxTag tag)
{
    if (role != IPX_ROLE_HOST)
        return false;
    switch (tag) {
    case TAG_GNQH:
        // A host query is reported handled even when new players are not allowed and no reply is
        // sent.
        if (new_players_allowed) {
            IpxHostInfo info = host_info;
            std::memcpy(info.header.tag, IPX_TAG_TEXT[TAG_GNHI], IPX_TAG_SIZE);
            info.header.sender = local_id;
            SendTo(r.source, &info, IPX_HOST_INFO_SIZE);
        }
        return true;
    case TAG_GNCJ: {
        IpxJoinRequest request;
        std::memcpy(&request, r.bytes, sizeof request);
        // SendNewPlayer only repeats the answer for a node that already has a row. No new player
        // is admitted during a wait.
        SendNewPlayer(request, r.source);
        return true;
    }
    case TAG_GNQP: {
        IpxClientInfo query;
        std::memcpy(&query, r.bytes, sizeof query);
        SendHostPlayers(query, r.source);
        return true;
    }
    default:
        return false;
    }
}

// Makes one pass over the received packets and returns how many TakeChecked took. Session packets
// from others are acknowledged and applied even mid-wait. An acknowledgement sets a flag only when
// its counter equals `awaited`. `leave` chooses which flag is set.
int IPXServiceProvider::ControlPass(uint8_t awaited, bool leave)
{
    return TakeChecked([&](const Received& r, IpxTag tag) {
        IpxControlPacket c;
        if (tag == TAG_GNSA || tag == TAG_GNSD) {
            std::memcpy(&c, r.bytes, sizeof c);
            AcknowledgeControlPacket(c, r.source);
        } else if (tag == TAG_GNSK) {
            std::memcpy(&c, r.bytes, sizeof c);
            // The row is looked up by the id in the acknowledgement's row, which is the
            // acknowledger's own row as AcknowledgeControlPacket fills it.
            IpxPlayerRow* row = Row(c.row.id);
            if (row && c.header.counter == awaited)
                (leave ? row->leave_acknowledged : row->acknowledged) = 1;
        } else {
            AnswerWhileWaiting(r, tag);
        }
    });
}

// Sends to each in-use row except the local one and waits for all to acknowledge. It resends to
// the silent ones every IPX_CONTROL_RESEND. Past IPX_CONTROL_WAIT, BroadcastLeave drops whoever is
// still silent. It returns 0 on every path.
int IPXServiceProvider::BroadcastControlPacket(const IpxControlPacket& packet)
{
    if (!started || role == IPX_ROLE_NONE || SessionMaxPlayers() <= 1)
        return 0;
    // The local row is skipped by index, so this relies on each row's index equalling its id, as
    // Start and HandleJoinRequest set it.
    const auto others = [this](auto&& each) {
        for (uint32_t i = 0; i < player_row_count; ++i)
            if (ipx_row_in_use(player_rows[i]) && i != local_id)
                each(player_rows[i]);
    };
    // The flags are cleared on every row before sending. BroadcastLeave later reads them to tell
    // who answered.
    for (uint32_t i = 0; i < player_row_count; ++i)
        player_rows[i].acknowledged = 0;
    others([&](IpxPlayerRow& row) { driver.SendPacket(game_socket, row.address, &packet, IPX_CONTROL_SIZE); });
    FlushTimer(true);
    const uint32_t began = GaTimerHundredths();
    uint32_t last_send = began;
    for (;;) {
        bool pending = false;
        others([&](IpxPlayerRow& row) { pending = pending || !row.acknowledged; });
        if (!pending)
            return 0;
        // The comparison is strict. The wait below targets IPX_CONTROL_WAIT + 1 so that it wakes
        // once the test can be true.
        if (Since(began) > IPX_CONTROL_WAIT) {
            BroadcastLeave();
            return 0;
        }
        if (Since(last_send) >= IPX_CONTROL_RESEND) {
            others([&](IpxPlayerRow& row) {
                if (!row.acknowledged)
                    driver.SendPacket(game_socket, row.address, &packet, IPX_CONTROL_SIZE);
            });
            FlushTimer(true);
            last_send = GaTimerHundredths();
        }
        const int taken = ControlPass(packet.header.counter, false);
        // It sleeps only when a pass took nothing, and only until the nearer of the next resend
        // and the deadline.
        if (taken == 0)
            WaitHundredths(sooner(LeftUntil(last_send, IPX_CONTROL_RESEND), LeftUntil(began, IPX_CONTROL_WAIT + 1)));
    }
}

void IPXServiceProvider::BroadcastLeave()
{
    // A row is silent when it is in use, is not the local player, and did not acknowledge the last
    // broadcast.
    const auto silent = [this](const IpxPlayerRow& row) {
        return ipx_row_in_use(row) && row.id != local_id && !row.acknowledged;
    };
    for (;;) {
        IpxPlayerRow* dropped = nullptr;
        // Each round drops the first silent row. The outer loop repeats until no silent row is
        // left.
        for (uint32_t i = 0; i < player_row_count && !dropped; ++i)
            if (silent(player_rows[i]))
                dropped = &player_rows[i];
        if (!dropped)
            return;
        IpxControlPacket leave;
        FillControl(&leave, TAG_GNSD, *dropped);
        ClearSequences(dropped->id);
        // Those who acknowledged the broadcast are told.
        bool told[IPX_MAX_SESSION_PLAYERS] = {};
        // Only told rows are waited on and resent to. Silent players are never sent a leave.
        uint32_t acknowledged = 0;
        for (uint32_t i = 0; i < player_row_count && i < IPX_MAX_SESSION_PLAYERS; ++i) {
            IpxPlayerRow& row = player_rows[i];
            if (!ipx_row_in_use(row) || i == local_id || !row.acknowledged)
                continue;
            // The leave flag is reset before sending, so only an acknowledgement of this leave
            // counts.
            row.leave_acknowledged = 0;
            told[i] = true;
            ++acknowledged;
            driver.SendPacket(game_socket, row.address, &leave, IPX_CONTROL_SIZE);
        }
        FlushTimer(true);
        // One is added for the local player. For example, with three others of whom one is silent,
        // two are told and the count becomes 3.
        if (role == IPX_ROLE_HOST)
            host_info.player_count = static_cast<uint16_t>(1 + acknowledged);
        else
            client_info.player_count = static_cast<uint16_t>(1 + acknowledged);
        // When no one is left to tell, every silent row is cleared at once instead of one per
        // round.
        if (acknowledged == 0) {
            for (uint32_t i = 0; i < player_row_count; ++i)
                if (silent(player_rows[i]))
                    player_rows[i] = IpxPlayerRow{};
            return;
        }
        const uint32_t began = GaTimerHundredths();
        uint32_t last_send = began;
        bool timed_out = false;
        for (;;) {
            bool pending = false;
            for (uint32_t i = 0; i < player_row_count && i < IPX_MAX_SESSION_PLAYERS; ++i)
                pending = pending || (told[i] && ipx_row_in_use(player_rows[i]) && !player_rows[i].leave_acknowledged);
            if (!pending)
                break;
            if (Since(began) > IPX_LEAVE_WAIT) {
                timed_out = true;
                break;
            }
            if (Since(last_send) >= IPX_LEAVE_RESEND) {
                for (uint32_t i = 0; i < player_row_count && i < IPX_MAX_SESSION_PLAYERS; ++i)
                    if (told[i] && ipx_row_in_use(player_rows[i]) && !player_rows[i].leave_acknowledged)
                        driver.SendPacket(game_socket, player_rows[i].address, &leave, IPX_CONTROL_SIZE);
                FlushTimer(true);
                last_send = GaTimerHundredths();
            }
            // Passing true makes acknowledgements set `leave_acknowledged` instead of
            // `acknowledged`.
            const int taken = ControlPass(leave.header.counter, true);
            if (taken == 0)
                WaitHundredths(sooner(LeftUntil(last_send, IPX_LEAVE_RESEND), LeftUntil(began, IPX_LEAVE_WAIT + 1)));
        }
        *dropped = IpxPlayerRow{};
        // On a timeout, each told player that did not acknowledge the leave gets `acknowledged`
        // set to 0. That makes it silent, so the next round drops it in turn.
        if (timed_out)
            for (uint32_t i = 0; i < player_row_count && i < IPX_MAX_SESSION_PLAYERS; ++i)
                if (told[i])
                    player_rows[i].acknowledged = player_rows[i].leave_acknowledged;
    }
}
