/*
 * Sets up and releases the IPX provider, keeps received library messages in slots until they are
 * read, and gives the polling code its low-level steps: reading and re-listening receive blocks,
 * sending with timed flushes, waits, player rows, the packet check, and address text. Init takes
 * the receive slots first, then Initialise brings up the base provider, the driver, the game
 * socket and its listening blocks. Release undoes the same steps, and the destructor frees
 * anything Release did not. Messages enter through PutMessage, stamped in arrival order, and leave
 * oldest first through ReceiveMessage, which polls the blocks when no message waits.
 */
#include "net/ipx_service_provider.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "library/clock.h"
#include "library/memory.h"
#include "net/debug_print.h"
#include "platform/byte_order.h"
#include "platform/transports.h"

// Pointers start null and the selector 0, so the destructor and Release free only what was
// actually taken.
IPXServiceProvider::IPXServiceProvider()
    : receive_blocks(nullptr), receive_selector(0), player_rows(nullptr),
      player_row_count(0), session_list{}, game_socket{}, running_session{}, host_info{}, client_info{}, session_key{},
      receive_slots(nullptr), data_packet{}, advertised_name{}, role(IPX_ROLE_NONE),
      counter(0), send_sequences{}, receive_sequences{}, new_players_allowed(0), refused_packets(0),
      last_flush_(0), slot_order_{}, slots_filled_(0), pass_found_nothing_(false)
{
}

// What Release did not give back (a failed set-up, or no Release at all).
IPXServiceProvider::~IPXServiceProvider()
{
    FreePlayerRows();
    FreeReceiveSlots();
    if (receive_selector)
        driver.FreeEcbBlock(receive_selector);
    receive_selector = 0;
    receive_blocks = nullptr;
}

ServiceProvider* make_ipx_service_provider() { return new IPXServiceProvider; }

// Set-up and release.

int IPXServiceProvider::Init(const NetAppId& identifier, uint32_t, const MsgCallbackTable* table, uint32_t user)
{
    // The slots are taken before anything else, so a failed Initialise has only them to give back.
    if (AllocReceiveSlots() != 0)
        return -1;
    if (Initialise(table, user) != 0) {
        NetDebugPrint("  WARNING network: IPXServiceProvider::Init() failure on Initialise()\n");
        FreeReceiveSlots();
        return -1;
    }
    NetDebugPrint("MAX PACKET SIZE = %u\n", IPX_MAX_MESSAGE);
    initialised = 1;
    // The session key is the identifier's four words in little-endian order; ValidatePacket and
    // ParseSessionName compare against it.
    for (int i = 0; i < 4; ++i)
        write_le32(session_key + 4 * i, identifier.words[i]);
    for (IpxSessionRow& row : session_list)
        row = IpxSessionRow{};
    role = IPX_ROLE_NONE;
    new_players_allowed = 1;
    return 0;
}

int IPXServiceProvider::Initialise(const MsgCallbackTable* table, uint32_t user)
{
    NetDebugPrint("  GaNETWORK : Initialising IPXServiceProvider\n");
    if (ServiceProvider::Init(table, user) != 0) {
        NetDebugPrint("  WARNING network: SERVICE PROVIDER FAILURE\n");
        return -1;
    }
    // Each failure undoes the earlier steps in reverse order, leaving nothing open.
    if (driver.Initialise() != 0) {
        ServiceProvider::Release();
        return -1;
    }
    // Socket 0: the driver assigns one.
    game_socket = IpxAddress{};
    if (driver.OpenSocket(game_socket, 0) != platform::IPX_SOCKET_OPENED) {
        driver.Deinitialise();
        ServiceProvider::Release();
        return -1;
    }
    receive_blocks = driver.AllocEcbBlock(IPX_GAME_RECEIVE_BLOCKS, &receive_selector);
    if (!receive_blocks) {
        driver.CloseSocket(game_socket);
        driver.Deinitialise();
        ServiceProvider::Release();
        return -1;
    }
    // Every block listens on the game socket before the first flush; last_flush_ starts the
    // interval that FlushTimer measures.
    for (uint32_t i = 0; i < IPX_GAME_RECEIVE_BLOCKS; ++i)
        driver.ListenForPacket(Block(i), game_socket);
    driver.FlushCommands();
    last_flush_ = GaTimerHundredths();
    return 0;
}

