// The person animation table: the animation id each person model shows for
// each column the scripts and the walkers ask for (walk, stand, passing a
// door, the columns that instructions name). Rows 0-14 are patient models
// (a patient's sub_kind), rows 15-19 staff kinds (15 + sub_kind). Its values
// are data of the sample set (data-src/anims/person_animations.txt),
// compiled into the program; a column without an animation answers 9999.
#pragma once
#include <cstdint>

constexpr int PERSON_ANIMATION_ROWS = 20;
constexpr int PERSON_ANIMATION_COLUMNS = 140;
constexpr int PERSON_ANIMATION_STAFF_ROW = 15;
constexpr uint16_t NO_ANIMATION = 9999;

// Columns the world names.
constexpr int COLUMN_WALK = 0;
constexpr int COLUMN_STAFF_STAND = 5;
constexpr int COLUMN_STAFF_SINGLE_DOOR = 6;
constexpr int COLUMN_PATIENT_SINGLE_DOOR = 7;
constexpr int COLUMN_STAFF_DOOR = 8;
constexpr int COLUMN_PATIENT_STAND = 9;
constexpr int COLUMN_PATIENT_DOOR = 67;
constexpr int COLUMN_ALONE_YES = 19;
constexpr int COLUMN_ALONE_NO = 20;
constexpr int COLUMN_PAIR_NO = 21;
constexpr int COLUMN_PAIR_YES = 22;
// A receptionist standing idle at the reception desk he holds: the desk is
// not drawn by itself while in use, so his frames draw it.
constexpr int COLUMN_STAFF_AT_RECEPTION_DESK = 27;
// The one-off actions of waiting patients (game/sim/needs.h).
constexpr int PATIENT_COLUMN_SHAKEN = 45;
constexpr int PATIENT_COLUMN_SICK = 75;
constexpr int PATIENT_COLUMN_FIDGET_1 = 98;
constexpr int PATIENT_COLUMN_FIDGET_2 = 99;
constexpr int PATIENT_COLUMN_FIDGET_3 = 100;
constexpr int PATIENT_COLUMN_WET = 102;
// A patient lying down dead.
constexpr int PATIENT_COLUMN_DIE = 15;
// The columns two people play together in the paired sequences: one reaches
// to the other, who answers with a nod or a shake of the head.
constexpr int COLUMN_PAIRED_REACH = 16;
constexpr int COLUMN_PAIRED_NOD = 17;
constexpr int COLUMN_PAIRED_SHAKE = 18;

// Visitors and the death figure walk and stand with animations of their
// own.
constexpr uint16_t ANIMATION_VISITOR_WALK = 133;
constexpr uint16_t ANIMATION_VISITOR_STAND = 137;
// The two kinds of visitor share those rows; each frame holds both figures,
// and a visitor's look byte of this layer class picks one: the VIP's for 0
// (also a visitor whose look bytes were never set), the inspector's for 1.
constexpr int VISITOR_LAYER_CLASS = 1;
constexpr uint8_t VISITOR_LAYER_VIP = 0;
constexpr uint8_t VISITOR_LAYER_INSPECTOR = 1;
constexpr uint16_t ANIMATION_DEATH_WALK = 497;
constexpr uint16_t ANIMATION_DEATH_STAND = 501;

// The animation at a row and column; NO_ANIMATION outside the table.
uint16_t person_animation(int row, int column);
// The row of a person (by kind and sub_kind), or -1 for a thing that has
// none (a sub_kind past its kind's rows, or no person).
int person_animation_row(int person);

// The person starts the animation of its own row's column with its facing.
void start_person_column(int person, int column);
// The walk and stand animations of the person's kind (also of the death
// figure).
void start_walk_animation(int person);
void start_stand_animation(int person);
// The stand animation's id for the person; NO_ANIMATION when it has none.
int stand_animation(int person);
