// Staff training: in a training room doctors sit as students while a
// consultant teaches at the lectern; each lesson may raise a student's
// skill and his progress towards the surgeon, psychiatrist and researcher
// qualifications that the consultant has and he lacks.
#pragma once
#include <cstdint>

// Object kinds of the training room.
constexpr int OBJECT_TRAINING_SEAT = 36;
constexpr int OBJECT_LECTERN = 37;
constexpr int OBJECT_SKELETON = 56;
constexpr int OBJECT_PROJECTOR = 60;

// The lessons, which index gbv.TrainingValue.
constexpr int LESSON_LECTURE = 0;
constexpr int LESSON_PROJECTOR = 1;
constexpr int LESSON_SKELETON = 2;

// A trainee or consultant moves to another training room: true when he set
// off.
bool seek_work(uint16_t staff);
// seek_work when he is flagged to look for other work; on success his low
// four flags are cleared.
bool seek_work_if_flagged(uint16_t staff);
// The player's first training room other than `current` without a
// consultant in it; 0 none.
uint16_t find_training_room(int player, uint16_t current);
// The player's training room other than `current` with the most seats left
// (seats less the students in it); ties keep the first; 0 none.
uint16_t find_best_work_room(int player, uint16_t current);
// One lesson of the consultant for the seated students of his room.
void teach_students(uint16_t consultant, int lesson);

void staff_trainee_state(uint16_t staff);    // 70
void staff_consultant_state(uint16_t staff); // 72
