// The drawers of things standing on a tile: the standard drawer of people
// and objects (their frame picked by their layer bytes, the frame sound
// rule for things, the status icon over a person's head), the blinking of
// a thing the player points at, and the drawers of patients in particular
// conditions (flashing, wavy, inside a machine, dissolving). Each leaves
// the box of its frame for the pointer test and the running box for the
// renderer. Positions are the thing's frame origin in the graphics
// window's coordinates.
#pragma once
#include <cstdint>

struct Thing;

// Thing byte offsets the drawers read that the record names by use only.
constexpr int THING_ALTITUDE = 55;          // a helicopter's height over the ground (16 bits)
constexpr int THING_DEBRIS_HEIGHT = 56;     // a debris particle's height (signed)
constexpr int THING_STEP_COUNTER = 103;     // how far a patient is inside the machine
constexpr int THING_COPY_MODE = 104;        // a machine's pixel-buffer copy mode for its user
constexpr int THING_EXTRA_DRAW_FLAGS = 105; // a machine's draw flags for its user; 0xFF none
constexpr uint8_t NO_EXTRA_DRAW_FLAGS = 0xFF;

// Byte `offset` of a thing's record, and the 16-bit value there.
uint8_t thing_record_byte(const Thing& t, int offset);
uint16_t thing_record_word(const Thing& t, int offset);

// The palette ramp a flashing patient is tinted toward, by step.
constexpr char FLASHING_COLOURS[] = "MNOPPONM";
// The machine effect over a patient of model 14 inside: three frames from
// one row by facing.
constexpr int ANIM_MACHINE_EFFECT_FACING = 1924; // facing not 0
constexpr int ANIM_MACHINE_EFFECT = 1927;        // facing 0
constexpr int MACHINE_EFFECT_FRAMES = 3;
constexpr int MODEL_IN_VEHICLE = 14; // drawn after the vehicle, with the effect
// The dissolving patient's 64 x 64 buffer, the frame's origin in it and the
// seed of the pixels that vanish, the same at every drawing.
constexpr int DISSOLVE_SIDE = 64;
constexpr int DISSOLVE_ORIGIN_X = 32;
constexpr int DISSOLVE_ORIGIN_Y = 58;
constexpr uint32_t DISSOLVE_SEED = 345777;
constexpr int DISSOLVE_PIXELS_PER_STEP = 10; // times three pixels
// The wavy patient's frame origin in the pixel buffer and the wave's period.
constexpr int WAVY_ORIGIN_X = 58;
constexpr int WAVY_ORIGIN_Y = 116;
constexpr int WAVY_MARGIN = 4;
constexpr int WAVY_PERIOD = 17;

// The thing's current frame with its layer bytes and mirror flag, the
// frame sound, the status icon and the boxes; people are counted.
void draw_thing(uint16_t thing, int x, int y);
// draw_thing with extra draw flags (the dissolving patient's machine asks
// for some).
void draw_thing_flags(uint16_t thing, int x, int y, uint16_t extra_flags);
// A blink target: by the frame counter's phase (of 6, folded to 0 1 2 3 2
// 1) normal, translucent (flag 4), translucent the other way (flag 8), or
// not drawn but measured. No status icon.
void draw_thing_frame(uint16_t thing, int x, int y);
// Elements of a layer class tinted toward a colour that steps with the
// tick counter along FLASHING_COLOURS.
void draw_flashing_thing(uint16_t thing, int x, int y);
// Elements of a layer class drawn through the pixel buffer and copied to
// the screen through the wave.
void draw_wavy_patient(uint16_t thing, int x, int y);
// A patient partly inside its target machine (state 46): above a line the
// step counter raises, the patient; below it, the machine's frame for its
// user in the patient's look.
void draw_patient_in_machine(uint16_t thing, int x, int y);
// A patient vanishing pixel by pixel (state 48): 30 pixels for each step of
// its target machine's step counter.
void draw_dissolving_patient(uint16_t thing, int x, int y);

// The pixel indices (0..4095 of the 64 x 64 buffer) the dissolving drawer
// clears for `steps` steps, in order; `out` holds 3 x 10 x steps entries.
void dissolve_pixels(int steps, uint16_t* out);
