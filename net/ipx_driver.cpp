/*
 * Acts as a real-mode IPX driver over the platform transport, with conventional-memory blocks for
 * 32 send ECBs, 32 SAP listen ECBs, a scratch buffer and a handler block. The handler block holds
 * a call list that names ECBs by segment and offset. Sends and listens are only queued there. They
 * take effect when FlushCommands runs the list, on the 30th queued call or when a caller flushes.
 * A flushed listen marks its ECB listening, and ReadPacket then pulls one datagram from the
 * transport into it. Initialise must succeed first, since every call needs the blocks and the
 * transport.
 */
#include "net/ipx_driver.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "library/clock.h"
#include "library/dos_memory.h"
#include "net/debug_print.h"
#include "platform/byte_order.h"
#include "platform/transports.h"

namespace {

// The last note of any driver.
struct IpxDebugText {
    // A note longer than 79 characters is cut short by vsnprintf.
    char line[80];
};

IpxDebugText& debug_text()
{
    static IpxDebugText text;
    return text;
}

// The broadcast address: an all-ones network and node, with socket given in host order and stored
// in network order.
IpxAddress all_nodes(uint16_t socket)
{
    IpxAddress a{};
    set_ipx_socket(a, socket);
    std::memset(a.network, 0xFF, sizeof a.network);
    std::memset(a.node, 0xFF, sizeof a.node);
    return a;
}

} // namespace

uint16_t ipx_socket(const IpxAddress& address) { return read_be16(address.socket); }
void set_ipx_socket(IpxAddress& address, uint16_t socket) { write_be16(address.socket, socket); }

// The note goes on as a "%s" argument, so a percent sign in the formatted text is not read as a
// directive.
void IpxDebugPrint(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(debug_text().line, sizeof debug_text().line, format, args);
    va_end(args);
    NetDebugPrint("%s", debug_text().line);
}

// last_advertisement starts at the current time, so AnswerSapQuery's first re-advertisement waits
// a full SAP_READVERTISE_HUNDREDTHS.
IpxDriver::IpxDriver()
    : last_advertisement(GaTimerHundredths()), now(0), sap_socket_open(false), own_network{}, own_node{},
      send_selector(0), sap_selector(0), handler_selector(0), scratch_selector(0), send_index(0), queued_calls(0),
      sap_socket(0)
{
    debug_text().line[0] = '\0';
}

// The blocks are freed by Deinitialise, not here; the transport closes.
IpxDriver::~IpxDriver() = default;

// Selector 0 means no block, so this and every accessor built on it give null before Initialise
// and after Deinitialise.
uint8_t* IpxDriver::Block(uint16_t selector) const { return selector ? GaDosMemoryAddress(selector) : nullptr; }
uint8_t* IpxDriver::HandlerBlock() const { return Block(handler_selector); }

uint8_t* IpxDriver::SendEcb(uint32_t i) const
{
    uint8_t* block = Block(send_selector);
    return block && i < IPX_ECB_COUNT ? block + i * IPX_ECB_SIZE : nullptr;
}

uint8_t* IpxDriver::SapEcb(uint32_t i) const
{
    uint8_t* block = Block(sap_selector);
    return block && i < IPX_ECB_COUNT ? block + i * IPX_ECB_SIZE : nullptr;
}

uint8_t* IpxDriver::AllocDosMemory(uint32_t bytes, uint16_t* selector)
{
    const uint16_t s = GaDosMemoryAlloc(bytes);
    *selector = s;
    return s ? GaDosMemoryAddress(s) : nullptr;
}

void IpxDriver::FreeDosMemory(uint16_t selector) { GaDosMemoryFree(selector); }

// Cleared because NextSendEcb takes an ECB whose in-use byte is 0 to be free.
uint8_t* IpxDriver::AllocEcbBlock(uint32_t n, uint16_t* selector)
{
    uint8_t* block = AllocDosMemory(n * IPX_ECB_SIZE, selector);
    if (block)
        std::memset(block, 0, n * IPX_ECB_SIZE);
    return block;
}