int IPXServiceProvider::Release()
{
    if (!initialised) {
        NetDebugPrint("  WARNING network: IPXServiceProvider::Release() not initialised\n");
        return -1;
    }
    NetDebugPrint("  GaNETWORK : Releasing IPXServiceProvider\n");
    // Stop runs while the socket and driver are still up.
    if (started)
        Stop();
    for (IpxSessionRow& row : session_list)
        row = IpxSessionRow{};
    role = IPX_ROLE_NONE;
    driver.CloseSocket(game_socket);
    driver.Deinitialise();
    initialised = 0;
    if (receive_selector)
        driver.FreeEcbBlock(receive_selector);
    receive_selector = 0;
    receive_blocks = nullptr;
    FreeReceiveSlots();
    return ServiceProvider::Release();
}

int IPXServiceProvider::EnableNewPlayers(uint32_t flag)
{
    // Refused with -1 while no session is started, and the flag is then left unchanged.
    if (!started)
        return -1;
    new_players_allowed = flag;
    return 0;
}

// Receive slots.

int IPXServiceProvider::AllocReceiveSlots()
{
    // An existing allocation is reused and only cleared, so a second Init does not take a second
    // block.
    if (!receive_slots) {
        receive_slots = static_cast<IpxReceiveSlot*>(GaMemoryAlloc(IPX_RECEIVE_SLOTS * sizeof(IpxReceiveSlot)));
        if (!receive_slots)
            return -1;
    }
    ClearReceiveSlots();
    return 0;
}

void IPXServiceProvider::FreeReceiveSlots()
{
    if (receive_slots)
        GaMemoryFree(receive_slots);
    receive_slots = nullptr;
}

void IPXServiceProvider::ClearReceiveSlots()
{
    if (receive_slots)
        std::memset(receive_slots, 0, IPX_RECEIVE_SLOTS * sizeof(IpxReceiveSlot));
    // The order stamp restarts with the slots.
    slots_filled_ = 0;
}

IpxReceiveSlot* IPXServiceProvider::FindFreeReceiveSlot()
{
    if (!receive_slots)
        return nullptr;
    for (uint32_t i = 0; i < IPX_RECEIVE_SLOTS; ++i)
        if (!receive_slots[i].filled)
            return &receive_slots[i];
    return nullptr;
}

void IPXServiceProvider::PutMessage(const uint8_t* message, uint32_t size, uint32_t sender)
{
    IpxReceiveSlot* slot = FindFreeReceiveSlot();
    // With all 32 slots full the message is dropped and only noted; the caller learns nothing.
    if (!slot) {
        NetDebugPrint("  WARNING network: IPXServiceProvider receive slots full, message from %u lost\n", sender);
        return;
    }
    // Copies `size` bytes as given: callers must keep it within the 534-byte slot.
    std::memcpy(slot->message, message, size);
    slot->filled = 1;
    slot->sender = sender;
    // Each slot gets the next stamp, so after fills stamped 5, 6 and 7, the slot stamped 5 is read
    // first even if it lies at a higher index.
    slot_order_[slot - receive_slots] = ++slots_filled_;
}

int IPXServiceProvider::ReceiveMessage(uint32_t* sender, void* buffer, uint32_t* size, int mode)
{
    // The message that came first: a slot freed early is filled again by a
    // later message, which must not overtake those still waiting.
    IpxReceiveSlot* oldest = nullptr;
    uint32_t oldest_order = 0;
    for (uint32_t i = 0; receive_slots && i < IPX_RECEIVE_SLOTS; ++i)
        if (receive_slots[i].filled && (!oldest || slot_order_[i] - oldest_order > UINT32_MAX / 2)) {
            oldest = &receive_slots[i];
            oldest_order = slot_order_[i];
        }
    if (!oldest) {
        *size = 0;
        // Packets the pass took are traffic, though none became a message
        // yet: a polling loop must look again before it waits.
        if (PollPackets() > 0)
            NoteTraffic();
        return 0;
    }
    // The length comes from the masked low bits of the message's first word, plus the stub; a
    // length field of 100 means 100 + MESSAGE_STUB_SIZE bytes.
    const uint32_t whole = (read_le32(oldest->message) & MESSAGE_LENGTH_MASK) + MESSAGE_STUB_SIZE;
    // A buffer too small returns 0 with *size unchanged; the message stays in its slot.
    if (whole > *size)
        return 0;
    std::memcpy(buffer, oldest->message, whole);
    *size = whole;
    *sender = oldest->sender;
    // A peek keeps the slot filled, so the next read returns the same message.
    if (mode == 0)
        oldest->filled = 0;
    return 1;
}

