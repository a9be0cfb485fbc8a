// netpeer: one player of a network session, driven from the command line,
// for the tests that run several of them as processes. It uses the
// network library through its GaNetwork_ functions over IPX-over-UDP (the
// transport settings HOSPITAL_IPX_NODE and HOSPITAL_IPX_PEERS, as the game
// reads them), or over a serial cable or a modem on a COM line (the
// settings HOSPITAL_COM1 .. HOSPITAL_COM4 and HOSPITAL_MODEM_BOOK), and
// prints what happens, one event a line on standard output.
//
//   netpeer [OPTION]... COMMAND...
//
// Options:
//   --name NAME     the player's name (default PEER)
//   --players N     the session's largest number of players (default 4;
//                   2 over a cable or a modem, which take no other)
//   --serial COM    play over a serial cable on COM (1 to 4): the session
//                   is "SERIAL_SESSION", the host slot 0, the joiner slot 1
//   --modem COM     play over the modem on COM (1 to 4): "host" sets it to
//                   answer, "join" dials the number of --dial; the modem's
//                   commands time out after a second. A dialogue that fails
//                   prints "modem result R response TEXT" before failing
//   --dial NUMBER   the number that "join" dials over a modem
//   --app HEX       the first word of the application identifier, in
//                   hexadecimal (the other three are fixed); sessions of
//                   another identifier are not seen
//   --limit MS      the run's time limit: past it the program prints
//                   "time limit" and ends with exit code 3
//   --debug         prints the library's debug texts, each as "debug: TEXT"
//
// Each COMMAND is one argument, its words separated by blanks; they run in
// order. While a command waits it keeps polling the session, so the
// player answers the others meanwhile. A command that fails prints why and
// ends the program with exit code 1; at the end the program stops the
// network (as "stop" does, unless it already ran) and ends with code 0.
//
//   host SESSION          host a session: "hosting SESSION slot S"
//   list N MS             enumerate sessions N times, MS apart:
//                         "enumeration K session NAME" for each one listed
//   join SESSION MS       enumerate until SESSION is listed, then join it
//                         (MS at most for both): "joined SESSION slot S", or
//                         "joined SESSION without the host's map" when the
//                         session was joined but the host sent no map in time
//   wait-players N MS     poll until N slots are active: "players N"
//   players               "roster SLOT:ID:NAME ..." (the active slots in
//                         slot order, the same on every machine) and
//                         "local SLOT host SLOT"
//   no-new-players        the host takes no further players
//   send SLOT COUNT SIZE  COUNT unguaranteed messages of SIZE bytes (header
//                         included, 12 at least) to the player of SLOT
//   send-guaranteed SLOT COUNT SIZE
//                         the same, guaranteed: "sent COUNT" or
//                         "send failed N" for each one that failed
//   receive COUNT MS      poll until COUNT messages of the two kinds above
//                         have come in all, at most MS: "received K"
//   poll MS               poll for MS
//   await WORD            poll until the line WORD arrives on standard input
//   say TEXT              print TEXT (a mark for the test to wait on)
//   sleep MS              wait without polling
//   stop                  leave and release the network: "stopped MS"
//   refusals              "refused packets N": the session and data packets
//                         that the IPX provider refused so far
//   lockstep FRAMES SEED [PACE_MS]
//                         FRAMES lock-step exchanges of 15-byte command
//                         records (the slot, then a command drawn from SEED,
//                         the slot and the frame, and the frame number),
//                         PACE_MS of frame work (no polling) between them.
//                         Each composite is checked: the own record as sent,
//                         every other active slot's record one its player
//                         sends, its frame one on from the last (the slot of
//                         a player who has just come counts once it holds
//                         one of its records, that of a player the host has
//                         dropped no more once it holds its last one again).
//                         Per frame
//                         "frame F SEQUENCE HASH" (the composite's sequence
//                         and a hash of its bytes), "check failed F" for one
//                         that fails the check; after the first also
//                         "first own-record sequence S composite sequence C";
//                         an exchange that took over a second prints "stall
//                         F MS base B" (B the base time-out it began with);
//                         at the end "lockstep frames N failed K refused R
//                         digest D sequence S fps X" (K composites that failed
//                         the check, R exchanges that returned -1, D a hash of
//                         every composite, S the library's sequence)
//   transfer-send SLOT BYTES SEED
//                         a paged transfer of BYTES bytes drawn from SEED to
//                         the player of SLOT: "transfer sent BYTES result R ms T"
//   transfer-receive SLOT BYTES SEED
//                         the other end: "transfer received N intact|corrupt
//                         ms T" (N the bytes received, compared with those of
//                         SEED)
//
// Printed as they happen, while polling:
//   "message guaranteed|unguaranteed FROM-SLOT N SIZE" for each message
//   (N its number, counted per sender and kind from 0; a message whose
//   bytes are not the ones sent prints "corrupt" in place of "message"),
//   "event joined ID NAME", "event left ID" and "event host ID" for the
//   players that come and go and the host role.
//
// Over a cable or a modem the two machines exchange their records directly:
// the composite's own slot holds the record as the caller gave it, the
// other slot the record as it came, header and all. There "frame" prints
// the sequence of the other's record, its hash and the digest leave out
// the slots' 4-byte headers (so that both machines agree), and the first
// own-record sequence is the one the own record was sent with.
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "library/clock.h"
#include "library/memory.h"
#include "net/debug_print.h"
#include "net/ipx_service_provider.h"
#include "net/modem_sp.h"
#include "net/network.h"
#include "net/player_map.h"
#include "net/service_provider.h"
#include "platform/byte_order.h"
#include "platform/ipx_udp.h"
#include "platform/serial_line.h"
#include "platform/serial_posix.h"
#include "platform/transports.h"

