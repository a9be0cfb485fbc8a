// A game state with the shared pool made over an area of the test's own
// (at an odd address, as the sound heap may leave it), and helpers that
// write level files and level settings into the temporary DOS root.
#pragma once
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/files/level_file.h"
#include "game/sound/block_pool.h"
#include "game/world/level_map.h"
#include "shell_fixture.h"
#include "tools/datakit/binary_file.h"
#include "tools/datakit/level_file_writer.h"
#include "tools/datakit/level_settings_writer.h"

struct LevelTest : ShellTest {
    static constexpr uint32_t POOL_SIZE = 400000;
    static constexpr uint32_t GUARD = 64;
    static constexpr uint8_t GUARD_BYTE = 0xA5;
    std::vector<uint8_t> pool_area;

    void SetUp() override
    {
        ShellTest::SetUp();
        shared_pool_reset();
        level_file_state_reset();
        level_map_state_reset();
        make_pool(POOL_SIZE);
        std::filesystem::create_directories(levels());
    }

    void TearDown() override
    {
        release_level_block();
        shared_pool_reset();
        level_file_state_reset();
        level_map_state_reset();
        ShellTest::TearDown();
    }

    // The pool starts one byte past an aligned address and is followed by
    // guard bytes that nothing may write.
    void make_pool(uint32_t size)
    {
        pool_area.assign(size + 1 + GUARD, GUARD_BYTE);
        ASSERT_EQ(pool_init(shared_pool().pool, pool_area.data() + 1, size), 1);
    }
    bool guard_intact() const
    {
        for (size_t i = pool_area.size() - GUARD; i < pool_area.size(); ++i) {
            if (pool_area[i] != GUARD_BYTE)
                return false;
        }
        return true;
    }

    static std::filesystem::path levels() { return std::filesystem::path(platform::files().root()) / "levels"; }

    static std::unique_ptr<LevelMap> one_player_map() { return datakit::make_one_player_level_map(); }

    static void write_level(int level, const LevelMap& m, bool packed = true)
    {
        ASSERT_TRUE(datakit::write_level_file((levels() / ("level.l" + std::to_string(level))).string(), m, packed));
    }
    static void write_level_bytes(int level, const std::vector<uint8_t>& bytes)
    {
        ASSERT_TRUE(datakit::write_binary_file((levels() / ("level.l" + std::to_string(level))).string(), bytes));
    }
    static void write_settings(const std::string& name, const std::vector<std::string>& lines)
    {
        ASSERT_TRUE(datakit::write_level_settings((levels() / name).string(), lines));
    }
};
