// The entries of the two action scripts that the simulation queues
// (queue_script_entry, game/world/scripts.h), each named once. An entry is
// a byte position of its script file, a multiple of 10; the patients' and
// the staff's scripts number their entries apart, so one number can name two
// entries, one in each. The entries the world starts itself keep the
// world's names, which the simulation uses too: ENTRY_ABANDON (240, both
// scripts: an action broken off), ENTRY_PATIENT_LEAVE_OBJECT (160) and
// ENTRY_LEAVE_DOOR (620) in game/world/scripts.h; the staff's
// ENTRY_INTO_ROOM (150, to a room's door and in), ENTRY_WALK (190, to the
// destination) and ENTRY_OUT_OF_ROOM (310, out of the room by its door) in
// game/world/handyman.h.
//
// Rooms are named by their kind: 7 the GP's office, 8 the psychiatrist's, 9
// the ward, 10 the operating theatre, 11 the pharmacy, 22 the training room,
// 25 the staff room, 28 the research room, 29 the toilets; the other
// examination and treatment rooms by their number. A procedure's entries
// carry the step of the procedure that plays them.
#pragma once

// The patients' script ("data/p_comp.lex").
constexpr int ENTRY_PATIENT_WAY_OUT = 20;         // to the destination: an entrance's door, the way out
constexpr int ENTRY_PATIENT_TO_QUEUE = 30;        // to a room's door, into its queue
constexpr int ENTRY_PATIENT_CALLED_IN = 40;       // called in: to the room's door and in
constexpr int ENTRY_PATIENT_WALK_IN = 50;         // into a room of a walk-in kind
constexpr int ENTRY_PATIENT_DRINK = 60;           // a drink from a drinks machine
constexpr int ENTRY_PATIENT_BENCH = 70;           // a rest on a bench
constexpr int ENTRY_PATIENT_LEAVE_ROOM = 90;      // out of the room by its outside cell
constexpr int ENTRY_PATIENT_CALLED_TO_CELL = 110; // to the cell it is called to: a desk's patient side, a place to lie
constexpr int ENTRY_PATIENT_ROOM_12_STEP_30 = 120;
constexpr int ENTRY_PATIENT_ONTO_COUCH = 130; // the GP's office: onto the examination couch
constexpr int ENTRY_PATIENT_ROOM_12_BEGIN = 170;
constexpr int ENTRY_PATIENT_ROOM_12_STEP_33 = 180; // also queued first by models 4 and 5 leaving a room
constexpr int ENTRY_PATIENT_ROOM_12_STEP_32 = 190;
constexpr int ENTRY_PATIENT_SIT_ON_CHAIR = 200; // the ward: onto the chair the nurse chose
constexpr int ENTRY_PATIENT_TO_HOLE = 310;      // led by the death figure to its hole
constexpr int ENTRY_PATIENT_DIE = 320;
constexpr int ENTRY_PATIENT_USE_TOILET = 330;
constexpr int ENTRY_PATIENT_WASH_HANDS = 350; // at the toilets' sink
constexpr int ENTRY_PATIENT_TO_TOILETS = 360; // to the toilets' door
constexpr int ENTRY_PATIENT_STEP_ASIDE = 430;
constexpr int ENTRY_PATIENT_RISE = 460;    // out of the world after death
constexpr int ENTRY_PATIENT_TO_DESK = 470; // to a reception desk's patient cell
constexpr int ENTRY_PATIENT_ROOM_8_BEGIN = 480;
constexpr int ENTRY_PATIENT_ROOM_8_MODEL_3 = 500;
constexpr int ENTRY_PATIENT_THEATRE_STEP_73 = 630; // also queued first by models 9 and 10 leaving a room
constexpr int ENTRY_PATIENT_DIE_MODEL_14 = 640;

