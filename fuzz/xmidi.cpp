// XMIDI reader and player on arbitrary bytes. Half the inputs are taken as
// whole images; the other half as the body of an EVNT chunk inside a
// well-formed container, so the event decoder and the player are reached
// without a seed corpus.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/byte_order.h"
#include "platform/midi_synth.h"
#include "platform/sequencer.h"
#include "platform/xmidi.h"

namespace {

void play(const platform::XmidiSequence& seq)
{
    platform::NullMidiSynth synth;
    platform::Sequencer player;
    player.load(seq);
    player.start(synth);
    player.set_volume(synth, 0, 100);
    for (int i = 0; i < 3000 && player.status() == platform::Sequencer::PLAYING; ++i)
        player.tick(synth);
    player.end(synth);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::vector<uint8_t> image;
    if (data[0] & 1) {
        image.assign(data + 1, data + size);
    } else {
        const uint32_t n = static_cast<uint32_t>(size - 1);
        image = {'F', 'O', 'R', 'M'};
        append_be32(image, 4 + 8 + n);
        image.insert(image.end(), {'X', 'M', 'I', 'D', 'E', 'V', 'N', 'T'});
        append_be32(image, n);
        image.insert(image.end(), data + 1, data + size);
    }
    const int count = platform::xmidi_sequence_count(image.data(), image.size());
    for (int i = 0; i < (count < 4 ? count : 4); ++i) {
        platform::XmidiSequence seq;
        if (platform::xmidi_read(image.data(), image.size(), i, seq))
            play(seq);
    }
    platform::XmidiSequence none;
    platform::xmidi_read(image.data(), image.size(), count, none);
    return 0;
}
