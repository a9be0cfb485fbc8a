/*
 * Keeps the library's single network state and drives a service provider through it.
 * GaNetwork_Init, directly or through a service type or a packed parameter block, sizes the player
 * map and composite copy, resets the callbacks and makes a new provider from the factory table.
 * Create or Join then starts a session and fills the player map and the caller's player array, and
 * GaNetwork_Stop releases the provider and frees the composite copy. Serial and modem providers
 * switch the state into two-player mode, where player ids and indices are fixed instead of coming
 * from a host's map.
 */
#include "net/network.h"

#include <cstdio>
#include <cstring>

#include "library/clock.h"
#include "library/memory.h"
#include "net/debug_print.h"
#include "net/exchange.h"
#include "net/ipx_service_provider.h"
#include "net/modem_sp.h"
#include "net/paged_transfer.h"
#include "net/player_map.h"
#include "net/serial_sp.h"
#include "net/service_provider.h"
#include "net/two_player_exchange.h"
#include "platform/transports.h"

namespace {

// Provider indices of the service types 1 to 6.
constexpr int SERVICE_TYPE_PROVIDER[] = {-1, PROVIDER_IPX, PROVIDER_MODEM, PROVIDER_SERIAL,
                                         PROVIDER_SERIAL, PROVIDER_MODEM, PROVIDER_IPX};
// Seven entries, so valid service types run from 0 to 6, and type 0 maps to -1 and is rejected.
constexpr uint32_t SERVICE_TYPES = sizeof SERVICE_TYPE_PROVIDER / sizeof SERVICE_TYPE_PROVIDER[0];

// Handed to the service callback in this order, one record each.
const char* const SERVICE_NAMES[] = {"Serial", "Modem", "IPX"};

constexpr float LIBRARY_VERSION = 1.1f;

void destroy_provider()
{
    NetworkState& n = network_state();
    if (!n.provider)
        return;
    // Release runs before delete, and the pointer is cleared so a second call does nothing.
    n.provider->Release();
    delete n.provider;
    n.provider = nullptr;
}

// The steps shared by the three kinds of provider: the old provider goes,
// the new one is made by its factory and initialised with the library's
// callbacks.
int generic_init(const char* name, ServiceProvider* (*make)(const SerialDev*), const NetAppId& identifier,
                 SerialDev* parameters, uint32_t kind)
{
    NetworkState& n = network_state();
    destroy_provider();
    // A nonzero kind (cable or modem) turns on two-player mode and replaces two callbacks before
    // the provider is made and initialised with the table.
    if (kind) {
        n.two_player = 1;
        n.callbacks.user_data = TwoPlayerCallback;
        n.callbacks.request_exchange_data = TwoPlayerReqExDataMsgCallback;
        two_player_exchange_reset();
        if (parameters)
            parameters->kind = kind;
    }
    if (!make) {
        NetDebugPrint("  WARNING network: %s() no such provider in this build\n", name);
        return -1;
    }
    n.provider = make(parameters);
    if (!n.provider)
        return -1;
    // The provider stays in the state even when Init fails; a later Init or GaNetwork_Stop
    // releases it.
    if (n.provider->Init(identifier, 0, &n.callbacks, 0) != 0) {
        NetDebugPrint("  WARNING network: %s() failure on ServiceProvider::Init()\n", name);
        return -1;
    }
    return 0;
}

// Adapts the parameterless IPX factory to the factory signature; it yields null when no IPX
// factory is set.
ServiceProvider* make_ipx(const SerialDev*) { return provider_factories().ipx ? provider_factories().ipx() : nullptr; }

int GenericIPXInit(const NetAppId& identifier)
{
    // A null maker makes generic_init report that the build has no such provider.
    return generic_init("GenericIPXInit", provider_factories().ipx ? make_ipx : nullptr, identifier, nullptr, 0);
}

int GenericSerialInit(const NetAppId& identifier, SerialDev* parameters)
{
    return generic_init("GenericSerialInit", provider_factories().serial, identifier, parameters,
                        SERIAL_KIND_CABLE);
}

int GenericModemInit(const NetAppId& identifier, SerialDev* parameters)
{
    return generic_init("GenericModemInit", provider_factories().modem, identifier, parameters,
                        SERIAL_KIND_MODEM);
}

// The composite copy of `size` bytes at least, keeping what it held.
int grow_composite_copy(uint32_t size, const char* failure)
{
    NetworkState& n = network_state();
    // The copy only grows: a request no larger than the present size keeps it as it is.
    if (n.composite_copy && n.composite_copy_size >= size)
        return 0;
    auto* copy = static_cast<uint8_t*>(GaMemoryAlloc(size));
    if (!copy) {
        NetDebugPrint("%s", failure);
        return -1;
    }
    // Nothing in it reads as a composite before one was kept.
    std::memset(copy, 0, size);
    if (n.composite_copy) {
        // The old contents move to the front of the larger block and the rest stays zero; growing
        // 64 bytes to 128 keeps the first 64.
        std::memcpy(copy, n.composite_copy, n.composite_copy_size);
        GaMemoryFree(n.composite_copy);
    }
    n.composite_copy = copy;
    n.composite_copy_size = size;
    return 0;
}

// The composite of `max_players` records of `record_size` bytes, or 0 when
// it would not fit the 32-bit sizes of the library.
uint32_t composite_size(uint32_t max_players, uint32_t record_size)
{
    // The product is taken in 64 bits: 32 players of 0x10000000 bytes make 2^33, which exceeds
    // UINT32_MAX and gives 0. A zero player count or record size also gives 0, which callers tell
    // apart from overflow.
    const uint64_t size = uint64_t{max_players} * record_size;
    return size > UINT32_MAX ? 0 : static_cast<uint32_t>(size);
}

int init_by_packed(uint32_t provider_index, uint32_t service_type, const NetAppId& identifier,
                   uint32_t max_players, void* composite_buffer, uint32_t record_size,
                   NetPlayerInfo* player_info, const uint8_t* packed, bool by_type)
{
    SerialDev dev{};
    void* parameters = const_cast<uint8_t*>(packed);
    // Service types 2 to 5 are the serial and modem types, whose packed bytes become a SerialDev
    // on the stack for the length of the call; other types get the bytes unchanged.
    if (packed && service_type >= 2 && service_type <= 5) {
        dev = unpack_serial_dev(service_type, packed);
        parameters = &dev;
    }
    if (by_type)
        return GaNetwork_InitByServiceType(service_type, identifier, max_players, composite_buffer, record_size,
                                           player_info, parameters);
    return GaNetwork_Init(provider_index, identifier, max_players, composite_buffer, record_size, player_info,
                          parameters);
}

// Shared by Create and Join once the provider has a session: the map into
// the caller's array and the local index out.
int take_current_players(const char* failure, uint32_t* local_index)
{
    NetworkState& n = network_state();
    if (GetCurrentPlayers() != 0) {
        NetDebugPrint("%s", failure);
        return -1;
    }
    // The local index is optional; a null pointer only skips writing it.
    if (local_index)
        *local_index = n.local_index;
    CopyPlayerMapToPlayerInfo();
    return 0;
}

} // namespace