int IPXServiceProvider::ReadMessage(uint32_t* sender, void* buffer, uint32_t* size)
{
    return ReceiveMessage(sender, buffer, size, 0);
}

int IPXServiceProvider::PeekMessage(uint32_t* sender, void* buffer, uint32_t* size)
{
    return ReceiveMessage(sender, buffer, size, 1);
}

// Blocks and sends.

uint8_t* IPXServiceProvider::Block(uint32_t i) const { return receive_blocks + i * IPX_ECB_SIZE; }

bool IPXServiceProvider::Holds(uint32_t i, uint32_t* length, IpxAddress* source)
{
    if (!receive_blocks)
        return false;
    uint8_t* ecb = Block(i);
    // A pass runs over the blocks in order. Once a listening block found
    // nothing waiting, the others of the pass would find nothing either:
    // they are not asked, which spares the transport a read per block.
    if (i == 0)
        pass_found_nothing_ = false;
    if (pass_found_nothing_ && ecb[ECB_IN_USE] == ECB_LISTENING) {
        *length = 0;
        return false;
    }
    *length = driver.ReadPacket(ecb, source);
    if (ecb[ECB_IN_USE] == ECB_LISTENING)
        pass_found_nothing_ = true;
    // A block the driver has finished with holds a packet, maybe an empty
    // one; a failed one is listened on again all the same.
    return ecb[ECB_IN_USE] == 0;
}

void IPXServiceProvider::Repost(uint32_t i) { driver.ListenForPacket(Block(i), game_socket); }

bool IPXServiceProvider::Take(uint32_t i, Received* out)
{
    if (!Holds(i, &out->length, &out->source))
        return false;
    // A length beyond the copy buffer is treated as an empty packet, so `bytes` is never overrun;
    // the block still counts as taken and listens again.
    if (out->length > sizeof out->bytes)
        out->length = 0;
    if (out->length)
        std::memcpy(out->bytes, Block(i) + ECB_DATA, out->length);
    // The block is reposted only after its bytes were copied out, since listening again lets the
    // driver overwrite them.
    Repost(i);
    return true;
}

void IPXServiceProvider::SendTo(const IpxAddress& to, const void* packet, uint32_t length)
{
    driver.SendPacket(game_socket, to, packet, length);
    // Each send is flushed at once rather than waiting for the interval.
    FlushTimer(true);
}

void IPXServiceProvider::FlushTimer(bool forced)
{
    const uint32_t now = GaTimerHundredths();
    // The unsigned difference stays correct across a timer wrap; unforced flushes happen at most
    // once every 50 hundredths.
    if (forced || now - last_flush_ > IPX_FLUSH_INTERVAL) {
        driver.FlushCommands();
        last_flush_ = now;
    }
}

void IPXServiceProvider::WaitHundredths(uint32_t hundredths)
{
    // Zero becomes one hundredth; hundredths times ten gives milliseconds, so 25 waits up to 250
    // ms.
    platform::wait_for_traffic((hundredths ? hundredths : 1) * 10);
}

uint32_t IPXServiceProvider::Since(uint32_t start) { return GaTimerHundredths() - start; }

uint32_t IPXServiceProvider::LeftUntil(uint32_t start, uint32_t deadline)
{
    const uint32_t gone = Since(start);
    // With a deadline of 200, 150 gone leaves 50, while 250 gone gives 1, so a wait is never asked
    // for 0.
    return gone < deadline ? deadline - gone : 1;
}

// Rows.

IpxPlayerRow* IPXServiceProvider::Row(uint32_t id) const
{
    // Null both before rows are taken and for an id at or past player_row_count.
    return player_rows && id < player_row_count ? &player_rows[id] : nullptr;
}

