// The fixture of the network library's tests: a virtual clock, a fresh game
// heap, the library's state reset, and its debug texts captured.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "library/memory.h"
#include "net/debug_print.h"
#include "net/network.h"
#include "platform/clock.h"
#include "platform/transports.h"
#include "tests/net/test_provider.h"

struct NetTest : ::testing::Test {
    // Static, because the capture-free hook lambda cannot reach a member through `this`.
    static inline std::vector<std::string> texts;
    platform::VirtualClock* clock = nullptr;

    void SetUp() override
    {
        // The virtual clock is installed first, so every step of the setup that follows already
        // runs on virtual time.
        auto c = std::make_unique<platform::VirtualClock>(platform::virtual_clock_start());
        clock = c.get();
        platform::set_clock(std::move(c));
        // The heap state is reset before GaMemorySetup, which must report 1 for a fresh game heap.
        GaMemoryStateReset();
        ASSERT_EQ(GaMemorySetup(), 1);
        network_state_reset();
        provider_factories_reset();
        network_seam_reset();
        // Cleared before the hook is installed, so that `said` sees only the texts of the current
        // test.
        texts.clear();
        net_debug_output().hook = [](const char* text) { texts.emplace_back(text); };
    }
    void TearDown() override
    {
        // Stops a provider the test left running while the library state still refers to it. The
        // state is then reset, and the clock is removed last.
        if (network_state().provider)
            GaNetwork_Stop();
        network_state_reset();
        provider_factories_reset();
        net_debug_output_reset();
        GaMemoryStateReset();
        platform::set_clock(nullptr);
    }

    // Whether a debug text so far holds `part`.
    static bool said(const std::string& part)
    {
        for (const std::string& t : texts)
            if (t.find(part) != std::string::npos)
                return true;
        return false;
    }
};

// A provider on its own, as the library would set it up, with callbacks
// that record what they were given.
struct Calls {
    // Entries read like "add 3 ANNA u0" or "data 1 40 s2", in the order the callbacks ran.
    std::vector<std::string> log;
    // The callbacks are capture-free lambdas, so they reach the test's object through this
    // pointer. A test must set it before any callback fires.
    static inline Calls* current = nullptr;
    // The buffer the data and transfer callbacks hand back. When `give_buffer` is false they
    // return null instead.
    uint8_t user_buffer[1100] = {};
    bool give_buffer = true;

    static MsgCallbackTable table()
    {
        MsgCallbackTable t{};
        t.add = [](uint32_t id, const char* name, uint32_t user) {
            current->log.push_back("add " + std::to_string(id) + " " + name + " u" + std::to_string(user));
        };
        t.remove = [](uint32_t id, uint32_t) { current->log.push_back("delete " + std::to_string(id)); };
        t.host_change = [](uint32_t id, uint32_t) { current->log.push_back("host " + std::to_string(id)); };
        t.user_data = [](uint32_t sender, uint32_t size, uint32_t sequence, uint32_t) -> void* {
            current->log.push_back("data " + std::to_string(sender) + " " + std::to_string(size) + " s" +
                                   std::to_string(sequence));
            return current->give_buffer ? current->user_buffer : nullptr;
        };
        t.request_exchange_data = [](uint32_t id, uint32_t sequence, uint32_t) {
            current->log.push_back("request " + std::to_string(id) + " s" + std::to_string(sequence));
        };
        t.request_composite = [](uint32_t id, uint32_t sequence, uint32_t) {
            current->log.push_back("composite " + std::to_string(id) + " s" + std::to_string(sequence));
        };
        t.unidirectional = [](uint32_t sender, uint32_t size, uint32_t) -> void* {
            current->log.push_back("transfer " + std::to_string(sender) + " " + std::to_string(size));
            return current->give_buffer ? current->user_buffer : nullptr;
        };
        t.system_user = [](uint32_t sender, const void* payload, uint32_t length, uint32_t) {
            const auto* p = static_cast<const uint8_t*>(payload);
            // Logs the payload's length, then "k" with its first byte.
            current->log.push_back("system " + std::to_string(sender) + " " + std::to_string(length) + " k" +
                                   std::to_string(p[0]));
        };
        return t;
    }
};
