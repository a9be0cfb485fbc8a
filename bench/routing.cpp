// Routing many people across a large map: a 128 x 128 hospital of walled
// rooms with doors on a grid of corridors. One benchmark makes routes
// between far-apart cells; the other walks a crowd to their destinations a
// step each at a time, as the thing loop does each tick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

#include "game/core/map_changes.h"
#include "game/core/random.h"
#include "game/world/map.h"
#include "game/world/routing.h"
#include "game/world/routing_pass.h"
#include "game/world/things.h"
#include "world_areas.h"

namespace {

struct World {
    WorldAreas areas;
    World()
    {
        routing_state_reset();
        random_state().main_seed = RANDOM_LEVEL_SEED;
        // 6 x 6 rooms of 12 x 12 cells, a door in each south wall, with
        // three-cell corridors between them.
        for (int bx = 0; bx < 6; ++bx)
            for (int by = 0; by < 6; ++by) {
                const int x1 = 4 + bx * 20, y1 = 4 + by * 20;
                for (int x = x1; x < x1 + 12; ++x) {
                    map_cell_at(x, y1)->north_edge = 80;
                    map_cell_at(x, y1 + 12)->north_edge = 80;
                }
                for (int y = y1; y < y1 + 12; ++y) {
                    map_cell_at(x1, y)->west_edge = 80;
                    map_cell_at(x1 + 12, y)->west_edge = 80;
                }
                map_cell_at(x1 + 5 + (bx + by) % 3, y1 + 12)->north_edge = 0;
            }
    }
};

// A cell inside room (bx, by), or in the corridors for odd values.
int trip_cell(uint32_t n)
{
    const int bx = static_cast<int>(n % 6), by = static_cast<int>((n / 6) % 6);
    const int x = 4 + bx * 20 + 1 + static_cast<int>((n / 36) % 10);
    const int y = 4 + by * 20 + 1 + static_cast<int>((n / 360) % 10);
    return cell_index(x, y);
}

// The reference: a plain breadth-first search over the same map, by the
// same wall test, from one cell to another; the steps of the shortest walk
// or -1.
int breadth_first(int from, int to)
{
    static std::vector<int16_t> distance(MAP_CELLS);
    static std::vector<int> queue(MAP_CELLS);
    std::fill(distance.begin(), distance.end(), int16_t{-1});
    int head = 0, tail = 0;
    distance[static_cast<size_t>(from)] = 0;
    queue[static_cast<size_t>(tail++)] = from;
    while (head < tail) {
        const int cell = queue[static_cast<size_t>(head++)];
        if (cell == to)
            return distance[static_cast<size_t>(cell)];
        const int x = cell_column(cell), y = cell_row(cell);
        for (int d = 0; d < 4; ++d) {
            if (wall_blocked(x, y, d))
                continue;
            const int next = cell_index(x + DIRECTION_DX[d], y + DIRECTION_DY[d]);
            if (distance[static_cast<size_t>(next)] >= 0)
                continue;
            distance[static_cast<size_t>(next)] = static_cast<int16_t>(distance[static_cast<size_t>(cell)] + 1);
            queue[static_cast<size_t>(tail++)] = next;
        }
    }
    return -1;
}

// The trips the route benchmarks make, one after another.
struct Trips {
    uint32_t n = 12345;
    void next(int& from, int& to)
    {
        n = n * 1103515245u + 12345u;
        from = trip_cell(n >> 8);
        to = trip_cell((n >> 8) * 7 + 11);
    }
};

void BM_BreadthFirst(benchmark::State& state)
{
    World world;
    Trips trips;
    int found = 0;
    for (auto _ : state) {
        int from = 0, to = 0;
        trips.next(from, to);
        found += breadth_first(from, to) >= 0;
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BreadthFirst);

// CPU seconds of one breadth-first search, measured now: the crowd's
// figures are also given in these units, which a busy machine moves less
// than absolute times.
double breadth_first_seconds()
{
    Trips trips;
    constexpr int SEARCHES = 200;
    const std::clock_t start = std::clock();
    int found = 0;
    for (int i = 0; i < SEARCHES; ++i) {
        int from = 0, to = 0;
        trips.next(from, to);
        found += breadth_first(from, to) >= 0;
    }
    benchmark::DoNotOptimize(found);
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / SEARCHES;
}

void BM_StartRoute(benchmark::State& state)
{
    World world;
    Trips trips;
    int found = 0;
    for (auto _ : state) {
        int from = 0, to = 0;
        trips.next(from, to);
        RouteRecord route{};
        start_route(route, cell_column(from), cell_row(from), cell_column(to), cell_row(to));
        found += route.count != 0;
        benchmark::DoNotOptimize(route);
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartRoute);

// A crowd walking from room to room, as the thing loop walks people: each
// tick every person takes a step, and one who arrives is sent on to another
// room. The crowd is placed and walked for WARM_UP_TICKS outside the timed
// region, so every first route is made by then; each iteration then walks
// the same TIMED_TICKS from that state, put back between iterations, so the
// figure per tick does not depend on how many iterations run.
constexpr int WARM_UP_TICKS = 40;
constexpr int TIMED_TICKS = 50;

struct Crowd {
    std::vector<uint16_t> people;

    explicit Crowd(int count)
    {
        for (int i = 0; i < count; ++i) {
            const uint16_t p = allocate_thing(RESERVE_PATIENT);
            Thing* t = thing_record(p);
            const int from = trip_cell(static_cast<uint32_t>(i) * 2654435761u);
            const int to = trip_cell(static_cast<uint32_t>(i) * 40503u + 17);
            t->kind = THING_PATIENT;
            t->x = static_cast<uint16_t>(cell_column(from) * 256 + 128);
            t->y = static_cast<uint16_t>(cell_row(from) * 256 + 128);
            t->dest_x = static_cast<uint8_t>(cell_column(to));
            t->dest_y = static_cast<uint8_t>(cell_row(to));
            link_thing_to_tile(p, t->x, t->y);
            people.push_back(p);
        }
    }

    void tick() const
    {
        const RoutingPass pass;
        for (uint16_t p : people) {
            Thing* t = thing_record(p);
            const int d = route_step(p);
            if (d == ROUTE_ARRIVED) {
                const int to = trip_cell(game_random());
                t->dest_x = static_cast<uint8_t>(cell_column(to));
                t->dest_y = static_cast<uint8_t>(cell_row(to));
                continue;
            }
            if (d < 0 || d > 3)
                continue;
            t->facing = static_cast<uint8_t>(d);
            move_thing(p, static_cast<uint16_t>(t->x + DIRECTION_DX[d] * 256),
                       static_cast<uint16_t>(t->y + DIRECTION_DY[d] * 256));
        }
    }
};

// What walking changes: the map's thing lists, the things, the random seeds
// and the routing state.
struct WalkState {
    std::vector<uint8_t> map = std::vector<uint8_t>(memory_areas().areas[AREA_MAP].size);
    std::vector<uint8_t> things = std::vector<uint8_t>(memory_areas().areas[AREA_THING].size);
    RandomState random{};
    RoutingState routing{};

    void keep()
    {
        std::memcpy(map.data(), area_data(AREA_MAP), map.size());
        std::memcpy(things.data(), area_data(AREA_THING), things.size());
        random = random_state();
        routing = routing_state();
    }
    void restore() const
    {
        std::memcpy(area_data(AREA_MAP), map.data(), map.size());
        std::memcpy(area_data(AREA_THING), things.data(), things.size());
        random_state() = random;
        routing_state() = routing;
        // The map was written whole: routing forgets what it learned, so
        // every iteration walks from the same start.
        note_map_change();
    }
};

// FNV-1a over the things, the map and the main seed.
uint32_t walk_hash()
{
    uint32_t h = 2166136261u;
    const auto add = [&h](const uint8_t* p, size_t n) {
        for (size_t i = 0; i < n; ++i)
            h = (h ^ p[i]) * 16777619u;
    };
    add(area_data(AREA_THING), memory_areas().areas[AREA_THING].size);
    add(area_data(AREA_MAP), memory_areas().areas[AREA_MAP].size);
    const uint32_t seed = random_state().main_seed;
    add(reinterpret_cast<const uint8_t*>(&seed), sizeof seed);
    return h;
}

// The timed ticks, a function of their own so that a profiler can count
// them alone (valgrind --tool=callgrind --toggle-collect='*walk_timed_ticks*').
[[gnu::noinline]] void walk_timed_ticks(const Crowd& crowd)
{
    for (int i = 0; i < TIMED_TICKS; ++i)
        crowd.tick();
}

void BM_WalkCrowd(benchmark::State& state)
{
    World world;
    const double reference = breadth_first_seconds();
    const Crowd crowd(static_cast<int>(state.range(0)));
    for (int i = 0; i < WARM_UP_TICKS; ++i)
        crowd.tick();
    WalkState start;
    start.keep();
    start.restore();
    uint32_t end_hash = 0;
    for (auto _ : state) {
        walk_timed_ticks(crowd);
        state.PauseTiming();
        end_hash = walk_hash();
        start.restore();
        state.ResumeTiming();
    }
    // Where the walk ended (the things, the map's thing lists, the seed): a
    // change that only makes walking faster leaves it as it was.
    state.counters["end_hash"] = static_cast<double>(end_hash);
    // Seconds per tick (the time column is per iteration of TIMED_TICKS).
    state.counters["per_tick"] = benchmark::Counter(static_cast<double>(TIMED_TICKS),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    // The same, in breadth-first searches over the map measured in this run.
    state.counters["per_tick_in_bfs"] = benchmark::Counter(static_cast<double>(TIMED_TICKS) * reference,
                                                           benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * TIMED_TICKS *
                            static_cast<int64_t>(crowd.people.size()));
}
BENCHMARK(BM_WalkCrowd)->Arg(100)->Arg(300)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