NetworkState& network_state()
{
    // Built on first use and shared by every function of the library.
    static NetworkState state;
    return state;
}

void network_state_reset()
{
    // Every field goes back to its default, and the two-player exchange and paged transfer states
    // are reset with it.
    network_state() = NetworkState{};
    two_player_exchange_reset();
    transfer_state_reset();
}

namespace {

// Both providers are made with new, matching the delete in destroy_provider and GaNetwork_Stop.
ServiceProvider* make_serial_sp(const SerialDev* parameters) { return new SerialSP(parameters); }
ServiceProvider* make_modem_sp(const SerialDev* parameters) { return new ModemSP(parameters); }

// The providers of this build.
ProviderFactories default_factories()
{
    ProviderFactories f{};
    f.ipx = make_ipx_service_provider;
    f.serial = make_serial_sp;
    f.modem = make_modem_sp;
    return f;
}

} // namespace

ProviderFactories& provider_factories()
{
    // Made from the defaults on first use; it can be replaced, and provider_factories_reset
    // restores the defaults.
    static ProviderFactories factories = default_factories();
    return factories;
}

void provider_factories_reset() { provider_factories() = default_factories(); }

// Transport set-up.

int GaNetwork_InitByServiceType(uint32_t service_type, const NetAppId& identifier, uint32_t max_players,
                                void* composite_buffer, uint32_t record_size, NetPlayerInfo* player_info,
                                void* service_parameters)
{
    // Rejects both types past the table and type 0, whose entry is -1; type 4, for example,
    // selects PROVIDER_SERIAL.
    if (service_type >= SERVICE_TYPES || SERVICE_TYPE_PROVIDER[service_type] < 0) {
        NetDebugPrint("The requested serviceType %u is out of range\n", service_type);
        return -1;
    }
    return GaNetwork_Init(static_cast<uint32_t>(SERVICE_TYPE_PROVIDER[service_type]), identifier, max_players,
                          composite_buffer, record_size, player_info, service_parameters);
}

