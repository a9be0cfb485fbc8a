// A staff member's face, put together from three parts of the face bank
// (hair, eyes, mouth and collar), each one of FACE_VARIANTS pictures. The
// three strips are read into the face buffer (*FACEBUFFER) and copied to
// the screen from there; each part remembers the variant it holds, so an
// unchanged face reads nothing.
#pragma once
#include <cstdint>

constexpr int FACE_PARTS = 3;
constexpr int FACE_VARIANTS = 18;
constexpr uint8_t FACE_PART_NONE = 255;
constexpr uint8_t FACE_FRAME_COLOUR = 156;
constexpr uint8_t FACE_BLANK_COLOUR = 119;

// The variant of each part in the face buffer; FACE_PART_NONE for none.
// Local to the machine, not saved.
struct FaceCacheState {
    uint8_t variant[FACE_PARTS] = {FACE_PART_NONE, FACE_PART_NONE, FACE_PART_NONE};
};
FaceCacheState& face_cache_state();
void face_cache_state_reset();

// Forgets the three parts last read, so that the next face reads all three
// again (after the face bank was reopened for another resolution).
void forget_face_parts();

// The face bank's geometry as the layout in force gives it.
struct FaceGeometry {
    int width;
    int heights[FACE_PARTS];
    int frame; // the band round the face
    int height() const { return heights[0] + heights[1] + heights[2]; }
};
FaceGeometry face_geometry();

// Draws the face of the three part variants with its frame's bottom-left
// corner at (x, y - 1): the strips' bottom row at y - frame, their left
// edge at x + frame, a band of FACE_FRAME_COLOUR round them. A variant of
// FACE_VARIANTS or more, or a part the bank cannot give whole, draws the
// face blank (FACE_BLANK_COLOUR inside the frame). Clipped to the game
// area, or to `clip` where one is given (a full screen, whose picture is
// not the game's layout when the game runs at 320 x 200).
struct UiRect;
void draw_staff_face(const uint8_t parts[FACE_PARTS], int x, int y, const UiRect* clip = nullptr);
