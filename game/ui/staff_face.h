// A staff member's face, put together from three parts of the face bank.
#pragma once

// Forgets the three parts last read, so that the next face reads all three
// again (after the face bank was reopened for another resolution).
void forget_face_parts();
