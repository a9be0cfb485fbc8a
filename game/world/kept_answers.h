// Answers routing keeps about the map, by a 32-bit key, in an open-addressed
// table: a key lives in its home slot or one of the few after it. Forgetting
// everything is one stamp increment, so a route pays nothing for the answers
// of the map as it was before. When every slot of a key's neighbourhood is
// taken, a new answer replaces the one in its home slot: the table forgets
// answers, it never gives a wrong one.
//
// Builds with checks (without NDEBUG) also keep which route kept each
// answer, so that an answer kept by an earlier route can be worked out again
// and compared.
#pragma once
#include <cstdint>
#include <cstring>

template <class Answer, int SLOT_BITS>
class KeptAnswers {
public:
    static constexpr uint32_t SLOTS = 1u << SLOT_BITS;
    static constexpr int PROBES = 8;

    void forget()
    {
        if (++stamp_ == 0) { // wrapped: forget every old answer
            for (Slot& s : slots_)
                s.stamp = 0;
            stamp_ = 1;
        }
    }

    // The answer kept under the key, or null. `earlier` tells whether a
    // route other than `route` kept it (always false without checks).
    const Answer* find(uint32_t key, [[maybe_unused]] uint32_t route, bool& earlier) const
    {
        earlier = false;
        uint32_t at = home(key);
        for (int probe = 0; probe < PROBES; ++probe, at = (at + 1) & (SLOTS - 1)) {
            const Slot& s = slots_[at];
            if (s.stamp != stamp_)
                return nullptr;
            if (s.key == key) {
#ifndef NDEBUG
                earlier = routes_[at] != route;
#endif
                return &s.answer;
            }
        }
        return nullptr;
    }

    // Keeps an answer under a key that find() did not find.
    void keep(uint32_t key, [[maybe_unused]] uint32_t route, const Answer& answer)
    {
        uint32_t at = home(key);
        for (int probe = 0; probe < PROBES && slots_[at].stamp == stamp_; ++probe)
            at = (at + 1) & (SLOTS - 1);
        if (slots_[at].stamp == stamp_)
            at = home(key);
        slots_[at].key = key;
        slots_[at].stamp = stamp_;
        slots_[at].answer = answer;
#ifndef NDEBUG
        routes_[at] = route;
#endif
    }

private:
    static uint32_t home(uint32_t key) { return (key * 2654435761u) >> (32 - SLOT_BITS); }

    struct Slot {
        uint32_t key;
        uint16_t stamp;
        Answer answer;
    };
    Slot slots_[SLOTS] = {};
#ifndef NDEBUG
    uint32_t routes_[SLOTS] = {};
#endif
    uint16_t stamp_ = 1;
};

// Yes-or-no answers by a 32-bit key, in four bytes a slot: a quarter of
// what KeptAnswers takes for them, so that the slots a crowd's routes touch
// stay in the cache. The key is mixed by multiplying with an odd number,
// which loses nothing: the product's high bits choose the home slot, and a
// slot keeps the product's other bits, its distance from its home, the
// stamp and the answer, from which the key follows exactly. Probing,
// replacing and forgetting as in KeptAnswers.
template <int SLOT_BITS>
class KeptFlags {
public:
    static constexpr uint32_t SLOTS = 1u << SLOT_BITS;
    static constexpr int PROBES = 8;
    static_assert(SLOT_BITS >= 14 && SLOT_BITS <= 20, "the stamp needs the bits the key leaves");
    // The stamp's values, 1 to STAMPS - 1: it takes the bits the key leaves.
    static constexpr uint32_t STAMPS = 1u << (SLOT_BITS - 4);

    void forget()
    {
        if (++stamp_ == STAMPS) { // wrapped: forget every old answer
            std::memset(slots_, 0, sizeof slots_);
            stamp_ = 1;
        }
    }

    // The answer kept under the key (0 or 1), or -1. `earlier` as in
    // KeptAnswers::find.
    int find(uint32_t key, [[maybe_unused]] uint32_t route, bool& earlier) const
    {
        earlier = false;
        const uint32_t mixed = key * MIX;
        uint32_t at = mixed >> REST_BITS;
        const uint32_t tag = stamp_ << STAMP_SHIFT | (mixed & REST_MASK) << 4;
        for (uint32_t probe = 0; probe < PROBES; ++probe, at = (at + 1) & (SLOTS - 1)) {
            const uint32_t s = slots_[at];
            if (s >> STAMP_SHIFT != stamp_)
                return -1;
            if ((s & ~1u) == (tag | probe << 1)) {
#ifndef NDEBUG
                earlier = routes_[at] != route;
#endif
                return static_cast<int>(s & 1);
            }
        }
        return -1;
    }

    // Keeps an answer under a key that find() did not find.
    void keep(uint32_t key, [[maybe_unused]] uint32_t route, bool answer)
    {
        const uint32_t mixed = key * MIX;
        const uint32_t home = mixed >> REST_BITS;
        uint32_t at = home;
        uint32_t probe = 0;
        for (; probe < PROBES && slots_[at] >> STAMP_SHIFT == stamp_; ++probe)
            at = (at + 1) & (SLOTS - 1);
        if (probe == PROBES) {
            at = home;
            probe = 0;
        }
        slots_[at] = stamp_ << STAMP_SHIFT | (mixed & REST_MASK) << 4 | probe << 1 | static_cast<uint32_t>(answer);
#ifndef NDEBUG
        routes_[at] = route;
#endif
    }

private:
    static constexpr uint32_t MIX = 2654435761u; // odd: a one-to-one mix
    static constexpr int REST_BITS = 32 - SLOT_BITS;
    static constexpr uint32_t REST_MASK = (1u << REST_BITS) - 1;
    // A slot: the answer in bit 0, the distance from home in bits 1 to 3,
    // the mixed key's low bits from bit 4, the stamp above them (0 marks a
    // slot never kept in).
    static constexpr int STAMP_SHIFT = REST_BITS + 4;
    static_assert(STAMPS == 1u << (32 - STAMP_SHIFT));
    static_assert(PROBES <= 8, "the distance from home takes three bits");

    uint32_t slots_[SLOTS] = {};
#ifndef NDEBUG
    uint32_t routes_[SLOTS] = {};
#endif
    uint32_t stamp_ = 1;
};

// The points of kept answers of varying length, one after another. The
// owner forgets its answers when the points of a new one do not fit.
template <uint32_t POINTS>
class KeptPoints {
public:
    void forget() { used_ = 0; }
    bool fits(uint32_t count) const { return used_ + count <= POINTS; }

    // Adds points (fits(count) holds); where they start.
    uint32_t add(const uint8_t (*points)[2], uint32_t count)
    {
        const uint32_t first = used_;
        std::memcpy(points_[first], points, static_cast<size_t>(count) * 2);
        used_ += count;
        return first;
    }
    void copy(uint32_t first, uint32_t count, uint8_t (*to)[2]) const
    {
        std::memcpy(to, points_[first], static_cast<size_t>(count) * 2);
    }

private:
    uint8_t points_[POINTS][2] = {};
    uint32_t used_ = 0;
};