uint32_t IPXServiceProvider::SessionPlayerCount() const
{
    // Any role but host, including none, reads the client's copy.
    return role == IPX_ROLE_HOST ? host_info.player_count : client_info.player_count;
}

uint32_t IPXServiceProvider::SessionMaxPlayers() const
{
    return role == IPX_ROLE_HOST ? host_info.max_players : client_info.max_players;
}

int IPXServiceProvider::TakePlayerRows(uint32_t max_players)
{
    // Taking rows again discards the old ones.
    FreePlayerRows();
    // At least five rows: max_players 3 gives 5 rows, 8 gives 8; zeroing leaves every socket 0, so
    // no row counts as in use.
    const uint32_t rows = max_players > IPX_LEAST_PLAYER_ROWS ? max_players : IPX_LEAST_PLAYER_ROWS;
    player_rows = static_cast<IpxPlayerRow*>(GaMemoryAlloc(rows * sizeof(IpxPlayerRow)));
    if (!player_rows)
        return -1;
    std::memset(player_rows, 0, rows * sizeof(IpxPlayerRow));
    player_row_count = rows;
    return 0;
}

void IPXServiceProvider::FreePlayerRows()
{
    if (player_rows)
        GaMemoryFree(player_rows);
    player_rows = nullptr;
    player_row_count = 0;
}

// The packet check.

bool IPXServiceProvider::ValidatePacket(const uint8_t* packet, uint32_t length, const uint8_t key[IPX_KEY_SIZE])
{
    const IpxTag tag = ipx_packet_tag(packet, length);
    // TAG_NONE and "GNDA" lie at or past IPX_CHECKED_TAGS and are refused; the length test runs
    // first, and every keyed tag's least size is at least 28, so the key comparison stays inside
    // the packet.
    if (tag >= IPX_CHECKED_TAGS || length < ipx_least_size(tag))
        return false;
    // Data packets carry a message rather than the key at byte 12, so they skip the key
    // comparison.
    return tag == TAG_GNDG || tag == TAG_GNDN || std::memcmp(packet + IPX_KEY_OFFSET, key, IPX_KEY_SIZE) == 0;
}

// Names.

void IPXServiceProvider::FormatAddress(const uint8_t bytes[IPX_KEY_SIZE], char* text)
{
    int at = 0;
    for (int i = 0; i < 4; ++i)
        at += std::snprintf(text + at, 10, "%x.", read_le32(bytes + 4 * i));
}

int IPXServiceProvider::ParseAddress(const char* text, uint8_t bytes[IPX_KEY_SIZE])
{
    if (!text)
        return -1;
    uint8_t out[IPX_KEY_SIZE];
    const char* p = text;
    // Accepts FormatAddress output with its trailing dot: after the fourth group a dot is skipped
    // and the text must then end, or the text may end right after the digits.
    for (int group = 0; group < 4; ++group) {
        uint32_t value = 0;
        int digits = 0;
        while (std::isxdigit(static_cast<unsigned char>(*p))) {
            // A ninth digit would overflow 32 bits, so the text is refused.
            if (++digits > 8)
                return -1;
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(*p++)));
            value = value << 4 | static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
        }
        if (digits == 0)
            return -1;
        write_le32(out + 4 * group, value);
        if (*p == '.')
            ++p;
        else if (group < 3 || *p != '\0')
            return -1;
    }
    if (*p != '\0')
        return -1;
    // `bytes` is written only on success and is left untouched on any failure.
    std::memcpy(bytes, out, sizeof out);
    return 0;
}

int IPXServiceProvider::ParseSessionName(const char* name) const
{
    // The prefix length leaves out the terminator: six characters.
    const size_t prefix = sizeof IPX_NAME_PREFIX - 1;
    if (!name || std::strncmp(name, IPX_NAME_PREFIX, prefix) != 0)
        return -1;
    uint8_t key[IPX_KEY_SIZE];
    if (ParseAddress(name + prefix, key) != 0)
        return -1;
    // A name matches only when its four hexadecimal groups decode to this provider's own session
    // key.
    return std::memcmp(key, session_key, IPX_KEY_SIZE) == 0 ? 0 : -1;
}
