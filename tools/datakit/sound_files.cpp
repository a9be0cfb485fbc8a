#include "tools/datakit/sound_files.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "game/shell/sample_bank.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/game_music.h"
#include "tools/datakit/game_sounds.h"
#include "tools/datakit/sound_bank_writer.h"

namespace datakit {

namespace {

constexpr uint32_t LARGEST_SOUND_HEAP = 819200;

void write_bank(const DataSet& set, const std::string& relative, const std::vector<std::vector<uint8_t>>& images)
{
    set.write(relative, write_game_sample_bank(images));
    std::vector<uint8_t> heap(LARGEST_SOUND_HEAP);
    const std::string path = (set.out / relative).string();
    const bool opened = init_sample_bank(heap.data(), LARGEST_SOUND_HEAP, path.c_str(), SAMPLE_FORMAT) == 1 &&
                        sample_bank().count == images.size() + 1;
    close_sample_bank();
    if (!opened)
        throw std::runtime_error(relative + " does not open as a sample bank (reason " +
                                 std::to_string(sample_bank().reason) + ")");
}

} // namespace

void write_sound_files(const DataSet& set)
{
    write_bank(set, "SOUND/data/sound-0.dat", game_sample_images());
    write_bank(set, "SOUND/data/minheap.dat", {});
    const std::vector<MusicFile> music = game_music();
    for (const MusicFile& m : music)
        set.write("SOUND/midi/" + m.file, m.image);
    const std::string list = music_list_text(music);
    set.write("SOUND/midi/midi.txt", std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(list.data()), list.size()));
}

} // namespace datakit
