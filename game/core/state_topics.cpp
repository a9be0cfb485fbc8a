/*
 * Walks a topic list in registry order to reset it, to hash each topic's part, or to hash every
 * record's raw bytes; both hashes start from HASH_START.
 */
#include "game/core/state_topics.h"

#include "game/core/state_hash.h"

void reset_state_topics(std::span<const StateTopic> topics, bool resources)
{
    for (const StateTopic& t : topics)
        if (t.kind == TOPIC_GAME || resources)
            t.reset();
}

uint32_t hash_state_topics(std::span<const StateTopic> topics)
{
    uint32_t hash = HASH_START;
    for (const StateTopic& t : topics)
        if (t.hash)
            hash = t.hash(hash);
    return hash;
}

uint32_t hash_topic_records(std::span<const StateTopic> topics)
{
    uint32_t hash = HASH_START;
    for (const StateTopic& t : topics) {
        // The raw record bytes go in first, then the topic's own hash part, which only a topic
        // with a non-null hash adds.
        hash = hash_bytes(hash, t.record(), t.size);
        if (t.hash)
            hash = t.hash(hash);
    }
    return hash;
}
