// The game's sound files in the sample data set, under the sound directory
// "SOUND": the English sample bank "data/sound-0.dat" with every sample the
// game plays, the fallback bank "data/minheap.dat" (opened only when no
// sound driver is installed, so it holds no sample), and the tunes in
// "midi/" with their list "midi/midi.txt". (The game's bank reader is game
// code, which the data kit does not link: the tests open these banks.)
#pragma once

namespace datakit {

struct DataSet;

// Throws std::runtime_error when a file cannot be written.
void write_sound_files(const DataSet& set);

} // namespace datakit
