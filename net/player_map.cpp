/*
 * Keeps the player map, one slot per provider player id, and mirrors it into the caller's
 * NetPlayerInfo rows. GetCurrentPlayers' enumeration and the add callback both place players
 * through AddToPlayerMap, which also notes the host and the local player. The delete and host
 * callbacks change rows and host_id directly. A map arriving in a system message replaces the
 * whole map, but only while waiting_for_map is set. A one-byte message of that kind is answered
 * with this machine's map.
 */
#include "net/player_map.h"

#include <cstring>

#include "net/debug_print.h"
#include "net/network.h"
#include "net/service_provider.h"

namespace {

void GetCurrentPlayersCallback(PlayerEntry* entry, uint32_t) { AddToPlayerMap(entry); }

void copy_name(char* destination, const char* source)
{
    ServiceProvider::CopyName(destination, source, NET_NAME_SIZE);
}

} // namespace

int GetCurrentPlayers()
{
    NetworkState& n = network_state();
    // Starts at the out-of-range value max_players, and only an entry marked local lowers it
    // through AddToPlayerMap. If it is still max_players afterwards, the local player got no slot.
    n.local_index = n.max_players;
    if (!n.provider || n.provider->EnumeratePlayers(nullptr, GetCurrentPlayersCallback, 0) != 0) {
        NetDebugPrint("  WARNING network: GetCurrentPlayers() failure on ServiceProvider::Enumerate()\n");
        return -1;
    }
    if (n.local_index >= n.max_players) {
        NetDebugPrint("  WARNING network: GetCurrentPlayers() localPlayerIndex not updated\n");
        return -1;
    }
    return 0;
}

int AddToPlayerMap(const PlayerEntry* entry)
{
    if (!entry)
        return -1;
    NetworkState& n = network_state();
    const uint32_t id = entry->id;
    // The first pass finds a row already holding the id, so a player seen both by enumeration and
    // by an add callback keeps one row. Only when no row holds it does the second pass take the
    // first inactive row.
    uint32_t slot = n.max_players;
    for (uint32_t i = 0; i < n.max_players && slot == n.max_players; ++i)
        if (n.player_map[i].active && n.player_map[i].id == id)
            slot = i;
    if (slot == n.max_players) {
        for (uint32_t i = 0; i < n.max_players && slot == n.max_players; ++i)
            if (!n.player_map[i].active)
                slot = i;
        if (slot == n.max_players)
            return -1;
        PlayerMapEntry& row = n.player_map[slot];
        row.id = id;
        row.active = 1;
        // A new occupant starts with no record taken, so a flag left by the slot's previous player
        // cannot mark this one's record.
        n.record_taken[slot] = 0;
        copy_name(row.name, entry->name);
        if (n.player_info) {
            copy_name(n.player_info[slot].name, entry->name);
            n.player_info[slot].active = 1;
        }
    }
    // This applies to an existing row too, so a repeated entry can still mark the host or the
    // local player.
    if (entry->host)
        n.host_id = id;
    if (entry->local) {
        n.local_id = id;
        n.local_index = slot;
    }
    return 0;
}

int CopyPlayerMapToPlayerInfo()
{
    NetworkState& n = network_state();
    if (!n.player_info)
        return 0;
    for (uint32_t i = 0; i < n.max_players; ++i) {
        if (n.player_map[i].active) {
            copy_name(n.player_info[i].name, n.player_map[i].name);
            n.player_info[i].active = 1;
        } else {
            n.player_info[i].active = 0;
        }
    }
    return 0;
}

int PlayerIdToIndex(uint32_t* id)
{
    NetworkState& n = network_state();
    for (uint32_t i = 0; i < n.max_players; ++i)
        if (n.player_map[i].active && n.player_map[i].id == *id) {
            *id = i;
            return 1;
        }
    return 0;
}

void AddMsgCallback(uint32_t id, const char* name, uint32_t)
{
    // The entry is value-initialized, so host and local stay zero: a player announced by this
    // callback never becomes host or local here.
    PlayerEntry entry{};
    entry.id = id;
    copy_name(entry.name, name);
    AddToPlayerMap(&entry);
}

void DeleteMsgCallback(uint32_t id, uint32_t)
{
    NetworkState& n = network_state();
    for (uint32_t i = 0; i < n.max_players; ++i) {
        if (!n.player_map[i].active || n.player_map[i].id != id)
            continue;
        n.player_map[i].active = 0;
        n.record_taken[i] = 0;
        if (n.player_info)
            n.player_info[i].active = 0;
        else
            NetDebugPrint("  WARNING network: DeleteMsgCallback() NULL localPlayerInfoPtr\n");
    }
}

void HostMsgCallback(uint32_t id, uint32_t) { network_state().host_id = id; }

int SendSystemUserMessage(uint32_t destination, uint8_t kind, const void* data, uint32_t length)
{
    NetworkState& n = network_state();
    // One byte after the stub holds the kind, so the data may take at most MAX_MESSAGE_SIZE less
    // the stub and that byte.
    if (length > MAX_MESSAGE_SIZE - MESSAGE_STUB_SIZE - 1) {
        NetDebugPrint("  WARNING network: SendSystemUserMessage() systemUserBuffer is too small\n");
        return -1;
    }
    if (!n.provider)
        return -1;
    // The encoded length counts the kind byte as well as the data.
    ServiceProvider::EncodeMessageStub(n.system_buffer, length + 1, SYSTEM_USER_MSG, 0);
    n.system_buffer[MESSAGE_STUB_SIZE] = kind;
    if (length)
        std::memcpy(n.system_buffer + MESSAGE_STUB_SIZE + 1, data, length);
    return n.provider->Send(destination, n.system_buffer);
}

void PlayerMapMsgHandler(uint32_t, const void* data, uint32_t length)
{
    NetworkState& n = network_state();
    if (!n.waiting_for_map) {
        NetDebugPrint("  WARNING network: PlayerMapMsgHandler() received unexpected SU_PLAYER_MAP_MSG\n");
        return;
    }
    // Only a map of exactly max_players rows is taken: with max_players 4 that is 4 x 44 = 176
    // bytes.
    if (length != n.max_players * sizeof(PlayerMapEntry)) {
        NetDebugPrint("  WARNING network: PlayerMapMsgHandler() invalid length %u\n", length);
        return;
    }
    std::memcpy(n.player_map, data, length);
    // The names came from another machine: none is read past its field.
    for (uint32_t i = 0; i < n.max_players; ++i)
        n.player_map[i].name[NET_NAME_SIZE - 1] = 0;
    n.waiting_for_map = 0;
}

void SystemUserMsgCallback(uint32_t sender, const void* payload, uint32_t length, uint32_t)
{
    if (!payload || length == 0)
        return;
    const auto* p = static_cast<const uint8_t*>(payload);
    if (p[0] != SU_PLAYER_MAP_MSG) {
        NetDebugPrint("  WARNING network: SystemUserMsgCallback() illegal sysMsgType %d\n", p[0]);
        return;
    }
    if (length == 1) {
        // A request: the whole map, received flags and all, to the sender.
        const NetworkState& n = network_state();
        SendSystemUserMessage(sender, SU_PLAYER_MAP_MSG, n.player_map,
                              static_cast<uint32_t>(n.max_players * sizeof(PlayerMapEntry)));
        return;
    }
    // Anything longer than the kind byte is a map, and the kind byte is stripped before the
    // handler checks its length.
    PlayerMapMsgHandler(sender, p + 1, length - 1);
}
