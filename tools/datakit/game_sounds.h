// The sample data set's sounds, made by code: for every sample number the
// game plays, a short WAVE image (16-bit mono, 22,050 Hz) of tones, chords
// and noise. Effects 1 to 241 are blips, chimes, clicks and thumps, the
// ones the interface names with sounds that fit them; the loops (machines,
// the crowd, the emergency siren, the earthquake) repeat without a seam;
// the crowd's remarks (270 to 299) are babbling syllables; the announcer's
// samples (501 to 744) are chimes. Nothing is recorded; the same numbers
// give the same bytes on every run.
#pragma once
#include <cstdint>
#include <vector>

namespace datakit {

constexpr uint32_t GAME_SAMPLE_RATE = 22050;
constexpr int GAME_SAMPLE_ROWS = 745; // rows 0 to 744 of the bank

// The image of sample n; empty for numbers the game never plays.
std::vector<uint8_t> game_sample(int n);
// Samples 1 to 744 in order, as the bank holds them.
std::vector<std::vector<uint8_t>> game_sample_images();

} // namespace datakit