int GaNetwork_Init(uint32_t provider_index, const NetAppId& identifier, uint32_t max_players,
                   void* composite_buffer, uint32_t record_size, NetPlayerInfo* player_info,
                   void* service_parameters)
{
    NetworkState& n = network_state();
    // The map and the caller's arrays have max_players rows: at least one,
    // and no more than a provider's player table.
    if (max_players == 0 || max_players > MAX_MAP_ROWS) {
        NetDebugPrint("  WARNING network: GaNetwork_Init() %u players is out of range\n", max_players);
        return -1;
    }
    n.max_players = max_players;
    n.record_size = record_size;
    n.composite_buffer = composite_buffer;
    n.player_info = player_info;
    n.base_timeout_ms = BASE_EXCHANGE_TIMEOUT_MS;
    n.current_record = nullptr;
    // Any composite copy from an earlier Init is freed; a nonzero record size makes a new zeroed
    // one below.
    if (n.composite_copy)
        GaMemoryFree(n.composite_copy);
    n.composite_copy = nullptr;
    n.composite_copy_size = 0;
    n.sequence = 0;
    n.exchange_count = 0;
    n.longest_reply_ms = 0;
    n.replies_measured = 0;
    n.two_player = 0;
    n.waiting_for_map = 0;
    // The table is reset to the ordinary callbacks and two-player mode is off; generic_init turns
    // it back on for serial and modem providers.
    n.callbacks = MsgCallbackTable{AddMsgCallback,
                                   DeleteMsgCallback,
                                   HostMsgCallback,
                                   nullptr,
                                   UserDataMsgCallback,
                                   RequestExchangeDataMsgCallback,
                                   RequestCompositeExchangeDataMsgCallback,
                                   UnidirectionalMsgCallback,
                                   SystemUserMsgCallback,
                                   nullptr};

    if (record_size > 0) {
        const uint32_t size = composite_size(max_players, record_size);
        if (size == 0 ||
            grow_composite_copy(size, "  WARNING network: GaNetwork_Init() failure on compositeBuffer allocation\n") !=
                0)
            return -1;
    }

    // The caller's player array, when given, must hold at least max_players entries.
    for (uint32_t i = 0; i < max_players; ++i) {
        n.player_map[i].active = 0;
        n.record_taken[i] = 0;
        if (player_info) {
            player_info[i].name[0] = 0;
            player_info[i].active = 0;
        }
    }

    auto* serial = static_cast<SerialDev*>(service_parameters);
    int result = 0;
    const char* step = nullptr;
    // Each Generic*Init destroys the previous provider before making the new one.
    switch (provider_index) {
    case PROVIDER_SERIAL:
        NetDebugPrint("Selecting DOS Serial SP\n");
        result = GenericSerialInit(identifier, serial);
        step = "GenericSerialInit";
        break;
    case PROVIDER_MODEM:
        NetDebugPrint("Selecting DOS Modem SP\n");
        result = GenericModemInit(identifier, serial);
        step = "GenericModemInit";
        break;
    case PROVIDER_IPX:
        NetDebugPrint("Selecting DOS IPX SP\n");
        result = GenericIPXInit(identifier);
        step = "GenericIPXInit";
        break;
    default:
        NetDebugPrint("The serviceIndex value of %u is out of range\n", provider_index);
        return -1;
    }
    if (result != 0) {
        NetDebugPrint("  WARNING network: GaNetwork_Init() failure on %s()\n", step);
        return -1;
    }
    return 0;
}

int GaNetwork_InitByServiceTypePacked(uint32_t service_type, const NetAppId& identifier, uint32_t max_players,
                                      void* composite_buffer, uint32_t record_size, NetPlayerInfo* player_info,
                                      const uint8_t* packed)
{
    return init_by_packed(0, service_type, identifier, max_players, composite_buffer, record_size, player_info,
                          packed, true);
}

