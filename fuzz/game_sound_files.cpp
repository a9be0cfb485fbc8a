// The game's own sound files: the sample bank ("sound-N.dat", its directory
// read at start-up and its samples read into the pool on demand) and the
// music list ("midi/midi.txt"), on arbitrary bytes or on a well-formed bank
// with bytes changed. Every sample the directory gives must lie inside the
// file, and the list's tracks inside their fields.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_files.h"
#include "game/sound/block_pool.h"
#include "game/sound/music.h"
#include "game/sound/sample_bank.h"
#include "game/sound/sound.h"
#include "game/world/sounds.h"
#include "library/memory.h"
#include "platform/files.h"
#include "tools/datakit/sound_bank_writer.h"
#include "tools/datakit/wave_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t HEAP = 64 * 1024;

Bytes make_base()
{
    std::vector<Bytes> images;
    for (int n = 1; n <= 5; ++n)
        images.push_back(datakit::write_wave16(std::vector<int16_t>(300 * n, int16_t(n * 100)), 1, 22050));
    return datakit::write_game_sample_bank(images);
}

bool ready()
{
    platform::set_files(platform::make_temp_files());
    GaMemoryStateReset();
    platform::files().make_dir("Sound");
    platform::files().make_dir("Sound\\midi");
    // Names a list may give.
    fuzz::put_file("Sound\\midi\\a", Bytes(10, 1));
    fuzz::put_file("Sound\\midi\\b.xmi", Bytes(10, 2));
    return GaMemorySetup() == 1;
}

void check_bank(uint64_t file_size)
{
    const SampleBank& bank = sample_bank();
    if (uint64_t{bank.count} * sizeof(SampleEntry) >= HEAP)
        __builtin_trap();
    for (uint32_t n = 0; n < bank.count; ++n)
        if (uint64_t{bank.entries[n].offset} + bank.entries[n].size > file_size)
            __builtin_trap();
    // Reading samples into the pool, evicting as it fills (nothing plays:
    // no sound driver is installed).
    for (uint32_t n = 1; n < bank.count && n < 40; ++n)
        play_cached_sample(SOUND_GENERAL, static_cast<int>(n), 100, 64, 100, 0, 1);
}

void check_list()
{
    const MusicState& m = music_state();
    if (m.track_count > MUSIC_TRACKS)
        __builtin_trap();
    for (int i = 0; i < m.track_count; ++i) {
        const MusicTrack& t = m.tracks[i];
        if (!std::memchr(t.file, 0, sizeof t.file) || !std::memchr(t.title, 0, sizeof t.title) ||
            std::strpbrk(t.file, "\\/:"))
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ok = ready();
    static const Bytes base = make_base();
    static std::vector<uint8_t> heap(HEAP);
    if (!ok || size > (1u << 20))
        return 0;
    const Bytes file = fuzz::file_from(base, data, size);
    fuzz::put_file("BANK.DAT", file);
    shared_pool_reset();
    if (init_sample_bank(heap.data(), HEAP, "BANK.DAT", SAMPLE_FORMAT) == 1)
        check_bank(file.size());
    close_sample_bank();

    fuzz::put_file("Sound\\midi\\midi.txt", Bytes(data, data + size));
    music_state_reset();
    read_music_list();
    check_list();
    return 0;
}
