/*
 * Builds the animation tables in memory and writes them out. add_cycle appends frame records,
 * element lists and element records together, so each index it stores points at the other tables
 * as they stand at that moment. set_start only records rows, and files() turns them into their
 * table when called. write_anim_tables then writes the four tables, raw or packed.
 */
#include "tools/datakit/anim_tables.h"

#include <stdexcept>

#include "game/world/anim_tables.h"
#include "tools/datakit/binary_file.h"
#include "tools/datakit/rnc_pack.h"

namespace datakit {

namespace {

// Copies the record's bytes as they lie in memory, padding and host byte order included.
template <typename Record>
void append(std::vector<uint8_t>& out, const Record& record)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    out.insert(out.end(), bytes, bytes + sizeof record);
}

// Low byte first, whatever the host's order.
void append_u16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

AnimElement element_record(const AnimElementSpec& e)
{
    // Biased so that negative offsets fit an unsigned byte; anything outside 0..255 after the bias
    // throws rather than wrapping.
    const int x = e.x + ANIM_X_BIAS;
    const int y = e.y + ANIM_Y_BIAS;
    if (x < 0 || x > 255 || y < 0 || y > 255 || e.draw_flags > 15 || e.layer_class > 31 || e.layer_id > 127)
        throw std::invalid_argument("an animation element lies outside its ranges");
    AnimElement record{};
    record.sprite = e.sprite;
    record.x = static_cast<uint8_t>(x);
    record.y = static_cast<uint8_t>(y);
    // Draw flags take the low four bits, with the layer class and layer id shifted above them.
    record.flags = static_cast<uint16_t>(e.draw_flags | e.layer_class << ANIM_LAYER_CLASS_SHIFT |
                                         e.layer_id << ANIM_LAYER_ID_SHIFT);
    return record;
}

} // namespace

// Frame 0 is an empty one-frame cycle, so a start row left unset points at nothing visible.
AnimTableBuilder::AnimTableBuilder() { add_cycle({AnimFrameSpec{}}); }

uint16_t AnimTableBuilder::add_cycle(const std::vector<AnimFrameSpec>& frames)
{
    if (frames.empty())
        throw std::invalid_argument("an animation cycle needs a frame");
    // Caps the table at 65,535 frames, so every first frame and next index fits the uint16_t
    // fields.
    if (frame_count_ + frames.size() > 0xFFFF)
        throw std::invalid_argument("the frame table is full");
    const uint32_t first = frame_count_;
    for (size_t i = 0; i < frames.size(); ++i) {
        const AnimFrameSpec& f = frames[i];
        AnimFrame record{};
        // Lists hold two-byte entries, so halving the byte size gives this frame's first entry.
        record.first_element = static_cast<uint32_t>(tables_.lists.size() / 2);
        record.width = f.width;
        record.height = f.height;
        record.sound = f.sound;
        const bool last = i + 1 == frames.size();
        record.flags = i == 0 ? ANIM_FRAME_LAST : 0;
        // A three-frame cycle added at first = 5 gives next 6, 7 and 5, and only frame 5 carries
        // the flag.
        record.next = static_cast<uint16_t>(last ? first : first + i + 1);
        append(tables_.frames, record);
        for (const AnimElementSpec& e : f.elements) {
            append_u16(tables_.lists, static_cast<uint16_t>(tables_.elements.size() / sizeof(AnimElement)));
            append(tables_.elements, element_record(e));
        }
        // Every frame's list ends with the end marker, even a frame with no elements.
        append_u16(tables_.lists, ANIM_LIST_END);
    }
    frame_count_ += static_cast<uint32_t>(frames.size());
    return static_cast<uint16_t>(first);
}

void AnimTableBuilder::set_start(uint32_t row, uint16_t frame, bool mirrored)
{
    if (row >= starts_.size())
        starts_.resize(row + 1);
    starts_[row] = {frame, mirrored};
}

void AnimTableBuilder::set_animation(uint32_t id, const uint16_t (&first_frames)[4], const bool (&mirrored)[4])
{
    for (uint32_t facing = 0; facing < 4; ++facing)
        set_start(id + facing, first_frames[facing], mirrored[facing]);
}

void AnimTableBuilder::set_animation(uint32_t id, uint16_t first_frame)
{
    const uint16_t frames[4] = {first_frame, first_frame, first_frame, first_frame};
    set_animation(id, frames);
}

AnimTableFiles AnimTableBuilder::files() const
{
    AnimTableFiles out = tables_;
    for (const Start& s : starts_) {
        AnimStart record{};
        record.frame = s.frame;
        record.mirror = s.mirrored ? 1 : 0;
        append(out.starts, record);
    }
    return out;
}

bool write_anim_tables(const std::string& frames_path, const std::string& lists_path,
                       const std::string& elements_path, const std::string& starts_path, const AnimTableFiles& files,
                       bool packed)
{
    const struct {
        const std::string& path;
        const std::vector<uint8_t>& bytes;
    } outputs[] = {
        {frames_path, files.frames}, {lists_path, files.lists}, {elements_path, files.elements}, {starts_path, files.starts}};
    // Files go out in this order and writing stops at the first failure, so the earlier ones are
    // left on disk.
    for (const auto& o : outputs) {
        if (!packed) {
            if (!write_binary_file(o.path, o.bytes))
                return false;
            continue;
        }
        const auto bytes = rnc_pack(o.bytes);
        if (!bytes || !write_binary_file(o.path, *bytes))
            return false;
    }
    return true;
}

} // namespace datakit
