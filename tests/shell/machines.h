// Machines of a network game in one process: each machine keeps its own
// copy of every topic of game state and memory areas of its own, swapped in
// for its part of a frame. The resources (the display, the keyboard driver,
// the language file) are the process's and stay shared. The lock-step tests,
// the window tests and the simulation's bench (tests/sim/bench/sim_bench.h)
// run them.
#pragma once
#include <cstring>
#include <vector>

#include "game/core/memory_areas.h"
#include "game/core/state_topics.h"
#include "game/shell/state_topics.h"

// A machine: its own copy of every topic of game state, and memory areas of
// its own (swapped by their pointers).
struct Machine {
    std::vector<std::vector<uint8_t>> areas;
    uint8_t* area_pointers[AREA_COUNT];
    std::vector<std::vector<uint8_t>> topics; // in the list's order; empty for a resource

    // Takes the running state as this machine's, with areas of its own.
    void take()
    {
        areas.clear();
        for (int i = 0; i < AREA_COUNT; ++i) {
            const MemoryArea& a = memory_areas().areas[i];
            areas.emplace_back(a.data, a.data + a.size);
            area_pointers[i] = areas.back().data();
        }
        topics.clear();
        for (const StateTopic& t : game_state_topics())
            topics.emplace_back(t.kind == TOPIC_GAME ? t.size : 0);
        save();
    }
    void save()
    {
        const auto list = game_state_topics();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].kind == TOPIC_GAME)
                std::memcpy(topics[i].data(), list[i].record(), list[i].size);
    }
    void load()
    {
        const auto list = game_state_topics();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].kind == TOPIC_GAME)
                std::memcpy(list[i].record(), topics[i].data(), list[i].size);
        for (int i = 0; i < AREA_COUNT; ++i)
            memory_areas().areas[i].data = area_pointers[i];
    }

    // This machine's copy of the topic whose live record is `live`.
    template <typename T>
    T of(T& live) const
    {
        const auto list = game_state_topics();
        T copy{};
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].record() == &live && list[i].kind == TOPIC_GAME)
                std::memcpy(&copy, topics[i].data(), sizeof copy);
        return copy;
    }
};