namespace {

constexpr uint8_t GUARANTEED_KIND = 0x47; // a system message of netpeer's own kind
constexpr uint32_t LEAST_MESSAGE = 12;
constexpr uint32_t SERIAL_BAUD = 19200;
constexpr uint32_t MODEM_COMMAND_SECONDS = 1;

enum class Line { IPX, CABLE, MODEM };

struct Peer {
    std::string name = "PEER";
    uint32_t players = 0; // 0 until set: the line's default
    Line line = Line::IPX;
    uint32_t com = 0; // 1 to 4 over a cable or a modem
    std::string dial;
    ModemStartRecord modem{};
    NetAppId app{{0x484F5350, 0x4E455450, 0x45455231, 0x00000001}};
    uint32_t limit_ms = 0;
    bool debug = false;
    NetPlayerInfo info[MAX_MAP_ROWS] = {};
    uint32_t slot = 0;
    uint32_t received = 0;
    bool stopped = false;
    std::string input;        // standard input not yet taken
    MsgCallbackTable library; // the library's own callbacks, which netpeer's pass on to
};

Peer peer;

[[noreturn]] void fail(const std::string& why)
{
    std::printf("failed: %s\n", why.c_str());
    std::exit(1);
}

void on_alarm(int)
{
    const char text[] = "time limit\n";
    (void)!write(STDOUT_FILENO, text, sizeof text - 1);
    _exit(3);
}

uint32_t number(const std::string& word)
{
    char* end = nullptr;
    const unsigned long v = std::strtoul(word.c_str(), &end, 0);
    if (word.empty() || *end)
        fail("not a number: " + word);
    return static_cast<uint32_t>(v);
}

// The bytes of message n: the filler depends on the number and the place.
uint8_t filler(uint32_t n, uint32_t at) { return static_cast<uint8_t>(n * 7 + at); }

// Sender slot of a provider id, or the id itself past the map.
uint32_t slot_of(uint32_t id)
{
    uint32_t slot = id;
    return PlayerIdToIndex(&slot) ? slot : 1000 + id;
}

bool body_intact(const uint8_t* bytes, uint32_t from, uint32_t size, uint32_t n)
{
    for (uint32_t at = from; at < size; ++at)
        if (bytes[at] != filler(n, at))
            return false;
    return true;
}

void on_system(uint32_t sender, const void* payload, uint32_t length, uint32_t user)
{
    const auto* p = static_cast<const uint8_t*>(payload);
    if (length == 0 || p[0] != GUARANTEED_KIND) {
        peer.library.system_user(sender, payload, length, user);
        return;
    }
    const uint32_t n = length >= 5 ? read_le32(p + 1) : 0;
    // The payload's bytes stand where they stood in the whole message.
    const bool intact = length >= 5 && body_intact(p - 4, 9, length + 4, n);
    std::printf("%s guaranteed %u %u %u\n", intact ? "message" : "corrupt", slot_of(sender), n, length + 4);
    ++peer.received;
}

void on_whole(uint32_t sender, void* message)
{
    const auto* m = static_cast<const uint8_t*>(message);
    const uint32_t size = (read_le32(m) & MESSAGE_LENGTH_MASK) + MESSAGE_STUB_SIZE;
    const uint32_t n = size >= 8 ? read_le32(m + 4) : 0;
    const bool intact = size >= 8 && body_intact(m, 8, size, n);
    std::printf("%s unguaranteed %u %u %u\n", intact ? "message" : "corrupt", slot_of(sender), n, size);
    ++peer.received;
    GaMemoryFree(message);
}

void on_add(uint32_t id, const char* name, uint32_t user)
{
    peer.library.add(id, name, user);
    std::printf("event joined %u %s\n", id, name);
}

void on_delete(uint32_t id, uint32_t user)
{
    peer.library.remove(id, user);
    std::printf("event left %u\n", id);
}

void on_host(uint32_t id, uint32_t user)
{
    peer.library.host_change(id, user);
    std::printf("event host %u\n", id);
}

void print_debug(const char* text)
{
    std::string line(text);
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    std::printf("debug: %s\n", line.c_str());
}

// One pass of the session; waits briefly when it took nothing.
void poll_once()
{
    ServiceProvider* provider = network_state().provider;
    if (!provider || peer.stopped) {
        platform::wait_for_traffic(10);
        return;
    }
    const uint32_t taken = provider->MessagesTaken();
    provider->Receive(RECEIVE_ALL);
    if (provider->MessagesTaken() == taken)
        platform::wait_for_traffic(10);
}

// Polls until `done` or `ms` have passed; whether it was done.
template <typename Done>
bool poll_until(uint32_t ms, Done done)
{
    const uint32_t began = GaTimerMilliseconds();
    while (!done()) {
        if (GaTimerMilliseconds() - began >= ms)
            return false;
        poll_once();
    }
    return true;
}

uint32_t active_slots()
{
    uint32_t n = 0;
    for (uint32_t s = 0; s < peer.players; ++s)
        n += network_state().player_map[s].active != 0;
    return n;
}

// A line of standard input, when one has come.
bool line_arrived(std::string* line)
{
    pollfd p{STDIN_FILENO, POLLIN, 0};
    while (::poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP))) {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0)
            break;
        peer.input.append(buffer, static_cast<size_t>(got));
    }
    const size_t end = peer.input.find('\n');
    if (end == std::string::npos)
        return false;
    *line = peer.input.substr(0, end);
    peer.input.erase(0, end + 1);
    return true;
}