void IpxDriver::FreeEcbBlock(uint16_t selector) { FreeDosMemory(selector); }

// Each selector is zeroed after freeing, so a later FreeBlocks frees nothing twice.
void IpxDriver::FreeBlocks()
{
    for (uint16_t* s : {&handler_selector, &send_selector, &scratch_selector, &sap_selector}) {
        if (*s)
            FreeDosMemory(*s);
        *s = 0;
    }
}

// Takes the handler block, the send ECBs, the scratch buffer, the SAP ECBs and the transport, in
// that order. Any failure frees the blocks taken so far and returns 1. The closing
// GetInternetworkAddress fills own_network and own_node, which sockets, responses and sends need.
int IpxDriver::Initialise()
{
    uint8_t* handler = AllocDosMemory(IPX_HANDLER_BLOCK_SIZE, &handler_selector);
    if (!handler) {
        IpxDebugPrint("COULDN'T ALLOCATE FOR DRIVER\n");
        return 1;
    }
    std::memset(handler, 0, IPX_HANDLER_BLOCK_SIZE);
    if (!AllocEcbBlock(IPX_ECB_COUNT, &send_selector)) {
        IpxDebugPrint("COULDN'T ALLOCATE FOR SEND PACKETS\n");
        FreeBlocks();
        return 1;
    }
    if (!AllocDosMemory(IPX_SCRATCH_SIZE, &scratch_selector)) {
        IpxDebugPrint("COULDN'T ALLOCATE FOR SCRATCH BUFFER\n");
        FreeBlocks();
        return 1;
    }
    if (!AllocEcbBlock(IPX_ECB_COUNT, &sap_selector)) {
        IpxDebugPrint("COULDN'T ALLOCATE FOR SAP BUFFER\n");
        FreeBlocks();
        return 1;
    }
    std::string error;
    transport_ = platform::open_ipx_transport(&error);
    if (!transport_) {
        IpxDebugPrint("IPX DRIVER NOT INSTALLED\n");
        FreeBlocks();
        return 1;
    }
    uint8_t address[10];
    GetInternetworkAddress(address);
    queued_calls = 0;
    return 0;
}

void IpxDriver::Deinitialise()
{
    // A zero handler selector means Initialise never succeeded or Deinitialise already ran.
    if (!handler_selector) {
        IpxDebugPrint("DEINIT FAILED\n");
        return;
    }
    if (sap_socket_open && transport_) {
        IpxDebugPrint("CLOSING SOCKET %x\n", sap_socket);
        // sap_socket holds the socket's bytes in network order; reading them big-endian gives the
        // number the transport takes.
        transport_->close_socket(read_be16(reinterpret_cast<const uint8_t*>(&sap_socket)));
        IpxDebugPrint("SOCKET CLOSED\n");
    }
    sap_socket_open = false;
    transport_.reset();
    FreeBlocks();
    IpxDebugPrint("DEINIT SUCCESSFULL\n");
    last_advertisement = GaTimerHundredths();
    queued_calls = 0;
}

// Returns 0xFF without a transport or scratch buffer; otherwise the 4-byte network and 6-byte node
// pass through the scratch buffer and are kept.
int IpxDriver::GetInternetworkAddress(uint8_t out[10])
{
    uint8_t* scratch = Block(scratch_selector);
    if (!transport_ || !scratch)
        return 0xFF;
    transport_->own_address(scratch, scratch + 4);
    std::memcpy(out, scratch, 10);
    std::memcpy(own_network, scratch, 4);
    std::memcpy(own_node, scratch + 4, 6);
    IpxDebugPrint("NETWORK %x%x%x%x\nNODE %02x%02x%02x%02x%02x%02x\n", own_network[0], own_network[1],
                  own_network[2], own_network[3], own_node[0], own_node[1], own_node[2], own_node[3], own_node[4],
                  own_node[5]);
    return 0;
}

