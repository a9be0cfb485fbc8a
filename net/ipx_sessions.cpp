// The IPX provider's sessions: hosting and leaving, finding sessions,
// listing the players of a session not joined, joining, and the host's
// side of joins and player queries.
#include <cstring>

#include "library/clock.h"
#include "net/debug_print.h"
#include "net/ipx_service_provider.h"
#include "platform/byte_order.h"
#include "platform/transports.h"

namespace {

void set_tag(IpxPacketHeader& header, IpxTag tag) { std::memcpy(header.tag, IPX_TAG_TEXT[tag], IPX_TAG_SIZE); }

// Compares only the 6-byte node, not the network or the socket.
bool same_node(const IpxAddress& a, const IpxAddress& b) { return std::memcmp(a.node, b.node, 6) == 0; }

// Compares the whole structure byte for byte, network, node and socket together.
bool same_address(const IpxAddress& a, const IpxAddress& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A name from a packet, which need not be terminated inside its field.
void copy_field_name(char* to, const char* field)
{
    // The length is capped at NET_NAME_SIZE - 1 so that the terminator fits. A field with no NUL
    // keeps its first NET_NAME_SIZE - 1 bytes.
    const size_t n = strnlen(field, NET_NAME_SIZE - 1);
    std::memcpy(to, field, n);
    to[n] = '\0';
}

} // namespace

// Hosting.

int IPXServiceProvider::Start(const char* name, const char* player_name, uint32_t max_players, void*)
{
    if (!initialised) {
        NetDebugPrint("  WARNING network: IPXServiceProvider::Start() not initialised\n");
        return -1;
    }
    // A session already running is stopped before the new one is set up.
    if (started)
        Stop();
    // The size is checked before any rows are taken, so a refusal leaves nothing to free.
    if (max_players > IPX_MAX_SESSION_PLAYERS)
        return -1;
    if (TakePlayerRows(max_players) != 0)
        return -1;
    // sizeof counts the prefix's terminator. The formatted key is therefore written at the
    // terminator's place, right after the prefix text.
    std::memcpy(advertised_name, IPX_NAME_PREFIX, sizeof IPX_NAME_PREFIX);
    FormatAddress(session_key, advertised_name + sizeof IPX_NAME_PREFIX - 1);
    NetDebugPrint("%s\n", advertised_name);
    // If advertising fails, the rows just taken are freed and the provider stays unstarted.
    if (driver.AdvertiseService(IPX_SERVICE_TYPE, advertised_name, game_socket) != 0) {
        FreePlayerRows();
        NetDebugPrint(" COULD NOT ADVERTISE SERVICE\n");
        return -1;
    }
    host_info = IpxHostInfo{};
    std::memcpy(host_info.key, session_key, IPX_KEY_SIZE);
    host_info.player_count = 1;
    host_info.max_players = static_cast<uint16_t>(max_players);
    CopyName(host_info.session_name, name ? name : "", NET_NAME_SIZE);
    CopyName(session_name, host_info.session_name, NET_NAME_SIZE);
    // The host always has id 0 and row 0, so a joiner's id is always at least 1.
    local_id = 0;
    std::memset(send_sequences, 0, sizeof send_sequences);
    std::memset(receive_sequences, 0, sizeof receive_sequences);
    counter = 0;
    role = IPX_ROLE_HOST;

    IpxPlayerRow& own = player_rows[0];
    own.id = 0;
    CopyName(own.name, player_name ? player_name : "", NET_NAME_SIZE);
    own.address = game_socket;
    ClearPlayers();
    AddPlayer(0, own.name, 1, 1);
    started = 1;
    new_players_allowed = 1;
    return 0;
}

int IPXServiceProvider::Stop()
{
    // Nothing is done unless a session is running, and it still returns 0.
    if (!initialised || !started)
        return 0;
    // Packets in flight are let arrive; they wait in the transport.
    const uint32_t begin = GaTimerMilliseconds();
    // The loop waits until IPX_STOP_PAUSE_MS has passed since `begin`, asking only for the time
    // left. Unsigned subtraction keeps the elapsed time right across a clock wrap.
    for (uint32_t waited = 0; waited < IPX_STOP_PAUSE_MS; waited = GaTimerMilliseconds() - begin)
        platform::wait_for_traffic(IPX_STOP_PAUSE_MS - waited);
    // This is cleared before the leave broadcast, so the host stops answering host queries while
    // it waits for acknowledgements.
    new_players_allowed = 0;
    IpxPlayerRow* own = Row(local_id);
    // The leave goes out only when others are present. The broadcast waits for their
    // acknowledgements before the rows are freed.
    if (SessionPlayerCount() > 1 && own) {
        IpxControlPacket leave;
        FillControl(&leave, TAG_GNSD, *own);
        BroadcastControlPacket(leave);
    }
    FreePlayerRows();
    role = IPX_ROLE_NONE;
    counter = 0;
    std::memset(send_sequences, 0, sizeof send_sequences);
    std::memset(receive_sequences, 0, sizeof receive_sequences);
    started = 0;
    ClearReceiveSlots();
    return 0;
}

// Discovery.

int IPXServiceProvider::EnumerateSessions(SessionCallback callback, uint32_t user)
{
    if (!initialised)
        return -1;
    // While a session runs, only that session is reported and no query goes out.
    if (started) {
        running_session = SessionEntry{};
        running_session.in_use = 1;
        if (role == IPX_ROLE_HOST) {
            running_session.id = host_info.session_id;
            copy_field_name(running_session.name, host_info.session_name);
        } else {
            running_session.id = client_info.session_index;
            copy_field_name(running_session.name, client_info.session_name);
        }
        if (callback)
            callback(&running_session, user);
        return 0;
    }
    ClearSessions();
    driver.BroadcastSapQuery(SAP_GENERAL_QUERY, IPX_SERVICE_TYPE, game_socket);
    Received r;
    // Each receive block is read once. Only packets that have already arrived are seen, and this
    // call does not wait for answers.
    for (uint32_t i = 0; i < IPX_GAME_RECEIVE_BLOCKS; ++i) {
        if (!Take(i, &r))
            continue;
        // A SAP general response is recognised by its big-endian type field. Its fixed offsets
        // give the service name and the advertised address.
        if (r.length >= SAP_RESPONSE_SIZE && read_be16(r.bytes) == SAP_GENERAL_RESPONSE) {
            char name[SAP_NAME_SIZE];
            std::memcpy(name, r.bytes + SAP_NAME_OFFSET, SAP_NAME_SIZE);
            name[SAP_NAME_SIZE - 1] = '\0';
            IpxAddress advertised{};
            std::memcpy(advertised.socket, r.bytes + SAP_SOCKET_OFFSET, 2);
            std::memcpy(advertised.network, r.bytes + SAP_NETWORK_OFFSET, 4);
            std::memcpy(advertised.node, r.bytes + SAP_NODE_OFFSET, 6);
            // The advertised address is taken only from the machine it
            // names: anyone else could point the query at a third party.
            const bool from_it =
                std::memcmp(advertised.network, r.source.network, 4) == 0 && same_node(advertised, r.source);
            // A name that ParseSessionName rejects is skipped before the address is looked at.
            if (ParseSessionName(name) != 0)
                continue;
            if (!from_it) {
                NetDebugPrint("  WARNING network: IPXServiceProvider::EnumerateSessions() advertised address is "
                              "not its sender's\n");
                continue;
            }
            IpxClientInfo query{};
            set_tag(query.header, TAG_GNQH);
            std::memcpy(query.key, session_key, IPX_KEY_SIZE);
            // The "GNQH" goes to the advertised address. The host's "GNHI" answer is handled by
            // the branch below when it is read.
            driver.SendPacket(game_socket, advertised, &query, IPX_QUERY_HOST_SIZE);
        } else if (ValidatePacket(r.bytes, r.length, session_key) && ipx_packet_tag(r.bytes, r.length) == TAG_GNHI) {
            IpxHostInfo info;
            std::memcpy(&info, r.bytes, sizeof info);
            UpdateSessionList(info, r.source);
        }
    }
    FlushTimer(true);
    const uint32_t now = GaTimerHundredths();
    for (IpxSessionRow& row : session_list)
        // Signed: a row seen at clock 0 holds 1.
        if (row.time_seen != 0 && static_cast<int32_t>(now - row.time_seen) > static_cast<int32_t>(IPX_SESSION_EXPIRY))
            row = IpxSessionRow{};
    for (uint32_t i = 0; i < IPX_SESSION_ROWS; ++i) {
        if (session_list[i].time_seen == 0)
            continue;
        // The session id handed out is the row's index, which EnumeratePlayers and Join use to
        // find the row again.
        SessionEntry* entry = FindOrAddSession(i, session_list[i].session_name);
        if (entry && callback)
            callback(entry, user);
    }
    return 0;
}

void IPXServiceProvider::UpdateSessionList(const IpxHostInfo& info, const IpxAddress& source)
{
    IpxSessionRow* row = nullptr;
    // Rows are keyed by the host's node. A host seen again refreshes its row, otherwise the first
    // free row is taken.
    for (IpxSessionRow& r : session_list)
        if (r.time_seen != 0 && same_node(r.host, source)) {
            row = &r;
            break;
        }
    for (uint32_t i = 0; !row && i < IPX_SESSION_ROWS; ++i)
        if (session_list[i].time_seen == 0)
            row = &session_list[i];
    // When every row is in use, the answer from a new host is dropped.
    if (!row)
        return;
    row->host = source;
    copy_field_name(row->session_name, info.session_name);
    // 0 marks a free row.
    const uint32_t now = GaTimerHundredths();
    row->time_seen = now ? now : 1;
}

// Player pages, for a seeker and for a joiner.

template <typename Reset, typename EachRow>
int IPXServiceProvider::FetchPlayerPages(const IpxAddress& host, IpxClientInfo& query, uint32_t patience, bool seeking,
                                         Reset reset, EachRow each_row, uint32_t* total_out, uint32_t* largest_out)
{
    // Pages are asked for from index 0. `progress` marks the last accepted page, and `patience`
    // bounds the time between pages, not the whole fetch.
    query.page_index = 0;
    SendTo(host, &query, IPX_QUERY_PLAYERS_SIZE);
    uint32_t last_query = GaTimerHundredths();
    uint32_t progress = last_query;
    bool known = false;
    uint32_t total = 0;
    uint32_t largest = 0;
    uint32_t received = 0;
    for (;;) {
        if (Since(progress) > patience)
            return -1;
        // The current page request is resent after IPX_REQUEST_RESEND without progress.
        if (Since(last_query) > IPX_REQUEST_RESEND) {
            SendTo(host, &query, IPX_QUERY_PLAYERS_SIZE);
            last_query = GaTimerHundredths();
        }
        bool finished = false;
        int result = 0;
        const int taken = TakeChecked([&](const Received& r, IpxTag tag) {
            if (finished)
                return;
            if (seeking && tag == TAG_GNHI) {
                IpxHostInfo info;
                std::memcpy(&info, r.bytes, sizeof info);
                UpdateSessionList(info, r.source);
                return;
            }
            // A seeker takes the pages of the session's host only; a joiner
            // those of any source.
            if (tag != TAG_GNHP || (seeking && !same_node(r.source, host)))
                return;
            IpxHostPlayersPacket page;
            std::memcpy(&page, r.bytes, sizeof page);
            progress = GaTimerHundredths();
            // On the first page, or when the player count changes, `reset` is called and the fetch
            // restarts from page 0. This keeps the pages from mixing two different versions of the
            // player list.
            if (!known || page.info.player_count != total) {
                known = true;
                total = page.info.player_count;
                largest = page.info.max_players;
                reset(total);
                query.page_index = 0;
                received = 0;
                SendTo(host, &query, IPX_QUERY_PLAYERS_SIZE);
                last_query = GaTimerHundredths();
            }
            // A page with another index is ignored, though it still counts as progress.
            if (page.info.page_index != query.page_index)
                return;
            for (const IpxPlayerRow& p : page.rows) {
                if (!ipx_row_in_use(p))
                    continue;
                ++received;
                each_row(page.info, p);
            }
            // Only in-use rows are counted. For example, with pages of 4 rows and 5 players, page
            // 0 adds 4 and page 1 adds 1, which finishes the fetch. The out values are written
            // only on success.
            if (received >= total) {
                *total_out = total;
                *largest_out = largest;
                finished = true;
                return;
            }
            // A page index reaching IPX_PAGE_ROWS times the announced maximum ends the fetch with
            // -1.
            if (++query.page_index >= IPX_PAGE_ROWS * largest) {
                finished = true;
                result = -1;
                return;
            }
            SendTo(host, &query, IPX_QUERY_PLAYERS_SIZE);
            last_query = GaTimerHundredths();
        });
        if (finished)
            return result;
        if (taken == 0)
            WaitHundredths(LeftUntil(last_query, IPX_REQUEST_RESEND + 1));
    }
}

// Players of a session not joined.

int IPXServiceProvider::EnumeratePlayers(SessionEntry* session, PlayerCallback callback, uint32_t user)
{
    if (started)
        return EnumeratePlayersForSessionRunning(callback, user);
    // While a session runs, the running session's players are reported instead.
    if (!initialised || !session || session->id >= IPX_SESSION_ROWS)
        return -1;
    IpxSessionRow& row = session_list[session->id];
    // An expired row reports no players and still returns 0.
    if (row.time_seen == 0)
        return 0;
    const IpxAddress host = row.host;

    IpxClientInfo query{};
    set_tag(query.header, TAG_GNQP);
    std::memcpy(query.key, session_key, IPX_KEY_SIZE);
    uint32_t total = 0;
    uint32_t largest = 0;
    // The reset does nothing because no rows are kept. Each row is passed straight to the
    // callback, marked host when its id matches the page's host id.
    const int result = FetchPlayerPages(
        host, query, IPX_PAGE_PROGRESS_WAIT, true, [](uint32_t) {},
        [&](const IpxHostInfo& info, const IpxPlayerRow& p) {
            PlayerEntry entry{};
            entry.id = p.id;
            entry.host = p.id == info.host_id;
            copy_field_name(entry.name, p.name);
            if (callback)
                callback(&entry, user);
        },
        &total, &largest);
    // A failed fetch clears the session row, so the session drops out of the list.
    if (result != 0)
        row = IpxSessionRow{};
    return result;
}

// Joining.

int IPXServiceProvider::Join(SessionEntry* session, const char* player_name, void*)
{
    if (!initialised || started || !session || session->id >= IPX_SESSION_ROWS)
        return -1;
    const uint32_t index = session->id;
    if (session_list[index].time_seen == 0)
        return -1;
    const IpxAddress host = session_list[index].host;
    char joined_name[NET_NAME_SIZE];
    copy_field_name(joined_name, session_list[index].session_name);

    IpxClientInfo query{};
    set_tag(query.header, TAG_GNQH);
    std::memcpy(query.key, session_key, IPX_KEY_SIZE);
    // The host's current info is fetched first. It is needed both to refuse a full session and to
    // size the rows.
    SendTo(host, &query, IPX_QUERY_HOST_SIZE);
    IpxHostInfo info{};
    bool answered = false;
    const uint32_t asked = GaTimerHundredths();
    // Every other packet that comes meanwhile is dropped.
    while (!answered && Since(asked) <= IPX_HOST_INFO_WAIT) {
        const int taken = TakeChecked([&](const Received& r, IpxTag tag) {
            if (!answered && tag == TAG_GNHI) {
                std::memcpy(&info, r.bytes, sizeof info);
                answered = true;
            }
        });
        if (!answered && taken == 0)
            WaitHundredths(LeftUntil(asked, IPX_HOST_INFO_WAIT + 1));
    }
    if (!answered)
        return -1;
    // A session counts as full when its player count has reached its maximum.
    if (info.player_count >= info.max_players) {
        NetDebugPrint("  WARNING network: IPXServiceProvider::Join() the session is full\n");
        return -1;
    }
    if (TakePlayerRows(info.max_players) != 0)
        return -1;

    IpxJoinRequest request{};
    set_tag(request.header, TAG_GNCJ);
    std::memcpy(request.key, session_key, IPX_KEY_SIZE);
    CopyName(request.row.name, player_name ? player_name : "", NET_NAME_SIZE);
    request.row.address = game_socket;
    // The request carries this provider's own address. It is resent every IPX_REQUEST_RESEND until
    // a "GNNP" arrives or IPX_JOIN_WAIT passes, and then the rows are freed.
    SendTo(host, &request, IPX_JOIN_REQUEST_SIZE);
    uint32_t last_request = GaTimerHundredths();
    const uint32_t began = last_request;
    IpxNewPlayerPacket accepted{};
    bool joined = false;
    while (!joined) {
        if (Since(began) > IPX_JOIN_WAIT) {
            FreePlayerRows();
            return -1;
        }
        if (Since(last_request) > IPX_REQUEST_RESEND) {
            SendTo(host, &request, IPX_JOIN_REQUEST_SIZE);
            last_request = GaTimerHundredths();
        }
        const int taken = TakeChecked([&](const Received& r, IpxTag tag) {
            if (joined || tag != TAG_GNNP)
                return;
            IpxNewPlayerPacket p;
            std::memcpy(&p, r.bytes, sizeof p);
            // A "GNNP" is taken only when its row holds this provider's address, so an answer
            // meant for another joiner is ignored.
            if (!same_address(p.row.address, game_socket))
                return;
            // The ids index the rows taken and the sequence tables.
            if (!Row(p.row.id) || !Row(p.info.host_id) || p.row.id >= IPX_SEQUENCE_TABLE) {
                NetDebugPrint("  WARNING network: IPXServiceProvider::Join() player id %u outside the rows\n",
                              p.row.id);
                return;
            }
            accepted = p;
            joined = true;
        });
        if (!joined && taken == 0)
            WaitHundredths(LeftUntil(last_request, IPX_REQUEST_RESEND + 1));
    }

    // client_info is filled before QueryPlayers because QueryPlayers sends it as the query and
    // reads own_id from it.
    client_info = IpxClientInfo{};
    std::memcpy(client_info.session_name, joined_name, NET_NAME_SIZE);
    client_info.session_index = index;
    std::memcpy(client_info.key, session_key, IPX_KEY_SIZE);
    client_info.own_id = accepted.row.id;
    client_info.host_id = accepted.info.host_id;
    CopyName(session_name, joined_name, NET_NAME_SIZE);
    ClearPlayers();
    if (QueryPlayers(host) != 0) {
        FreePlayerRows();
        return -1;
    }
    // The role and ids are set only after the player list has arrived. A failed query leaves the
    // provider unstarted.
    role = IPX_ROLE_CLIENT;
    counter = 0;
    started = 1;
    std::memset(send_sequences, 0, sizeof send_sequences);
    std::memset(receive_sequences, 0, sizeof receive_sequences);
    local_id = client_info.own_id;
    return 0;
}

int IPXServiceProvider::QueryPlayers(const IpxAddress& host)
{
    // client_info itself is the query, so page_index advances in it. A joiner takes pages from any
    // source.
    set_tag(client_info.header, TAG_GNQP);
    uint32_t total = 0;
    uint32_t largest = 0;
    const int result = FetchPlayerPages(
        host, client_info, IPX_QUERY_PLAYERS_WAIT, false,
        [this](uint32_t announced) {
            // Only the rows taken after the "GNHI" are ours to clear.
            const uint32_t clear = announced < player_row_count ? announced : player_row_count;
            std::memset(player_rows, 0, clear * sizeof(IpxPlayerRow));
        },
        [this](const IpxHostInfo& info, const IpxPlayerRow& p) {
            // Each row is stored at its own id, with the name terminated and the flags cleared,
            // then added to the game's table.
            IpxPlayerRow* row = Row(p.id);
            if (!row) {
                NetDebugPrint("  WARNING network: IPXServiceProvider::QueryPlayers() player id %u outside the rows\n",
                              p.id);
                return;
            }
            *row = p;
            row->name[NET_NAME_SIZE - 1] = '\0';
            row->acknowledged = 0;
            row->leave_acknowledged = 0;
            AddPlayer(p.id, row->name, p.id == client_info.own_id, p.id == info.host_id);
        },
        &total, &largest);
    // The counts are stored only when the whole list arrived.
    if (result == 0) {
        client_info.player_count = static_cast<uint16_t>(total);
        client_info.max_players = static_cast<uint16_t>(largest);
    }
    return result;
}

// The host's side.

int IPXServiceProvider::SendNewPlayer(const IpxJoinRequest& request, const IpxAddress& source)
{
    // Answers a repeated join from a node that already has a row. Its socket is taken from the
    // request and its "GNNP" is sent again. It returns 1 when such a row was found and 0
    // otherwise.
    for (uint32_t i = 0; i < player_row_count; ++i) {
        IpxPlayerRow& row = player_rows[i];
        if (!ipx_row_in_use(row) || !same_node(row.address, request.row.address))
            continue;
        std::memcpy(row.address.socket, request.row.address.socket, 2);
        IpxNewPlayerPacket accepted{};
        accepted.info = host_info;
        set_tag(accepted.info.header, TAG_GNNP);
        accepted.info.header.sender = local_id;
        accepted.row = row;
        accepted.row.acknowledged = 0;
        accepted.row.leave_acknowledged = 0;
        SendTo(source, &accepted, IPX_NEW_PLAYER_SIZE);
        return 1;
    }
    return 0;
}

int IPXServiceProvider::HandleJoinRequest(const IpxJoinRequest& request, const IpxAddress& source)
{
    if (role != IPX_ROLE_HOST || !started)
        return 0;
    // The checks run in order: a full session is refused, a known node is answered again, and only
    // then must new players be allowed.
    if (host_info.player_count >= host_info.max_players)
        return 0;
    if (SendNewPlayer(request, source))
        return 0;
    if (!new_players_allowed)
        return 0;
    IpxPlayerRow* row = nullptr;
    // The first free row below the maximum, the rows taken and the sequence table is used, and its
    // index becomes the player's id.
    for (uint32_t i = 0; i < host_info.max_players && i < player_row_count && i < IPX_SEQUENCE_TABLE; ++i)
        if (!ipx_row_in_use(player_rows[i])) {
            row = &player_rows[i];
            row->id = i;
            break;
        }
    // A request without an address could never be answered or reached.
    if (!row || ipx_socket(request.row.address) == 0)
        return 0;
    row->address = request.row.address;
    copy_field_name(row->name, request.row.name);
    row->acknowledged = 0;
    row->leave_acknowledged = 0;
    // If AddPlayer fails, the row is cleared again, so the player count is left unchanged.
    if (AddPlayer(row->id, row->name, 0, 0) != 0) {
        NetDebugPrint("  WARNING network: IPXServiceProvider::Start() failure on AddPlayer()\n");
        *row = IpxPlayerRow{};
        return -1;
    }
    // The count is raised before the "GNNP" is built, so the joiner sees itself included.
    ++host_info.player_count;
    IpxNewPlayerPacket accepted{};
    accepted.info = host_info;
    set_tag(accepted.info.header, TAG_GNNP);
    accepted.info.header.sender = local_id;
    accepted.row = *row;
    SendTo(source, &accepted, IPX_NEW_PLAYER_SIZE);

    // The add is applied locally, which queues the add message and rebuilds the table. It is then
    // broadcast to every other in-use row, the new player's included.
    IpxControlPacket added;
    FillControl(&added, TAG_GNSA, *row);
    ConvertSessionPacket(reinterpret_cast<const uint8_t*>(&added), IPX_CONTROL_SIZE);
    BroadcastControlPacket(added);
    return 0;
}

void IPXServiceProvider::SendHostPlayers(const IpxClientInfo& query, const IpxAddress& source)
{
    if (role != IPX_ROLE_HOST)
        return;
    // Multiplying in 64 bits keeps a large page index from wrapping. A page starting at or past
    // the maximum gets no answer.
    const uint64_t skip = uint64_t{query.page_index} * IPX_PAGE_ROWS;
    if (skip >= host_info.max_players)
        return;
    IpxHostPlayersPacket page{};
    page.info = host_info;
    set_tag(page.info.header, TAG_GNHP);
    page.info.header.sender = local_id;
    page.info.page_index = query.page_index;
    uint64_t seen = 0;
    uint32_t placed = 0;
    for (uint32_t i = 0; i < player_row_count && placed < IPX_PAGE_ROWS; ++i) {
        if (!ipx_row_in_use(player_rows[i]))
            continue;
        // The first `skip` in-use rows are passed over. For example, with pages of 4 rows, page 1
        // starts at the fifth in-use row.
        if (seen++ < skip)
            continue;
        page.rows[placed] = player_rows[i];
        page.rows[placed].acknowledged = 0;
        page.rows[placed].leave_acknowledged = 0;
        ++placed;
    }
    // Slots past `placed` keep the zeroed values from `page{}`.
    SendTo(source, &page, IPX_HOST_PLAYERS_SIZE);
}
