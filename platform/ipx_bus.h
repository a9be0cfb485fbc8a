// The in-memory IPX network: several transports of one process joined on a
// bus, with loss, delay, duplication and reordering drawn from a seed, on
// the clock in use. Nodes are numbered in the order they join; node i has
// network 0 and node address 02 00 00 00 00 i+1.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ipx_transport.h"

namespace platform {

struct IpxBusFaults {
    uint32_t seed = 1;
    uint32_t loss_per_mille = 0;      // datagrams dropped
    uint32_t duplicate_per_mille = 0; // datagrams delivered twice
    uint32_t min_delay_ms = 0;        // each copy waits a delay drawn in
    uint32_t max_delay_ms = 0;        // [min, max]: unequal delays reorder
};

class IpxBusNode;

class IpxBus {
public:
    explicit IpxBus(const IpxBusFaults& faults = {});
    ~IpxBus();
    IpxBus(const IpxBus&) = delete;
    IpxBus& operator=(const IpxBus&) = delete;

    // A new node on the bus; it leaves the bus when destroyed. The bus must
    // outlive its nodes.
    std::unique_ptr<IpxTransport> join();
    // Moves every datagram whose time has come to its node's sockets.
    void pump();
    // Clock milliseconds of the next delivery, NO_DELIVERY when none waits.
    uint64_t next_delivery() const;

private:
    friend class IpxBusNode;
    struct Flight {
        uint64_t due_ms;
        uint64_t order; // ties go in the order sent
        IpxBusNode* to;
        std::vector<uint8_t> datagram;
    };
    void carry(IpxBusNode* from, const uint8_t* datagram, size_t size);
    void schedule(IpxBusNode* to, const uint8_t* datagram, size_t size);
    void leave(IpxBusNode* node);
    uint32_t draw(uint32_t below);

    IpxBusFaults faults_;
    uint64_t random_;
    uint64_t sent_ = 0;
    uint8_t joined_ = 0;
    std::vector<IpxBusNode*> nodes_;
    std::vector<Flight> flights_;
    int registration_ = -1;
};

} // namespace platform
