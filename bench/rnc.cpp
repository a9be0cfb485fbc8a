// Unpacking speed (the loader unpacks every data file it reads) and the
// packer's speed and ratio on text-like and run-coded sprite-like data.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "library/rnc.h"
#include "tools/datakit/rnc_pack.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes text_like(size_t n)
{
    const std::string words[] = {"the ", "ward ", "nurse ", "doctor ", "patient ", "queue ", "\r\n", "room "};
    // The fixed seed makes each run produce the same bytes, and the last word is cut off at n.
    std::mt19937 gen(1);
    Bytes b;
    while (b.size() < n) {
        const std::string& w = words[gen() % std::size(words)];
        b.insert(b.end(), w.begin(), w.end());
    }
    b.resize(n);
    return b;
}

// Rows of literal runs and skips, as a sprite sheet's .dat holds.
Bytes sprite_like(size_t n)
{
    // This uses seed 2, a different stream from the text data.
    std::mt19937 gen(2);
    Bytes b;
    while (b.size() < n) {
        // Each row is a count byte from 1 to 12, then that many pixels, then one byte in 250 to
        // 255. A count of 3 with base 32 might give 3, 33, 32, 35, 253.
        const int run = 1 + static_cast<int>(gen() % 12);
        b.push_back(static_cast<uint8_t>(run));
        // All of a row's pixels lie within 0 to 3 of a base that is a multiple of 16 below 128.
        const uint8_t base = static_cast<uint8_t>(gen() % 8 * 16);
        for (int i = 0; i < run; ++i)
            b.push_back(static_cast<uint8_t>(base + gen() % 4));
        b.push_back(static_cast<uint8_t>(256 - 1 - gen() % 6));
        // About one row in four is followed by a zero byte.
        if (gen() % 4 == 0)
            b.push_back(0);
    }
    b.resize(n);
    return b;
}

void unpack_in_place(benchmark::State& state, const Bytes& data)
{
    const Bytes packed = *datakit::rnc_pack(data);
    GaRncHeader h{};
    GaRncReadHeader(packed.data(), static_cast<uint32_t>(packed.size()), &h);
    // Unpacking happens in place, so the buffer is the unpacked size plus the leeway the header
    // asks for.
    Bytes buffer(data.size() + h.leeway);
    for (auto _ : state) {
        // Each unpack overwrites the packed bytes, so they are copied back inside the timed loop,
        // and the copy counts in the time.
        std::memcpy(buffer.data(), packed.data(), packed.size());
        benchmark::DoNotOptimize(GaRncUnpackChecked(buffer.data(), static_cast<uint32_t>(packed.size()),
                                                    buffer.data(), static_cast<uint32_t>(buffer.size())));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
    // A ratio is the packed size over the original size, so smaller is better.
    state.counters["ratio"] = double(packed.size()) / double(data.size());
}

void pack(benchmark::State& state, const Bytes& data)
{
    size_t packed_size = 0;
    for (auto _ : state)
        packed_size = datakit::rnc_pack(data)->size();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
    state.counters["ratio"] = double(packed_size) / double(data.size());
}

// Each benchmark works on 1 MiB of generated data.
void BM_UnpackText(benchmark::State& state) { unpack_in_place(state, text_like(1 << 20)); }
void BM_UnpackSprites(benchmark::State& state) { unpack_in_place(state, sprite_like(1 << 20)); }
void BM_PackText(benchmark::State& state) { pack(state, text_like(1 << 20)); }
void BM_PackSprites(benchmark::State& state) { pack(state, sprite_like(1 << 20)); }

BENCHMARK(BM_UnpackText);
BENCHMARK(BM_UnpackSprites);
BENCHMARK(BM_PackText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackSprites)->Unit(benchmark::kMillisecond);

} // namespace