int GaNetwork_InitByServiceIndexPacked(uint32_t provider_index, const NetAppId& identifier, uint32_t max_players,
                                       void* composite_buffer, uint32_t record_size, NetPlayerInfo* player_info,
                                       const uint8_t* packed)
{
    // Unpacked as the serial cable's and the modem's own service types.
    const uint32_t service_type = provider_index == PROVIDER_SERIAL ? 3 : provider_index == PROVIDER_MODEM ? 2 : 0;
    return init_by_packed(provider_index, service_type, identifier, max_players, composite_buffer, record_size,
                          player_info, packed, false);
}

int GaNetwork_EnumerateServices(ServiceCallback callback, uint32_t user)
{
    // The callback is called without a null check, so the caller must pass one.
    for (const char* name : SERVICE_NAMES) {
        NetServiceRecord record;
        // Names longer than the record are truncated and always terminated.
        std::snprintf(record.name, sizeof record.name, "%s", name);
        callback(&record, user);
    }
    return 0;
}

int GaNetwork_Stop()
{
    NetworkState& n = network_state();
    int result = 0;
    // Without a provider the result is -1, but the composite copy is still freed.
    if (!n.provider) {
        result = -1;
    } else {
        if (n.provider->Release() != 0) {
            NetDebugPrint("  WARNING network: GaNetwork_Stop() failure on Release\n");
            result = -1;
        }
        // The provider is deleted even when its Release fails.
        delete n.provider;
        n.provider = nullptr;
    }
    if (n.composite_copy)
        GaMemoryFree(n.composite_copy);
    n.composite_copy = nullptr;
    n.composite_copy_size = 0;
    return result;
}

// Sessions and players.

int GaNetwork_EnumerateSessions(SessionCallback callback, uint32_t user)
{
    ServiceProvider* provider = network_state().provider;
    // With no provider there is nothing to enumerate, and this reports success, unlike
    // EnumeratePlayers.
    if (!provider)
        return 0;
    return provider->EnumerateSessions(callback, user) != 0 ? -1 : 0;
}

int GaNetwork_EnumeratePlayers(SessionEntry* session, PlayerCallback callback, uint32_t user)
{
    ServiceProvider* provider = network_state().provider;
    if (!provider) {
        NetDebugPrint("  WARNING network: GaNetwork_EnumeratePlayers() no service provider\n");
        return -1;
    }
    return provider->EnumeratePlayers(session, callback, user) != 0 ? -1 : 0;
}

int GaNetwork_Create(const char* session_name, const char* player_name, uint32_t* local_index,
                     void* provider_record)
{
    NetworkState& n = network_state();
    if (!n.provider) {
        NetDebugPrint("  WARNING network: GaNetwork_Create() no service provider\n");
        return -1;
    }
    if (n.two_player) {
        // In two-player mode the host is fixed as id 0 at index 0 and the other machine as id 1 at
        // index 1.
        n.local_id = 0;
        n.local_index = 0;
        n.other_index = 1;
        n.other_id = 1;
    }
    if (n.provider->Start(session_name, player_name, n.max_players, provider_record) != 0) {
        NetDebugPrint("  WARNING network: GaNetwork_Create() failure on SP::Start()\n");
        return -1;
    }
    // The host's own player takes its slot before anything is read from
    // the line: a joiner's add-player already waiting there (the joiner was
    // quicker than the host's button) would otherwise be mapped first and
    // take the host's slot, while the joiner gives the host slot 0.
    n.provider->EnumeratePlayerEntries([](PlayerEntry* entry, uint32_t) { AddToPlayerMap(entry); }, 0);
    if (take_current_players("  WARNING network: GaNetwork_Create() failure on GetCurrentPlayers()\n",
                             local_index) != 0)
        return -1;
    NetDebugPrint("NEW PLAYERS ARE ALLOWED TO JOIN\n");
    // New players are let in only after the host's map and local index are settled.
    n.provider->EnableNewPlayers(1);
    return 0;
}

