// The animation tables as the world reads them: frames, the element lists,
// elements and start rows of the .ani files, loaded whole by the view's
// sprite loader and handed over here. The thing loop steps frames through
// `next` and reads the cycle-complete flag; the renderer draws elements.
// The files are outside input, so every lookup is checked against the
// loaded counts and answers null past the end.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// Frame n at byte 10n of "data/vfra-1.ani".
struct AnimFrame {
    uint32_t first_element; // index of its first entry in the element lists
    uint8_t width;          // pixels, for the hover and dirty box
    uint8_t height;
    uint8_t sound;          // sound effect played with the frame; 0 none
    uint8_t flags;          // ANIM_FRAME_LAST
    uint16_t next;
};
static_assert(sizeof(AnimFrame) == 10);
static_assert(offsetof(AnimFrame, first_element) == 0);
static_assert(offsetof(AnimFrame, width) == 4);
static_assert(offsetof(AnimFrame, height) == 5);
static_assert(offsetof(AnimFrame, sound) == 6);
static_assert(offsetof(AnimFrame, flags) == 7);
static_assert(offsetof(AnimFrame, next) == 8);

// Element n at byte 6n of "data/vele-1.ani".
struct AnimElement {
    uint16_t sprite; // byte offset of its GaSprite in the world sprite table; 0 none
    uint8_t x;       // x offset + ANIM_X_BIAS
    uint8_t y;       // y offset + ANIM_Y_BIAS
    uint16_t flags;  // bits 0-3 draw flags, 4-8 layer class, 9-15 layer id
};
static_assert(sizeof(AnimElement) == 6);
static_assert(offsetof(AnimElement, sprite) == 0);
static_assert(offsetof(AnimElement, x) == 2);
static_assert(offsetof(AnimElement, y) == 3);
static_assert(offsetof(AnimElement, flags) == 4);

// Row r at byte 8r of "data/vstart-1.ani": the row of animation a for
// facing d is a + d.
struct AnimStart {
    uint16_t frame;      // first frame
    uint8_t reserved[2];
    int32_t mirror;      // non-zero: the frames are drawn mirrored
};
static_assert(sizeof(AnimStart) == 8);
static_assert(offsetof(AnimStart, frame) == 0);
static_assert(offsetof(AnimStart, reserved) == 2);
static_assert(offsetof(AnimStart, mirror) == 4);
#pragma pack(pop)

// The frame at which the animation's cycle is complete: every rule of the
// world tests the frame that follows a thing's current one and stops before
// stepping onto a flagged frame (or stops as it steps onto it), so in a
// cycle that loops the flag sits on the frame the chain comes back to, its
// first, and every other frame shows.
constexpr uint8_t ANIM_FRAME_LAST = 0x01;
constexpr uint16_t ANIM_LIST_END = 0xFFFF; // ends a frame's element list
constexpr int ANIM_X_BIAS = 141;
constexpr int ANIM_Y_BIAS = 202;
constexpr uint16_t ANIM_LAYER_CLASS_SHIFT = 4;
constexpr uint16_t ANIM_LAYER_ID_SHIFT = 9;

// The loaded tables: the bytes stay the loader's; counts are whole records.
struct AnimTables {
    const AnimFrame* frames;
    uint32_t frame_count;
    const uint8_t* lists; // 16-bit entries, read through anim_list_entry
    uint32_t list_count;
    const AnimElement* elements;
    uint32_t element_count;
    const AnimStart* starts;
    uint32_t start_count;
    // Counts every change of the tables, so a reader that keeps something
    // of them knows when to look again.
    uint32_t generation;
};

AnimTables& anim_tables();
// No tables: every lookup answers null.
void anim_tables_reset();
// Points the tables at the loaded files' bytes (any alignment); a trailing
// part of a record is not counted.
void set_anim_tables(const uint8_t* frames, size_t frames_size, const uint8_t* lists, size_t lists_size,
                     const uint8_t* elements, size_t elements_size, const uint8_t* starts, size_t starts_size);

// The four loaded files (frames, element lists, elements, start rows, as
// `names` gives them) against the format before they are handed over: each
// a whole number of records, every frame's list inside the list file and
// ended there, every list entry an element of the element file, every
// frame's next frame and every start row's frame a frame of the frame file.
// 1 when they agree; otherwise the refusal (GaDataFileRefused, naming the
// file at fault) and 0 when the user continued.
int check_anim_files(const char* const names[4], const uint8_t* const files[4], const size_t sizes[4]);

// At 320 x 200 the sprite loader halves the loaded element offsets about
// their biases: every whole element's x byte becomes x / 2 + 70 and its y
// byte y / 2 + 101 (the elements file's bytes, any alignment).
void scale_anim_elements_low_res(uint8_t* elements, size_t size);

const AnimFrame* anim_frame(uint32_t frame);
const AnimStart* anim_start(uint32_t row);
const AnimElement* anim_element(uint32_t element);
// Entry `index` of the element lists; ANIM_LIST_END past the table, so a
// list without its terminator still ends.
uint16_t anim_list_entry(uint32_t index);
