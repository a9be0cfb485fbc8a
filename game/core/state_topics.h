// The registry of state topics: each record of the game's global state, with
// its reset and its part in the state hash. The game start, the tests'
// fixtures and the state hash all walk the one list of them
// (game/shell/state_topics.h), so a topic added there is reset, swapped
// between machines and hashed everywhere alike.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

enum StateTopicKind : uint8_t {
    // Back to its defaults at every game start.
    TOPIC_GAME,
    // Holds heap blocks or an installed driver, which its owner gives back:
    // a fresh run starts with it reset, and a test's fixture resets it once
    // what it held is given back, but a game start leaves it alone.
    TOPIC_RESOURCE,
};

struct StateTopic {
    const char* name;
    StateTopicKind kind;
    void (*reset)();
    void* (*record)(); // the topic's record, `size` bytes
    size_t size;
    uint32_t (*hash)(uint32_t hash); // its part of the state hash; null: none
};

// The entry of a topic whose record an accessor returns by reference.
template <auto& Accessor>
constexpr StateTopic state_topic(const char* name, void (*reset)(), StateTopicKind kind = TOPIC_GAME,
                                 uint32_t (*hash)(uint32_t) = nullptr)
{
    using Record = std::remove_reference_t<decltype(Accessor())>;
    return StateTopic{name, kind, reset, [] { return static_cast<void*>(&Accessor()); }, sizeof(Record), hash};
}

// Resets the topics in order: those of kind TOPIC_GAME, and with
// `resources` those of kind TOPIC_RESOURCE as well.
void reset_state_topics(std::span<const StateTopic> topics, bool resources);
// The state hash over the topics in order.
uint32_t hash_state_topics(std::span<const StateTopic> topics);
// Every topic's whole record and its part of the state hash: what an
// operation that is refused (a damaged saved game) must leave as it was.
uint32_t hash_topic_records(std::span<const StateTopic> topics);