struct Listed {
    std::vector<SessionEntry*> entries;
    static void add(SessionEntry* entry, uint32_t) { listed().entries.push_back(entry); }
    static Listed& listed()
    {
        static Listed l;
        return l;
    }
};

std::vector<SessionEntry*> enumerate()
{
    Listed::listed().entries.clear();
    if (GaNetwork_EnumerateSessions(Listed::add, 0) != 0)
        fail("enumeration");
    return Listed::listed().entries;
}

uint32_t id_of_slot(uint32_t slot)
{
    if (slot >= peer.players || !network_state().player_map[slot].active)
        fail("no player in slot " + std::to_string(slot));
    return network_state().player_map[slot].id;
}

void send_messages(uint32_t slot, uint32_t count, uint32_t size, bool guaranteed)
{
    if (size < LEAST_MESSAGE || size > MAX_MESSAGE_SIZE)
        fail("message size " + std::to_string(size));
    const uint32_t id = id_of_slot(slot);
    std::vector<uint8_t> m(size);
    uint32_t failed = 0;
    for (uint32_t n = 0; n < count; ++n) {
        for (uint32_t at = 0; at < size; ++at)
            m[at] = filler(n, at);
        if (guaranteed) {
            ServiceProvider::EncodeMessageStub(m.data(), size - 4, SYSTEM_USER_MSG, 0);
            m[4] = GUARANTEED_KIND;
            write_le32(&m[5], n);
        } else {
            ServiceProvider::EncodeMessageStub(m.data(), size - 4, WHOLE_MSG, 0);
            write_le32(&m[4], n);
        }
        if (network_state().provider->Send(id, m.data()) != 0) {
            std::printf("send failed %u\n", n);
            ++failed;
        }
    }
    std::printf("sent %u\n", count - failed);
}

