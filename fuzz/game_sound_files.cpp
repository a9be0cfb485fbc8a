// The game's own sound files: the sample bank ("sound-N.dat", its directory
// read at start-up and its samples read into the pool on demand) and the
// music list ("midi/midi.txt"), on arbitrary bytes or on a well-formed bank
// with bytes changed. Every sample the directory gives must lie inside the
// file, and the list's tracks inside their fields.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "game/shell/block_pool.h"
#include "game/shell/music.h"
#include "game/shell/sample_bank.h"
#include "game/shell/sound.h"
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

void put(const char* name, const Bytes& bytes)
{
    std::ofstream(platform::files().host_path(name), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool ready()
{
    platform::set_files(platform::make_temp_files());
    GaMemoryStateReset();
    platform::files().make_dir("Sound");
    platform::files().make_dir("Sound\\midi");
    // Names a list may give.
    put("Sound\\midi\\a", Bytes(10, 1));
    put("Sound\\midi\\b.xmi", Bytes(10, 2));
    return GaMemorySetup() == 1;
}

// The input's first byte chooses: even, the input is the file; odd, the
// rest is a list of {u16 offset, byte} changes to a well-formed bank.
Bytes file_from(const Bytes& base, const uint8_t* data, size_t size)
{
    if (size == 0 || !(data[0] & 1))
        return Bytes(data, data + size);
    Bytes file = base;
    for (size_t i = 1; i + 2 < size; i += 3) {
        const size_t at = (size_t(data[i]) | size_t(data[i + 1]) << 8) % file.size();
        file[at] = data[i + 2];
    }
    return file;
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
    const Bytes file = file_from(base, data, size);
    put("BANK.DAT", file);
    shared_pool_reset();
    if (init_sample_bank(heap.data(), HEAP, "BANK.DAT", SAMPLE_FORMAT) == 1)
        check_bank(file.size());
    close_sample_bank();

    put("Sound\\midi\\midi.txt", Bytes(data, data + size));
    music_state_reset();
    read_music_list();
    check_list();
    return 0;
}
