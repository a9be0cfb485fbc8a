// The patient window (window kind 2, thing-window slot 1): three meters,
// the health graph or the rooms visited, and close, casebook, send home,
// queue and choose again.
#pragma once
#include <cstdint>

struct Window;
struct Button;
struct Hotspot;
struct Thing;

// Buttons of its list, from 1 (1 and 2 the plate).
enum PatientButton : uint8_t {
    PATIENT_CLOSE = 3,
    PATIENT_SWITCH = 4,
    PATIENT_CASEBOOK = 5,
    PATIENT_SEND_HOME = 6,
    PATIENT_QUEUE = 7,
    PATIENT_REPLAN = 8,
};
constexpr int TOGGLE_WAIT_FRAMES = 5;
constexpr uint8_t COVER_COLOUR = 70; // over a button that cannot act
constexpr int FULLY_DIAGNOSED = 1000;

// What the buttons may do for the patient.
bool fully_diagnosed(const Thing& patient);
bool may_send_home(const Thing& patient);
bool may_replan(const Thing& patient);

void patient_window_click(Window* window, Button* button);
void draw_patient_window(Window* window);
void patient_casebook_tooltip(const Hotspot* row);
void patient_queue_tooltip(const Hotspot* row);
void patient_replan_tooltip(const Hotspot* row);
