/*
 * Simulates an IPX segment inside one process. join hands out numbered nodes. A node's valid send
 * reaches carry, which copies the datagram to each addressed node after drawing loss, duplication
 * and a delay from the bus's seeded generator. Copies wait as flights until pump hands the due
 * ones to their nodes' socket tables, in due time and then send order. next_delivery gives the
 * earliest waiting time, and a destroyed node removes itself and its flights.
 */
#include "platform/ipx_bus.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/clock.h"
#include "platform/transports.h"

namespace platform {

class IpxBusNode : public IpxNode {
public:
    // The node address is 02 00 00 00 00 n, n being the join count, so the first node joined gets
    // 02 00 00 00 00 01.
    IpxBusNode(IpxBus* bus, uint8_t number) : bus_(bus)
    {
        node_[0] = 0x02;
        node_[5] = number;
    }
    ~IpxBusNode() override { bus_->leave(this); }

    void send(const uint8_t* datagram, size_t size) override
    {
        if (ipx_datagram_valid(datagram, size))
            bus_->carry(this, datagram, size);
    }
    size_t receive(uint16_t socket, uint8_t* buffer) override
    {
        // Pumping first moves every flight already due into the socket tables, so a receive sees
        // datagrams whose delay has run out even when nothing else pumped the bus.
        bus_->pump();
        return sockets_.take(socket, buffer);
    }

    bool addressed(const uint8_t* datagram) const
    {
        return ipx_to_all_nodes(datagram) ||
               std::memcmp(datagram + offsetof(IpxHeader, destination_node), node_, 6) == 0;
    }
    void deliver(const std::vector<uint8_t>& datagram) { sockets_.deliver(datagram.data(), datagram.size()); }

private:
    IpxBus* bus_;
};

// The seed is spread by a multiply and offset by one, so seed 0 starts the xorshift state at 1
// rather than 0.
IpxBus::IpxBus(const IpxBusFaults& faults) : faults_(faults), random_(faults.seed * 0x9E3779B97F4A7C15ull + 1)
{
    Transport t{};
    t.pump = [](void* self) { static_cast<IpxBus*>(self)->pump(); };
    t.next_delivery = [](void* self) { return static_cast<IpxBus*>(self)->next_delivery(); };
    t.context = this;
    registration_ = register_transport(t);
}

IpxBus::~IpxBus() { unregister_transport(registration_); }

std::unique_ptr<IpxTransport> IpxBus::join()
{
    auto node = std::make_unique<IpxBusNode>(this, ++joined_);
    nodes_.push_back(node.get());
    return node;
}

uint32_t IpxBus::draw(uint32_t below)
{
    // xorshift64*: the bus's own stream, apart from the game's.
    random_ ^= random_ >> 12;
    random_ ^= random_ << 25;
    random_ ^= random_ >> 27;
    // The high 32 bits of the scrambled product are reduced modulo below; below 0 still advances
    // the state and gives 0.
    return below == 0 ? 0 : static_cast<uint32_t>((random_ * 0x2545F4914F6CDD1Dull) >> 32) % below;
}

void IpxBus::schedule(IpxBusNode* to, const uint8_t* datagram, size_t size)
{
    // Delays are uniform over [min, max]: min 10 and max 30 give spread 21, draws 0 to 20, so 10
    // to 30 ms; when max is not above min every copy waits exactly min.
    const uint32_t spread = faults_.max_delay_ms > faults_.min_delay_ms ? faults_.max_delay_ms - faults_.min_delay_ms + 1 : 1;
    const uint64_t due = clock().milliseconds() + faults_.min_delay_ms + draw(spread);
    flights_.push_back(Flight{due, sent_++, to, std::vector<uint8_t>(datagram, datagram + size)});
}

void IpxBus::carry(IpxBusNode* from, const uint8_t* datagram, size_t size)
{
    (void)from; // a node hears its own broadcasts, as on a real segment
    for (IpxBusNode* to : nodes_) {
        if (!to->addressed(datagram))
            continue;
        // draw(1000) yields 0 to 999, so loss_per_mille 50 drops a copy when the draw is under 50,
        // that is 5 percent.
        if (draw(1000) < faults_.loss_per_mille)
            continue;
        schedule(to, datagram, size);
        if (draw(1000) < faults_.duplicate_per_mille)
            schedule(to, datagram, size);
    }
}

void IpxBus::pump()
{
    const uint64_t now = clock().milliseconds();
    // Flights not yet due stay in front in their old order; the due ones are moved out, then
    // sorted by due time with ties in send order.
    const auto waiting = std::stable_partition(flights_.begin(), flights_.end(),
                                               [now](const Flight& f) { return f.due_ms > now; });
    std::vector<Flight> due(std::make_move_iterator(waiting), std::make_move_iterator(flights_.end()));
    flights_.erase(waiting, flights_.end());
    std::sort(due.begin(), due.end(),
              [](const Flight& a, const Flight& b) { return a.due_ms != b.due_ms ? a.due_ms < b.due_ms : a.order < b.order; });
    for (const Flight& f : due)
        f.to->deliver(f.datagram);
}

uint64_t IpxBus::next_delivery() const
{
    uint64_t next = NO_DELIVERY;
    for (const Flight& f : flights_)
        next = std::min(next, f.due_ms);
    return next;
}

void IpxBus::leave(IpxBusNode* node)
{
    std::erase(nodes_, node);
    // Dropping the node's flights keeps pump from delivering to a destroyed node.
    std::erase_if(flights_, [node](const Flight& f) { return f.to == node; });
}

} // namespace platform
