// The IPX driver: event control blocks (ECBs) and buffers in conventional
// memory, sockets, batched send and listen calls, and SAP advertising,
// querying and answering, over the platform's IpxTransport. Opening the
// transport takes the place of finding and entering a resident driver;
// a flush of the call list is when queued sends leave and re-posted listens
// can take packets again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/ipx_transport.h"

#pragma pack(push, 1)
// An IPX address as the provider keeps and sends it.
struct IpxAddress {
    uint8_t socket[2]; // network byte order
    uint8_t zero[4];
    uint8_t network[4];
    uint8_t node[6];
};
// One entry of the driver's call list, in the handler block.
struct IpxCommand {
    uint16_t function;
    uint16_t ecb_offset;
    uint16_t ecb_segment;
};
#pragma pack(pop)
static_assert(sizeof(IpxAddress) == 16);
static_assert(offsetof(IpxAddress, network) == 6);
static_assert(offsetof(IpxAddress, node) == 10);
static_assert(sizeof(IpxCommand) == 6);

// The socket of an address in host order, and setting it.
uint16_t ipx_socket(const IpxAddress& address);
void set_ipx_socket(IpxAddress& address, uint16_t socket);

constexpr uint32_t IPX_ECB_SIZE = 618;
constexpr uint32_t IPX_ECB_COUNT = 32;
constexpr uint32_t IPX_SEND_ECBS_USED = 31;
constexpr uint32_t IPX_HANDLER_BLOCK_SIZE = 2384;
constexpr uint32_t IPX_SCRATCH_SIZE = 208;
constexpr uint32_t IPX_MAX_QUEUED_CALLS = 30;
constexpr uint32_t IPX_CALL_LIST_OFFSET = 144;

// ECB fields (offsets in an ECB).
constexpr uint32_t ECB_IN_USE = 8;
constexpr uint32_t ECB_COMPLETION = 9;
constexpr uint32_t ECB_SOCKET = 10;
constexpr uint32_t ECB_IMMEDIATE_ADDRESS = 28;
constexpr uint32_t ECB_FRAGMENT_COUNT = 34;
constexpr uint32_t ECB_FRAGMENT_ADDRESS = 36;
constexpr uint32_t ECB_FRAGMENT_SIZE = 40;
constexpr uint32_t ECB_PACKET = 42;
constexpr uint32_t ECB_DATA = 72;
// The in-use byte of a listen ECB that the transport may fill.
constexpr uint8_t ECB_LISTENING = 0xFE;

// Driver functions.
constexpr uint16_t IPX_OPEN_SOCKET = 0x00;
constexpr uint16_t IPX_CLOSE_SOCKET = 0x01;
constexpr uint16_t IPX_SEND_PACKET = 0x03;
constexpr uint16_t IPX_LISTEN_FOR_PACKET = 0x04;
constexpr uint16_t IPX_GET_INTERNETWORK_ADDRESS = 0x09;
constexpr uint16_t IPX_RELINQUISH_CONTROL = 0x0A;

// SAP.
constexpr uint16_t SAP_SOCKET = 0x0452;
constexpr uint16_t SAP_FALLBACK_SOCKET = 0x4141;
constexpr uint16_t SAP_GENERAL_QUERY = 0x0001;
constexpr uint16_t SAP_GENERAL_RESPONSE = 0x0002;
constexpr uint32_t SAP_QUERY_SIZE = 4;
constexpr uint32_t SAP_RESPONSE_SIZE = 66;
constexpr uint32_t SAP_NAME_SIZE = 48;
constexpr uint32_t SAP_READVERTISE_HUNDREDTHS = 4000;

// The driver's notes; they print nothing.
void IpxDebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

class IpxDriver {
public:
    IpxDriver();
    ~IpxDriver();
    IpxDriver(const IpxDriver&) = delete;
    IpxDriver& operator=(const IpxDriver&) = delete;

    // 0 success, 1 failure (nothing then stays taken).
    int Initialise();
    void Deinitialise();
    // A block of conventional memory: its bytes (null on failure) and selector.
    uint8_t* AllocDosMemory(uint32_t bytes, uint16_t* selector);
    void FreeDosMemory(uint16_t selector);
    // n cleared ECBs.
    uint8_t* AllocEcbBlock(uint32_t n, uint16_t* selector);
    void FreeEcbBlock(uint16_t selector);

    int GetInternetworkAddress(uint8_t out[10]);
    // The socket field is in host order on entry; on success it holds the
    // socket opened (network order) and own network and node follow it.
    uint8_t OpenSocket(IpxAddress& address, uint8_t longevity);
    void CloseSocket(const IpxAddress& address);
    // At most platform::IPX_MAX_DATA bytes; a longer send, or one while all
    // send ECBs are in use, is refused (false).
    bool SendPacket(const IpxAddress& source, const IpxAddress& destination, const void* data, uint32_t length);
    void ListenForPacket(uint8_t* ecb, const IpxAddress& address);
    // The data length of a received packet and its source; 0 while the ECB
    // is in use, failed or holds no whole packet.
    uint32_t ReadPacket(uint8_t* ecb, IpxAddress* source);
    // The next send ECB whose in-use byte is clear, null when all are in use.
    uint8_t* NextSendEcb();
    void QueueSend(uint8_t* ecb);
    void QueueCommand(const IpxCommand& command);
    void FlushCommands();

    int AdvertiseService(uint16_t service_type, const char* name, const IpxAddress& game_socket);
    void BroadcastSapQuery(uint16_t query_type, uint16_t service_type, const IpxAddress& source);
    void AnswerSapQuery(uint16_t service_type, const char* name, const IpxAddress& game_socket);

    // The ECB of index i (0-31) of the send or SAP receive block.
    uint8_t* SendEcb(uint32_t i) const;
    uint8_t* SapEcb(uint32_t i) const;
    uint8_t* HandlerBlock() const;

    uint32_t last_advertisement;
    uint32_t now;
    bool sap_socket_open;
    uint8_t own_network[4];
    uint8_t own_node[6];
    uint16_t send_selector;
    uint16_t sap_selector;
    uint16_t handler_selector;
    uint16_t scratch_selector;
    uint32_t send_index;
    uint32_t queued_calls;
    uint16_t sap_socket; // network order

private:
    uint8_t* Block(uint16_t selector) const;
    void QueueEcb(uint16_t function, uint8_t* ecb);
    void RunCall(const IpxCommand& command);
    void FreeBlocks();
    void BuildResponse(uint8_t* out, uint16_t service_type, const char* name, const IpxAddress& game_socket) const;

    std::unique_ptr<platform::IpxTransport> transport_;
};
