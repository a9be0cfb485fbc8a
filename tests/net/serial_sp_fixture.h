// The serial providers' tests: a virtual clock, the game heap, the port
// handler as at start-up, and an in-memory line whose COM1 end the provider
// opens and whose far end a SerialPeer plays (or, for tests of two
// providers, COM2 opens).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "net/serial_sp.h"
#include "net_fixture.h"
#include "tests/net/serial_fixture.h"
#include "tests/net/serial_peer.h"

// A line that loses the first bytes written to it.
class LossyLine : public platform::SerialLine {
public:
    LossyLine(std::unique_ptr<platform::SerialLine> inner, int lose) : inner_(std::move(inner)), lose_(lose) {}
    int read(uint8_t* out, int n) override { return inner_->read(out, n); }
    int write(const uint8_t* data, int n) override
    {
        const int lost = std::min(lose_, n);
        lose_ -= lost;
        if (lost == n)
            return n;
        const int put = inner_->write(data + lost, n - lost);
        return put < 0 ? put : put + lost;
    }
    void set_baud(uint32_t baud) override { inner_->set_baud(baud); }
    void set_dtr(bool on) override { inner_->set_dtr(on); }
    void set_rts(bool on) override { inner_->set_rts(on); }
    uint64_t next_delivery() override { return inner_->next_delivery(); }

private:
    std::unique_ptr<platform::SerialLine> inner_;
    int lose_;
};

struct SerialLines {
    static inline platform::MemoryLineFaults faults{};
    static inline std::unique_ptr<platform::SerialLine> far; // the end COM1 talks to
    static inline int com2_loses = 0;                        // bytes lost of what COM2 writes first

    // COM1 makes the pair; COM2, when opened, takes its far end.
    static std::unique_ptr<platform::SerialLine> open(int com, std::string&)
    {
        if (com == 0) {
            auto pair = platform::make_memory_line_pair(faults);
            far = std::move(pair.b);
            return std::move(pair.a);
        }
        if (com == 1 && far)
            return std::make_unique<LossyLine>(std::move(far), com2_loses);
        return nullptr;
    }
};

const NetAppId SERIAL_APP{{0x53, 0x45, 0x52, 0x31}};

struct SerialTest : NetTest {
    std::unique_ptr<peer::SerialPeer> other;
    Calls calls;
    MsgCallbackTable table = Calls::table();

    void SetUp() override
    {
        NetTest::SetUp();
        SerialLines::faults = {};
        SerialLines::far.reset();
        SerialLines::com2_loses = 0;
        clock = serial_state_reset(SerialLines::open);
        Calls::current = &calls;
    }
    void TearDown() override
    {
        if (network_state().provider)
            GaNetwork_Stop();
        other.reset();
        serial_state_clear();
        SerialLines::far.reset();
        Calls::current = nullptr;
        NetTest::TearDown();
    }

    // A provider on COM index `com`, set up with `callbacks`; the far end
    // of COM1 goes to the peer unless COM2 is to have it.
    template <typename Provider = SerialSP>
    std::unique_ptr<Provider> make(uint32_t com = 0, bool with_peer = true, const MsgCallbackTable* callbacks = nullptr)
    {
        SerialDev dev{com, 19200, -1, 0, nullptr, nullptr, nullptr, nullptr};
        auto sp = std::unique_ptr<Provider>(new Provider(&dev));
        EXPECT_EQ(sp->Init(SERIAL_APP, 0, callbacks ? callbacks : &table, 7), 0);
        if (com == 0 && with_peer)
            other = std::make_unique<peer::SerialPeer>(std::move(SerialLines::far));
        return sp;
    }

    uint64_t now() { return clock->milliseconds(); }
};