// Returns the transport's code, or platform::IPX_SOCKET_TABLE_FULL before Initialise; the address
// changes only when the socket opened.
uint8_t IpxDriver::OpenSocket(IpxAddress& address, uint8_t longevity)
{
    (void)longevity; // sockets live until closed or the transport closes
    // The wanted socket is read from the field's bytes little-endian, as callers store it.
    const uint16_t wanted = read_le16(address.socket);
    if (!transport_)
        return platform::IPX_SOCKET_TABLE_FULL;
    uint16_t opened = 0;
    const uint8_t code = transport_->open_socket(wanted, &opened);
    IpxDebugPrint("OPEN SOCKET 0x%x, RETURN CODE 0x%x\n", wanted, code);
    if (code == platform::IPX_SOCKET_OPENED) {
        set_ipx_socket(address, opened);
        std::memset(address.zero, 0, sizeof address.zero);
        std::memcpy(address.network, own_network, 4);
        std::memcpy(address.node, own_node, 6);
    }
    return code;
}

void IpxDriver::CloseSocket(const IpxAddress& address)
{
    IpxDebugPrint("CLOSING SOCKET %x\n", ipx_socket(address));
    if (transport_)
        transport_->close_socket(ipx_socket(address));
    IpxDebugPrint("SOCKET CLOSED\n");
}

uint8_t* IpxDriver::NextSendEcb()
{
    // Bounded: each of the 31 ECBs is looked at once.
    for (uint32_t tries = 0; tries < IPX_SEND_ECBS_USED; ++tries) {
        // send_index is the 1-based index of the ECB last handed out, so the search starts after
        // it and wraps: 31 gives 31 % 31 + 1 = 1, the first ECB, and the 32nd ECB is never used.
        send_index = send_index % IPX_SEND_ECBS_USED + 1;
        uint8_t* ecb = SendEcb(send_index - 1);
        if (ecb && ecb[ECB_IN_USE] == 0)
            return ecb;
    }
    return nullptr;
}

// True means queued: the packet leaves at the next FlushCommands, and until then the in-use byte
// of 1 keeps NextSendEcb off this ECB.
bool IpxDriver::SendPacket(const IpxAddress& source, const IpxAddress& destination, const void* data, uint32_t length)
{
    if (length > platform::IPX_MAX_DATA)
        return false;
    uint8_t* ecb = NextSendEcb();
    if (!ecb) {
        IpxDebugPrint("NO FREE SEND ECB\n");
        return false;
    }
    std::memset(ecb, 0, IPX_ECB_SIZE);
    ecb[ECB_IN_USE] = 1;
    std::memcpy(ecb + ECB_SOCKET, source.socket, 2);
    std::memcpy(ecb + ECB_IMMEDIATE_ADDRESS, destination.node, 6);
    write_le16(ecb + ECB_FRAGMENT_COUNT, 1);
    // Header plus data, so a 66-byte SAP response gives 66 + IPX_HEADER_SIZE; RunCall later writes
    // this size into the header's length field.
    write_le16(ecb + ECB_FRAGMENT_SIZE, static_cast<uint16_t>(length + platform::IPX_HEADER_SIZE));
    uint8_t* header = ecb + ECB_PACKET;
    write_be16(header + offsetof(platform::IpxHeader, length), platform::IPX_HEADER_SIZE);
    std::memcpy(header + offsetof(platform::IpxHeader, destination_network), destination.network, 4);
    std::memcpy(header + offsetof(platform::IpxHeader, destination_node), destination.node, 6);
    std::memcpy(header + offsetof(platform::IpxHeader, destination_socket), destination.socket, 2);
    if (length)
        std::memcpy(ecb + ECB_DATA, data, length);
    QueueSend(ecb);
    return true;
}

