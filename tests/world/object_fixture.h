// A world with a hospital for objects: player 0 owns the cells of columns
// and rows 0..39 and has the table's prices and strengths and money to
// spend; helpers read and build objects and the animation tables the
// object states step through.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/core/random.h"
#include "game/core/rodadezi.h"
#include "game/core/ticks.h"
#include "game/world/anim_tables.h"
#include "game/world/objects.h"
#include "game/world/staff_calls.h"
#include "tests/world/world_fixture.h"

constexpr int OWN_AREA = 40;
constexpr int32_t START_BALANCE = 1000000;

struct ObjectTest : WorldTest {
    void SetUp() override
    {
        WorldTest::SetUp();
        for (int y = 0; y < OWN_AREA; ++y)
            for (int x = 0; x < OWN_AREA; ++x)
                cell(x, y).owner_bits = 1;
        Rodadezi& h = *rodadezi_record(0);
        for (int k = 0; k < OBJECT_KIND_COUNT; ++k) {
            h.object_kinds[k].price = object_type(k)->StartCost;
            h.object_kinds[k].strength = object_type(k)->StartStrength;
            h.object_kinds[k].available = 1;
        }
        h.balance = START_BALANCE;
    }

    void TearDown() override
    {
        anim_tables_reset();
        WorldTest::TearDown();
    }

    static Thing& thing(uint16_t index) { return *thing_record(index); }
    static int32_t balance(int player = 0) { return rodadezi_record(player)->balance; }
    static uint16_t here(int column, int row) { return static_cast<uint16_t>(cell_index(column, row)); }

    // The things of the player's list of a kind, from its head.
    static std::vector<uint16_t> list_of_kind(int kind, int player = 0)
    {
        std::vector<uint16_t> out;
        for (uint16_t i = list_head(player, LIST_FIRST_OBJECT + kind); i && out.size() < 100;
             i = thing_record(i)->object.next_of_kind)
            out.push_back(i);
        return out;
    }

    // The seed after `draws` more numbers of the main stream, the stream
    // itself left where it was; with values, the numbers drawn.
    static uint32_t seed_after(int draws, std::vector<uint32_t>* values = nullptr)
    {
        const RandomState saved = random_state();
        for (int i = 0; i < draws; ++i) {
            const uint32_t v = game_random();
            if (values)
                values->push_back(v);
        }
        const uint32_t seed = random_state().main_seed;
        random_state() = saved;
        return seed;
    }

    // An animation table built here: frames chained by their next, the
    // last of each animation flagged, and start rows pointing at firsts.
    struct Anims {
        std::vector<AnimFrame> frames = std::vector<AnimFrame>(1); // frame 0 unused
        std::vector<AnimStart> starts = std::vector<AnimStart>(2600);

        // An animation of n frames whose start row is `row` (for every
        // facing when all_facings); its first frame.
        uint16_t add(int row, int n, bool all_facings = true, int32_t mirror = 0)
        {
            const uint16_t first = static_cast<uint16_t>(frames.size());
            for (int i = 0; i < n; ++i) {
                AnimFrame f{};
                const bool last = i == n - 1;
                f.flags = i == 0 ? ANIM_FRAME_LAST : 0; // where the loop comes back
                f.next = static_cast<uint16_t>(last ? first : first + i + 1);
                frames.push_back(f);
            }
            for (int o = 0; o < (all_facings ? 4 : 1); ++o) {
                starts[row + o].frame = first;
                starts[row + o].mirror = mirror;
            }
            return first;
        }
        void install()
        {
            set_anim_tables(reinterpret_cast<const uint8_t*>(frames.data()), frames.size() * sizeof(AnimFrame), nullptr,
                            0, nullptr, 0, reinterpret_cast<const uint8_t*>(starts.data()),
                            starts.size() * sizeof(AnimStart));
        }
    };
    Anims anims;
};
