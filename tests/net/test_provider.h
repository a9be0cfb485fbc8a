// A provider for tests: whole messages queued between instances in one
// process, each delivered once the virtual clock reaches its time, and raw
// bytes that a test puts in line as any peer could send them. The bus
// registers with the platform as a transport in memory, so the library's
// waits jump the clock to the next delivery.
#pragma once
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "net/service_provider.h"
#include "platform/byte_order.h"
#include "platform/clock.h"
#include "platform/transports.h"

struct TestMessage {
    uint32_t from;
    uint32_t to;
    uint64_t due_ms;
    std::vector<uint8_t> bytes;
    uint32_t guaranteed;
};

class TestBus {
public:
    TestBus()
    {
        platform::Transport t{};
        t.next_delivery = [](void* self) { return static_cast<TestBus*>(self)->next_delivery(); };
        t.context = this;
        handle_ = platform::register_transport(t);
    }
    ~TestBus() { platform::unregister_transport(handle_); }
    TestBus(const TestBus&) = delete;
    TestBus& operator=(const TestBus&) = delete;

    // Puts a message in line for `to`, due `delay_ms` from now.
    void put(uint32_t from, uint32_t to, std::vector<uint8_t> bytes, uint32_t delay = 0)
    {
        queue.push_back(TestMessage{from, to, platform::clock().milliseconds() + delay, std::move(bytes), 0});
    }

    // The first message in line for `to`, when it is due; a later one never
    // overtakes it.
    TestMessage* first_for(uint32_t to)
    {
        for (TestMessage& m : queue)
            if (m.to == to)
                return m.due_ms <= platform::clock().milliseconds() ? &m : nullptr;
        return nullptr;
    }
    void remove(const TestMessage* m)
    {
        for (auto it = queue.begin(); it != queue.end(); ++it)
            if (&*it == m) {
                queue.erase(it);
                return;
            }
    }
    size_t pending_for(uint32_t to) const
    {
        size_t n = 0;
        for (const TestMessage& m : queue)
            n += m.to == to;
        return n;
    }
    uint64_t next_delivery() const
    {
        uint64_t next = platform::NO_DELIVERY;
        for (const TestMessage& m : queue)
            next = m.due_ms < next ? m.due_ms : next;
        return next;
    }

    std::deque<TestMessage> queue;
    std::vector<TestMessage> sent; // every message handed to a transport
    uint32_t delay_ms = 0;         // of every message sent

private:
    int handle_ = -1;
};

class TestProvider : public ServiceProvider {
public:
    TestProvider(TestBus& bus, uint32_t id) : bus_(bus), id_(id) {}

    int Join(SessionEntry*, const char* player_name, void*) override
    {
        ++joins;
        if (join_result != 0)
            return join_result;
        local_id = id_;
        AddPlayer(id_, player_name, 1, 0);
        started = 1;
        return 0;
    }
    int Start(const char* name, const char* player_name, uint32_t, void*) override
    {
        if (start_result != 0)
            return start_result;
        local_id = id_;
        CopyName(session_name, name, NET_NAME_SIZE);
        AddPlayer(id_, player_name, 1, 1);
        started = 1;
        return 0;
    }
    int Stop() override
    {
        started = 0;
        return 0;
    }
    int EnumerateSessions(SessionCallback callback, uint32_t user) override
    {
        for (SessionEntry& s : sessions)
            if (s.in_use)
                callback(&s, user);
        return 0;
    }
    int EnumeratePlayers(SessionEntry*, PlayerCallback callback, uint32_t user) override
    {
        return EnumeratePlayersForSessionRunning(callback, user);
    }
    int Init(const NetAppId& identifier, uint32_t, const MsgCallbackTable* table, uint32_t user) override
    {
        ServiceProvider::Init(table, user);
        app = identifier;
        if (init_result == 0)
            initialised = 1;
        return init_result;
    }
    int Release() override
    {
        ++releases;
        ServiceProvider::Release();
        initialised = 0;
        return release_result;
    }
    int Reserved() override { return 0; }
    int EnableNewPlayers(uint32_t flag) override
    {
        new_players = static_cast<int>(flag);
        return 0;
    }
    int ReadMessage(uint32_t* sender, void* buffer, uint32_t* size) override { return take(sender, buffer, size, true); }
    int PeekMessage(uint32_t* sender, void* buffer, uint32_t* size) override
    {
        return take(sender, buffer, size, false);
    }
    int SendMessage(uint32_t destination, const void* message, uint32_t guaranteed) override
    {
        const auto* p = static_cast<const uint8_t*>(message);
        const uint32_t size = (read_le32(p) & 0xFFFFF) + 4;
        std::vector<uint8_t> bytes(p, p + size);
        bus_.sent.push_back(TestMessage{local_id, destination, 0, bytes, guaranteed});
        if (send_result != 0)
            return send_result;
        bus_.put(local_id, destination, std::move(bytes), bus_.delay_ms);
        return 0;
    }

    // Puts raw bytes in line for this provider as if `from` had sent them.
    void deliver(uint32_t from, std::vector<uint8_t> bytes, uint32_t delay_ms = 0)
    {
        bus_.put(from, id_, std::move(bytes), delay_ms);
    }
    size_t pending() const { return bus_.pending_for(id_); }
    uint32_t id() const { return id_; }

    int init_result = 0;
    int start_result = 0;
    int join_result = 0;
    int release_result = 0;
    int send_result = 0;
    int new_players = -1;
    int joins = 0;
    int releases = 0;
    NetAppId app{};

private:
    int take(uint32_t* sender, void* buffer, uint32_t* size, bool remove)
    {
        TestMessage* m = bus_.first_for(id_);
        if (!m)
            return 0;
        const uint32_t whole = static_cast<uint32_t>(m->bytes.size());
        if (whole > 0 && *size > 0)
            std::memcpy(buffer, m->bytes.data(), whole < *size ? whole : *size);
        *size = whole;
        *sender = m->from;
        if (remove)
            bus_.remove(m);
        return 1;
    }

    TestBus& bus_;
    uint32_t id_;
};

// Messages written out byte by byte, as the wire carries them.
inline std::vector<uint8_t> wire(std::initializer_list<uint32_t> words, const std::string& tail = {})
{
    std::vector<uint8_t> out;
    for (uint32_t w : words)
        append_le32(out, w);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}
// A header word: payload length, type, sequence.
constexpr uint32_t header(uint32_t length, uint32_t type, uint32_t sequence = 0)
{
    return length | (sequence << 20) | (type << 24);
}
