/*
 * Builds a RIFF WAVE file in memory: a 44-byte header (RIFF, a 16-byte plain PCM fmt chunk, the
 * data chunk header) in little-endian order, then the samples and a pad byte when their count is
 * odd.
 */
#include "tools/datakit/wave_writer.h"

#include "platform/byte_order.h"

namespace datakit {

namespace {

void put_tag(std::vector<uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

std::vector<uint8_t> wave(const uint8_t* pcm, uint32_t bytes, int channels, int bits, uint32_t rate)
{
    std::vector<uint8_t> out;
    // Bytes per sample frame: stereo 16-bit gives 2 * 16 / 8 = 4.
    const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
    out.reserve(44 + bytes + 1);
    put_tag(out, "RIFF");
    // Counts "WAVE", the fmt chunk with its 8-byte header, the data chunk header, and the data
    // with its pad byte.
    append_le32(out, 4 + 8 + 16 + 8 + bytes + (bytes & 1));
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    append_le32(out, 16);
    append_le16(out, 1); // plain PCM
    append_le16(out, static_cast<uint16_t>(channels));
    append_le32(out, rate);
    append_le32(out, rate * block);
    append_le16(out, block);
    append_le16(out, static_cast<uint16_t>(bits));
    put_tag(out, "data");
    // The data size excludes the pad byte added below, as RIFF requires.
    append_le32(out, bytes);
    out.insert(out.end(), pcm, pcm + bytes);
    if (bytes & 1)
        out.push_back(0);
    return out;
}

} // namespace

std::vector<uint8_t> write_wave16(const std::vector<int16_t>& samples, int channels, uint32_t rate)
{
    std::vector<uint8_t> pcm;
    pcm.reserve(samples.size() * 2);
    for (int16_t s : samples)
        append_le16(pcm, static_cast<uint16_t>(s));
    return wave(pcm.data(), static_cast<uint32_t>(pcm.size()), channels, 16, rate);
}

std::vector<uint8_t> write_wave8(const std::vector<uint8_t>& samples, int channels, uint32_t rate)
{
    return wave(samples.data(), static_cast<uint32_t>(samples.size()), channels, 8, rate);
}

} // namespace datakit