// The ECB only becomes ECB_LISTENING, and so able to take a packet, when FlushCommands runs the
// queued call.
void IpxDriver::ListenForPacket(uint8_t* ecb, const IpxAddress& address)
{
    std::memset(ecb, 0, IPX_ECB_SIZE);
    std::memcpy(ecb + ECB_SOCKET, address.socket, 2);
    ecb[ECB_IN_USE] = 1;
    write_le16(ecb + ECB_FRAGMENT_COUNT, 1);
    write_le16(ecb + ECB_FRAGMENT_SIZE, platform::IPX_MAX_DATAGRAM);
    write_be16(ecb + ECB_PACKET + offsetof(platform::IpxHeader, length), platform::IPX_HEADER_SIZE);
    QueueEcb(IPX_LISTEN_FOR_PACKET, ecb);
}

// A listening ECB takes at most one datagram from the transport per call. A filled ECB stays
// complete, so reading it again returns the same packet until ListenForPacket re-arms it.
uint32_t IpxDriver::ReadPacket(uint8_t* ecb, IpxAddress* source)
{
    if (ecb[ECB_IN_USE] == ECB_LISTENING && transport_) {
        uint8_t datagram[platform::IPX_MAX_DATAGRAM];
        const size_t size = transport_->receive(read_be16(ecb + ECB_SOCKET), datagram);
        if (size && platform::ipx_datagram_valid(datagram, size)) {
            std::memcpy(ecb + ECB_PACKET, datagram, size);
            ecb[ECB_COMPLETION] = 0;
            ecb[ECB_IN_USE] = 0;
        }
    }
    if (ecb[ECB_IN_USE] != 0 || ecb[ECB_COMPLETION] != 0)
        return 0;
    const uint8_t* header = ecb + ECB_PACKET;
    const uint16_t length = read_be16(header + offsetof(platform::IpxHeader, length));
    if (length < platform::IPX_HEADER_SIZE || length > platform::IPX_MAX_DATAGRAM)
        return 0;
    if (source) {
        std::memcpy(source->socket, header + offsetof(platform::IpxHeader, source_socket), 2);
        std::memset(source->zero, 0, sizeof source->zero);
        std::memcpy(source->network, header + offsetof(platform::IpxHeader, source_network), 4);
        std::memcpy(source->node, header + offsetof(platform::IpxHeader, source_node), 6);
    }
    return length - platform::IPX_HEADER_SIZE;
}

void IpxDriver::QueueSend(uint8_t* ecb) { QueueEcb(IPX_SEND_PACKET, ecb); }

void IpxDriver::QueueEcb(uint16_t function, uint8_t* ecb)
{
    // The call list names the ECB by its real-mode address; one outside
    // conventional memory cannot be given to the driver.
    const uintptr_t base = reinterpret_cast<uintptr_t>(GaDosRealAddress(0, 0, 1));
    const uintptr_t at = reinterpret_cast<uintptr_t>(ecb);
    if (at < base || at - base + IPX_ECB_SIZE > 0x100000)
        return;
    // For example, an ECB 0x12345 bytes past the base becomes segment 0x1234, offset 5.
    const uintptr_t linear = at - base;
    IpxCommand command{};
    command.function = function;
    command.ecb_segment = static_cast<uint16_t>(linear >> 4);
    command.ecb_offset = static_cast<uint16_t>(linear & 15);
    QueueCommand(command);
}

// Appends at entry queued_calls and flushes at the 30th, so at most 30 calls wait, leaving room
// for the relinquish entry FlushCommands adds.
void IpxDriver::QueueCommand(const IpxCommand& command)
{
    uint8_t* handler = HandlerBlock();
    if (!handler)
        return;
    std::memcpy(handler + IPX_CALL_LIST_OFFSET + queued_calls * sizeof(IpxCommand), &command, sizeof command);
    if (++queued_calls >= IPX_MAX_QUEUED_CALLS)
        FlushCommands();
}

