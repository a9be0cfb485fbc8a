// A transport that counts what passes through it: the sockets opened and
// every datagram sent, kept whole.
#pragma once
#include <memory>
#include <vector>

#include "platform/ipx_transport.h"

// Owned by the caller, which must keep it alive as long as the wrapper.
struct Counts {
    // Counts every open_socket call, whether or not it succeeds.
    int opens = 0;
    std::vector<std::vector<uint8_t>> sent;
};

// Forwards every call to the inner transport and adds counting only to open_socket and send.
class Counting : public platform::IpxTransport {
public:
    Counting(std::unique_ptr<platform::IpxTransport> inner, Counts* counts) : inner_(std::move(inner)), counts_(counts)
    {
    }
    void own_address(uint8_t network[4], uint8_t node[6]) const override { inner_->own_address(network, node); }
    uint8_t open_socket(uint16_t socket, uint16_t* opened) override
    {
        ++counts_->opens;
        return inner_->open_socket(socket, opened);
    }
    void close_socket(uint16_t socket) override { inner_->close_socket(socket); }
    void send(const uint8_t* datagram, size_t size) override
    {
        // The bytes are copied before they are forwarded, so each entry keeps the datagram exactly
        // as it was sent.
        counts_->sent.emplace_back(datagram, datagram + size);
        inner_->send(datagram, size);
    }
    size_t receive(uint16_t socket, uint8_t* buffer) override { return inner_->receive(socket, buffer); }

private:
    std::unique_ptr<platform::IpxTransport> inner_;
    Counts* counts_;
};
