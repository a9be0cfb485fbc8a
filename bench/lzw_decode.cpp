// Decoding the largest patch block the installer carries (the new DOS
// executable) into its file buffer, and the encoder that prepares it.
#include <benchmark/benchmark.h>

#include <vector>

#include "tools/datakit/lzw_pack.h"
#include "upgrader/release.h"
#include "upgrader/upgrader_state.h"

namespace {

PatchBlock largest_block()
{
    const ReleaseData& r = release_data();
    int largest = 0;
    for (int row = 0; row < VERSION_ROWS; ++row)
        if (r.new_table[row].size > r.new_table[largest].size)
            largest = row;
    return r.patches[largest];
}

void BM_DecodeLargestBlock(benchmark::State& state)
{
    const PatchBlock block = largest_block();
    std::vector<uint8_t> out(FILE_BUFFER_SIZE);
    std::vector<uint8_t> workspace(lzw_decode_workspace_size());
    uint32_t size = 0;
    for (auto _ : state) {
        // The output buffer, not the result, is what the optimiser must
        // keep: the library's read-write barrier on a local can lose its
        // value under GCC.
        size = lzw_decode(block, out.data(), FILE_BUFFER_SIZE, workspace.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    if (size == 0)
        state.SkipWithError("the largest block does not decode");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    state.counters["ratio"] = double(block.length) / double(size);
}

void BM_EncodeLargestFile(benchmark::State& state)
{
    const PatchBlock block = largest_block();
    std::vector<uint8_t> file(FILE_BUFFER_SIZE);
    std::vector<uint8_t> workspace(lzw_decode_workspace_size());
    file.resize(lzw_decode(block, file.data(), FILE_BUFFER_SIZE, workspace.data()));
    for (auto _ : state)
        benchmark::DoNotOptimize(datakit::lzw_pack(file));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}

BENCHMARK(BM_DecodeLargestBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeLargestFile)->Unit(benchmark::kMillisecond);

} // namespace