// Stands in for the resident driver: a relinquish pumps the platform transports, a listen marks
// its ECB, and a send goes to the transport. Any other function is ignored.
void IpxDriver::RunCall(const IpxCommand& command)
{
    if (command.function == IPX_RELINQUISH_CONTROL) {
        platform::pump_transports();
        return;
    }
    uint8_t* ecb = GaDosRealAddress(command.ecb_segment, command.ecb_offset, IPX_ECB_SIZE);
    if (!ecb || !transport_)
        return;
    if (command.function == IPX_LISTEN_FOR_PACKET) {
        ecb[ECB_IN_USE] = ECB_LISTENING;
        return;
    }
    if (command.function != IPX_SEND_PACKET)
        return;
    // The driver fills in the length and the source from the sending socket.
    const uint16_t size = read_le16(ecb + ECB_FRAGMENT_SIZE);
    uint8_t* header = ecb + ECB_PACKET;
    // A size outside the header-to-datagram range is not sent, yet the ECB is still marked done
    // below and so freed for NextSendEcb.
    if (size >= platform::IPX_HEADER_SIZE && size <= platform::IPX_MAX_DATAGRAM) {
        write_be16(header + offsetof(platform::IpxHeader, length), size);
        std::memcpy(header + offsetof(platform::IpxHeader, source_network), own_network, 4);
        std::memcpy(header + offsetof(platform::IpxHeader, source_node), own_node, 6);
        std::memcpy(header + offsetof(platform::IpxHeader, source_socket), ecb + ECB_SOCKET, 2);
        transport_->send(header, size);
    }
    ecb[ECB_COMPLETION] = 0;
    ecb[ECB_IN_USE] = 0;
}

// Runs the queued entries in order, then a relinquish that pumps the transports; with 3 queued, 4
// entries run. The count is cleared first, so the next QueueCommand starts at the list's first
// entry.
void IpxDriver::FlushCommands()
{
    uint8_t* handler = HandlerBlock();
    if (queued_calls == 0 || !handler)
        return;
    IpxCommand relinquish{IPX_RELINQUISH_CONTROL, 0, 0};
    std::memcpy(handler + IPX_CALL_LIST_OFFSET + queued_calls * sizeof(IpxCommand), &relinquish, sizeof relinquish);
    const uint32_t calls = queued_calls + 1;
    queued_calls = 0;
    for (uint32_t i = 0; i < calls; ++i) {
        IpxCommand command;
        std::memcpy(&command, handler + IPX_CALL_LIST_OFFSET + i * sizeof(IpxCommand), sizeof command);
        RunCall(command);
    }
}

// A 66-byte SAP general response: type, service type, and the name cut to 47 bytes so a zero ends
// it within its 48-byte field. Then come this machine's network and node, the game socket and a
// hop count of 1.
void IpxDriver::BuildResponse(uint8_t* out, uint16_t service_type, const char* name,
                              const IpxAddress& game_socket) const
{
    std::memset(out, 0, SAP_RESPONSE_SIZE);
    write_be16(out, SAP_GENERAL_RESPONSE);
    write_be16(out + 2, service_type);
    if (name)
        std::memcpy(out + 4, name, strnlen(name, SAP_NAME_SIZE - 1));
    std::memcpy(out + 52, own_network, 4);
    std::memcpy(out + 56, own_node, 6);
    std::memcpy(out + 62, game_socket.socket, 2);
    write_be16(out + 64, 1);
}

