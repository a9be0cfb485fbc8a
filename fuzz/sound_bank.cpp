// The sound layer's bank files (SOUND.DAT and MUSIC.DAT): allocation from
// the size trailer, then bank loads, on arbitrary bytes or on well-formed
// files with bytes changed; every image a loaded table gives must lie inside
// its data part.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_files.h"
#include "library/memory.h"
#include "library/sound.h"
#include "platform/files.h"
#include "tools/datakit/sound_bank_writer.h"
#include "tools/datakit/wave_writer.h"
#include "tools/datakit/xmidi_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The two well-formed bank files that changed-byte inputs start from; one static copy serves every
// input.
struct Base {
    Bytes sound, music;
};

Base make_base()
{
    datakit::SoundBankPart plain, packed, songs;
    // Wave n holds 200*n samples all equal to n*300, so the three images differ in length (200,
    // 400 and 600 samples) and in level.
    for (int n = 1; n <= 3; ++n)
        plain.images.push_back(datakit::write_wave16(std::vector<int16_t>(200 * n, int16_t(n * 300)), 1, 22050));
    // The packed part holds the same images with both data and table marked packed, so both
    // storage forms carry identical content.
    packed = plain;
    packed.pack_data = packed.pack_table = true;
    for (int n = 1; n <= 2; ++n) {
        datakit::XmidiSong song;
        // Each song is a single note, on keys 61 and 62.
        song.events.push_back(datakit::xmidi_note(0, 0, uint8_t(60 + n), 100, 120));
        songs.images.push_back(datakit::write_xmidi_form(song));
    }
    // Sound row a fills only slot 2; row b fills slot 2 packed and slot 6 plain; every other slot
    // stays empty.
    datakit::SoundBankRow a, b;
    a[2] = plain;
    b[2] = packed;
    b[6] = plain;
    // Both music rows are the same row, with songs in slots 0 and 3.
    datakit::MusicBankRow g;
    g[0] = songs;
    g[3] = songs;
    return {datakit::write_sound_dat({a, b}), datakit::write_music_dat({g, g})};
}

bool ready()
{
    // Runs once per process; a false result makes every later input return at once.
    platform::set_files(platform::make_temp_files());
    GaMemoryStateReset();
    return GaMemorySetup() == 1;
}

void check_images(const GaSoundBank& bank, const uint8_t* (*image)(int, uint32_t*))
{
    // Indices run from 0 to count+1, one past each end of the valid range, so any image returned
    // there traps.
    for (int n = 0; n <= bank.count + 1; ++n) {
        uint32_t size = 0;
        const uint8_t* p = image(n, &size);
        if (!p)
            continue;
        if (n < 1 || n > bank.count || p < bank.data || p + size > bank.data + bank.data_loaded ||
            bank.data_loaded > bank.data_size)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ok = ready();
    static const Base base = make_base();
    if (!ok || size > (1u << 20))
        return 0;
    fuzz::put_file("SOUND.DAT", fuzz::file_from(base.sound, data, size));
    fuzz::put_file("MUSIC.DAT", fuzz::file_from(base.music, data, size));

    GaSoundStateReset();
    GaSoundState& s = ga_sound_state();
    std::strcpy(s.sound_directory, ".");
    std::strcpy(s.music_directory, ".");
    s.sound_installed = s.music_installed = 1;
    // Bit 0 of the second byte picks the output format and bit 1 the music type, so all four pairs
    // are reached.
    s.output_format = size > 1 && (data[1] & 1) ? 822 : 1622;
    std::strcpy(s.music_type, size > 1 && (data[1] & 2) ? "w" : "g");

    if (GaSoundAllocateBank(s.output_format) == 1)
        for (uint8_t bank : {0, 1, 0, 2}) {
            GaSoundLoadBank(bank);
            check_images(s.samples, GaSoundSampleImage);
        }
    if (GaSoundAllocateMusicBank() == 1)
        for (uint16_t bank : {0, 1}) {
            GaSoundLoadMusicBank(bank);
            check_images(s.songs, GaSoundSongImage);
        }
    // Both frees run even when allocation failed.
    GaSoundFreeBank();
    GaSoundFreeMusicBank();
    return 0;
}