// The staff's script ("data/s_comp.lex").
constexpr int ENTRY_STAFF_TO_POST = 10;        // to the work object of the post, and to work at it
constexpr int ENTRY_STAFF_AT_CABINET = 20;     // a moment at the filing cabinet
constexpr int ENTRY_RECEPTIONIST_BECKON = 30;  // the next patient beckoned
constexpr int ENTRY_STAFF_FETCH_NOTES = 50;    // the patient's notes from the cabinet
constexpr int ENTRY_RECEPTIONIST_TO_DESK = 80; // to a desk's staff cell
constexpr int ENTRY_RECEPTIONIST_IDLE = 90;    // the first of five: 90, 100, 110, 120, 130
constexpr int RECEPTIONIST_IDLE_ENTRIES = 5;
constexpr int ENTRY_STAFF_STOP_USING = 160; // a training object's user stops; or ENTRY_STUDENT_STOP
constexpr int ENTRY_STAFF_ROOM_12_BEGIN = 180;
constexpr int ENTRY_STAFF_ROOM_13_BEGIN = 210;   // for the conditions the room's table marks; else ..._OTHER
constexpr int ENTRY_RECEPTIONIST_CAN_HELP = 230; // the patient's step can be given (else ENTRY_ABANDON)
constexpr int ENTRY_DOCTOR_EXAMINE = 250;        // the GP's office
constexpr int ENTRY_STAFF_ROOM_12_STEP_30 = 270;
constexpr int ENTRY_STAFF_ROOM_12_STEP_31 = 280;
constexpr int ENTRY_STAFF_ROOM_12_STEP_32 = 290;
constexpr int ENTRY_STAFF_TO_CALLING_ROOM = 330; // to a room that called, taking a staff place there
constexpr int ENTRY_STAFF_PROCEDURE_OVER = 340;
constexpr int ENTRY_NURSE_WARD_BEGIN = 350; // the ward: a chair chosen for the patient
constexpr int ENTRY_NURSE_TO_WARD_DESK = 360;
constexpr int ENTRY_NURSE_TO_PATIENT = 380;
constexpr int ENTRY_STAFF_ROOM_23_BEGIN = 390;
constexpr int ENTRY_STAFF_ROOM_24_BEGIN = 410;
constexpr int ENTRY_STAFF_ROOM_20_BEGIN = 460;
constexpr int ENTRY_STAFF_ROOM_17_BEGIN = 480;
constexpr int ENTRY_PHARMACY_CURE = 500;         // a cure of any other condition
constexpr int ENTRY_PHARMACY_CURE_SPECIAL = 540; // conditions 15 and 5
constexpr int ENTRY_PHARMACY_CURED = 560;
constexpr int ENTRY_PHARMACY_BEGIN = 580; // at the drug cabinet
constexpr int ENTRY_STAFF_ROOM_16_BEGIN = 630;
constexpr int ENTRY_STAFF_ROOM_30_BEGIN = 650;
constexpr int ENTRY_MACHINE_DUTY_OBJECT_40 = 670; // the machine duties, by the object used
constexpr int ENTRY_MACHINE_DUTY_OBJECT_41 = 680;
constexpr int ENTRY_STAFF_ROOM_8_STEP_60 = 690;
constexpr int ENTRY_STAFF_ROOM_19_BEGIN = 700;
constexpr int ENTRY_STAFF_REST_SOFA = 730;
constexpr int ENTRY_STAFF_REST_OBJECT_10 = 750; // a rest at an object of kind 10
constexpr int ENTRY_STAFF_REST_OBJECT_57 = 760;
constexpr int ENTRY_SURGEON_BEGIN = 790;
constexpr int ENTRY_SURGEON_ASSIST_BEGIN = 810; // the second surgeon
constexpr int ENTRY_SURGEON_STEP_70 = 820;
constexpr int ENTRY_SURGEON_ASSIST_STEP_71 = 830;
constexpr int ENTRY_SURGEON_STEP_72 = 840;
constexpr int ENTRY_SURGEON_ASSIST_STEP_72 = 850;
constexpr int ENTRY_RESEARCH_BEGIN = 860;
constexpr int ENTRY_STAFF_SKELETON = 880; // at the skeleton: the psychiatrist's start, a lesson
constexpr int ENTRY_STAFF_ROOM_8_BEGIN = 890;
constexpr int ENTRY_STAFF_ROOM_15_BEGIN = 920;
constexpr int ENTRY_STUDENT_STOP = 950;
constexpr int ENTRY_CONSULTANT_LECTURE = 990;
constexpr int ENTRY_CONSULTANT_LESSON = 1000;
constexpr int ENTRY_CONSULTANT_PREPARE = 1020; // the lectern made ready
constexpr int ENTRY_CONSULTANT_PROJECTOR = 1040;
constexpr int ENTRY_STUDENT_SIT = 1050;
constexpr int ENTRY_STAFF_ROOM_21_BEGIN = 1070;
constexpr int ENTRY_STAFF_ROOM_27_BEGIN = 1090;
constexpr int ENTRY_STAFF_ROOM_27_STEP_110 = 1110; // the first of three: 1110, 1120, 1130
constexpr int ROOM_27_STEP_110_ENTRIES = 3;
constexpr int ENTRY_STAFF_ROOM_27_STEP_111 = 1140;
constexpr int ENTRY_STAFF_ROOM_18_BEGIN = 1150;
constexpr int ENTRY_STAFF_ROOM_18_STEP_241 = 1160;
constexpr int ENTRY_STAFF_ROOM_14_BEGIN = 1170;
constexpr int ENTRY_MACHINE_DUTY_OBJECT_1 = 1190;
constexpr int ENTRY_MACHINE_DUTY_OBJECT_2 = 1200;
constexpr int ENTRY_SURGEON_DRESS = 1240;        // nobody dressed yet
constexpr int ENTRY_SURGEON_DRESS_SECOND = 1260; // one already dressed
constexpr int ENTRY_STAFF_ROOM_13_OTHER = 1280;

// The last entry the game starts in each script: a file too short to hold
// it, with the 0 byte that ends it, is refused at start-up.
constexpr uint32_t LAST_PATIENT_ENTRY = ENTRY_PATIENT_DIE_MODEL_14;
constexpr uint32_t LAST_STAFF_ENTRY = ENTRY_STAFF_ROOM_13_OTHER;