constexpr uint32_t RECORD_SIZE = 15;

uint32_t sequence_of(const uint8_t* record)
{
    return (read_le32(record) >> MESSAGE_SEQUENCE_SHIFT) & MESSAGE_SEQUENCE_MASK;
}
constexpr uint32_t FNV_BASIS = 2166136261u;

uint32_t fnv(uint32_t hash, const uint8_t* bytes, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

uint32_t mix(uint32_t seed, uint32_t a, uint32_t b)
{
    uint32_t x = seed * 2654435761u ^ a * 40503u ^ b * 2246822519u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    return x;
}

// A player's command of a frame, as the CommandRecord lays it out after
// the 4 bytes of the library's header: slot, code, first argument, flags,
// second argument, and the frame where the sync value goes.
void fill_record(uint8_t* r, uint32_t seed, uint32_t slot, uint32_t frame)
{
    const uint32_t a = mix(seed, slot, frame);
    const uint32_t b = mix(seed ^ 0x5A5A5A5A, slot, frame);
    r[4] = static_cast<uint8_t>(slot);
    r[5] = static_cast<uint8_t>(a % 119 + 1);
    write_le16(r + 6, static_cast<uint16_t>(a >> 8));
    r[8] = static_cast<uint8_t>(b);
    write_le16(r + 9, static_cast<uint16_t>(b >> 8));
    write_le32(r + 11, frame);
}

uint8_t composite[MAX_MAP_ROWS * RECORD_SIZE];

void lockstep(uint32_t frames, uint32_t seed, uint32_t pace_ms)
{
    NetworkState& n = network_state();
    if (GaNetwork_ChangeExchangeBuffer(composite, RECORD_SIZE) != 0)
        fail("exchange buffer");
    uint32_t last_frame[MAX_MAP_ROWS] = {};
    uint32_t last_id[MAX_MAP_ROWS] = {};
    bool known[MAX_MAP_ROWS] = {};
    uint32_t digest = FNV_BASIS;
    uint32_t failed = 0;
    uint32_t refused = 0;
    const uint32_t began = GaTimerMilliseconds();
    for (uint32_t f = 0; f < frames; ++f) {
        uint8_t own[RECORD_SIZE] = {};
        const uint32_t slot = n.local_index;
        fill_record(own, seed, slot, f);
        const uint32_t base = n.base_timeout_ms;
        const uint32_t start = GaTimerMilliseconds();
        if (GaNetwork_Exchange(own) != 0)
            ++refused;
        const uint32_t took = GaTimerMilliseconds() - start;
        if (took > 1000)
            std::printf("stall %u %u base %u\n", f, took, base);
        bool good = true;
        for (uint32_t s = 0; s < peer.players; ++s) {
            const uint8_t* r = composite + s * RECORD_SIZE;
            if (!n.player_map[s].active) {
                known[s] = false;
                continue;
            }
            // A player who has just come may be active here a composite
            // before the host has its record: until then its slot holds
            // none of its records.
            if (!known[s] && s != slot && r[4] != s)
                continue;
            const uint32_t frame = read_le32(r + 11);
            // The host has dropped a player that this machine has not yet
            // heard has gone: its slot keeps its last record.
            if (known[s] && s != slot && frame == last_frame[s] && last_id[s] == n.player_map[s].id) {
                known[s] = false;
                continue;
            }
            uint8_t expected[RECORD_SIZE];
            fill_record(expected, seed, s, s == slot ? f : frame);
            good = good && std::memcmp(r + 4, expected + 4, RECORD_SIZE - 4) == 0;
            if (known[s] && last_id[s] == n.player_map[s].id)
                good = good && frame == last_frame[s] + 1;
            known[s] = true;
            last_frame[s] = frame;
            last_id[s] = n.player_map[s].id;
        }
        if (!good) {
            ++failed;
            std::printf("check failed %u\n", f);
        }
        const uint32_t size = peer.players * RECORD_SIZE;
        uint8_t hashed[MAX_MAP_ROWS * RECORD_SIZE];
        std::memcpy(hashed, composite, size);
        uint32_t sequence = sequence_of(composite);
        uint32_t own_sequence = sequence_of(composite + slot * RECORD_SIZE);
        if (n.two_player) {
            for (uint32_t s = 0; s < peer.players; ++s)
                std::memset(hashed + s * RECORD_SIZE, 0, 4);
            sequence = sequence_of(composite + n.other_index * RECORD_SIZE);
            own_sequence = sequence_of(own);
        }
        const uint32_t hash = fnv(FNV_BASIS, hashed, size);
        digest = fnv(digest, hashed, size);
        std::printf("frame %u %u %08x\n", f, sequence, hash);
        if (f == 0)
            std::printf("first own-record sequence %u composite sequence %u\n", own_sequence, sequence);
        if (pace_ms) {
            const uint32_t worked = GaTimerMilliseconds();
            while (GaTimerMilliseconds() - worked < pace_ms)
                usleep(500);
        }
    }
    const uint32_t ms = GaTimerMilliseconds() - began;
    std::printf("lockstep frames %u failed %u refused %u digest %08x sequence %u fps %u\n", frames, failed, refused,
                digest, n.sequence, ms ? static_cast<uint32_t>(uint64_t{frames} * 1000 / ms) : 0);
}

uint8_t block_byte(uint32_t seed, uint32_t i) { return static_cast<uint8_t>(mix(seed, i, i >> 9)); }

void take_over_callbacks()
{
    MsgCallbackTable& table = network_state().callbacks;
    peer.library = table;
    table.add = on_add;
    table.remove = on_delete;
    table.host_change = on_host;
    table.system_user = on_system;
    table.whole_message = on_whole;
}

// The service types of the library for IPX, a cable and a modem.
constexpr uint32_t SERVICE_IPX = 1;
constexpr uint32_t SERVICE_MODEM = 2;
constexpr uint32_t SERVICE_CABLE = 3;

void start_network()
{
    if (network_state().provider)
        return;
    if (peer.line == Line::IPX) {
        if (GaNetwork_InitByServiceType(SERVICE_IPX, peer.app, peer.players, nullptr, 0, peer.info, nullptr) != 0)
            fail("no IPX network");
    } else {
        SerialDev dev{peer.com - 1, SERIAL_BAUD, -1, 0, nullptr, nullptr, nullptr, nullptr};
        const uint32_t type = peer.line == Line::MODEM ? SERVICE_MODEM : SERVICE_CABLE;
        // The exchange's buffer from the start, as the game gives it: the
        // other's first record may come before this machine's first
        // exchange, and is kept (and asked for again) rather than dropped.
        if (GaNetwork_InitByServiceType(type, peer.app, peer.players, composite, RECORD_SIZE, peer.info, &dev) != 0)
            fail("no line on COM" + std::to_string(peer.com));
    }
    take_over_callbacks();
}

// What Create and Join hand the provider: the modem's record, else nothing.
void* provider_record()
{
    if (peer.line != Line::MODEM)
        return nullptr;
    peer.modem = ModemStartRecord{};
    peer.modem.command_timeout = MODEM_COMMAND_SECONDS;
    std::snprintf(peer.modem.number, sizeof peer.modem.number, "%s", peer.dial.c_str());
    return &peer.modem;
}

// A modem's dialogue, told before a failure.
void print_modem_result()
{
    if (peer.line == Line::MODEM)
        std::printf("modem result %d response %s\n", peer.modem.result, peer.modem.response);
}

void run(const std::vector<std::string>& words)
{
    const std::string& c = words[0];
    const auto arg = [&](size_t i) {
        if (i >= words.size())
            fail("command " + c + " needs more words");
        return words[i];
    };
    if (c == "host") {
        start_network();
        if (GaNetwork_Create(arg(1).c_str(), peer.name.c_str(), &peer.slot, provider_record()) != 0) {
            print_modem_result();
            fail("host");
        }
        std::printf("hosting %s slot %u\n", arg(1).c_str(), peer.slot);
    } else if (c == "list") {
        start_network();
        const uint32_t times = number(arg(1));
        for (uint32_t k = 1; k <= times; ++k) {
            for (SessionEntry* e : enumerate())
                std::printf("enumeration %u session %s\n", k, e->name);
            if (k < times)
                poll_until(number(arg(2)), [] { return false; });
        }
    } else if (c == "join") {
        start_network();
        const uint32_t ms = number(arg(2));
        const uint32_t began = GaTimerMilliseconds();
        SessionEntry* found = nullptr;
        while (!found) {
            for (SessionEntry* e : enumerate())
                if (arg(1) == e->name)
                    found = e;
            if (!found && GaTimerMilliseconds() - began >= ms)
                fail("session " + arg(1) + " not found");
            if (!found)
                poll_until(100, [] { return false; });
        }
        // The provider may have joined although the host's map never came
        // (a host busy for longer than the library waits): it stays joined.
        if (GaNetwork_Join(found, peer.name.c_str(), &peer.slot, provider_record()) == 0) {
            std::printf("joined %s slot %u\n", arg(1).c_str(), peer.slot);
        } else if (network_state().provider->started) {
            std::printf("joined %s without the host's map\n", arg(1).c_str());
        } else {
            print_modem_result();
            fail("join");
        }
    } else if (c == "wait-players") {
        const uint32_t n = number(arg(1));
        if (!poll_until(number(arg(2)), [n] { return active_slots() >= n; }))
            fail("players " + std::to_string(active_slots()) + " of " + std::to_string(n));
        std::printf("players %u\n", active_slots());
    } else if (c == "players") {
        GaNetwork_GetPlayerInfo();
        std::string roster = "roster";
        for (uint32_t s = 0; s < peer.players; ++s) {
            const PlayerMapEntry& e = network_state().player_map[s];
            if (e.active)
                roster += " " + std::to_string(s) + ":" + std::to_string(e.id) + ":" + e.name;
        }
        uint32_t host = network_state().host_id;
        const uint32_t host_slot = PlayerIdToIndex(&host) ? host : 1000;
        std::printf("%s\nlocal %u host %u\n", roster.c_str(), network_state().local_index, host_slot);
    } else if (c == "no-new-players") {
        GaNetwork_EnableNewPlayers(0);
    } else if (c == "send" || c == "send-guaranteed") {
        send_messages(number(arg(1)), number(arg(2)), number(arg(3)), c == "send-guaranteed");
    } else if (c == "receive") {
        const uint32_t n = number(arg(1));
        poll_until(number(arg(2)), [n] { return peer.received >= n; });
        std::printf("received %u\n", peer.received);
    } else if (c == "poll") {
        poll_until(number(arg(1)), [] { return false; });
    } else if (c == "await") {
        std::string line;
        poll_until(UINT32_MAX, [&] { return line_arrived(&line) && line == arg(1); });
    } else if (c == "say") {
        std::string text;
        for (size_t i = 1; i < words.size(); ++i)
            text += (i > 1 ? " " : "") + words[i];
        std::printf("%s\n", text.c_str());
    } else if (c == "sleep") {
        const uint32_t began = GaTimerMilliseconds();
        while (GaTimerMilliseconds() - began < number(arg(1)))
            usleep(1000);
    } else if (c == "lockstep") {
        lockstep(number(arg(1)), number(arg(2)), words.size() > 3 ? number(arg(3)) : 0);
    } else if (c == "transfer-send") {
        const uint32_t bytes = number(arg(2));
        std::vector<uint8_t> block(bytes);
        for (uint32_t i = 0; i < bytes; ++i)
            block[i] = block_byte(number(arg(3)), i);
        const uint32_t began = GaTimerMilliseconds();
        const int result = GaNetwork_Send(number(arg(1)), block.data(), bytes);
        std::printf("transfer sent %u result %d ms %u\n", bytes, result, GaTimerMilliseconds() - began);
    } else if (c == "transfer-receive") {
        const uint32_t bytes = number(arg(2));
        std::vector<uint8_t> block(bytes);
        const uint32_t began = GaTimerMilliseconds();
        const uint32_t got = GaNetwork_Receive(number(arg(1)), block.data(), bytes);
        bool intact = got == bytes;
        for (uint32_t i = 0; intact && i < bytes; ++i)
            intact = block[i] == block_byte(number(arg(3)), i);
        std::printf("transfer received %u %s ms %u\n", got, intact ? "intact" : "corrupt",
                    GaTimerMilliseconds() - began);
    } else if (c == "refusals") {
        const auto* ipx = dynamic_cast<const IPXServiceProvider*>(network_state().provider);
        std::printf("refused packets %u\n", ipx ? ipx->refused_packets : 0);
    } else if (c == "stop") {
        const uint32_t began = GaTimerMilliseconds();
        GaNetwork_Stop();
        peer.stopped = true;
        std::printf("stopped %u\n", GaTimerMilliseconds() - began);
    } else {
        fail("unknown command " + c);
    }
}

std::vector<std::string> split(const std::string& command)
{
    std::vector<std::string> words;
    std::istringstream in(command);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

} // namespace

int main(int argc, char** argv)
{
    setvbuf(stdout, nullptr, _IOLBF, 0);
    std::vector<std::string> commands;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto value = [&] {
            if (i + 1 >= argc)
                fail("option " + a + " needs a value");
            return std::string(argv[++i]);
        };
        if (a == "--name") {
            peer.name = value();
        } else if (a == "--players") {
            peer.players = number(value());
            if (peer.players == 0)
                fail("players");
        } else if (a == "--app") {
            peer.app.words[0] = number("0x" + value());
        } else if (a == "--limit") {
            peer.limit_ms = number(value());
        } else if (a == "--debug") {
            peer.debug = true;
        } else if (a == "--serial" || a == "--modem") {
            peer.line = a == "--serial" ? Line::CABLE : Line::MODEM;
            peer.com = number(value());
            if (peer.com < 1 || peer.com > 4)
                fail("COM " + std::to_string(peer.com));
        } else if (a == "--dial") {
            peer.dial = value();
        } else {
            commands.push_back(a);
        }
    }
    if (peer.players == 0)
        peer.players = peer.line == Line::IPX ? 4 : 2;
    if (peer.players > MAX_MAP_ROWS)
        fail("players");
    if (peer.limit_ms) {
        std::signal(SIGALRM, on_alarm);
        alarm((peer.limit_ms + 999) / 1000);
    }
    if (peer.debug)
        net_debug_output().hook = print_debug;
    if (GaMemorySetup() != 1)
        fail("no game heap");
    platform::use_udp_ipx();
    platform::set_serial_opener(platform::serial_line_from_environment);
    for (const std::string& command : commands) {
        const std::vector<std::string> words = split(command);
        if (!words.empty())
            run(words);
    }
    if (network_state().provider && !peer.stopped)
        run({"stop"});
    return 0;
}
