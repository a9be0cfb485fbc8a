#include "tools/datakit/sound_files.h"

#include <string>
#include <vector>

#include "tools/datakit/data_set.h"
#include "tools/datakit/game_music.h"
#include "tools/datakit/game_sounds.h"
#include "tools/datakit/language_set.h"
#include "tools/datakit/sound_bank_writer.h"

namespace datakit {

void write_sound_files(const DataSet& set)
{
    // Start-up opens the bank of the player's language; the sample set's
    // voices are the same in all six.
    const std::vector<uint8_t> bank = write_game_sample_bank(game_sample_images());
    for (int language = 0; language < LANGUAGE_COUNT; ++language)
        set.write("SOUND/data/sound-" + std::to_string(language) + ".dat", bank);
    set.write("SOUND/data/minheap.dat", write_game_sample_bank({}));
    const std::vector<MusicFile> music = game_music();
    for (const MusicFile& m : music)
        set.write("SOUND/midi/" + m.file, m.image);
    const std::string list = music_list_text(music);
    set.write("SOUND/midi/midi.txt",
              std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(list.data()), list.size()));
}

} // namespace datakit