// On first use, opens the SAP socket and arms all 32 SAP ECBs, falling back to SAP_FALLBACK_SOCKET
// when SAP_SOCKET will not open. It then broadcasts the response from the game socket to whichever
// SAP socket opened, and returns 1 only when neither opens.
int IpxDriver::AdvertiseService(uint16_t service_type, const char* name, const IpxAddress& game_socket)
{
    if (!sap_socket_open) {
        IpxAddress sap{};
        write_le16(sap.socket, SAP_SOCKET);
        if (OpenSocket(sap, 0) != 0) {
            sap = IpxAddress{};
            write_le16(sap.socket, SAP_FALLBACK_SOCKET);
            if (OpenSocket(sap, 0) != 0)
                return 1;
        }
        sap_socket_open = true;
        std::memcpy(&sap_socket, sap.socket, 2);
        for (uint32_t i = 0; i < IPX_ECB_COUNT; ++i)
            ListenForPacket(SapEcb(i), sap);
        FlushCommands();
    }
    uint8_t response[SAP_RESPONSE_SIZE];
    BuildResponse(response, service_type, name, game_socket);
    // The socket given to all_nodes is replaced by the opened SAP socket's bytes.
    IpxAddress to = all_nodes(0);
    std::memcpy(to.socket, &sap_socket, 2);
    SendPacket(game_socket, to, response, SAP_RESPONSE_SIZE);
    FlushCommands();
    return 0;
}

// Sent to both SAP sockets, so a host whose AdvertiseService fell back to SAP_FALLBACK_SOCKET also
// hears it.
void IpxDriver::BroadcastSapQuery(uint16_t query_type, uint16_t service_type, const IpxAddress& source)
{
    uint8_t query[SAP_QUERY_SIZE];
    write_be16(query, query_type);
    write_be16(query + 2, service_type);
    SendPacket(source, all_nodes(SAP_SOCKET), query, SAP_QUERY_SIZE);
    SendPacket(source, all_nodes(SAP_FALLBACK_SOCKET), query, SAP_QUERY_SIZE);
    FlushCommands();
}

// Does nothing until AdvertiseService opened the SAP socket. Answers each general query for
// service_type from another node straight to the querier, and re-arms every ECB it read. It
// re-advertises once more than 4000 hundredths have passed.
void IpxDriver::AnswerSapQuery(uint16_t service_type, const char* name, const IpxAddress& game_socket)
{
    if (!sap_socket_open)
        return;
    uint8_t response[SAP_RESPONSE_SIZE];
    BuildResponse(response, service_type, name, game_socket);
    IpxAddress sap{};
    std::memcpy(sap.socket, &sap_socket, 2);
    bool reposted = false;
    // Once a listening block found nothing waiting, so would the rest.
    bool found_nothing = false;
    for (uint32_t i = 0; i < IPX_ECB_COUNT; ++i) {
        uint8_t* ecb = SapEcb(i);
        if (found_nothing && ecb[ECB_IN_USE] == ECB_LISTENING)
            continue;
        IpxAddress from{};
        const uint32_t length = ReadPacket(ecb, &from);
        found_nothing = found_nothing || ecb[ECB_IN_USE] == ECB_LISTENING;
        // Still listening, or queued but not yet flushed: nothing to read.
        if (ecb[ECB_IN_USE] != 0)
            continue;
        const uint8_t* data = ecb + ECB_DATA;
        const bool own = std::memcmp(from.node, own_node, 6) == 0;
        if (!own && length >= SAP_QUERY_SIZE && read_be16(data) == SAP_GENERAL_QUERY &&
            read_be16(data + 2) == service_type)
            SendPacket(game_socket, from, response, SAP_RESPONSE_SIZE);
        // Every completed ECB is re-armed, answered or not, so a packet is not read twice.
        ListenForPacket(ecb, sap);
        reposted = true;
    }
    now = GaTimerHundredths();
    // The unsigned difference stays right across the timer's wrap; AdvertiseService flushes, so
    // the re-armed listens go out either way.
    if (now - last_advertisement > SAP_READVERTISE_HUNDREDTHS) {
        AdvertiseService(service_type, name, game_socket);
        last_advertisement = now;
    } else if (reposted) {
        FlushCommands();
    }
}
