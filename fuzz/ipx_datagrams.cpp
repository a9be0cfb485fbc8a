// IPX datagrams are outside input: any peer may send any bytes. Each piece
// of the input goes through the datagram check, then onto the in-memory bus
// towards a driver that listens on its game socket and its SAP socket; the
// driver reads its game ECBs and answers SAP queries.
//
// Input: datagrams, each a 2-byte little-endian size and that many bytes
// (cut short at the input's end). A piece of 30 bytes or more has its
// destination node and socket pointed at the driver: bit 0 of its first
// byte picks the game socket or the SAP socket.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "library/memory.h"
#include "net/ipx_driver.h"
#include "platform/clock.h"
#include "platform/dosmem.h"
#include "platform/ipx_bus.h"
#include "platform/transports.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::set_clock(std::make_unique<platform::VirtualClock>(platform::virtual_clock_start()));
    platform::transports_reset();
    platform::dos_memory_reset();
    {
        platform::IpxBus bus;
        std::unique_ptr<platform::IpxTransport> sender = bus.join();
        platform::set_ipx_transport_opener(
            [&bus](std::string*) -> std::unique_ptr<platform::IpxTransport> { return bus.join(); });
        IpxDriver driver;
        if (driver.Initialise() != 0) {
            platform::set_ipx_transport_opener(nullptr);
            return 0;
        }
        IpxAddress game{};
        driver.OpenSocket(game, 0);
        uint16_t selector = 0;
        uint8_t* ecbs = driver.AllocEcbBlock(IPX_ECB_COUNT, &selector);
        for (uint32_t i = 0; i < IPX_ECB_COUNT; ++i)
            driver.ListenForPacket(ecbs + i * IPX_ECB_SIZE, game);
        driver.AdvertiseService(0x08BE, "FUZZ", game);

        size_t at = 0;
        while (at + 2 <= size) {
            const size_t length = std::min<size_t>(data[at] | data[at + 1] << 8, size - at - 2);
            at += 2;
            std::vector<uint8_t> d(data + at, data + at + length);
            at += length;
            if (d.size() >= platform::IPX_HEADER_SIZE) {
                std::memcpy(&d[10], driver.own_node, 6);
                const bool to_sap = d[0] & 1;
                std::memcpy(&d[16], to_sap ? reinterpret_cast<const uint8_t*>(&driver.sap_socket) : game.socket, 2);
            }
            (void)platform::ipx_datagram_valid(d.data(), d.size());
            sender->send(d.data(), d.size());
            for (uint32_t i = 0; i < IPX_ECB_COUNT; ++i) {
                IpxAddress from{};
                uint8_t* ecb = ecbs + i * IPX_ECB_SIZE;
                if (driver.ReadPacket(ecb, &from) || ecb[ECB_IN_USE] == 0)
                    driver.ListenForPacket(ecb, game);
            }
            driver.AnswerSapQuery(0x08BE, "FUZZ", game);
            driver.FlushCommands();
        }
        driver.FreeEcbBlock(selector);
        driver.Deinitialise();
        platform::set_ipx_transport_opener(nullptr);
    }
    platform::transports_reset();
    return 0;
}
