// The sample data set's music: a few short tunes of our own, composed by
// code (a chord progression, a bass line, a melody walking over the chord
// tones, light percussion) as XMIDI images, and the music list that names
// them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

struct MusicFile {
    std::string file; // in the midi folder
    std::string title;
    std::vector<uint8_t> image;
};

std::vector<MusicFile> game_music();
// "midi.txt": per track its file name and title, lines ended by CR LF.
std::string music_list_text(const std::vector<MusicFile>& tracks);

} // namespace datakit
