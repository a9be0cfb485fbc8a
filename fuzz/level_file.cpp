// The level file loader on arbitrary files or on a well-formed level file
// (packed and plain) with bytes changed: the loader either refuses the file,
// holding nothing, or holds a map whose cells, parcels and objects lie in
// their tables; nothing is written past its pool block.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "fuzz_files.h"
#include "game/core/memory_areas.h"
#include "game/files/level_file.h"
#include "game/sound/block_pool.h"
#include "library/memory.h"
#include "platform/files.h"
#include "tools/datakit/level_file_writer.h"
#include "tools/datakit/rnc_pack.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t POOL_SIZE = 200000;
constexpr uint32_t GUARD = 64;
constexpr uint8_t GUARD_BYTE = 0xA5;

struct Harness {
    Bytes plain, packed;
    Bytes area = Bytes(POOL_SIZE + 1 + GUARD, GUARD_BYTE);
    bool ready = false;

    Harness()
    {
        auto m = datakit::make_one_player_level_map();
        for (int i = 0; i < MAP_CELLS; ++i)
            m->parcels[i] = static_cast<uint16_t>(i % 7);
        plain = datakit::level_file_bytes(*m);
        packed = datakit::rnc_pack(plain).value_or(Bytes());
        platform::set_files(platform::make_temp_files());
        std::filesystem::create_directories(std::filesystem::path(platform::files().root()) / "levels");
        ready = GaMemorySetup() == 1 && allocate_memory_areas() && !packed.empty();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Harness h;
    if (!h.ready || size > (1u << 20))
        return 0;
    // The second byte picks the well-formed file the changes apply to.
    const Bytes& base = size > 1 && (data[1] & 1) ? h.packed : h.plain;
    fuzz::put_file("levels\\level.l1", fuzz::file_from(base, data, size));
    shared_pool_reset();
    level_file_state_reset();
    std::memset(h.area.data(), GUARD_BYTE, h.area.size());
    pool_init(shared_pool().pool, h.area.data() + 1, POOL_SIZE);
    const bool loaded = load_level_file(1);
    if (loaded != (level_map() != nullptr) || (loaded && !level_map_valid(*level_map())))
        __builtin_trap();
    for (size_t i = h.area.size() - GUARD; i < h.area.size(); ++i)
        if (h.area[i] != GUARD_BYTE)
            __builtin_trap();
    release_level_block();
    return 0;
}