int GaNetwork_Join(SessionEntry* session, const char* player_name, uint32_t* local_index, void* provider_record)
{
    NetworkState& n = network_state();
    if (!n.provider) {
        NetDebugPrint("  WARNING network: GaNetwork_Join() no service provider\n");
        return -1;
    }
    const uint32_t start = GaTimerMilliseconds();
    if (n.two_player) {
        // The joiner takes id 1 and index 1 in two-player mode, mirroring the host.
        n.local_id = 1;
        n.local_index = 1;
        n.other_index = 0;
        n.other_id = 0;
    }
    n.sequence = 15;
    if (n.provider->Join(session, player_name, provider_record) != 0) {
        NetDebugPrint("  WARNING network: GaNetwork_Join() failure on Join\n");
        return -1;
    }
    if (!n.two_player) {
        // The host, id 0, answers with its map, so every machine gives every
        // player the same slot.
        SendSystemUserMessage(0, SU_PLAYER_MAP_MSG, nullptr, 0);
        n.waiting_for_map = 1;
        for (;;) {
            const uint32_t taken = n.provider->MessagesTaken();
            n.provider->Receive(RECEIVE_ALL);
            if (!n.waiting_for_map)
                break;
            // Unsigned subtraction keeps the elapsed time right across a wrap of the millisecond
            // timer.
            const uint32_t waited = GaTimerMilliseconds() - start;
            if (waited > JOIN_MAP_TIMEOUT_MS) {
                n.waiting_for_map = 0;
                NetDebugPrint("  WARNING network: GaNetwork_Join() no player map from the host\n");
                return -1;
            }
            // Blocks only when the last Receive took nothing, and never past the limit: with W ms
            // gone of a limit T, W is at most T here, so the wait is T+1-W, at least 1 ms.
            if (n.provider->MessagesTaken() == taken)
                platform::wait_for_traffic(JOIN_MAP_TIMEOUT_MS + 1 - waited);
        }
    }
    return take_current_players("  WARNING network: GaNetwork_Join() failure on GetCurrentPlayers()\n",
                                local_index);
}

int GaNetwork_GetPlayerInfo()
{
    // The map is refreshed from the provider first; the result is then whatever the copy into the
    // caller's array returns.
    if (GetCurrentPlayers() != 0) {
        NetDebugPrint("  WARNING network: GaNetwork_GetPlayerInfo() failure on GetCurrentPlayers()\n");
        return -1;
    }
    return CopyPlayerMapToPlayerInfo();
}

int GaNetwork_EnableNewPlayers(uint32_t flag)
{
    ServiceProvider* provider = network_state().provider;
    if (!provider) {
        NetDebugPrint("  WARNING network: GaNetwork_EnableNewPlayers() no service provider\n");
        return -1;
    }
    NetDebugPrint(flag ? "NEW PLAYERS ARE ALLOWED TO JOIN\n" : "NEW PLAYERS ARE NOT ALLOWED TO JOIN\n");
    return provider->EnableNewPlayers(flag);
}

// Exchange configuration.

int GaNetwork_ChangeExchangeBuffer(void* buffer, uint32_t record_size)
{
    NetworkState& n = network_state();
    // The buffer and record size are stored before any check, so they stay changed even when the
    // call fails.
    n.composite_buffer = buffer;
    n.record_size = record_size;
    const uint32_t size = composite_size(n.max_players, record_size);
    // A zero size with both factors nonzero means the product overflowed; a zero factor just means
    // no composite copy is needed.
    if (size == 0 && n.max_players && record_size) {
        NetDebugPrint("  WARNING network: GaNetwork_ChangeExchangeBuffer() failure on buffer allocation\n");
        return -1;
    }
    if (size == 0)
        return 0;
    return grow_composite_copy(size,
                               "  WARNING network: GaNetwork_ChangeExchangeBuffer() failure on buffer allocation\n");
}

int GaNetwork_SetTimeout(uint32_t seconds)
{
    // The seconds are kept as milliseconds: 5 becomes 5000.
    network_state().timeout_override_ms = seconds * 1000;
    return 0;
}

NetworkSeam& network_seam()
{
    // Built on first use; network_seam_reset puts every field back to its default.
    static NetworkSeam seam;
    return seam;
}

void network_seam_reset() { network_seam() = NetworkSeam{}; }

// Other.

int GaNetwork_GetVersion(NetVersion* record)
{
    // A null record returns 0 without writing anything.
    if (!record)
        return 0;
    const int length = std::snprintf(record->text, sizeof record->text,
                                     "GANTREL NET LIBRARY VERSION %f FOR %s LAST BUILT __DATE__\n",
                                     static_cast<double>(LIBRARY_VERSION), "DOS");
    record->version = LIBRARY_VERSION;
    // snprintf's count is returned, which is the untruncated length even when the text was cut to
    // fit.
    return length;
}

// Fails every time and ignores its argument.
int GaNetwork_NotImplemented(uint32_t) { return -1; }
